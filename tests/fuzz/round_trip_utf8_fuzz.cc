// Any bytes as a phrase file, listed in a form of UTF-8 (the listing, Rime's or libime's, as the
// first byte chooses) and compiled back from it: nothing listed comes back other than it was.
// Each line of the listing with a syllable for every character (the listing keeps a line whose
// syllable the table lacks, without it) comes back as a record of the input (its trailer aside),
// in order, and the records list again into the very same lines. An input listed whole comes
// back whole.
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/fuzz_support.h"
#include "text/code_page.h"
#include "text/text_form.h"
#include "tools/conversions.h"

namespace {

std::string read_whole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The records of a phrase file, each without its trailer and with the bits of its high-bits byte
// that no index owns cleared (a writer writes them 0, a reader reads past them), up to the first
// that is cut short or has a count of 0 or above 8.
std::vector<std::string> records_of(const std::string& data) {
    std::vector<std::string> records;
    for (size_t at = 0; at < data.size();) {
        size_t count = static_cast<uint8_t>(data[at]);
        size_t size = 4 + 3 * count;
        if (count == 0 || count > 8 || at + size > data.size()) {
            break;
        }
        std::string record = data.substr(at, size - 2);
        record[1] = static_cast<char>(static_cast<uint8_t>(record[1]) & ((1u << count) - 1));
        records.push_back(record);
        at += size;
    }
    return records;
}

bool is_subsequence(const std::vector<std::string>& part, const std::vector<std::string>& whole) {
    size_t at = 0;
    for (const std::string& record : part) {
        while (at < whole.size() && whole[at] != record) {
            ++at;
        }
        if (at == whole.size()) {
            return false;
        }
        ++at;
    }
    return true;
}

size_t count_code_points(const std::string& text) {
    size_t count = 0;
    for (char byte : text) {
        count += (static_cast<uint8_t>(byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return count;
}

// The lines of a listing whose phrase has as many characters as the line has syllables.
std::string complete_lines(const std::string& listed, const TextSide& side) {
    std::string complete;
    char after_phrase = side.form == FORM_LIBIME ? ' ' : '\t';
    char between = side.form == FORM_LIBIME ? '\'' : ' ';
    for (size_t start = 0; start < listed.size();) {
        size_t end = listed.find('\n', start) + 1;
        std::string line = listed.substr(start, end - start);
        size_t phrase_end = line.find(after_phrase);
        size_t reading_end = line.find_first_of(side.form == FORM_LIBIME ? " " : "\r\n",
                                                phrase_end + 1);
        std::string reading = line.substr(phrase_end + 1, reading_end - phrase_end - 1);
        size_t syllables = reading.empty() ? 0 : 1;
        for (char byte : reading) {
            syllables += byte == between ? 1 : 0;
        }
        if (syllables == count_code_points(line.substr(0, phrase_end))) {
            complete += line;
        }
        start = end;
    }
    return complete;
}

Options options_of(const TextSide& side, const char* input, const char* output) {
    Options options = {};
    options.input = input;
    options.output = output;
    options.text = side;
    return options;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    prepare_conversion(data, size);
    if (current_code_page().id == CODE_PAGE_NONE) {
        return 0;
    }
    TextSide side = fuzzed_text_side(data[0]);
    side.encoding = ENCODING_UTF8;
    const char* input = scratch_file("input");
    const char* listing = scratch_file("listing");
    const char* back = scratch_file("back");
    const char* again = scratch_file("again");
    for (const char* path : {listing, back, again}) {
        remove(path);
    }
    int listed_whole = dump_phrases(options_of(side, input, listing));
    std::string listed = read_whole(listing);
    if (listed.empty()) {
        return 0;
    }
    compile_from_syllables(options_of(side, listing, back));
    dump_phrases(options_of(side, back, again));
    std::vector<std::string> original = records_of(read_whole(input));
    std::vector<std::string> returned = records_of(read_whole(back));
    if (read_whole(again) != complete_lines(listed, side) || !is_subsequence(returned, original) ||
        (listed_whole == 0 && returned != original)) {
        abort();
    }
    return 0;
}
