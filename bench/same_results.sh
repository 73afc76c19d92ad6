#!/usr/bin/env bash
# Checks that two builds of kalvora-cli compute the same: `calc --json` (with the list's materials
# and with the file's own) and `calc` text; standard output, error output and exit status byte for
# byte, over the example buildings, the test fixtures and generated variants of them
# (bench/make_variants.py, a fixed seed).
#
#   bench/same_results.sh OLD-kalvora-cli NEW-kalvora-cli [variants, default 3000]
set -euo pipefail

if [ $# -lt 2 ]; then
    echo "usage: $0 OLD-kalvora-cli NEW-kalvora-cli [variants]" >&2
    exit 2
fi
old="$1"
new="$2"
count="${3:-3000}"
here="$(cd "$(dirname "$0")/.." && pwd)"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files"
cp "$here"/examples/*.xml "$here"/tests/fixtures/document/*.xml "$here"/tests/fixtures/document/*.kvrb "$work/files/"
python3 "$here/bench/make_variants.py" -n "$count" -o "$work/files" --seed 1 \
    "$here"/examples/*.xml "$here"/tests/fixtures/document/every-*.xml \
    "$here"/tests/fixtures/document/*-house.xml

export SOURCE_DATE_EPOCH=1796083200 # one fixed calculation date for both
export KALVORA_HOME="$work/home"    # never the user's own data folder

run() { # program mode chunk-list → out file
    local cli="$1" mode="$2" list="$3" out="$4" flag=()
    case "$mode" in
    json) flag=(--json) ;;
    file-materials) flag=(--json --prefer-file-materials) ;;
    esac
    local status=0
    mapfile -t chunk <"$list"
    "$cli" calc "${flag[@]}" "${chunk[@]}" >"$out.out" 2>"$out.err" || status=$?
    echo "$status" >"$out.status"
}

find "$work/files" -type f | sort | split -l 250 - "$work/chunk-"
differ=0
chunks=0
for list in "$work"/chunk-*; do
    chunks=$((chunks + 1))
    for mode in json text file-materials; do
        run "$old" "$mode" "$list" "$work/old"
        run "$new" "$mode" "$list" "$work/new"
        for part in out err status; do
            if ! cmp -s "$work/old.$part" "$work/new.$part"; then
                echo "differs ($mode, $part) for the files in $(basename "$list"):" >&2
                diff "$work/old.$part" "$work/new.$part" | head -20 >&2
                differ=1
            fi
        done
    done
done
files=$(find "$work/files" -type f | wc -l)
computed=$("$old" calc --json "$work/files"/*.xml 2>/dev/null | grep -c '"schemaVersion"' || true)
echo "same_results: $files files in $chunks runs, $computed of them computed, the rest refused with a message"
if [ "$differ" -ne 0 ]; then
    echo "same_results: the two programs differ" >&2
    exit 1
fi
echo "same_results: identical output (json, json with the file's materials, and text; standard and error output, exit status)"
