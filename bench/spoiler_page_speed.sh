#!/usr/bin/env bash
# How fast the spoiler page opens: the full-size sample (padded to the disc's capacity, with its
# music folders) run with `/random_hitboxes/ /random_attributes/ --report`, then the page loaded
# RUNS times (default 5) in headless chromium, driven over its DevTools pipe. Prints the median
# first paint and load event (milliseconds from the start of navigation) beside their targets, when
# the last fighter was drawn (the page draws the rest after it loads)
# and the page's size. Run it on a quiet machine; it is a measurement, not a test. BUILD_DIR picks
# the build (default build); BENCH_DIR where the image goes (/tmp; about 1.5 GB while it runs).
set -euo pipefail
source "$(dirname "$0")/build_tools.sh"
runs="${RUNS:-5}"
make_full_size_sample page chromium
(cd "$work/full" && "$pebblestorm" --quiet --report melee.iso out.iso bench '/random_hitboxes/ /random_attributes/' >/dev/null)
rm -f "$work/full/out.iso" "$work/full/melee.iso"

python3 - "$work/full/out.html" "$runs" "$work" <<'PY'
import json, os, statistics, subprocess, sys, tempfile

page, runs, work = sys.argv[1], int(sys.argv[2]), sys.argv[3]

def load_once():
    """Opens the page in a fresh headless chromium; gives (first paint, load event) in ms."""
    to_browser_r, to_browser_w = os.pipe()
    from_browser_r, from_browser_w = os.pipe()
    profile = tempfile.mkdtemp(dir=work)
    # The DevTools pipe is the browser's file descriptors 3 (commands in) and 4 (replies out).
    def descriptors():
        os.dup2(to_browser_r, 3)
        os.dup2(from_browser_w, 4)
    browser = subprocess.Popen(
        ["chromium", "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
         "--disable-component-update", "--disable-sync", "--no-first-run", "--remote-debugging-pipe",
         "--user-data-dir=" + profile, "about:blank"],
        preexec_fn=descriptors, pass_fds=(3, 4),
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(to_browser_r)
    os.close(from_browser_w)
    writer = os.fdopen(to_browser_w, "wb")
    reader = os.fdopen(from_browser_r, "rb")
    pending = b""
    counter = [0]

    def send(method, params=None, session=None):
        counter[0] += 1
        message = {"id": counter[0], "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        writer.write(json.dumps(message).encode() + b"\0")
        writer.flush()
        return counter[0]

    def receive():
        nonlocal pending
        while b"\0" not in pending:
            chunk = reader.read1(1 << 16)
            if not chunk:
                raise RuntimeError("chromium closed its DevTools pipe")
            pending += chunk
        message, pending = pending.split(b"\0", 1)
        return json.loads(message)

    def wait(predicate):
        while True:
            message = receive()
            if predicate(message):
                return message

    def call(method, params=None, session=None):
        asked = send(method, params, session)
        return wait(lambda m: m.get("id") == asked)["result"]

    target = call("Target.createTarget", {"url": "about:blank"})["targetId"]
    session = call("Target.attachToTarget", {"targetId": target, "flatten": True})["sessionId"]
    call("Page.enable", session=session)
    send("Page.navigate", {"url": "file://" + page}, session)
    wait(lambda m: m.get("method") == "Page.loadEventFired")
    figures = call("Runtime.evaluate", {
        "expression": "new Promise(function(done){(function check(){"
                      "var drawn=performance.getEntriesByName('fighters-drawn')[0];"
                      "if(!drawn){setTimeout(check,20);return;}"
                      "var paint=performance.getEntriesByName('first-contentful-paint')[0]||"
                      "performance.getEntriesByName('first-paint')[0];"
                      "var nav=performance.getEntriesByType('navigation')[0];"
                      "done([paint?paint.startTime:-1,nav.loadEventStart,drawn.startTime]);})();})",
        "awaitPromise": True, "returnByValue": True}, session)["result"]["value"]
    send("Browser.close")
    browser.wait(timeout=30)
    return figures

paints, loads, drawn = [], [], []
for _ in range(runs):
    paint, load, last = load_once()
    paints.append(paint)
    loads.append(load)
    drawn.append(last)

def line(label, value, target, unit):
    verdict = "pass" if value <= target else "FAIL"
    print(f"{label:<36} {value:>10.1f} {unit:<3} (target <= {target} {unit}) {verdict}")

print(f"spoiler page, median of {runs} loads in headless chromium")
line("first paint", statistics.median(paints), 300, "ms")
line("load event", statistics.median(loads), 1500, "ms")
print(f"{'every fighter drawn':<36} {statistics.median(drawn):>10.1f} ms  (the page draws the rest after it loads)")
size = os.path.getsize(page)
line("page size (default view's data)", size / 1e6, 4, "MB")
print("all loads (paint, load, drawn):", ", ".join(f"{p:.0f}/{l:.0f}/{d:.0f}" for p, l, d in zip(paints, loads, drawn)))
PY
