#!/usr/bin/env bash
# Seeds for the fuzz targets, into DIR/<target>: pieces of the sample builder's working folder
# (disc header and file table, fighter archives and their scripts, the colour catalogue) and the
# shipped Data files (catalogues, options, the commands and Gecko codes they hold).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=$1
build=$(dirname "$out")
sample=${PEBBLE_SAMPLE:-$root/build/tools/sample/pebblestorm-sample}
[ -x "$sample" ] || cmake --build "$root/build" --target pebblestorm-sample >/dev/null
cmake --build "$build" --target script_seeds >/dev/null

rm -rf "$out" "$build/sample"
while read -r target; do mkdir -p "$out/$target"; done <"$root/fuzz/targets"
"$sample" "$build/sample" >/dev/null
wit extract -q --pmode none "$build/sample/melee.iso" "$build/sample/files" --files '+PlMr.dat;+PlMh.dat'

python3 - "$build/sample" "$out" "$root/Data" <<'PY'
import json, pathlib, struct, sys
sample, out, data = map(pathlib.Path, sys.argv[1:])
image = (sample / "melee.iso").read_bytes()
fst_offset, fst_size = struct.unpack(">II", image[0x424:0x42C])
# The disc target reads its input as the header followed by the file table, placed where the
# header says.
(out / "disc_table/sample").write_bytes(image[:0x440] + image[fst_offset:fst_offset + fst_size])
for name in ("PlMr.dat", "PlMh.dat"):
    (out / "archive" / name).write_bytes((sample / "files/files" / name).read_bytes())
(out / "color_catalogue/sample").write_bytes((sample / "Data/colors.json").read_bytes())
commands, codes = [], []
for catalogue in ("standard.json", "special.json", "gecko.json", "custom.json", "options.json"):
    text = (data / catalogue).read_bytes()
    (out / "window_files" / catalogue).write_bytes(text)
    if catalogue == "options.json":
        continue
    for flag in json.loads(text).values():
        commands.append(flag["Commands"])
for i, text in enumerate(commands):
    (out / "commands" / f"flag-{i}").write_text(text)
    for item in text.split("|"):
        if item.startswith("gecko_"):
            codes.append(item[len("gecko_"):])
for i, code in enumerate(codes + ["C20000000000000260000000600000004E80002000000000"]):
    (out / "gecko_code" / f"code-{i}").write_text(code)
PY
"$build/script_seeds" "$build/sample/files/files/PlMr.dat" "$out/event_script" 24
