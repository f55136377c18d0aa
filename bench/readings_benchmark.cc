// The load of a readings file of the size of libime's dictionary (175,000 lines, about 3 MB):
// read whole, its encoding and form judged, every line checked and its reading kept in the index,
// and freed; as a listing in GBK and as libime's text in UTF-8, converted line by line.
//
// The table is read from the file named by PHRASETOOLS_BENCH_TABLE, and the readings files from
// PHRASETOOLS_BENCH_READINGS_DIR (bench/run.py generates both), under GBK.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/stream.h"
#include "table/character_lookup.h"
#include "table/readings_index.h"
#include "table/syllable_table.h"
#include "table/table_file.h"
#include "text/code_page.h"
#include "tools/readings.h"
#include "tools/run_report.h"
#include "tools/shown_text.h"

namespace {

std::string ReadingsDirectory;

bool load_bench_table() {
    const char* path = getenv("PHRASETOOLS_BENCH_TABLE");
    const char* readings = getenv("PHRASETOOLS_BENCH_READINGS_DIR");
    static Stream table;
    if (path == nullptr || readings == nullptr || !stream_open(&table, path, READ_TEXT)) {
        fprintf(stderr,
                "set PHRASETOOLS_BENCH_TABLE to a table file and PHRASETOOLS_BENCH_READINGS_DIR "
                "to the readings' directory (bench/run.py makes them)\n");
        return false;
    }
    ReadingsDirectory = readings;
    set_code_page_of_locale("zh_CN.GBK");
    bool complete = walk_table_file(&table, path, true);
    stream_close(&table);
    index_syllable_texts();
    index_character_lists();
    start_shown_text();
    return complete;
}

// Loads the file as phrase_from_chars --readings does before its first line, and frees it; the
// readings kept are counted, so that a file that gives none shows.
void load_readings(benchmark::State& state, const char* name) {
    std::string path = ReadingsDirectory + "/" + name;
    Options options = {};
    options.input = "phrases.txt";
    options.readings_count = 1;
    options.readings[0] = path.c_str();
    uint64_t kept = 0;
    for (auto _ : state) {
        if (!read_readings_files(options)) {
            state.SkipWithError("the readings file was refused");
            return;
        }
        start_run_report();
        index_readings();
        kept = Readings.kept;
        finish_readings();
    }
    state.counters["readings"] = static_cast<double>(kept);
}

void BM_LoadReadingsListing(benchmark::State& state) {
    load_readings(state, "readings-listing.txt");
}
BENCHMARK(BM_LoadReadingsListing)->Unit(benchmark::kMillisecond);

void BM_LoadReadingsLibime(benchmark::State& state) {
    load_readings(state, "readings-libime.txt");
}
BENCHMARK(BM_LoadReadingsLibime)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (!load_bench_table()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
