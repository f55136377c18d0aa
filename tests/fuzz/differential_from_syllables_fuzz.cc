// Any bytes as the input of compile_from_syllables, through its fast paths and through its general
// path alone: both must write the same bytes, echo and messages, and end with the same status.
#include <cstdint>

#include "tests/fuzz/differential.h"
#include "tools/conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_both_paths(compile_from_syllables, data, size);
    return 0;
}
