#!/usr/bin/env bash
# The online seed service that never answers, met under a real X server with real message boxes:
# a loopback listener accepts the connection and never answers the TLS handshake. After the time
# limit the "No share link" box opens; OK on it must leave the window alive on the result screen.
# Then a second run is cancelled with Escape while only the service is awaited: the window lives
# and its image stays. Screens are saved as PNG files (SHOTS, default a fresh folder).
# usage: xvfb_online_timeout.sh PEBBLESTORM_GUI PEBBLESTORM_SAMPLE SCREEN_GRAB [SHOTS]
set -euo pipefail
gui=$1 sample=$2 grab=$3 kept_shots=${4:-}
source "$(dirname "$0")/xvfb_window.sh"

listener_pid=
trap '[ -n "$listener_pid" ] && kill "$listener_pid" 2>/dev/null; cleanup' EXIT
python3 -u - >"$work/port" <<'PY' &
import socket, time
server = socket.socket()
server.bind(("127.0.0.1", 0))
server.listen(8)
print(server.getsockname()[1])
held = []
while True:
    connection, _ = server.accept()
    held.append(connection)  # kept open, never answered
PY
listener_pid=$!
for _ in $(seq 100); do [ -s "$work/port" ] && break; sleep 0.1; done
set_options "{\"Online Service\": \"https://127.0.0.1:$(head -n1 "$work/port")\", \"Online Seed\": 1}"

alive() { kill -0 "$gui_pid" 2>/dev/null || { echo "FAIL: the window died ($1)"; tail "$work/gui.log"; exit 1; }; }
randomize() {
  click 300 40  # the ISO Path field, then Shift+Tab round to the last stop, Randomize!
  xdotool key shift+Tab
  xdotool key Return
}

start_window
randomize
# The image first, however long a sanitizer build on a loaded machine takes for it; then the box,
# within the service's 15 s time limit and a margin.
wait_for_images 1 300
box=
for _ in $(seq 120); do
  box=$(xdotool search --onlyvisible --name '^No share link$' 2>/dev/null | head -n1 || true)
  [ -n "$box" ] && break
  alive "waiting for the service"
  sleep 0.5
done
[ -n "$box" ] || { echo "FAIL: no \"No share link\" box within 60 s of the image"; exit 1; }
sleep 0.5
shot 1-no-share-link-box
xdotool windowfocus --sync "$box"
xdotool key Return
sleep 2
alive "OK on the box"
shot 2-result-after-ok
[ "$(images)" -eq 1 ] || { echo "FAIL: the first run left no image"; exit 1; }

xdotool windowfocus --sync "$window"  # no window manager gives it back after the box
xdotool key alt+g                    # Generate Another Seed
sleep 0.5
randomize
wait_for_images 2 300
sleep 1
shot 3-waiting-for-the-service
xdotool key Escape
sleep 2
alive "Escape while waiting"
shot 4-result-after-escape
[ "$(images)" -eq 2 ] || { echo "FAIL: the cancelled wait lost the image"; exit 1; }
if xdotool search --onlyvisible --name '^No share link$' >/dev/null 2>&1; then
  echo "FAIL: a box opened after the wait was cancelled"
  exit 1
fi
stop_window
kill "$listener_pid"
wait "$listener_pid" || true
listener_pid=
echo "PASS: the window lived through the time limit's box and a cancelled wait"
