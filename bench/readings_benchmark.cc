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

#include "bench/bench_table.h"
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

// The table, with what the readings' checks look up, and where the readings files are.
bool load_bench_table() {
    const char* readings = getenv("PHRASETOOLS_BENCH_READINGS_DIR");
    if (readings == nullptr) {
        fprintf(stderr,
                "set PHRASETOOLS_BENCH_READINGS_DIR to the readings' directory "
                "(bench/run.py makes them)\n");
        return false;
    }
    ReadingsDirectory = readings;
    if (!load_bench_table_file()) {
        return false;
    }
    index_syllable_texts();
    start_shown_text();
    return true;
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
    return run_benchmarks(argc, argv, load_bench_table);
}
