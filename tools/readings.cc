#include "tools/readings.h"

#include <cassert>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/messages.h"
#include "platform/stream.h"
#include "platform/system.h"
#include "table/table_file.h"
#include "text/code_page.h"
#include "text/forms.h"
#include "text/multibyte.h"
#include "text/text_convert.h"
#include "text/text_judge.h"
#include "tools/compile_lines.h"
#include "tools/fast_paths.h"
#include "tools/listing_line.h"
#include "tools/run_report.h"
#include "tools/tool_main.h"

namespace {

// A readings file as read: its name as messages show it, what its bytes were judged to be, and
// where its text lies among the files' text.
struct ReadingsFile {
    const char* name;
    TextSide side;
    size_t start;
    size_t end;
    uint64_t unread;  // bytes after a 0x1A that ended its text
    uint64_t stop_offset;
};

ReadingsFile Files[MAX_READINGS_FILES];
uint32_t FileCount = 0;
bool Stopped = false;

// The files are read a piece at a time straight into their text.
const size_t READ_PIECE_BYTES = size_t{1} << 16;

// The form and the encoding are judged from the first lines, as a compiler judges its input's
// first block.
const size_t JUDGED_BYTES = size_t{256} << 10;

// A line of UTF-8 converted to the code page.
char Converted[COMPILER_LINE_BYTES];

Stream ReadingsInput;

bool convertible(const CodePage& code_page) {
    return code_page.id != CODE_PAGE_NONE && code_page.id != CODE_PAGE_OTHER;
}

// Refusals of a file whose bytes are no readings; each says what to give instead.
bool refuse_kind(const char* name, const uint8_t* bytes, size_t length, size_t judged, bool more,
                 TextEncoding* encoding) {
    const char* code_page = current_code_page().name;
    if (length == 0) {
        tell("%s: is empty, and holds no readings: nothing written\n", name);
        return true;
    }
    if (bytes[0] >= 1 && bytes[0] <= MAX_PHRASE_CHARS) {
        tell(
            "%s: is a phrase file, not readings: nothing written; give its listing "
            "(phrase_dump) as --readings\n",
            name);
        return true;
    }
    BlockJudgement judgement = judge_block(bytes, judged, more, current_code_page().id);
    if (judgement.kind == TEXT_UTF16) {
        tell(
            "%s: is UTF-16 (what Windows calls \"Unicode\"), not readings: nothing written; save "
            "it as UTF-8\n",
            name);
        return true;
    }
    *encoding = judgement.kind == TEXT_UTF8 ? ENCODING_UTF8 : ENCODING_CODE_PAGE;
    if (*encoding == ENCODING_UTF8 && !convertible(current_code_page())) {
        char setting[TABLE_LINE_BYTES];
        platform_code_page_setting(setting, sizeof setting);
        tell(
            "%s: is UTF-8, but %s gives %s: nothing written; name the phrase file's with "
            "--code-page (GBK, BIG5, SHIFT_JIS, UHC or JOHAB)\n",
            name, setting,
            code_page[0] == '\0' || !has_lead_bytes() ? "no double-byte code page"
                                                      : "a code page that is not converted here");
        return true;
    }
    return false;
}

const char* form_name(TextForm form) {
    switch (form) {
        case FORM_RIME:
            return "Rime's";
        case FORM_LIBIME:
            return "libime's";
        case FORM_LISTING:
            break;
    }
    return "a listing's";
}

// A file whose lines fit no form: said with the form they come nearest to, and, for Rime's or
// libime's lines in the code page, that those are UTF-8.
bool refuse_form(const char* name, const FormJudgement& form, TextEncoding encoding) {
    if (form.fits) {
        return false;
    }
    if (form.entry_lines == 0) {
        tell("%s: holds no phrase with its syllables: nothing written\n", name);
    } else if (encoding == ENCODING_CODE_PAGE && form.looks_like != FORM_LISTING) {
        tell(
            "%s: holds %s lines, but not in UTF-8: nothing written; give the file as %s wrote it\n",
            name, form_name(form.looks_like),
            form.looks_like == FORM_RIME ? "Rime" : "libime_pinyindict -d");
    } else {
        tell(
            "%s: fits no form of readings: of its first %u lines, no more than half are %s "
            "phrase and syllables: nothing written; give a listing, Rime's dictionary or export, "
            "or libime's text\n",
            name, form.entry_lines, form_name(form.looks_like));
    }
    return true;
}

// Judges the file's bytes, its first JUDGED_BYTES cut to whole lines.
bool judge_file(ReadingsFile* file) {
    const char* text = Readings.text + file->start;
    size_t length = file->end - file->start;
    size_t judged = length < JUDGED_BYTES ? length : JUDGED_BYTES;
    bool more = judged < length;
    while (more && judged > 0 && text[judged - 1] != '\n') {
        --judged;
    }
    judged = judged > 0 ? judged : (length < JUDGED_BYTES ? length : JUDGED_BYTES);
    TextEncoding encoding = ENCODING_CODE_PAGE;
    if (refuse_kind(file->name, reinterpret_cast<const uint8_t*>(text), length, judged, more,
                    &encoding)) {
        return false;
    }
    FormJudgement form = judge_form(text, judged, encoding);
    if (refuse_form(file->name, form, encoding)) {
        return false;
    }
    file->side = {encoding, form.form, UMLAUT_TABLE};
    if (encoding == ENCODING_UTF8) {
        prepare_text_conversion(current_code_page().id);
    }
    return true;
}

uint64_t count_lines_in(const char* text, size_t length) {
    uint64_t lines = 0;
    for (const char* at = text;
         (at = static_cast<const char*>(memchr(at, '\n', length - (at - text)))) != nullptr; ++at) {
        ++lines;
    }
    return lines;
}

// Reads the whole file into the files' text. A byte 0x1A ends its text, as the compilers' own
// input; the bytes after it are told.
bool read_file_text(Stream* input, ReadingsFile* file) {
    for (;;) {
        size_t room = MAX_READINGS_TEXT_BYTES - Readings.length;
        char probe = 0;
        if (room == 0 && stream_read(input, &probe, 1) == 0) {
            break;
        }
        if (room == 0) {
            tell("%s: the readings files hold more than %zu MiB: nothing written\n", file->name,
                 (MAX_READINGS_TEXT_BYTES + 2) >> 20);
            return false;
        }
        size_t piece = room < READ_PIECE_BYTES ? room : READ_PIECE_BYTES;
        if (!reserve_readings_text(piece)) {
            tell("%s: no memory for the readings: nothing written\n", file->name);
            return false;
        }
        size_t got = stream_read(input, Readings.text + Readings.length, piece);
        if (got == 0) {
            break;
        }
        Readings.length += got;
    }
    file->end = Readings.length;
    if (input->error) {
        tell("%s: read error: %s\n", file->name, stream_error_text(input));
        return false;
    }
    if (input->stopped) {
        file->stop_offset = input->stop_offset;
        uint64_t not_zero = 0;
        file->unread = stream_count_unread(input, &not_zero);
    }
    return true;
}

bool read_file(const char* name) {
    ReadingsFile* file = &Files[FileCount++];
    *file = {shown_file_name(name, false), {}, Readings.length, Readings.length, 0, 0};
    Stream* input = &ReadingsInput;
    if (!stream_open_file(input, name, READ_TEXT)) {
        report_cannot_open("readings file", file->name, errno);
        return false;
    }
    guard_file(platform_identity_of_open_file(input->file), "a readings file");
    begin_readings_file();
    bool read = read_file_text(input, file);
    stream_close(input);
    return read && judge_file(file);
}

bool is_blank_line(const char* line, size_t length) {
    for (size_t at = 0; at < length; ++at) {
        if (line[at] != ' ' && line[at] != '\t') {
            return false;
        }
    }
    return true;
}

// The line in the code page, from a line of the file's form; false after telling why there is
// none, true with *length 0 for a comment.
bool line_in_code_page(FormReader* reader, const LineSource& source, const char** line,
                       size_t* length) {
    if (reader->side.encoding == ENCODING_CODE_PAGE) {
        if (judge_line(*line, *length, current_code_page().id) == EVIDENCE_UTF8) {
            tell_reason(source, "UTF-8 amid text of %s: a readings file is one or the other",
                        current_code_page().name);
            return false;
        }
        return true;
    }
    FormLine form = read_form_line(reader, *line, *length, Converted);
    switch (form.verdict) {
        case FORM_SKIPPED:
            *length = 0;
            return true;
        case FORM_FAULT:
            tell_conversion_fault(source, form.conversion, *line);
            return false;
        case FORM_DELETED:
            tell_reason(source, "a negative weight: Rime's mark of an entry deleted");
            return false;
        case FORM_LINE:
            break;
    }
    *line = form.line;
    *length = form.length;
    return true;
}

// Keeps the reading of the line at place at (length bytes, without its line feed), packed over
// the line itself; false after telling why it gives none. Empty lines and comments give none
// and need no word.
bool index_line(uint32_t file, FormReader* reader, ListingCheck* check, const LineSource& source,
                size_t at, size_t length) {
    const char* line = Readings.text + at;
    size_t line_length = length;
    if (is_blank_line(line, length)) {
        return true;
    }
    if (length >= COMPILER_LINE_BYTES) {
        tell_reason(source,
                    "a line of more than 999 bytes, too long for a phrase and its syllables");
        return false;
    }
    if (memchr(line, '\0', length) != nullptr) {
        tell_nul(source, line, length);
        return false;
    }
    if (!line_in_code_page(reader, source, &line, &line_length)) {
        return false;
    }
    ListingLine read;
    if (line_length == 0 || is_blank_line(line, line_length)) {
        return true;
    }
    if (!read_listing_line(line, line_length, source, check, &read)) {
        return false;
    }
    if (has_lead_bytes() && !read.whole) {
        tell_reason(source, "the phrase is not whole double-byte characters");
        return false;
    }
    // The phrase and a blank and a letter at least for each of its syllables: room for the
    // reading, packed.
    assert(length >= 4 * read.char_count);
    keep_reading(file, at, read.phrase, read.char_count, read.indices);
    return true;
}

void index_file(uint32_t number, const ReadingsFile& file) {
    FormReader reader = start_form_reader(file.side, false);
    ListingCheck check;
    start_listing_check(&check, "a phrase without its syllables", true);
    LineSource source = {file.name, 0, 0};
    uint64_t unused = 0;
    for (size_t at = file.start; at < file.end;) {
        const char* feed =
            static_cast<const char*>(memchr(Readings.text + at, '\n', file.end - at));
        size_t end = feed != nullptr ? static_cast<size_t>(feed - Readings.text) : file.end;
        ++source.number;
        unused += index_line(number, &reader, &check, source, at, end - at) ? 0 : 1;
        at = end + 1;
    }
    if (unused > 0) {
        char count[NUMBER_BYTES];
        char lines[NUMBER_BYTES];
        tell("%s: %s of %s lines give no reading\n", file.name, grouped_number(unused, count),
             grouped_number(source.number, lines));
    }
    tell_respelled(check, file.name);
    // The 0x1A stands on the line after the text's last line feed.
    if (file.unread > 0) {
        const char* text = Readings.text + file.start;
        LineSource stop = {file.name, count_lines_in(text, file.end - file.start) + 1, 0};
        tell_unread(stop, file.stop_offset, file.unread);
        Stopped = true;
    }
}

}  // namespace

bool read_readings_files(const Options& options) {
    FileCount = 0;
    Stopped = false;
    for (uint32_t i = 0; i < options.readings_count; ++i) {
        const char* name = options.readings[i];
        if (is_standard_stream_name(name) && is_standard_stream_name(options.input)) {
            tell(
                "(standard input): is the input, and cannot be a readings file too: nothing "
                "written; name a file for one of them\n");
            finish_readings();
            return false;
        }
        if (!read_file(name)) {
            finish_readings();
            return false;
        }
    }
    if (FileCount > 0 &&
        !start_readings_slots(count_lines_in(Readings.text, Readings.length) + FileCount)) {
        tell("%s: no memory for the readings: nothing written\n", Files[0].name);
        finish_readings();
        return false;
    }
    return true;
}

void index_readings() {
    for (uint32_t i = 0; i < FileCount; ++i) {
        index_file(i, Files[i]);
    }
}

bool readings_stopped() {
    return Stopped;
}

void finish_readings() {
    clear_readings();
    clear_guarded_files();
    FileCount = 0;
}

PhraseReadings readings_of_phrase(const char* phrase, uint32_t char_count) {
    return FastPaths ? find_readings(phrase, char_count) : find_readings_direct(phrase, char_count);
}

const char* readings_file_name(uint32_t file) {
    return file < FileCount ? Files[file].name : "?";
}
