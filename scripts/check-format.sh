#!/usr/bin/env bash
# Fails, naming each file, when a C++ source under src/ tests/ tools/ fuzz/ web/ differs from what
# clang-format makes of it with the root's .clang-format.
set -euo pipefail
cd "$(dirname "$0")/.."
git ls-files -z 'src/*.cpp' 'src/*.hpp' 'tests/*.cpp' 'tests/*.hpp' 'tools/*.cpp' 'tools/*.hpp' 'fuzz/*.cpp' 'web/*.cpp' 'web/*.hpp' \
    'fuzz/*.hpp' | xargs -0 clang-format --dry-run --Werror
