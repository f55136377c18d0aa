#include "platform/stream.h"

#include <cerrno>
#include <cstring>

#include "platform/system.h"

namespace {

const uint8_t CTRL_Z = 0x1A;

void note_failure(Stream* stream) {
    if (stream->error_number == 0) {
        stream->error_number = errno != 0 ? errno : EIO;
    }
}

// Turns CR LF into LF in the length bytes at bytes, in place; returns their new length. A CR at
// the end stays a CR: fill holds back a block's last CR until the next block shows what follows.
size_t translate_line_ends(uint8_t* bytes, size_t length) {
    const void* cr = memchr(bytes, '\r', length);
    size_t out = cr != nullptr ? static_cast<const uint8_t*>(cr) - bytes : length;
    size_t in = out;
    while (in < length) {
        if (bytes[in] == '\r') {
            if (in + 1 < length && bytes[in + 1] == '\n') {
                bytes[out++] = '\n';
                in += 2;
                continue;
            }
            bytes[out++] = '\r';
            in += 1;
            continue;
        }
        const void* next = memchr(bytes + in, '\r', length - in);
        size_t stop = next != nullptr ? static_cast<const uint8_t*>(next) - bytes : length;
        memmove(bytes + out, bytes + in, stop - in);
        out += stop - in;
        in = stop;
    }
    return out;
}

uint64_t count_not_zero(const uint8_t* bytes, size_t length) {
    uint64_t count = 0;
    for (size_t i = 0; i < length; ++i) {
        count += bytes[i] != 0 ? 1 : 0;
    }
    return count;
}

// Translates all that is not translated yet of a READ_TEXT_LINES stream's buffer.
void translate_rest(Stream* stream) {
    size_t length =
        translate_line_ends(stream->buffer + stream->raw_from, stream->end - stream->raw_from);
    stream->end = stream->raw_from + length;
    stream->raw_from = stream->end;
}

// Refills the read buffer; false when no byte is left, with the indicator of the reason set.
bool fill(Stream* stream) {
    stream->start = 0;
    stream->end = 0;
    size_t length = 0;
    if (!stream->source_done) {
        if (stream->pending_cr) {
            stream->buffer[0] = '\r';
            stream->pending_cr = false;
            length = 1;
        }
        size_t wanted = STREAM_BUFFER_BYTES - length;
        // buffer[0] is the CR held back from the block before, when there is one.
        uint64_t block_offset = stream->source_bytes - length;
        size_t got = fread(stream->buffer + length, 1, wanted, stream->file);
        stream->source_bytes += got;
        if (got < wanted) {
            stream->source_done = true;
            if (ferror(stream->file)) {
                stream->source_failed = true;
                note_failure(stream);
            }
        }
        length += got;
        if (stream->text) {
            const void* ctrl_z = memchr(stream->buffer, CTRL_Z, length);
            if (ctrl_z != nullptr) {
                size_t at = static_cast<const uint8_t*>(ctrl_z) - stream->buffer;
                stream->stopped = true;
                stream->stop_offset = block_offset + at;
                stream->unread = length - at - 1;
                stream->unread_not_zero = count_not_zero(stream->buffer + at + 1, length - at - 1);
                length = at;
                stream->source_done = true;
            }
            if (length > 0 && stream->buffer[length - 1] == '\r' && !stream->source_done) {
                stream->pending_cr = true;
                --length;
            }
            if (!stream->by_lines) {
                length = translate_line_ends(stream->buffer, length);
            }
        }
    }
    stream->end = length;
    stream->raw_from = 0;
    // One look at the whole block spares every line of it a search for a NUL.
    stream->nul_free = memchr(stream->buffer, '\0', length) == nullptr;
    if (length == 0) {
        if (stream->source_failed) {
            stream->error = true;
        } else {
            stream->eof = true;
        }
        return false;
    }
    return true;
}

bool available(Stream* stream) {
    return stream->start < stream->end || fill(stream);
}

// available for a reader of bytes rather than lines: all that is in the buffer is translated.
bool available_translated(Stream* stream) {
    if (!available(stream)) {
        return false;
    }
    if (stream->by_lines && stream->raw_from < stream->end) {
        translate_rest(stream);
    }
    return true;
}

// Text for standard output is the run's text, which the platform shows a console as characters.
bool write_out(Stream* stream) {
    if (stream->standard && stream->text) {
        return platform_write_output(reinterpret_cast<const char*>(stream->buffer), stream->end);
    }
    return fwrite(stream->buffer, 1, stream->end, stream->file) == stream->end;
}

void flush(Stream* stream) {
    if (stream->end > 0 && !stream->error && !write_out(stream)) {
        stream->error = true;
        note_failure(stream);
    }
    stream->end = 0;
}

void put_bytes(Stream* stream, const uint8_t* data, size_t length) {
    while (length > 0) {
        if (stream->end == STREAM_BUFFER_BYTES) {
            flush(stream);
        }
        size_t room = STREAM_BUFFER_BYTES - stream->end;
        size_t take = length < room ? length : room;
        memcpy(stream->buffer + stream->end, data, take);
        stream->end += take;
        data += take;
        length -= take;
    }
}

}  // namespace

bool stream_open(Stream* stream, const char* name, StreamMode mode) {
    bool writing = mode == WRITE_TEXT || mode == WRITE_BINARY;
    bool standard = name[0] == '-' && name[1] == '\0';
    FILE* file = standard ? platform_standard_stream(writing) : platform_open_file(name, writing);
    if (file == nullptr) {
        return false;
    }
    // The stream does its own buffering: the file's own buffer would only copy every byte twice.
    // Standard output keeps its own, which the echo and the listing then share in turn.
    if (!standard) {
        setvbuf(file, nullptr, _IONBF, 0);
    }
    stream->standard = standard;
    stream->file = file;
    stream->text = mode == READ_TEXT || mode == READ_TEXT_LINES || mode == WRITE_TEXT;
    stream->by_lines = mode == READ_TEXT_LINES;
    stream->writing = writing;
    stream->source_done = false;
    stream->source_failed = false;
    stream->pending_cr = false;
    stream->eof = false;
    stream->error = false;
    stream->nul_free = true;
    stream->inside_line = false;
    stream->error_number = 0;
    stream->start = 0;
    stream->end = 0;
    stream->raw_from = 0;
    stream->stopped = false;
    stream->source_bytes = 0;
    stream->stop_offset = 0;
    stream->unread = 0;
    stream->unread_not_zero = 0;
    return true;
}

bool stream_open_file(Stream* stream, const char* name, StreamMode mode) {
    if (stream_open(stream, name, mode)) {
        if (platform_identity_of_open_file(stream->file).kind != FILE_DIRECTORY) {
            return true;
        }
        stream_close(stream);
        errno = EISDIR;
        return false;
    }
    int error = errno;
    errno = platform_identity_of_name(name).kind == FILE_DIRECTORY ? EISDIR : error;
    return false;
}

int32_t stream_getc(Stream* stream) {
    if (!available_translated(stream)) {
        return -1;
    }
    return stream->buffer[stream->start++];
}

size_t stream_read_line(Stream* stream, char* line, size_t size) {
    size_t count = 0;
    while (count + 1 < size && available(stream)) {
        if (stream_untranslated_ahead(stream)) {
            stream_translate_next_line(stream);
        }
        size_t take = stream->end - stream->start;
        if (take > size - 1 - count) {
            take = size - 1 - count;
        }
        const uint8_t* from = stream->buffer + stream->start;
        const void* newline = memchr(from, '\n', take);
        if (newline != nullptr) {
            take = static_cast<const uint8_t*>(newline) - from + 1;
        }
        memcpy(line + count, from, take);
        stream->start += take;
        count += take;
        if (newline != nullptr) {
            break;
        }
    }
    line[count] = '\0';
    if (count > 0) {
        stream->inside_line = line[count - 1] != '\n';
    }
    return count;
}

// The line at start, up to its first LF, is translated where it lies: a CR right before that LF is
// dropped by moving the bytes before it up by one. Without an LF in the buffer, all of the rest is
// translated.
void stream_translate_next_line(Stream* stream) {
    uint8_t* from = stream->buffer + stream->start;
    const void* found = memchr(from, '\n', stream->end - stream->start);
    if (found == nullptr) {
        translate_rest(stream);
        return;
    }
    size_t feed = static_cast<size_t>(static_cast<const uint8_t*>(found) - stream->buffer);
    if (feed > stream->start && stream->buffer[feed - 1] == '\r') {
        memmove(from + 1, from, feed - 1 - stream->start);
        ++stream->start;
    }
    stream->raw_from = feed + 1;
}

// No LF stands within the piece's reach in the buffer: a full piece is taken where it lies, a
// shorter rest is gathered across the refill.
size_t stream_next_line_slowly(Stream* stream, char* spare, size_t size, const char** line) {
    if (stream->end - stream->start >= size - 1) {
        *line = reinterpret_cast<const char*>(stream->buffer + stream->start);
        stream->start += size - 1;
        stream->inside_line = true;
        return size - 1;
    }
    *line = spare;
    return stream_read_line(stream, spare, size);
}

size_t stream_peek(Stream* stream, const uint8_t** data) {
    if (!available_translated(stream)) {
        return 0;
    }
    *data = stream->buffer + stream->start;
    return stream->end - stream->start;
}

size_t stream_look_ahead(Stream* stream, const uint8_t** data, bool* more) {
    available(stream);
    *data = stream->buffer + stream->start;
    *more = !stream->source_done || stream->pending_cr;
    return stream->end - stream->start;
}

uint64_t stream_count_unread(Stream* stream, uint64_t* not_zero) {
    uint64_t unread = stream->unread;
    *not_zero = stream->unread_not_zero;
    if (!stream->stopped) {
        unread = stream->end - stream->start;
        *not_zero = count_not_zero(stream->buffer + stream->start, unread);
        if (stream->pending_cr) {
            ++unread;
            ++*not_zero;
        }
    }
    stream->start = stream->end = 0;
    stream->pending_cr = false;
    // The buffer is not needed any more: the rest of the file passes through it.
    while (!stream->source_done || stream->stopped) {
        size_t got = fread(stream->buffer, 1, STREAM_BUFFER_BYTES, stream->file);
        unread += got;
        *not_zero += count_not_zero(stream->buffer, got);
        if (got < STREAM_BUFFER_BYTES) {
            if (ferror(stream->file)) {
                stream->error = true;
                note_failure(stream);
            }
            break;
        }
    }
    stream->source_done = true;
    stream->stopped = false;
    return unread;
}

size_t stream_read(Stream* stream, void* data, size_t length) {
    if (!stream->by_lines && stream->end - stream->start >= length) {
        memcpy(data, stream->buffer + stream->start, length);
        stream->start += length;
        return length;
    }
    uint8_t* to = static_cast<uint8_t*>(data);
    size_t count = 0;
    while (count < length && available_translated(stream)) {
        size_t take = stream->end - stream->start;
        if (take > length - count) {
            take = length - count;
        }
        memcpy(to + count, stream->buffer + stream->start, take);
        stream->start += take;
        count += take;
    }
    return count;
}

void stream_make_room(Stream* stream) {
    flush(stream);
}

void stream_write_slowly(Stream* stream, const void* data, size_t length) {
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    if (!stream->text) {
        put_bytes(stream, bytes, length);
        return;
    }
    static const uint8_t CR_LF[2] = {'\r', '\n'};
    while (length > 0) {
        const void* newline = memchr(bytes, '\n', length);
        size_t run = newline != nullptr ? static_cast<const uint8_t*>(newline) - bytes : length;
        put_bytes(stream, bytes, run);
        if (newline == nullptr) {
            return;
        }
        put_bytes(stream, CR_LF, 2);
        bytes += run + 1;
        length -= run + 1;
    }
}

bool stream_close(Stream* stream) {
    if (stream->writing) {
        flush(stream);
    }
    // Standard input and output stay open for the rest of the program.
    int closed =
        stream->standard ? fflush(stream->file) | ferror(stream->file) : fclose(stream->file);
    if (closed != 0 && !stream->error) {
        stream->error = true;
        note_failure(stream);
    }
    stream->file = nullptr;
    return !stream->error;
}

const char* stream_error_text(const Stream* stream) {
    return strerror(stream->error_number);
}
