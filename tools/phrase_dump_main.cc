/*
 * Runs the phrase_dump tool: main passes its arguments to tool_main with a fixed Tool naming the
 * tool, its help text, and dump_phrases as its work.
 */
#include "tools/conversions.h"
#include "tools/tool_main.h"

int main(int argc, char** argv) {
    static const Tool TOOL = {
        "phrase_dump",
        "Lists the binary phrase file input_name as text in output_name: per phrase a line of\n"
        "the phrase, a tab and its syllables, ended by CR LF.\n",
        ", an unknown\n"
        "syllable index or a damaged phrase file",
        false,
        USE_DUMP,
        dump_phrases,
    };
    return tool_main(argc, argv, TOOL);
}
