// Text quoted in a message, as the user's terminal reads it. A phrase or syllable of the input is
// in the code page (or, read from UTF-8, in UTF-8); the terminal may be in another: such text is
// converted where the terminal is UTF-8 or the run's code page, and shown as it stands
// otherwise, so that a run whose locale is its code page writes exactly the bytes it reads.
// Control bytes, and bytes that are no character, are written as \xHH, so that a message stays
// one line.
#pragma once

#include <cstddef>

// The most bytes of the text that a message shows, and room for them once shown.
const size_t SHOWN_BYTES = 40;
const size_t SHOWN_TEXT_BYTES = 4 * SHOWN_BYTES + 4;

// Learns the terminal's character set; call once the run's code page is chosen (and, for a run
// in UTF-8, the conversion prepared).
void start_shown_text();

// Writes the first SHOWN_BYTES of the length bytes of code page text at text, up to a whole
// character, into shown (SHOWN_TEXT_BYTES), and "..." after them when there are more; returns
// shown.
const char* shown_text(const char* text, size_t length, char* shown);

// The same for text in UTF-8.
const char* shown_utf8_text(const char* text, size_t length, char* shown);
