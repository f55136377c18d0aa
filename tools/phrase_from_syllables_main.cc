/*
 * Entry point of phrase_from_syllables: main passes its arguments to tool_main with a fixed Tool
 * description, whose help text explains the listing format, and names compile_from_syllables as
 * the work.
 */
#include "tools/conversions.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
    static const Tool TOOL = {
        "phrase_from_syllables",
        "Compiles the syllable listing input_name (per line a phrase, then its syllables)\n"
        "into the phrase file output_name. Lines that cannot be compiled are echoed to\n"
        "standard output.\n",
        ", or an\n"
        "input refused as a phrase file or as UTF-8",
        false,
        USE_FROM_SYLLABLES,
        compile_from_syllables,
    };
    return tool_main(argc, argv, TOOL);
}
