#!/usr/bin/env bash
# The autoplayer over every level of the catalogue with many seeds, in the ASan+UBSan build.
# Passes when no run reports a sanitizer finding or a leak, every run finishes its level, and the
# same seed played twice gives the same run. Too long for the test suite; run it by hand:
#   tools/asan_autoplay_seeds.sh [SEEDS] [JOBS]      (default 20 seeds, 2 runs at a time)
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-20}
jobs=${2:-2}
cmake --preset asan-ubsan >/dev/null
cmake --build --preset asan-ubsan -j "$jobs" --target nilo >/dev/null
nilo=build/asan-ubsan/nilo
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1

levels=$(NILO_ASSETS=assets "$nilo" --list-scenes | awk -F'\t' '$2 == "Level" {print $1}')
run() {  # level seed tag
    local dir="$out/$1-$2-$3"
    mkdir -p "$dir"
    NILO_ASSETS=assets "$nilo" --headless --autoplay --level "$1" --seed "$2" --data-dir "$dir/data" \
        >"$dir/stdout" 2>"$dir/stderr" || echo "exit $?" >>"$dir/stderr"
}
export -f run
export nilo out
{
    for level in $levels; do
        for seed in $(seq 1 "$seeds"); do echo "$level $seed a"; done
        echo "$level 1 b"  # the same seed once more
    done
} | xargs -P "$jobs" -n 3 bash -c 'run "$0" "$1" "$2"'

failed=0
for level in $levels; do
    outcomes=""
    for seed in $(seq 1 "$seeds"); do
        dir="$out/$level-$seed-a"
        if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:|^exit " "$dir/stderr"; then
            echo "level $level seed $seed: sanitizer report or failed run:"; head -5 "$dir/stderr"; failed=1
        fi
        line=$(tail -1 "$dir/stdout")
        case "$line" in *'"outcome":"finished"'*) ;; *) echo "level $level seed $seed: not finished: $line"; failed=1 ;; esac
        outcomes+="$(sed 's/,"wall_ms":[0-9]*//' <<<"$line")"$'\n'
    done
    same_a=$(tail -1 "$out/$level-1-a/stdout" | sed 's/,"wall_ms":[0-9]*//')
    same_b=$(tail -1 "$out/$level-1-b/stdout" | sed 's/,"wall_ms":[0-9]*//')
    [ "$same_a" = "$same_b" ] || { echo "level $level: seed 1 twice gave two runs"; failed=1; }
    echo "level $level: $(sort -u <<<"${outcomes%$'\n'}" | wc -l) different result lines over $seeds seeds"
done
[ "$failed" = 0 ] && echo "all runs clean and finished" || { echo "FAILED"; exit 1; }
