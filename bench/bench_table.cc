/*
 * Reads the table file named by PHRASETOOLS_BENCH_TABLE under GBK lead bytes and builds the
 * character lookup index, then runs Google Benchmark only once the caller's preparation succeeds.
 */
#include "bench/bench_table.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>

#include "platform/stream.h"
#include "table/character_lookup.h"
#include "table/table_file.h"
#include "text/code_page.h"

bool load_bench_table_file() {
    const char* path = getenv("PHRASETOOLS_BENCH_TABLE");
    static Stream table;
    if (path == nullptr || !stream_open(&table, path, READ_TEXT)) {
        fprintf(stderr, "set PHRASETOOLS_BENCH_TABLE to a table file (bench/run.py makes one)\n");
        return false;
    }
    // The lead bytes are set before the walk, since the walk reads the table's text under them.
    set_code_page_of_locale("zh_CN.GBK");
    bool complete = walk_table_file(&table, path, true);
    stream_close(&table);
    index_character_lists();
    return complete;
}

int run_benchmarks(int argc, char** argv, bool (*prepare)()) {
    benchmark::Initialize(&argc, argv);
    if (!prepare()) {
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
