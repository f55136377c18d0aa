// Whether text given to a compiler is text of the code page at all. Text of the script saved in
// UTF-8 (or UTF-16) instead would be stored as other characters without a sign, so the compilers
// refuse it: a whole file when its first block is judged so, else each line judged so.
//
// One rule serves the block and the line; each line is read both ways. A line is UTF-8 when it
// is well-formed UTF-8 whose multi-byte sequences are all characters of the script, one of them
// at least of three or four bytes as every ideograph takes, while read in the code page it holds
// a character outside the code page's common set or bytes that are no character at all; or when
// it is well-formed UTF-8 holding U+FFFD, the mark of a decoder that met text of a code page. A
// line is of the code page the other way round: read in the code page every character is in the
// common set, and it is not well-formed UTF-8 of the script. Every other line tells nothing:
// bytes that both readings take as everyday text (a word whose UTF-8 bytes pair up into common
// characters of the code page), or that neither does. ASCII tells nothing either way, and neither
// does a Latin letter or digit after a character: a second byte of Big5, or just a letter.
#pragma once

#include <cstddef>
#include <cstdint>

#include "text/code_page.h"

enum LineEvidence : uint8_t { EVIDENCE_NONE, EVIDENCE_CODE_PAGE, EVIDENCE_UTF8 };

// What the length bytes of a line (without its line end) show. Cheap enough for every line of a
// compiler's input: one pass over the line's bytes of 0x80 and above for each reading.
LineEvidence judge_line(const char* text, size_t length, CodePageId id);

enum TextKind : uint8_t { TEXT_OF_CODE_PAGE, TEXT_UTF8, TEXT_UTF16 };

struct BlockJudgement {
    TextKind kind;
    uint32_t utf8_lines;  // lines of each evidence among those judged
    uint32_t code_page_lines;
};

// Judges the first block of an input, before anything is written. It is UTF-16 by its
// byte-order mark or its NUL bytes, UTF-8 by its byte-order mark, and UTF-8 as well when more of
// its lines are UTF-8 than of the code page: a file of one phrase in UTF-8 is refused, and so is
// UTF-8 with a stray byte or a pasted line of the code page in it (a stray byte before a Latin
// letter reads as Big5), while text of the code page, whose lines are of the code page or tell
// nothing, is not; nor is a line of UTF-8 after one of the code page, which is refused as a line.
// more_follows: the block is the start of a longer input, so its last line, cut off, is left out
// when the block holds another.
BlockJudgement judge_block(const uint8_t* block, size_t length, bool more_follows, CodePageId id);

// Whether the block is UTF-16: it begins with the byte-order mark of either byte order, or three
// in four of its bytes 0x0A are line feeds of UTF-16 (a NUL byte after each, or before each), or,
// without a byte 0x0A, an eighth of its bytes are NUL. No text of a double-byte code page holds a
// NUL byte but by accident, and then not beside each line feed.
bool is_utf16(const uint8_t* block, size_t length);

// The pairs that may make a line UTF-8 in judge_line's eyes: the pairs outside the common set,
// and the two halves of U+FFFD (EF BF BD) as pairs. A line whose double-byte characters are all
// pairs that are not suspect, between bytes below 0x80, is never judged UTF-8: the compilers'
// quick way checks this per character instead of judging each line. Call prepare_suspect_pairs
// once the code page is chosen.
extern uint64_t SuspectPairs[(1 << 16) / 64];
void prepare_suspect_pairs(CodePageId id);

inline bool is_suspect_pair(uint8_t first, uint8_t second) {
    uint32_t key = (static_cast<uint32_t>(first) << 8) | second;
    return ((SuspectPairs[key >> 6] >> (key & 63)) & 1) != 0;
}

// Whether the length bytes at text, read as the quick way reads them (a byte below 0x80 alone,
// any other with the byte after it as a pair), hold no suspect pair, nor a byte of 0x80 and above
// at their end: such a line is never judged UTF-8 in the code page that prepare_suspect_pairs was
// given, and one look at each pair tells so.
inline bool holds_no_suspect_pair(const char* text, size_t length) {
    for (size_t at = 0; at < length;) {
        uint8_t byte = static_cast<uint8_t>(text[at]);
        if (byte < 0x80) {
            ++at;
            continue;
        }
        if (at + 1 == length || is_suspect_pair(byte, static_cast<uint8_t>(text[at + 1]))) {
            return false;
        }
        at += 2;
    }
    return true;
}
