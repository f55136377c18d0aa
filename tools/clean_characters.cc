/*
 * Fills CleanCharacters from the suspect pairs, which must be prepared first since every entry
 * tests them.
 */
#include "tools/clean_characters.h"

#include "table/character_lookup.h"
#include "text/code_page.h"
#include "text/multibyte.h"
#include "text/text_judge.h"

uint16_t CleanCharacters[PAIR_COUNT];

void prepare_clean_characters() {
    prepare_suspect_pairs(current_code_page().id);
    for (uint32_t pair = 0x8000; pair < PAIR_COUNT; ++pair) {
        uint8_t first = static_cast<uint8_t>(pair >> 8);
        uint8_t second = static_cast<uint8_t>(pair & 0xFF);
        // A pair whose second byte is a control byte, below a space, gets 0.
        bool clean = is_lead_byte(first) && second >= ' ' && !is_suspect_pair(first, second);
        CleanCharacters[pair] = clean ? lookup_character(first, second) : 0;
    }
}
