// What became of a compiler's lines, told on standard error. Each line that gives no record has
// its reason told, as "<input>:<line>: <reason>", the first 100 of them; a run that echoed or
// dropped a line ends with one line of how many lines were compiled, echoed and dropped. A run
// in which every line compiled says nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/line_warnings.h"
#include "tools/shown_text.h"

enum LineOutcome : uint8_t {
    LINE_COMPILED,
    LINE_ECHOED,
    LINE_DROPPED,
    LINE_ECHOED_ALREADY,  // echoed, in pieces as they came
    LINE_SKIPPED,         // no line of its form (a comment), or a piece of a line taken whole
};

// How many lines of a run had each outcome; a line longer than 999 bytes counts once for each
// piece, as each is handled as a line of its own.
struct RunCount {
    uint64_t compiled;
    uint64_t echoed;
    uint64_t dropped;
    uint64_t reasons;        // reasons given, told or not
    uint64_t from_readings;  // compiled with the reading of a readings file
};

extern RunCount Counts;

// Starts the count of a new run.
void start_run_report();

inline void count_lines(LineOutcome outcome, uint64_t lines) {
    if (outcome == LINE_COMPILED) {
        Counts.compiled += lines;
    } else if (outcome == LINE_ECHOED || outcome == LINE_ECHOED_ALREADY) {
        Counts.echoed += lines;
    } else if (outcome == LINE_DROPPED) {
        Counts.dropped += lines;
    }
}

// The most reasons told one by one; the rest are counted.
const uint64_t TOLD_REASONS = 100;

// Tells why the line gives no record; after TOLD_REASONS of them only counts it.
void tell_reason(const LineSource& source, const char* format, ...);

// Whether the next reason is told rather than only counted, and counting one without telling
// it: a reason that takes work to word need not be worded when it is not told.
inline bool next_reason_told() {
    return Counts.reasons < TOLD_REASONS;
}

inline void count_untold_reason() {
    ++Counts.reasons;
}

// Tells a message of the run that is not about a line (a record of a phrase file, say): the
// formatted text and a line end on standard error, counted with the reasons and, past
// TOLD_REASONS of them, only counted.
void tell_counted(const char* format, ...);

// The words that end a count line when reasons went untold: "; the reasons of the 5 after the
// first 100 are not told", or "" (what: "reasons", "messages").
void write_untold(const char* what);

// Ends the run's report: the count, when a line was echoed or dropped or took its reading from a
// readings file.
void finish_run_report(const char* input_name);

// How a single-byte character is named in a reason: "a blank", "a tab", "a CR", "\"x\"" or
// "byte 0xHH" (a static text, valid until the next call).
const char* single_byte_name(uint8_t byte);

// "the N bytes after it were" (or "the 1 byte after it was") for a message about bytes that a
// reader leaves unread; text has room for NUMBER_BYTES + 32.
const char* bytes_after(uint64_t count, char* text);

// Writes value with its digits in groups of three ("12,345") into text, which has room for
// NUMBER_BYTES; returns text.
const size_t NUMBER_BYTES = 32;
const char* grouped_number(uint64_t value, char* text);
