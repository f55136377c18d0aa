// The tables of each code page's double-byte characters and their Unicode forms, written by
// text/generate_code_page_tables.py into text/code_page_tables.cc; read by text/code_page_map.cc.
#pragma once

#include <cstdint>

enum SpanKind : uint8_t {
    SPAN_RUN,     // the pairs' code points follow one another from value
    SPAN_LISTED,  // the pairs' code points are the listed cells from index value (0: no character)
};

// Pairs first to last, all of one lead byte.
struct TrailSpan {
    uint16_t first;
    uint16_t last;
    SpanKind kind;
    uint16_t value;
};

// Every lead byte is 0x80 or above; row 0 is lead byte 0x80.
const uint32_t FIRST_LEAD = 0x80;
const uint32_t LEAD_ROWS = 0x80;

struct CodePageTable {
    const uint16_t* rows;  // the spans of lead byte FIRST_LEAD + i are spans[rows[i]] up to
                           // spans[rows[i + 1]], in the order of their pairs
    const TrailSpan* spans;
    const uint16_t* listed;
};

extern const CodePageTable GBK_TABLE;
extern const CodePageTable BIG5_TABLE;
extern const CodePageTable SHIFT_JIS_TABLE;
extern const CodePageTable UHC_TABLE;
extern const CodePageTable JOHAB_TABLE;
