#!/usr/bin/env bash
# Times `kalvora-cli calc` over a folder of 1,000 building files (copies of the examples), once as
# text and once with --json, and prints files per second.
#
#   bench/cli_calc.sh [path/to/kalvora-cli]        (default: build/bin/kalvora-cli)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
cli="${1:-$here/build/bin/kalvora-cli}"
count=1000

shopt -s nullglob
examples=("$here"/examples/*.xml)
if [ ${#examples[@]} -eq 0 ]; then
    echo "cli_calc.sh: no example buildings in $here/examples" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for ((i = 0; i < count; i++)); do
    cp "${examples[i % ${#examples[@]}]}" "$work/building-$i.xml"
done
export KALVORA_HOME="$work/home" # never the user's own data folder

for mode in text json; do
    flag=()
    [ "$mode" = json ] && flag=(--json)
    start=$(date +%s.%N)
    "$cli" calc "${flag[@]}" "$work"/building-*.xml >/dev/null
    end=$(date +%s.%N)
    awk -v n="$count" -v s="$start" -v e="$end" -v m="$mode" \
        'BEGIN { t = e - s; printf "kalvora-cli calc (%s): %d files in %.3f s, %.0f files/s\n", m, n, t, n / t }'
done
