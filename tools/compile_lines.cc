#include "tools/compile_lines.h"

#include <cstdio>

Stream CompilerInput;
Stream CompilerOutput;
char CompilerSpare[COMPILER_LINE_BYTES];

bool output_may_be(const char* output_name) {
    if (!is_standard_stream_name(output_name)) {
        return true;
    }
    fprintf(stderr,
            "%s: the phrase file cannot go to standard output, which carries the echo of the "
            "lines not compiled: nothing written; name a file for it\n",
            shown_file_name(output_name, true));
    return false;
}
