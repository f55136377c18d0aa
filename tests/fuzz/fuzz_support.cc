#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "platform/stream.h"
#include "table/character_lookup.h"
#include "table/syllable_table.h"
#include "table/table_file.h"
#include "text/text_convert.h"
#include "tools/shown_text.h"
#include "tests/scratch.h"
#include "text/code_page.h"

const char* scratch_file(const char* name) {
    // Map nodes stay where they are, so the paths handed out stay valid.
    static std::map<std::string, std::string> paths;
    std::string& path = paths[name];
    if (path.empty()) {
        path = (scratch_directory() / name).string();
    }
    return path.c_str();
}

void write_bytes(const char* path, const uint8_t* data, size_t size) {
    FILE* file = fopen(path, "wb");
    if (file == nullptr || fwrite(data, 1, size, file) != size || fclose(file) != 0) {
        perror(path);
        abort();
    }
}

void select_code_page(uint8_t selector) {
    static const char* const LOCALES[] = {"C", "zh_CN.GBK", "ja_JP.SJIS", "ko_KR.JOHAB"};
    set_code_page_of_locale(LOCALES[selector & 3]);
    if (current_code_page().id != CODE_PAGE_NONE) {
        prepare_text_conversion(current_code_page().id);
    }
    start_shown_text();
}

TextSide fuzzed_text_side(uint8_t selector) {
    static const TextSide SIDES[] = {
        {ENCODING_CODE_PAGE, FORM_LISTING, UMLAUT_TABLE},
        {ENCODING_UTF8, FORM_LISTING, UMLAUT_TABLE},
        {ENCODING_UTF8, FORM_RIME, UMLAUT_UE},
        {ENCODING_UTF8, FORM_LIBIME, UMLAUT_V},
    };
    return (selector & 3) == 0 ? SIDES[0] : SIDES[(selector >> 2) & 3];
}

void load_fixed_table() {
    static bool loaded = false;
    if (loaded) {
        return;
    }
    loaded = true;
    std::string table =
        "[PUNCTUATION]\n, \xA3\xAC\n\n[DICTIONARY]\n"
        "a \xB0\xA1\xB0\xA2\nai \xB0\xA3\nba \xB0\xCB\nbo \xB0\xA2\n"
        "ge \xC1\xB0\xA5\xC2\xB0\xA5\ngu q\xB0\xA6r\xB0\xA6\nzhong \xD6\xD0\n";
    // A list longer than 944 bytes, cut.
    table += "cut ";
    for (int i = 0; i < 480; ++i) {
        table += std::string{static_cast<char>(0xC8 + i / 94), static_cast<char>(0xA1 + i % 94)};
    }
    table += "\n";
    // Numbered syllables in rows h to t, up to index 530: indices above 420 have no list, and
    // those above 511 cannot be stored in a record.
    for (int i = 9; i <= 530; ++i) {
        table += static_cast<char>('h' + (i - 9) / 41);
        table += std::to_string(i) + " " + static_cast<char>(0xB1 + i / 94) +
                 static_cast<char>(0xA1 + i % 94) + "\n";
    }
    const char* path = scratch_file("hanlex.tab");
    write_bytes(path, reinterpret_cast<const uint8_t*>(table.data()), table.size());
    static Stream stream;
    if (!stream_open(&stream, path, READ_TEXT) || !walk_table_file(&stream, path, true)) {
        abort();
    }
    stream_close(&stream);
    index_syllable_texts();
}

namespace {

// Readings of the fixed table's characters: a phrase with a character of two syllables (\xB0\xA2,
// a and bo) read one way, two ways, under a syllable whose list lacks it; a phrase the table reads
// otherwise; a syllable in another spelling of u-umlaut, and one the table lacks. The same in
// libime's text and in Rime's dictionary, in UTF-8.
const char READINGS_LISTING[] =
    "\xB0\xA1\xB0\xA2\ta bo\r\n\xB0\xA2\xB0\xCB\ta ba\n\xB0\xA2\xB0\xA2\ta bo\n"
    "\xB0\xA2\xB0\xA2\tbo bo\n\xB0\xA3\xB0\xA2\tai ba\n\xB0\xA1\tba\n"
    "\xD6\xD0\xB0\xA2\tzhong lue\n\xB0\xCB\xB0\xA2\tba bo\n";
const char READINGS_LIBIME[] =
    "\xE5\x95\x8A\xE9\x98\xBF a'bo 0\n\xE9\x98\xBF\xE5\x85\xAB a'ba -1.5\n"
    "\xE9\x98\xBF\xE9\x98\xBF a'bo 0\n\xE9\x98\xBF\xE9\x98\xBF bo'bo 0\n"
    "\xE5\x9F\x83\xE9\x98\xBF ai'ba 0\n\xE5\x95\x8A ba 0\n";
const char READINGS_RIME[] =
    "# Rime dictionary\n\n---\nname: fuzz\n...\n\n\xE5\x95\x8A\xE9\x98\xBF\ta bo\t1\n"
    "\xE9\x98\xBF\xE5\x85\xAB\ta ba\t50%\n\xE4\xB8\xAD\xE9\x98\xBF\tzhong bo\t-1\n";

void write_text(const char* name, const char* text) {
    write_bytes(scratch_file(name), reinterpret_cast<const uint8_t*>(text), strlen(text));
}

void add_readings(Options* options, const char* path) {
    options->readings[options->readings_count++] = path;
}

}  // namespace

void prepare_conversion(const uint8_t* data, size_t size) {
    load_fixed_table();
    select_code_page(data[0]);
    index_character_lists();
    write_bytes(scratch_file("input"), data + 1, size - 1);
    write_text("readings.lst", READINGS_LISTING);
    write_text("readings.libime", READINGS_LIBIME);
    write_text("readings.rime", READINGS_RIME);
}

Options fuzzed_options(uint8_t selector, const char* input, const char* output) {
    Options options = {};
    options.input = input;
    options.output = output;
    options.text = fuzzed_text_side(selector);
    switch ((selector >> 4) & 7) {
        case 1:
            add_readings(&options, scratch_file("readings.lst"));
            break;
        case 2:
            add_readings(&options, scratch_file("readings.libime"));
            break;
        case 3:
            add_readings(&options, scratch_file("readings.rime"));
            break;
        case 4:
            add_readings(&options, input);
            break;
        case 5:
            add_readings(&options, scratch_file("readings.rime"));
            add_readings(&options, input);
            add_readings(&options, scratch_file("readings.lst"));
            break;
        default:
            break;
    }
    return options;
}

void fuzz_conversion(FuzzedRoutine routine, const uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    prepare_conversion(data, size);
    routine(fuzzed_options(data[0], scratch_file("input"), scratch_file("output")));
}
