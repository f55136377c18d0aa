// Finding hanlex.tab: the places searched in their order, what each of them holds, and what the
// user is told of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/stream.h"
#include "platform/system.h"

extern const char TABLE_NAME[];  // "hanlex.tab"

const uint32_t TABLE_PATH_BYTES = PLATFORM_PATH_BYTES;
// Room for a place's directory and why it is searched.
const uint32_t TABLE_PLACE_BYTES = 2 * TABLE_PATH_BYTES + 128;

// A walk over the places of the search, each directory once, however many there are: only in
// HANLEX_DIR when that is set and not empty, otherwise in the system's places. Begins as {}.
struct TablePlaceWalk {
    DataPlaceWalk system;
    uint32_t given;  // places the walk has taken, a directory named twice counted twice
};

// The next place of the search into *place, its separators at the end dropped; false after the
// last.
bool next_table_place(TablePlaceWalk* walk, DataPlace* place);

// Drops the separators at the end of a place's directory; a root alone keeps its own.
void trim_table_place(DataPlace* place);

// Whether two places name the same directory, written alike.
bool same_table_place(const DataPlace& a, const DataPlace& b);

// Writes "directory (why it is searched)" of a place into text (TABLE_PLACE_BYTES), with what
// keeps it from being searched, if anything does.
void describe_table_place(const DataPlace& place, char* text, size_t size);

// Opens the first hanlex.tab of the search into table. When there is none, or it cannot be read,
// the user is told where it was looked for, or why it cannot be read, and the process ends with
// exit status 1; places passed over before it (no permission) are told on standard error.
// Returns the table's path.
const char* open_syllable_table(Stream* table);

// Tells that the table at path cannot be read, for the system's reason error_number, and ends
// the process with exit status 1.
[[noreturn]] void stop_unreadable_table(const char* path, int error_number);

// The Table lines of --help: the table a run would load and the place it comes from, or every
// place it looked in; found as a run finds it, without reading it.
void show_table_search();
