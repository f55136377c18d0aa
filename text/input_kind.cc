#include "text/input_kind.h"

#include <cstring>

#include "text/multibyte.h"
#include "text/text_judge.h"
#include "text/utf8.h"

namespace {

const uint8_t MAX_RECORD_COUNT = 8;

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

// Where UTF-8 is expected, text of the code page is lines that are no UTF-8 at all and read as
// the code page's everyday characters: more of them than lines well-formed with characters of
// several bytes. A well-formed line never counts for the code page, whatever it reads as there.
bool is_code_page_text(const uint8_t* block, size_t length, bool more_follows, CodePageId id) {
    const char* text = reinterpret_cast<const char*>(block);
    uint32_t code_page = 0;
    uint32_t utf8 = 0;
    for (size_t start = 0; start < length;) {
        const void* feed = memchr(text + start, '\n', length - start);
        if (feed == nullptr && more_follows && start > 0) {
            break;
        }
        size_t end =
            feed != nullptr ? static_cast<size_t>(static_cast<const char*>(feed) - text) : length;
        Utf8Census census = utf8_census(text + start, end - start);
        if (census.well_formed) {
            utf8 += census.sequences > 0 ? 1 : 0;
        } else {
            code_page += judge_line(text + start, end - start, id) == EVIDENCE_CODE_PAGE ? 1 : 0;
        }
        start = end + 1;
    }
    return code_page > utf8;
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
        // The CRs before the line feed are passed over, all of them: CR CR LF reads as CR LF, and
        // the line is judged alike whether its CR LF has been read as LF or not.
        size_t line_length = end - start;
        while (line_length > 0 && text[start + line_length - 1] == '\r') {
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

InputKind input_kind(const uint8_t* block, size_t length, bool more_follows, CodePageId id,
                     bool utf8_expected) {
    if (length == 0) {
        return INPUT_TEXT;
    }
    if (block[0] >= 1 && block[0] <= MAX_RECORD_COUNT) {
        return INPUT_PHRASE_FILE;
    }
    BlockJudgement judgement = judge_block(block, length, more_follows, id);
    if (judgement.kind == TEXT_UTF16) {
        return INPUT_UTF16;
    }
    if (utf8_expected) {
        return is_code_page_text(block, length, more_follows, id) ? INPUT_CODE_PAGE : INPUT_TEXT;
    }
    return judgement.kind == TEXT_UTF8 ? INPUT_UTF8 : INPUT_TEXT;
}
