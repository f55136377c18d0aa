#include "table/table_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/messages.h"
#include "platform/system.h"
#include "table/character_lookup.h"
#include "table/syllable_table.h"
#include "text/multibyte.h"

namespace {

const char TABLE_NAME[] = "hanlex.tab";

// Room for every place searched, a line each, and how to put a table in the first.
const size_t TABLE_MESSAGE_BYTES = 24 * 1024;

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
     "syllable \"%.*s\" does not begin with a letter a to z: index %u is given to no syllable "
     "and its characters to none"},
    {ENTRY_TOO_LONG,
     "syllable \"%.*s\" is longer than 7 bytes: index %u is given to no syllable and its "
     "characters to none"},
    {ENTRY_ROW_FULL,
     "row of \"%.*s\" already holds 41 syllables: index %u is given to no syllable and its "
     "characters to none"},
    {ENTRY_INDEX_TOO_LARGE, "syllable \"%.*s\": index %u is above 65535: not stored"},
    {ENTRY_LIST_CUT, "characters of \"%.*s\" cut to 944 bytes (index %u)"},
    {ENTRY_NO_LIST_SLOT, "syllable \"%.*s\": index %u is above 420: its characters are not kept"},
};

const size_t SHOWN_SYLLABLE_BYTES = 40;

void warn_entry(const char* path, uint32_t line_number, const char* line, uint32_t problems) {
    const char* syllable = line;
    size_t length = entry_syllable(line, &syllable);
    int shown = length > SHOWN_SYLLABLE_BYTES ? SHOWN_SYLLABLE_BYTES : static_cast<int>(length);
    for (const ProblemText& problem : PROBLEM_TEXTS) {
        if ((problems & problem.problem) == 0) {
            continue;
        }
        tell("%s:%u: ", path, line_number);
        if (problem.problem == ENTRY_NO_TOKEN) {
            tell(problem.text, last_entry_index());
        } else {
            tell(problem.text, shown, syllable, last_entry_index());
        }
        tell("\n");
    }
    if ((problems & ENTRY_OVERWROTE) != 0) {
        // Stored phrase files rely on the indices the rows give, so the rule stays; the user
        // is told which syllable is lost.
        SyllableEntry lost = last_overwritten_entry();
        tell(
            "%s:%u: syllable \"%.*s\" (index %u) overwrites \"%s\" (index %u): the lines of "
            "letter %c came back after another letter, so index %u is no longer in the "
            "table\n",
            path, line_number, shown, syllable, last_entry_index(), lost.text, lost.index,
            syllable[0], lost.index);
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

// Writes the directory of a place into text, as snprintf does.
int place_directory(const TablePlace& place, char* text, size_t size) {
    return snprintf(text, size, "%.*s%s", static_cast<int>(place.head_length), place.head,
                    place.tail);
}

// Writes the path of hanlex.tab in place into path (TABLE_PATH_BYTES); false when it does not fit.
bool place_path(const TablePlace& place, char* path) {
    int length = place_directory(place, path, TABLE_PATH_BYTES);
    if (length <= 0 || static_cast<uint32_t>(length) >= TABLE_PATH_BYTES) {
        return false;
    }
    const char separator[2] = {PLATFORM_PATH_SEPARATOR, '\0'};
    int added = snprintf(path + length, TABLE_PATH_BYTES - length, "%s%s",
                         path[length - 1] != PLATFORM_PATH_SEPARATOR ? separator : "", TABLE_NAME);
    return static_cast<uint32_t>(length + added) < TABLE_PATH_BYTES;
}

// Opens the table of a place into Table. TABLE_MISSING when it is not there (or its path is too
// long to be searched): then the search goes on. A table that is there but cannot be read ends
// the search, since a table further on would give other syllable indices.
TableFound open_place(TableSearch* search, uint32_t place) {
    if (!place_path(search->places.place[place], search->path)) {
        return TABLE_MISSING;
    }
    errno = 0;
    if (stream_open_file(&Table, search->path, READ_TEXT)) {
        return TABLE_FOUND;
    }
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
        return TABLE_MISSING;
    }
    search->error_number = error != 0 ? error : EIO;
    return TABLE_UNREADABLE;
}

// Searches as find_table does; a table found is left open in Table.
void search_table(TableSearch* search) {
    search->places.count = 0;
    search->places.left_out = 0;
    search->hanlex_dir = getenv("HANLEX_DIR");
    const char* directory = search->hanlex_dir;
    if (directory != nullptr && directory[0] != '\0') {
        add_table_place(&search->places, directory, static_cast<uint32_t>(strlen(directory)), "",
                        "HANLEX_DIR");
    } else {
        platform_table_places(&search->places);
    }
    search->found = TABLE_MISSING;
    for (uint32_t place = 0; place < search->places.count && search->found == TABLE_MISSING;
         ++place) {
        search->place = place;
        search->found = open_place(search, place);
    }
}

// Adds to the text in message (TABLE_MESSAGE_BYTES), of which *length bytes are taken.
void add_text(char* message, size_t* length, const char* format, ...) {
    if (*length >= TABLE_MESSAGE_BYTES - 1) {
        return;
    }
    va_list arguments;
    va_start(arguments, format);
    int added = vsnprintf(message + *length, TABLE_MESSAGE_BYTES - *length, format, arguments);
    va_end(arguments);
    *length = added < 0 ? *length : *length + static_cast<size_t>(added);
}

// Every place that was searched, a line each, and how to put a table in the first of them.
void describe_missing_table(const TableSearch* search, char* message) {
    static char line[TABLE_PLACE_BYTES];
    static char command[TABLE_PLACE_BYTES];
    size_t length = 0;
    add_text(message, &length, "%s not found; searched, in this order:", TABLE_NAME);
    for (uint32_t place = 0; place < search->places.count; ++place) {
        describe_table_place(search, place, line, sizeof line);
        add_text(message, &length, "\n  %s", line);
    }
    if (search->places.left_out > 0) {
        add_text(message, &length, "\n  and %u more directories, not searched (at most %u are)",
                 search->places.left_out, TABLE_PLACES_MAX);
    }
    const char* directory = search->hanlex_dir;
    bool named = directory != nullptr && directory[0] != '\0';
    add_text(message, &length, "\n%s",
             named ? "HANLEX_DIR is set, so no other place is searched."
             : directory != nullptr
                 ? "HANLEX_DIR is set but empty, so the usual places are searched."
                 : "HANLEX_DIR is not set, so the usual places are searched.");
    if (search->places.count > 0) {
        place_directory(search->places.place[0], line, sizeof line);
        platform_copy_command(line, command, sizeof command);
        add_text(message, &length,
                 "\nTo put the input method's %s where it is looked for first:\n  %s\nor",
                 TABLE_NAME, command);
    }
    add_text(message, &length, "%sset HANLEX_DIR to the directory that holds it%s.",
             search->places.count > 0 ? " " : "\n",
             named ? ", or unset it to search the usual places" : "");
}

[[noreturn]] void stop_loading(const char* message) {
    platform_report("init", message);
    exit(1);
}

[[noreturn]] void stop_unreadable(const char* path, int error_number) {
    static char message[TABLE_PLACE_BYTES];
    snprintf(message, sizeof message, "cannot read the table %s: %s", path, strerror(error_number));
    stop_loading(message);
}

}  // namespace

void find_table(TableSearch* search) {
    search_table(search);
    if (search->found == TABLE_FOUND) {
        stream_close(&Table);
    }
}

void describe_table_place(const TableSearch* search, uint32_t place, char* text, size_t size) {
    const TablePlace& where = search->places.place[place];
    char path[TABLE_PATH_BYTES];
    int length = place_directory(where, text, size);
    if (length >= 0 && static_cast<size_t>(length) < size) {
        snprintf(text + length, size - length, " (%s%s)", where.origin,
                 place_path(where, path) ? "" : "; too long, not searched");
    }
}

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
    static TableSearch search;
    static char message[TABLE_MESSAGE_BYTES];
    search_table(&search);
    if (search.found == TABLE_MISSING) {
        describe_missing_table(&search, message);
        stop_loading(message);
    }
    if (search.found == TABLE_UNREADABLE) {
        stop_unreadable(search.path, search.error_number);
    }
    TableIdentity = platform_identity_of_open_file(Table.file);
    // Every program checks phrases against the character lists; only one that finds syllables
    // by them (keep_lists) is told what of them could not be kept.
    QuietProblems = keep_lists ? 0 : ENTRY_LIST_CUT | ENTRY_NO_LIST_SLOT;
    bool complete = walk_table_file(&Table, search.path, true);
    stream_close(&Table);
    if (!complete) {
        stop_unreadable(search.path, Table.error_number);
    }
    if (index_syllable_texts() == 0) {
        tell(
            "%s: holds no syllable (no [DICTIONARY] section, or none of its lines could be "
            "stored): no phrase can be compiled or listed\n",
            search.path);
    }
    index_character_lists();
}

FileIdentity loaded_table_identity() {
    return TableIdentity;
}
