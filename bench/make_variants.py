#!/usr/bin/env python3
"""Writes varied copies of building files for comparing two builds of kalvora-cli.

Every variant starts from one of the given files and changes a random few of its parts' values:
numbers are scaled, formulas gain a factor, and choices (constructions, windows, directions,
regions, boundary kinds, flags…) take another value that the same attribute has somewhere in the
given files. Now and then a part is dropped. The same seed gives the same files.

    make_variants.py -n 3000 -o DIR [--seed 1] FILE.xml...
"""
import argparse
import copy
import random
import re
import xml.etree.ElementTree as ET
from collections import defaultdict
from pathlib import Path

NUMBER = re.compile(r"^-?\d+(\.\d+)?$")
FORMULA = re.compile(r"^[\d.+\-*/() ]+$")
PART = "部位"
# Building-level attributes that decide the site; varied together so that the city and the
# region stay a pair the files really hold.
SITE = ("都道府県", "市町村", "暖冷房費用市町村", "省エネ基準地域")


def seen_values(trees):
    values = defaultdict(set)
    sites = set()
    for tree in trees:
        for part in tree.iter(PART):
            kind = part.get("種類", "")
            for name, value in part.attrib.items():
                values[(kind, name)].add(value)
            if all(name in part.attrib for name in SITE):
                sites.add(tuple(part.get(name) for name in SITE))
    return {key: sorted(v) for key, v in values.items()}, sorted(sites)


def vary_value(rng, value, choices):
    if NUMBER.match(value) and "." in value and rng.random() < 0.6:
        number = float(value)
        if number == 0:
            return rng.choice(choices) if choices else value
        scaled = number * rng.uniform(0.3, 1.8)
        return f"{scaled:.{max(len(value.split('.')[1]), 2)}f}"
    if FORMULA.match(value) and not NUMBER.match(value) and rng.random() < 0.5:
        return f"({value})*{rng.uniform(0.5, 1.5):.2f}"
    return rng.choice(choices) if choices else value


def make_variant(rng, tree, values, sites, share):
    root = tree.getroot()
    for parent in list(root.iter()):
        for part in [child for child in parent if child.tag == PART]:
            kind = part.get("種類", "")
            if kind == "0":
                if sites and rng.random() < 0.7:
                    for name, value in zip(SITE, rng.choice(sites)):
                        part.set(name, value)
                continue
            if kind not in ("1",) and rng.random() < 0.03:
                parent.remove(part)
                continue
            for name, value in list(part.attrib.items()):
                if name == "タイトル" or rng.random() >= share:
                    continue
                part.set(name, vary_value(rng, value, values.get((kind, name), [])))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("-n", type=int, default=3000)
    parser.add_argument("-o", required=True)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()
    rng = random.Random(args.seed)
    sources = [(Path(f), ET.parse(f)) for f in args.files]
    values, sites = seen_values([tree for _, tree in sources])
    out = Path(args.o)
    out.mkdir(parents=True, exist_ok=True)
    for i in range(args.n):
        path, tree = sources[i % len(sources)]
        variant = copy.deepcopy(tree)
        make_variant(rng, variant, values, sites, share=rng.choice((0.02, 0.08, 0.25)))
        variant.write(out / f"{path.stem}-{i:05d}.xml", encoding="UTF-8", xml_declaration=True)


if __name__ == "__main__":
    main()
