// The command line of the three programs: one table of long options for all of them, parsed once
// into one value. Options may stand before, between or after the two file names; "--" ends them,
// and "-" names standard input or standard output.
#pragma once

#include <cstdint>

#include "text/code_page.h"
#include "text/text_form.h"

// Which programs take an option.
enum OptionUse : uint8_t {
    USE_DUMP = 1 << 0,
    USE_FROM_CHARS = 1 << 1,
    USE_FROM_SYLLABLES = 1 << 2,
    USE_ALL = USE_DUMP | USE_FROM_CHARS | USE_FROM_SYLLABLES,
};

const uint32_t MAX_READINGS_FILES = 8;

struct Options {
    const char* input;   // "-" is standard input
    const char* output;  // "-" is standard output
    bool code_page_named;
    CodePage code_page;  // --code-page, when code_page_named
    TextSide text;
    uint32_t readings_count;
    const char* readings[MAX_READINGS_FILES];
};

enum OptionsVerdict : uint8_t { OPTIONS_RUN, OPTIONS_HELP, OPTIONS_VERSION, OPTIONS_WRONG };

// Parses the arguments after the program name for a program that takes the options of use. A
// wrong command line is told on standard error (with a hint at --help) and answers OPTIONS_WRONG.
OptionsVerdict parse_options(int argc, char** argv, const char* program, OptionUse use,
                             Options* options);

// Writes the lines of --help that list the options of use, to standard output.
void show_options(OptionUse use);

// Whether a file name means standard input or output.
inline bool is_standard_stream_name(const char* name) {
    return name[0] == '-' && name[1] == '\0';
}
