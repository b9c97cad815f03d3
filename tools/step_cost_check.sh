#!/bin/bash
# Instructions per physics step of Level 1 and Level 5 played by the autoplayer, counted by
# callgrind (repeatable, unlike wall time on a shared machine), against a recorded baseline. Only
# the frames count (what runs inside Engine::RunFrame): the start-up and the level's load, where
# its music is synthesised, are left out, so the figure is the cost of playing.
#
#   tools/step_cost_check.sh [--record] [NILO] [BASELINE]
#
# NILO defaults to build/release/nilo, BASELINE to tools/step_cost_baseline.txt. --record writes
# the counts as the new baseline. Otherwise it prints both counts and exits non-zero when either
# level grew by more than 10%. A physics step is 0.02 game seconds (the levels keep the default).
set -euo pipefail
cd "$(dirname "$0")/.."

record=0
if [[ "${1:-}" == "--record" ]]; then record=1; shift; fi
nilo="${1:-build/release/nilo}"
baseline="${2:-tools/step_cost_baseline.txt}"
export NILO_ASSETS="${NILO_ASSETS:-$PWD/assets}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

per_step() {  # scene name -> instructions per physics step
    local scene="$1" out="$work/cg.out" line
    mkdir -p "$work/data"
    line="$(valgrind --tool=callgrind --callgrind-out-file="$out" \
            --toggle-collect='engine::Engine::RunFrame(double, double)' "$nilo" --headless --scene "$scene" \
            --autoplay --seed 1 --data-dir "$work/data" 2>/dev/null | tail -1)"
    local seconds ir
    seconds="$(sed -n 's/.*"game_seconds":\([0-9.]*\).*/\1/p' <<<"$line")"
    # Every thread's file counts (the background loader writes its own).
    ir="$(cat "$out"* | sed -n 's/^summary: //p' | awk '{s += $1} END {printf "%.0f", s}')"
    if [[ -z "$seconds" || -z "$ir" ]]; then
        echo "step_cost_check: no result from '$scene': $line" >&2
        exit 2
    fi
    awk -v ir="$ir" -v s="$seconds" 'BEGIN {printf "%.0f\n", ir / (s / 0.02)}'
    rm -f "$out"*
}

declare -A now
for scene in "Level 1" "Level 5"; do now[$scene]="$(per_step "$scene")"; done

if ((record)); then
    { for scene in "Level 1" "Level 5"; do printf '%s\t%s\n' "$scene" "${now[$scene]}"; done; } >"$baseline"
    echo "recorded in $baseline"
    cat "$baseline"
    exit 0
fi

if [[ ! -f "$baseline" ]]; then
    echo "step_cost_check: no baseline $baseline (run with --record first)" >&2
    exit 2
fi
status=0
while IFS=$'\t' read -r scene before; do
    after="${now[$scene]:-}"
    [[ -z "$after" ]] && continue
    verdict="$(awk -v a="$after" -v b="$before" 'BEGIN {g = (a - b) / b * 100; printf "%+.1f%%", g; exit (g > 10)}')" || status=1
    printf '%s: %s instructions per step (baseline %s, %s)\n' "$scene" "$after" "$before" "$verdict"
done <"$baseline"
((status)) && echo "step_cost_check: a level's physics step grew by more than 10%" >&2
exit $status
