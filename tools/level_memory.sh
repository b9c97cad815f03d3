#!/bin/bash
# Peak resident memory of every level played headless by the autoplayer, one process a level, with
# the level's result line: what a phone would have to hold for each. Figures are printed, never
# checked against a limit.
#
#   tools/level_memory.sh [NILO]          NILO defaults to build/release/nilo
set -euo pipefail
cd "$(dirname "$0")/.."
nilo="${1:-build/release/nilo}"
export NILO_ASSETS="${NILO_ASSETS:-$PWD/assets}" SDL_AUDIODRIVER=dummy
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

"$nilo" --list-scenes | awk -F'\t' '$2 == "Level" {print $1 "\t" $3}' | while IFS=$'\t' read -r index scene; do
    rm -rf "$work/data"
    mkdir -p "$work/data"
    # GNU time's %M: the largest resident set of the process, in kilobytes.
    /usr/bin/time -f '%M' -o "$work/rss" "$nilo" --headless --level "$index" --autoplay --seed 1 \
        --data-dir "$work/data" > "$work/line" 2> /dev/null || true
    printf '%-10s %6.1f MB  %s\n' "$scene" "$(awk '{print $1 / 1024}' "$work/rss")" "$(tail -1 "$work/line")"
done
