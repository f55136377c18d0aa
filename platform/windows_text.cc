#include "platform/windows_text.h"

#include <windows.h>

#include <cstring>

#include "platform/messages.h"
#include "text/utf8.h"

namespace {

const uint32_t REPLACEMENT = 0xFFFD;

bool is_continuation(uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

// The length of the form that a first byte begins, and the bits of the code point it holds; 0
// for a byte that begins none.
uint32_t form_length(uint8_t first, uint32_t* bits) {
    if (first < 0x80) {
        *bits = first;
        return 1;
    }
    if (first >= 0xC2 && first <= 0xDF) {
        *bits = first & 0x1F;
        return 2;
    }
    if (first >= 0xE0 && first <= 0xEF) {
        *bits = first & 0x0F;
        return 3;
    }
    if (first >= 0xF0 && first <= 0xF4) {
        *bits = first & 0x07;
        return 4;
    }
    return 0;
}

// The least code point of each length, so that no code point has two forms.
const uint32_t LEAST_OF_LENGTH[5] = {0, 0, 0x80, 0x800, 0x10000};

bool is_marked_byte(const Utf8Piece& piece) {
    return piece.kind == PIECE_CHARACTER && piece.code_point >= MARKED_BYTE_BASE + 0x80 &&
           piece.code_point <= MARKED_BYTE_BASE + 0xFF;
}

// The byte that a message carries as it stands at a piece, or -1 for a character.
int32_t carried_byte(const Utf8Piece& piece, const char* text) {
    if (is_marked_byte(piece)) {
        return static_cast<int32_t>(piece.code_point - MARKED_BYTE_BASE);
    }
    return piece.kind == PIECE_CHARACTER ? -1 : static_cast<uint8_t>(text[0]);
}

// Puts a code point as UTF-16; returns the units.
size_t put_unit(uint32_t code_point, wchar_t* wide) {
    if (code_point < 0x10000) {
        wide[0] = static_cast<wchar_t>(code_point);
        return 1;
    }
    code_point -= 0x10000;
    wide[0] = static_cast<wchar_t>(0xD800 + (code_point >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + (code_point & 0x3FF));
    return 2;
}

// The code point of the UTF-16 at wide[0] of length units, and its units in *taken: a surrogate
// pair as one, a surrogate standing alone as itself.
uint32_t code_point_at(const wchar_t* wide, size_t length, size_t* taken) {
    uint32_t unit = static_cast<uint16_t>(wide[0]);
    uint32_t next = length > 1 ? static_cast<uint16_t>(wide[1]) : 0;
    if (unit >= 0xD800 && unit <= 0xDBFF && next >= 0xDC00 && next <= 0xDFFF) {
        *taken = 2;
        return 0x10000 + ((unit - 0xD800) << 10) + (next - 0xDC00);
    }
    *taken = 1;
    return unit;
}

// Converts bytes of code_page that are whole characters (or, in the run's text, may hold some
// that are none: they become U+FFFD or the code page's default).
size_t convert_from(const char* bytes, size_t count, uint32_t code_page, wchar_t* wide,
                    size_t room) {
    int units = count == 0 ? 0
                           : MultiByteToWideChar(code_page, 0, bytes, static_cast<int>(count), wide,
                                                 static_cast<int>(room));
    return units > 0 ? static_cast<size_t>(units) : 0;
}

// Converts a run of UTF-16 into the ANSI code page. Without best fit a character that the code
// page lacks becomes "?": a look-alike (an N for an Ñ) would name another file. The UTF-8 code page
// takes neither the flag nor a default.
size_t convert_to_ansi(const wchar_t* wide, size_t units, char* out, size_t size) {
    if (units == 0) {
        return 0;
    }
    bool utf8 = GetACP() == CP_UTF8;
    int bytes =
        WideCharToMultiByte(CP_ACP, utf8 ? 0 : WC_NO_BEST_FIT_CHARS, wide, static_cast<int>(units),
                            out, static_cast<int>(size), utf8 ? nullptr : "?", nullptr);
    return bytes > 0 ? static_cast<size_t>(bytes) : 0;
}

// The run of bytes carried as they stand at the start of text, gathered into bytes (at most
// MESSAGE_RUN_BYTES); returns the bytes of text it takes.
size_t gather_carried(const char* text, size_t length, char* bytes, size_t* count) {
    size_t at = 0;
    *count = 0;
    while (at < length && *count < MESSAGE_RUN_BYTES) {
        Utf8Piece piece = utf8_piece(text + at, length - at);
        int32_t byte = carried_byte(piece, text + at);
        if (byte < 0) {
            break;
        }
        bytes[(*count)++] = static_cast<char>(byte);
        at += piece.kind == PIECE_CUT ? 1 : piece.length;
    }
    return at;
}

// Whether the system reads the length bytes as a character of code_page and writes that
// character back as the same bytes: a character as the code page tables have it
// (text/code_page_map.h). A byte that reads as the default, or a pair of several that read as one
// code point but the one that it is written as, is none.
bool is_character(const char* bytes, size_t length, uint32_t code_page) {
    wchar_t wide[2];
    int units = MultiByteToWideChar(code_page, 0, bytes, static_cast<int>(length), wide, 2);
    char back[8];
    BOOL defaulted = FALSE;
    int written = units > 0 ? WideCharToMultiByte(code_page, WC_NO_BEST_FIT_CHARS, wide, units,
                                                  back, sizeof back, nullptr, &defaulted)
                            : 0;
    return !defaulted && written == static_cast<int>(length) && memcmp(back, bytes, length) == 0;
}

// The length of the character at the start of count carried bytes, and whether it is one of
// code_page: a lead byte goes with the byte after it, UTF-8 with its form.
size_t carried_character(const char* bytes, size_t count, uint32_t code_page, bool* character) {
    if (code_page == CP_UTF8) {
        Utf8Piece piece = utf8_piece(bytes, count);
        *character = piece.kind == PIECE_CHARACTER;
        return *character ? piece.length : 1;
    }
    size_t length =
        count > 1 && IsDBCSLeadByteEx(code_page, static_cast<uint8_t>(bytes[0])) ? 2 : 1;
    *character = is_character(bytes, length, code_page);
    return length;
}

// Writes \xHH for a byte that is no character: four bytes into out.
void put_escape(uint8_t byte, char* out) {
    static const char DIGITS[] = "0123456789ABCDEF";
    out[0] = '\\';
    out[1] = 'x';
    out[2] = DIGITS[byte >> 4];
    out[3] = DIGITS[byte & 0x0F];
}

// Shows a run of carried bytes as UTF-16 into wide (4 units a byte at the most).
size_t carried_to_wide(const char* bytes, size_t count, uint32_t code_page, wchar_t* wide) {
    size_t units = 0;
    for (size_t at = 0; at < count;) {
        bool character = false;
        size_t length = carried_character(bytes + at, count - at, code_page, &character);
        if (character) {
            units += convert_from(bytes + at, length, code_page, wide + units, 4 * length);
        }
        for (size_t i = 0; !character && i < length; ++i) {
            char escape[4];
            put_escape(static_cast<uint8_t>(bytes[at + i]), escape);
            for (char c : escape) {
                wide[units++] = static_cast<wchar_t>(c);
            }
        }
        at += length;
    }
    return units;
}

// Shows a run of carried bytes in the ANSI code page into out (4 bytes a byte at the most). Text
// of the ANSI code page goes as it stood, every byte of it, as before messages were UTF-8: a file
// holds what the input held. Text of another code page goes as its characters, where the ANSI
// code page has them.
size_t carried_to_ansi(const char* bytes, size_t count, uint32_t code_page, char* out) {
    if (code_page == GetACP()) {
        memcpy(out, bytes, count);
        return count;
    }
    size_t written = 0;
    for (size_t at = 0; at < count;) {
        bool character = false;
        size_t length = carried_character(bytes + at, count - at, code_page, &character);
        if (character) {
            wchar_t wide[4];
            size_t units = convert_from(bytes + at, length, code_page, wide, 4);
            written += convert_to_ansi(wide, units, out + written, 4 * length);
        }
        for (size_t i = 0; !character && i < length; ++i) {
            put_escape(static_cast<uint8_t>(bytes[at + i]), out + written);
            written += 4;
        }
        at += length;
    }
    return written;
}

// The code page that CP_ACP stands for, so that the ANSI code page 65001 is read as UTF-8.
uint32_t resolved(uint32_t code_page) {
    return code_page == CP_ACP ? GetACP() : code_page;
}

// Whether a byte can follow a lead byte as the second byte of a character: no double-byte code
// page has one below 0x30 (Johab's lowest is 0x31), where line ends, tabs and blanks are.
bool may_be_second_byte(uint8_t byte) {
    return byte >= 0x30;
}

// The end of the whole characters of double-byte text, and where the first lead byte that stands
// alone is (length when there is none before the end).
size_t double_byte_end(const char* text, size_t length, uint32_t code_page, size_t* alone) {
    *alone = length;
    size_t at = 0;
    while (at < length) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (!IsDBCSLeadByteEx(code_page, byte)) {
            ++at;
            continue;
        }
        if (at + 1 == length) {
            return at;
        }
        if (!may_be_second_byte(static_cast<uint8_t>(text[at + 1]))) {
            *alone = at;
            return length;
        }
        at += 2;
    }
    return length;
}

// The end of the whole characters of UTF-8 text: up to a form cut short by the end.
size_t utf8_end(const char* text, size_t length) {
    size_t at = 0;
    while (at < length) {
        Utf8Piece piece = utf8_piece(text + at, length - at);
        if (piece.kind == PIECE_CUT) {
            return at;
        }
        at += piece.length;
    }
    return length;
}

}  // namespace

Utf8Piece utf8_piece(const char* text, size_t length) {
    uint8_t first = static_cast<uint8_t>(text[0]);
    uint32_t code_point = 0;
    uint32_t form = form_length(first, &code_point);
    if (form == 0) {
        return {PIECE_BYTE, 1, first};
    }
    for (uint32_t i = 1; i < form; ++i) {
        if (i == length) {
            return {PIECE_CUT, static_cast<uint32_t>(length), 0};
        }
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (!is_continuation(byte)) {
            return {PIECE_BYTE, 1, first};
        }
        code_point = (code_point << 6) | (byte & 0x3F);
        // A form cut short must still be the start of one that is allowed.
        uint32_t least =
            i == 1 && form > 2 ? code_point << (6 * (form - 2)) : LEAST_OF_LENGTH[form];
        if (least < LEAST_OF_LENGTH[form] || least > 0x10FFFF) {
            return {PIECE_BYTE, 1, first};
        }
    }
    if (code_point < LEAST_OF_LENGTH[form] || code_point > 0x10FFFF) {
        return {PIECE_BYTE, 1, first};
    }
    return {PIECE_CHARACTER, form, code_point};
}

bool utf8_of_wide(const wchar_t* wide, size_t length, char* text, size_t size, size_t* written) {
    size_t at = 0;
    for (size_t unit = 0; unit < length;) {
        size_t taken = 0;
        char form[4];
        size_t form_length = utf8_encode(code_point_at(wide + unit, length - unit, &taken), form);
        if (size - at <= form_length) {
            return false;
        }
        memcpy(text + at, form, form_length);
        at += form_length;
        unit += taken;
    }
    if (at >= size) {
        return false;
    }
    text[at] = '\0';
    *written = at;
    return true;
}

bool wide_of_utf8(const char* text, wchar_t* wide, size_t room) {
    size_t length = strlen(text);
    size_t units = 0;
    for (size_t at = 0; at < length;) {
        Utf8Piece piece = utf8_piece(text + at, length - at);
        uint32_t code_point = piece.kind == PIECE_CHARACTER ? piece.code_point : REPLACEMENT;
        if (room - units <= (code_point < 0x10000 ? 1u : 2u)) {
            return false;
        }
        units += put_unit(code_point, wide + units);
        at += piece.kind == PIECE_CUT ? 1 : piece.length;
    }
    wide[units] = L'\0';
    return true;
}

size_t message_to_wide(const char* text, size_t length, uint32_t code_page, wchar_t* wide,
                       size_t room, size_t* units) {
    char carried[MESSAGE_RUN_BYTES];
    size_t at = 0;
    *units = 0;
    code_page = resolved(code_page);
    while (at < length && room - *units >= MESSAGE_ROOM_MIN) {
        size_t count = 0;
        size_t taken = gather_carried(text + at, length - at, carried, &count);
        if (count > 0) {
            *units += carried_to_wide(carried, count, code_page, wide + *units);
            at += taken;
            continue;
        }
        Utf8Piece piece = utf8_piece(text + at, length - at);
        *units += put_unit(piece.code_point, wide + *units);
        at += piece.length;
    }
    return at;
}

size_t message_to_ansi(const char* text, size_t length, uint32_t code_page, char* out, size_t size,
                       size_t* written) {
    char carried[MESSAGE_RUN_BYTES];
    wchar_t run[MESSAGE_RUN_BYTES];
    size_t at = 0;
    *written = 0;
    code_page = resolved(code_page);
    // A run of carried bytes takes up to 4 bytes a byte (\xHH), a run of characters up to 3 a
    // unit (in the UTF-8 code page).
    while (at < length && size - *written >= MESSAGE_ROOM_MIN) {
        size_t count = 0;
        size_t taken = gather_carried(text + at, length - at, carried, &count);
        if (count > 0) {
            *written += carried_to_ansi(carried, count, code_page, out + *written);
            at += taken;
            continue;
        }
        size_t units = 0;
        while (at < length && units + 2 <= MESSAGE_RUN_BYTES) {
            Utf8Piece piece = utf8_piece(text + at, length - at);
            if (carried_byte(piece, text + at) >= 0) {
                break;
            }
            units += put_unit(piece.code_point, run + units);
            at += piece.length;
        }
        *written += convert_to_ansi(run, units, out + *written, size - *written);
    }
    return at;
}

size_t text_to_wide(const char* text, size_t length, uint32_t code_page, wchar_t* wide, size_t room,
                    size_t* units) {
    *units = 0;
    code_page = resolved(code_page);
    if (code_page == CP_UTF8) {
        size_t end = utf8_end(text, length);
        *units = convert_from(text, end, CP_UTF8, wide, room);
        return end;
    }
    size_t at = 0;
    for (;;) {
        size_t alone = 0;
        size_t end = double_byte_end(text + at, length - at, code_page, &alone);
        size_t whole = alone < end ? alone : end;
        *units += convert_from(text + at, whole, code_page, wide + *units, room - *units);
        if (alone == length - at) {
            return at + end;
        }
        // The lead byte alone is no character: shown as one that is none.
        wide[(*units)++] = static_cast<wchar_t>(REPLACEMENT);
        at += alone + 1;
    }
}
