// The compilers' run over their text input, shared by phrase_from_chars and
// phrase_from_syllables. It is inline so that each compiler's loop calls its own line handler
// directly, a cost paid once per line.
#pragma once

#include <cstddef>
#include <cstring>

#include "platform/stream.h"
#include "text/code_page.h"
#include "text/text_judge.h"
#include "tools/fast_paths.h"
#include "tools/input_check.h"
#include "tools/line_warnings.h"
#include "tools/run_report.h"
#include "tools/table_check.h"
#include "tools/tool_main.h"

const size_t COMPILER_LINE_BYTES = 1000;  // a piece of a line of at most 999 bytes and its NUL

// Handles one line of a compiler's text input, the length bytes at line (its line feed included;
// no NUL; not NUL-terminated): writes its record, or tells why it gives none, and answers whether
// it compiled, is to be echoed or is dropped.
typedef LineOutcome (*LineHandler)(const char* line, size_t length, Stream* output,
                                   const LineSource& source);

// Compiles the line at the start of the available bytes (which hold no NUL) when it is of the
// common kind, whose record the LineHandler would write without a word to say: returns the bytes
// it took, its line end included. The bytes are the lines as they stand in the file, each ending
// in LF or in CR LF, which reads as LF. Returns 0, having written nothing, for any other line, and
// for a line whose end it cannot see: the LineHandler then takes it. Reading a line straight off
// the buffer, with no search for its end and no translation first, is most of what makes a
// compiler fast.
typedef size_t (*CleanLineHandler)(const char* bytes, size_t available, Stream* output);

// The bytes of the line end at bytes[at] of untranslated lines: 1 for an LF, 2 for CR LF, 0 when
// none begins there (or its LF is not within the available bytes).
inline size_t raw_line_end(const char* bytes, size_t at, size_t available) {
    if (bytes[at] == '\n') {
        return 1;
    }
    return bytes[at] == '\r' && at + 1 < available && bytes[at + 1] == '\n' ? 2 : 0;
}

// The compilers' streams and the piece of a line gathered across a refill. They are objects of
// their own, defined in one source file rather than as statics of the inline compile_lines, so
// that a run under AddressSanitizer guards the bounds of each.
extern Stream CompilerInput;
extern Stream CompilerOutput;
extern char CompilerSpare[COMPILER_LINE_BYTES];

// Hands the untranslated lines of the buffer to handle_clean while it takes them; the caller makes
// sure that the stream is at a line not yet begun, that the buffer holds no NUL and that no line
// needs checking.
inline void compile_clean_lines(Stream* input, Stream* output, LineSource* source,
                                CleanLineHandler handle_clean) {
    const uint8_t* data = nullptr;
    size_t available = stream_raw_lines(input, &data);
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t taken = 0;
    uint64_t lines = 0;
    for (size_t line = 0; (line = handle_clean(bytes + taken, available - taken, output)) != 0;
         taken += line) {
        ++lines;
    }
    stream_skip_raw(input, taken);
    source->number += lines;
    count_lines(LINE_COMPILED, lines);
}

// Tells why a line that holds a NUL byte gives no record: a NUL is no text, and what follows it
// would be lost; the line is echoed whole.
void tell_nul(const LineSource& source, const char* line, size_t length);

// Tells of the bytes after a 0x1A that ended the text before the file's end, which are not read;
// false when there are any.
bool tell_text_stopped(Stream* input, const LineSource& source);

// Tells why a line that is UTF-8 text gives no record: it would be stored as other characters.
void tell_utf8_line(const LineSource& source);

// Whether the phrase file may go where output_name says: not to standard output, which carries
// the echo; false after telling so.
bool output_may_be(const char* output_name);

// Reads the next piece of a line as fgets does: *line points to it, in the buffer where it lies
// whole there, otherwise in CompilerSpare. The general path always copies it.
inline size_t read_piece(Stream* input, const char** line) {
    if (FastPaths) {
        return stream_next_line(input, CompilerSpare, COMPILER_LINE_BYTES, line);
    }
    *line = CompilerSpare;
    return stream_read_line(input, CompilerSpare, COMPILER_LINE_BYTES);
}

// Reads the text input line by line as fgets does, in pieces of at most 999 bytes, hands each
// to handle (or first to handle_clean), and writes the phrase file. An input that is no text of
// the kind expected ("a listing") is refused before the output is opened. Returns the exit
// status.
inline int compile_lines(const Options& options, const char* expected, bool bare_phrases,
                         LineHandler handle, CleanLineHandler handle_clean) {
    Stream& input = CompilerInput;
    Stream& output = CompilerOutput;
    const char* input_file = options.input;
    const char* output_name = options.output;
    const char* input_name = shown_file_name(input_file, false);
    if (!output_may_be(output_name)) {
        return 1;
    }
    // The fast path reads lines as they stand in the file and translates them one by one; the
    // general path has each block translated whole as it is read.
    StreamMode mode = FastPaths ? READ_TEXT_LINES : READ_TEXT;
    if (!open_input(&input, input_file, mode)) {
        return 1;
    }
    // The input's first block tells a phrase file or UTF-8 before the output is touched.
    if (!check_input_kind(&input, input_name, expected, bare_phrases, options.text)) {
        stream_close(&input);
        return 1;
    }
    if (!open_output(&input, &output, output_name, WRITE_BINARY)) {
        return 1;
    }
    start_line_warnings();
    start_run_report();
    start_table_check();
    InputChecks checks = start_input_checks();
    prepare_suspect_pairs(current_code_page().id);
    LineSource source = {input_name, 1, 0};
    uint32_t piece_at = 1;  // where in its line the next piece begins
    while (!input.eof && !input.error) {
        // Once done, the checks stay done; until then no line is read straight off the buffer.
        bool checks_done = input_checks_done(checks);
        if (FastPaths && stream_at_raw_line(&input) && input.nul_free && checks_done) {
            compile_clean_lines(&input, &output, &source, handle_clean);
        }
        const char* line = nullptr;
        size_t read = read_piece(&input, &line);
        if (read == 0) {
            continue;
        }
        bool line_ends = line[read - 1] == '\n';
        bool whole = piece_at == 1 && (line_ends || read < COMPILER_LINE_BYTES - 1);
        source.piece_at = whole ? 0 : piece_at;
        size_t text_length = line_ends ? read - 1 : read;
        LineOutcome outcome = LINE_ECHOED;
        if ((line == CompilerSpare || !input.nul_free) && memchr(line, '\0', read) != nullptr) {
            tell_nul(source, line, read);
        } else if (judge_line(line, text_length, current_code_page().id) == EVIDENCE_UTF8) {
            tell_utf8_line(source);
        } else {
            if (!checks_done) {
                check_input_line(&checks, source, line, read);
            }
            outcome = handle(line, read, &output, source);
        }
        if (outcome == LINE_ECHOED) {
            echo_line(line, text_length);
        }
        count_lines(outcome, 1);
        if (line_ends) {
            ++source.number;
            piece_at = 1;
        } else {
            piece_at += static_cast<uint32_t>(read);
        }
    }
    int status = tell_text_stopped(&input, source) ? 0 : 1;
    finish_run_report(input_name);
    tell_table_check(input_name, Counts.compiled, "on line %s", 0);
    return close_conversion(&input, input_file, &output, output_name, status);
}
