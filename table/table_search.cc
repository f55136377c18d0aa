#include "table/table_search.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/messages.h"

const char TABLE_NAME[] = "hanlex.tab";

namespace {

// Room for a message that no place holds a table, kept for a window: standard error is told every
// place as the message is made, and a Windows search, the only one shown in a window, has three
// places at most, which always fit.
const size_t TABLE_MESSAGE_BYTES = 24 * 1024;

// Lines of --help for the places searched, so that it stays within 25 lines.
const uint32_t HELP_PLACE_LINES = 10;

enum TableFound : uint8_t { TABLE_FOUND, TABLE_UNREADABLE, TABLE_MISSING };

// What the search found, and where.
struct TableSearch {
    TableFound found;
    uint32_t place;        // where the search ended, from 0, unless TABLE_MISSING
    const char* origin;    // why that place is searched
    uint32_t passed_over;  // places before it that could not be searched for want of permission
    int error_number;      // TABLE_UNREADABLE: why the table cannot be read
    char path[TABLE_PATH_BYTES];  // the table's path, unless TABLE_MISSING
};

// What keeps a place from being searched, if anything does.
enum PlaceState : uint8_t {
    PLACE_SEARCHED,
    PLACE_TOO_LONG,         // the table's path does not fit in a path
    PLACE_CLOSED,           // a directory on the way cannot be entered: nobody can tell
    PLACE_NOT_A_DIRECTORY,  // a file is there, where the directory should be
};

bool is_separator(char c) {
    return c == '/' || c == PLATFORM_PATH_SEPARATOR;
}

char place_byte(const DataPlace& place, uint32_t at) {
    return at < place.head_length ? place.head[at] : place.tail[at - place.head_length];
}

// HANLEX_DIR when it is set and not empty: then it is the only place searched.
const char* named_directory() {
    const char* value = platform_environment("HANLEX_DIR");
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Whether the directory of place is among the first count places the system gives. Each place is
// checked against those before it, walked again, rather than kept: no table of places can be too
// small for a system that names many.
bool given_before(const DataPlace& place, uint32_t count) {
    DataPlaceWalk walk = {};
    DataPlace earlier;
    for (uint32_t number = 0; number < count && platform_next_data_place(&walk, &earlier);
         ++number) {
        trim_table_place(&earlier);
        if (same_table_place(earlier, place)) {
            return true;
        }
    }
    return false;
}

// Writes the directory of a place into text, as snprintf does.
int place_directory(const DataPlace& place, char* text, size_t size) {
    return snprintf(text, size, "%.*s%s", static_cast<int>(place.head_length), place.head,
                    place.tail);
}

// Writes the path of hanlex.tab in place into path (TABLE_PATH_BYTES); false when it does not fit.
bool place_path(const DataPlace& place, char* path) {
    int length = place_directory(place, path, TABLE_PATH_BYTES);
    if (length <= 0 || static_cast<uint32_t>(length) >= TABLE_PATH_BYTES) {
        return false;
    }
    const char separator[2] = {PLATFORM_PATH_SEPARATOR, '\0'};
    int added = snprintf(path + length, TABLE_PATH_BYTES - length, "%s%s",
                         path[length - 1] != PLATFORM_PATH_SEPARATOR ? separator : "", TABLE_NAME);
    return static_cast<uint32_t>(length + added) < TABLE_PATH_BYTES;
}

PlaceState place_state(const DataPlace& place) {
    static char path[TABLE_PATH_BYTES];
    if (!place_path(place, path)) {
        return PLACE_TOO_LONG;
    }
    if (platform_cannot_look_for(path)) {
        return PLACE_CLOSED;
    }
    place_directory(place, path, sizeof path);
    FileKind kind = platform_identity_of_name(path).kind;
    return kind == FILE_REGULAR || kind == FILE_OTHER ? PLACE_NOT_A_DIRECTORY : PLACE_SEARCHED;
}

// Opens the table of a place into table. TABLE_MISSING when it is not there, when its path is too
// long to be searched, or when nobody can tell: then the search goes on. A table that is there but
// cannot be read ends the search, since a table further on would give other syllable indices.
TableFound open_place(TableSearch* search, const DataPlace& place, Stream* table) {
    if (!place_path(place, search->path)) {
        return TABLE_MISSING;
    }
    errno = 0;
    if (stream_open_file(table, search->path, READ_TEXT)) {
        return TABLE_FOUND;
    }
    int error = errno;
    if (error == ENOENT || error == ENOTDIR) {
        return TABLE_MISSING;
    }
    // A file refused to its reader lets itself be seen: only a directory on the way hides it.
    if (error == EACCES && platform_cannot_look_for(search->path)) {
        ++search->passed_over;
        return TABLE_MISSING;
    }
    search->error_number = error != 0 ? error : EIO;
    return TABLE_UNREADABLE;
}

// Searches the places in turn up to the first that holds a table, which is left open in table.
void search_table(TableSearch* search, Stream* table) {
    search->found = TABLE_MISSING;
    search->place = 0;
    search->origin = nullptr;
    search->passed_over = 0;
    TablePlaceWalk walk = {};
    DataPlace place;
    for (uint32_t number = 0; search->found == TABLE_MISSING && next_table_place(&walk, &place);
         ++number) {
        search->place = number;
        search->origin = place.origin;
        search->found = open_place(search, place, table);
    }
}

uint32_t count_table_places() {
    TablePlaceWalk walk = {};
    DataPlace place;
    uint32_t count = 0;
    while (next_table_place(&walk, &place)) {
        ++count;
    }
    return count;
}

// The place to tell a user to put a table in: the one the system advises, or else the first that
// can be searched, with how to say where it is; false when no place can be searched.
bool advised_place(DataPlace* advised, const char** where) {
    TablePlaceWalk walk = {};
    DataPlace place;
    bool any = false;
    while (next_table_place(&walk, &place)) {
        if (place_state(place) != PLACE_SEARCHED) {
            continue;
        }
        if (place.advice != nullptr) {
            *advised = place;
            *where = place.advice;
            return true;
        }
        if (!any) {
            any = true;
            *advised = place;
            *where = "where it is looked for first";
        }
    }
    return any;
}

// A message that stops the program: told on standard error as it is made, and kept as far as it
// fits, for a window.
struct StopMessage {
    char text[TABLE_MESSAGE_BYTES];
    size_t length;
};

void tell_kept(StopMessage* message, const char* format, ...) PHRASETOOLS_PRINTF(2, 3);

void tell_kept(StopMessage* message, const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    va_list kept;
    va_copy(kept, arguments);
    vtell(format, arguments);
    size_t room = sizeof message->text - message->length;
    int added = room > 1 ? vsnprintf(message->text + message->length, room, format, kept) : 0;
    if (added > 0) {
        message->length += static_cast<size_t>(added) < room ? added : room - 1;
    }
    va_end(kept);
    va_end(arguments);
}

// Every place that was searched, a line each, and how to put a table in the one to advise.
[[noreturn]] void stop_missing_table() {
    static StopMessage message;
    static char line[TABLE_PLACE_BYTES];
    static char command[PLATFORM_COMMAND_BYTES];
    tell("init: ");
    tell_kept(&message, "%s not found; searched, in this order:", TABLE_NAME);
    TablePlaceWalk walk = {};
    DataPlace place;
    while (next_table_place(&walk, &place)) {
        describe_table_place(place, line, sizeof line);
        tell_kept(&message, "\n  %s", line);
    }
    bool named = named_directory() != nullptr;
    tell_kept(&message, "\n%s",
              named ? "HANLEX_DIR is set, so no other place is searched."
              : platform_environment("HANLEX_DIR") != nullptr
                  ? "HANLEX_DIR is set but empty, so the usual places are searched."
                  : "HANLEX_DIR is not set, so the usual places are searched.");
    const char* where = nullptr;
    bool advised = advised_place(&place, &where);
    if (advised) {
        place_directory(place, line, sizeof line);
        platform_copy_command(TABLE_NAME, line, command, sizeof command);
        tell_kept(&message, "\nTo put the input method's %s %s:\n  %s\nor", TABLE_NAME, where,
                  command);
    }
    tell_kept(&message, "%sset HANLEX_DIR to the directory that holds it%s.", advised ? " " : "\n",
              named ? ", or unset it to search the usual places" : "");
    tell("\n");
    platform_show_report("init", message.text);
    exit(1);
}

// Length of the directory that holds the file path[0, length): up to its last separator, which a
// root keeps (/, C:\); 0 when path names no directory.
size_t parent_length(const char* path, size_t length) {
    size_t at = length;
    while (at > 0 && !is_separator(path[at - 1])) {
        --at;
    }
    if (at == 0) {
        return 0;
    }
    bool root = at == 1 || path[at - 2] == ':';
    return root ? at : at - 1;
}

// HANLEX_DIR names a file, not a directory: the user is told to name the directory that holds the
// table instead, and which one that is when the file is its hanlex.tab.
[[noreturn]] void stop_named_file(const DataPlace& place) {
    static char file[TABLE_PATH_BYTES];
    static char table[TABLE_PATH_BYTES];
    static char message[2 * TABLE_PATH_BYTES + 256];
    place_directory(place, file, sizeof file);
    size_t parent = parent_length(file, strlen(file));
    bool shown = false;
    if (parent > 0) {
        DataPlace directory = {file, static_cast<uint32_t>(parent), "", "", nullptr};
        FileIdentity named = platform_identity_of_name(file);
        FileIdentity found = place_path(directory, table) ? platform_identity_of_name(table)
                                                          : FileIdentity{FILE_MISSING, 0, 0};
        shown = named.kind == FILE_REGULAR && found.kind == FILE_REGULAR &&
                named.volume == found.volume && named.file == found.file;
    }
    snprintf(message, sizeof message,
             "HANLEX_DIR names the file %s, not a directory: set it to the directory that holds "
             "%s%s%.*s",
             file, TABLE_NAME, shown ? ", " : "", shown ? static_cast<int>(parent) : 0, file);
    platform_report("init", message);
    exit(1);
}

// Tells each place before the table's that could not be searched: the user may keep a table there
// that this run passes over.
void tell_passed_over(const TableSearch& search) {
    static char line[TABLE_PLACE_BYTES];
    TablePlaceWalk walk = {};
    DataPlace place;
    for (uint32_t number = 0; number < search.place && next_table_place(&walk, &place); ++number) {
        if (place_state(place) == PLACE_CLOSED) {
            describe_table_place(place, line, sizeof line);
            tell("%s: any table there is passed over for %s\n", line, search.path);
        }
    }
}

// --help's lines for the places passed over before the table, so many as fit.
void show_passed_over(const TableSearch& search) {
    static char line[TABLE_PLACE_BYTES];
    TablePlaceWalk walk = {};
    DataPlace place;
    // The table's two lines come first, and a line of how many more were passed over last.
    uint32_t room =
        search.passed_over <= HELP_PLACE_LINES - 2 ? HELP_PLACE_LINES - 2 : HELP_PLACE_LINES - 3;
    uint32_t shown = 0;
    uint32_t more = 0;
    for (uint32_t number = 0; number < search.place && next_table_place(&walk, &place); ++number) {
        if (place_state(place) != PLACE_CLOSED) {
            continue;
        }
        if (shown == room) {
            ++more;
            continue;
        }
        describe_table_place(place, line, sizeof line);
        say("           passed over: %s\n", line);
        ++shown;
    }
    if (more > 0) {
        say("           and %u more places passed over\n", more);
    }
}

}  // namespace

bool next_table_place(TablePlaceWalk* walk, DataPlace* place) {
    const char* named = named_directory();
    if (named != nullptr) {
        *place = {named, static_cast<uint32_t>(strlen(named)), "", "HANLEX_DIR", nullptr};
        trim_table_place(place);
        return walk->given++ == 0;
    }
    while (platform_next_data_place(&walk->system, place)) {
        trim_table_place(place);
        if (!given_before(*place, walk->given++)) {
            return true;
        }
    }
    return false;
}

void trim_table_place(DataPlace* place) {
    // A separator at the end would be doubled by the tail or the file name; a root alone keeps
    // its own.
    uint32_t least = place->tail[0] == '\0' ? 1 : 0;
    while (place->head_length > least && is_separator(place->head[place->head_length - 1])) {
        --place->head_length;
    }
}

bool same_table_place(const DataPlace& a, const DataPlace& b) {
    size_t length = a.head_length + strlen(a.tail);
    if (length != b.head_length + strlen(b.tail)) {
        return false;
    }
    for (uint32_t at = 0; at < length; ++at) {
        if (place_byte(a, at) != place_byte(b, at)) {
            return false;
        }
    }
    return true;
}

void describe_table_place(const DataPlace& place, char* text, size_t size) {
    int length = place_directory(place, text, size);
    if (length < 0 || static_cast<size_t>(length) >= size) {
        return;
    }
    PlaceState state = place_state(place);
    char note[64] = "";
    if (state == PLACE_CLOSED) {
        snprintf(note, sizeof note, "; %s, not searched", strerror(EACCES));
    } else if (state != PLACE_SEARCHED) {
        snprintf(
            note, sizeof note, "%s",
            state == PLACE_TOO_LONG ? "; too long, not searched" : "; a file, not a directory");
    }
    snprintf(text + length, size - length, " (%s%s)", place.origin, note);
}

const char* open_syllable_table(Stream* table) {
    static TableSearch search;
    search_table(&search, table);
    if (search.found == TABLE_MISSING) {
        TablePlaceWalk walk = {};
        DataPlace named;
        if (named_directory() != nullptr && next_table_place(&walk, &named) &&
            place_state(named) == PLACE_NOT_A_DIRECTORY) {
            stop_named_file(named);
        }
        stop_missing_table();
    }
    if (search.found == TABLE_UNREADABLE) {
        stop_unreadable_table(search.path, search.error_number);
    }
    if (search.passed_over > 0) {
        tell_passed_over(search);
    }
    return search.path;
}

void stop_unreadable_table(const char* path, int error_number) {
    static char message[TABLE_PLACE_BYTES];
    snprintf(message, sizeof message, "cannot read the table %s: %s", path, strerror(error_number));
    platform_report("init", message);
    exit(1);
}

void show_table_search() {
    static Stream table;
    static TableSearch search;
    static char line[TABLE_PLACE_BYTES];
    search_table(&search, &table);
    if (search.found == TABLE_FOUND) {
        stream_close(&table);
    }
    uint32_t count = count_table_places();
    if (search.found != TABLE_MISSING) {
        say("Table:     %s%s%s\n", search.path,
            search.found == TABLE_UNREADABLE ? ", which cannot be read: " : "",
            search.found == TABLE_UNREADABLE ? strerror(search.error_number) : "");
        say("           (%s; place %u of %u in the search order)\n", search.origin,
            search.place + 1, count);
        show_passed_over(search);
        return;
    }
    uint32_t shown = count <= HELP_PLACE_LINES ? count : HELP_PLACE_LINES - 1;
    say("Table:     none found; searched, in this order:\n");
    TablePlaceWalk walk = {};
    DataPlace place;
    for (uint32_t number = 0; number < shown && next_table_place(&walk, &place); ++number) {
        describe_table_place(place, line, sizeof line);
        say("           %s\n", line);
    }
    if (shown < count) {
        say("           and %u more, which a run without a table lists\n", count - shown);
    }
}
