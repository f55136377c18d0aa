/*
 * Keeps the run's counts in the shared Counts and words what happens to lines on standard error.
 * tell_reason and tell_counted both raise Counts.reasons before deciding whether to write, so
 * reasons past TOLD_REASONS are counted but not shown. finish_run_report and write_untold later
 * tell that excess. start_run_report must run first, since every count only grows from its zeros.
 */
#include "tools/run_report.h"

#include <cinttypes>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"

RunCount Counts;

void start_run_report() {
    Counts = {0, 0, 0, 0, 0};
}

const char* grouped_number(uint64_t value, char* text) {
    char digits[NUMBER_BYTES];
    int count = snprintf(digits, sizeof digits, "%" PRIu64, value);
    size_t at = 0;
    for (int i = 0; i < count; ++i) {
        // A comma goes before each digit that has a multiple of three digits after it: 12345 gives
        // count 5, so the comma comes before i = 2, giving "12,345".
        if (i > 0 && (count - i) % 3 == 0) {
            text[at++] = ',';
        }
        text[at++] = digits[i];
    }
    text[at] = '\0';
    return text;
}

void tell_reason(const LineSource& source, const char* format, ...) {
    // Counted even when untold, so 105 reasons end the report with "the reasons of the 5 after the
    // first 100 are not told".
    if (++Counts.reasons > TOLD_REASONS) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    write_line_message(source, format, arguments);
    va_end(arguments);
}

void finish_run_report(const char* input_name) {
    // A run whose lines all compiled, and none with a reading from --readings, ends in silence.
    if (Counts.echoed == 0 && Counts.dropped == 0 && Counts.from_readings == 0) {
        return;
    }
    char compiled[NUMBER_BYTES];
    char lines[NUMBER_BYTES];
    char echoed[NUMBER_BYTES];
    tell("%s: %s of %s lines compiled", input_name, grouped_number(Counts.compiled, compiled),
         grouped_number(Counts.compiled + Counts.echoed + Counts.dropped, lines));
    if (Counts.from_readings > 0) {
        char from_readings[NUMBER_BYTES];
        tell(", %s of them with their reading from --readings",
             grouped_number(Counts.from_readings, from_readings));
    }
    tell("; %s echoed", grouped_number(Counts.echoed, echoed));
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

const char* single_byte_name(uint8_t byte) {
    static char name[16];
    if (byte == ' ' || byte == '\t' || byte == '\r') {
        snprintf(name, sizeof name, "%s",
                 byte == ' '    ? "a blank"
                 : byte == '\t' ? "a tab"
                                : "a CR");
    } else {
        snprintf(name, sizeof name, byte > ' ' && byte < 0x7F ? "\"%c\"" : "byte 0x%02X", byte);
    }
    return name;
}

const char* bytes_after(uint64_t count, char* text) {
    char number[NUMBER_BYTES];
    snprintf(text, NUMBER_BYTES + 32, "the %s byte%s after it %s", grouped_number(count, number),
             count == 1 ? "" : "s", count == 1 ? "was" : "were");
    return text;
}
