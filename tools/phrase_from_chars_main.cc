/*
 * Entry point of phrase_from_chars: main passes its arguments to tool_main with a fixed Tool
 * description whose help text says that uncompiled phrases are echoed, and that names
 * compile_from_chars as the work.
 */
#include "tools/conversions.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
    static const Tool TOOL = {
        "phrase_from_chars",
        "Compiles the bare phrases of input_name, one per line, into the phrase file\n"
        "output_name, taking each character's one syllable from the table. Phrases that\n"
        "cannot be compiled are echoed to standard output; those over 8 characters are dropped.\n",
        ", or an\n"
        "input refused as a phrase file or as UTF-8",
        true,
        USE_FROM_CHARS,
        compile_from_chars,
    };
    return tool_main(argc, argv, TOOL);
}
