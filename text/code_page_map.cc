/*
 * Maps a code page's double-byte pairs to Unicode by a binary search of the spans of the pair's
 * lead byte, and maps back through PairOfCodePoint, which prepare_unicode_to_pair fills from the
 * same spans. find_pair_of needs no preparation, since it tries every pair through
 * pair_to_unicode.
 */
#include "text/code_page_map.h"

#include <algorithm>
#include <cstring>

#include "text/code_page_tables.h"

// Indexed by code point; it holds only the pairs of the code page last prepared.
uint16_t PairOfCodePoint[CODE_POINTS];

namespace {

const CodePageTable* table_of(CodePageId id) {
    switch (id) {
        case CODE_PAGE_GBK:
            return &GBK_TABLE;
        case CODE_PAGE_BIG5:
            return &BIG5_TABLE;
        case CODE_PAGE_SHIFT_JIS:
            return &SHIFT_JIS_TABLE;
        case CODE_PAGE_UHC:
            return &UHC_TABLE;
        case CODE_PAGE_JOHAB:
            return &JOHAB_TABLE;
        case CODE_PAGE_NONE:
        case CODE_PAGE_OTHER:
            return nullptr;
    }
    return nullptr;
}

// The pair's offset in its span picks the code point: for a run starting at pair 0x8140 with value
// 0x5000, pair 0x8143 gives 0x5003; a listed span reads listed[value + offset] instead.
uint16_t code_point_in(const CodePageTable& table, const TrailSpan& span, uint16_t pair) {
    uint16_t at = static_cast<uint16_t>(pair - span.first);
    return span.kind == SPAN_RUN ? static_cast<uint16_t>(span.value + at)
                                 : table.listed[span.value + at];
}

}  // namespace

uint32_t pair_to_unicode(CodePageId id, uint8_t lead, uint8_t trail) {
    const CodePageTable* table = table_of(id);
    // Bytes below FIRST_LEAD have no row; lead 0xFF's row ends at rows[LEAD_ROWS].
    if (table == nullptr || lead < FIRST_LEAD) {
        return 0;
    }
    uint16_t pair = static_cast<uint16_t>(lead << 8 | trail);
    const TrailSpan* begin = table->spans + table->rows[lead - FIRST_LEAD];
    const TrailSpan* end = table->spans + table->rows[lead - FIRST_LEAD + 1];
    // The row's last span that begins at or before the pair.
    const TrailSpan* after = std::upper_bound(
        begin, end, pair, [](uint16_t value, const TrailSpan& span) { return value < span.first; });
    // No span starts at or before the pair, or the pair falls in a gap after that span's last.
    if (after == begin || pair > after[-1].last) {
        return 0;
    }
    return code_point_in(*table, after[-1], pair);
}

void prepare_unicode_to_pair(CodePageId id) {
    // Cleared first so that no pair of a code page prepared earlier lingers.
    memset(PairOfCodePoint, 0, sizeof PairOfCodePoint);
    const CodePageTable* table = table_of(id);
    if (table == nullptr) {
        return;
    }
    const TrailSpan* end = table->spans + table->rows[LEAD_ROWS];
    for (const TrailSpan* span = table->spans; span != end; ++span) {
        for (uint32_t pair = span->first; pair <= span->last; ++pair) {
            uint16_t code_point = code_point_in(*table, *span, static_cast<uint16_t>(pair));
            if (code_point != 0) {
                PairOfCodePoint[code_point] = static_cast<uint16_t>(pair);
            }
        }
    }
}

uint16_t find_pair_of(CodePageId id, uint32_t code_point) {
    // Only lead bytes 0x80 and above can match; the lowest matching pair is returned.
    for (uint32_t pair = 0x8000; pair < 0x10000; ++pair) {
        if (pair_to_unicode(id, static_cast<uint8_t>(pair >> 8), static_cast<uint8_t>(pair)) ==
            code_point) {
            return static_cast<uint16_t>(pair);
        }
    }
    return 0;
}
