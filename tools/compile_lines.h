// The compilers' run over their text input, shared by phrase_from_chars and
// phrase_from_syllables. It is inline so that each compiler's loop calls its own line handler
// directly, a cost paid once per line.
#pragma once

#include <cinttypes>
#include <cstddef>
#include <cstring>

#include "platform/messages.h"
#include "platform/stream.h"
#include "text/code_page.h"
#include "text/forms.h"
#include "text/text_judge.h"
#include "tools/clean_characters.h"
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
// A line of the text side converted to the code page, with its line feed.
extern char CompilerConverted[COMPILER_LINE_BYTES + 1];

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

// Tells that the unread bytes after the 0x1A at byte offset of the file (on the source's line) were
// not read.
void tell_unread(const LineSource& source, uint64_t offset, uint64_t unread);

// Tells why a line of UTF-8 (at line) cannot be converted to the code page.
void tell_conversion_fault(const LineSource& source, const Conversion& conversion,
                           const char* line);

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

// What a compiler adds to a run of compile_lines: start, once the output is open and the report
// begun, and finish, once the count is told (input_name as messages show it). Either may be
// nullptr.
struct RunHooks {
    void (*start)();
    void (*finish)(const char* input_name);
};

// What a compiler's run keeps from line to line.
struct CompileRun {
    Stream* output;
    LineSource source;
    InputChecks checks;
    FormReader reader;  // the text side's form
    LineHandler handle;
    CleanLineHandler handle_clean;
    bool bare_phrases;
    bool code_page_side;  // the text side is in the code page
    bool long_line;       // UTF-8: amid a line over 999 bytes, which is taken whole
    LineOutcome long_outcome;
};

// Whether a line of the text side converted to the code page (length bytes at line, its line feed
// after them) may be handed to a CleanLineHandler, as the lines of the input buffer are: one that
// ends in CR would read as ending in CR LF there, the CR taken for part of the line end.
// The handler reads ahead of the line as it does in the input buffer, here into what earlier
// lines left in CompilerConverted, and takes nothing of it but the line.
inline bool is_clean_candidate(const char* line, size_t length) {
    return length > 0 && line[length - 1] != '\r';
}

// Compiles a line of the text side in UTF-8 (or another form): read in its form, converted to the
// code page, and handed on, to the fast path first. Its echo is the line as it stands.
inline LineOutcome take_form_line(CompileRun* run, const char* line, size_t length) {
    FormLine form = read_form_line(&run->reader, line, length, CompilerConverted);
    switch (form.verdict) {
        case FORM_SKIPPED:
            return LINE_SKIPPED;
        case FORM_FAULT:
            tell_conversion_fault(run->source, form.conversion, line);
            return LINE_ECHOED;
        case FORM_DELETED:
            tell_reason(run->source, "a negative weight: Rime's mark of an entry deleted");
            return LINE_ECHOED;
        case FORM_LINE:
            break;
    }
    CompilerConverted[form.length] = '\n';
    if (FastPaths && form.line == CompilerConverted && is_clean_candidate(form.line, form.length) &&
        run->handle_clean(form.line, sizeof CompilerConverted, run->output) == form.length + 1) {
        return LINE_COMPILED;
    }
    return run->handle(form.line, form.length + 1, run->output, run->source);
}

// Whether the lines of a run's text side in UTF-8 may be read straight off the buffer: a listing
// or phrase list of the compilers' own form (another's lines are read by its form's rules), past
// its first line, whose byte-order mark the general path reads over.
inline bool form_lines_clean(const CompileRun& run) {
    return !run.code_page_side && run.reader.side.form == FORM_LISTING && run.reader.lines > 0 &&
           !run.long_line;
}

// compile_clean_lines for the text side in UTF-8: each line of the buffer, as it stands in the
// file, is converted to the code page as read_form_line converts it, and handed to handle_clean
// as long as it takes them. A line that is not whole in the buffer, that the general path would
// read in pieces (over 998 bytes before its line feed), that ends in CR once its CR LF reads as LF,
// that cannot be converted, or that handle_clean leaves, is left where it stands for the general
// path. The caller makes sure that the stream is at a line not yet begun, that the buffer holds
// no NUL and that form_lines_clean.
inline void compile_clean_form_lines(CompileRun* run, Stream* input) {
    const uint8_t* data = nullptr;
    size_t available = stream_raw_lines(input, &data);
    const char* bytes = reinterpret_cast<const char*>(data);
    size_t taken = 0;
    uint64_t lines = 0;
    for (;;) {
        const char* line = bytes + taken;
        size_t rest = available - taken;
        const void* feed =
            memchr(line, '\n', rest < COMPILER_LINE_BYTES ? rest : COMPILER_LINE_BYTES);
        if (feed == nullptr) {
            break;
        }
        size_t end = static_cast<size_t>(static_cast<const char*>(feed) - line);
        size_t length = end > 0 && line[end - 1] == '\r' ? end - 1 : end;
        if (length + 1 > COMPILER_LINE_BYTES - 1) {
            break;
        }
        Conversion converted = utf8_to_code_page(
            line, length, run->bare_phrases ? length : PHRASE_FIRST_FIELD, CompilerConverted);
        if (converted.fault != CONVERT_DONE ||
            !is_clean_candidate(CompilerConverted, converted.length)) {
            break;
        }
        CompilerConverted[converted.length] = '\n';
        if (run->handle_clean(CompilerConverted, sizeof CompilerConverted, run->output) !=
            converted.length + 1) {
            break;
        }
        taken += end + 1;
        ++lines;
    }
    stream_skip_raw(input, taken);
    run->source.number += lines;
    run->reader.lines += lines;
    count_lines(LINE_COMPILED, lines);
}

// A line of UTF-8 over 999 bytes is no phrase nor a listing's line: it is taken whole, its pieces
// echoed together as the one line they are (never cut amid a character), and told once.
inline LineOutcome take_long_line(CompileRun* run, const char* piece, size_t length, bool last) {
    if (!run->long_line) {
        run->long_line = true;
        run->long_outcome = run->bare_phrases ? LINE_DROPPED : LINE_ECHOED;
        LineSource source = run->source;
        source.piece_at = 0;
        tell_reason(source, "%sa line of more than 999 bytes, too long for %s",
                    run->bare_phrases ? "dropped: " : "",
                    run->bare_phrases ? "a phrase" : "a phrase and its syllables");
    }
    if (run->long_outcome == LINE_ECHOED) {
        echo_bytes(piece, length);
    }
    if (!last) {
        return LINE_SKIPPED;
    }
    run->long_line = false;
    if (run->long_outcome == LINE_ECHOED) {
        echo_line("", 0);
    }
    return run->long_outcome == LINE_ECHOED ? LINE_ECHOED_ALREADY : run->long_outcome;
}

// Takes a piece of a line as read: a line holding a NUL, or that is UTF-8 where text of the code
// page is expected, is turned away here; any other goes to the run's handler, through its form.
inline LineOutcome take_piece(CompileRun* run, const char* line, size_t read, bool line_ends,
                              bool nul_possible) {
    size_t text_length = line_ends ? read - 1 : read;
    if (!run->code_page_side && (run->long_line || run->source.piece_at != 0)) {
        return take_long_line(run, line, text_length, line_ends || read < COMPILER_LINE_BYTES - 1);
    }
    if (nul_possible && memchr(line, '\0', read) != nullptr) {
        tell_nul(run->source, line, read);
        return LINE_ECHOED;
    }
    if (!run->code_page_side) {
        return take_form_line(run, line, text_length);
    }
    // A line of no suspect pair is not UTF-8 in judge_line's eyes either.
    bool plain = FastPaths && holds_no_suspect_pair(line, text_length);
    if (!plain && judge_line(line, text_length, current_code_page().id) == EVIDENCE_UTF8) {
        tell_utf8_line(run->source);
        return LINE_ECHOED;
    }
    if (!input_checks_done(run->checks)) {
        check_input_line(&run->checks, run->source, line, read);
    }
    return run->handle(line, read, run->output, run->source);
}

// Reads the text input line by line as fgets does, in pieces of at most 999 bytes, hands each
// to handle (or first to handle_clean), and writes the phrase file. An input that is no text of
// the kind expected ("a listing") is refused before the output is opened. Returns the exit
// status.
inline int compile_lines(const Options& options, const char* expected, bool bare_phrases,
                         LineHandler handle, CleanLineHandler handle_clean, const RunHooks& hooks) {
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
    if (!open_output(&input, &output, output_name, WRITE_BINARY, OUTPUT_PHRASE_FILE)) {
        return 1;
    }
    start_line_warnings();
    start_run_report();
    start_table_check();
    prepare_clean_characters();
    if (hooks.start != nullptr) {
        hooks.start();
    }
    CompileRun run = {&output,
                      {input_name, 1, 0},
                      start_input_checks(),
                      start_form_reader(options.text, bare_phrases),
                      handle,
                      handle_clean,
                      bare_phrases,
                      options.text.encoding == ENCODING_CODE_PAGE,
                      false,
                      LINE_ECHOED};
    LineSource& source = run.source;
    uint32_t piece_at = 1;  // where in its line the next piece begins
    while (!input.eof && !input.error) {
        // Lines are read straight off the buffer in the code page once the checks are done, and
        // in UTF-8 past the first line.
        if (FastPaths && run.code_page_side && stream_at_raw_line(&input) && input.nul_free &&
            input_checks_done(run.checks)) {
            compile_clean_lines(&input, &output, &source, handle_clean);
        }
        if (FastPaths && form_lines_clean(run) && stream_at_raw_line(&input) && input.nul_free) {
            compile_clean_form_lines(&run, &input);
        }
        const char* line = nullptr;
        size_t read = read_piece(&input, &line);
        if (read == 0) {
            continue;
        }
        bool line_ends = line[read - 1] == '\n';
        bool whole = piece_at == 1 && (line_ends || read < COMPILER_LINE_BYTES - 1);
        source.piece_at = whole ? 0 : piece_at;
        LineOutcome outcome =
            take_piece(&run, line, read, line_ends, line == CompilerSpare || !input.nul_free);
        if (outcome == LINE_ECHOED) {
            echo_line(line, line_ends ? read - 1 : read);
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
    if (open_header_line(run.reader) != 0) {
        tell("%s:%" PRIu64
             ": a header opened by \"---\" is never closed by \"...\": every line "
             "after it was read over; close it, or remove the line\n",
             input_name, open_header_line(run.reader));
        status = 1;
    }
    finish_run_report(input_name);
    if (hooks.finish != nullptr) {
        hooks.finish(input_name);
    }
    tell_table_check(input_name, Counts.compiled, "on line %s", 0);
    return close_conversion(&input, input_file, &output, output_name, status);
}
