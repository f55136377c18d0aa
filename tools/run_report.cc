#include "tools/run_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "text/multibyte.h"

RunCount Counts;

void start_run_report() {
    Counts = {0, 0, 0, 0};
}

const char* grouped_number(uint64_t value, char* text) {
    char digits[NUMBER_BYTES];
    int count = snprintf(digits, sizeof digits, "%" PRIu64, value);
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        if (i > 0 && (count - i) % 3 == 0) {
            text[at++] = ',';
        }
        text[at++] = digits[i];
    }
    text[at] = '\0';
    return text;
}

void tell_reason(const LineSource& source, const char* format, ...) {
    if (++Counts.reasons > TOLD_REASONS) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    write_line_message(source, format, arguments);
    va_end(arguments);
}

void finish_run_report(const char* input_name) {
    if (Counts.echoed == 0 && Counts.dropped == 0) {
        return;
    }
    char compiled[NUMBER_BYTES];
    char lines[NUMBER_BYTES];
    char echoed[NUMBER_BYTES];
    tell("%s: %s of %s lines compiled; %s echoed", input_name,
         grouped_number(Counts.compiled, compiled),
         grouped_number(Counts.compiled + Counts.echoed + Counts.dropped, lines),
         grouped_number(Counts.echoed, echoed));
    if (Counts.dropped > 0) {
        char dropped[NUMBER_BYTES];
        tell(", %s dropped (over 8 characters)", grouped_number(Counts.dropped, dropped));
    }
    write_untold("reasons");
    tell("\n");
}

void write_untold(const char* what) {
    if (Counts.reasons > TOLD_REASONS) {
        char untold[NUMBER_BYTES];
        tell("; the %s of the %s after the first %" PRIu64 " are not told", what,
             grouped_number(Counts.reasons - TOLD_REASONS, untold), TOLD_REASONS);
    }
}

void tell_counted(const char* format, ...) {
    if (++Counts.reasons > TOLD_REASONS) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    vtell(format, arguments);
    va_end(arguments);
    tell("\n");
}

// How many of the length bytes at text are shown: at most SHOWN_BYTES, ending where a character
// ends, so that a reason never ends in half a character. A lead byte goes with the byte after it;
// where the code page has none, any byte of 0x80 and above does, as the phrase file's characters
// are pairs.
size_t shown_length(const char* text, size_t length) {
    size_t at = 0;
    while (at < length) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        bool lead = has_lead_bytes() ? is_lead_byte(byte) : byte >= 0x80;
        size_t step = lead && at + 1 < length ? 2 : 1;
        if (at + step > SHOWN_BYTES) {
            break;
        }
        at += step;
    }
    return at;
}

const char* shown_text(const char* text, size_t length, char* shown) {
    size_t at = 0;
    size_t kept = shown_length(text, length);
    for (size_t i = 0; i < kept; ++i) {
        uint8_t byte = static_cast<uint8_t>(text[i]);
        if (byte < 0x20 || byte == 0x7F) {
            at += static_cast<size_t>(snprintf(shown + at, 5, "\\x%02X", byte));
        } else {
            shown[at++] = static_cast<char>(byte);
        }
    }
    if (length > kept) {
        memcpy(shown + at, "...", 3);
        at += 3;
    }
    shown[at] = '\0';
    return shown;
}
