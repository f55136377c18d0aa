// Multibyte string routines of the process's code page.
//
// The code page is decided once at start-up (platform_start). Under a code page with lead bytes a
// lead byte and the byte after it form one character; under one without lead bytes every byte is
// a character. These routines are the only place that walks text character by character.
#pragma once

#include <cstddef>
#include <cstdint>

struct LeadByteRange {
    uint8_t first;
    uint8_t last;
};

// Makes the bytes of the given ranges the lead bytes; a count of 0 selects a code page without
// lead bytes.
void set_lead_bytes(const LeadByteRange* ranges, uint32_t count);

// The code page's lead bytes; set only by set_lead_bytes.
extern bool LeadBytes[256];
extern bool AnyLeadBytes;

// Whether the code page has lead bytes, that is double-byte characters.
inline bool has_lead_bytes() {
    return AnyLeadBytes;
}

// Whether byte begins a double-byte character.
inline bool is_lead_byte(uint8_t byte) {
    return LeadBytes[byte];
}

// Whether any of the length bytes at text is 0x80 or above. Every lead byte of every code page is,
// so text without such a byte is single-byte characters under any of them.
inline bool has_high_byte(const char* text, size_t length) {
    for (size_t i = 0; i < length; ++i) {
        if (static_cast<uint8_t>(text[i]) >= 0x80) {
            return true;
        }
    }
    return false;
}

// Length in bytes of the character at text (not at its end): 2 for a lead byte followed by a
// second byte, otherwise 1. Walking a string by this length visits its characters.
size_t character_length(const char* text);

// First position in haystack where needle begins, or nullptr. Only positions where a character
// begins are tried, and a match must lie wholly inside haystack. An empty needle matches at once.
const char* mbs_find(const char* haystack, const char* needle);

// Compares character by character; 0 when the strings are equal.
int32_t mbs_compare(const char* left, const char* right);

// Number of bytes that a bounded copy of count bytes keeps, character by character: a lead byte
// whose second byte would lie beyond count (or is the NUL) is not kept, nor is anything from the
// first NUL on. What is kept is always the first bytes.
size_t mbs_kept_length(const char* source, size_t count);
