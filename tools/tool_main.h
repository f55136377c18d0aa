// Start-up shared by the three programs, and what their conversion routines share.
#pragma once

#include <cstdint>

#include "platform/stream.h"
#include "platform/system.h"
#include "tools/options.h"

// A conversion routine: converts the input into the output that the options name, and returns the
// exit status.
typedef int (*ConvertRoutine)(const Options& options);

// What sets one program apart from the others.
struct Tool {
    const char* name;
    const char* summary;   // for --help: what the program does and what it echoes, ending in '\n'
    const char* failures;  // for --help: the program's own reasons for exit status 1, or ""
    bool keep_lists;       // phrase_from_chars looks characters up in the character lists
    OptionUse use;         // the options the program takes
    ConvertRoutine convert;
};

// Answers --help and --version; otherwise checks the command line, loads the syllable table and
// runs the conversion on the two file names. Returns the exit status.
int tool_main(int argc, char** argv, const Tool& tool);

// Writes the length bytes of a rejected line to standard output, followed by a line end.
void echo_line(const char* line, size_t length);

// Writes length bytes of a rejected line to standard output, without a line end.
void echo_bytes(const char* bytes, size_t length);

// The name of a file of the conversion as messages show it: "-" as "(standard input)" or
// "(standard output)".
const char* shown_file_name(const char* name, bool output);

// Opens the input of a conversion. When it cannot be opened, or is a directory, standard error is
// told which file and why, and the result is false.
bool open_input(Stream* input, const char* input_name, StreamMode mode);

// Guards a file the user gave besides the input (a readings file): an output that is the same
// file is refused as the input is. what names it in the refusal ("a readings file").
void guard_file(const FileIdentity& identity, const char* what);

// Forgets the guarded files, as at the start of a run.
void clear_guarded_files();

// Tells why a file of the conversion cannot be opened: its role ("input", "readings file"), its
// name and the system's reason, on a line of its own.
void report_cannot_open(const char* role, const char* name, int error_number);

// Opens (creates or empties) the output once the input is open. An output that is the input file
// or the table or a guarded file, under whatever name, is refused before it is touched, and so is
// an existing file of another kind than the one written (kind) and one that cannot be opened: a
// message goes to standard error, the input is closed and the result is false.
enum OutputKind : uint8_t { OUTPUT_PHRASE_FILE, OUTPUT_LISTING };
bool open_output(Stream* input, Stream* output, const char* output_name, StreamMode mode,
                 OutputKind kind);

// Closes input and output (none when output is nullptr) after a conversion and reports what
// failed on either, naming the file. Returns the exit status: 1 after a failure, otherwise status.
int close_conversion(Stream* input, const char* input_name, Stream* output, const char* output_name,
                     int status);
