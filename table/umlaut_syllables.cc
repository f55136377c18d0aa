/*
 * Notes the table's syllables that hold u-umlaut, each by its spelling with v, in a fixed array,
 * and answers another spelling by converting it the same way and comparing. index_umlaut_syllables
 * must run after the table is loaded and before any lookup, since both share the array and the
 * stored u-umlaut bytes.
 */
#include "table/umlaut_syllables.h"

#include <cstdio>
#include <cstring>

#include "table/syllable_table.h"
#include "text/pinyin.h"

namespace {

// A table has few such syllables: lv, lve, nv, nve, each in at most a few spellings.
const uint32_t MAX_UMLAUT_SYLLABLES = 16;

struct UmlautSyllable {
    char as_v[SPELLING_BYTES];
    size_t length;
    uint16_t index;
};

UmlautSyllable Syllables[MAX_UMLAUT_SYLLABLES];
uint32_t SyllableCount = 0;
char UUmlaut[3];

}  // namespace

void index_umlaut_syllables(const char* u_umlaut) {
    snprintf(UUmlaut, sizeof UUmlaut, "%s", u_umlaut);
    SyllableCount = 0;
    // Indices start at 1 because 0 is the lookup's answer for none.
    for (uint16_t index = 1; index <= MAX_STORED_INDEX; ++index) {
        size_t length = 0;
        const char* text = syllable_text_of(index, &length);
        if (text == nullptr || SyllableCount == MAX_UMLAUT_SYLLABLES) {
            continue;
        }
        UmlautSyllable& syllable = Syllables[SyllableCount];
        syllable.length = umlaut_as_v(text, length, UUmlaut, syllable.as_v);
        syllable.index = index;
        // A spelling with no u-umlaut converts to length 0, so its slot is left for the next
        // syllable.
        SyllableCount += syllable.length > 0 ? 1 : 0;
    }
}

uint16_t lookup_umlaut_syllable(const char* text, size_t length) {
    char as_v[SPELLING_BYTES];
    // Text of SPELLING_BYTES or more is answered 0 without conversion.
    size_t v_length = length < SPELLING_BYTES ? umlaut_as_v(text, length, UUmlaut, as_v) : 0;
    if (v_length == 0) {
        return 0;
    }
    for (uint32_t i = 0; i < SyllableCount; ++i) {
        const UmlautSyllable& syllable = Syllables[i];
        if (syllable.length == v_length && memcmp(syllable.as_v, as_v, v_length) == 0) {
            return syllable.index;
        }
    }
    return 0;
}
