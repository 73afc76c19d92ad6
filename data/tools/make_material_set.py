#!/usr/bin/env python3
"""Builds the initial material set (data/InitializeFile/Material) from the public value tables.

    python3 data/tools/make_material_set.py data/tools/tables [OUTPUT_FOLDER]

The table folder holds materials_conductivity.csv, window_u_values.csv, door_u_values.csv and
glass_eta_values.csv (see data/README.md for where their values come from). Every λ, U and η written
here is copied from those tables; the constructions only choose materials, thicknesses and the framing
ratios of the program's own heat-bridge table.
"""
import csv
import sys
from decimal import Decimal
from pathlib import Path

INSULATION_GROUPS = [
    "グラスウール断熱材", "ロックウール断熱材", "セルローズファイバー断熱材", "インシュレーションファイバー断熱材",
    "ポリスチレンフォーム断熱材", "ビーズ法ポリスチレンフォーム断熱材", "押出法ポリスチレンフォーム断熱材",
    "ウレタンフォーム断熱材", "硬質ウレタンフォーム断熱材", "吹付け硬質ウレタンフォーム",
    "フェノールフォーム断熱材", "ポリエチレンフォーム断熱材",
]
FOAM_GROUPS = [g for g in INSULATION_GROUPS if "フォーム" in g]
BOARD_GROUPS = ["コンクリート系材料", "非木質系壁材・下地材", "木質系壁材・下地材"]

# Material groups of each conduction list, in list order.
LIST_GROUPS = {
    "Wall": BOARD_GROUPS + ["金属"] + INSULATION_GROUPS,
    "Ceiling": BOARD_GROUPS + INSULATION_GROUPS,
    "Roof": BOARD_GROUPS + ["金属"] + INSULATION_GROUPS,
    "Floor": ["木質系壁材・下地材", "床材", "コンクリート系材料"] + INSULATION_GROUPS,
    "Unfloor": ["コンクリート系材料", "岩石・土壌"] + FOAM_GROUPS,
}


def category_of(group):
    # The program marks insulation by "断熱材" in the category and timber by the category "木質系".
    if group == "木質系壁材・下地材":
        return "木質系"
    if group == "吹付け硬質ウレタンフォーム":
        return "吹付け硬質ウレタンフォーム断熱材"
    return group


def num(text):
    value = Decimal(str(text)).normalize()
    return format(value, "f")


def write(folder, name, lines):
    (folder / name).write_bytes("".join(line + "\r\n" for line in lines).encode("cp932"))


GB = "せっこうボード/GB-R/GB-D/GB-L/GB-NC"
HGW16 = "高性能グラスウール断熱材16K相当"
HGW24 = "高性能グラスウール断熱材24K相当"
XPS3 = "押出法ポリスチレンフォーム保温板3種"
PF11 = "フェノールフォーム保温板1種1号"
WOOD = "天然木材"
PLY = "合板"

# Guided constructions: (title, category, inner, (pillar, ratio, method ordinal), outer, reduction,
# structural plywood, structural material, inner panel, inner plywood); components are (name, mm).
MULTIPLE = {
    "Wall": [
        ("軸組 充填 高性能グラスウール16K 105mm", "充填断熱", (HGW16, 105), (WOOD, 17, 5), None, False,
         (PLY, 9), None, (GB, 12.5), None),
        ("軸組 充填 高性能グラスウール16K 105mm 外張 押出法ポリスチレンフォーム3種 25mm", "充填・外張断熱",
         (HGW16, 105), (WOOD, 17, 5), (XPS3, 25), False, (PLY, 9), None, (GB, 12.5), None),
        ("軸組 充填 吹付け硬質ウレタンフォームA種3 100mm", "充填断熱",
         ("吹付け硬質ウレタンフォーム A種3", 100), (WOOD, 17, 5), None, False, (PLY, 9), None, (GB, 12.5), None),
        ("軸組 充填 ロックウール断熱材(マット) 105mm", "充填断熱",
         ("ロックウール断熱材(マット)", 105), (WOOD, 17, 5), None, False, (PLY, 9), None, (GB, 12.5), None),
        ("枠組壁工法 充填 高性能グラスウール16K 89mm", "充填断熱", (HGW16, 89), (WOOD, 23, 9), None, False,
         (PLY, 9), None, (GB, 12.5), None),
        ("外張 フェノールフォーム1種1号 45mm", "外張断熱", None, None, (PF11, 45), True, (PLY, 9), None, None, None),
    ],
    "Ceiling": [
        ("天井 吹込み用グラスウール18K 200mm", "吹込み断熱", ("吹込み用グラスウール18K相当", 200), None, None, False,
         None, None, (GB, 9.5), None),
        ("天井 吹込み用ロックウール25K 200mm", "吹込み断熱", ("吹込み用ロックウール25K相当", 200), None, None, False,
         None, None, (GB, 9.5), None),
        ("天井 敷込み 高性能グラスウール16K 155mm", "敷込み断熱", (HGW16, 155), None, None, False,
         None, None, (GB, 9.5), None),
        ("天井 桁・梁間 高性能グラスウール16K 105mm", "充填断熱", (HGW16, 105), (WOOD, 13, 6), None, False,
         None, None, (GB, 9.5), None),
    ],
    "Roof": [
        ("屋根 たるき間 高性能グラスウール24K 105mm", "充填断熱", (HGW24, 105), (WOOD, 14, 7), None, False,
         (PLY, 12), None, (GB, 9.5), None),
        ("屋根 たるき間 高性能グラスウール24K 105mm 外張 押出法ポリスチレンフォーム3種 50mm", "充填・外張断熱",
         (HGW24, 105), (WOOD, 14, 7), (XPS3, 50), False, (PLY, 12), None, (GB, 9.5), None),
        ("屋根 外張 フェノールフォーム1種1号 60mm", "外張断熱", None, None, (PF11, 60), True, (PLY, 12), None,
         None, None),
    ],
    "Floor": [
        ("床 束立大引 根太間 押出法ポリスチレンフォーム3種 45mm", "床断熱", (XPS3, 45), (WOOD, 20, 1), None, False,
         None, None, (PLY, 12), None),
        ("床 剛床 大引間 押出法ポリスチレンフォーム3種 90mm", "床断熱", (XPS3, 90), (WOOD, 15, 3), None, False,
         None, None, (PLY, 24), None),
        ("床 剛床 大引間 高性能グラスウール24K 80mm", "床断熱", (HGW24, 80), (WOOD, 15, 3), None, False,
         None, None, (PLY, 24), None),
    ],
}

# Free-form constructions: (title, category, [(section title, ratio, [(layer, mm)])]).
PLANE = {
    "Wall": [
        ("RC 内断熱 押出法ポリスチレンフォーム3種 25mm", "内断熱",
         [("一般部", 100, [("コンクリート", 150), (XPS3, 25), (GB, 12.5)])]),
    ],
}

# Foundation constructions: (title, category, kind, kiso out, teiban out, teiban in, kiso in,
# (levee crown, teiban height, kiso depth, teiban in width, teiban out width)); insulation (name, mm).
UNFLOOR = [
    ("布基礎 外側 押出法ポリスチレンフォーム3種 50mm", "基礎断熱", 0, (XPS3, 50), None, None, None,
     (0.4, 0.4, 0.4, 0, 0)),
    ("べた基礎 内側 押出法ポリスチレンフォーム3種 50mm", "基礎断熱", 1, None, None, None, (XPS3, 50),
     (0.4, 0.4, 0.4, 0, 0)),
    ("べた基礎 内側 押出法ポリスチレンフォーム3種 50mm 底盤上 幅910mm", "基礎断熱", 1, None, None, (XPS3, 50),
     (XPS3, 50), (0.4, 0.4, 0.4, 0.91, 0)),
]


def component(c, lam):
    return "" if c is None else f"{c[0]}[{num(c[1])},{num(lam[c[0]])}]"


def multiple_lines(spec, lam):
    title, category, inner, pillar, outer, reduction, sply, smat, ipanel, iply = spec
    lines = [f"[[{title}]\t{category}", component(inner, lam)]
    lines.append("" if pillar is None else
                 f"{pillar[0]}[{num(inner[1])},{num(lam[pillar[0]])}]\t{num(pillar[1])}\t{pillar[2]}")
    lines.append("" if outer is None else
                 f"{component(outer, lam)}\t{'-1' if reduction else '0'}\t0.9")
    lines += [component(sply, lam), component(smat, lam), component(ipanel, lam), component(iply, lam)]
    return lines


def plane_lines(spec, lam):
    title, category, sections = spec
    lines = [f"[{title}]\t{category}", str(len(sections))]
    for name, ratio, layers in sections:
        text = "+".join(f"{n}[{num(t)},{num(lam[n])},0,0.9]" for n, t in layers)
        lines.append(f"{name}\t{num(ratio)}\t{text}")
    return lines


def unfloor_lines(spec):
    title, category, kind, kiso_out, teiban_out, teiban_in, kiso_in, sizes = spec

    def insulation(c):
        return "0\t\t0" if c is None else f"-1\t{c[0]}\t{num(c[1])}"

    return [f"{{[{title}]\t{category}", str(kind), insulation(kiso_out), insulation(teiban_out),
            insulation(teiban_in), insulation(kiso_in), "\t".join(num(v) for v in sizes)]


def conduction_files(out, materials):
    for kind, groups in LIST_GROUPS.items():
        rows = [r for g in groups for r in materials if r["category"] == g]
        lam = {r["full_name_ja"]: r["lambda_W_mK"] for r in rows}
        write(out, f"{kind}.txt", ["材料\t熱伝導率\t2"] +
              [f"@{r['full_name_ja']}\t{num(r['lambda_W_mK'])}\t{category_of(r['category'])}" for r in rows])
        group = []
        for spec in MULTIPLE.get(kind, []):
            group += multiple_lines(spec, lam)
        for spec in PLANE.get(kind, []):
            group += plane_lines(spec, lam)
        if kind == "Unfloor":
            for spec in UNFLOOR:
                group += unfloor_lines(spec)
        write(out, f"{kind}Group.txt", ["@" + line for line in group])


def window_name(row):
    parts = [row["sash_ja"], row["glass_ja"]]
    if row["gas_fill_ja"]:
        parts.append("ガス封入あり" if row["gas_fill_ja"] == "されている" else "ガス封入なし")
    if row["gap_condition_ja"]:
        parts.append("中空層" + row["gap_condition_ja"])
    return "・".join(parts)


# Window specifications: (title, window entry key (sash, glass key), glass key of the glass list).
WINDOW_SPECS = [
    ("樹脂窓 Low-E複層ガラス(日射取得型) ガス入り", ("WoodenOrResin", "2PairLowEG12"), "2PairLowEG"),
    ("樹脂窓 Low-E複層ガラス(日射遮蔽型) ガス入り", ("WoodenOrResin", "2PairLowEG12"), "2PairLowES"),
    ("樹脂窓 Low-E三層複層ガラス(日射取得型) ガス入り", ("WoodenOrResin", "3PairLowEG6"), "3PairLowEG"),
    ("アルミ樹脂複合窓 Low-E複層ガラス(日射遮蔽型) ガス入り", ("Mix", "2PairLowEG16"), "2PairLowES"),
    ("アルミ樹脂複合窓 Low-E複層ガラス(日射取得型) 中空層10mm以上", ("Mix", "2PairLowEA10"), "2PairLowEG"),
    ("アルミ窓 複層ガラス 中空層10mm以上", ("Metalic", "2PairClearA10"), "2PairClear"),
    ("アルミ窓 単板ガラス", ("Metalic", "SingleClear"), "SingleClear"),
]


def opening_files(out, windows, doors, etas):
    glass = {}
    for r in etas:
        if r["source_function"] == "get_etr_g":
            glass.setdefault(r["glass_key"], {"name": r["glass_type_ja"]})[r["attachment_ja"]] = r["eta"]
    panes = {"3": 3, "2": 2, "S": 1}
    pane_category = {3: "三層複層ガラス", 2: "二層複層ガラス", 1: "単板ガラス"}
    glass_lines = ["ガラス種別\t取得日射量補正係数種別\tガラスのみ\t和障子\t外付けブラインド\tカテゴリ"]
    for key, g in glass.items():
        spec = panes[key[0]]
        glass_lines.append(f"@{g['name']}\t\t{num(g['付属部材なし'])}\t{num(g['和障子'])}\t"
                           f"{num(g['外付けブラインド'])}\t{pane_category[spec]}\t{spec}")
    single, lowe = glass["SingleClear"], glass["2PairLowEG"]
    # A storm window of clear glass outside an existing window of low-E double glass; wfElse (2)
    # because the outer frame is metal.
    glass_lines.append(f"$二重窓 {single['name']}+{lowe['name']}\t{single['name']}\t{lowe['name']}\t"
                       f"{num(single['付属部材なし'])}\t{num(lowe['付属部材なし'])}\t2\t二重窓\t\t2")
    write(out, "WindowGlass.txt", glass_lines)

    by_key = {(r["sash_key"], r["glass_key"]): r for r in windows}
    tail = "\t0\t\t\t0\t0\t0"
    window_lines = ["材料\t熱貫流率"]
    for title, key, glass_key in WINDOW_SPECS:
        entry = by_key[key]
        window_lines.append(f"@{title}\t{num(entry['U_W_m2K'])}\t窓仕様\t-1\t{window_name(entry)}\t"
                            f"{glass[glass_key]['name']}\t0\t0\t0")
    for r in windows:
        window_lines.append(f"@{window_name(r)}\t{num(r['U_W_m2K'])}\t{r['sash_ja']}{tail}")
    outside, inside = by_key[("Metalic", "SingleClear")], by_key[("WoodenOrResin", "2PairLowEG12")]
    window_lines.append(f"$二重窓 金属製建具 単板ガラス+樹脂製建具 Low-E複層ガラス\t{window_name(outside)}\t"
                        f"{window_name(inside)}\t{num(outside['U_W_m2K'])}\t{num(inside['U_W_m2K'])}\t二重窓{tail}")
    write(out, "Window.txt", window_lines)

    door_lines = ["材料\t熱貫流率"]
    for r in doors:
        parts = [f"枠：{r['frame_ja']}", f"戸：{r['door_leaf_ja']}", r["glass_ja"]]
        if r["gas_fill_ja"]:
            parts.append("ガス封入あり" if r["gas_fill_ja"] == "されている" else "ガス封入なし")
        if r["gap_condition_ja"]:
            parts.append("中空層" + r["gap_condition_ja"])
        door_lines.append(f"@{'・'.join(parts)}\t{num(r['U_W_m2K'])}\tドア")
    write(out, "Door.txt", door_lines)


def coefficient_header(columns_before):
    regions = [f"{r}地域{d}" for r in range(1, 9) for d in ["北", "北東", "東", "南東", "南", "南西", "西", "北西"]]
    return ",".join(columns_before + regions)


def coefficient_files(out):
    # No calculation reads these tables; they ship with their header lines only (no coefficient sets).
    write(out, "WindowGlassCoefficient.txt", [
        "取得日射熱補正係数(ガラス仕様区分別)",
        "この初期データには係数の組を含めていません",
        "5行目から ガラス仕様区分ごとに 夏22行と冬22行 (冬の ND は 0)",
        coefficient_header(["ガラス仕様区分", "行", "L"]),
    ])
    write(out, "ShadeCoefficient.txt", [
        "日よけの取得日射熱補正係数",
        "この初期データには係数を含めていません",
        "5行目から 夏22行と冬22行 (冬の ND は 0)",
        coefficient_header(["行", "L"]),
    ])


def main():
    tables = Path(sys.argv[1])
    out = Path(sys.argv[2]) if len(sys.argv) > 2 else Path(__file__).resolve().parent.parent / "InitializeFile/Material"
    read = lambda name: list(csv.DictReader(open(tables / name, encoding="utf-8")))
    conduction_files(out, read("materials_conductivity.csv"))
    opening_files(out, read("window_u_values.csv"), read("door_u_values.csv"), read("glass_eta_values.csv"))
    coefficient_files(out)


if __name__ == "__main__":
    main()
