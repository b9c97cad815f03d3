#!/bin/bash
# Records every level (and the menus) played headless by the autoplayer and prints each
# recording's loudness, true peak and channel correlation (tools/loudness.py). The WAV files stay in
# OUT_DIR to listen to or to draw (sox FILE.wav -n spectrogram -o FILE.png).
#
#   tools/level_loudness.sh OUT_DIR [NILO]        NILO defaults to build/dev/nilo
set -euo pipefail
cd "$(dirname "$0")/.."
out="${1:?usage: tools/level_loudness.sh OUT_DIR [NILO]}"
nilo="${2:-build/dev/nilo}"
export NILO_ASSETS="${NILO_ASSETS:-$PWD/assets}" SDL_AUDIODRIVER=dummy
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The main menu for a while, then every level in catalogue order.
"$nilo" --headless --scene "Main Menu" --seconds 40 --data-dir "$work/data" \
    --audio-out "$out/Main Menu.wav" > /dev/null 2>&1 || true
"$nilo" --list-scenes | awk -F'\t' '$2 == "Level" {print $1 "\t" $3}' | while IFS=$'\t' read -r index scene; do
    rm -rf "$work/data"
    "$nilo" --headless --level "$index" --autoplay --seed 1 --data-dir "$work/data" \
        --audio-out "$out/$scene.wav" > /dev/null 2>&1 || true
done
files=("$out/Main Menu.wav")
while IFS=$'\t' read -r index kind scene; do
    [ "$kind" = Level ] && files+=("$out/$scene.wav")
done < <("$nilo" --list-scenes)
tools/loudness.py "${files[@]}"
