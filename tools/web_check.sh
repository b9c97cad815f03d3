#!/usr/bin/env bash
# Builds the browser version and plays it in headless Chromium: screenshots of the first scene
# (before and after a reload, which must keep the consent answer, tapped with a finger, in the
# browser's storage), of the level a mouse click on the start screen loads in the background, and of
# Level 1 played by the autoplayer, in a desktop tab and in a phone's; the level's frames a second,
# how long the game's frames take, and the download's compressed size.
#   tools/web_check.sh [OUT_DIR]     (default build/web-check; the PNGs and summary.json land there)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build/web-check}")
mkdir -p "$out"

./setup.sh web

# The download a player's browser fetches, as a server would send it compressed.
wasm=$(gzip -9 -c build/web/nilo.wasm | wc -c)
data=$(gzip -9 -c build/web/nilo.data | wc -c)
js=$(gzip -9 -c build/web/nilo.js | wc -c)

# A server on the loopback only, on a port the system picks; stopped by its own process id.
port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
python3 -m http.server "$port" --bind 127.0.0.1 --directory build/web >"$out/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
    sleep 0.1
done

# Node 20 has a WebSocket of its own behind a flag; Debian 12's node 18 takes Debian's node-ws.
flag=
node --experimental-websocket -e 0 2>/dev/null && flag=--experimental-websocket
figures=$(NODE_PATH=/usr/share/nodejs node $flag tools/web/browse.mjs "http://127.0.0.1:$port/index.html" "$out")
summary=$(python3 -c 'import json, sys
f = json.loads(sys.argv[1])
f.update(wasm_gzip_bytes=int(sys.argv[2]), data_gzip_bytes=int(sys.argv[3]), js_gzip_bytes=int(sys.argv[4]))
print(json.dumps(f))' "$figures" "$wasm" "$data" "$js")
echo "$summary" | tee "$out/summary.json"
echo "screenshots in $out: first-scene.png first-scene-reloaded.png level-from-start.png level.png level-phone.png"
