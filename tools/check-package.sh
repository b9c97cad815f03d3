#!/usr/bin/env bash
# Checks the Debian package with lintian (clean at its default level: no error, no warning), then
# installs it in a clean Debian 12 chroot and checks it as a new user gets it: apt resolves its
# dependencies, `nilo --version` and a headless level run work from the installed
# files, the menu entry's command opens the game in a window (on a virtual display), the entry
# passes desktop-file-validate and the metadata appstreamcli validate.
#   tools/check-package.sh [DEB] [WORKDIR]
# DEB defaults to the newest build/package/package/nilo_*.deb (./setup.sh package makes it).
# WORKDIR (default /tmp/nilo-package-check) keeps a base system made once with debootstrap (a few
# minutes, from the Debian mirror); every check runs in a fresh copy of it. Needs root.
set -euo pipefail
cd "$(dirname "$0")/.."

deb=${1:-$(ls -t build/package/package/nilo_*.deb 2>/dev/null | head -1 || true)}
work=${2:-/tmp/nilo-package-check}
mirror=${DEBIAN_MIRROR:-http://deb.debian.org/debian}
[ -n "$deb" ] && [ -f "$deb" ] || { echo "check-package: no package; run ./setup.sh package first" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "check-package: needs root (debootstrap, chroot)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "check-package: needs debootstrap (apt-get install debootstrap)" >&2; exit 2; }
command -v lintian >/dev/null || { echo "check-package: needs lintian (apt-get install lintian)" >&2; exit 2; }

echo "== lintian $(basename "$deb")"
lintian --fail-on error,warning --display-level '>=warning' "$deb" ||
    { echo "check-package: lintian found errors or warnings" >&2; exit 1; }
echo "lintian: no errors, no warnings"

base=$work/base
root=$work/run
if [ ! -x "$base/usr/bin/apt-get" ]; then
    echo "== making a Debian 12 base system in $base"
    rm -rf "$base"
    debootstrap --variant=minbase bookworm "$base" "$mirror" >"$work.debootstrap.log" 2>&1 ||
        { echo "check-package: debootstrap failed, see $work.debootstrap.log" >&2; exit 1; }
fi

cleanup() {
    for m in proc dev/pts dev; do
        if mountpoint -q "$root/$m"; then umount -l "$root/$m"; fi
    done
    rm -rf "$root"
}
trap cleanup EXIT
cleanup
cp -a "$base" "$root"
mount -t proc proc "$root/proc"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin:/usr/games HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }

echo "== $(basename "$deb") ($(du -k "$deb" | cut -f1) KiB)"
in_root apt-get update -qq
echo "== apt install ./$(basename "$deb")"
in_root apt-get install -y "/tmp/$(basename "$deb")" >"$work.install.log" 2>&1 ||
    { tail -20 "$work.install.log"; echo "check-package: the package did not install" >&2; exit 1; }
echo "$(grep -c '^Setting up' "$work.install.log") packages set up, among them: $(grep -o '^Setting up nilo[^ ]* ([^)]*)' "$work.install.log")"

echo "== nilo --version"
in_root nilo --version
echo "== nilo --headless --scene 'Level 1' --autoplay (from /, no asset override)"
in_root sh -c 'cd / && nilo --headless --scene "Level 1" --autoplay --seconds 120 --data-dir /tmp/nilo-data' | tail -1
echo "== nilo-save on the saved progress"
if [ -f "$root/tmp/nilo-data/levelsData" ]; then in_root nilo-save dump /tmp/nilo-data/levelsData | head -8; else echo "(the run saved no progress)"; fi

echo "== validators, and a virtual display for the window"
in_root apt-get install -y -qq desktop-file-utils appstream xvfb xauth >/dev/null 2>&1
in_root desktop-file-validate /usr/share/applications/io.github.nilogame.Nilo.desktop && echo "desktop-file-validate: ok"
in_root appstreamcli validate --no-net /usr/share/metainfo/io.github.nilogame.Nilo.metainfo.xml
# What the menu entry runs, in a window on a virtual display, for three seconds.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/applications/io.github.nilogame.Nilo.desktop")
echo "== the menu entry's command ($exec_line) in a window"
in_root sh -c "cd / && SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x720x24' $exec_line --seconds 3 >/dev/null 2>/tmp/window.err" ||
    { cat "$root/tmp/window.err"; echo "check-package: the windowed game did not run" >&2; exit 1; }
# Preferences go to the config folder, saves to the data folder.
echo "ran; the window was kept in ~/.config/nilo as: $(grep '^WINDOW_' "$root/root/.config/nilo/preferences.txt" | tr '\n' ' ')"
for f in /usr/share/icons/hicolor/scalable/apps/io.github.nilogame.Nilo.svg \
         /usr/share/icons/hicolor/48x48/apps/io.github.nilogame.Nilo.png /usr/share/man/man6/nilo.6.gz \
         /usr/share/doc/nilo/copyright /usr/games/nilo /usr/games/nilo-save; do
    [ -f "$root$f" ] || { echo "check-package: $f is missing" >&2; exit 1; }
done
echo "== all checks passed"
