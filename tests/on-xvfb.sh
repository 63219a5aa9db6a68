#!/usr/bin/env bash
# Runs a command on a real X server of its own, under the platform theme of a GNOME desktop:
# starts Xvfb on a display it finds free itself, runs the command there with
# QT_QPA_PLATFORM=xcb and XDG_CURRENT_DESKTOP=GNOME (Qt then loads its GTK theme,
# qt6-gtk-platformtheme), and stops the server again, whatever the command's end. With
# TERRAVUE_WINDOW_MANAGER=openbox a window manager frames the windows. The command's exit status
# is the script's.
set -uo pipefail
ready=$(mktemp)
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$ready" >/dev/null 2>&1 &
server=$!
manager=
stop() {
    [ -n "$manager" ] && kill "$manager" 2>/dev/null && wait "$manager" 2>/dev/null
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    rm -f "$ready"
}
trap stop EXIT
# Ready when it has written its display number (a few tenths of a second).
for _ in $(seq 1 200); do
    [ -s "$ready" ] && break
    kill -0 "$server" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
    sleep 0.1
done
[ -s "$ready" ] || { echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=:$(head -n 1 "$ready")
if [ -n "${TERRAVUE_WINDOW_MANAGER:-}" ]; then
    "$TERRAVUE_WINDOW_MANAGER" >/dev/null 2>&1 &
    manager=$!
fi
QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME "$@"
