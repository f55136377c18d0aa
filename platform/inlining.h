// Asks the compiler to inline a function at every call, where it would otherwise weigh each call
// on its own: a compiler's handler of clean lines, called from two places, stays inline in the
// loop over a buffer's lines. A compiler without such a request inlines as it sees fit, with the
// same result.
#pragma once

#if defined(__GNUC__) || defined(__clang__)
#define ALWAYS_INLINE inline __attribute__((always_inline))
#elif defined(_MSC_VER)
#define ALWAYS_INLINE __forceinline
#else
#define ALWAYS_INLINE inline
#endif
