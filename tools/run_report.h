// What became of a compiler's lines, told on standard error. Each line that gives no record has
// its reason told, as "<input>:<line>: <reason>", the first 100 of them; a run that echoed or
// dropped a line ends with one line of how many lines were compiled, echoed and dropped. A run
// in which every line compiled says nothing.
#pragma once

#include <cstddef>
#include <cstdint>

#include "tools/line_warnings.h"

enum LineOutcome : uint8_t { LINE_COMPILED, LINE_ECHOED, LINE_DROPPED };

// How many lines of a run had each outcome; a line longer than 999 bytes counts once for each
// piece, as each is handled as a line of its own.
struct RunCount {
    uint64_t compiled;
    uint64_t echoed;
    uint64_t dropped;
    uint64_t reasons;  // reasons given, told or not
};

extern RunCount Counts;

// Starts the count of a new run.
void start_run_report();

inline void count_lines(LineOutcome outcome, uint64_t lines) {
    if (outcome == LINE_COMPILED) {
        Counts.compiled += lines;
    } else if (outcome == LINE_ECHOED) {
        Counts.echoed += lines;
    } else {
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

// Ends the run's report: the count, when a line was echoed or dropped.
void finish_run_report(const char* input_name);

// The most bytes of a field that a reason shows, and room for them once shown.
const size_t SHOWN_BYTES = 40;
const size_t SHOWN_TEXT_BYTES = 4 * SHOWN_BYTES + 4;

// Writes the first SHOWN_BYTES of the length bytes at text, up to a whole character, into shown
// (SHOWN_TEXT_BYTES) as they stand, but for control bytes, written as \xHH so that the reason
// stays one line, and "..." after them when there are more; returns shown.
const char* shown_text(const char* text, size_t length, char* shown);

// Writes value with its digits in groups of three ("12,345") into text, which has room for
// NUMBER_BYTES; returns text.
const size_t NUMBER_BYTES = 32;
const char* grouped_number(uint64_t value, char* text);
