#include "tools/compile_lines.h"

Stream CompilerInput;
Stream CompilerOutput;
char CompilerSpare[COMPILER_LINE_BYTES];
