#include "text/text_convert.h"

#include <cstring>

#include "platform/word.h"
#include "text/code_page_map.h"
#include "text/multibyte.h"
#include "text/utf8.h"

uint16_t UnicodeOfPair[HIGH_PAIRS];

namespace {

bool is_blank(char byte) {
    return byte == ' ' || byte == '\t';
}

Conversion fault(ConvertFault kind, size_t at, size_t bytes, uint32_t code_point,
                 uint32_t character) {
    return {kind, 0, at, bytes, code_point, character};
}

// Which character of the source (from 1) comes after the singles bytes and the pairs written.
uint32_t character_at(size_t written, size_t singles) {
    return static_cast<uint32_t>(singles + (written - singles) / 2 + 1);
}

}  // namespace

void prepare_text_conversion(CodePageId id) {
    for (uint32_t pair = 0; pair < HIGH_PAIRS; ++pair) {
        uint32_t code_point = pair_to_unicode(id, static_cast<uint8_t>(0x80 | (pair >> 8)),
                                              static_cast<uint8_t>(pair & 0xFF));
        UnicodeOfPair[pair] = static_cast<uint16_t>(code_point);
    }
    prepare_unicode_to_pair(id);
}

Conversion utf8_to_code_page(const char* text, size_t length, size_t phrase_to, char* out) {
    size_t phrase_from = 0;
    while (phrase_from < length && is_blank(text[phrase_from])) {
        ++phrase_from;
    }
    // Each byte below 0x80 is a character, written as it stands, and so is each pair written: a
    // fault's character is counted from them only when there is one.
    size_t written = 0;
    size_t singles = 0;
    for (size_t at = 0; at < length;) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            if (phrase_to == PHRASE_FIRST_FIELD && at >= phrase_from && is_blank(text[at])) {
                phrase_to = at;
            }
            if (at >= phrase_from && at < phrase_to) {
                return fault(CONVERT_SINGLE_BYTE, at, 1, byte, character_at(written, singles));
            }
            out[written++] = text[at++];
            ++singles;
            if (at < phrase_to) {
                continue;
            }
            // After the phrase, a run of such bytes (a syllable's letters) stays as it is, eight
            // at a time while eight follow: written never passes at, so out has room for them.
            for (uint64_t word = 0;
                 at + 8 <= length && ((word = load_word(text + at)) & WORD_HIGHS) == 0;
                 at += 8, written += 8, singles += 8) {
                store_word(out + written, word);
            }
            while (at < length && static_cast<uint8_t>(text[at]) < 0x80) {
                out[written++] = text[at++];
                ++singles;
            }
            continue;
        }
        // A character of several bytes, in the phrase or not.
        Utf8Sequence sequence = utf8_sequence(text + at, length - at);
        if (sequence.length == 0) {
            size_t bytes = 1;
            while (at + bytes < length && bytes < UTF8_MAX_BYTES &&
                   (static_cast<uint8_t>(text[at + bytes]) & 0xC0) == 0x80) {
                ++bytes;
            }
            return fault(CONVERT_ILL_FORMED, at, bytes, 0, character_at(written, singles));
        }
        uint16_t pair = unicode_to_pair(sequence.code_point);
        if (pair == 0) {
            return fault(CONVERT_NOT_IN_CODE_PAGE, at, sequence.length, sequence.code_point,
                         character_at(written, singles));
        }
        out[written] = static_cast<char>(pair >> 8);
        out[written + 1] = static_cast<char>(pair & 0xFF);
        written += 2;
        at += sequence.length;
    }
    return {CONVERT_DONE, written, 0, 0, 0, 0};
}

Conversion code_page_to_utf8(const char* text, size_t length, bool phrase, char* out) {
    size_t written = 0;
    uint32_t character = 0;
    for (size_t at = 0; at < length;) {
        ++character;
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            if (phrase) {
                return fault(CONVERT_SINGLE_BYTE, at, 1, byte, character);
            }
            // The whole run of such bytes, a syllable's letters, stays as it is.
            out[written++] = text[at++];
            while (at < length && static_cast<uint8_t>(text[at]) < 0x80) {
                out[written++] = text[at++];
                ++character;
            }
            continue;
        }
        if (!is_lead_byte(byte) || at + 1 == length) {
            return fault(CONVERT_SINGLE_BYTE, at, 1, 0, character);
        }
        uint32_t code_point = unicode_of_pair(byte, static_cast<uint8_t>(text[at + 1]));
        if (code_point == 0) {
            return fault(CONVERT_ILL_FORMED, at, 2, 0, character);
        }
        written += utf8_encode(code_point, out + written);
        at += 2;
    }
    return {CONVERT_DONE, written, 0, 0, 0, 0};
}

void code_page_u_umlaut(char* out) {
    uint16_t pair = unicode_to_pair(0x00FC);
    out[0] = static_cast<char>(pair >> 8);
    out[1] = static_cast<char>(pair & 0xFF);
    out[pair != 0 ? 2 : 0] = '\0';
}
