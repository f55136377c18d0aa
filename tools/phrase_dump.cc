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
// CR LF; a syllable is copied as the whole 8 bytes of its entry.
const size_t LINE_BYTES = 2 * MAX_PHRASE_CHARS + 1 + MAX_PHRASE_CHARS * (SYLLABLE_BYTES + 1) + 2;

// Bytes of the record's phrase up to its first NUL, and whether they hold a line feed: the text
// always has 16 bytes and a NUL after the phrase, so two word tests answer both.
size_t phrase_length(const PhraseRecord& record, bool* line_feed) {
    size_t length = 2 * record.char_count;
    for (size_t base = 0; base < length; base += 8) {
        uint64_t word = load_word(record.text + base);
        size_t count = length - base < 8 ? length - base : 8;
        uint64_t within = count == 8 ? ~0ull : (1ull << (8 * count)) - 1;
        uint64_t nul = bytes_equal(word, '\0') & within;
        uint64_t feed =
            bytes_equal(word, '\n') & within & (nul != 0 ? (nul & (0 - nul)) - 1 : ~0ull);
        *line_feed = *line_feed || feed != 0;
        if (nul != 0) {
            return base + lowest_bit(nul) / 8;
        }
    }
    return length;
}

// Writes the record's line; an index that the table does not hold is left out of the line and
// warned about. Returns false when an index was left out. The line is built where the output
// will write it from, in its file form (CR LF); syllables hold no line feed, and only a phrase
// that holds one needs the text stream's translation.
bool write_line(Stream* output, const PhraseRecord& record, const char* input_name,
                uint64_t offset) {
    char* line = reinterpret_cast<char*>(stream_reserve(output, LINE_BYTES));
    bool line_feed = false;
    size_t length = phrase_length(record, &line_feed);
    memcpy(line, record.text, sizeof record.text - 1);
    line[length++] = '\t';
    bool complete = true;
    bool line_ended = false;
    for (uint32_t i = 0; i < record.char_count; ++i) {
        size_t text_length = 0;
        const char* text = syllable_text_of(record.indices[i], &text_length);
        if (text == nullptr) {
            fprintf(stderr,
                    "%s: record at byte %" PRIu64 ": syllable index %u is not in the table\n",
                    input_name, offset, record.indices[i]);
            complete = false;
            continue;
        }
        line_ended = i + 1 == record.char_count;
        memcpy(line + length, text, SYLLABLE_BYTES);
        length += text_length;
        line[length++] = line_ended ? '\r' : ' ';
    }
    // Even when the last syllable is unknown, the next record starts a line of its own.
    if (!line_ended) {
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

// Lists the records that lie whole in the input buffer, with their 16 phrase bytes, as long as
// they are of the common kind: a count of 1 to 8, a phrase with no NUL and no line feed, and only
// syllables that the table holds. Each line is built in the output buffer straight from the
// record's bytes; the first other record is left where it is, for read_phrase_record.
void dump_clean_records(Stream* input, Stream* output, uint64_t* offset) {
    for (;;) {
        size_t available = input->end - input->start;
        const uint8_t* data = input->buffer + input->start;
        uint32_t count = available > 0 ? data[0] : 0;
        size_t phrase_bytes = 2 * count;
        size_t size = phrase_record_size(count);
        if (count < 1 || count > MAX_PHRASE_CHARS || available < size ||
            available < 2 + count + 2 * MAX_PHRASE_CHARS) {
            return;
        }
        const char* phrase = reinterpret_cast<const char*>(data + 2 + count);
        uint64_t first = load_word(phrase);
        uint64_t second = load_word(phrase + 8);
        uint64_t within_first = phrase_bytes >= 8 ? ~0ull : (1ull << (8 * phrase_bytes)) - 1;
        uint64_t within_second = phrase_bytes >= 16  ? ~0ull
                                 : phrase_bytes <= 8 ? 0
                                                     : (1ull << (8 * (phrase_bytes - 8))) - 1;
        uint64_t odd = ((bytes_equal(first, '\0') | bytes_equal(first, '\n')) & within_first) |
                       ((bytes_equal(second, '\0') | bytes_equal(second, '\n')) & within_second);
        if (odd != 0) {
            return;
        }
        char* line = reinterpret_cast<char*>(stream_reserve(output, LINE_BYTES));
        memcpy(line, phrase, 2 * MAX_PHRASE_CHARS);
        size_t length = phrase_bytes;
        line[length++] = '\t';
        uint32_t high_bits = data[1];
        for (uint32_t i = 0; i < count; ++i, high_bits >>= 1) {
            const SyllableWord& syllable = SyllableWords[(high_bits & 1) << 8 | data[2 + i]];
            if (syllable.length == 0) {
                return;
            }
            store_word(line + length, syllable.text);
            length += syllable.length;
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
