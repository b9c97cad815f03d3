#!/bin/sh
# Runs each libFuzzer target for a given time (not part of CI): builds them with clang in
# build-fuzz/, then fuzzes the saved-entry reader, the scene loader (scenes with their templates)
# and the art and sound definitions in turn, each from its corpus in fuzz/corpus, new inputs going
# to a scratch folder. Findings (crash-*, leak-*, timeout-*, oom-*) land in the scratch folder too.
#
#   tools/fuzz.sh [SECONDS_EACH [JOBS]]      default: 600 seconds each, 4 build jobs
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-600}
jobs=${2:-4}
scratch=${NILO_FUZZ_SCRATCH:-/tmp/nilo-fuzz}

CC=clang-14 CXX=clang++-14 cmake -S . -B build-fuzz -DNILO_FUZZ=ON -DNILO_TESTS=OFF -DNILO_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$jobs" --target fuzz_nrbf_reader fuzz_scene_loader fuzz_asset_definitions

status=0
run() {
    target=$1 corpus=$2
    shift 2
    mkdir -p "$scratch/$target"
    echo "== $target for $seconds s"
    # -rss_limit_mb: an input that takes more than this is a finding (the budgets keep real and
    # hostile assets far below it); -timeout: so is one that takes more than 30 s.
    (cd "$scratch/$target" && "$root/build-fuzz/fuzz/$target" "$scratch/$target/corpus" "$root/fuzz/corpus/$corpus" \
        -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=30 -print_final_stats=1 "$@") || status=1
}
mkdir -p "$scratch/fuzz_nrbf_reader/corpus" "$scratch/fuzz_scene_loader/corpus" "$scratch/fuzz_asset_definitions/corpus"
run fuzz_nrbf_reader nrbf_reader -dict="$root/fuzz/nrbf.dict"
run fuzz_scene_loader scene_loader -dict="$root/fuzz/scene.dict" -max_len=131072
run fuzz_asset_definitions asset_definitions -max_len=65536
ls "$scratch"/*/crash-* "$scratch"/*/leak-* "$scratch"/*/timeout-* "$scratch"/*/oom-* 2>/dev/null && status=1
exit $status
