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

// phrase<TAB>syl syl[<TAB>weight]: the weight is cut off before the line is converted.
FormLine read_rime(FormReader* reader, const char* line, size_t length, char* out) {
    if (reader->lines == 1 && line_is(line, length, "---")) {
        reader->in_header = true;
    }
    if (reader->in_header) {
        reader->in_header = !line_is(line, length, "...");
        return {FORM_SKIPPED, nullptr, 0, {}};
    }
    if (length > 0 && line[0] == '#') {
        return {FORM_SKIPPED, nullptr, 0, {}};
    }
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

}  // namespace

FormReader start_form_reader(const TextSide& side, bool bare_phrases) {
    return {side, bare_phrases, false, 0};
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
    char u_umlaut[3];
    code_page_u_umlaut(u_umlaut);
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
