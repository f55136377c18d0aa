// Judges a corpus as the compilers would meet it, for tests/corpora/text_judge_corpora.py:
//
//   text_judge_corpus CODE_PAGE lines|files|blocks|first|time SHOWN FILE...
//
// lines   every line as a line of a longer input (judge_line)
// files   every line alone as a one-line file (judge_block of the line and its line end)
// blocks  the file cut at line ends into blocks of up to 256 KiB, each judged as the first block
//         of an input that goes on, but for the last
// first   the first block of every file, as a compiler reads it (for UTF-16, whose lines are not
//         cut at every byte 0x0A)
// time    nanoseconds per line of judge_line over all lines of the first file, the best of
//         several rounds
//
// Prints "judged N none X code_page C utf8 U text T utf16 W", then each line (or block, by its
// first line's number, or file) of the verdict SHOWN (one of those names, or "-"), one a line.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "text/code_page.h"
#include "text/text_judge.h"

namespace {

const size_t BLOCK_BYTES = 262144;
const int TIME_ROUNDS = 5;

volatile uint64_t Sink;

struct Line {
    size_t start;
    size_t length;  // without the line end
};

// The verdicts of lines (none, code page, UTF-8) and of blocks (text, UTF-8, UTF-16) together.
enum Verdict : uint8_t { SAYS_NONE, SAYS_CODE_PAGE, SAYS_UTF8, SAYS_TEXT, SAYS_UTF16, VERDICTS };
const char* const VERDICT_NAMES[VERDICTS] = {"none", "code_page", "utf8", "text", "utf16"};

struct Counts {
    uint64_t judged;
    uint64_t of[VERDICTS];
};

bool read_whole(const char* path, std::string* bytes) {
    FILE* file = fopen(path, "rb");
    if (file == nullptr) {
        return false;
    }
    char buffer[65536];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0) {
        bytes->append(buffer, got);
    }
    fclose(file);
    return true;
}

std::vector<Line> lines_of(const std::string& bytes) {
    std::vector<Line> lines;
    for (size_t at = 0; at < bytes.size();) {
        size_t end = bytes.find('\n', at);
        end = end == std::string::npos ? bytes.size() : end;
        size_t length = end - at;
        length -= length > 0 && bytes[end - 1] == '\r' ? 1 : 0;
        lines.push_back({at, length});
        at = end + 1;
    }
    return lines;
}

Verdict verdict_of(LineEvidence evidence) {
    return evidence == EVIDENCE_UTF8        ? SAYS_UTF8
           : evidence == EVIDENCE_CODE_PAGE ? SAYS_CODE_PAGE
                                            : SAYS_NONE;
}

Verdict verdict_of(TextKind kind) {
    return kind == TEXT_UTF8 ? SAYS_UTF8 : kind == TEXT_UTF16 ? SAYS_UTF16 : SAYS_TEXT;
}

void count(Counts* counts, Verdict verdict) {
    ++counts->judged;
    ++counts->of[verdict];
}

// The verdict of every line or one-line file, and the lines of the verdict shown.
Counts judge_lines(const std::string& bytes, const std::vector<Line>& lines, CodePageId id,
                   bool as_files, Verdict shown, std::string* out) {
    Counts counts = {};
    std::string file;
    for (const Line& line : lines) {
        const char* text = bytes.data() + line.start;
        Verdict verdict = SAYS_NONE;
        if (as_files) {
            file.assign(text, line.length);
            file += '\n';
            BlockJudgement judgement =
                judge_block(reinterpret_cast<const uint8_t*>(file.data()), file.size(), false, id);
            verdict = verdict_of(judgement.kind);
        } else {
            verdict = verdict_of(judge_line(text, line.length, id));
        }
        count(&counts, verdict);
        if (verdict == shown) {
            out->append(text, line.length);
            *out += '\n';
        }
    }
    return counts;
}

// Every block of up to BLOCK_BYTES that begins at a line's start, as an input's first block.
Counts judge_blocks(const std::string& bytes, const std::vector<Line>& lines, CodePageId id,
                    Verdict shown, std::string* out) {
    Counts counts = {};
    for (size_t first = 0; first < lines.size();) {
        size_t start = lines[first].start;
        size_t length = std::min(BLOCK_BYTES, bytes.size() - start);
        bool more = start + length < bytes.size();
        BlockJudgement judgement =
            judge_block(reinterpret_cast<const uint8_t*>(bytes.data() + start), length, more, id);
        Verdict verdict = verdict_of(judgement.kind);
        count(&counts, verdict);
        if (verdict == shown) {
            char note[96];
            snprintf(note, sizeof note, "block from line %zu: %u utf8, %u code_page\n", first + 1,
                     judgement.utf8_lines, judgement.code_page_lines);
            *out += note;
        }
        // The next block begins with the last line that begins in this one, cut off by its end.
        size_t next = first + 1;
        while (next < lines.size() && lines[next].start < start + length) {
            ++next;
        }
        first = !more ? lines.size() : next - 1 > first ? next - 1 : next;
    }
    return counts;
}

double nanoseconds_per_line(const std::string& bytes, const std::vector<Line>& lines,
                            CodePageId id) {
    double best = 0;
    for (int round = 0; round < TIME_ROUNDS; ++round) {
        uint64_t sum = 0;
        auto start = std::chrono::steady_clock::now();
        for (const Line& line : lines) {
            sum += judge_line(bytes.data() + line.start, line.length, id);
        }
        auto end = std::chrono::steady_clock::now();
        double ns = std::chrono::duration<double, std::nano>(end - start).count() /
                    static_cast<double>(lines.empty() ? 1 : lines.size());
        best = round == 0 || ns < best ? ns : best;
        Sink = sum;  // so that the calls are made
    }
    return best;
}

// The first block of the input, as a compiler reads it before it writes anything.
Counts judge_first_block(const std::string& bytes, CodePageId id, const char* path, Verdict shown,
                         std::string* out) {
    Counts counts = {};
    size_t length = std::min(BLOCK_BYTES, bytes.size());
    BlockJudgement judgement = judge_block(reinterpret_cast<const uint8_t*>(bytes.data()), length,
                                           length < bytes.size(), id);
    Verdict verdict = verdict_of(judgement.kind);
    count(&counts, verdict);
    if (verdict == shown) {
        *out += path;
        *out += '\n';
    }
    return counts;
}

void add(Counts* sum, const Counts& counts) {
    sum->judged += counts.judged;
    for (int verdict = 0; verdict < VERDICTS; ++verdict) {
        sum->of[verdict] += counts.of[verdict];
    }
}

// The verdict named, or VERDICTS for a name of none.
Verdict verdict_named(const char* name) {
    int verdict = 0;
    while (verdict < VERDICTS && strcmp(VERDICT_NAMES[verdict], name) != 0) {
        ++verdict;
    }
    return static_cast<Verdict>(verdict);
}

Counts judge_file(const std::string& bytes, const char* path, CodePageId id, const char* mode,
                  Verdict shown, std::string* out) {
    if (strcmp(mode, "first") == 0) {
        return judge_first_block(bytes, id, path, shown, out);
    }
    std::vector<Line> lines = lines_of(bytes);
    if (strcmp(mode, "blocks") == 0) {
        return judge_blocks(bytes, lines, id, shown, out);
    }
    return judge_lines(bytes, lines, id, strcmp(mode, "files") == 0, shown, out);
}

}  // namespace

int main(int argc, char** argv) {
    CodePage code_page = {};
    if (argc < 5 || !code_page_of_name(argv[1], strlen(argv[1]), &code_page)) {
        fprintf(stderr,
                "usage: text_judge_corpus CODE_PAGE lines|files|blocks|first|time SHOWN FILE...\n");
        return 2;
    }
    const char* mode = argv[2];
    Verdict shown = verdict_named(argv[3]);
    Counts sum = {};
    std::string out;
    for (int file = 4; file < argc; ++file) {
        std::string bytes;
        if (!read_whole(argv[file], &bytes)) {
            perror(argv[file]);
            return 2;
        }
        if (strcmp(mode, "time") == 0) {
            std::vector<Line> lines = lines_of(bytes);
            printf("lines %zu ns_per_line %.1f\n", lines.size(),
                   nanoseconds_per_line(bytes, lines, code_page.id));
            return 0;
        }
        add(&sum, judge_file(bytes, argv[file], code_page.id, mode, shown, &out));
    }
    printf("judged %llu", static_cast<unsigned long long>(sum.judged));
    for (int verdict = 0; verdict < VERDICTS; ++verdict) {
        printf(" %s %llu", VERDICT_NAMES[verdict],
               static_cast<unsigned long long>(sum.of[verdict]));
    }
    printf("\n");
    fwrite(out.data(), 1, out.size(), stdout);
    return 0;
}
