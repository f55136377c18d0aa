#include "tools/line_warnings.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/multibyte.h"
#include "platform/system.h"

namespace {

const size_t SETTING_BYTES = 256;

// The line warned about last.
const char* WarnedName = nullptr;
uint64_t WarnedNumber = 0;

// Number of continuation bytes that the UTF-8 lead byte announces; -1 when it is none.
int32_t utf8_continuations(uint8_t byte) {
    if (byte >= 0xC2 && byte <= 0xDF) {
        return 1;
    }
    if (byte >= 0xE0 && byte <= 0xEF) {
        return 2;
    }
    if (byte >= 0xF0 && byte <= 0xF4) {
        return 3;
    }
    return -1;
}

}  // namespace

// At most one warning per input line: the first, which for a line that draws two is the one
// about the whole input.
void warn_line(const LineSource& source, const char* format, ...) {
    if (source.name == WarnedName && source.number == WarnedNumber) {
        return;
    }
    WarnedName = source.name;
    WarnedNumber = source.number;
    fprintf(stderr, "%s:%" PRIu64 ": ", source.name, source.number);
    va_list arguments;
    va_start(arguments, format);
    vfprintf(stderr, format, arguments);
    va_end(arguments);
    fputc('\n', stderr);
}

void start_line_warnings() {
    WarnedName = nullptr;
    WarnedNumber = 0;
}

bool looks_like_utf8(const char* text, size_t length) {
    bool multi_byte = false;
    for (size_t i = 0; i < length;) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x80) {
            ++i;
            continue;
        }
        int32_t continuations = utf8_continuations(byte);
        if (continuations < 0 || length - i <= static_cast<size_t>(continuations)) {
            return false;
        }
        for (int32_t k = 1; k <= continuations; ++k) {
            if ((static_cast<uint8_t>(text[i + k]) & 0xC0) != 0x80) {
                return false;
            }
        }
        i += 1 + static_cast<size_t>(continuations);
        multi_byte = true;
    }
    return multi_byte;
}

void check_input_line(InputChecks* checks, const LineSource& source, const char* line,
                      size_t length) {
    if (!checks->double_byte) {
        if (!checks->warned_code_page && has_high_byte(line, length)) {
            char setting[SETTING_BYTES];
            platform_code_page_setting(setting, sizeof setting);
            warn_line(source,
                      "bytes of 0x80 and above, but %s gives no double-byte characters: every "
                      "byte is taken as a character; %s",
                      setting, PLATFORM_CODE_PAGE_ADVICE);
            checks->warned_code_page = true;
        }
        return;
    }
    if (!checks->warned_utf8 && !checks->compiled_any && looks_like_utf8(line, length)) {
        char name[SETTING_BYTES];
        platform_code_page_name(name, sizeof name);
        warn_line(source, "looks like UTF-8, not %s: convert the file with iconv -f UTF-8 -t %s",
                  name, name);
        checks->warned_utf8 = true;
    }
}

void warn_not_double_byte(const LineSource& source, uint32_t char_count) {
    warn_line(source, "phrase is not made of double-byte characters: stored as %u byte pairs",
              char_count);
}
