#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium with its default autoplay policy
# (tools/web/browse.mjs): the first visit on a throttled 2 Mbit/s link (download size and the first
# frame's time), the consent answer tapped with a finger (the sound must run after that first tap)
# and kept across a reload, a second visit offline from the service worker, the level a click on the
# start screen loads in the background, Level 1 played by the autoplayer (frames a second, the
# longest frames), a phone held sideways and upright (the turn-your-phone card). Fails on any console
# warning or error, a failed request, or an uncompressed download.
#   tools/web_check.sh [OUT_DIR]     (default build/web-check; PNGs, summary.json and summary.txt there)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/web-check}")
mkdir -p "$out"

./setup.sh web

# Served as a host would: precompressed files with their Content-Encoding (tools/web/serve.py), on
# the loopback only, on a port the system picks; stopped by its own process id.
python3 tools/web/serve.py build/web 0 >"$out/server.url" 2>"$out/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    [ -s "$out/server.url" ] && break
    sleep 0.1
done
address=$(head -1 "$out/server.url")

# Node 20 has a WebSocket of its own behind a flag; Debian 12's node 18 takes Debian's node-ws.
flag=
node --experimental-websocket -e 0 2>/dev/null && flag=--experimental-websocket
NODE_PATH=/usr/share/nodejs node $flag tools/web/browse.mjs "${address}index.html" "$out" >"$out/summary.json"
python3 -c 'import json, sys
f = json.load(open(sys.argv[1]))
print("download %.2f MB (%s), first frame after %.1f s at 2 Mbit/s" % (f["download_bytes"] / 1e6,
      ", ".join("%s %d kB %s" % (d["file"], d["bytes"] // 1000, d["encoding"] or "plain") for d in f["download"]),
      f["first_frame_s_at_2mbit"]))
print("sound: %s before the first tap, %s after it" % (f["audio_before_tap"], f["audio_after_first_tap"]))
print("progress survives a reload: %s (%s); offline second visit: %s" % (f["progress_survives_reload"],
      " ".join(f["kept_files"]), "%.1f s" % f["offline_second_visit_s"] if f["offline_second_visit_s"] else "no"))
lf, sf = f["level_frames"], f["start_to_level_frames"]
print("%s: %.1f frames a second, frames median %.2f ms, longest %s ms, %d over 50 ms" % (f["level"], f["level_fps"],
      lf["median_ms"], lf["longest_ms"], lf["over_50_ms"]))
print("start screen to level (background load): longest %s ms, %d over 50 ms%s" % (sf["longest_ms"], sf["over_50_ms"],
      "".join(" [%.1f ms at %d frames after the tap]" % (ms, n - sf["clicked_at_frame"]) for n, ms in sf["long_frames_at"])))
print("portrait card: %s, fullscreen button: %s" % (f["portrait_card"], f["fullscreen_button"]))
for text, count in f["known_warnings"].items(): print("known warning (%d times): %s" % (count, text))' "$out/summary.json" | tee "$out/summary.txt"
echo "screenshots in $out: first-scene.png first-scene-reloaded.png level-from-start.png level.png level-phone.png portrait-phone.png"
