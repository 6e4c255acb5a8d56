# Sourced by the Xvfb tests: the window copied beside its Data/ folder in a fresh work folder,
# a virtual display, and the helpers that start, drive and photograph the window.
# The sourcing script sets gui, sample, grab and kept_shots (a folder to keep the shots in, or empty).
for tool in Xvfb xdotool python3; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed"; exit 77; }
done
work=$(mktemp -d /tmp/pebble-xvfb.XXXXXX)
shots=${kept_shots:-$work/shots}
mkdir -p "$shots"
xvfb_pid= gui_pid=
cleanup() {
  [ -n "$gui_pid" ] && kill "$gui_pid" 2>/dev/null && wait "$gui_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  [ -z "$kept_shots" ] && rm -rf "$work"
  return 0
}
trap cleanup EXIT

program=$work/program
"$sample" "$program" >/dev/null
cp "$gui" "$program/"
mkdir "$work/out"
# set_options JSON: members of Data/options.json to change before the window starts.
set_options() {
  python3 - "$program/Data/options.json" "$1" <<'PY'
import json, sys
path, members = sys.argv[1:]
options = json.load(open(path))
options.update(json.loads(members))
json.dump(options, open(path, "w"), indent=4)
PY
}
set_options "{\"ISO Path\": \"$program/melee.iso\", \"Output Path\": \"$work/out\"}"

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(head -n1 "$work/display")
export HOME=$work/home QT_QPA_PLATFORM=xcb
unset XDG_DATA_HOME

window=
start_window() {
  pushd /tmp >/dev/null
  "$program/pebblestorm-gui" >>"$work/gui.log" 2>&1 &
  gui_pid=$!
  popd >/dev/null
  window=$(xdotool search --sync --onlyvisible --name '^Pebblestorm v1\.0')
  xdotool windowmove --sync "$window" 0 0
  xdotool windowfocus --sync "$window"
  sleep 1
}
stop_window() {
  kill "$gui_pid"
  wait "$gui_pid" || true
  gui_pid=
}
images() { compgen -G "$work/out/*.iso" | wc -l; }
# wait_for_images COUNT SECONDS: until out/ holds COUNT images. A run that fails says so on the
# window's standard error, and a window that dies ends the run too: either ends the wait at once,
# with what the window said.
wait_for_images() {
  local said=$(wc -l <"$work/gui.log")
  for _ in $(seq $(($2 * 10))); do
    [ "$(images)" -ge "$1" ] && return 0
    if tail -n +$((said + 1)) "$work/gui.log" | grep -q '^error: ' || ! kill -0 "$gui_pid" 2>/dev/null; then
      echo "FAIL: the run stopped before image $1:"
      tail -n 20 "$work/gui.log"
      exit 1
    fi
    sleep 0.1
  done
  echo "FAIL: no image $1 within $2 s"
  exit 1
}
click() { xdotool mousemove --window "$window" "$1" "$2" click 1; sleep 0.3; }
shot() { "$grab" "$shots/$1.png"; echo "screen: $shots/$1.png"; }
