#!/usr/bin/env bash
# Takes a screenshot of every window, as a user sees it, into docs/: runs the program under
# Xvfb, opens each window from the launcher and grabs the screen. Needs xvfb, xdotool and
# imagemagick (apt-get install -y xvfb xdotool imagemagick) and a built ./build/app/terravue.
set -euo pipefail
cd "$(dirname "$0")/.."
program=${1:-./build/app/terravue}
display=:97
Xvfb $display -screen 0 1024x768x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
sleep 1
export DISPLAY=$display
"$program" &
app=$!
sleep 2

shot() { # window title, output name
    local id
    id=$(xdotool search --sync --name "^$1\$" | head -n 1)
    xdotool windowactivate --sync "$id" 2>/dev/null || true
    sleep 0.5
    import -window "$id" -frame "docs/$2.png" 2>/dev/null || import -window "$id" "docs/$2.png"
}
mkdir -p docs
shot "Terravue " launcher
for name in utm lambert tm azimuth about; do
    case $name in
    utm) keys="alt+c u"; title="Universal Transverse Mercator  Projection  ( Utm )" ;;
    lambert) keys="alt+c l"; title="Lambert  Projection" ;;
    tm) keys="alt+c t"; title="Transverse Mercator  Projection  ( TM )" ;;
    azimuth) keys="alt+c z"; title="Azimuth" ;;
    about) keys="alt+a"; title="About" ;;
    esac
    launcher=$(xdotool search --name "^Terravue \$" | head -n 1)
    xdotool windowactivate --sync "$launcher" 2>/dev/null || true
    xdotool key --window "$launcher" $keys
    sleep 1
    shot "$title" "$name"
done
kill $app
