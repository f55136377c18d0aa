// The binary phrase file: records packed one after the other, nothing before, between or after.
//
// A record of n characters (1 to 8) is 4 + 3n bytes: the count n; one byte holding bit 8 of each
// syllable index (bit i for index i); the low 8 bits of the n indices; the 2n bytes of the phrase;
// a 16-bit trailer written as 0 and never read for its value.
#pragma once

#include <cstdint>
#include <cstring>

#include "platform/stream.h"

const uint32_t MAX_PHRASE_CHARS = 8;  // the high-bits byte has room for eight indices
const uint16_t MAX_STORED_INDEX = 511;

struct PhraseRecord {
    uint8_t char_count;
    uint16_t indices[MAX_PHRASE_CHARS];
    char text[2 * MAX_PHRASE_CHARS + 1];  // the phrase and a NUL after it
};

enum RecordStatus : uint8_t {
    RECORD_READ,        // a whole record was read
    RECORD_END,         // the end of the file
    RECORD_ZERO_COUNT,  // a count byte of 0, which ends the records
    RECORD_CUT_SHORT,   // the file ends inside the record
    RECORD_BAD_COUNT,   // a count above 8: the record cannot be held
    RECORD_READ_ERROR,  // the file could not be read
};

inline uint32_t phrase_record_size(uint32_t char_count) {
    return 4 + 3 * char_count;
}

const uint32_t MAX_RECORD_BYTES = 4 + 3 * MAX_PHRASE_CHARS;
static_assert(MAX_RECORD_BYTES <= STREAM_BUFFER_BYTES, "a record is built in an output buffer");

// The size of the record at data when it lies whole in the available bytes with a count of 1 to
// 8; 0 when it does not.
inline uint32_t whole_record_size(const uint8_t* data, size_t available) {
    uint32_t count = available > 0 ? data[0] : 0;
    return count >= 1 && count <= MAX_PHRASE_CHARS && available >= phrase_record_size(count)
               ? phrase_record_size(count)
               : 0;
}

// The phrase of a record is taken and put as one block of the longest phrase's bytes, whatever its
// length: after the count, high bits and low bytes, and before the trailer.
const uint32_t PHRASE_BLOCK_BYTES = 2 * MAX_PHRASE_CHARS;
static_assert(2 + MAX_PHRASE_CHARS + PHRASE_BLOCK_BYTES + 2 <= MAX_RECORD_BYTES,
              "a record being built has room for the phrase's block");

// Whether the available bytes hold the phrase's block of the record at data, so that its phrase
// can be taken as one block whatever its length.
inline bool phrase_block_readable(const uint8_t* data, size_t available) {
    return available >= 2u + data[0] + PHRASE_BLOCK_BYTES;
}

// Index i of a record, from its index bytes: the byte of high bits, then the low bytes.
inline uint16_t stored_index(const uint8_t* index_bytes, uint32_t i) {
    return static_cast<uint16_t>(((index_bytes[0] >> i) & 1) << 8 | index_bytes[1 + i]);
}

// Reports a call of write_phrase_record that breaks its rules and stops the program.
[[noreturn]] void fail_record_precondition(const char* what, uint32_t value);

// A record can be put together where the stream will write it from, as its indices are found:
// begin_phrase_record makes room for the largest record, set_record_index puts each index, the
// caller copies the phrase to phrase_record_text, and end_phrase_record completes and adds it.
// Until then nothing is written, so a caller may drop a record half made. An index out of 1 to
// 511 or a count out of 1 to 8 is a caller's fault and stops the program, rather than writing a
// record that names other syllables. The high bits are gathered apart from the bytes, so that
// setting an index never waits for the last one to reach memory.
struct RecordBuilder {
    uint8_t* bytes;
    uint32_t high_bits;
};

inline RecordBuilder begin_phrase_record(Stream* output) {
    return {stream_reserve(output, MAX_RECORD_BYTES), 0};
}

inline void set_record_index(RecordBuilder* record, uint32_t i, uint16_t index) {
    if (index < 1 || index > MAX_STORED_INDEX) {
        fail_record_precondition("syllable index", index);
    }
    record->bytes[2 + i] = static_cast<uint8_t>(index & 0xFF);
    record->high_bits |= static_cast<uint32_t>(index >> 8) << i;
}

// Where the phrase goes; there is room for its block whatever the count.
inline uint8_t* phrase_record_text(const RecordBuilder& record, uint32_t char_count) {
    return record.bytes + 2 + char_count;
}

inline void end_phrase_record(Stream* output, const RecordBuilder& record, uint32_t char_count) {
    if (char_count < 1 || char_count > MAX_PHRASE_CHARS) {
        fail_record_precondition("character count", char_count);
    }
    record.bytes[0] = static_cast<uint8_t>(char_count);
    record.bytes[1] = static_cast<uint8_t>(record.high_bits);
    uint8_t* trailer = phrase_record_text(record, char_count) + 2 * char_count;
    trailer[0] = 0;
    trailer[1] = 0;
    stream_commit(output, phrase_record_size(char_count));
}

// Appends the record of a phrase of char_count characters (1 to 8) whose indices are 1 to 511;
// the first 2 * char_count bytes of text are written.
inline void write_phrase_record(Stream* output, uint32_t char_count, const char* text,
                                const uint16_t* indices) {
    if (char_count < 1 || char_count > MAX_PHRASE_CHARS) {
        fail_record_precondition("character count", char_count);
    }
    RecordBuilder record = begin_phrase_record(output);
    for (uint32_t i = 0; i < char_count; ++i) {
        set_record_index(&record, i, indices[i]);
    }
    memcpy(phrase_record_text(record, char_count), text, 2 * char_count);
    end_phrase_record(output, record, char_count);
}

RecordStatus read_phrase_record_slowly(Stream* input, PhraseRecord* record);

// Reads the next record by the four reads of its parts: the count, the index bytes, the phrase
// and the trailer. The general way, which the quicker ones below shortcut.
RecordStatus read_phrase_record_in_parts(Stream* input, PhraseRecord* record);

// Reads the next record. Most lie whole in the stream's buffer, with their phrase's block: those
// are taken from there, the phrase as a block of which only the bytes before the NUL put after it
// count.
inline RecordStatus read_phrase_record(Stream* input, PhraseRecord* record) {
    size_t available = input->end - input->start;
    const uint8_t* data = input->buffer + input->start;
    uint32_t size = whole_record_size(data, available);
    if (size == 0 || !phrase_block_readable(data, available)) {
        return read_phrase_record_slowly(input, record);
    }
    uint32_t count = data[0];
    record->char_count = static_cast<uint8_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        record->indices[i] = stored_index(data + 1, i);
    }
    static_assert(sizeof record->text >= PHRASE_BLOCK_BYTES, "the block fits the record's text");
    memcpy(record->text, data + 2 + count, PHRASE_BLOCK_BYTES);
    record->text[2 * count] = '\0';
    input->start += size;
    return RECORD_READ;
}
