/*
 * Builds a CodePage record of an id, lead-byte ranges and a name to show, from a character-set
 * name, from a locale's character set, or from a system code page number with its lead-byte pairs.
 * code_page_of_system uses the number when it has one and falls back to the locale otherwise.
 * use_code_page keeps the record as the one shared current code page and passes its ranges to
 * set_lead_bytes. in_common_set tells whether a byte pair lies in the common character set of an
 * id.
 */
#include "text/code_page.h"

#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// GBK, Big5 and UHC all reach the default case, so each byte from 0x81 to 0xFE may lead a pair.
const LeadByteRange WIDE_LEAD[] = {{0x81, 0xFE}};
const LeadByteRange SHIFT_JIS_LEAD[] = {{0x81, 0x9F}, {0xE0, 0xFC}};
const LeadByteRange JOHAB_LEAD[] = {{0x84, 0xD3}, {0xD8, 0xDE}, {0xE0, 0xF9}};

struct KnownName {
    const char* name;  // upper case, without '-' and '_'
    const char* shown;
    CodePageId id;
};

// Keys are matched after normalization, and the first equal key wins. Several keys share a shown
// name: "936", "MS936" and "WINDOWS936" all show as "CP936".
const KnownName KNOWN_NAMES[] = {
    {"GBK", "GBK", CODE_PAGE_GBK},
    {"CP936", "CP936", CODE_PAGE_GBK},
    {"936", "CP936", CODE_PAGE_GBK},
    {"MS936", "CP936", CODE_PAGE_GBK},
    {"WINDOWS936", "CP936", CODE_PAGE_GBK},
    {"GB2312", "GB2312", CODE_PAGE_GBK},
    {"EUCCN", "EUC-CN", CODE_PAGE_GBK},
    {"GB18030", "GB18030", CODE_PAGE_GBK},
    {"BIG5", "BIG5", CODE_PAGE_BIG5},
    {"BIG5HKSCS", "BIG5-HKSCS", CODE_PAGE_BIG5},
    {"CP950", "CP950", CODE_PAGE_BIG5},
    {"950", "CP950", CODE_PAGE_BIG5},
    {"MS950", "CP950", CODE_PAGE_BIG5},
    {"SJIS", "SJIS", CODE_PAGE_SHIFT_JIS},
    {"SHIFTJIS", "SHIFT_JIS", CODE_PAGE_SHIFT_JIS},
    {"CP932", "CP932", CODE_PAGE_SHIFT_JIS},
    {"932", "CP932", CODE_PAGE_SHIFT_JIS},
    {"MS932", "CP932", CODE_PAGE_SHIFT_JIS},
    {"WINDOWS31J", "CP932", CODE_PAGE_SHIFT_JIS},
    {"EUCKR", "EUC-KR", CODE_PAGE_UHC},
    {"UHC", "UHC", CODE_PAGE_UHC},
    {"CP949", "CP949", CODE_PAGE_UHC},
    {"949", "CP949", CODE_PAGE_UHC},
    {"MS949", "CP949", CODE_PAGE_UHC},
    {"JOHAB", "JOHAB", CODE_PAGE_JOHAB},
    {"CP1361", "CP1361", CODE_PAGE_JOHAB},
    {"1361", "CP1361", CODE_PAGE_JOHAB},
};

// This holds 15 characters and the NUL, which is room for the longest key.
const size_t NORMALIZED_BYTES = 16;

// The name in upper case without '-' and '_'; false when it is longer than any known name.
bool normalized_name(const char* name, size_t length, char* normalized) {
    size_t kept = 0;
    for (size_t at = 0; at < length; ++at) {
        if (name[at] == '-' || name[at] == '_') {
            continue;
        }
        // A 16th kept character would leave no room for the NUL. Dashes and underscores are
        // skipped before this check, so "EUC-KR" keeps five characters.
        if (kept + 1 >= NORMALIZED_BYTES) {
            return false;
        }
        // toupper is given the byte as unsigned char, since a negative char value is undefined for
        // it.
        normalized[kept++] = static_cast<char>(toupper(static_cast<unsigned char>(name[at])));
    }
    normalized[kept] = '\0';
    return true;
}

void set_ranges(CodePage* code_page, const LeadByteRange* ranges, uint32_t count) {
    code_page->range_count = count;
    // count must not exceed the room in ranges; the callers pass 1, 2 or 3.
    memcpy(code_page->ranges, ranges, count * sizeof *ranges);
}

void set_name(CodePage* code_page, const char* name, size_t length) {
    // %.* reads at most length bytes, so name needs no NUL of its own. snprintf cuts the result to
    // fit the buffer.
    snprintf(code_page->name, sizeof code_page->name, "%.*s", static_cast<int>(length), name);
}

// The lead bytes that every code page of an id has.
void set_lead_bytes_of(CodePage* code_page) {
    switch (code_page->id) {
        case CODE_PAGE_SHIFT_JIS:
            set_ranges(code_page, SHIFT_JIS_LEAD, 2);
            return;
        case CODE_PAGE_JOHAB:
            set_ranges(code_page, JOHAB_LEAD, 3);
            return;
        case CODE_PAGE_NONE:
        case CODE_PAGE_OTHER:
            code_page->range_count = 0;
            return;
        default:
            set_ranges(code_page, WIDE_LEAD, 1);
    }
}

const KnownName* known_name(const char* name, size_t length) {
    char normalized[NORMALIZED_BYTES];
    if (!normalized_name(name, length, normalized)) {
        return nullptr;
    }
    for (const KnownName& known : KNOWN_NAMES) {
        if (strcmp(known.name, normalized) == 0) {
            return &known;
        }
    }
    return nullptr;
}

// Every builder starts from this record of id NONE, no ranges and an empty name, so the fields it
// does not set stay empty. Current holds this record until use_code_page is called.
CodePage NoCodePage = {CODE_PAGE_NONE, 0, {}, ""};
CodePage Current = NoCodePage;

bool within(uint8_t byte, uint8_t first, uint8_t last) {
    return byte >= first && byte <= last;
}

// A run of cells of one row of a code page: the pairs of the lead byte with second bytes first to
// last.
struct CellRun {
    uint8_t lead;
    uint8_t first;
    uint8_t last;
};

// The cells of GB2312's symbol rows that it leaves empty, and the end of its row 55: GBK and
// GB18030 put a few symbols in some of them (small Roman numerals, vertical forms, pinyin letters,
// the euro sign), which no phrase holds. UTF-8 read in the code page meets them now and then,
// where a continuation byte of 0xA2 to 0xA9 pairs up with the lead byte of the next sequence.
const CellRun GBK_EMPTY_CELLS[] = {
    {0xA2, 0xA1, 0xB0}, {0xA2, 0xE3, 0xE4}, {0xA2, 0xEF, 0xF0}, {0xA2, 0xFD, 0xFE},
    {0xA4, 0xF4, 0xFE}, {0xA5, 0xF7, 0xFE}, {0xA6, 0xB9, 0xC0}, {0xA6, 0xD9, 0xFE},
    {0xA7, 0xC2, 0xD0}, {0xA7, 0xF2, 0xFE}, {0xA8, 0xBB, 0xC4}, {0xA8, 0xEA, 0xFE},
    {0xA9, 0xA1, 0xA3}, {0xA9, 0xF0, 0xFE}, {0xD7, 0xFA, 0xFE},
};
// Big5's row 0xA3 ends with its symbols at 0xBF; CP950 puts the euro sign at 0xE1.
const CellRun BIG5_EMPTY_CELLS[] = {{0xA3, 0xC0, 0xE0}, {0xA3, 0xE2, 0xFE}};

template <size_t COUNT>
bool is_empty_cell(const CellRun (&runs)[COUNT], uint8_t lead, uint8_t trail) {
    for (const CellRun& run : runs) {
        if (run.lead == lead && within(trail, run.first, run.last)) {
            return true;
        }
    }
    return false;
}

}  // namespace

// Returns the Windows code page number of the id. NONE and OTHER have none and give 0.
uint32_t code_page_number(CodePageId id) {
    switch (id) {
        case CODE_PAGE_GBK:
            return 936;
        case CODE_PAGE_BIG5:
            return 950;
        case CODE_PAGE_SHIFT_JIS:
            return 932;
        case CODE_PAGE_UHC:
            return 949;
        case CODE_PAGE_JOHAB:
            return 1361;
        default:
            return 0;
    }
}

// An unknown name returns false and leaves *code_page as it was. A known one first resets the
// record, so no earlier ranges remain.
bool code_page_of_name(const char* name, size_t length, CodePage* code_page) {
    const KnownName* known = known_name(name, length);
    if (known == nullptr) {
        return false;
    }
    *code_page = NoCodePage;
    code_page->id = known->id;
    set_lead_bytes_of(code_page);
    set_name(code_page, known->shown, strlen(known->shown));
    return true;
}

// The set is the text after the first dot, up to an '@' or the end: "zh_CN.GB2312@x" gives
// "GB2312" with length 6. With no dot it gives nullptr and length 0.
const char* locale_character_set(const char* locale, size_t* length) {
    const char* dot = strchr(locale, '.');
    if (dot == nullptr) {
        *length = 0;
        return nullptr;
    }
    *length = strcspn(dot + 1, "@");
    return dot + 1;
}

CodePage code_page_of_locale(const char* locale) {
    CodePage code_page = NoCodePage;
    size_t length = 0;
    const char* set = locale != nullptr ? locale_character_set(locale, &length) : nullptr;
    if (set == nullptr) {
        return code_page;
    }
    // The name is kept even when the set is unknown. The id then stays NONE with no lead bytes.
    set_name(&code_page, set, length);
    const KnownName* known = known_name(set, length);
    if (known != nullptr) {
        code_page.id = known->id;
        set_lead_bytes_of(&code_page);
    }
    return code_page;
}

// lead_byte_pairs holds first and last lead bytes pair by pair, ended by a zero first byte or by
// pair_bytes. The ranges come from these pairs, not from the table, and at most CODE_PAGE_RANGES
// are kept.
CodePage code_page_of_number(uint32_t number, const uint8_t* lead_byte_pairs, uint32_t pair_bytes) {
    CodePage code_page = NoCodePage;
    snprintf(code_page.name, sizeof code_page.name, "CP%u", number);
    // i + 1 < pair_bytes keeps both bytes of a pair inside the buffer, so an odd last byte is
    // ignored.
    for (uint32_t i = 0; i + 1 < pair_bytes && lead_byte_pairs[i] != 0; i += 2) {
        if (code_page.range_count == CODE_PAGE_RANGES) {
            break;
        }
        code_page.ranges[code_page.range_count++] = {lead_byte_pairs[i], lead_byte_pairs[i + 1]};
    }
    // With no lead bytes the id stays NONE, though the name "CP<number>" is still set.
    if (code_page.range_count == 0) {
        return code_page;
    }
    char digits[16];
    snprintf(digits, sizeof digits, "%u", number);
    const KnownName* known = known_name(digits, strlen(digits));
    // A listed number takes its id, so 936 gives GBK. A number not in the table but with lead
    // bytes gives OTHER.
    code_page.id = known != nullptr ? known->id : CODE_PAGE_OTHER;
    return code_page;
}

CodePage code_page_of_system(const SystemCodePage& system) {
    // A number of 0 means the system gave none.
    if (system.number != 0) {
        return code_page_of_number(system.number, system.lead_byte_pairs,
                                   sizeof system.lead_byte_pairs);
    }
    return code_page_of_locale(system.locale);
}

void use_code_page(const CodePage& code_page) {
    Current = code_page;
    set_lead_bytes(code_page.ranges, code_page.range_count);
}

const CodePage& current_code_page() {
    return Current;
}

void set_code_page_of_locale(const char* locale) {
    use_code_page(code_page_of_locale(locale));
}

bool in_common_set(CodePageId id, uint8_t lead, uint8_t trail) {
    switch (id) {
        case CODE_PAGE_GBK:  // GB2312: symbols in rows 1 to 9, characters in rows 16 to 87
            // A GB2312 row is the lead byte minus 0xA0, so rows 1 to 9 are leads 0xA1 to 0xA9 and
            // rows 16 to 87 are 0xB0 to 0xF7. Only those leads are looked up in the empty cells:
            // D7 F9 is in the set, D7 FA is not, A2 E4 is not, and A2 E5 is.
            return (within(lead, 0xA1, 0xA9) || within(lead, 0xB0, 0xF7)) &&
                   within(trail, 0xA1, 0xFE) &&
                   !((lead <= 0xA9 || lead == 0xD7) && is_empty_cell(GBK_EMPTY_CELLS, lead, trail));
        case CODE_PAGE_BIG5:
            // Only row 0xA3 has empty cells: A3 BF and A3 E1 are in the set, A3 E4 is not.
            return within(lead, 0xA1, 0xF9) &&
                   (within(trail, 0x40, 0x7E) || within(trail, 0xA1, 0xFE)) &&
                   !(lead == 0xA3 && is_empty_cell(BIG5_EMPTY_CELLS, lead, trail));
        case CODE_PAGE_SHIFT_JIS:  // JIS X 0208
            return (within(lead, 0x81, 0x9F) || within(lead, 0xE0, 0xEF)) &&
                   (within(trail, 0x40, 0x7E) || within(trail, 0x80, 0xFC));
        case CODE_PAGE_UHC:  // KS X 1001
            return within(lead, 0xA1, 0xFE) && within(trail, 0xA1, 0xFE);
        case CODE_PAGE_JOHAB:
            // Leads 0x84 to 0xD3 take trails 0x41 to 0x7E or 0x81 to 0xFE. The other lead ranges
            // take trails 0x31 to 0x7E or 0x91 to 0xFE.
            return within(lead, 0x84, 0xD3)
                       ? within(trail, 0x41, 0x7E) || within(trail, 0x81, 0xFE)
                       : (within(lead, 0xD8, 0xDE) || within(lead, 0xE0, 0xF9)) &&
                             (within(trail, 0x31, 0x7E) || within(trail, 0x91, 0xFE));
        case CODE_PAGE_OTHER:
            // The lead byte is checked with is_lead_byte instead of a fixed range.
            return is_lead_byte(lead) && trail >= 0x40 && trail != 0x7F && trail != 0xFF;
        case CODE_PAGE_NONE:
            return false;
    }
    // Reached only for a value outside the enumerators handled above.
    return false;
}
