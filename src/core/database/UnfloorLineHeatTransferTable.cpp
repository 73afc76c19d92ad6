/*
 * Reads, writes and names the rows of the foundation ψ table. Each row has a four-part key (kind,
 * slab side, classes a and b) followed by `kUnfloorTableColumnCount` values. `Find` scans the rows
 * for a key, and `Add` refuses a key already present, so at most one row matches any key. `Read`
 * parses each line of the file into a fresh table and replaces the caller's table only once every
 * line has passed. `Write` writes the header and then each row through the same field conversion
 * that `Read` reverses.
 */
#include "database/UnfloorLineHeatTransferTable.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "model/PhysicalRange.h"


namespace kalvora {

namespace {

constexpr std::size_t kKeyFields = 4;
// A row line has 4 key fields plus 16 values, 20 fields in all.
constexpr std::size_t kRowFields = kKeyFields + kUnfloorTableColumnCount;

// Slab insulation widths of the three column bands, as the user reads them.
constexpr const char* kBandNames[] = {"幅0.3m以上0.45m未満", "幅0.45m以上0.9m未満", "幅0.9m以上"};

// Accepts an integer from 0 to count - 1. For example, with count 6, the texts "0" to "5" pass.
// Anything else throws `EConvertError` naming the field and the range.
int OrdinalField(const std::string& text, const std::string& field, int count)
{
    std::int64_t value = 0;
    if (!TryTextToInt(text, value) || value < 0 || value >= count)
        throw EConvertError(field + "「" + text + "」は 0 から " + std::to_string(count - 1) + " の番号ではありません");
    return static_cast<int>(value);
}

Extended PsiField(const std::string& text, int column)
{
    // The field is named by its column, so an error points at a specific cell of the row.
    const std::string field = "線熱貫流率(" + UnfloorTableColumnName(column) + ")";
    Extended value = 0;
    if (!TryTextToFloat(text, value))
        throw EConvertError(field + "「" + text + "」は数値ではありません");
    if (!IsInQuantityRange(value, TQuantityKind::qkTableLineHeatTransfer))
        throw EConvertError(field + "「" + text + "」は範囲外です (" +
                            QuantityRangeText(TQuantityKind::qkTableLineHeatTransfer) + ")");
    return value;
}

std::string HeaderLine()
{
    // The header holds the four key headings, then one heading per value column. `Read` skips this
    // line without checking it.
    std::vector<std::string> heads{"基礎種類(0:布基礎 1:べた基礎)", "底盤断熱(0:上端又はなし 1:下端)",
                                   "基礎断熱室外側の区分a", "基礎断熱室内側の区分b"};
    for (int column = 0; column < kUnfloorTableColumnCount; ++column)
        heads.push_back(UnfloorTableColumnName(column));
    return JoinTabFields(heads);
}

} // namespace

const TUnfloorLineHeatTransferRow* TUnfloorLineHeatTransferTable::Find(TUnfloorOuterType kind, TTeibanSideType side,
                                                                       int outClass, int inClass) const
{
    const TUnfloorLineHeatTransferRow key{kind, side, outClass, inClass, {}};
    // A linear scan; the first match is the only one, because `Add` keeps keys unique.
    for (const TUnfloorLineHeatTransferRow& row : FRows)
        if (row.SameKey(key))
            return &row;
    return nullptr;
}

void TUnfloorLineHeatTransferTable::Add(const TUnfloorLineHeatTransferRow& row)
{
    // Refuses a duplicate key, and the message names the kind, side and both classes.
    if (Find(row.Kind, row.Side, row.OutClass, row.InClass))
        throw EDuplicateKey(UnfloorTableKindName(row.Kind) + "・" + TeibanSideName(row.Side) + "の行 a=" +
                            std::to_string(row.OutClass) + ", b=" + std::to_string(row.InClass) + " は既にあります");
    FRows.push_back(row);
}

TUnfloorLineHeatTransferRow UnfloorLineHeatTransferRowFromFields(const std::vector<std::string>& fields)
{
    // The line must have exactly `kRowFields` fields; extra or missing fields are not tolerated.
    if (fields.size() != kRowFields)
        throw EConvertError("項目が " + std::to_string(kRowFields) + " 個必要ですが " + std::to_string(fields.size()) +
                            " 個あります");
    TUnfloorLineHeatTransferRow row;
    // The kind ordinal is limited to 0 and 1.
    row.Kind = static_cast<TUnfloorOuterType>(OrdinalField(fields[0], "基礎種類", 2));
    row.Side = static_cast<TTeibanSideType>(OrdinalField(fields[1], "底盤断熱", kTeibanSideCount));
    row.OutClass = OrdinalField(fields[2], "基礎断熱室外側の区分a", kUnfloorResistanceClassCount);
    row.InClass = OrdinalField(fields[3], "基礎断熱室内側の区分b", kUnfloorResistanceClassCount);
    for (int column = 0; column < kUnfloorTableColumnCount; ++column)
        row.Values[static_cast<std::size_t>(column)] = PsiField(fields[kKeyFields + column], column);
    return row;
}

std::vector<std::string> UnfloorLineHeatTransferRowFields(const TUnfloorLineHeatTransferRow& row)
{
    std::vector<std::string> fields{IntToText(static_cast<int>(row.Kind)), IntToText(static_cast<int>(row.Side)),
                                    IntToText(row.OutClass), IntToText(row.InClass)};
    for (Extended value : row.Values)
        fields.push_back(FloatToText(value));
    return fields;
}

std::string UnfloorTableKindName(TUnfloorOuterType kind)
{
    return kind == TUnfloorOuterType::uotBetakiso ? "べた基礎" : "布基礎";
}

std::string TeibanSideName(TTeibanSideType side)
{
    return side == TTeibanSideType::tsOutside ? "底盤断熱下端" : "底盤断熱上端又はなし";
}

std::string UnfloorTableColumnName(int column)
{
    // Column 0 and any negative column mean no slab insulation. Columns 1 to 15 map to band (c -
    // 1) / 5 and class (c - 1) % 5 + 1. For example, column 7 gives the 0.45 to 0.9 m band, class
    // 2. Bands beyond the third take the last band's name.
    if (column <= 0)
        return "底盤断熱なし";
    const int band = (column - 1) / 5;
    return std::string(kBandNames[band < 3 ? band : 2]) + " 区分" + std::to_string((column - 1) % 5 + 1);
}

void TUnfloorLineHeatTransferTableFile::Read(const std::filesystem::path& file, TUnfloorLineHeatTransferTable& table)
{
    const std::vector<std::string> lines = ReadTabTextLines(file);
    TUnfloorLineHeatTransferTable read;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        if (lines[i].empty())
            continue;
        try {
            read.Add(UnfloorLineHeatTransferRowFromFields(SplitTabFields(lines[i])));
        } catch (const EKalvoraError& e) {
            const std::string message = PathText(file) + " の " + std::to_string(i + 1) + " 行目: " + e.what();
            if (dynamic_cast<const EDuplicateKey*>(&e))
                throw EDuplicateKey(message);
            throw EConvertError(message);
        }
    }
    // The table is assigned only after every line has been accepted, so a failure leaves the
    // caller's table unchanged.
    table = std::move(read);
}

void TUnfloorLineHeatTransferTableFile::Write(const std::filesystem::path& file,
                                              const TUnfloorLineHeatTransferTable& table)
{
    std::vector<std::string> lines{HeaderLine()};
    for (const TUnfloorLineHeatTransferRow& row : table.Rows())
        lines.push_back(JoinTabFields(UnfloorLineHeatTransferRowFields(row)));
    WriteTabTextLines(file, lines);
}

} // namespace kalvora
