// The characters that the compilers' clean lines hold, answered by one load each. A clean line
// takes a pair only when its first byte is a lead byte, its second no control byte, it is not
// suspect of being UTF-8 read as the code page (is_suspect_pair), and one list alone holds it
// (lookup_character): three tables, looked up for every character of every line. This one
// answers all of it for every pair whose first byte is 0x80 or above, as every lead byte is.
#pragma once

#include <cstdint>

// Per pair (first byte high), the index of the one list that holds the pair when it is such a
// character; 0 for any other pair. Only the pairs of a first byte of 0x80 and above are ever
// written, so that the others, all 0, take no memory.
const uint32_t PAIR_COUNT = 0x10000;
extern uint16_t CleanCharacters[PAIR_COUNT];

// Prepares the suspect pairs of the code page in force (prepare_suspect_pairs) and, from them and
// the lists, CleanCharacters: once per run, after index_character_lists.
void prepare_clean_characters();

// The index of the one list that holds the pair, when it is a character that a clean line may
// hold; 0 otherwise.
inline uint16_t clean_character(uint8_t first, uint8_t second) {
    return CleanCharacters[static_cast<uint32_t>(first) << 8 | second];
}
