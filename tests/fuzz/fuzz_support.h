// What the fuzz targets share: scratch files, the code page chosen by the input's first byte,
// and a small fixed table.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/text_form.h"
#include "tools/options.h"

// A path in a scratch directory of this process.
const char* scratch_file(const char* name);

void write_bytes(const char* path, const uint8_t* data, size_t size);

// Selects no lead bytes, GBK, Shift JIS or Johab by the selector's low two bits.
void select_code_page(uint8_t selector);

// The text side the selector's bits 2 and 3 choose: the listing in the code page, in UTF-8,
// Rime's or libime's form; always the code page's listing where the code page has no double-byte
// characters, which UTF-8 cannot be converted to.
TextSide fuzzed_text_side(uint8_t selector);

// Loads the fixed table (with character lists) once: a few syllables with characters in one list,
// in two, and at odd distances, a list cut at 944 bytes, then numbered syllables up to index 530.
void load_fixed_table();



typedef int (*FuzzedRoutine)(const Options& options);

// The options of a run on the scratch files "input" and "output" that the selector chooses: its
// bits 4 to 6 give phrase_from_chars readings files (1: a listing in the code page, 2: libime's
// text, 3: Rime's dictionary, 4: the input itself, 5: Rime's, the input and the listing).
Options fuzzed_options(uint8_t selector, const char* input, const char* output);

// Loads the fixed table, selects the code page that data's first byte chooses, and writes the
// rest of data (size at least 1) to the scratch file "input", and the readings files beside it.
void prepare_conversion(const uint8_t* data, size_t size);

// Runs routine on the input after its first byte, against the fixed table, under the code page
// that the first byte chooses.
void fuzz_conversion(FuzzedRoutine routine, const uint8_t* data, size_t size);
