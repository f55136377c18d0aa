// What the benchmarks share: the full-size table that bench/run.py generates, loaded under GBK,
// and a main that prepares and then runs the benchmarks.
#pragma once

// Loads the table named by PHRASETOOLS_BENCH_TABLE under GBK and indexes its character lists;
// false, after saying what to set, when it cannot be read, or when it is incomplete.
bool load_bench_table_file();

// Google Benchmark's main, after prepare() (which says why when it returns false).
int run_benchmarks(int argc, char** argv, bool (*prepare)());
