#include "tools/listing_line.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/word.h"
#include "table/umlaut_syllables.h"
#include "text/code_page_map.h"
#include "text/fields.h"
#include "text/pinyin.h"
#include "tools/fast_paths.h"
#include "tools/run_report.h"
#include "tools/shown_text.h"

namespace {

// Enough for a phrase and its 8 syllables; a line with more fields is counted, not kept, and can
// never become a record.
const uint16_t FIELD_COUNT = 1 + MAX_PHRASE_CHARS;

// The general path's lookup: the row of the field's first letter scanned for a copy of the field.
// A copy of 8 bytes stands for a longer field, since neither equals a syllable of at most 7.
uint16_t syllable_index_by_scan(const Field& field) {
    char text[SYLLABLE_BYTES + 1];
    size_t length = kept_length(field);
    length = length < SYLLABLE_BYTES ? length : SYLLABLE_BYTES;
    memcpy(text, field.start, length);
    text[length] = '\0';
    return find_syllable_index(text);
}

// The index of a syllable field as the code page's bounded copy keeps it; 0 when the table does
// not hold it. Only a field with a byte of 0x80 or above can lose its last byte to the copy.
uint16_t syllable_index_as_written(const Field& field) {
    if (!FastPaths) {
        return syllable_index_by_scan(field);
    }
    if (field.length >= 1 && field.length <= SYLLABLE_BYTES - 1) {
        uint64_t key = syllable_key(field.start, field.length);
        if ((key & WORD_HIGHS) == 0) {
            return lookup_syllable_key(key);
        }
    }
    return lookup_syllable(field.start, kept_length(field));
}

// The index of a syllable field: as it is written or, from another input method, in the table's
// spelling of u-umlaut (lue for the table's lve), counted.
uint16_t syllable_index(const Field& field, uint64_t line, ListingCheck* check) {
    uint16_t index = syllable_index_as_written(field);
    if (index != 0 || !check->respell) {
        return index;
    }
    index = lookup_umlaut_syllable(field.start, field.length);
    if (index != 0 && check->respelled++ == 0) {
        check->first_line = line;
        check->first_index = index;
        snprintf(check->first, sizeof check->first, "%.*s", static_cast<int>(field.length),
                 field.start);
    }
    return index;
}

// The code point of the code page's pair at text (two bytes there), or 0.
uint32_t code_point_at(const char* text) {
    return pair_to_unicode(current_code_page().id, static_cast<uint8_t>(text[0]),
                           static_cast<uint8_t>(text[1]));
}

// The u-umlaut of the code page, found when first asked for under it.
const char* code_page_u_umlaut_bytes() {
    static char bytes[3];
    static bool found = false;
    static CodePageId found_for = CODE_PAGE_NONE;
    if (!found || found_for != current_code_page().id) {
        found = true;
        found_for = current_code_page().id;
        uint16_t pair = find_pair_of(current_code_page().id, 0x00FC);
        bytes[0] = static_cast<char>(pair >> 8);
        bytes[1] = static_cast<char>(pair & 0xFF);
        bytes[pair != 0 ? 2 : 0] = '\0';
    }
    return bytes;
}

// The syllable of the table that a field not in it was most likely meant as: the field in lower
// case without tone digits and apostrophes ("Ni3" for "ni"), without tone marks ("n\u01d0"), or
// with another spelling of u-umlaut ("l\u00fc" for "lv"); 0 when there is none.
uint16_t meant_syllable(const Field& field, char* text) {
    size_t length = 0;
    bool changed = false;
    for (size_t i = 0; i < field.length && length < SPELLING_BYTES - 1; ++i) {
        char byte = field.start[i];
        char plain = static_cast<uint8_t>(byte) >= 0x80 && i + 1 < field.length
                         ? plain_pinyin_letter(code_point_at(field.start + i))
                         : 0;
        if (static_cast<uint8_t>(byte) >= 0x80) {
            if (plain == 0) {
                return 0;
            }
            text[length++] = plain;
            changed = true;
            ++i;
            continue;
        }
        bool dropped = (byte >= '0' && byte <= '9') || byte == '\'';
        bool capital = byte >= 'A' && byte <= 'Z';
        changed = changed || dropped || capital;
        if (!dropped) {
            text[length++] = capital ? static_cast<char>(byte - 'A' + 'a') : byte;
        }
    }
    uint16_t index = changed && length < SYLLABLE_BYTES ? lookup_syllable(text, length) : 0;
    if (index == 0) {
        index_umlaut_syllables(code_page_u_umlaut_bytes());
        index = lookup_umlaut_syllable(text, length);
    }
    return index;
}

void tell_unknown_syllable(const LineSource& source, const Field& field) {
    if (!next_reason_told()) {
        count_untold_reason();
        return;
    }
    char meant[SPELLING_BYTES];
    uint16_t index = meant_syllable(field, meant);
    size_t length = 0;
    const char* text = index != 0 ? syllable_text_of(index, &length) : nullptr;
    char shown[SHOWN_TEXT_BYTES];
    shown_text(field.start, field.length, shown);
    char quoted[message_bytes_room(SYLLABLE_BYTES)];
    if (text != nullptr) {
        tell_reason(source, "syllable \"%s\" is not in the table; \"%s\" is", shown,
                    message_bytes(text, length, quoted));
    } else {
        tell_reason(source, "syllable \"%s\" is not in the table", shown);
    }
}

// A phrase and a number of syllables that do not match: both counts, and a hint where the
// syllables are joined by apostrophes as some dictionaries write them.
void tell_counts(const LineSource& source, uint32_t char_count, uint32_t syllables,
                 const Field* fields, uint16_t kept) {
    bool apostrophe = false;
    for (uint16_t j = 1; j < kept; ++j) {
        apostrophe = apostrophe || memchr(fields[j].start, '\'', fields[j].length) != nullptr;
    }
    // A full-width blank (U+3000) is a character of the code page, not a separator.
    bool wide_blank = false;
    for (size_t at = 0; at + 1 < fields[0].length && has_lead_bytes(); at += 2) {
        wide_blank = wide_blank || code_point_at(fields[0].start + at) == 0x3000;
    }
    tell_reason(source, "%u character%s but %u syllable%s%s", char_count,
                char_count == 1 ? "" : "s", syllables, syllables == 1 ? "" : "s",
                apostrophe   ? ": part syllables with blanks, not apostrophes"
                : wide_blank ? ": a full-width blank parts the phrase from its syllables; part "
                               "them with a blank or a tab"
                             : "");
}

// Tells why a line whose count of syllables fits its phrase still gives no record: the phrase
// is too long or no character, or a syllable is not one the record can hold. Returns whether
// every syllable was found, with its index in indices.
bool find_syllables(const LineSource& source, const Field* fields, uint32_t char_count,
                    ListingCheck* check, uint16_t* indices) {
    if (char_count > MAX_PHRASE_CHARS) {
        tell_reason(source, "%u characters, more than the 8 of a phrase", char_count);
        return false;
    }
    char shown[SHOWN_TEXT_BYTES];
    if (char_count == 0) {
        tell_reason(source, "the phrase \"%s\" is no whole character",
                    shown_text(fields[0].start, fields[0].length, shown));
        return false;
    }
    for (uint32_t i = 0; i < char_count; ++i) {
        const Field& field = fields[1 + i];
        indices[i] = syllable_index(field, source.number, check);
        if (indices[i] == 0) {
            tell_unknown_syllable(source, field);
            return false;
        }
        // A record holds 9 bits: a larger index would be written as another syllable's.
        if (indices[i] > MAX_STORED_INDEX) {
            tell_reason(source, "syllable \"%s\" has index %u; a phrase file holds up to 511",
                        shown_text(field.start, field.length, shown), indices[i]);
            return false;
        }
    }
    return true;
}

}  // namespace

void start_listing_check(ListingCheck* check, const char* bare_phrase, bool respell) {
    *check = {};
    check->bare_phrase = bare_phrase;
    check->respell = respell;
    if (respell) {
        index_umlaut_syllables(code_page_u_umlaut_bytes());
    }
}

void tell_respelled(const ListingCheck& check, const char* name) {
    if (check.respelled == 0) {
        return;
    }
    size_t length = 0;
    const char* text = syllable_text_of(check.first_index, &length);
    char count[NUMBER_BYTES];
    char first[SHOWN_TEXT_BYTES];
    char quoted[message_bytes_room(SYLLABLE_BYTES)];
    tell(
        "%s: %s syllable%s read as the table spells u-umlaut, first \"%s\" as \"%s\" on line "
        "%" PRIu64 "\n",
        name, grouped_number(check.respelled, count), check.respelled == 1 ? "" : "s",
        shown_text(check.first, strlen(check.first), first), message_bytes(text, length, quoted),
        check.first_line);
}

bool read_listing_line(const char* line, size_t length, const LineSource& source,
                       ListingCheck* check, ListingLine* read) {
    Field fields[FIELD_COUNT];
    uint16_t count = split_fields(line, length, fields, FIELD_COUNT);
    if (count == 0) {
        tell_reason(source, length == 0 ? "an empty line" : "a line of blanks and tabs");
        return false;
    }
    // A phrase of whole double-byte characters, the common case, is kept whole.
    const Field& phrase = fields[0];
    bool whole = has_lead_bytes() && is_double_byte_text(phrase.start, phrase.length);
    uint32_t char_count = static_cast<uint32_t>((whole ? phrase.length : kept_length(phrase)) / 2);
    if (char_count != count - 1u) {
        if (count == 1) {
            tell_reason(source, "%s", check->bare_phrase);
        } else {
            tell_counts(source, char_count, count - 1u, fields,
                        count < FIELD_COUNT ? count : FIELD_COUNT);
        }
        return false;
    }
    read->phrase = phrase.start;
    read->char_count = char_count;
    read->whole = whole;
    return find_syllables(source, fields, char_count, check, read->indices);
}
