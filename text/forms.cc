#include "text/forms.h"

#include <cstring>

#include "text/pinyin.h"

namespace {

const char UTF8_BYTE_ORDER_MARK[] = "\xEF\xBB\xBF";

bool is_blank(char byte) {
    return byte == ' ' || byte == '\t';
}

bool line_is(const char* line, size_t length, const char* text) {
    return length == strlen(text) && memcmp(line, text, length) == 0;
}

// Where the first byte from at on that is part, or length.
size_t find_byte(const char* line, size_t length, size_t at, char part) {
    const void* found = at < length ? memchr(line + at, part, length - at) : nullptr;
    return found != nullptr ? static_cast<size_t>(static_cast<const char*>(found) - line) : length;
}

FormLine converted(const char* line, size_t length, size_t phrase_to, char* out) {
    Conversion conversion = utf8_to_code_page(line, length, phrase_to, out);
    if (conversion.fault != CONVERT_DONE) {
        return {FORM_FAULT, nullptr, 0, conversion};
    }
    return {FORM_LINE, out, conversion.length, conversion};
}

// A weight is a number; a negative one is Rime's mark of an entry deleted.
bool is_negative_weight(const char* text, size_t length) {
    return length >= 2 && text[0] == '-' && text[1] >= '0' && text[1] <= '9';
}

// A dict.yaml opens with '#' lines, then its header, "---" to "...", and only then the entries.
bool is_rime_comment(const char* line, size_t length) {
    return length > 0 && line[0] == '#';
}

// phrase<TAB>syl syl[<TAB>weight]: the weight is cut off before the line is converted.
FormLine read_rime(FormReader* reader, const char* line, size_t length, char* out) {
    if (!reader->entries_seen && !reader->in_header && line_is(line, length, "---")) {
        reader->in_header = true;
        reader->header_from = reader->lines;
    }
    if (reader->in_header) {
        reader->in_header = !line_is(line, length, "...");
        return {FORM_SKIPPED, nullptr, 0, {}};
    }
    if (is_rime_comment(line, length)) {
        return {FORM_SKIPPED, nullptr, 0, {}};
    }
    reader->entries_seen = reader->entries_seen || length > 0;
    size_t code = find_byte(line, length, 0, '\t');
    size_t weight = find_byte(line, length, code + 1, '\t');
    if (weight < length && is_negative_weight(line + weight + 1, length - weight - 1)) {
        return {FORM_DELETED, nullptr, 0, {}};
    }
    return converted(line, weight, code, out);
}

// phrase syl'syl weight: the syllables' apostrophes become blanks, the weight is cut off.
FormLine read_libime(const char* line, size_t length, char* out) {
    size_t phrase = find_byte(line, length, 0, ' ');
    size_t code_end = find_byte(line, length, phrase + 1, ' ');
    FormLine form = converted(line, code_end, phrase, out);
    if (form.verdict != FORM_LINE) {
        return form;
    }
    for (size_t at = 0; at < form.length; ++at) {
        if (out[at] == '\'') {
            out[at] = ' ';
        }
    }
    // The phrase is shorter in the code page than in UTF-8: its end is found again.
    size_t tab = 0;
    while (tab < form.length && !is_blank(out[tab])) {
        ++tab;
    }
    if (tab < form.length) {
        out[tab] = '\t';
    }
    return form;
}

// The shapes of a line that judge_form tells apart. Syllables are told by their first letter, a to
// z, as the readers' checks take them; a phrase by a byte of 0x80 or above.
bool is_syllable_start(char byte) {
    return byte >= 'a' && byte <= 'z';
}

bool has_high(const char* text, size_t length) {
    for (size_t at = 0; at < length; ++at) {
        if (static_cast<uint8_t>(text[at]) >= 0x80) {
            return true;
        }
    }
    return false;
}

// Fields parted by blanks (and tabs, when tabs part them too), each beginning with a letter a to z.
bool are_syllables(const char* text, size_t length, bool tabs_part) {
    uint32_t fields = 0;
    for (size_t at = 0; at < length;) {
        if (text[at] == ' ' || (tabs_part && text[at] == '\t')) {
            ++at;
            continue;
        }
        if (!is_syllable_start(text[at])) {
            return false;
        }
        ++fields;
        while (at < length && text[at] != ' ' && !(tabs_part && text[at] == '\t')) {
            ++at;
        }
    }
    return fields > 0;
}

// A weight: a number, with a sign, a fraction, an exponent or a percent sign as dictionaries
// write them ("0", "-5.3", "2.1e-06", "99.93%").
bool is_weight(const char* text, size_t length) {
    bool digit = false;
    for (size_t at = 0; at < length; ++at) {
        char byte = text[at];
        digit = digit || (byte >= '0' && byte <= '9');
        if (!(byte >= '0' && byte <= '9') && strchr(".-+eE%", byte) == nullptr) {
            return false;
        }
    }
    return digit;
}

// A phrase, blanks or tabs, and syllables parted by blanks or tabs.
bool fits_listing(const char* line, size_t length) {
    size_t phrase = 0;
    while (phrase < length && !is_blank(line[phrase])) {
        ++phrase;
    }
    return has_high(line, phrase) && are_syllables(line + phrase, length - phrase, true);
}

enum RimeFit : uint8_t { RIME_NO, RIME_PLAIN, RIME_WEIGHTED };

// phrase<TAB>syl syl[<TAB>weight].
RimeFit fits_rime(const char* line, size_t length) {
    size_t code = find_byte(line, length, 0, '\t');
    if (code == length || !has_high(line, code) || find_byte(line, code, 0, ' ') < code) {
        return RIME_NO;
    }
    size_t weight = find_byte(line, length, code + 1, '\t');
    if (!are_syllables(line + code + 1, weight - code - 1, false)) {
        return RIME_NO;
    }
    if (weight == length) {
        return RIME_PLAIN;
    }
    return is_weight(line + weight + 1, length - weight - 1) ? RIME_WEIGHTED : RIME_NO;
}

// phrase syl'syl weight, parted by one blank each.
bool fits_libime(const char* line, size_t length) {
    size_t code = find_byte(line, length, 0, ' ');
    size_t weight = find_byte(line, length, code + 1, ' ');
    if (weight >= length || !has_high(line, code) || find_byte(line, length, 0, '\t') < length) {
        return false;
    }
    const char* syllables = line + code + 1;
    size_t syllables_length = weight - code - 1;
    return syllables_length > 0 && is_syllable_start(syllables[0]) &&
           is_weight(line + weight + 1, length - weight - 1);
}

// How many of the lines judged fit each form, and what marks Rime's text.
struct FormTally {
    uint32_t entries;
    uint32_t listing;
    uint32_t rime;
    uint32_t libime;
    bool rime_marks;  // '#' lines, a header, or weights after a tab
};

// Comments and a header are no entries in either encoding, but only Rime's text has them.
void tally_line(FormReader* reader, const char* line, size_t length, FormTally* tally) {
    bool utf8 = reader->side.encoding == ENCODING_UTF8;
    if (utf8 && reader->lines == 1 && length >= 3 && memcmp(line, UTF8_BYTE_ORDER_MARK, 3) == 0) {
        line += 3;
        length -= 3;
    }
    bool header = !reader->entries_seen && line_is(line, length, "---");
    reader->in_header = reader->in_header || header;
    if (reader->in_header || is_rime_comment(line, length)) {
        tally->rime_marks = true;
        reader->in_header = reader->in_header && !line_is(line, length, "...");
        return;
    }
    reader->in_header = false;
    size_t blanks = 0;
    while (blanks < length && is_blank(line[blanks])) {
        ++blanks;
    }
    if (blanks == length) {
        return;
    }
    reader->entries_seen = true;
    ++tally->entries;
    RimeFit rime = fits_rime(line, length);
    tally->listing += fits_listing(line + blanks, length - blanks) ? 1 : 0;
    tally->rime += rime != RIME_NO ? 1 : 0;
    tally->rime_marks = tally->rime_marks || rime == RIME_WEIGHTED;
    tally->libime += fits_libime(line, length) ? 1 : 0;
}

// The form that more than half of the entries fit, by the rules of judge_form.
FormJudgement judged(const FormTally& tally, bool utf8) {
    uint32_t half = tally.entries / 2;
    FormJudgement judgement = {true, FORM_LISTING, FORM_LISTING, tally.entries};
    if (utf8 && tally.libime > half) {
        judgement.form = FORM_LIBIME;
    } else if (utf8 && tally.rime > half && (tally.rime_marks || tally.listing <= half)) {
        judgement.form = FORM_RIME;
    } else if (tally.listing <= half || tally.entries == 0) {
        judgement.fits = false;
    }
    uint32_t most = tally.listing;
    if (tally.rime > most) {
        most = tally.rime;
        judgement.looks_like = FORM_RIME;
    }
    if (tally.libime > most) {
        judgement.looks_like = FORM_LIBIME;
    }
    return judgement;
}

}  // namespace

FormReader start_form_reader(const TextSide& side, bool bare_phrases) {
    return {side, bare_phrases, false, false, 0, 0};
}

FormLine read_form_line(FormReader* reader, const char* line, size_t length, char* out) {
    ++reader->lines;
    const TextSide& side = reader->side;
    if (side.encoding == ENCODING_CODE_PAGE) {
        return {FORM_LINE, line, length, {}};
    }
    // A byte-order mark before the first line is read over; none is written.
    if (reader->lines == 1 && length >= 3 && memcmp(line, UTF8_BYTE_ORDER_MARK, 3) == 0) {
        line += 3;
        length -= 3;
    }
    switch (side.form) {
        case FORM_RIME:
            return read_rime(reader, line, length, out);
        case FORM_LIBIME:
            return read_libime(line, length, out);
        case FORM_LISTING:
            break;
    }
    return converted(line, length, reader->bare_phrases ? length : PHRASE_FIRST_FIELD, out);
}

Conversion write_form_line(const TextSide& side, const char* phrase, size_t phrase_length,
                           const char* const* syllables, const uint8_t* lengths, uint32_t count,
                           char* out) {
    Conversion conversion = code_page_to_utf8(phrase, phrase_length, true, out);
    if (conversion.fault != CONVERT_DONE) {
        return conversion;
    }
    size_t at = conversion.length;
    out[at++] = side.form == FORM_LIBIME ? ' ' : '\t';
    char spelled[SPELLING_BYTES];
    // The code page's u-umlaut is needed only for another spelling than the table's.
    char u_umlaut[3];
    if (side.spelling != UMLAUT_TABLE) {
        code_page_u_umlaut(u_umlaut);
    }
    for (uint32_t i = 0; i < count; ++i) {
        const char* syllable = syllables[i];
        size_t length = lengths[i];
        if (side.spelling != UMLAUT_TABLE) {
            size_t v_length = umlaut_as_v(syllable, length, u_umlaut, spelled);
            if (v_length > 0) {
                length = umlaut_spelled(spelled, v_length, side.spelling, spelled);
                syllable = spelled;
            }
        }
        Conversion text = code_page_to_utf8(syllable, length, false, out + at);
        if (text.fault != CONVERT_DONE) {
            return text;
        }
        at += text.length;
        out[at++] = side.form == FORM_LIBIME ? '\'' : ' ';
    }
    // The separator after the last syllable gives way to what ends the line.
    at -= count > 0 ? 1 : 0;
    if (side.form == FORM_LIBIME) {
        memcpy(out + at, " 0", 2);
        at += 2;
    }
    if (side.form == FORM_LISTING) {
        out[at++] = '\r';
    }
    out[at++] = '\n';
    return {CONVERT_DONE, at, 0, 0, 0, 0};
}

FormJudgement judge_form(const char* text, size_t length, TextEncoding encoding) {
    FormReader reader = start_form_reader({encoding, FORM_LISTING, UMLAUT_TABLE}, false);
    FormTally tally = {};
    for (size_t start = 0; start < length;) {
        size_t end = find_byte(text, length, start, '\n');
        size_t line_length = end - start;
        if (line_length > 0 && text[end - 1] == '\r') {
            --line_length;
        }
        ++reader.lines;
        tally_line(&reader, text + start, line_length, &tally);
        start = end + 1;
    }
    return judged(tally, encoding == ENCODING_UTF8);
}
