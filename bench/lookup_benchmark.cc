// Character lookup on a full-size table: the direct search of all 420 lists per character
// against the table of answers worked out once after loading.
//
// The table is read from the file named by PHRASETOOLS_BENCH_TABLE (bench/run.py generates it),
// under a double-byte code page.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_table.h"
#include "table/character_lookup.h"
#include "table/syllable_table.h"

namespace {

struct Key {
    uint8_t first;
    uint8_t second;
};

// The characters of all lists, in list order: what a phrase list asks for.
std::vector<Key> Keys;

// The table, and the characters of its lists.
bool load_bench_table() {
    if (!load_bench_table_file()) {
        return false;
    }
    for (const char* list : CharacterLists) {
        for (size_t at = 0; list[at] != '\0' && list[at + 1] != '\0'; at += 2) {
            Keys.push_back({static_cast<uint8_t>(list[at]), static_cast<uint8_t>(list[at + 1])});
        }
    }
    return !Keys.empty();
}

// Looks up the characters of the lists in a scattered order, one per iteration.
void run_lookups(benchmark::State& state, uint16_t (*lookup)(uint8_t, uint8_t)) {
    size_t next = 0;
    for (auto _ : state) {
        const Key& key = Keys[next];
        next = (next + 7919) % Keys.size();
        benchmark::DoNotOptimize(lookup(key.first, key.second));
    }
}

void BM_DirectLookup(benchmark::State& state) {
    run_lookups(state, lookup_character_direct);
}
BENCHMARK(BM_DirectLookup);

void BM_IndexedLookup(benchmark::State& state) {
    run_lookups(state, lookup_character);
}
BENCHMARK(BM_IndexedLookup);

// The one-time cost that the indexed lookup pays per run, after loading.
void BM_IndexCharacterLists(benchmark::State& state) {
    for (auto _ : state) {
        index_character_lists();
    }
}
BENCHMARK(BM_IndexCharacterLists)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return run_benchmarks(argc, argv, load_bench_table);
}
