// Any bytes as the input of dump_phrases, through its fast paths and through its general path
// alone: both must write the same bytes, echo and messages, and end with the same status.
#include <cstdint>

#include "tests/fuzz/differential.h"
#include "tools/conversions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_both_paths(dump_phrases, data, size);
    return 0;
}
