#!/bin/sh
# How hard each level is for a person: the share of seeds on which the autoplayer, playing with the
# reaction time and the small errors of a person ("human") and of a new player ("beginner"), finishes
# the level, and the snowflakes it brings home. Not a test: a measurement to read.
#   tools/skill_rates.sh [path/to/nilo] [seeds]      (defaults: build/dev/nilo, 10 seeds)
# Optional, from the environment: SKILLS="beginner" (the skills to play, default all three),
# LEVELS="Level 21,Level 25" (scene names, default every level), GAME_SPEED_PERCENT=70 (the assist,
# written into each run's preferences; default none, that is 100 %).
set -eu
nilo=${1:-build/dev/nilo}
seeds=${2:-10}
[ -x "$nilo" ] || { echo "skill_rates: no nilo program at '$nilo' (build first, or name it)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT

printf '%-12s %-9s %9s %9s %9s\n' level skill finished flakes seconds
skills=${SKILLS:-expert human beginner}
if [ -n "${LEVELS:-}" ]; then
    printf '%s\n' "$LEVELS" | tr ',' '\n'
else
    "$nilo" --list-scenes | awk -F'\t' '$2 == "Level" { print $3 }'
fi | while IFS= read -r level; do
    for skill in $skills; do
        finished=0 flakes=0 total=0 seconds=0
        seed=1
        while [ "$seed" -le "$seeds" ]; do
            rm -rf "$data/run" && mkdir "$data/run"
            if [ -n "${GAME_SPEED_PERCENT:-}" ]; then
                printf 'GAME_SPEED_PERCENT=%s\n' "$GAME_SPEED_PERCENT" > "$data/run/preferences.txt"
            fi
            line=$("$nilo" --headless --scene "$level" --autoplay --autoplay-skill "$skill" --seed "$seed" \
                   --data-dir "$data/run" 2>/dev/null | tail -n 1)
            set -- $(printf '%s\n' "$line" | sed -n 's/.*"outcome":"\([a-z]*\)".*"collected":\([0-9]*\),"total":\([0-9]*\),"game_seconds":\([0-9.]*\).*/\1 \2 \3 \4/p')
            if [ "${1:-}" = finished ]; then finished=$((finished + 1)); fi
            flakes=$((flakes + ${2:-0})) total=$((total + ${3:-0}))
            seconds=$(awk -v a="$seconds" -v b="${4:-0}" 'BEGIN { print a + b }')
            seed=$((seed + 1))
        done
        printf '%-12s %-9s %6d/%-2d %5d/%-3d %9.1f\n' "$level" "$skill" "$finished" "$seeds" "$flakes" "$total" \
            "$(awk -v s="$seconds" -v n="$seeds" 'BEGIN { print s / n }')"
    done
done
