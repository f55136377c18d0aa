// The conversion routines of the three programs. Each opens, converts and closes its two files
// and returns the exit status.
#pragma once

#include "tools/options.h"

int dump_phrases(const Options& options);
int compile_from_chars(const Options& options);
int compile_from_syllables(const Options& options);
