/*
 * Counts phrases with a character missing from their syllable's list and reports them once the run
 * ends. The global Check holds the count and where the first such phrase was met.
 * start_table_check clears it, check_phrase runs once per phrase, and tell_table_check reads what
 * they gathered.
 */
#include "tools/table_check.h"

#include <cstdio>

#include "platform/messages.h"
#include "table/syllable_table.h"
#include "tools/run_report.h"

TableCheck Check;

void start_table_check() {
    // Counts add up across calls, so this must run before a run's first check_phrase.
    Check = {0, 0, {0, 0}, 0};
}

bool check_phrase(const char* text, uint32_t count, const uint16_t* indices, uint64_t where) {
    // Stops at the first character not listed, so a phrase counts once however many it has.
    for (uint32_t i = 0; i < count; ++i) {
        uint8_t first = static_cast<uint8_t>(text[2 * i]);
        uint8_t second = static_cast<uint8_t>(text[2 * i + 1]);
        if (!character_listed(first, second, indices[i])) {
            // Compares the count before the increment, so only the first phrase's details are
            // kept.
            if (Check.unlisted++ == 0) {
                Check.first_where = where;
                Check.first_character[0] = text[2 * i];
                Check.first_character[1] = text[2 * i + 1];
                Check.first_index = indices[i];
            }
            return false;
        }
    }
    return true;
}

const char* another_table_question(uint64_t suspect, uint64_t phrases) {
    // Six of ten phrases gives 12 > 10 and the question; five of ten gives 10, which asks nothing.
    return 2 * suspect > phrases ? "; were they made with another table?" : "";
}

void tell_table_check(const char* input_name, uint64_t phrases, const char* where_format,
                      uint64_t strangers) {
    if (Check.unlisted == 0) {
        return;
    }
    char unlisted[NUMBER_BYTES];
    char all[NUMBER_BYTES];
    char where_number[NUMBER_BYTES];
    char where[NUMBER_BYTES + 64];
    snprintf(where, sizeof where, where_format, grouped_number(Check.first_where, where_number));
    size_t length = 0;
    const char* syllable = syllable_text_of(Check.first_index, &length);
    char character[SHOWN_TEXT_BYTES];
    char quoted[message_bytes_room(SYLLABLE_BYTES)];
    tell(
        "%s: %s of %s phrases %s a character that the table does not list under its "
        "syllable, first %s under %s %s",
        input_name, grouped_number(Check.unlisted, unlisted), grouped_number(phrases, all),
        Check.unlisted == 1 ? "has" : "have",
        shown_text(Check.first_character, sizeof Check.first_character, character),
        syllable != nullptr ? message_bytes(syllable, length, quoted) : "?", where);
    // Strangers count toward the question only, not toward the number reported above.
    tell("%s\n", another_table_question(Check.unlisted + strangers, phrases));
}
