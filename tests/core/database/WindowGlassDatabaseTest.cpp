/*
 * Tests the readers for the glass insolation correction coefficient file, the shade coefficient
 * file and the window glass database. Coefficient files have four header lines and then comma
 * rows. In the glass coefficient file, rows with the same title form a set: the first 22 rows are
 * summer, the next 22 are winter, and "ND" is accepted only in winter, where it reads as 0. The
 * shade file has no title, and its 45th row wraps around to overwrite summer row 0. The glass
 * database reads "@" single and "$" double glass lines, skips "#" lines, loads the coefficient
 * file alongside, and writes back only the glass file.
 */
#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "database/WindowGlassDatabase.h"
#include "materials/WindowGlassMaterial.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace kalvora;

namespace {

// One coefficient line: optional leading fields, then L and 64 coefficients (region r, orientation o
// gets base + r + o / 10), with "ND" in the given field positions.
std::string CoefficientLine(const std::string& lead, Extended L, Extended base, const std::string& nd = "")
{
    // Example: CoefficientLine("g,0,", 0, 1, "ND") gives lead fields g and 0, then L, then 64
    // values from 1+1+0=2 up to 1+8+0.7=9.7. The last value is replaced by ND, so ND sits in field
    // 67 of 67.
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
    // Each title gets 44 rows. Rows 0–21 fill summer and 22–43 fill winter, so only winter rows
    // carry "ND". Row r uses L=r and base 10r.
    for (const char* set : {"複層ガラス", "単板ガラス"})
        for (int row = 0; row < 44; ++row)
            text += CoefficientLine(std::string(set) + "," + std::to_string(row) + ",", row, row * 10,
                                    row >= 22 ? "ND" : "") +
                    "\r\n";
    text += "\r\n"; // a blank line at the end carries nothing
    // The file is written in CP932, the encoding the reader expects for the Japanese titles.
    WriteFileAtomically(dir.path() / "WindowGlassCoefficient.txt", Utf8ToCp932(text));

    std::vector<std::unique_ptr<TInsolationHeatCorrectionCoefficient>> sets;
    ReadWindowGlassCoefficientFile(dir.path() / "WindowGlassCoefficient.txt", sets);
    ASSERT_EQ(sets.size(), 2u);
    EXPECT_EQ(sets[0]->Title, "複層ガラス");
    EXPECT_EQ(sets[1]->Title, "単板ガラス");
    const auto& set = *sets[1];
    EXPECT_EQ(set.LSummerCoefficient[21].L, 21);
    EXPECT_EQ(set.LWinterCoefficient[0].L, 22);
    // Index 3 of summer is row 3 with base 30. Region 1 with dtN adds 1+0, so dtN is orientation
    // 0. Likewise dtNW is orientation 7 (+0.7) and dtW is orientation 6 (+0.6). Expected values
    // pass through Normalize15 before comparison.
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snSummer, 3, 1, TDirectionType::dtN), Normalize15(30 + 1));
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snSummer, 3, 8, TDirectionType::dtNW), Normalize15(30 + 8 + 0.7L));
    // Winter index 5 is row 27 (base 270), and its region 8 dtNW slot held "ND".
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 8, TDirectionType::dtNW), 0); // "ND"
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 8, TDirectionType::dtW), Normalize15(270 + 8 + 0.6L));
    // Region 9 lies past the eight stored regions, and dtHorizontal has no stored column; both
    // return 0.
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 9, TDirectionType::dtN), 0);
    EXPECT_EQ(set.GetCoefficient(TSeasonType::snWinter, 5, 1, TDirectionType::dtHorizontal), 0);

    TInsolationHeatCorrectionCoefficient copy;
    // Assign copies the title and every coefficient row.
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
    // The first case puts "ND" in a summer row, which is rejected at field 67. The second has only
    // 5 fields where 67 are needed.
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
    // Rows 0–21 are summer and row 22 is the first winter row, whose last field is "n/a". The
    // error shows that only the word "ND" is accepted in winter.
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
    // Region 2 with dtE adds 2+0.2 to base 44, so dtE is orientation 2.
    EXPECT_EQ(table.GetCoefficient(TSeasonType::snSummer, 0, 2, TDirectionType::dtE), Normalize15(44 + 2 + 0.2L));

    // The path names a folder that does not exist, so the shade file is missing and Read throws
    // EFileError.
    reader.SetPath(dir.path() / "none");
    EXPECT_THROW(reader.Read(), EFileError);
}

namespace {

// Writes the glass file with its header plus the given lines, and a coefficient file with one "複層"
// set of 44 rows. Reading the glass file needs this coefficient file as well.
void WriteGlassFiles(const std::filesystem::path& folder, const std::string& glassLines)
{
    WriteFileAtomically(folder / "WindowGlass.txt",
                        Utf8ToCp932("ガラス種別\t取得日射量補正係数種別\tガラスのみ\t和障子\t外付けブラインド\tカテゴリ\r\n" +
                                    glassLines));
    std::string coefficients = Header();
    for (int row = 0; row < 44; ++row)
        coefficients += CoefficientLine("複層,0,", row, row, row >= 22 ? "ND" : "") + "\r\n";
    WriteFileAtomically(folder / "WindowGlassCoefficient.txt", Utf8ToCp932(coefficients));
}

void ReadGlass(const std::filesystem::path& folder, TWindowGlassDatabase& list)
{
    TWindowGlassDatabaseFile file;
    file.SetPath(folder);
    file.SetPartKind(TPartKindType::pkWindow);
    file.MaterialDatabase = &list;
    file.Read();
}

} // namespace

TEST(WindowGlassDatabase, ReadsWritesAndCopiesGlassAndCoefficients)
{
    TempDir dir;
    // "@" fields are: name, division, glass-only, shoji, outer blind, category, optional spec. "$"
    // fields are: name, outer glass, inner glass, outside and inside coefficients, frame,
    // category, division, spec. The "#" line is skipped, so Count is 3.
    WriteGlassFiles(dir.path(), "@Low-E複層\t区分A\t0.64\t0.38\t0.15\t二層複層ガラス\t2\r\n"
                                "@古いガラス\t\t0.88\t0.38\t0.19\t単板ガラス\r\n"
                                "#説明の行\r\n"
                                "$二重\t古いガラス\tLow-E複層\t0.88\tx\t1\t二重窓\t区分B\t2\r\n");
    TWindowGlassDatabase list;
    ReadGlass(dir.path(), list);
    ASSERT_EQ(list.Count(), 3);
    auto& lowE = dynamic_cast<TWindowGlassMaterial&>(*list.GetMaterial("Low-E複層"));
    EXPECT_EQ(lowE.GlassKindDivision, ""); // written, never read back
    EXPECT_EQ(lowE.NotSolarShelter, 0.64L);
    EXPECT_EQ(lowE.ShojiSolarShelter, 0.38L);
    EXPECT_EQ(lowE.OutBlindSolarShelter, 0.15L);
    EXPECT_EQ(lowE.Category, "二層複層ガラス");
    EXPECT_EQ(lowE.GlassSpec, 2);
    // The line without a spec field leaves GlassSpec at 0.
    EXPECT_EQ(dynamic_cast<TWindowGlassMaterial&>(*list.GetMaterial("古いガラス")).GlassSpec, 0);
    auto& pair = dynamic_cast<TDoubleWindowGlassMaterial&>(*list.GetMaterial("二重"));
    EXPECT_EQ(pair.OutsideInsolationHeatCoefficient, 0.88L);
    // The inside coefficient field holds "x", which is not a number.
    EXPECT_EQ(pair.InsideInsolationHeatCoefficient, 0); // not a number: stays 0 without error
    // Frame field 1 reads as wfResin. In the next test, 2 reads as wfElse, and 7 is rejected as an
    // invalid frame kind.
    EXPECT_EQ(pair.WindowFrame, TWindowFrameType::wfResin);
    EXPECT_EQ(pair.Category, "二重窓");
    EXPECT_EQ(pair.GlassKindDivision, "");
    EXPECT_EQ(pair.GlassSpec, 2);
    ASSERT_EQ(list.CorrectionCoefficientList.size(), 1u);

    TWindowGlassDatabase copy;
    copy.Assign(list);
    EXPECT_EQ(copy.Count(), 3);
    ASSERT_EQ(copy.CorrectionCoefficientList.size(), 1u);
    // Assign deep-copies each coefficient set rather than sharing the pointer.
    EXPECT_NE(copy.CorrectionCoefficientList[0].get(), list.CorrectionCoefficientList[0].get());
    EXPECT_EQ(copy.CorrectionCoefficientList[0]->LSummerCoefficient[5].L, 5);
    copy.Clear();
    // Clear empties the coefficient list as well as the materials.
    EXPECT_TRUE(copy.CorrectionCoefficientList.empty());

    // Writing stores the glass file only, and what it writes reads back the same.
    lowE.GlassKindDivision = "区分A";
    const std::string coefficients = ReadFileBytes(dir.path() / "WindowGlassCoefficient.txt");
    TWindowGlassDatabaseFile file;
    file.SetPath(dir.path());
    file.MaterialDatabase = &list;
    file.Write();
    EXPECT_EQ(ReadFileBytes(dir.path() / "WindowGlassCoefficient.txt"), coefficients);
    const std::vector<std::string> lines = ReadTabTextLines(dir.path() / "WindowGlass.txt");
    EXPECT_EQ(lines[1], "@Low-E複層\t区分A\t0.64\t0.38\t0.15\t二層複層ガラス\t2");
    // The unparsed inside coefficient is written as 0, and the double glass division is written
    // empty.
    EXPECT_EQ(lines[3], "$二重\t古いガラス\tLow-E複層\t0.88\t0\t1\t二重窓\t\t2");
    TWindowGlassDatabase back;
    ReadGlass(dir.path(), back);
    EXPECT_EQ(back.Count(), 3);
    EXPECT_EQ(dynamic_cast<TWindowGlassMaterial&>(*back.GetMaterial("Low-E複層")).GlassKindDivision, "");
}

TEST(WindowGlassDatabase, DoubleGlassLineEndingWithItsCategoryReads)
{
    TempDir dir;
    // This double line has seven fields and ends with its category; the missing division and spec
    // fields are allowed and leave GlassSpec 0.
    WriteGlassFiles(dir.path(), "$二重\t単板\t複層\t0.88\t0.79\t2\t二重窓\r\n");
    TWindowGlassDatabase list;
    ReadGlass(dir.path(), list);
    ASSERT_EQ(list.Count(), 1);
    auto& pair = dynamic_cast<TDoubleWindowGlassMaterial&>(*list.GetItems(0));
    EXPECT_EQ(pair.InsideInsolationHeatCoefficient, 0.79L);
    EXPECT_EQ(pair.WindowFrame, TWindowFrameType::wfElse);
    EXPECT_EQ(pair.Category, "二重窓");
    EXPECT_EQ(pair.GlassSpec, 0);
}

TEST(WindowGlassDatabase, DamagedGlassFileNamesTheLine)
{
    TempDir dir;
    struct Case {
        std::string line;
        const char* message;
    };
    // The cases are a non-numeric single-glass coefficient, a single line cut off after four
    // fields, frame value 7, and a double line of six fields. Unlike the double glass inside
    // coefficient, a non-numeric single-glass coefficient is an error.
    for (const Case& c : {Case{"@ガラス\t\tabc\t0.38\t0.15\t単板", "2 行目"}, Case{"@ガラス\t\t0.8\t0.38", "2 行目"},
                          Case{"$二重\ta\tb\t0.8\t0.8\t7\t二重窓\t", "建具の種類"},
                          Case{"$二重\ta\tb\t0.8\t0.8\t1", "2 行目"}}) {
        WriteGlassFiles(dir.path(), c.line + "\r\n");
        TWindowGlassDatabase list;
        try {
            ReadGlass(dir.path(), list);
            FAIL() << "no error for " << c.line;
        } catch (const EKalvoraError& e) {
            EXPECT_NE(std::string(e.what()).find("WindowGlass.txt"), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
    // With the coefficient file gone, reading fails with EFileError even though the glass file
    // holds only its header.
    std::filesystem::remove(dir.path() / "WindowGlassCoefficient.txt");
    WriteFileAtomically(dir.path() / "WindowGlass.txt", "header\r\n");
    TWindowGlassDatabase list;
    EXPECT_THROW(ReadGlass(dir.path(), list), EFileError);
}
