/*
 * Runs one fuzzed conversion twice, once with FastPaths set and once with it cleared. It aborts
 * with a summary when the exit status, output file, standard output or standard error differ. Each
 * run points descriptors 1 and 2 at scratch files.
 */
#include "tests/fuzz/differential.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/fast_paths.h"

#if defined(__SANITIZE_ADDRESS__)
#define PHRASETOOLS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define PHRASETOOLS_SANITIZED 1
#endif
#endif
#ifdef PHRASETOOLS_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

struct RunResult {
    int status;
    std::string output;
    std::string echo;
    std::string errors;
};

// A missing file reads as the marker (no file), so two runs that both leave none compare equal,
// and one that leaves a file where the other does not differs.
std::string read_whole(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return "(no file)";
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Points descriptor at a new empty file at path; returns a copy of what it was.
int redirect(int descriptor, const char* path) {
    int saved = dup(descriptor);
    int file = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (saved < 0 || file < 0 || dup2(file, descriptor) < 0) {
        abort();
    }
    close(file);
    return saved;
}

void restore(int descriptor, int saved) {
    if (dup2(saved, descriptor) < 0) {
        abort();
    }
    close(saved);
}

RunResult run_once(FuzzedRoutine routine, const Options& options, bool fast) {
    const char* output = options.output;
    // Removes the earlier run's output, so a run that writes none reads as missing rather than as
    // the other path's file.
    remove(output);
    FastPaths = fast;
    // Flushing on both sides of the switch sends buffered bytes to the file their descriptor
    // pointed at when they were written.
    fflush(stdout);
    fflush(stderr);
    int saved_out = redirect(1, scratch_file("echo"));
    int saved_err = redirect(2, scratch_file("errors"));
    int status = routine(options);
    fflush(stdout);
    fflush(stderr);
    restore(1, saved_out);
    restore(2, saved_err);
    FastPaths = true;
    return {status, read_whole(output), read_whole(scratch_file("echo")),
            read_whole(scratch_file("errors"))};
}

void show(const char* what, const std::string& fast, const std::string& general) {
    fprintf(stderr, "%s differ:\n  fast:    %zu bytes\n  general: %zu bytes\n", what, fast.size(),
            general.size());
    size_t at = 0;
    // at stops at the first differing byte, or at the shorter length when one string is a prefix
    // of the other.
    while (at < fast.size() && at < general.size() && fast[at] == general[at]) {
        ++at;
    }
    fprintf(stderr, "  first difference at byte %zu\n", at);
}

// A fault found while standard error points at a scratch file must still be told.
void keep_reports_on_standard_error() {
#ifdef PHRASETOOLS_SANITIZED
    static bool kept = false;
    if (!kept) {
        kept = true;
        // dup(2) is taken on the first call, before any run has redirected descriptor 2, so
        // reports keep going to the real standard error.
        __sanitizer_set_report_fd(reinterpret_cast<void*>(static_cast<intptr_t>(dup(2))));
    }
#endif
}

}  // namespace

void fuzz_both_paths(FuzzedRoutine routine, const uint8_t* data, size_t size) {
    if (size == 0) {
        return;
    }
    keep_reports_on_standard_error();
    prepare_conversion(data, size);
    Options options = fuzzed_options(data[0], scratch_file("input"), scratch_file("output"));
    RunResult fast = run_once(routine, options, true);
    // Both runs share one options value and the input prepare_conversion wrote, so only FastPaths
    // differs between them.
    RunResult general = run_once(routine, options, false);
    bool same = true;
    if (fast.status != general.status) {
        fprintf(stderr, "exit status differs: fast %d, general %d\n", fast.status, general.status);
        same = false;
    }
    const struct {
        const char* what;
        const std::string& fast;
        const std::string& general;
    } parts[] = {{"output file", fast.output, general.output},
                 {"echo", fast.echo, general.echo},
                 {"standard error", fast.errors, general.errors}};
    for (const auto& part : parts) {
        if (part.fast != part.general) {
            show(part.what, part.fast, part.general);
            same = false;
        }
    }
    if (!same) {
        abort();
    }
}
