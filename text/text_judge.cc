#include "text/text_judge.h"

#include <cstring>

#include "text/multibyte.h"
#include "text/utf8.h"

namespace {

const char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

// Shift_JIS writes its half-width katakana in one byte of 0xA1 to 0xDF.
bool is_single_byte_character(CodePageId id, uint8_t byte) {
    return id == CODE_PAGE_SHIFT_JIS && byte >= 0xA1 && byte <= 0xDF;
}

// The common set of one code page, a bit per pair: the compilers judge every line that their fast
// path leaves, and the common set's own test takes a dozen comparisons a pair. Made for the code
// page of the first judgement, and made again for another.
uint64_t CommonPairs[(1 << 16) / 64];
bool common_pairs_made = false;
CodePageId common_pairs_of = CODE_PAGE_NONE;

// No code page's common set has a pair whose first byte is below 0x80.
void make_common_pairs(CodePageId id) {
    memset(CommonPairs, 0, sizeof CommonPairs / 2);
    for (uint32_t key = 0x8000; key < (1u << 16); ++key) {
        uint64_t bit = uint64_t{1} << (key & 63);
        bool common = in_common_set(id, static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key));
        CommonPairs[key >> 6] = common ? CommonPairs[key >> 6] | bit : CommonPairs[key >> 6] & ~bit;
    }
    common_pairs_made = true;
    common_pairs_of = id;
}

void have_common_pairs(CodePageId id) {
    if (!common_pairs_made || common_pairs_of != id) {
        make_common_pairs(id);
    }
}

// A code page known only by its lead bytes has a common set of those, which may change while the
// code page stays "other": its set is never kept.
bool is_common_pair(CodePageId id, uint8_t lead, uint8_t trail) {
    if (id == CODE_PAGE_OTHER) {
        return in_common_set(id, lead, trail);
    }
    have_common_pairs(id);
    uint32_t key = static_cast<uint32_t>(lead) << 8 | trail;
    return ((CommonPairs[key >> 6] >> (key & 63)) & 1) != 0;
}

// Whether the line, read in the code page from its start, is made of characters of the common
// set (and single bytes below 0x80) alone. A byte that begins no character, a lead byte without
// its second byte, or a character outside the common set ends the reading.
bool is_common_reading(const char* text, size_t length, CodePageId id) {
    for (size_t at = 0; at < length;) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80 || is_single_byte_character(id, byte)) {
            ++at;
            continue;
        }
        if (at + 1 == length || !is_common_pair(id, byte, static_cast<uint8_t>(text[at + 1]))) {
            return false;
        }
        at += 2;
    }
    return true;
}

// Hangul is text of the script but for the code pages known to hold none of it: the Chinese
// ones, whose text read as UTF-8 may show it (the traditional characters ye ma, "page number",
// in GBK read as a Hangul syllable and a Latin letter), and the Japanese one.
bool holds_hangul(CodePageId id) {
    return id != CODE_PAGE_GBK && id != CODE_PAGE_BIG5 && id != CODE_PAGE_SHIFT_JIS;
}

// Where the lines to judge end: a block that more of the input follows ends inside its last
// line, which is left out unless it is the only one.
size_t judged_length(const uint8_t* block, size_t length, bool more_follows) {
    if (!more_follows) {
        return length;
    }
    for (size_t end = length; end > 0; --end) {
        if (block[end - 1] == '\n') {
            return end;
        }
    }
    return length;
}

}  // namespace

uint64_t SuspectPairs[(1 << 16) / 64];

void prepare_suspect_pairs(CodePageId id) {
    if (id == CODE_PAGE_OTHER) {
        for (uint32_t key = 0; key < (1u << 16); ++key) {
            uint64_t bit = uint64_t{1} << (key & 63);
            bool common =
                in_common_set(id, static_cast<uint8_t>(key >> 8), static_cast<uint8_t>(key & 0xFF));
            SuspectPairs[key >> 6] =
                common ? SuspectPairs[key >> 6] & ~bit : SuspectPairs[key >> 6] | bit;
        }
    } else {
        have_common_pairs(id);
        for (uint32_t word = 0; word < (1u << 16) / 64; ++word) {
            SuspectPairs[word] = ~CommonPairs[word];
        }
    }
    const uint32_t REPLACEMENT_HALVES[] = {0xEFBF, 0xBFBD};
    for (uint32_t key : REPLACEMENT_HALVES) {
        SuspectPairs[key >> 6] |= uint64_t{1} << (key & 63);
    }
}

LineEvidence judge_line(const char* text, size_t length, CodePageId id) {
    if (!has_high_byte(text, length)) {
        return EVIDENCE_NONE;
    }
    Utf8Census census = utf8_census(text, length);
    if (census.well_formed && census.replacements > 0) {
        return EVIDENCE_UTF8;
    }
    uint32_t foreign = census.foreign + (holds_hangul(id) ? 0 : census.hangul);
    bool script_utf8 = census.well_formed && foreign == 0;
    if (is_common_reading(text, length, id)) {
        return script_utf8 ? EVIDENCE_NONE : EVIDENCE_CODE_PAGE;
    }
    // Every ideograph takes three bytes or four: a line of two-byte sequences alone is no text of
    // the script, but may well be rarer characters of the code page (the traditional characters
    // xun hao, "signal", in GBK read as a Cyrillic letter and a combining mark).
    return script_utf8 && census.long_sequences > 0 ? EVIDENCE_UTF8 : EVIDENCE_NONE;
}

BlockJudgement judge_block(const uint8_t* block, size_t length, bool more_follows, CodePageId id) {
    BlockJudgement judgement = {TEXT_OF_CODE_PAGE, 0, 0};
    if (is_utf16(block, length)) {
        judgement.kind = TEXT_UTF16;
        return judgement;
    }
    const char* text = reinterpret_cast<const char*>(block);
    if (length >= 3 && memcmp(text, UTF8_BYTE_ORDER_MARK, 3) == 0) {
        judgement.kind = TEXT_UTF8;
        return judgement;
    }
    size_t end = judged_length(block, length, more_follows);
    for (size_t at = 0; at < end;) {
        const void* newline = memchr(text + at, '\n', end - at);
        size_t line_end = newline != nullptr ? static_cast<const char*>(newline) - text : end;
        LineEvidence evidence = judge_line(text + at, line_end - at, id);
        judgement.utf8_lines += evidence == EVIDENCE_UTF8 ? 1 : 0;
        judgement.code_page_lines += evidence == EVIDENCE_CODE_PAGE ? 1 : 0;
        at = line_end + 1;
    }
    if (judgement.utf8_lines > judgement.code_page_lines) {
        judgement.kind = TEXT_UTF8;
    }
    return judgement;
}

bool is_utf16(const uint8_t* block, size_t length) {
    if (length >= 2 &&
        ((block[0] == 0xFF && block[1] == 0xFE) || (block[0] == 0xFE && block[1] == 0xFF))) {
        return true;
    }
    // In UTF-16 a line feed is a character of two bytes, its NUL after it (little-endian) or
    // before it (big-endian). A stray NUL in text of a code page is no such pair. The CRs right
    // before a line feed are passed over, so that the verdict is the same whether CR LF has been
    // read as LF or not: CR CR LF reads as CR LF, and either way the byte before the CRs is the
    // one looked at. A block without a line feed is UTF-16 when an eighth of its bytes are NUL.
    uint32_t feeds = 0;
    uint32_t little = 0;
    uint32_t big = 0;
    uint32_t nuls = 0;
    for (size_t at = 0; at < length; ++at) {
        nuls += block[at] == 0 ? 1 : 0;
        if (block[at] != '\n') {
            continue;
        }
        ++feeds;
        little += at + 1 < length && block[at + 1] == 0 ? 1 : 0;
        size_t before = at;
        while (before > 0 && block[before - 1] == '\r') {
            --before;
        }
        big += before > 0 && block[before - 1] == 0 ? 1 : 0;
    }
    // A byte 0x0A inside a character (U+4E0A, say) is no line feed: most of them are.
    if (feeds > 0) {
        return 4 * little >= 3 * feeds || 4 * big >= 3 * feeds;
    }
    return nuls >= 2 && 8 * nuls >= length;
}
