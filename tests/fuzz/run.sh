#!/usr/bin/env bash
# Builds the libFuzzer targets and runs each for a bounded time (seconds, default 60), starting
# from its seed corpus (a differential target also from its conversion's). A crash, a sanitizer
# report, a leak, a time-out or a difference between the fast and the general path fails the run;
# the input that found it is copied to tests/fuzz/regressions/<target>/ to be kept as a
# regression case.
# Usage: tests/fuzz/run.sh [--preset fuzz|fuzz-tiny] [seconds] [target ...]
# The preset fuzz-tiny builds the targets with a read and write buffer of 96 bytes.
set -euo pipefail
cd "$(dirname "$0")/../.."
preset=fuzz
if [ "${1:-}" = --preset ]; then
    preset=$2
    shift 2
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(table_file dump from_syllables from_chars round_trip_utf8
    differential_dump differential_from_syllables differential_from_chars)

cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" >/dev/null

# Scratch files of the targets go to memory where the system has it.
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "${targets[@]}"; do
    mkdir -p "$work/$target"
    for corpus in "$target" "${target#differential_}" $([ "$target" = round_trip_utf8 ] && echo dump); do
        [ -d tests/fuzz/corpus/"$corpus" ] && cp tests/fuzz/corpus/"$corpus"/* "$work/$target/"
    done
    # The compilers' inputs are text: a dictionary of its tokens (line ends, characters of the
    # fixed table, syllables) helps the fuzzer to lines that matter. The differential targets
    # catch the conversions' output themselves and tell on standard error what differed, so
    # theirs stays open.
    options=(-close_fd_mask=3)
    case $target in
        *from_chars | *from_syllables) options+=(-dict=tests/fuzz/text.dict) ;;
    esac
    case $target in
        differential_*) options=("${options[@]:1}") ;;
    esac
    echo "fuzzing $target ($preset) for $seconds s"
    if ! build/"$preset"/tests/fuzz/fuzz_"$target" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="$work/$target-" "$work/$target" >"$work/$target.log" 2>&1; then
        status=1
        grep -E "ERROR|SUMMARY|Test unit written|differ" "$work/$target.log" ||
            tail -20 "$work/$target.log"
        mkdir -p tests/fuzz/regressions/"$target"
        cp "$work/$target"-* tests/fuzz/regressions/"$target"/ 2>/dev/null || true
        echo "FAILED: $target (inputs kept in tests/fuzz/regressions/$target)"
    else
        grep -E "stat::number_of_executed_units|Done" "$work/$target.log" | tr '\n' ' '
        echo
    fi
done
exit $status
