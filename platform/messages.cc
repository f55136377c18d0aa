#include "platform/messages.h"

#include <cstdio>

#include "platform/system.h"

namespace {

// Room for the longest part of a message that is written at once: a line naming a file and a
// place, or a reason quoting a field.
const size_t MESSAGE_BYTES = 8 * 1024;

}  // namespace

void vtell(const char* format, va_list arguments) {
    static char text[MESSAGE_BYTES];
    int length = vsnprintf(text, sizeof text, format, arguments);
    if (length <= 0) {
        return;
    }
    size_t written =
        static_cast<size_t>(length) < sizeof text ? static_cast<size_t>(length) : sizeof text - 1;
    platform_write_error(text, written);
}

void tell(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    vtell(format, arguments);
    va_end(arguments);
}
