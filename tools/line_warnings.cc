/*
 * Writes the compilers' line warnings in one form and lets each input line draw at most one, by
 * remembering the name pointer and number of the line warned about last. The run-wide code-page
 * warning is given once per run through the flag in InputChecks.
 */
#include "tools/line_warnings.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/system.h"
#include "text/code_page.h"
#include "text/multibyte.h"

namespace {

const size_t SETTING_BYTES = 256;

// The line warned about last.
const char* WarnedName = nullptr;
uint64_t WarnedNumber = 0;

}  // namespace

// At most one warning per input line: the first, which for a line that draws two is the one
// about the whole input.
void warn_line(const LineSource& source, const char* format, ...) {
    // Names are compared as pointers, not as text. The pieces of a line over 999 bytes share its
    // number, so only the first piece's warning is written.
    if (source.name == WarnedName && source.number == WarnedNumber) {
        return;
    }
    WarnedName = source.name;
    WarnedNumber = source.number;
    va_list arguments;
    va_start(arguments, format);
    write_line_message(source, format, arguments);
    va_end(arguments);
}

void write_line_message(const LineSource& source, const char* format, va_list arguments) {
    tell("%s:%" PRIu64 ": ", source.name, source.number);
    // 0 marks a whole line; a piece that begins at byte 1000 is named "the piece from byte 1000".
    if (source.piece_at != 0) {
        tell("the piece from byte %u of a line over 999 bytes: ", source.piece_at);
    }
    vtell(format, arguments);
    tell("\n");
}

// Without this, a new run's first warning for the same name pointer and line number would be
// dropped as a repeat.
void start_line_warnings() {
    WarnedName = nullptr;
    WarnedNumber = 0;
}

void check_input_line(InputChecks* checks, const LineSource& source, const char* line,
                      size_t length) {
    // Once the warning is given, or under a double-byte code page, the line's bytes are not
    // scanned.
    if (!checks->double_byte && !checks->warned_code_page && has_high_byte(line, length)) {
        char setting[SETTING_BYTES];
        platform_code_page_setting(setting, sizeof setting);
        warn_line(source,
                  "bytes of 0x80 and above, but %s gives no double-byte characters: every byte "
                  "is taken as a character; %s",
                  setting, PLATFORM_CODE_PAGE_ADVICE);
        checks->warned_code_page = true;
    }
}

void warn_not_double_byte(const LineSource& source, uint32_t char_count) {
    warn_line(source, "phrase is not made of double-byte characters: stored as %u byte pairs",
              char_count);
}
