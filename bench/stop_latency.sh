#!/usr/bin/env bash
# How soon a run ends after Ctrl-C: SIGINT sent at MOMENTS (default 20) moments spread over three
# runs on the full-size sample (padded to the disc's capacity, with its music folders): one with
# 6,000 commands, one with --log --report, and one in build-code mode (the delta tool). Prints, for
# each, the longest time from the signal to the exit (target: 0.1 s; the delta tool, which is asked
# to end and killed a second later if it has not, is allowed that second) and fails if a stopped
# run left anything beside its output (a partial folder, a lock, seeds/). A measurement, not a
# test: run it on a quiet machine. BUILD_DIR picks the build; BENCH_DIR where the image goes.
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
moments="${MOMENTS:-20}"
make_full_size_sample stop xdelta3
commands="$(python3 -c 'print("|hitbox_damage 1:4| " * 6000)')"

python3 - "$work/full" "$pebblestorm" "$moments" "$commands" <<'PY'
import os, signal, subprocess, sys, time

folder, program, moments, commands = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
cases = [
    ("6,000 commands", ["melee.iso", "out.iso", "s", commands], 0.1),
    ("--log --report", ["--log", "--report", "melee.iso", "out.iso", "s", "/random_hitboxes/ /random_attributes/"], 0.1),
    ("build code", ["melee.iso", "output.iso", "s", "", "CODE"], 1.1),
]
OUTPUTS = ("out.iso", "out.json", "out.html", "output.iso", "seeds")


def clear_outputs():
    for path in OUTPUTS:
        subprocess.run(["rm", "-rf", os.path.join(folder, path)], check=True)


left_over = False
for name, arguments, target in cases:
    started = time.monotonic()
    subprocess.run([program, "--quiet", *arguments], cwd=folder, stdout=subprocess.DEVNULL, check=True)
    whole = time.monotonic() - started
    clear_outputs()
    before = sorted(os.listdir(folder))
    longest = 0.0
    for i in range(moments):
        run = subprocess.Popen([program, "--quiet", *arguments], cwd=folder, stdout=subprocess.DEVNULL,
                               stderr=subprocess.DEVNULL)
        time.sleep(whole * (i + 0.5) / moments)
        sent = time.monotonic()
        run.send_signal(signal.SIGINT)
        run.wait()
        longest = max(longest, time.monotonic() - sent)
        now = sorted(os.listdir(folder))
        if run.returncode == 0:  # it finished before the signal: its outputs go, as an earlier run's
            clear_outputs()
            now = sorted(os.listdir(folder))
        if now != before:
            print(f"  {name}: left {sorted(set(now) - set(before))} after a signal at {i + 1}/{moments}")
            left_over = True
    print(f"{name}: run {whole:.2f} s; longest stop {longest:.3f} s (target {target} s)")
sys.exit(1 if left_over else 0)
PY
