// The text forms a listing comes in: a reader and a writer for each, so that the conversions never
// learn which form they are fed or write.
//
// Readers turn a line of their form into the line the compilers take, in the code page: the
// listing (a phrase, a tab, its syllables parted by blanks) or, for bare phrases, the phrase.
//   listing  as the compilers take it, in the code page or in UTF-8;
//   rime     phrase<TAB>syl syl[<TAB>weight], UTF-8; '#' lines, and a header from "---" to
//            "..." before the first entry (a dict.yaml's), are read over; the weight is dropped;
//   libime   phrase syl'syl weight, UTF-8; the weight is dropped.
// Writers turn a record's phrase and the texts of its syllables into a line of their form.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/text_convert.h"
#include "text/text_form.h"

enum FormVerdict : uint8_t {
    FORM_LINE,     // a line for the compilers, in line and length
    FORM_SKIPPED,  // a comment or a header: no line at all
    FORM_FAULT,    // a line that cannot be converted: conversion tells why
    FORM_DELETED,  // Rime's mark of an entry deleted: a negative weight
};

struct FormLine {
    FormVerdict verdict;
    const char* line;
    size_t length;
    Conversion conversion;
};

// What a reader remembers from line to line.
struct FormReader {
    TextSide side;
    bool bare_phrases;
    bool in_header;
    bool entries_seen;  // a line other than a comment or an empty one
    uint64_t lines;
    uint64_t header_from;  // the line of the "---" that opened the last header
};

FormReader start_form_reader(const TextSide& side, bool bare_phrases);

// Reads a line of the form (without its line end) into out (room for length bytes). A listing in
// the code page is handed on as it stands, without a copy.
FormLine read_form_line(FormReader* reader, const char* line, size_t length, char* out);

// The line of the "---" that opened a header still open (no "..." after it), or 0: the lines
// after it were read over as no entries.
inline uint64_t open_header_line(const FormReader& reader) {
    return reader.in_header ? reader.header_from : 0;
}

// Room for the longest line a writer writes: 8 characters of 3 bytes, 8 syllables, separators, a
// weight and a line end.
const size_t FORM_LINE_BYTES = 256;

// Writes the line of a phrase of phrase_length bytes of the code page and the count syllables
// (their texts in the code page, their lengths in lengths) in the form of a side in UTF-8, its line
// end included. The phrase must be double-byte characters of the code page: a fault tells which
// is none.
Conversion write_form_line(const TextSide& side, const char* phrase, size_t phrase_length,
                           const char* const* syllables, const uint8_t* lengths, uint32_t count,
                           char* out);

// What the lines of a file of phrases with their syllables show its form to be, for a file whose
// form nobody named (a readings file). Each line that is no comment, header or empty line is
// matched against the form of each reader; the form that most lines fit is the file's, when more
// than half of them fit it. Lines that two forms read alike (phrase<TAB>syl syl is a listing's
// and Rime's) go to the form whose marks the file bears: '#' lines or a header, or weights, are
// Rime's; otherwise such a file is a listing. Rime's and libime's text is UTF-8, so text of the
// code page is a listing or nothing.
struct FormJudgement {
    bool fits;
    TextForm form;         // when it fits
    TextForm looks_like;   // when it does not: the form most lines come nearest to
    uint32_t entry_lines;  // the lines judged that are neither comments nor empty
};

// Judges the lines of the length bytes at text (LF or CR LF line ends; the caller gives whole
// lines); encoding is what the bytes were judged to be.
FormJudgement judge_form(const char* text, size_t length, TextEncoding encoding);
