#include "table/table_file.h"

#include <cstdio>

#include "platform/messages.h"
#include "platform/system.h"
#include "table/character_lookup.h"
#include "table/syllable_table.h"
#include "table/table_search.h"
#include "text/multibyte.h"

namespace {

FileIdentity TableIdentity = {FILE_MISSING, 0, 0};

// Problems of table lines that are not told: those of the character lists, to a program that
// does not find syllables by them.
uint32_t QuietProblems = 0;

// The table file, open from its finding to the end of its loading.
Stream Table;

struct ProblemText {
    uint32_t problem;
    const char* text;
};

// An index that cannot be stored is given to no one: no program finds its text or characters.
const ProblemText PROBLEM_TEXTS[] = {
    {ENTRY_NO_TOKEN, "line without a syllable: index %u left unused"},
    {ENTRY_NOT_A_LETTER,
     "syllable \"%s\" does not begin with a letter a to z: index %u is given to no syllable "
     "and its characters to none"},
    {ENTRY_TOO_LONG,
     "syllable \"%s\" is longer than 7 bytes: index %u is given to no syllable and its "
     "characters to none"},
    {ENTRY_ROW_FULL,
     "row of \"%s\" already holds 41 syllables: index %u is given to no syllable and its "
     "characters to none"},
    {ENTRY_INDEX_TOO_LARGE, "syllable \"%s\": index %u is above 65535: not stored"},
    {ENTRY_LIST_CUT, "characters of \"%s\" cut to 944 bytes (index %u)"},
    {ENTRY_NO_LIST_SLOT, "syllable \"%s\": index %u is above 420: its characters are not kept"},
};

const size_t SHOWN_SYLLABLE_BYTES = 40;

void warn_entry(const char* path, uint32_t line_number, const char* line, uint32_t problems) {
    const char* syllable = line;
    size_t length = entry_syllable(line, &syllable);
    // The syllable is quoted as it stands in the table, whatever bytes it holds.
    char shown[message_bytes_room(SHOWN_SYLLABLE_BYTES)];
    message_bytes(syllable, length > SHOWN_SYLLABLE_BYTES ? SHOWN_SYLLABLE_BYTES : length, shown);
    for (const ProblemText& problem : PROBLEM_TEXTS) {
        if ((problems & problem.problem) == 0) {
            continue;
        }
        tell("%s:%u: ", path, line_number);
        if (problem.problem == ENTRY_NO_TOKEN) {
            tell(problem.text, last_entry_index());
        } else {
            tell(problem.text, shown, last_entry_index());
        }
        tell("\n");
    }
    if ((problems & ENTRY_OVERWROTE) != 0) {
        // Stored phrase files rely on the indices the rows give, so the rule stays; the user
        // is told which syllable is lost.
        SyllableEntry lost = last_overwritten_entry();
        char lost_shown[message_bytes_room(sizeof lost.text)];
        tell(
            "%s:%u: syllable \"%s\" (index %u) overwrites \"%s\" (index %u): the lines of "
            "letter %c came back after another letter, so index %u is no longer in the "
            "table\n",
            path, line_number, shown, last_entry_index(),
            message_bytes(lost.text, strlen(lost.text), lost_shown), lost.index, syllable[0],
            lost.index);
    }
}

// Reads lines up to the first empty one, the section's end; entry lines are stored when store
// is set. Returns with the last line read in line.
void walk_section(Stream* table, const char* path, bool keep_lists, bool store, char* line,
                  uint32_t* line_number) {
    if (table->eof || table->error) {
        return;
    }
    read_table_line(table, line);
    ++*line_number;
    for (LineClass line_class = classify_line(line); line_class != LINE_EMPTY;) {
        if (store && line_class != LINE_COMMENT) {
            uint32_t problems = add_dictionary_entry(line, keep_lists) & ~QuietProblems;
            if (problems != ENTRY_STORED) {
                warn_entry(path, *line_number, line, problems);
            }
        }
        if (table->eof || table->error) {
            return;
        }
        read_table_line(table, line);
        ++*line_number;
        line_class = classify_line(line);
    }
}

}  // namespace

LineClass classify_line(const char* line) {
    if (line[0] == '\0') {
        return LINE_EMPTY;
    }
    if (line[0] == '#') {
        return LINE_COMMENT;
    }
    if (mbs_find(line, "[PUNCTUATION]") != nullptr) {
        return LINE_PUNCTUATION;
    }
    if (mbs_find(line, "[DICTIONARY]") != nullptr) {
        return LINE_DICTIONARY;
    }
    return LINE_OTHER;
}

void read_table_line(Stream* table, char* line) {
    uint32_t length = 0;
    for (int32_t byte = stream_getc(table); byte != -1 && byte != '\n'; byte = stream_getc(table)) {
        if (length < TABLE_LINE_BYTES - 1) {
            line[length++] = static_cast<char>(byte);
        }
    }
    line[length] = '\0';
}

bool walk_table_file(Stream* table, const char* path, bool keep_lists) {
    static char line[TABLE_LINE_BYTES];
    uint32_t line_number = 0;
    while (!table->eof && !table->error) {
        read_table_line(table, line);
        ++line_number;
        LineClass line_class = classify_line(line);
        if (line_class == LINE_PUNCTUATION || line_class == LINE_DICTIONARY) {
            walk_section(table, path, keep_lists, line_class == LINE_DICTIONARY, line,
                         &line_number);
        }
    }
    return !table->error;
}

void load_syllable_table(bool keep_lists) {
    const char* path = open_syllable_table(&Table);
    TableIdentity = platform_identity_of_open_file(Table.file);
    // Every program checks phrases against the character lists; only one that finds syllables
    // by them (keep_lists) is told what of them could not be kept.
    QuietProblems = keep_lists ? 0 : ENTRY_LIST_CUT | ENTRY_NO_LIST_SLOT;
    bool complete = walk_table_file(&Table, path, true);
    stream_close(&Table);
    if (!complete) {
        stop_unreadable_table(path, Table.error_number);
    }
    if (index_syllable_texts() == 0) {
        tell(
            "%s: holds no syllable (no [DICTIONARY] section, or none of its lines could be "
            "stored): no phrase can be compiled or listed\n",
            path);
    }
    index_character_lists();
}

FileIdentity loaded_table_identity() {
    return TableIdentity;
}
