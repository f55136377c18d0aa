// Messages to the user on standard error, in the form the user's terminal reads: on POSIX the
// bytes as they are; on Windows, where the programs' own texts are UTF-8, a console gets them as
// wide characters and a file or pipe as the ANSI code page's bytes. Every message of the programs
// goes this way.
#pragma once

#include <cstdarg>
#include <cstddef>

#if defined(__MINGW_PRINTF_FORMAT)
#define PHRASETOOLS_PRINTF(text_at, first_at) \
    __attribute__((format(__MINGW_PRINTF_FORMAT, text_at, first_at)))
#elif defined(__GNUC__)
#define PHRASETOOLS_PRINTF(text_at, first_at) __attribute__((format(printf, text_at, first_at)))
#else
#define PHRASETOOLS_PRINTF(text_at, first_at)
#endif

// Writes the formatted text (a whole message, or a part of one) to standard error.
void tell(const char* format, ...) PHRASETOOLS_PRINTF(1, 2);
void vtell(const char* format, va_list arguments);
