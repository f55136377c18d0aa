// Buffered file streams with the run-time's text mode done in one portable place.
//
// Every file is opened in binary; a text stream translates as the programs' original run-time did:
// reading, a CR directly followed by an LF reads as one LF, any other CR stays a CR, and a byte
// 0x1A ends the input; writing, every LF reaches the file as CR LF. The end-of-file and error
// indicators behave as those of the standard streams: they are set by a read that finds nothing.
//
// A text stream opened READ_TEXT_LINES is read only line by line, and its CR LF are turned into LF
// as each line is read rather than block by block: the lines not yet read can be handed out as
// they stand in the file (stream_raw_lines), for a reader that takes each line's CR LF itself.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>

enum StreamMode : uint8_t { READ_TEXT, READ_TEXT_LINES, READ_BINARY, WRITE_TEXT, WRITE_BINARY };

#ifndef PHRASETOOLS_STREAM_BUFFER_BYTES
#error "PHRASETOOLS_STREAM_BUFFER_BYTES must give the size of a stream's buffer"
#endif

// Bytes read or written at a time. A build setting: a build with a tiny buffer makes every line,
// record and CR of the tests meet a refill somewhere. Whoever builds in place in the buffer
// asserts that what it reserves fits.
const size_t STREAM_BUFFER_BYTES = PHRASETOOLS_STREAM_BUFFER_BYTES;

struct Stream {
    FILE* file;
    bool text;
    bool writing;
    bool source_done;  // nothing more comes from the file: its end, a 0x1A, or a failed read
    bool source_failed;
    bool pending_cr;  // a block ended in CR; the next block tells whether an LF follows it
    bool eof;
    bool error;
    bool nul_free;          // reading: the bytes in buffer hold no NUL
    bool by_lines;          // READ_TEXT_LINES: line ends are translated as each line is read
    bool inside_line;       // reading: the last piece handed out did not end its line
    bool standard;          // standard input or output ("-"), which is not closed
    bool stopped;           // reading: a byte 0x1A ended the text before the file's end
    int error_number;       // errno of the first failure
    size_t start;           // reading: next byte to hand out
    size_t end;             // reading: end of the bytes in buffer; writing: bytes waiting
    size_t raw_from;        // READ_TEXT_LINES: the bytes from here to end are not translated yet
    uint64_t source_bytes;  // reading: bytes taken from the file so far
    uint64_t stop_offset;   // stopped: where in the file the 0x1A stands
    uint64_t unread;        // stopped: bytes after the 0x1A in its block
    uint64_t unread_not_zero;
    uint8_t buffer[STREAM_BUFFER_BYTES];
};

// Opens name, or standard input or output for "-"; false (with errno set by the system) when it
// cannot be opened.
bool stream_open(Stream* stream, const char* name, StreamMode mode);

// Opens name as stream_open does, but only a file that is no directory: false otherwise, with
// errno EISDIR for a directory on every system (POSIX opens one and fails only at its first read;
// Windows refuses it with a mere "Permission denied").
bool stream_open_file(Stream* stream, const char* name, StreamMode mode);

// Next byte, or -1 when none is left (and then the end-of-file or error indicator is set).
int32_t stream_getc(Stream* stream);

// Reads as fgets does: bytes up to and including the first LF, at most size - 1 of them, then a
// NUL. Returns the number of bytes read; 0 when not a single byte could be read.
size_t stream_read_line(Stream* stream, char* line, size_t size);

// Whether the bytes at start are not translated yet (in a READ_TEXT_LINES stream): a line not yet
// begun, or the rest of one in a block read since.
inline bool stream_untranslated_ahead(const Stream* stream) {
    return stream->by_lines && stream->start == stream->raw_from;
}

// Whether a READ_TEXT_LINES stream stands at a line not yet begun, its bytes untranslated.
inline bool stream_at_raw_line(const Stream* stream) {
    return stream_untranslated_ahead(stream) && !stream->inside_line;
}

// For stream_next_line: translates the line at start of a READ_TEXT_LINES stream in place, and
// reads the next piece when no LF stands within its reach in the buffer.
void stream_translate_next_line(Stream* stream);
size_t stream_next_line_slowly(Stream* stream, char* spare, size_t size, const char** line);

// Reads the next piece of a line as stream_read_line does, without copying it where it lies whole
// in the buffer: *line then points into the buffer, and otherwise into spare (size bytes), which
// receives it as stream_read_line would. The piece is not NUL-terminated and stays valid until
// the next read. Returns its length; 0 when not a single byte could be read.
inline size_t stream_next_line(Stream* stream, char* spare, size_t size, const char** line) {
    if (stream_untranslated_ahead(stream) && stream->start < stream->end) {
        stream_translate_next_line(stream);
    }
    size_t limit = stream->end - stream->start;
    limit = limit < size - 1 ? limit : size - 1;
    const uint8_t* from = stream->buffer + stream->start;
    const void* newline = limit > 0 ? memchr(from, '\n', limit) : nullptr;
    if (newline == nullptr) {
        return stream_next_line_slowly(stream, spare, size, line);
    }
    size_t take = static_cast<size_t>(static_cast<const uint8_t*>(newline) - from) + 1;
    stream->start += take;
    stream->inside_line = false;
    *line = reinterpret_cast<const char*>(from);
    return take;
}

// The bytes ahead of a READ_TEXT_LINES stream as they stand in the file, CR LF untranslated, as
// far as they are in the buffer: their count (0 when nothing is left in it), and *data set to
// them. Only for a stream at a line not yet begun (stream_at_raw_line): inside a line, part of
// the bytes ahead is translated already. stream_skip_raw passes over whole lines of them; the
// lines are then read, in the file's own form, by the caller.
inline size_t stream_raw_lines(const Stream* stream, const uint8_t** data) {
    assert(stream_at_raw_line(stream));
    *data = stream->buffer + stream->start;
    return stream->end - stream->start;
}

// Marks the bytes from start on as untranslated, which they are only at a line not yet begun:
// called inside a line, it would have the line's CR LF translated twice.
inline void stream_skip_raw(Stream* stream, size_t length) {
    assert(stream_at_raw_line(stream));
    assert(length <= stream->end - stream->start);
    assert(length == 0 || stream->buffer[stream->start + length - 1] == '\n');
    stream->start += length;
    stream->raw_from = stream->start;
}

// The bytes in the buffer, read first when it is empty, as they stand (a READ_TEXT_LINES stream's
// untranslated), without passing over them: their count, *data set to them, and *more telling
// whether the input goes on after them.
size_t stream_look_ahead(Stream* stream, const uint8_t** data, bool* more);

// Bytes of the file that reading leaves unread, and how many of them are not 0: after a 0x1A that
// ended a text stream, or after the last byte handed out. Reads them to count them; call once
// reading is over.
uint64_t stream_count_unread(Stream* stream, uint64_t* not_zero);

// Reads up to length bytes as fread does; returns the number read.
size_t stream_read(Stream* stream, void* data, size_t length);

// The bytes that can be read next without a copy: refills the buffer when it is empty, and
// returns how many bytes stand at *data (0 at the end). stream_skip passes over them.
size_t stream_peek(Stream* stream, const uint8_t** data);
inline void stream_skip(Stream* stream, size_t length) {
    stream->start += length;
}

void stream_write_slowly(Stream* stream, const void* data, size_t length);

// Writes length bytes; a text stream writes every LF as CR LF. Small binary writes that fit the
// buffer, the common case, are copied in place.
inline void stream_write(Stream* stream, const void* data, size_t length) {
    if (!stream->text && STREAM_BUFFER_BYTES - stream->end >= length) {
        memcpy(stream->buffer + stream->end, data, length);
        stream->end += length;
        return;
    }
    stream_write_slowly(stream, data, length);
}

void stream_make_room(Stream* stream);

// Room for length bytes (at most STREAM_BUFFER_BYTES) at the end of the buffer, made by writing out
// what waits when it is short: the caller puts the bytes there as the file is to hold them, and
// stream_commit adds them. Building output in place spares a copy.
inline uint8_t* stream_reserve(Stream* stream, size_t length) {
    assert(length <= STREAM_BUFFER_BYTES);
    if (STREAM_BUFFER_BYTES - stream->end < length) {
        stream_make_room(stream);
    }
    return stream->buffer + stream->end;
}

inline void stream_commit(Stream* stream, size_t length) {
    stream->end += length;
}

// Closes the stream; false when a write, the flush or the close failed.
bool stream_close(Stream* stream);

// Text of the system's message for the stream's first failure.
const char* stream_error_text(const Stream* stream);
