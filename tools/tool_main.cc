#include "tools/tool_main.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "table/table_file.h"
#include "table/table_search.h"
#include "text/code_page.h"
#include "text/multibyte.h"
#include "text/text_convert.h"
#include "tools/shown_text.h"

namespace {

// Only regular files can be destroyed by emptying: /dev/null named twice is no clash.
bool same_regular_file(const FileIdentity& a, const FileIdentity& b) {
    return a.kind == FILE_REGULAR && b.kind == FILE_REGULAR && a.volume == b.volume &&
           a.file == b.file;
}

const char USAGE[] = "usage: %s <input_name> <output_name>\n";

// The program's own name, for messages that are not about a line of a file.
const char* ProgramName = "phrasetools";

// Files that the output may not be, besides the input and the table.
struct GuardedFile {
    FileIdentity identity;
    const char* what;
};

const uint32_t MAX_GUARDED_FILES = 8;
GuardedFile GuardedFiles[MAX_GUARDED_FILES];
uint32_t GuardedCount = 0;

// The refusal of an output that is a guarded file, or nullptr.
const char* guarded_clash(const FileIdentity& target) {
    static char clash[64];
    for (uint32_t i = 0; i < GuardedCount; ++i) {
        if (same_regular_file(target, GuardedFiles[i].identity)) {
            snprintf(clash, sizeof clash, "is %s; nothing written", GuardedFiles[i].what);
            return clash;
        }
    }
    return nullptr;
}

// A successful answer to --help or --version must reach the user, or the status says it did not.
int finish_answer() {
    return fflush(stdout) == 0 && !ferror(stdout) ? 0 : 1;
}

// Tells which table this run would load and which code page it would use, resolved now, without
// reading the table or touching a file.
int show_help(const Tool& tool) {
    char setting[TABLE_LINE_BYTES];
    platform_code_page_setting(setting, sizeof setting);
    const char* code_page = current_code_page().name;
    say(USAGE, tool.name);
    say("%s\n", tool.summary);
    show_options(tool.use);
    say("\n");
    show_table_search();
    say("Code page: %s, %s (%s)\n", code_page[0] != '\0' ? code_page : "none named",
        has_lead_bytes() ? "with double-byte characters" : "no double-byte characters", setting);
    say("           (--code-page; else POSIX: the first of LC_ALL, LC_CTYPE, LANG that\n"
        "           is set, such as LC_ALL=zh_CN.GBK; Windows: the ANSI code page)\n\n");
    say("Exit status: 0 when the run completed with nothing to report; 1 after a usage\n"
        "error, a missing table, a file that cannot be opened, read or written%s.\n\n",
        tool.failures);
    char more[2 * TABLE_LINE_BYTES];
    platform_manual_advice(tool.name, more, sizeof more);
    say("More: %s\n", more);
    return finish_answer();
}

int show_version(const Tool& tool) {
    say("%s (phrasetools) %s\n", tool.name, PHRASETOOLS_VERSION);
    say("Copyright (c) 2026 the phrasetools authors\n");
    say("License: MIT; free to use, copy, change and pass on, with no warranty\n");
    return finish_answer();
}

// A text side in UTF-8 converts to and from the code page, which must be one the conversion
// knows; messages learn the terminal's character set.
bool prepare_text_side(const Tool& tool, const Options& options) {
    const CodePage& code_page = current_code_page();
    bool convertible = code_page.id != CODE_PAGE_NONE && code_page.id != CODE_PAGE_OTHER;
    if (options.text.encoding == ENCODING_UTF8 && !convertible) {
        char setting[TABLE_LINE_BYTES];
        platform_code_page_setting(setting, sizeof setting);
        tell(
            "%s: the text is UTF-8, but %s gives %s: name the phrase file's with --code-page "
            "(GBK, BIG5, SHIFT_JIS, UHC or JOHAB)\n",
            tool.name, setting,
            code_page.id == CODE_PAGE_NONE ? "no double-byte code page"
                                           : "a code page that is not converted here");
        return false;
    }
    if (options.text.encoding == ENCODING_UTF8) {
        prepare_text_conversion(code_page.id);
    }
    platform_use_code_page(code_page_number(code_page.id), options.text.encoding == ENCODING_UTF8);
    start_shown_text();
    return true;
}

}  // namespace

int tool_main(int argc, char** argv, const Tool& tool) {
    platform_start(&argc, &argv);
    use_code_page(code_page_of_system(platform_system_code_page()));
    const char* program = argc > 0 ? argv[0] : tool.name;
    if (argc == 2 && platform_is_help_option(argv[1])) {
        return show_help(tool);
    }
    if (argc == 2 && strcmp(argv[1], "--version") == 0) {
        return show_version(tool);
    }
    static Options options;
    if (parse_options(argc, argv, program, tool.use, &options) != OPTIONS_RUN) {
        return 1;
    }
    if (options.code_page_named) {
        use_code_page(options.code_page);
    }
    if (!prepare_text_side(tool, options)) {
        return 1;
    }
    ProgramName = tool.name;
    load_syllable_table(tool.keep_lists);
    int status = tool.convert(options);
    // Echoed lines are part of the result: losing them is a failure too.
    if (fflush(stdout) != 0 || ferror(stdout)) {
        tell("standard output: write error\n");
        status = 1;
    }
    return status;
}

void report_cannot_open(const char* role, const char* name, int error_number) {
    tell("%s: cannot open the %s %s: %s\n", ProgramName, role, name, strerror(error_number));
}

void guard_file(const FileIdentity& identity, const char* what) {
    if (GuardedCount < MAX_GUARDED_FILES) {
        GuardedFiles[GuardedCount++] = {identity, what};
    }
}

void clear_guarded_files() {
    GuardedCount = 0;
}

const char* shown_file_name(const char* name, bool output) {
    if (!is_standard_stream_name(name)) {
        return name;
    }
    return output ? "(standard output)" : "(standard input)";
}

// The echo is the run's text: a failure to write it shows in standard output's error indicator.
void echo_bytes(const char* bytes, size_t length) {
    platform_write_output(bytes, length);
}

void echo_line(const char* line, size_t length) {
    platform_write_output(line, length);
    platform_write_output("\n", 1);
}

bool open_input(Stream* input, const char* input_name, StreamMode mode) {
    if (!stream_open_file(input, input_name, mode)) {
        report_cannot_open("input", shown_file_name(input_name, false), errno);
        return false;
    }
    return true;
}

namespace {

// What an existing file begins with: records, or a first byte that a record's count could be
// (a damaged phrase file, as well as some other file), or anything else.
enum FileStart : uint8_t { START_NOTHING, START_RECORDS, START_COUNT, START_OTHER };

// Whether the regular file named is empty (or cannot be read), or walks as phrase records over its
// first bytes: each count 1 to 8 and its record whole, up to the file's end, a count of 0 that
// ends the records, or the end of the bytes read. Other files (an archive, a document) may begin
// with a byte that would pass, but not with a walk of records.
FileStart file_start_of(const char* name) {
    static uint8_t head[8192];
    FILE* file = platform_open_file(name, false);
    if (file == nullptr) {
        return START_NOTHING;
    }
    size_t length = fread(head, 1, sizeof head, file);
    fclose(file);
    if (length == 0) {
        return START_NOTHING;
    }
    size_t at = 0;
    while (at < length && !(at > 0 && head[at] == 0)) {
        uint32_t size = whole_record_size(head + at, length - at);
        if (size == 0) {
            bool a_count = head[at] >= 1 && head[at] <= MAX_PHRASE_CHARS;
            if (a_count && length == sizeof head) {
                return START_RECORDS;  // a record that goes on past the bytes read
            }
            return a_count || at > 0 ? START_COUNT : START_OTHER;
        }
        at += size;
    }
    return START_RECORDS;
}

// Why an existing output must not be replaced by what the conversion writes (a phrase file or a
// listing), or nullptr: a compiler replaces only a phrase file, the dump never one, nor what may
// be a damaged one.
const char* kind_clash(const char* name, const FileIdentity& target, OutputKind kind) {
    if (target.kind != FILE_REGULAR) {
        return nullptr;
    }
    FileStart start = file_start_of(name);
    if (start == START_NOTHING) {
        return nullptr;
    }
    if (kind == OUTPUT_PHRASE_FILE && start != START_RECORDS) {
        return "exists and is not a phrase file: nothing written (input and output swapped?); "
               "name another output, or remove it first";
    }
    if (kind == OUTPUT_LISTING && start != START_OTHER) {
        return "is a phrase file: nothing written (input and output swapped?); name another "
               "output, or remove it first";
    }
    return nullptr;
}

// Why the run may not write into target, a file it only reads, or nullptr.
const char* read_file_clash(const FileIdentity& target, const FileIdentity& input) {
    if (same_regular_file(target, input)) {
        return "is the input file; nothing written";
    }
    if (same_regular_file(target, loaded_table_identity())) {
        return "is the syllable table; nothing written";
    }
    return guarded_clash(target);
}

// Standard output carries a compiler's echo, and standard error every program's messages: were
// either a file that the run reads, the run would write into it (and a compiler read its own echo
// back without end). Standard error there gets no word either; as the output, the refusal goes
// into a file that the run would have written all the same, unless the output is standard output
// and the caller sent both streams there (2>&1) on purpose.
bool standard_streams_clash(const FileIdentity& input, const FileIdentity& target, bool echo,
                            bool to_standard_output) {
    FileIdentity errors = platform_identity_of_open_file(stderr);
    if (read_file_clash(errors, input) != nullptr) {
        return true;
    }
    if (!to_standard_output && same_regular_file(errors, target)) {
        tell("(standard error): is the output file; nothing written: send messages elsewhere\n");
        return true;
    }
    if (!echo) {
        return false;
    }
    // stdout itself: platform_standard_stream would make it pass bytes, and the echo is text.
    FileIdentity echoed = platform_identity_of_open_file(stdout);
    const char* clash = read_file_clash(echoed, input);
    if (clash == nullptr && same_regular_file(echoed, target)) {
        clash = "is the output file, where the echo would go; nothing written";
    }
    if (clash != nullptr) {
        tell("(standard output): %s\n", clash);
    }
    return clash != nullptr;
}

}  // namespace

bool open_output(Stream* input, Stream* output, const char* output_name, StreamMode mode,
                 OutputKind kind) {
    // Opening the output empties it: were it the input or the table, that would destroy them.
    FileIdentity target = is_standard_stream_name(output_name)
                              ? platform_identity_of_open_file(platform_standard_stream(true))
                              : platform_identity_of_name(output_name);
    FileIdentity read = platform_identity_of_open_file(input->file);
    const char* shown = shown_file_name(output_name, true);
    const char* clash = read_file_clash(target, read);
    if (clash == nullptr && !is_standard_stream_name(output_name)) {
        clash = kind_clash(output_name, target, kind);
    }
    if (clash != nullptr) {
        tell("%s: %s\n", shown, clash);
    } else if (standard_streams_clash(read, target, kind == OUTPUT_PHRASE_FILE,
                                      is_standard_stream_name(output_name))) {
        // told, or nowhere to tell it
    } else if (!stream_open_file(output, output_name, mode)) {
        report_cannot_open("output", shown, errno);
    } else {
        return true;
    }
    stream_close(input);
    return false;
}

int close_conversion(Stream* input, const char* input_name, Stream* output, const char* output_name,
                     int status) {
    if (input->error) {
        tell("%s: read error: %s\n", shown_file_name(input_name, false), stream_error_text(input));
        status = 1;
    }
    stream_close(input);
    if (output != nullptr && !stream_close(output)) {
        tell("%s: write error: %s\n", shown_file_name(output_name, true),
             stream_error_text(output));
        status = 1;
    }
    return status;
}
