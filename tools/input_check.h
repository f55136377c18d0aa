// The check of a compiler's input before its output is touched: a phrase file (the two names
// swapped), text in UTF-8 or UTF-16 where the code page's is expected, or a listing where bare
// phrases are, is refused.
#pragma once

#include "platform/stream.h"
#include "text/text_form.h"

// Reads the input's first block and tells whether it may be compiled; when it may not, says so on
// standard error, naming the input, and answers false. expected names what the input should be
// ("a listing", "a phrase list"); text is the side the run reads.
bool check_input_kind(Stream* input, const char* input_name, const char* expected,
                      bool bare_phrases, const TextSide& text);
