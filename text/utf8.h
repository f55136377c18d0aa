// UTF-8, as text of the script meets the compilers when it was saved in it by mistake: the
// sequences it is made of, and whether they are characters that the script's text holds.
#pragma once

#include <cstddef>
#include <cstdint>

const uint32_t REPLACEMENT_CHARACTER = 0xFFFD;

// One sequence as decoded. length 0: no well-formed sequence begins here (a byte that begins
// none, a missing or wrong continuation byte, an overlong form, a surrogate, a code point beyond
// U+10FFFF, or bytes that end inside the sequence).
struct Utf8Sequence {
    uint32_t code_point;
    uint32_t length;
};

// A UTF-8 lead byte: the count of bytes that follow it, and the range of the first of them,
// which rules out overlong forms, surrogates and code points beyond U+10FFFF.
struct LeadRule {
    uint8_t continuations;  // 0: the byte begins no sequence
    uint8_t second_low;
    uint8_t second_high;
    uint8_t value_mask;  // the bits of the lead byte that belong to the code point
};

constexpr LeadRule lead_rule_of(uint32_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, 0x80, 0xBF, 0x1F};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {2, byte == 0xE0 ? uint8_t{0xA0} : uint8_t{0x80},
                byte == 0xED ? uint8_t{0x9F} : uint8_t{0xBF}, 0x0F};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {3, byte == 0xF0 ? uint8_t{0x90} : uint8_t{0x80},
                byte == 0xF4 ? uint8_t{0x8F} : uint8_t{0xBF}, 0x07};
    }
    return {0, 0, 0, 0};
}

// The rule of every byte, worked out when the program is compiled: one load a sequence.
struct LeadRules {
    LeadRule of[256];
};

constexpr LeadRules make_lead_rules() {
    LeadRules rules = {};
    for (uint32_t byte = 0; byte < 256; ++byte) {
        rules.of[byte] = lead_rule_of(byte);
    }
    return rules;
}

inline constexpr LeadRules LEAD_RULES = make_lead_rules();

inline LeadRule lead_rule(uint8_t byte) {
    return LEAD_RULES.of[byte];
}

// The sequence that begins at text[0], of the length bytes there (at least one). It is inline, for
// the text side in UTF-8 decodes every character of every line.
inline Utf8Sequence utf8_sequence(const char* text, size_t length) {
    uint8_t lead = static_cast<uint8_t>(text[0]);
    LeadRule rule = lead_rule(lead);
    uint32_t continuations = rule.continuations;
    if (continuations == 0 || length <= continuations) {
        return {0, 0};
    }
    // The first continuation byte has the lead byte's own range, every later one 0x80 to 0xBF.
    uint8_t second = static_cast<uint8_t>(text[1]);
    if (second < rule.second_low || second > rule.second_high) {
        return {0, 0};
    }
    uint32_t code_point = (lead & rule.value_mask) << 6 | (second & 0x3Fu);
    for (uint32_t k = 2; k <= 3 && k <= continuations; ++k) {
        uint8_t byte = static_cast<uint8_t>(text[k]);
        if ((byte & 0xC0) != 0x80) {
            return {0, 0};
        }
        code_point = (code_point << 6) | (byte & 0x3Fu);
    }
    return {code_point, continuations + 1};
}

// Whether a code point of two bytes or more in UTF-8 is a character that text of the script
// holds in every double-byte code page: the ideographs, their punctuation, radicals and forms,
// full-width forms, the symbols, Greek, Cyrillic, kana, bopomofo and Latin letters (pinyin's with
// tone marks) that the code pages hold, U+FFFD and the byte-order mark. Hangul is the script of
// the Korean code pages alone, and is told apart.
bool is_script_code_point(uint32_t code_point);
bool is_hangul(uint32_t code_point);

// What the multi-byte sequences of some bytes are.
struct Utf8Census {
    bool well_formed;         // every byte of 0x80 and above stands in a well-formed sequence
    uint32_t sequences;       // multi-byte sequences, up to the first byte that stands in none
    uint32_t long_sequences;  // of them, those of three or four bytes, as every ideograph takes
    uint32_t foreign;         // of them, neither characters of the script nor Hangul
    uint32_t hangul;          // of them, Hangul
    uint32_t replacements;    // of them, U+FFFD: a decoder met bytes that were no UTF-8
};

// The census of the length bytes at text. It stops at the first byte that stands in no
// well-formed sequence.
Utf8Census utf8_census(const char* text, size_t length);

// Room for one code point in UTF-8.
const size_t UTF8_MAX_BYTES = 4;

// Writes code_point (at most U+10FFFF) in UTF-8 at out; returns its length, 1 to 4. A lone
// surrogate is written as any other code point of three bytes, as Windows' messages carry the
// bytes that they mark so.
inline size_t utf8_encode(uint32_t code_point, char* out) {
    if (code_point < 0x80) {
        out[0] = static_cast<char>(code_point);
        return 1;
    }
    if (code_point < 0x800) {
        out[0] = static_cast<char>(0xC0 | (code_point >> 6));
        out[1] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 2;
    }
    if (code_point < 0x10000) {
        out[0] = static_cast<char>(0xE0 | (code_point >> 12));
        out[1] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
        out[2] = static_cast<char>(0x80 | (code_point & 0x3F));
        return 3;
    }
    out[0] = static_cast<char>(0xF0 | (code_point >> 18));
    out[1] = static_cast<char>(0x80 | ((code_point >> 12) & 0x3F));
    out[2] = static_cast<char>(0x80 | ((code_point >> 6) & 0x3F));
    out[3] = static_cast<char>(0x80 | (code_point & 0x3F));
    return 4;
}
