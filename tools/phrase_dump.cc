// phrase_dump: lists a binary phrase file as text, a line per record: the phrase, a tab, and the
// texts of its syllables separated by blanks. The listing is written in text mode (CR LF).
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/word.h"
#include "table/syllable_table.h"
#include "tools/conversions.h"
#include "tools/tool_main.h"

namespace {

// Longest line: 16 bytes of phrase, a tab, 8 syllables with a separator each, and a line end of
// CR LF; a syllable and its blank are put with one store of 8 bytes.
const size_t LINE_BYTES = 2 * MAX_PHRASE_CHARS + 1 + MAX_PHRASE_CHARS * (SYLLABLE_BYTES + 1) + 2;

// Bytes of a phrase of phrase_bytes up to its first NUL, and whether they hold a line feed: text
// has 16 readable bytes, so two word tests answer both.
size_t phrase_length(const char* text, size_t phrase_bytes, bool* line_feed) {
    for (size_t base = 0; base < phrase_bytes; base += 8) {
        uint64_t word = load_word(text + base);
        size_t count = phrase_bytes - base < 8 ? phrase_bytes - base : 8;
        uint64_t within = count == 8 ? ~0ull : (1ull << (8 * count)) - 1;
        uint64_t nul = bytes_equal(word, '\0') & within;
        uint64_t feed =
            bytes_equal(word, '\n') & within & (nul != 0 ? (nul & (0 - nul)) - 1 : ~0ull);
        *line_feed = *line_feed || feed != 0;
        if (nul != 0) {
            return base + lowest_bit(nul) / 8;
        }
    }
    return phrase_bytes;
}

// Per index, the syllable's text with a blank after it, as one word (byte i in bits 8i to
// 8i + 7), and the length of the two; length 0 where the table holds no syllable. A text has at
// most 7 bytes, so the blank always fits.
struct SyllableWord {
    uint64_t text;
    uint64_t length;
};
SyllableWord SyllableWords[MAX_STORED_INDEX + 1];

void prepare_syllable_words() {
    for (uint16_t index = 0; index <= MAX_STORED_INDEX; ++index) {
        size_t length = 0;
        const char* text = syllable_text_of(index, &length);
        SyllableWords[index] = {0, 0};
        if (text != nullptr) {
            uint64_t word = load_bytes(text, length) | uint64_t{' '} << (8 * length);
            SyllableWords[index] = {word, length + 1};
        }
    }
}

// Puts the syllable of index (at most 511), with a blank after it, at line + *length with one
// store of 8 bytes; false when the table holds no syllable at index.
bool put_syllable(char* line, size_t* length, uint16_t index) {
    const SyllableWord& syllable = SyllableWords[index];
    store_word(line + *length, syllable.text);
    *length += syllable.length;
    return syllable.length != 0;
}

// Writes the record's line; an index that the table does not hold is left out of the line and
// warned about. Returns false when an index was left out. The line is built where the output
// will write it from, in its file form (CR LF); syllables hold no line feed, and only a phrase
// that holds one needs the text stream's translation.
bool write_line(Stream* output, const PhraseRecord& record, const char* input_name,
                uint64_t offset) {
    char* line = reinterpret_cast<char*>(stream_reserve(output, LINE_BYTES));
    bool line_feed = false;
    size_t length = phrase_length(record.text, 2 * record.char_count, &line_feed);
    memcpy(line, record.text, sizeof record.text - 1);
    line[length++] = '\t';
    bool complete = true;
    bool line_ended = false;
    for (uint32_t i = 0; i < record.char_count; ++i) {
        if (!put_syllable(line, &length, record.indices[i])) {
            fprintf(stderr,
                    "%s: record at byte %" PRIu64 ": syllable index %u is not in the table\n",
                    input_name, offset, record.indices[i]);
            complete = false;
            continue;
        }
        line_ended = i + 1 == record.char_count;
    }
    // The last syllable's blank becomes the CR; even when the last syllable is unknown, the next
    // record starts a line of its own.
    if (line_ended) {
        line[length - 1] = '\r';
    } else {
        line[length++] = '\r';
    }
    line[length++] = '\n';
    if (!line_feed) {
        stream_commit(output, length);
    } else {
        // The reserved bytes are only a scratch copy here: written through the translation,
        // whose CR LF for the final line feed the CR before it must not double.
        char copy[LINE_BYTES];
        memcpy(copy, line, length);
        copy[length - 2] = '\n';
        stream_write(output, copy, length - 1);
    }
    return complete;
}

// Lists the records that lie whole in the input buffer, with their 16 phrase bytes, as long as
// they are of the common kind: a phrase with no NUL and no line feed, and only syllables that the
// table holds. Each line is built in the output buffer straight from the record's bytes; the
// first other record is left where it is, for read_phrase_record.
void dump_clean_records(Stream* input, Stream* output, uint64_t* offset) {
    for (;;) {
        size_t available = input->end - input->start;
        const uint8_t* data = input->buffer + input->start;
        uint32_t size = whole_record_size(data, available);
        if (size == 0 || !phrase_block_readable(data, available)) {
            return;
        }
        uint32_t count = data[0];
        const char* phrase = reinterpret_cast<const char*>(data + 2 + count);
        bool line_feed = false;
        if (phrase_length(phrase, 2 * count, &line_feed) != 2 * count || line_feed) {
            return;
        }
        char* line = reinterpret_cast<char*>(stream_reserve(output, LINE_BYTES));
        memcpy(line, phrase, 2 * MAX_PHRASE_CHARS);
        size_t length = 2 * count;
        line[length++] = '\t';
        for (uint32_t i = 0; i < count; ++i) {
            if (!put_syllable(line, &length, stored_index(data + 1, i))) {
                return;
            }
        }
        line[length - 1] = '\r';
        line[length++] = '\n';
        stream_commit(output, length);
        stream_skip(input, size);
        *offset += size;
    }
}

// Tells why reading ended before the end of the file; false when it did.
bool report_end(RecordStatus status, const char* input_name, uint64_t offset) {
    if (status == RECORD_CUT_SHORT) {
        fprintf(stderr, "%s: record at byte %" PRIu64 " is cut short by the end of the file\n",
                input_name, offset);
        return false;
    }
    if (status == RECORD_BAD_COUNT) {
        fprintf(stderr, "%s: record at byte %" PRIu64 " has a count above 8: reading stops there\n",
                input_name, offset);
        return false;
    }
    return true;
}

}  // namespace

// The first record is read before the output is opened: a file whose very first record is damaged
// is no phrase file (a listing given in its place, say), and nothing could be listed from it.
int dump_phrases(const char* input_name, const char* output_name) {
    static Stream input;
    static Stream output;
    const char* cannot_open = "%s can not found";
    if (!open_input(&input, input_name, READ_BINARY, cannot_open)) {
        return 1;
    }
    PhraseRecord record;
    RecordStatus read = read_phrase_record(&input, &record);
    if (read != RECORD_READ && read != RECORD_END) {
        report_end(read, input_name, 0);
        return close_conversion(&input, input_name, nullptr, output_name, 1);
    }
    if (!open_output(&input, &output, output_name, WRITE_TEXT, cannot_open)) {
        return 1;
    }
    prepare_syllable_words();
    int status = 0;
    uint64_t offset = 0;
    for (; read == RECORD_READ; read = read_phrase_record(&input, &record)) {
        status = write_line(&output, record, input_name, offset) ? status : 1;
        offset += phrase_record_size(record.char_count);
        dump_clean_records(&input, &output, &offset);
    }
    status = report_end(read, input_name, offset) ? status : 1;
    return close_conversion(&input, input_name, &output, output_name, status);
}
