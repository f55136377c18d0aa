#include "platform/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "tests/test_support.h"

namespace {

// A stream reading a scratch file of the given bytes.
std::unique_ptr<Stream> open_bytes(const std::string& bytes, StreamMode mode) {
    std::string path = scratch_path("lines.txt");
    write_file(path, bytes);
    auto stream = std::make_unique<Stream>();
    EXPECT_TRUE(stream_open(stream.get(), path.c_str(), mode));
    return stream;
}

// Reads a whole text file line by line as fgets would, 1000 bytes at a time.
std::vector<std::string> read_lines(const std::string& bytes, bool* eof_after_last) {
    std::unique_ptr<Stream> stream = open_bytes(bytes, READ_TEXT);
    std::vector<std::string> lines;
    char line[1000];
    while (!stream->eof) {
        size_t length = stream_read_line(stream.get(), line, sizeof line);
        if (length > 0) {
            lines.emplace_back(line, length);
            *eof_after_last = stream->eof;
        }
    }
    EXPECT_FALSE(stream->error);
    stream_close(stream.get());
    return lines;
}

struct TextCase {
    std::string bytes;
    std::vector<std::string> lines;
    bool eof_with_last_line;  // the read that gave the last line also set end of file
};

TEST(Stream, TextModeReadsLikeTheRunTime) {
    const TextCase cases[] = {
        {"ab\r\ncd\r\n", {"ab\n", "cd\n"}, false},
        {"ab\ncd", {"ab\n", "cd"}, true},
        {"a\rb\r\r\n", {"a\rb\r\n"}, false},
        {"ab\r", {"ab\r"}, true},
        {"ab\x1A"
         "cd\nef\n",
         {"ab"},
         true},
        {"ab\r\x1A\n", {"ab\r"}, true},
        {"\x1A", {}, false},
        {"", {}, false},
        {std::string("a\0b\n", 4), {std::string("a\0b\n", 4)}, false},
        {std::string(1500, 'x') + "\n",
         {std::string(999, 'x'), std::string(501, 'x') + "\n"},
         false},
    };
    for (const TextCase& c : cases) {
        bool eof_after_last = false;
        EXPECT_EQ(read_lines(c.bytes, &eof_after_last), c.lines) << c.bytes;
        if (!c.lines.empty()) {
            EXPECT_EQ(eof_after_last, c.eof_with_last_line) << c.bytes;
        }
    }
}

TEST(Stream, CrLfSplitAcrossBlocksReadsAsOneLineFeed) {
    for (size_t shift = 0; shift < 3; ++shift) {
        std::string first(STREAM_BUFFER_BYTES - 1 - shift, 'a');
        std::string bytes = first + "\r\nb\r\n";
        bool eof_after_last = false;
        std::vector<std::string> lines = read_lines(bytes, &eof_after_last);
        std::string joined;
        for (const std::string& line : lines) {
            joined += line;
        }
        EXPECT_EQ(joined, first + "\nb\n") << shift;
    }
}

// Reads a file as the compilers do: where the lines ahead are handed out as they stand in the file,
// takes now and then a whole line of them itself, up to its LF, a CR before the LF dropped (a line
// of at most 999 bytes so); otherwise reads the next piece of at most 999 bytes line by line.
std::vector<std::string> read_lines_as_compilers(const std::string& bytes, std::mt19937* random) {
    std::unique_ptr<Stream> stream = open_bytes(bytes, READ_TEXT_LINES);
    std::vector<std::string> lines;
    char spare[1000];
    while (!stream->eof && !stream->error) {
        const uint8_t* data = nullptr;
        size_t raw = stream_at_raw_line(stream.get()) ? stream_raw_lines(stream.get(), &data) : 0;
        const void* feed = raw > 0 ? memchr(data, '\n', raw) : nullptr;
        if (feed != nullptr && (*random)() % 4 != 0) {
            size_t taken = static_cast<const uint8_t*>(feed) - data + 1;
            std::string line(reinterpret_cast<const char*>(data), taken);
            if (taken >= 2 && line[taken - 2] == '\r') {
                line.erase(taken - 2, 1);
            }
            if (line.size() <= sizeof spare - 1) {
                lines.push_back(line);
                stream_skip_raw(stream.get(), taken);
                continue;
            }
        }
        const char* line = nullptr;
        size_t length = stream_next_line(stream.get(), spare, sizeof spare, &line);
        if (length > 0) {
            lines.emplace_back(line, length);
        }
    }
    EXPECT_FALSE(stream->error);
    stream_close(stream.get());
    return lines;
}

// Random text of short and long lines, CR LF and LF, lone CRs and NULs, over several blocks; CR LF
// and a lone CR also stand right at a block's end.
std::string random_text(std::mt19937* random, size_t size) {
    const char BYTES[] = {'a', 'a', 'a', 'a', 'b', ' ', '\xb0', '\r', '\n', '\0'};
    std::string bytes;
    while (bytes.size() < size) {
        uint32_t kind = (*random)() % 16;
        if (kind == 0) {
            bytes.append(900 + (*random)() % 300, 'x');
        } else if (kind < 8) {
            bytes += "\r\n";
        } else {
            bytes += BYTES[(*random)() % sizeof BYTES];
        }
    }
    bytes.replace(STREAM_BUFFER_BYTES - 1, 2, "\r\n");
    bytes.replace(2 * STREAM_BUFFER_BYTES - 1, 1, "\r");
    return bytes;
}

TEST(Stream, LinesTranslatedOneByOneReadAsTheWholeBlock) {
    std::mt19937 random(20261212);
    for (uint32_t round = 0; round < 6; ++round) {
        std::string bytes = random_text(&random, 3 * STREAM_BUFFER_BYTES);
        if (round == 1) {
            bytes += "\r";  // a CR at the very end stays
        } else if (round == 2) {
            bytes.insert(bytes.size() / 2, "\r\x1a\n");  // control-Z ends the input
        }
        bool eof_after_last = false;
        std::vector<std::string> expected = read_lines(bytes, &eof_after_last);
        std::vector<std::string> lines = read_lines_as_compilers(bytes, &random);
        ASSERT_EQ(lines.size(), expected.size()) << round;
        for (size_t i = 0; i < lines.size(); ++i) {
            ASSERT_EQ(lines[i], expected[i]) << "round " << round << ", line " << i;
        }
    }
}

// Inside a line the bytes ahead are translated already: handing them out or passing over them as
// untranslated would have a CR LF translated twice.
TEST(StreamDeathTest, RawLinesAreRefusedInsideALine) {
    std::unique_ptr<Stream> stream = open_bytes(std::string(1200, 'x') + "\r\r\n", READ_TEXT_LINES);
    char spare[1000];
    const char* line = nullptr;
    ASSERT_EQ(stream_next_line(stream.get(), spare, sizeof spare, &line), 999u);
    ASSERT_FALSE(stream_at_raw_line(stream.get()));
    const uint8_t* data = nullptr;
    EXPECT_DEBUG_DEATH(stream_raw_lines(stream.get(), &data), "stream_at_raw_line");
    EXPECT_DEBUG_DEATH(stream_skip_raw(stream.get(), 0), "stream_at_raw_line");
    stream_close(stream.get());
}

// A piece that ends right at the buffer's end leaves nothing ahead, translated or not: the
// stream is inside its line all the same.
TEST(StreamDeathTest, APieceEndingWithTheBufferIsInsideItsLine) {
    // Short lines up to where a piece of 999 bytes ends with a buffer.
    size_t before = (STREAM_BUFFER_BYTES - 999 % STREAM_BUFFER_BYTES) % STREAM_BUFFER_BYTES;
    std::string first;
    for (size_t i = 0; i + 3 < before; i += 2) {
        first += "x\n";
    }
    first += first.size() + 3 == before ? "xx\n" : "";
    ASSERT_EQ(first.size(), before);
    std::unique_ptr<Stream> stream =
        open_bytes(first + std::string(1500, 'y') + "\r\n", READ_TEXT_LINES);
    char spare[1000];
    const char* line = nullptr;
    for (size_t read = 0; read < before;) {
        read += stream_next_line(stream.get(), spare, sizeof spare, &line);
    }
    ASSERT_TRUE(stream_at_raw_line(stream.get()));
    ASSERT_EQ(stream_next_line(stream.get(), spare, sizeof spare, &line), 999u);
    EXPECT_FALSE(stream_at_raw_line(stream.get()));
    const uint8_t* data = nullptr;
    EXPECT_DEBUG_DEATH(stream_raw_lines(stream.get(), &data), "stream_at_raw_line");
    ASSERT_EQ(stream_next_line(stream.get(), spare, sizeof spare, &line), 502u);
    EXPECT_EQ(std::string(line, 502), std::string(501, 'y') + "\n");
    EXPECT_TRUE(stream_at_raw_line(stream.get()));
    stream_close(stream.get());
}

TEST(Stream, BinaryModePassesEveryByte) {
    std::string path = scratch_path("binary");
    std::string bytes("a\r\nb\x1A\r\0c", 8);
    write_file(path, bytes);
    auto stream = std::make_unique<Stream>();
    ASSERT_TRUE(stream_open(stream.get(), path.c_str(), READ_BINARY));
    char data[16];
    EXPECT_EQ(stream_read(stream.get(), data, sizeof data), bytes.size());
    EXPECT_EQ(std::string(data, bytes.size()), bytes);
    EXPECT_TRUE(stream->eof);
    stream_close(stream.get());
}

TEST(Stream, TextModeWritesLineFeedsAsCrLf) {
    std::string path = scratch_path("out.txt");
    auto stream = std::make_unique<Stream>();
    ASSERT_TRUE(stream_open(stream.get(), path.c_str(), WRITE_TEXT));
    stream_write(stream.get(), "a\tb\n\nc\r\n", 8);
    std::string big(STREAM_BUFFER_BYTES, '\n');
    stream_write(stream.get(), big.data(), big.size());
    EXPECT_TRUE(stream_close(stream.get()));
    std::string expected = "a\tb\r\n\r\nc\r\r\n";
    for (size_t i = 0; i < big.size(); ++i) {
        expected += "\r\n";
    }
    EXPECT_EQ(read_file(path), expected);
}

TEST(Stream, DirectoryOpensButFailsToRead) {
    auto stream = std::make_unique<Stream>();
    std::string directory = testing::TempDir();
    if (!stream_open(stream.get(), directory.c_str(), READ_TEXT)) {
        GTEST_SKIP() << "this system does not open directories as files";
    }
    EXPECT_EQ(stream_getc(stream.get()), -1);
    EXPECT_TRUE(stream->error);
    EXPECT_FALSE(stream->eof);
    stream_close(stream.get());
}

TEST(Stream, WriteFailureIsReportedAtClose) {
    auto stream = std::make_unique<Stream>();
    if (!stream_open(stream.get(), "/dev/full", WRITE_BINARY)) {
        GTEST_SKIP() << "no /dev/full";
    }
    stream_write(stream.get(), "data", 4);
    EXPECT_FALSE(stream_close(stream.get()));
    EXPECT_STRNE(stream_error_text(stream.get()), "");
}

}  // namespace
