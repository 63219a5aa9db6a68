#!/usr/bin/env bash
# Runs a command on a real X server of its own, under the platform theme of a GNOME desktop:
# starts Xvfb on a free display, runs the command there with QT_QPA_PLATFORM=xcb and
# XDG_CURRENT_DESKTOP=GNOME (Qt then loads its GTK theme, qt6-gtk-platformtheme), and stops the
# server again, whatever the command's end. The command's exit status is the script's.
set -uo pipefail
display=90
while [ -e /tmp/.X11-unix/X$display ] || [ -e /tmp/.X$display-lock ]; do
    display=$((display + 1))
done
Xvfb :$display -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
server=$!
trap 'kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
# Ready when its socket is there (a few tenths of a second).
for _ in $(seq 1 100); do
    [ -e /tmp/.X11-unix/X$display ] && break
    kill -0 $server 2>/dev/null || { echo "Xvfb :$display did not start" >&2; exit 1; }
    sleep 0.1
done
[ -e /tmp/.X11-unix/X$display ] || { echo "Xvfb :$display did not start" >&2; exit 1; }
# A window manager when asked for (TERRAVUE_WINDOW_MANAGER=openbox): frames around the windows.
if [ -n "${TERRAVUE_WINDOW_MANAGER:-}" ]; then
    DISPLAY=:$display "$TERRAVUE_WINDOW_MANAGER" >/dev/null 2>&1 &
    manager=$!
    trap 'kill $manager 2>/dev/null; wait $manager 2>/dev/null; kill $server 2>/dev/null; wait $server 2>/dev/null' EXIT
    sleep 1
fi
DISPLAY=:$display QT_QPA_PLATFORM=xcb XDG_CURRENT_DESKTOP=GNOME "$@"
