/*
 * Turns the u-umlaut syllables of l and n from any of their spellings into one spelled with v,
 * then writes that into the spelling a form asks for. Tone-marked letters are reduced to plain
 * letters by a table lookup. The callers pass an out buffer of SPELLING_BYTES.
 */
#include "text/pinyin.h"

#include <cstring>

namespace {

bool starts_with(const char* text, size_t length, const char* prefix, size_t prefix_length) {
    return prefix_length > 0 && length >= prefix_length && memcmp(text, prefix, prefix_length) == 0;
}

}  // namespace

size_t umlaut_as_v(const char* syllable, size_t length, const char* u_umlaut, char* out) {
    if (length < 2 || (syllable[0] != 'l' && syllable[0] != 'n')) {
        return 0;
    }
    const char* rest = syllable + 1;
    size_t rest_length = length - 1;
    size_t umlaut_length = strlen(u_umlaut);
    size_t vowel = 0;  // bytes of the u-umlaut's spelling
    if (starts_with(rest, rest_length, "v", 1)) {
        vowel = 1;
    } else if (starts_with(rest, rest_length, "u:", 2)) {
        vowel = 2;
    } else if (starts_with(rest, rest_length, u_umlaut, umlaut_length)) {
        vowel = umlaut_length;
    } else if (rest_length == 2 && memcmp(rest, "ue", 2) == 0) {
        vowel = 1;  // lue, nue: there is no such syllable with a plain u
    } else {
        return 0;
    }
    size_t after = rest_length - vowel;
    // Only nothing or a single e may follow the vowel: lu:e gives vowel 2 and after 1, and writes
    // lve (3 bytes), while lvn returns 0.
    if (after > 1 || (after == 1 && rest[vowel] != 'e')) {
        return 0;
    }
    out[0] = syllable[0];
    out[1] = 'v';
    if (after == 1) {
        out[2] = 'e';
    }
    return 2 + after;
}

size_t umlaut_spelled(const char* syllable_v, size_t length, UmlautSpelling spelling, char* out) {
    memcpy(out, syllable_v, length);
    // Only a three-byte syllable (lve, nve) changes; UMLAUT_TABLE and UMLAUT_V copy the syllable
    // unchanged.
    if (spelling == UMLAUT_UE && length == 3) {
        out[1] = 'u';
    }
    return length;
}

char plain_pinyin_letter(uint32_t code_point) {
    struct Toned {
        uint32_t code_point;
        char letter;
    };
    static const Toned TONED[] = {
        {0x0101, 'a'}, {0x00E1, 'a'}, {0x01CE, 'a'}, {0x00E0, 'a'}, {0x0113, 'e'}, {0x00E9, 'e'},
        {0x011B, 'e'}, {0x00E8, 'e'}, {0x00EA, 'e'}, {0x012B, 'i'}, {0x00ED, 'i'}, {0x01D0, 'i'},
        {0x00EC, 'i'}, {0x014D, 'o'}, {0x00F3, 'o'}, {0x01D2, 'o'}, {0x00F2, 'o'}, {0x016B, 'u'},
        {0x00FA, 'u'}, {0x01D4, 'u'}, {0x00F9, 'u'}, {0x00FC, 'v'}, {0x01D6, 'v'}, {0x01D8, 'v'},
        {0x01DA, 'v'}, {0x01DC, 'v'}, {0x0144, 'n'}, {0x0148, 'n'}, {0x01F9, 'n'}, {0x1E3F, 'm'},
    };
    // This is a linear search over the table, and the first matching entry decides the letter.
    for (const Toned& toned : TONED) {
        if (toned.code_point == code_point) {
            return toned.letter;
        }
    }
    return 0;
}
