#!/bin/bash
# Runs every fuzz target of build/fuzz for SECONDS each, at most JOBS targets
# at a time (usage: fuzz-run.sh SECONDS JOBS OUT). Each target keeps its corpus
# in build/fuzz/corpus/<target> (shared by every run) and its log and any
# finding under OUT/. Prints one line per target (runs, corpus size, finding)
# and fails, showing the end of the log, when any target found a crash, hang
# or leak.
set -u
seconds=${1:?seconds}
jobs=${2:?jobs}
out=${3:?output folder}
mkdir -p "$out"

run_target() {
    t=$1
    corpus=build/fuzz/corpus/$t
    mkdir -p "$corpus" "$out/$t"
    seeds=tests/fixtures/fuzz/$t
    [ -d "$seeds" ] || seeds=
    # A fault inside a signal recovery point reaches the sanitizers as one outside it does.
    ASAN_OPTIONS=allow_user_segv_handler=0:handle_sigill=1 UBSAN_OPTIONS=print_stacktrace=1 \
        "build/fuzz/tests/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 -artifact_prefix="$out/$t/" $corpus $seeds >"$out/$t.log" 2>&1
    echo $? >"$out/$t.rc"
}

targets=$(for f in tests/fuzz/*_fuzz.cpp; do basename "$f" .cpp; done)
running=0
for t in $targets; do
    echo "== fuzzing $t for ${seconds}s"
    run_target "$t" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
        wait -n
        running=$((running - 1))
    fi
done
wait

status=0
for t in $targets; do
    rc=$(cat "$out/$t.rc" 2>/dev/null || echo 1)
    runs=$(grep -E 'stat::number_of_executed_units' "$out/$t.log" | tail -n 1 | awk '{print $2}')
    corpus=$(ls build/fuzz/corpus/$t | wc -l)
    finding=$(ls "$out/$t" 2>/dev/null | head -n 1)
    printf '%-34s runs %-10s corpus %-6s %s\n' "$t" "${runs:-?}" "$corpus" \
        "${finding:+finding $out/$t/$finding}"
    if [ "$rc" != 0 ]; then
        status=1
        tail -n 60 "$out/$t.log"
    fi
done
exit $status
