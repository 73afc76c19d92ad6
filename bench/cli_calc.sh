#!/usr/bin/env bash
# Whole-process batch bench of `kalvora-cli calc`: one run over a folder of 1,000 copies of each
# example building (plain XML), once as text and once with --json, timed from the start of the
# process to its end (material set, reading, calculating and writing every file), in files per
# second. Give two programs to compare them in the same run, side by side.
#
#   bench/cli_calc.sh [path/to/kalvora-cli ...]        (default: build-bench/bin/kalvora-cli)
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
[ $# -gt 0 ] || set -- "$here/build-bench/bin/kalvora-cli"
copies=1000
rounds=3

shopt -s nullglob
examples=("$here"/examples/*.xml)
if [ ${#examples[@]} -eq 0 ]; then
    echo "cli_calc.sh: no example buildings in $here/examples" >&2
    exit 2
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for example in "${examples[@]}"; do
    name="$(basename "$example" .xml)"
    for ((i = 0; i < copies; i++)); do
        cp "$example" "$work/$name-$i.xml"
    done
done
files=("$work"/*.xml)
export KALVORA_HOME="$work/home" # never the user's own data folder

# The median of `rounds` runs, so that one disturbed run on a busy machine does not decide; files
# per second by the clock and by the processor time the run used (steadier on a shared machine).
TIMEFORMAT='%R %U %S'
for mode in text json; do
    flag=()
    [ "$mode" = json ] && flag=(--json)
    for cli in "$@"; do
        walls=()
        cpus=()
        for ((r = 0; r < rounds; r++)); do
            read -r wall user sys < <({ time "$cli" calc "${flag[@]}" "${files[@]}" >/dev/null 2>&1; } 2>&1)
            walls+=("$wall")
            cpus+=("$(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }')")
        done
        median() { printf '%s\n' "$@" | sort -n | sed -n "$(((rounds + 1) / 2))p"; }
        awk -v n="${#files[@]}" -v w="$(median "${walls[@]}")" -v c="$(median "${cpus[@]}")" -v m="$mode" -v p="$cli" \
            'BEGIN { printf "kalvora-cli calc (%s): %d files in %.3f s, %.0f files/s (processor time %.3f s, %.0f files/s)  [%s]\n", m, n, w, n / w, c, n / c, p }'
    done
done
