#!/usr/bin/env bash
# The window as a user meets it: copied beside its Data/ folder, started from /tmp (another
# folder), driven by mouse and keyboard through xdotool under Xvfb. It ticks two Special flags,
# presses Enter on Randomize!, waits for the image, is closed and started again, and the two ticks
# must still be there. Screens are saved as PNG files (SHOTS, default a fresh folder) to look at.
# usage: xvfb_ticks_persist.sh PEBBLESTORM_GUI PEBBLESTORM_SAMPLE SCREEN_GRAB [SHOTS]
set -euo pipefail
gui=$1 sample=$2 grab=$3 kept_shots=${4:-}
source "$(dirname "$0")/xvfb_window.sh"
ticked() {
  python3 -c 'import json, sys; print(" ".join(json.load(open(sys.argv[1])).get("Ticked Flags", [])))' \
    "$program/Data/options.json"
}

start_window
shot 1-started-from-tmp
# Places in the 800 by 600 window (its size is fixed), under its menu bar.
click 397 128          # the Special Flags tab
click 90 161           # its first row
click 90 182           # its second row
shot 2-two-ticked
after_ticks=$(ticked)
click 300 40           # the ISO Path field, then Shift+Tab round to the last stop, Randomize!
xdotool key shift+Tab
xdotool key Return
wait_for_images 1 300
sleep 1
shot 3-after-enter-on-randomize
image=$(compgen -G "$work/out/*.iso")
echo "image: $image"
stop_window

start_window
shot 4-restarted
stop_window
after_restart=$(ticked)

echo "ticked after the clicks: $after_ticks"
echo "ticked after a restart:  $after_restart"
for item in $after_ticks; do
  case " $after_restart " in *" $item "*) ;; *) echo "FAIL: $item was not kept"; exit 1 ;; esac
done
python3 - "$program/Data/special.json" "$after_restart" <<'PY'
import json, sys
special = [name.lower().replace(" ", "_") for name in json.load(open(sys.argv[1]))]
ticked = sys.argv[2].split()
if not set(special[:2]) <= set(ticked):
    sys.exit("FAIL: the first two Special flags are not ticked: " + " ".join(ticked))
PY
echo "PASS: started from /tmp, two ticks kept across a restart"
