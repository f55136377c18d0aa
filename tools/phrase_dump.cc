// phrase_dump: lists a binary phrase file as text, a line per record: the phrase, a tab, and the
// texts of its syllables separated by blanks. The listing is written in text mode (CR LF).
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "phrase/phrase_record.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/word.h"
#include "table/syllable_table.h"
#include "text/forms.h"
#include "text/multibyte.h"
#include "text/text_convert.h"
#include "text/utf8.h"
#include "tools/conversions.h"
#include "tools/fast_paths.h"
#include "tools/run_report.h"
#include "tools/table_check.h"
#include "tools/tool_main.h"

namespace {

// A syllable and the blank after it are put with one store of a word.
const size_t STORE_BYTES = sizeof(uint64_t);
static_assert(SYLLABLE_BYTES - 1 + 1 <= STORE_BYTES, "a syllable and its blank fit one store");

// The longest line and all that building it may write: the phrase's block, a tab, a store for
// each of 8 syllables, each store beginning where the syllable before it ended, and a line end
// of CR LF.
const size_t LINE_BYTES = PHRASE_BLOCK_BYTES + 1 + MAX_PHRASE_CHARS * STORE_BYTES + 2;
static_assert(LINE_BYTES <= STREAM_BUFFER_BYTES, "a line is built in the output buffer");

// The same in UTF-8, where a character of the code page takes at most 3 bytes.
const size_t UTF8_LINE_BYTES = 3 * MAX_PHRASE_CHARS + 1 + MAX_PHRASE_CHARS * STORE_BYTES + 2;
static_assert(UTF8_LINE_BYTES <= STREAM_BUFFER_BYTES, "a line is built in the output buffer");

// Bytes of a phrase of phrase_bytes up to its first NUL, and whether they hold a line feed: text
// has the phrase's block readable, so a test of each of its words answers both.
size_t phrase_length(const char* text, size_t phrase_bytes, bool* line_feed) {
    static_assert(PHRASE_BLOCK_BYTES % 8 == 0, "the phrase's block is whole words");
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

// The same as a listing in UTF-8 writes them, spelled as its side spells them; length 0 also
// where that takes more than a word with the blank.
SyllableWord Utf8SyllableWords[MAX_STORED_INDEX + 1];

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

// Each syllable as the form's own writer writes it, in a line of that syllable alone: a tab, the
// syllable, CR LF.
void prepare_utf8_syllable_words(const TextSide& side) {
    for (uint16_t index = 0; index <= MAX_STORED_INDEX; ++index) {
        size_t length = 0;
        const char* text = syllable_text_of(index, &length);
        Utf8SyllableWords[index] = {0, 0};
        if (text == nullptr) {
            continue;
        }
        uint8_t lengths[1] = {static_cast<uint8_t>(length)};
        char line[FORM_LINE_BYTES];
        Conversion written = write_form_line(side, "", 0, &text, lengths, 1, line);
        if (written.fault != CONVERT_DONE) {
            continue;
        }
        size_t form_length = written.length - 3;  // less the tab and CR LF
        if (form_length < STORE_BYTES) {
            uint64_t word = load_bytes(line + 1, form_length) | uint64_t{' '} << (8 * form_length);
            Utf8SyllableWords[index] = {word, form_length + 1};
        }
    }
}

// Puts the syllable of index (at most 511) as words holds it, with a blank after it, at line +
// *length with one store of 8 bytes; false when words hold no syllable at index.
bool put_syllable(char* line, size_t* length, uint16_t index,
                  const SyllableWord* words = SyllableWords) {
    const SyllableWord& syllable = words[index];
    store_word(line + *length, syllable.text);
    *length += syllable.length;
    return syllable.length != 0;
}

void report_unknown_index(const char* input_name, uint64_t offset, uint16_t index) {
    tell_counted("%s: record at byte %" PRIu64 ": syllable index %u is not in the table",
                 input_name, offset, index);
}

// Without lead bytes in the code page, the phrase file's characters are still pairs: the listing
// is the same, but the user is told once, at the first record that holds a byte of 0x80 or above.
void warn_code_page(const char* input_name, uint64_t offset, const PhraseRecord& record,
                    bool* warned) {
    if (*warned || !has_high_byte(record.text, 2u * record.char_count)) {
        return;
    }
    *warned = true;
    char setting[256];
    platform_code_page_setting(setting, sizeof setting);
    tell("%s: record at byte %" PRIu64
         ": bytes of 0x80 and above, but %s gives no "
         "double-byte characters: the phrases are read as pairs all the same; %s\n",
         input_name, offset, setting, PLATFORM_CODE_PAGE_ADVICE);
}

// A closing line about count of the records: "<input>: 3 of 10 records <what>", the messages of
// them not told, and ending.
void tell_records(const char* input_name, uint64_t count, uint64_t records, const char* what,
                  const char* ending) {
    char counted[NUMBER_BYTES];
    char all[NUMBER_BYTES];
    tell("%s: %s of %s records %s", input_name, grouped_number(count, counted),
         grouped_number(records, all), what);
    write_untold("messages");
    tell("%s\n", ending);
}

// The closing line about records with an index that the table does not hold, asking whether
// another table made them when most records are such (and no line of the table check follows
// to ask).
void tell_strangers(const char* input_name, uint64_t strangers, uint64_t records) {
    if (strangers > 0) {
        tell_records(input_name, strangers, records,
                     strangers == 1 ? "has a syllable index that the table does not hold"
                                    : "have a syllable index that the table does not hold",
                     Check.unlisted == 0 ? another_table_question(strangers, records) : "");
    }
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
    memcpy(line, record.text, PHRASE_BLOCK_BYTES);
    line[length++] = '\t';
    bool complete = true;
    bool line_ended = false;
    for (uint32_t i = 0; i < record.char_count; ++i) {
        if (!put_syllable(line, &length, record.indices[i])) {
            report_unknown_index(input_name, offset, record.indices[i]);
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

// The general path's line: the phrase up to its NUL, a tab, each syllable found by a search of the
// table and a blank after it, the last blank the line end, all written through the text stream's
// translation. As write_line, it leaves out and reports an unknown index, and ends the line.
bool write_line_plainly(Stream* output, const PhraseRecord& record, const char* input_name,
                        uint64_t offset) {
    char line[LINE_BYTES];
    size_t length = strlen(record.text);
    memcpy(line, record.text, length);
    line[length++] = '\t';
    bool complete = true;
    bool last_found = false;
    for (uint32_t i = 0; i < record.char_count; ++i) {
        const char* text = find_syllable_text(record.indices[i]);
        last_found = text != nullptr;
        if (text == nullptr) {
            report_unknown_index(input_name, offset, record.indices[i]);
            complete = false;
            continue;
        }
        size_t text_length = strlen(text);
        memcpy(line + length, text, text_length);
        length += text_length;
        line[length++] = ' ';
    }
    if (last_found) {
        line[length - 1] = '\n';
    } else {
        line[length++] = '\n';
    }
    stream_write(output, line, length);
    return complete;
}

// What became of a record in the listing.
enum ListOutcome : uint8_t {
    RECORD_LISTED,
    RECORD_LACKS_SYLLABLE,  // listed without a syllable whose index the table does not hold
    RECORD_NO_READING,      // not listed: a form for another input method needs every syllable
    RECORD_NO_FORM,         // not listed: its phrase has no form in UTF-8
};

// Tells why a record's phrase cannot be written in UTF-8: a byte that is no double-byte
// character, or a pair that is no character of the code page.
void report_no_form(const char* input_name, uint64_t offset, const PhraseRecord& record,
                    const Conversion& conversion) {
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(record.text + conversion.at);
    if (conversion.fault == CONVERT_SINGLE_BYTE) {
        tell_counted("%s: record at byte %" PRIu64
                     ": byte 0x%02X of the phrase is no double-byte character: not listed, as "
                     "UTF-8 could not carry it back",
                     input_name, offset, bytes[0]);
        return;
    }
    tell_counted("%s: record at byte %" PRIu64 ": 0x%02X%02X is no character of %s: not listed",
                 input_name, offset, bytes[0], bytes[1], current_code_page().name);
}

// The record's line in a form of UTF-8: the phrase and the syllables that the table holds,
// converted, in the form's own layout. A form for another input method lists only a record with
// every syllable, whose reading that input method would otherwise store cut short.
ListOutcome write_form_record(Stream* output, const PhraseRecord& record, const TextSide& side,
                              const char* input_name, uint64_t offset) {
    const char* syllables[MAX_PHRASE_CHARS];
    uint8_t lengths[MAX_PHRASE_CHARS];
    uint32_t count = 0;
    for (uint32_t i = 0; i < record.char_count; ++i) {
        size_t length = 0;
        const char* text = syllable_text_of(record.indices[i], &length);
        if (text == nullptr) {
            report_unknown_index(input_name, offset, record.indices[i]);
            continue;
        }
        syllables[count] = text;
        lengths[count++] = static_cast<uint8_t>(length);
    }
    bool complete = count == record.char_count;
    if (!complete && side.form != FORM_LISTING) {
        return RECORD_NO_READING;
    }
    // The whole phrase: a NUL in it is a byte that UTF-8 could not carry back, as any other.
    char line[FORM_LINE_BYTES];
    Conversion conversion =
        write_form_line(side, record.text, 2u * record.char_count, syllables, lengths, count, line);
    if (conversion.fault != CONVERT_DONE) {
        report_no_form(input_name, offset, record, conversion);
        return RECORD_NO_FORM;
    }
    stream_write(output, line, conversion.length);
    return complete ? RECORD_LISTED : RECORD_LACKS_SYLLABLE;
}

// The record's line by the fast path or by the general one, in the code page; or in a form of
// UTF-8.
ListOutcome list_record(Stream* output, const PhraseRecord& record, const TextSide& side,
                        const char* input_name, uint64_t offset) {
    if (side.encoding == ENCODING_UTF8) {
        return write_form_record(output, record, side, input_name, offset);
    }
    bool complete = FastPaths ? write_line(output, record, input_name, offset)
                              : write_line_plainly(output, record, input_name, offset);
    return complete ? RECORD_LISTED : RECORD_LACKS_SYLLABLE;
}

// The closing line about records not listed because their phrases have no form in UTF-8.
void tell_no_form(const char* input_name, uint64_t no_form, uint64_t records) {
    if (no_form > 0) {
        tell_records(input_name, no_form, records,
                     "are not listed: their phrases have no form in UTF-8", "");
    }
}

RecordStatus next_record(Stream* input, PhraseRecord* record) {
    return FastPaths ? read_phrase_record(input, record)
                     : read_phrase_record_in_parts(input, record);
}

// Whether the record at data, whose phrase's block lies in the buffer, is of the common kind and
// its line can be built straight from its bytes: a phrase with no NUL and no line feed, and only
// syllables that the table holds, each with its character in its list.
bool is_clean_record(const uint8_t* data) {
    uint32_t count = data[0];
    const char* phrase = reinterpret_cast<const char*>(data + 2 + count);
    bool line_feed = false;
    if (phrase_length(phrase, 2 * count, &line_feed) != 2 * count || line_feed) {
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = stored_index(data + 1, i);
        if (!character_listed(static_cast<uint8_t>(phrase[2 * i]),
                              static_cast<uint8_t>(phrase[2 * i + 1]), index) ||
            SyllableWords[index].length == 0) {
            return false;
        }
    }
    return true;
}

// Builds the line of a record of count characters whose phrase's block is at phrase, at line:
// the phrase's block, a tab, and a store of each syllable with its blank, the last blank made the
// CR of the line end. Returns its length, and in *plain whether the record is of the common kind
// at a glance: each character the one that a single list holds, that of its syllable, with a
// second byte that is no NUL. Such a pair holds no line feed either, which no list holds, and a
// first byte of NUL is no character; the syllable of a list may still have no text.
size_t build_line(char* line, const uint8_t* index_bytes, const char* phrase, uint32_t count,
                  bool* plain) {
    memcpy(line, phrase, PHRASE_BLOCK_BYTES);
    size_t length = 2 * count;
    line[length++] = '\t';
    bool all_plain = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = stored_index(index_bytes, i);
        uint8_t second = static_cast<uint8_t>(phrase[2 * i + 1]);
        uint32_t key = static_cast<uint32_t>(static_cast<uint8_t>(phrase[2 * i])) << 8 | second;
        all_plain &=
            (CharacterSyllables[key] == index) & (second != 0) & put_syllable(line, &length, index);
    }
    line[length - 1] = '\r';
    line[length++] = '\n';
    *plain = all_plain;
    return length;
}

// build_line for a listing in UTF-8: each character converted as code_page_to_utf8 converts it,
// and a record is of the common kind at a glance also only when every pair is a character of the
// code page. The general path converts such a record's line alike.
size_t build_utf8_line(char* line, const uint8_t* index_bytes, const char* phrase, uint32_t count,
                       bool* plain) {
    size_t length = 0;
    bool all_plain = true;
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t index = stored_index(index_bytes, i);
        uint8_t first = static_cast<uint8_t>(phrase[2 * i]);
        uint8_t second = static_cast<uint8_t>(phrase[2 * i + 1]);
        uint32_t code_point = unicode_of_pair(first, second);
        all_plain &= (CharacterSyllables[static_cast<uint32_t>(first) << 8 | second] == index) &
                     (second != 0) & is_lead_byte(first) & (code_point != 0);
        length += utf8_encode(code_point, line + length);
    }
    line[length++] = '\t';
    for (uint32_t i = 0; i < count; ++i) {
        all_plain &= put_syllable(line, &length, stored_index(index_bytes, i), Utf8SyllableWords);
    }
    line[length - 1] = '\r';
    line[length++] = '\n';
    *plain = all_plain;
    return length;
}

// Lists the records that lie whole in the input buffer, with their phrase's block, as long as
// they are of the common kind (is_clean_record). Each line is built in the output buffer straight
// from the record's bytes; most records show their kind by the lookups that building the line
// makes anyway, and only the others are checked in full. A listing in UTF-8 takes only the records
// of the common kind at a glance, and leaves the others to the general path. The glance needs lead
// bytes: a character is then found in its list by a single lookup. The first record of another
// kind is left where it is, for read_phrase_record.
void dump_clean_records(Stream* input, Stream* output, bool utf8, uint64_t* offset,
                        uint64_t* records) {
    const uint8_t* data = input->buffer + input->start;
    const uint8_t* end = input->buffer + input->end;
    bool lead_bytes = has_lead_bytes();
    uint64_t listed = 0;
    for (;;) {
        size_t available = static_cast<size_t>(end - data);
        uint32_t size = whole_record_size(data, available);
        if (size == 0 || !phrase_block_readable(data, available)) {
            break;
        }
        uint32_t count = data[0];
        const char* phrase = reinterpret_cast<const char*>(data + 2 + count);
        char* line = reinterpret_cast<char*>(stream_reserve(output, UTF8_LINE_BYTES));
        bool plain = false;
        size_t length = utf8 ? build_utf8_line(line, data + 1, phrase, count, &plain)
                             : build_line(line, data + 1, phrase, count, &plain);
        if (!(plain && lead_bytes) && (utf8 || !is_clean_record(data))) {
            break;
        }
        stream_commit(output, length);
        data += size;
        ++listed;
    }
    size_t taken = static_cast<size_t>(data - (input->buffer + input->start));
    stream_skip(input, taken);
    *offset += taken;
    *records += listed;
}

// After a count of 0, which ends the records, the rest of the file may hold only zeros (a padded
// file); anything else there would be lost unsaid. False when there is.
bool tell_zero_count(Stream* input, const char* input_name, uint64_t offset) {
    uint64_t not_zero = 0;
    uint64_t unread = stream_count_unread(input, &not_zero);
    if (not_zero == 0) {
        return true;
    }
    char where[NUMBER_BYTES];
    char after[NUMBER_BYTES + 32];
    tell("%s: a count of 0 at byte %s ends the records: %s not listed (%s)\n", input_name,
         grouped_number(offset, where), bytes_after(unread, after),
         unread == 1 ? "it is not 0" : "they are not all 0");
    return false;
}

// Tells why reading ended before the end of the file; false when it did.
bool report_end(Stream* input, RecordStatus status, const char* input_name, uint64_t offset) {
    if (status == RECORD_ZERO_COUNT) {
        return tell_zero_count(input, input_name, offset);
    }
    if (status == RECORD_CUT_SHORT) {
        tell("%s: record at byte %" PRIu64 " is cut short by the end of the file\n", input_name,
             offset);
        return false;
    }
    if (status == RECORD_BAD_COUNT) {
        tell("%s: record at byte %" PRIu64 " has a count above 8: reading stops there\n",
             input_name, offset);
        return false;
    }
    return true;
}

}  // namespace

// The first record is read before the output is opened: a file whose very first record is damaged
// is no phrase file (a listing given in its place, say), and nothing could be listed from it.
int dump_phrases(const Options& options) {
    static Stream input;
    static Stream output;
    const char* input_file = options.input;
    const char* output_name = options.output;
    const char* input_name = shown_file_name(input_file, false);
    if (!open_input(&input, input_file, READ_BINARY)) {
        return 1;
    }
    PhraseRecord record = {};
    RecordStatus read = next_record(&input, &record);
    if (read != RECORD_READ && read != RECORD_END && read != RECORD_ZERO_COUNT) {
        report_end(&input, read, input_name, 0);
        return close_conversion(&input, input_file, nullptr, output_name, 1);
    }
    // A form of UTF-8 writes its own line ends; the listing in the code page has the text
    // stream's.
    bool utf8 = options.text.encoding == ENCODING_UTF8;
    if (!open_output(&input, &output, output_name, utf8 ? WRITE_BINARY : WRITE_TEXT,
                     OUTPUT_LISTING)) {
        return 1;
    }
    prepare_syllable_words();
    if (utf8 && options.text.form == FORM_LISTING) {
        prepare_utf8_syllable_words(options.text);
    }
    start_table_check();
    start_run_report();
    uint64_t offset = 0;
    uint64_t records = 0;
    uint64_t strangers = 0;
    uint64_t no_form = 0;
    // Without lead bytes, records go the general way until the code page has been warned about.
    bool warned = has_lead_bytes();
    for (; read == RECORD_READ; read = next_record(&input, &record)) {
        warn_code_page(input_name, offset, record, &warned);
        ListOutcome outcome = list_record(&output, record, options.text, input_name, offset);
        strangers += outcome == RECORD_LACKS_SYLLABLE || outcome == RECORD_NO_READING ? 1 : 0;
        no_form += outcome == RECORD_NO_FORM ? 1 : 0;
        check_phrase(record.text, record.char_count, record.indices, offset);
        offset += phrase_record_size(record.char_count);
        ++records;
        if (FastPaths && warned && (!utf8 || options.text.form == FORM_LISTING)) {
            dump_clean_records(&input, &output, utf8, &offset, &records);
        }
    }
    int status = strangers == 0 && no_form == 0 ? 0 : 1;
    status = report_end(&input, read, input_name, offset) ? status : 1;
    tell_strangers(input_name, strangers, records);
    tell_no_form(input_name, no_form, records);
    tell_table_check(input_name, records, "in the record at byte %s", strangers);
    return close_conversion(&input, input_file, &output, output_name, status);
}
