/*
 * Tests the foundation line heat transfer table file in three ways. The shipped table must hold
 * known values and be rewritten byte for byte. Each damaged line must stop the read with the file,
 * line and field named, and must leave the target table untouched. LoadOrInstall must install the
 * table into an older data folder that lacks it, keep the user's own files and rows, and reject a
 * damaged table on Load. DataLine builds valid or deliberately broken rows from key fields plus a
 * repeated value.
 */
#include "TempDir.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/UnfloorLineHeatTransferTable.h"

#include <gtest/gtest.h>

using namespace kalvora;

namespace {

namespace fs = std::filesystem;

const fs::path kShippedSet = fs::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";
const fs::path kShippedTable = kShippedSet / TUnfloorLineHeatTransferTableFile::FileName;

// These short aliases keep the entries table and the Find calls readable.
constexpr auto kStrip = TUnfloorOuterType::uotNunoKiso;
constexpr auto kMat = TUnfloorOuterType::uotBetakiso;
constexpr auto kTop = TTeibanSideType::tsInside;
constexpr auto kUnder = TTeibanSideType::tsOutside;

// A valid row has four key fields followed by kUnfloorTableColumnCount values. The 5-field case
// expects "20 required", so with four keys there are 16 value columns, and index 15 is the last
// one used in the entries.
std::string DataLine(const std::string& key, const std::string& value = "0.5")
{
    std::string line = key;
    for (int i = 0; i < kUnfloorTableColumnCount; ++i)
        line += "\t" + value;
    return line;
}

} // namespace

TEST(UnfloorLineHeatTransferTable, ShippedFileHoldsTheKnownRowsExactly)
{
    TUnfloorLineHeatTransferTable table;
    TUnfloorLineHeatTransferTableFile::Read(kShippedTable, table);
    EXPECT_EQ(table.Rows().size(), 16u); // four rows each of strip/top, strip/under, mat/top, mat/under

    const struct {
        TUnfloorOuterType kind;
        TTeibanSideType side;
        int a, b, column;
        Extended psi;
    } entries[] = {
        {kStrip, kTop, 0, 0, 0, 1.04L},  {kStrip, kTop, 0, 1, 6, 0.72L},   {kStrip, kTop, 1, 0, 7, 0.52L},
        {kStrip, kTop, 5, 5, 15, 0.31L}, {kStrip, kUnder, 0, 0, 0, 0.98L}, {kStrip, kUnder, 0, 1, 0, 0.61L},
        {kStrip, kUnder, 1, 0, 10, 0.55L}, {kStrip, kUnder, 5, 5, 15, 0.27L}, {kMat, kTop, 0, 0, 0, 1.05L},
        {kMat, kTop, 1, 0, 7, 0.51L},    {kMat, kTop, 5, 5, 10, 0.40L},   {kMat, kUnder, 0, 1, 1, 0.80L},
    };
    for (const auto& e : entries) {
        const auto* row = table.Find(e.kind, e.side, e.a, e.b);
        ASSERT_NE(row, nullptr) << e.a << "," << e.b;
        EXPECT_EQ(row->Values[static_cast<std::size_t>(e.column)], e.psi) << e.a << "," << e.b << " " << e.column;
    }
    // A mat foundation has the same values on both slab sides.
    for (const auto& row : table.Rows())
        if (row.Kind == kMat && row.Side == kTop)
            EXPECT_EQ(table.Find(kMat, kUnder, row.OutClass, row.InClass)->Values, row.Values);
    // The key a=2, b=0 has no strip/top row, so Find returns nullptr for an absent key instead of
    // a nearest row.
    EXPECT_EQ(table.Find(kStrip, kTop, 2, 0), nullptr);

    // The program writes the shipped file byte for byte.
    TempDir dir;
    // The comparison is byte for byte, so number text, field order and line endings must all match
    // the shipped file.
    TUnfloorLineHeatTransferTableFile::Write(dir.path() / "t.txt", table);
    EXPECT_EQ(ReadFileBytes(dir.path() / "t.txt"), ReadFileBytes(kShippedTable));
}

TEST(UnfloorLineHeatTransferTable, DamagedLineNamesFileLineAndFieldAndLeavesTheTable)
{
    const struct {
        std::string line;
        std::string message;
    } cases[] = {
        {"0\t0\t0\t0\t1", "項目が 20 個必要ですが 5 個あります"},
        {DataLine("2\t0\t0\t0"), "基礎種類「2」は 0 から 1 の番号ではありません"},
        {DataLine("0\t1.5\t0\t0"), "底盤断熱「1.5」は 0 から 1 の番号ではありません"},
        {DataLine("0\t0\t6\t0"), "基礎断熱室外側の区分a「6」は 0 から 5 の番号ではありません"},
        {DataLine("0\t0\t0\t-1"), "基礎断熱室内側の区分b「-1」は 0 から 5 の番号ではありません"},
        {DataLine("0\t0\t0\t2", "abc"), "線熱貫流率(底盤断熱なし)「abc」は数値ではありません"},
        {DataLine("0\t0\t0\t2", "0"), "線熱貫流率(底盤断熱なし)「0」は範囲外です (0.01〜5 W/mK)"},
        {DataLine("0\t0\t0\t2", "-0.3"), "「-0.3」は範囲外です (0.01〜5 W/mK)"},
        {DataLine("0\t0\t0\t2", "5.5"), "「5.5」は範囲外です (0.01〜5 W/mK)"},
        {DataLine("0\t0\t0\t2", "1E4000"), "「1E4000」は範囲外です"},
        {DataLine("0\t0\t0\t2", "NaN"), "「NaN」は"},
        {DataLine("0\t0\t0\t1"), "布基礎・底盤断熱上端又はなしの行 a=0, b=1 は既にあります"},
    };
    TempDir dir;
    // The space and Japanese characters in the name check that PathText renders such a path in the
    // message.
    const fs::path file = dir.path() / "基礎 表.txt";
    for (const auto& c : cases) {
        WriteTabTextLines(file, {"見出し", DataLine("0\t0\t0\t1"), "", c.line});
        TUnfloorLineHeatTransferTable table;
        // The pre-existing default row must still be the only row after a failed read, so Read
        // neither clears nor partly fills the table on error.
        table.Add(TUnfloorLineHeatTransferRow{});
        try {
            TUnfloorLineHeatTransferTableFile::Read(file, table);
            ADD_FAILURE() << c.line << " was read";
        } catch (const EKalvoraError& e) {
            const std::string message = e.what();
            // rfind with position 0 returns 0 only when the message starts with the file-and-line
            // prefix.
            EXPECT_EQ(message.rfind(PathText(file) + " の 4 行目: ", 0), 0u) << message;
            EXPECT_NE(message.find(c.message), std::string::npos) << message;
        }
        EXPECT_EQ(table.Rows().size(), 1u) << c.line;
    }
    TUnfloorLineHeatTransferTable table;
    // A missing file raises EFileError rather than a conversion error.
    EXPECT_THROW(TUnfloorLineHeatTransferTableFile::Read(dir.path() / "none.txt", table), EFileError);
}

TEST(UnfloorLineHeatTransferTable, DataFolderOfAnEarlierVersionGainsTheFileAndKeepsItsOwn)
{
    TempDir dir;
    const fs::path data = dir.path() / "Data";
    fs::create_directories(data);
    fs::copy(kShippedSet, data, fs::copy_options::recursive);
    // Removing the table makes the folder look like an older data folder, while the rest of the
    // shipped set stays in place.
    fs::remove(data / TUnfloorLineHeatTransferTableFile::FileName);
    // The user's own materials, which the start must keep.
    std::vector<std::string> lines = ReadTabTextLines(data / "Wall.txt");
    lines.push_back("@自分の断熱材\t0.03\t断熱材");
    WriteTabTextLines(data / "Wall.txt", lines);
    const std::string wall = ReadFileBytes(data / "Wall.txt");

    TMaterialLists lists;
    TAllMaterialDatabase set;
    // The attached lists receive what the set loads, which is how Wall and UnfloorLineHeatTransfer
    // are checked below.
    lists.Attach(set);
    set.SetMaterialDir(data);
    set.LoadOrInstall(kShippedSet);
    EXPECT_EQ(ReadFileBytes(data / TUnfloorLineHeatTransferTableFile::FileName), ReadFileBytes(kShippedTable));
    EXPECT_EQ(ReadFileBytes(data / "Wall.txt"), wall);
    EXPECT_NE(lists.Wall.GetMaterial("自分の断熱材"), nullptr);
    EXPECT_EQ(lists.UnfloorLineHeatTransfer.Rows().size(), 16u);

    // Rows the user added are written to the data folder, taken over, and kept by the next start.
    TUnfloorLineHeatTransferTable edited = lists.UnfloorLineHeatTransfer;
    // Only Kind, OutClass and Values are set. The test then finds the row as mat/top with b=0, so
    // those are the defaults for Side and InClass.
    TUnfloorLineHeatTransferRow row;
    row.Kind = kMat;
    row.OutClass = 3;
    row.Values.fill(0.45L);
    edited.Add(row);
    set.SaveUnfloorLineHeatTransferTable(edited);
    // Saving updates the attached lists at once, without a reload.
    EXPECT_NE(lists.UnfloorLineHeatTransfer.Find(kMat, kTop, 3, 0), nullptr);
    // Because the table now exists in the data folder, the second LoadOrInstall keeps it rather
    // than reinstalling the shipped copy.
    set.LoadOrInstall(kShippedSet);
    ASSERT_NE(lists.UnfloorLineHeatTransfer.Find(kMat, kTop, 3, 0), nullptr);
    EXPECT_EQ(lists.UnfloorLineHeatTransfer.Find(kMat, kTop, 3, 0)->Values[9], 0.45L);

    // A damaged table stops the load with its line named.
    WriteTabTextLines(data / TUnfloorLineHeatTransferTableFile::FileName, {"見出し", "0\t0"});
    try {
        set.Load();
        ADD_FAILURE() << "a damaged table was loaded";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("UnfloorLineHeatTransferTable.txt の 2 行目"), std::string::npos)
            << e.what();
    }
}
