#include "platform/messages.h"

#include <cstdio>

#include "platform/system.h"

namespace {

// Room for the longest part of a message that is written at once: a line naming a file and a
// place, or a reason quoting a field.
const size_t MESSAGE_BYTES = 8 * 1024;

// The formatted text, and its length in *length (0 when there is none); cut to MESSAGE_BYTES.
const char* format_text(const char* format, va_list arguments, size_t* length) {
    static char text[MESSAGE_BYTES];
    int formatted = vsnprintf(text, sizeof text, format, arguments);
    *length = formatted <= 0                                 ? 0
              : static_cast<size_t>(formatted) < sizeof text ? static_cast<size_t>(formatted)
                                                             : sizeof text - 1;
    return text;
}

}  // namespace

void vtell(const char* format, va_list arguments) {
    size_t length = 0;
    const char* text = format_text(format, arguments, &length);
    if (length > 0) {
        platform_write_error(text, length);
    }
}

void tell(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vtell(format, arguments);
    va_end(arguments);
}

void say(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    size_t length = 0;
    const char* text = format_text(format, arguments, &length);
    va_end(arguments);
    if (length > 0) {
        platform_write_answer(text, length);
    }
}

size_t put_message_byte(uint8_t byte, char* out) {
    if (!PLATFORM_MARKS_BYTES) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    uint32_t code = MARKED_BYTE_BASE + byte;
    out[0] = static_cast<char>(0xE0 | (code >> 12));
    out[1] = static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (code & 0x3F));
    return 3;
}

const char* message_bytes(const char* text, size_t length, char* out) {
    size_t at = 0;
    for (size_t i = 0; i < length; ++i) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80) {
            out[at++] = static_cast<char>(byte);
        } else {
            at += put_message_byte(byte, out + at);
        }
    }
    out[at] = '\0';
    return out;
}
