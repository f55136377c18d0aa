/*
 * Defines the streams and line buffers that the header's inline compile_lines shares, and the
 * messages its helpers give. Each message turns one reason a line gives no record into a single
 * report tied to the line's source: a NUL byte, UTF-8 where the code page is expected, a
 * conversion fault, or bytes after an early 0x1A.
 */
#include "tools/compile_lines.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "text/multibyte.h"

Stream CompilerInput;
Stream CompilerOutput;
char CompilerSpare[COMPILER_LINE_BYTES];
char CompilerConverted[COMPILER_LINE_BYTES + 1];

bool output_may_be(const char* output_name) {
    if (!is_standard_stream_name(output_name)) {
        return true;
    }
    tell(
        "%s: the phrase file cannot go to standard output, which carries the echo of the "
        "lines not compiled: nothing written; name a file for it\n",
        shown_file_name(output_name, true));
    return false;
}

void tell_nul(const LineSource& source, const char* line, size_t length) {
    // Callers pass only a line known to hold a NUL, so memchr finds one; at + 1 turns its
    // zero-based offset into a count from 1.
    size_t at = static_cast<size_t>(static_cast<const char*>(memchr(line, '\0', length)) - line);
    tell_reason(source, "a NUL byte at byte %zu: a line of text holds none",
                line_position(source, at + 1));
}

bool tell_text_stopped(Stream* input, const LineSource& source) {
    if (!input->stopped) {
        return true;
    }
    uint64_t offset = input->stop_offset;
    uint64_t not_zero = 0;
    uint64_t unread = stream_count_unread(input, &not_zero);
    // A 0x1A with nothing after it ends the text just as the file's end would, so nothing is told
    // and the status stays good.
    if (unread == 0) {
        return true;
    }
    tell_unread(source, offset, unread);
    return false;
}

void tell_unread(const LineSource& source, uint64_t offset, uint64_t unread) {
    char where[NUMBER_BYTES];
    // Room for the grouped offset, and for the unread count as bytes_after words it.
    char after[NUMBER_BYTES + 32];
    tell("%s:%" PRIu64 ": a byte 0x1A (at byte %s of the file) ends the text: %s not read\n",
         source.name, source.number, grouped_number(offset, where), bytes_after(unread, after));
}

void tell_utf8_line(const LineSource& source) {
    // With lead bytes, the message names the code page in force; without any, it also asks for a
    // double-byte code page.
    if (has_lead_bytes()) {
        tell_reason(source, "UTF-8, not %s: compile UTF-8 text with --encoding=UTF-8",
                    current_code_page().name);
    } else {
        tell_reason(source,
                    "UTF-8: compile UTF-8 text with --encoding=UTF-8 and the phrase file's code "
                    "page, as --code-page=GBK");
    }
}

void tell_conversion_fault(const LineSource& source, const Conversion& conversion,
                           const char* line) {
    char shown[SHOWN_TEXT_BYTES];
    shown_utf8_text(line + conversion.at, conversion.bytes, shown);
    // conversion.at counts from 0 within the line; messages count bytes from 1.
    size_t position = conversion.at + 1;
    switch (conversion.fault) {
        case CONVERT_ILL_FORMED:
            tell_reason(source, "%s at byte %zu is no UTF-8 character", shown, position);
            return;
        case CONVERT_NOT_IN_CODE_PAGE:
            tell_reason(source, "%s (U+%04X) at byte %zu has no %s form", shown,
                        conversion.code_point, position, current_code_page().name);
            return;
        case CONVERT_SINGLE_BYTE:
            tell_reason(source,
                        "%s (U+%04X) at byte %zu would be a single byte in the phrase: phrases "
                        "are whole double-byte characters",
                        single_byte_name(static_cast<uint8_t>(conversion.code_point)),
                        conversion.code_point, position);
            return;
        // A conversion without a fault has nothing to tell.
        case CONVERT_DONE:
            return;
    }
}
