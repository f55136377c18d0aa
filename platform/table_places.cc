// The list of places searched for the table, the same on every system.
#include <cstring>

#include "platform/system.h"

namespace {

bool is_separator(char c) {
    return c == '/' || c == PLATFORM_PATH_SEPARATOR;
}

char place_byte(const TablePlace& place, uint32_t at) {
    return at < place.head_length ? place.head[at] : place.tail[at - place.head_length];
}

// Whether two places name the same directory, written alike.
bool same_directory(const TablePlace& a, const TablePlace& b) {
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

}  // namespace

void add_table_place(TablePlaces* places, const char* head, uint32_t head_length, const char* tail,
                     const char* origin) {
    // A separator at the end would be doubled by the tail or the file name; a root alone keeps
    // its own.
    uint32_t least = tail[0] == '\0' ? 1 : 0;
    while (head_length > least && is_separator(head[head_length - 1])) {
        --head_length;
    }
    TablePlace place = {head, head_length, tail, origin};
    for (uint32_t i = 0; i < places->count; ++i) {
        if (same_directory(places->place[i], place)) {
            return;
        }
    }
    if (places->count == TABLE_PLACES_MAX) {
        ++places->left_out;
        return;
    }
    places->place[places->count++] = place;
}
