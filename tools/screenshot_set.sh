#!/usr/bin/env bash
# Screenshots of a fixed set of scenes and frames (autoplayed, seed 1), for comparing two builds
# pixel by pixel: a change to the drawing code that should not change a picture shows here.
#
#   tools/screenshot_set.sh NILO OUT_DIR                 writes OUT_DIR/<scene>-<frame>.png
#   tools/screenshot_set.sh --compare DIR_A DIR_B        names every picture that differs
set -euo pipefail

if [[ "${1:-}" == "--compare" ]]; then
    a="$2" b="$3" differ=0
    for shot in "$a"/*.png; do
        name=$(basename "$shot")
        if [[ ! -f "$b/$name" ]]; then echo "missing in $b: $name"; differ=1; continue; fi
        # Pixels, not file bytes: the count of pixels that differ (0 for the same picture).
        pixels=$(/usr/bin/compare -metric AE "$shot" "$b/$name" null: 2>&1 || true)
        if [[ "$pixels" != "0" ]]; then echo "$name: $pixels pixels differ"; differ=1; fi
    done
    [[ $differ == 0 ]] && echo "all $(ls "$a"/*.png | wc -l) pictures identical"
    exit $differ
fi

nilo="$1" out="$2"
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
shots=("Main Menu:30" "Tutorial:200" "Level 1:120" "Level 1:900" "Level 3:600" "Level 5:600"
       "Level 5:1500" "Level 7:800" "Level 9:600" "Level 9:2000")
for entry in "${shots[@]}"; do
    scene="${entry%%:*}" frame="${entry##*:}"
    file="$out/${scene// /_}-$frame.png"
    SDL_AUDIODRIVER=dummy "$nilo" --headless --scene "$scene" --autoplay --seed 1 --data-dir "$data" \
        --screenshot "$file" --screenshot-frame "$frame" --frames "$frame" > /dev/null
    echo "$file"
done
