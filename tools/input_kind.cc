#include "tools/input_kind.h"

#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "text/code_page.h"
#include "text/multibyte.h"

namespace {

// Two sequences of three bytes are seen in a phrase of real double-byte text that is well-formed
// UTF-8 (one of a dictionary's 200,000 in GBK, and one of them no character of the script).
const uint32_t UTF8_THREE_BYTE_SEQUENCES = 3;

// Code points of the script's text that take three bytes: punctuation, the CJK radicals,
// symbols, kana and ideographs, compatibility ideographs and forms, and full-width forms.
struct CodePointRange {
    uint32_t first;
    uint32_t last;
};
const CodePointRange SCRIPT_RANGES[] = {
    {0x2000, 0x206F}, {0x2E80, 0x9FFF}, {0xF900, 0xFAFF}, {0xFE30, 0xFE4F}, {0xFF00, 0xFFEF}};

bool in_script(uint32_t code_point) {
    for (const CodePointRange& range : SCRIPT_RANGES) {
        if (code_point >= range.first && code_point <= range.last) {
            return true;
        }
    }
    return false;
}

uint32_t three_byte_code_point(const char* text) {
    return (static_cast<uint32_t>(text[0] & 0x0F) << 12) |
           (static_cast<uint32_t>(text[1] & 0x3F) << 6) | static_cast<uint32_t>(text[2] & 0x3F);
}

bool is_field_end(char byte) {
    return byte == ' ' || byte == '\t' || byte == '\r' || byte == '\n';
}

// What the runs of bytes of 0x80 and above show. A run of an odd number of bytes that a byte of
// 0x40 to 0x7E follows pairs up with it: a double-byte character whose second byte is below 0x80,
// as GBK and Big5 have them. A line that begins with a run of an odd number of bytes that ends
// its first field is a phrase that no double-byte text can be.
struct RunShape {
    bool odd_phrase;
    bool paired_run;
};

RunShape run_shape(const char* text, size_t length, bool more_follows) {
    RunShape shape = {false, false};
    bool line_start = true;
    for (size_t at = 0; at < length;) {
        if (static_cast<uint8_t>(text[at]) < 0x80) {
            line_start = text[at] == '\n';
            ++at;
            continue;
        }
        size_t run = at;
        while (at < length && static_cast<uint8_t>(text[at]) >= 0x80) {
            ++at;
        }
        bool odd = (at - run) % 2 == 1;
        if (at < length) {
            uint8_t next = static_cast<uint8_t>(text[at]);
            shape.paired_run = shape.paired_run || (odd && next >= 0x40 && next <= 0x7E);
            shape.odd_phrase = shape.odd_phrase || (odd && line_start && is_field_end(text[at]));
        } else if (!more_follows) {
            shape.odd_phrase = shape.odd_phrase || (odd && line_start);
        }
        line_start = false;
    }
    return shape;
}

const char BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// A UTF-8 lead byte: the count of bytes that follow it, and the range of the first of them,
// which rules out overlong forms, surrogates and code points beyond U+10FFFF. 0 bytes: no lead.
struct LeadRule {
    uint8_t continuations;
    uint8_t second_low;
    uint8_t second_high;
};

LeadRule lead_rule(uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return {1, 0x80, 0xBF};
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return {2, byte == 0xE0 ? uint8_t{0xA0} : uint8_t{0x80},
                byte == 0xED ? uint8_t{0x9F} : uint8_t{0xBF}};
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return {3, byte == 0xF0 ? uint8_t{0x90} : uint8_t{0x80},
                byte == 0xF4 ? uint8_t{0x8F} : uint8_t{0xBF}};
    }
    return {0, 0, 0};
}

// Whether the continuation bytes of the sequence that begins at text[at] are well-formed, as far
// as the bytes go; *cut tells that the bytes end inside it.
bool continuations_fit(const char* text, size_t length, size_t at, const LeadRule& rule,
                       bool* cut) {
    for (size_t k = 1; k <= rule.continuations; ++k) {
        if (at + k == length) {
            *cut = true;
            return true;
        }
        uint8_t byte = static_cast<uint8_t>(text[at + k]);
        uint8_t low = k == 1 ? rule.second_low : 0x80;
        uint8_t high = k == 1 ? rule.second_high : 0xBF;
        if (byte < low || byte > high) {
            return false;
        }
    }
    return true;
}

bool is_syllable_field_start(char byte) {
    return byte >= 'a' && byte <= 'z';
}

// Whether the line is a phrase with a byte of 0x80 or above, then fields parted by blanks and tabs
// that begin with a letter a to z or, the last one, are a number (a weight).
bool is_listing_line(const char* line, size_t length) {
    size_t at = 0;
    bool high = false;
    while (at < length && line[at] != ' ' && line[at] != '\t') {
        high = high || static_cast<uint8_t>(line[at]) >= 0x80;
        ++at;
    }
    uint32_t syllables = 0;
    bool weight = false;
    while (at < length) {
        while (at < length && (line[at] == ' ' || line[at] == '\t')) {
            ++at;
        }
        if (at == length || weight) {
            break;
        }
        char first = line[at];
        if (is_syllable_field_start(first)) {
            ++syllables;
        } else if (first >= '0' && first <= '9' && syllables > 0) {
            weight = true;
        } else {
            return false;
        }
        while (at < length && line[at] != ' ' && line[at] != '\t') {
            ++at;
        }
    }
    return high && syllables > 0 && at == length;
}

}  // namespace

bool is_listing(const uint8_t* block, size_t length, bool more_follows) {
    const char* text = reinterpret_cast<const char*>(block);
    uint32_t with_high = 0;
    uint32_t listing = 0;
    for (size_t start = 0; start < length;) {
        const void* feed = memchr(text + start, '\n', length - start);
        if (feed == nullptr && more_follows) {
            break;
        }
        size_t end =
            feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - text) : length;
        size_t line_length = end - start;
        if (line_length > 0 && text[end - 1] == '\r') {
            --line_length;
        }
        if (has_high_byte(text + start, line_length)) {
            ++with_high;
            listing += is_listing_line(text + start, line_length) ? 1 : 0;
        }
        start = end + 1;
    }
    return listing > 0 && 2 * listing > with_high;
}

Utf8Census utf8_census(const char* text, size_t length, bool cut_allowed) {
    Utf8Census census = {true, 0, 0, 0};
    for (size_t at = 0; at < length;) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            ++at;
            continue;
        }
        LeadRule rule = lead_rule(byte);
        bool cut = false;
        if (rule.continuations == 0 || !continuations_fit(text, length, at, rule, &cut)) {
            census.valid = false;
            return census;
        }
        if (cut) {
            census.valid = cut_allowed;
            return census;
        }
        ++census.sequences;
        if (rule.continuations == 2) {
            ++census.three_byte;
            census.uncommon += in_script(three_byte_code_point(text + at)) ? 0 : 1;
        }
        at += 1 + rule.continuations;
    }
    return census;
}

InputKind input_kind(const uint8_t* block, size_t length, bool more_follows) {
    if (length == 0) {
        return INPUT_TEXT;
    }
    if (block[0] >= 1 && block[0] <= MAX_PHRASE_CHARS) {
        return INPUT_PHRASE_FILE;
    }
    const char* text = reinterpret_cast<const char*>(block);
    if (length >= 3 && memcmp(text, BYTE_ORDER_MARK, 3) == 0) {
        return INPUT_UTF8;
    }
    Utf8Census census = utf8_census(text, length, more_follows);
    if (!census.valid || census.three_byte == 0) {
        return INPUT_TEXT;
    }
    RunShape shape = run_shape(text, length, more_follows);
    bool script = census.three_byte >= UTF8_THREE_BYTE_SEQUENCES && census.uncommon == 0;
    return (script || shape.odd_phrase) && !shape.paired_run ? INPUT_UTF8 : INPUT_TEXT;
}

bool check_input_kind(Stream* input, const char* input_name, const char* expected,
                      bool bare_phrases) {
    const uint8_t* block = nullptr;
    bool more = false;
    size_t length = stream_look_ahead(input, &block, &more);
    InputKind kind = input_kind(block, length, more);
    if (kind == INPUT_TEXT && bare_phrases && is_listing(block, length, more)) {
        kind = INPUT_LISTING;
    }
    if (kind == INPUT_PHRASE_FILE) {
        tell("%s: is a phrase file, not %s: nothing written (input and output swapped?)\n",
             input_name, expected);
    } else if (kind == INPUT_LISTING) {
        tell(
            "%s: is a listing (phrases with their syllables), not %s: nothing written; "
            "phrase_from_syllables compiles listings\n",
            input_name, expected);
    } else if (kind == INPUT_UTF8) {
        const char* name = current_code_page().name;
        if (has_lead_bytes()) {
            tell(
                "%s: is UTF-8, but phrases are stored in %s: nothing written; convert it "
                "with iconv -f UTF-8 -t %s\n",
                input_name, name, name);
        } else {
            tell(
                "%s: is UTF-8, but phrases are stored in a double-byte code page: nothing "
                "written; convert it to your table's (iconv -f UTF-8 -t GBK, say) and %s\n",
                input_name, PLATFORM_CODE_PAGE_ADVICE);
        }
    }
    return kind == INPUT_TEXT;
}
