// Differential fuzzing: the same input through a conversion's fast paths and through its general
// path alone must leave the same bytes everywhere. POSIX only: the echo and the messages are
// caught by pointing standard output and standard error at scratch files for each run.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tests/fuzz/fuzz_support.h"

// Runs routine on the input after its first byte (as fuzz_conversion does) once with the fast
// paths and once without, and stops the program with both results shown when the phrase file or
// listing, the echo, standard error or the exit status differ.
void fuzz_both_paths(FuzzedRoutine routine, const uint8_t* data, size_t size);
