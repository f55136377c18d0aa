#include "tools/shown_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/system.h"
#include "text/code_page.h"
#include "text/code_page_map.h"
#include "text/multibyte.h"
#include "text/utf8.h"

namespace {

enum TerminalForm : uint8_t {
    TERMINAL_AS_IS,      // quoted text goes as it stands
    TERMINAL_UTF8,       // code page text is converted to UTF-8
    TERMINAL_CODE_PAGE,  // UTF-8 text is converted to the run's code page
};

TerminalForm Terminal = TERMINAL_AS_IS;

bool is_utf8_name(const char* name) {
    char plain[8];
    size_t length = 0;
    for (const char* at = name; *at != '\0' && length + 1 < sizeof plain; ++at) {
        if (*at != '-' && *at != '_') {
            plain[length++] = static_cast<char>(*at >= 'a' && *at <= 'z' ? *at - 'a' + 'A' : *at);
        }
    }
    plain[length] = '\0';
    return strcmp(plain, "UTF8") == 0;
}

size_t put_escaped(uint8_t byte, char* shown) {
    return static_cast<size_t>(snprintf(shown, 5, "\\x%02X", byte));
}

// A byte below 0x80 as shown: itself, or a control byte escaped.
size_t put_single(uint8_t byte, char* shown) {
    if (byte < 0x20 || byte == 0x7F) {
        return put_escaped(byte, shown);
    }
    shown[0] = static_cast<char>(byte);
    return 1;
}

// A byte as it stands: a byte of 0x80 and above as messages carry it (marked on Windows).
size_t put_byte(uint8_t byte, char* shown) {
    return byte < 0x80 ? put_single(byte, shown) : put_message_byte(byte, shown);
}

// A byte of code page text that a UTF-8 terminal cannot show as a character: escaped, or where
// messages carry such bytes marked, as it stands, so that a file or pipe gets it as it was.
size_t put_no_character(uint8_t byte, char* shown) {
    return PLATFORM_MARKS_BYTES ? put_byte(byte, shown) : put_escaped(byte, shown);
}

// How many bytes the character at text takes in the code page: a lead byte goes with the byte
// after it; where the code page has none, any byte of 0x80 and above does, as the phrase file's
// characters are pairs.
size_t pair_length(const char* text, size_t length) {
    uint8_t byte = static_cast<uint8_t>(text[0]);
    bool lead = has_lead_bytes() ? is_lead_byte(byte) : byte >= 0x80;
    return lead && length > 1 ? 2 : 1;
}

// Puts the code page's character of bytes bytes at text: converted to UTF-8 for such a terminal.
size_t put_code_page_character(const char* text, size_t bytes, char* shown) {
    uint8_t first = static_cast<uint8_t>(text[0]);
    uint8_t second = bytes == 2 ? static_cast<uint8_t>(text[1]) : 0;
    if (bytes == 1) {
        return first < 0x80 || Terminal != TERMINAL_UTF8 ? put_byte(first, shown)
                                                         : put_no_character(first, shown);
    }
    if (Terminal != TERMINAL_UTF8) {
        size_t at = put_byte(first, shown);
        return at + put_byte(second, shown + at);
    }
    uint32_t code_point = pair_to_unicode(current_code_page().id, first, second);
    if (code_point == 0) {
        size_t at = put_no_character(first, shown);
        return at + put_no_character(second, shown + at);
    }
    return utf8_encode(code_point, shown);
}

// Puts the UTF-8 character of bytes bytes at text (code_point 0: bytes that are none).
size_t put_utf8_character(const char* text, size_t bytes, uint32_t code_point, char* shown) {
    if (bytes == 1 && code_point < 0x80 && code_point != 0) {
        return put_single(static_cast<uint8_t>(code_point), shown);
    }
    uint16_t pair =
        Terminal == TERMINAL_CODE_PAGE && code_point != 0 ? unicode_to_pair(code_point) : 0;
    if (code_point != 0 && Terminal != TERMINAL_CODE_PAGE) {
        memcpy(shown, text, bytes);
        return bytes;
    }
    if (pair != 0) {
        shown[0] = static_cast<char>(pair >> 8);
        shown[1] = static_cast<char>(pair & 0xFF);
        return 2;
    }
    size_t at = 0;
    for (size_t i = 0; i < bytes; ++i) {
        at += put_escaped(static_cast<uint8_t>(text[i]), shown + at);
    }
    return at;
}

const char* finish(size_t at, bool more, char* shown) {
    if (more) {
        memcpy(shown + at, "...", 3);
        at += 3;
    }
    shown[at] = '\0';
    return shown;
}

}  // namespace

void start_shown_text() {
    char name[64];
    platform_message_code_set(name, sizeof name);
    const CodePage& run = current_code_page();
    bool convertible = run.id != CODE_PAGE_NONE && run.id != CODE_PAGE_OTHER;
    CodePage terminal;
    Terminal = TERMINAL_AS_IS;
    if (convertible && is_utf8_name(name)) {
        Terminal = TERMINAL_UTF8;
    } else if (convertible && code_page_of_name(name, strlen(name), &terminal) &&
               terminal.id == run.id) {
        Terminal = TERMINAL_CODE_PAGE;
    }
}

const char* shown_text(const char* text, size_t length, char* shown) {
    size_t at = 0;
    size_t from = 0;
    while (from < length) {
        size_t bytes = pair_length(text + from, length - from);
        if (from + bytes > SHOWN_BYTES) {
            break;
        }
        at += put_code_page_character(text + from, bytes, shown + at);
        from += bytes;
    }
    return finish(at, from < length, shown);
}

const char* shown_utf8_text(const char* text, size_t length, char* shown) {
    size_t at = 0;
    size_t from = 0;
    while (from < length) {
        Utf8Sequence sequence = utf8_sequence(text + from, length - from);
        size_t bytes = sequence.length != 0 ? sequence.length : 1;
        if (from + bytes > SHOWN_BYTES) {
            break;
        }
        uint32_t code_point = sequence.length != 0 ? sequence.code_point : 0;
        at += put_utf8_character(text + from, bytes, code_point, shown + at);
        from += bytes;
    }
    return finish(at, from < length, shown);
}
