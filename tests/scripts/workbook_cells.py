#!/usr/bin/python3
"""Reads an Excel workbook as a reviewer's spreadsheet program shows it.

Prints one line per sheet and per cell, fields separated by TAB:
  sheet  NAME  FROZEN-CELL  REPEATED-ROWS  ORIENTATION  PAPER  FONT-OF-A1
  cell   NAME  A1  KIND  SHOWN
KIND is t (text), n (number) or f (formula); SHOWN is the text of a text cell (line breaks as
\\n) or the number as its number format shows it. A formula is computed here the way a
spreadsheet computes it (SUM, ROUND, ROUNDUP, ROUNDDOWN, + - * /, references to cells of any
sheet), so that the test sees the totals a reviewer sees, not the values the writer stored.
"""
import re
import sys
from decimal import Decimal, ROUND_DOWN, ROUND_HALF_UP, ROUND_UP

import openpyxl
from openpyxl.utils import column_index_from_string, get_column_letter


def fifteen_digits(value):
    """A double as a spreadsheet takes it: its decimal value at 15 significant digits."""
    d = Decimal(repr(float(value)))
    if d == 0:
        return Decimal(0)
    return d.quantize(Decimal(1).scaleb(d.adjusted() - 14), rounding=ROUND_HALF_UP)


def rounded(value, digits, rounding):
    return float(fifteen_digits(value).quantize(Decimal(1).scaleb(-int(digits)), rounding=rounding))


class Book:
    def __init__(self, path):
        self.book = openpyxl.load_workbook(path)
        self.cache = {}

    def value(self, sheet, ref):
        key = (sheet, ref)
        if key not in self.cache:
            raw = self.book[sheet][ref].value
            if isinstance(raw, str) and raw.startswith("="):
                self.cache[key] = self.evaluate(sheet, raw[1:])
            else:
                self.cache[key] = raw
        return self.cache[key]

    def range(self, sheet, first, last):
        c1, r1 = re.match(r"([A-Z]+)(\d+)", first).groups()
        c2, r2 = re.match(r"([A-Z]+)(\d+)", last).groups()
        values = []
        for c in range(column_index_from_string(c1), column_index_from_string(c2) + 1):
            for r in range(int(r1), int(r2) + 1):
                values.append(self.value(sheet, f"{get_column_letter(c)}{r}"))
        return values

    def evaluate(self, sheet, formula):
        ref = r"(?:'([^']+)'!)?\$?([A-Z]+)\$?(\d+)"

        def whole_range(m):
            return f"_range({(m.group(1) or sheet)!r}, '{m.group(2)}{m.group(3)}', '{m.group(5)}{m.group(6)}')"

        def one_cell(m):
            return f"_cell({(m.group(1) or sheet)!r}, '{m.group(2)}{m.group(3)}')"

        expression = re.sub(ref + r":" + ref.replace("(?:'([^']+)'!)?", "(?:'([^']+)'!)?"), whole_range, formula)
        expression = re.sub(r"(?<![\w'])" + ref + r"(?![\w(])", one_cell, expression)
        names = {
            "_range": self.range,
            "_cell": self.value,
            "SUM": lambda *parts: sum(v for p in parts for v in (p if isinstance(p, list) else [p])
                                      if isinstance(v, (int, float))),
            "ROUND": lambda x, n: rounded(x, n, ROUND_HALF_UP),
            "ROUNDUP": lambda x, n: rounded(x, n, ROUND_UP),
            "ROUNDDOWN": lambda x, n: rounded(x, n, ROUND_DOWN),
        }
        return eval(expression, {"__builtins__": {}}, names)


def shown(value, number_format):
    match = re.fullmatch(r'0(?:\.(0+))?(?:"([^"]*)")?', number_format)
    if not match:
        return repr(value)
    decimals = len(match.group(1) or "")
    text = str(fifteen_digits(value).quantize(Decimal(1).scaleb(-decimals), rounding=ROUND_HALF_UP))
    if text.startswith("-") and Decimal(text) == 0:
        text = text[1:]
    return text + (match.group(2) or "")


def main(path):
    book = Book(path)
    for sheet in book.book.worksheets:
        setup = sheet.page_setup
        print("\t".join(["sheet", sheet.title, str(sheet.freeze_panes or ""), str(sheet.print_title_rows or ""),
                         str(setup.orientation or ""), str(setup.paperSize or ""), str(sheet["A1"].font.name)]))
        for row in sheet.iter_rows():
            for cell in row:
                raw = cell.value
                if raw is None:
                    continue
                if isinstance(raw, str) and raw.startswith("="):
                    kind, text = "f", shown(book.value(sheet.title, cell.coordinate), cell.number_format)
                elif isinstance(raw, (int, float)):
                    kind, text = "n", shown(raw, cell.number_format)
                else:
                    kind, text = "t", str(raw).replace("\n", "\\n")
                print("\t".join(["cell", sheet.title, cell.coordinate, kind, text]))


if __name__ == "__main__":
    main(sys.argv[1])
