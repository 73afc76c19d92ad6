#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "database/WindowGlassDatabase.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace kalvora;

namespace {

// One coefficient line: optional leading fields, then L and 64 coefficients (region r, orientation o
// gets base + r + o / 10), with "ND" in the given field positions.
std::string CoefficientLine(const std::string& lead, Extended L, Extended base, const std::string& nd = "")
{
    std::string line = lead + FloatToText(L);
    for (int r = 1; r <= 8; ++r)
        for (int o = 0; o < 8; ++o)
            line += "," + (nd.empty() || r != 8 || o != 7 ? FloatToText(base + r + o / 10.0L) : nd);
    return line;
}

std::string Header()
{
    return "h1\r\nh2\r\nh3\r\nh4,x\r\n";
}

} // namespace

TEST(WindowGlassCoefficient, ReadsBlocksOfSummerAndWinterRows)
{
    TempDir dir;
    std::string text = Header();
    for (const char* set : {"複層ガラス", "単板ガラス"})
        for (int row = 0; row < 44; ++row)
            text += CoefficientLine(std::string(set) + "," + std::to_string(row) + ",", row, row * 10,
                                    row >= 22 ? "ND" : "") +
                    "\r\n";
    text += "\r\n"; // a blank line at the end carries nothing
    WriteFileAtomically(dir.path() / "WindowGlassCoefficient.txt", Utf8ToCp932(text));

    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> sets;
    ReadWindowGlassCoefficientFile(dir.path() / "WindowGlassCoefficient.txt", sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Title, "複層ガラス");
    EXPECT_EQ(sets[1]->Title, "単板ガラス");
    const auto& set = *sets[1];
    EXPECT_EQ(set.LSummerCoefficient[21].L, 21);
    EXPECT_EQ(set.LWinterCoefficient[0].L, 22);
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snSummer, 3, 1, TDirectionType::dtN), Normalize15(30 + 1));
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snSummer, 3, 8, TDirectionType::dtNW), Normalize15(30 + 8 + 0.7L));
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 8, TDirectionType::dtNW), 0); // "ND"
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 8, TDirectionType::dtW), Normalize15(270 + 8 + 0.6L));
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 9, TDirectionType::dtN), 0);
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 1, TDirectionType::dtHorizontal), 0);

    TInsolationHeatCorrectionCoefficient copy;
    copy.Assign(set);
    EXPECT_EQ(copy.Title, "単板ガラス");
    EXPECT_EQ(copy.LWinterCoefficient[3].Coefficient[2][4], set.LWinterCoefficient[3].Coefficient[2][4]);
}

TEST(WindowGlassCoefficient, RejectsWhatDoesNotConvert)
{
    TempDir dir;
    const auto file = dir.path() / "WindowGlassCoefficient.txt";
    struct Case {
        std::string line;
        const char* where;
    };
    // A summer "ND", a winter word other than "ND", and a short line.
    const std::string summerNd = CoefficientLine("g,0,", 0, 1, "ND");
    for (const Case& c : {Case{summerNd, "5 行目 67 番目"}, Case{"g,0,1,2,3", "5 行目: 項目が 67 個必要"}}) {
        WriteFileAtomically(file, Header() + c.line + "\r\n");
        std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> sets;
        try {
            ReadWindowGlassCoefficientFile(file, sets);
            FAIL() << "no error for " << c.where;
        } catch (const EConvertError& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find("WindowGlassCoefficient.txt"), std::string::npos);
        }
    }
    std::string winter = Header();
    for (int row = 0; row < 23; ++row)
        winter += CoefficientLine("g,0,", 0, 1, row == 22 ? "n/a" : "") + "\r\n";
    WriteFileAtomically(file, winter);
    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> sets;
    EXPECT_THROW(ReadWindowGlassCoefficientFile(file, sets), EConvertError);
    EXPECT_THROW(ReadWindowGlassCoefficientFile(dir.path() / "missing.txt", sets), EFileError);
}

TEST(ShadeCoefficient, CycleOverwritesEarlierRows)
{
    TempDir dir;
    std::string text = Header();
    for (int line = 0; line < 45; ++line)
        text += CoefficientLine(std::to_string(line) + ",", line, line, line >= 22 && line < 44 ? "ND" : "") + "\r\n";
    WriteFileAtomically(dir.path() / "ShadeCoefficient.txt", text);

    TInsolationHeatCorrectionCoefficient table;
    TShadeCoefficientFile reader;
    reader.SetPath(dir.path());
    reader.Coefficient = &table;
    reader.Read();
    EXPECT_EQ(table.LSummerCoefficient[0].L, 44); // the 45th row starts the cycle again
    EXPECT_EQ(table.LSummerCoefficient[1].L, 1);
    EXPECT_EQ(table.LWinterCoefficient[21].L, 43);
    EXPECT_EQ(table.GetCoefficient(TSeasonType::snWinter, 0, 8, TDirectionType::dtNW), 0);
    EXPECT_EQ(table.GetCoefficient(TSeasonType::snSummer, 0, 2, TDirectionType::dtE), Normalize15(44 + 2 + 0.2L));

    reader.SetPath(dir.path() / "none");
    EXPECT_THROW(reader.Read(), EFileError);
}
