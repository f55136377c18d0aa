#include "phrase/phrase_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/messages.h"

namespace {

RecordStatus short_read(const Stream* input) {
    return input->error ? RECORD_READ_ERROR : RECORD_CUT_SHORT;
}

// Fills record from the index bytes (high bits, then the low bytes) and the 2 * count bytes of the
// phrase, which may already stand in record->text.
void unpack_record(uint8_t count, const uint8_t* index_bytes, const uint8_t* phrase,
                   PhraseRecord* record) {
    record->char_count = count;
    for (uint32_t i = 0; i < count; ++i) {
        record->indices[i] = stored_index(index_bytes, i);
    }
    memmove(record->text, phrase, 2u * count);
    record->text[2 * count] = '\0';
}

}  // namespace

void fail_record_precondition(const char* what, uint32_t value) {
    tell("write_phrase_record: %s %u out of range\n", what, value);
    abort();
}

RecordStatus read_phrase_record_slowly(Stream* input, PhraseRecord* record) {
    // Records near the buffer's end are still taken from the buffer when they lie whole in it.
    const uint8_t* data = nullptr;
    size_t available = stream_peek(input, &data);
    uint32_t size = whole_record_size(data, available);
    if (size != 0) {
        unpack_record(data[0], data + 1, data + 2 + data[0], record);
        stream_skip(input, size);
        return RECORD_READ;
    }
    return read_phrase_record_in_parts(input, record);
}

RecordStatus read_phrase_record_in_parts(Stream* input, PhraseRecord* record) {
    uint8_t count = 0;
    if (stream_read(input, &count, 1) != 1) {
        return input->error ? RECORD_READ_ERROR : RECORD_END;
    }
    if (count == 0) {
        return RECORD_ZERO_COUNT;
    }
    if (count > MAX_PHRASE_CHARS) {
        return RECORD_BAD_COUNT;
    }
    uint8_t index_bytes[1 + MAX_PHRASE_CHARS];
    if (stream_read(input, index_bytes, 1u + count) != 1u + count) {
        return short_read(input);
    }
    if (stream_read(input, record->text, 2u * count) != 2u * count) {
        return short_read(input);
    }
    uint8_t trailer[2];
    if (stream_read(input, trailer, sizeof trailer) != sizeof trailer) {
        return short_read(input);
    }
    unpack_record(count, index_bytes, reinterpret_cast<const uint8_t*>(record->text), record);
    return RECORD_READ;
}
