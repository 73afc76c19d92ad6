#!/usr/bin/env python3
"""Runs two builds of one Google Benchmark program in turn, round after round, and prints a table of
their processor-time medians side by side.

On a shared machine one run can be disturbed for seconds; alternating the two programs spreads such
disturbance over both. Each round gives each program's median of its repetitions; the table shows
the median of those round medians and, in brackets, the fastest round.

    bench/side_by_side.py OLD/bench_calculation NEW/bench_calculation [--rounds 5] [--repetitions 5]
                          [--filter REGEX]
"""

import argparse
import json
import statistics
import subprocess
import sys


def run_once(program, repetitions, bench_filter):
    command = [program, "--benchmark_format=json", f"--benchmark_repetitions={repetitions}",
               "--benchmark_report_aggregates_only=true"]
    if bench_filter:
        command.append(f"--benchmark_filter={bench_filter}")
    result = subprocess.run(command, check=True, capture_output=True, text=True)
    medians = {}
    for entry in json.loads(result.stdout)["benchmarks"]:
        if entry.get("aggregate_name") == "median":
            medians[entry["run_name"]] = (entry["cpu_time"], entry["time_unit"])
    return medians


def figure(values):
    unit = values[0][1]
    times = [time for time, _ in values]
    return f"{statistics.median(times):.3g} ({min(times):.3g}) {unit}"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--repetitions", type=int, default=5)
    parser.add_argument("--filter", default="")
    args = parser.parse_args()

    rounds = {"old": [], "new": []}
    for number in range(args.rounds):
        for side in ("old", "new"):
            rounds[side].append(run_once(getattr(args, side), args.repetitions, args.filter))
        print(f"round {number + 1} of {args.rounds} done", file=sys.stderr)

    names = [name for name in rounds["old"][0] if name in rounds["new"][0]]
    print("| benchmark | old | new | old / new |")
    print("|---|---|---|---|")
    for name in names:
        old = [r[name] for r in rounds["old"] if name in r]
        new = [r[name] for r in rounds["new"] if name in r]
        ratio = statistics.median(t for t, _ in old) / statistics.median(t for t, _ in new)
        print(f"| {name} | {figure(old)} | {figure(new)} | {ratio:.2f}× |")


if __name__ == "__main__":
    main()
