#!/usr/bin/env python3
"""Lists every test that skipped in the last ctest run of a build folder, with its reason, and
fails when a reason is one this machine should not have: a tool that scripts/install-deps.sh
installs, or a lack of root when running as root. A skip for any other reason (a file system
this machine cannot mount, no display server) is listed and allowed.

usage: list-skips.py BUILD_DIR"""
import os
import re
import sys

# Reasons that only a machine without the installed tools, or without root, can have.
TOOL_MISSING = re.compile(r"is not installed|not found on the PATH")
ROOT_NEEDED = re.compile(r"without root|needs root|not running as root")
# GoogleTest: "<file>:<line>: Skipped\n<reason>\n[  SKIPPED ] <name>"; Qt Test: "SKIP   : <name> <reason>".
GTEST_SKIP = re.compile(r": Skipped\n(.*?)\n\[  SKIPPED \] (\S+)", re.S)
QT_SKIP = re.compile(r"^SKIP   : (\S+) (.*)$", re.M)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    log_path = os.path.join(sys.argv[1], "Testing", "Temporary", "LastTest.log")
    with open(log_path, encoding="utf-8", errors="replace") as log:
        text = log.read()
    skips = [(name, reason.strip()) for reason, name in GTEST_SKIP.findall(text)]
    skips += [(name, reason.strip()) for name, reason in QT_SKIP.findall(text)]
    root = os.geteuid() == 0
    unexpected = [
        (name, reason) for name, reason in skips if TOOL_MISSING.search(reason) or (root and ROOT_NEEDED.search(reason))
    ]
    print(f"{len(skips)} skipped test(s) in {sys.argv[1]}")
    for name, reason in sorted(skips):
        print(f"  {name}: {reason}")
    if unexpected:
        print("skipped for a reason this machine should not have (install-deps.sh installs the tools; CI runs as root):")
        for name, reason in sorted(unexpected):
            print(f"  {name}: {reason}")
        sys.exit(1)


if __name__ == "__main__":
    main()
