#!/usr/bin/env bash
# What a player does with one copy of Pebblestorm, run as that player: the version, a game kit
# made from their disc (here the synthetic sample disc, brought without its kit), a run, and the window started
# as the menu starts it, under Xvfb (left out without Xvfb and xdotool). Every step runs in a
# folder of the player's own, not the program's; an installed copy's first start (of the command
# line, and of the window in another home) must make the per-user folder with the shipped options.
# usage: player_steps.sh installed|portable PROGRAMS SAMPLE_DISC SCREEN_GRAB WORK
# Leaves WORK/KIND.iso (the run's image) and WORK/KIND-window.png (the window) behind.
set -euo pipefail
kind=$1 programs=$2 disc=$3 grab=$4 work=$5
home=$work/home-$kind player=$work/player-$kind
mkdir -p "$home" "$player"
export HOME=$home
unset XDG_DATA_HOME
fail() { echo "$kind copy: $*" >&2; exit 1; }

cp "$disc" "$player/melee.iso"
cd "$player"

version=$("$programs/pebblestorm" --version)
[[ $version == "pebblestorm "[0-9]* ]] || fail "--version printed: $version"

"$programs/pebblestorm" --make-kit melee.iso >"$work/$kind-kit.out" 2>"$work/$kind-kit.err" ||
  fail "--make-kit failed: $(cat "$work/$kind-kit.err")"
if [ "$kind" = installed ]; then
  folder=$home/.local/share/Pebblestorm
  grep -qF "Made your Pebblestorm folder $folder with the shipped options" "$work/$kind-kit.err" ||
    fail "the first start did not say where the player's folder is: $(cat "$work/$kind-kit.err")"
  cmp "$folder/Data/options.json" "$programs/../share/pebblestorm/Data/options.json" ||
    fail "the per-user folder has no copy of the shipped options"
else
  folder=$programs
  [ ! -e "$home/.local" ] || fail "a portable copy made a per-user folder"
fi
for made in patched.dol kit.json; do
  [ -s "$folder/Data/$made" ] || fail "the kit's $made is not in $folder"
done

"$programs/pebblestorm" melee.iso storm.iso pebbles "/random_hitboxes/ /random_throws/" >"$work/$kind-run.out" ||
  fail "the run failed"
grep -q '^Seed hash: ' "$work/$kind-run.out" || fail "the run printed no seed hash: $(cat "$work/$kind-run.out")"
mv storm.iso "$work/$kind.iso"

for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "$kind copy: window not started: $tool is not installed"; exit 0; }
done
if [ "$kind" = installed ]; then
  command=$(sed -n 's/^Exec=//p' "$programs/../share/applications/org.pebblestorm.Pebblestorm.desktop")
else
  command=$programs/pebblestorm-gui
fi
exec 3>"$work/$kind-display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/$kind-xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
gui_pid=
trap '[ -n "$gui_pid" ] && kill "$gui_pid"; kill "$xvfb_pid"; wait' EXIT
for _ in $(seq 100); do [ -s "$work/$kind-display" ] && break; sleep 0.1; done
DISPLAY=:$(head -n1 "$work/$kind-display")
export DISPLAY QT_QPA_PLATFORM=xcb
# The menu runs the entry's command through the PATH, from the player's home; a fresh home, so
# that the window's own first start makes the per-user folder.
export HOME=$home-window
mkdir "$HOME"
(cd "$HOME" && PATH=$programs:$PATH exec $command) >"$work/$kind-gui.log" 2>&1 &
gui_pid=$!
timeout 30 xdotool search --sync --onlyvisible --name '^Pebblestorm v' >/dev/null ||
  fail "the window did not open: $(cat "$work/$kind-gui.log")"
if [ "$kind" = installed ]; then
  cmp "$HOME/.local/share/Pebblestorm/Data/options.json" "$programs/../share/pebblestorm/Data/options.json" ||
    fail "the window's first start made no per-user folder with the shipped options"
fi
sleep 1
"$grab" "$work/$kind-window.png"
