// The table file hanlex.tab: finding it, reading its lines and walking its sections.
#pragma once

#include <cstdint>

#include "platform/stream.h"
#include "platform/system.h"

enum LineClass : uint32_t {
    LINE_OTHER = 0,
    LINE_EMPTY = 1,
    LINE_COMMENT = 2,
    LINE_PUNCTUATION = 3,
    LINE_DICTIONARY = 4,
};

const uint32_t TABLE_LINE_BYTES = 1000;  // a line of at most 999 bytes and its NUL
const uint32_t TABLE_PATH_BYTES = PLATFORM_PATH_BYTES;
// Room for a place's directory and why it is searched, or for a command that names it twice.
const uint32_t TABLE_PLACE_BYTES = 2 * TABLE_PATH_BYTES + 128;

enum TableFound : uint8_t { TABLE_FOUND, TABLE_UNREADABLE, TABLE_MISSING };

// Where hanlex.tab was looked for, and what was found.
struct TableSearch {
    const char* hanlex_dir;  // HANLEX_DIR's value; nullptr when it is not set
    TablePlaces places;
    TableFound found;
    uint32_t place;               // where the table is, unless TABLE_MISSING
    int error_number;             // TABLE_UNREADABLE: why it cannot be read
    char path[TABLE_PATH_BYTES];  // the table's path, unless TABLE_MISSING
};

// Looks for hanlex.tab as a run does, without reading it: in HANLEX_DIR alone when that is set
// and not empty, otherwise in the system's places in turn, up to the first that holds it.
void find_table(TableSearch* search);

// Writes "directory (why it is searched)" of a place of the search into text (TABLE_PLACE_BYTES).
void describe_table_place(const TableSearch* search, uint32_t place, char* text, size_t size);

LineClass classify_line(const char* line);

// Reads the next line without its newline into line (TABLE_LINE_BYTES). A line longer than 999
// bytes keeps its first 999; the rest up to the newline is dropped.
void read_table_line(Stream* table, char* line);

// Walks the sections of an open table file and stores every entry line of its dictionary
// sections; path names the file in warnings. False when the file could not be read to its end.
bool walk_table_file(Stream* table, const char* path, bool keep_lists);

// Finds, opens and loads hanlex.tab, its character lists included. When it cannot be found or
// read, the user is told where it was looked for, or why it cannot be read, and the process ends
// with exit status 1. keep_lists: the program finds syllables by the lists, and is told what of
// them could not be kept.
void load_syllable_table(bool keep_lists);

// Identity of the table file that load_syllable_table read, so that no conversion writes over it.
FileIdentity loaded_table_identity();
