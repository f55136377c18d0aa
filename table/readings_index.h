// The readings of whole phrases that phrase_from_chars takes from the files a user trusts: per
// phrase (its characters in the code page) the syllable index of each character, found by the
// whole phrase.
//
// The files' text is kept in one buffer, read whole at start-up, and each reading is packed over
// the bytes of its own line, which always has room for it: the n indices, two bytes each, then
// the phrase's 2n bytes (a line of n characters has a blank and a letter at least for each of
// its n syllables). A table of 32-bit slots, open addressing, finds them: per slot the place of
// a reading in the buffer and a few bits of its phrase's hash. Nothing is allocated per phrase.
//
// The first file that holds a phrase answers for it: a later file's readings of a phrase already
// held are not kept. Of one file's readings of a phrase, each distinct one is kept once, up to
// MAX_KEPT_READINGS.
#pragma once

#include <cstddef>
#include <cstdint>

#include "phrase/phrase_record.h"

const uint32_t MAX_READINGS_FILES_KEPT = 8;
const uint32_t MAX_KEPT_READINGS = 8;

// A slot holds a reading's place (from 1) in 27 bits: the files may hold this many bytes.
const size_t MAX_READINGS_TEXT_BYTES = (size_t{1} << 27) - 2;

// Bytes kept after the text, so that the word loads of the last line stay inside the buffer.
const size_t READINGS_TEXT_PADDING = 16;

struct ReadingsIndex {
    char* text;  // the files' bytes, one after the other
    size_t length;
    size_t capacity;  // of text, the padding not counted
    uint32_t* slots;
    uint32_t slot_mask;  // the count of slots less one; 0 without readings
    uint32_t file_count;
    size_t file_start[MAX_READINGS_FILES_KEPT + 1];  // where each file's text begins
    uint64_t kept;                                   // readings in the slots
};

extern ReadingsIndex Readings;

// Whether the readings were indexed (phrase_from_chars ran with --readings).
inline bool readings_indexed() {
    return Readings.slot_mask != 0;
}

// Room for at least more bytes after the text, at Readings.text + Readings.length; false, with
// nothing changed, when there is no memory for it or the text would grow past
// MAX_READINGS_TEXT_BYTES.
bool reserve_readings_text(size_t more);

// Marks the start of the next file's text (at Readings.length).
void begin_readings_file();

// Makes the slots for the text read, whose lines number at most lines; false when there is no
// memory for them.
bool start_readings_slots(uint64_t lines);

enum ReadingKept : uint8_t {
    READING_KEPT,
    READING_REPEATED,      // the file gave this reading of the phrase before
    READING_HELD_ALREADY,  // an earlier file holds the phrase, and answers for it
    READING_OVER_KEPT,     // the file has MAX_KEPT_READINGS other readings of the phrase
};

// Keeps the reading that the line of file (from 0) at Readings.text + at gives: the phrase of
// char_count characters (its 2n bytes at phrase, in the line or elsewhere) and its indices, packed
// over the line's own place, which has 4n bytes at least. The files are kept in their order.
ReadingKept keep_reading(uint32_t file, size_t at, const char* phrase, uint32_t char_count,
                         const uint16_t* indices);

// The readings of a phrase, in the order of the file's lines, and the file they come from.
struct PhraseReadings {
    uint32_t count;  // 0 when no file holds the phrase
    uint32_t file;   // from 0, in the order the files were given
    const char* packed[MAX_KEPT_READINGS];
};

// The index of character i of a reading as packed (the first index shares its two bytes with the
// count of characters, above the 9 bits of an index).
inline uint16_t reading_index(const char* packed, uint32_t i) {
    return static_cast<uint16_t>(
        (static_cast<uint8_t>(packed[2 * i]) | static_cast<uint8_t>(packed[2 * i + 1]) << 8) &
        MAX_STORED_INDEX);
}

// Finds the readings of the phrase of char_count characters (its 2n bytes at phrase) through the
// slots of its hash.
PhraseReadings find_readings(const char* phrase, uint32_t char_count);

// The same by a walk over every slot: the general path's answer, to be checked against.
PhraseReadings find_readings_direct(const char* phrase, uint32_t char_count);

// Whether the packed indices of a reading are the count indices given.
bool is_reading(const char* packed, const uint16_t* indices, uint32_t count);

// Frees the text and the slots, as before the first file.
void clear_readings();
