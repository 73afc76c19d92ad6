#include "base/NumberText.h"
#include "calc/UnfloorLineHeatTransfer.h"
#include "calc/UnfloorLineHeatTransferTables.h"

#include <gtest/gtest.h>

using namespace kalvora;
using Table = TUnfloorLineHeatTransferTable;

TEST(UnfloorLineHeatTransferFormula, DefaultPsiBySlabHeight)
{
    const struct {
        Extended h;
        Extended psi;
    } cases[] = {
        {1.0L, 1.58L}, {2.5L, 1.58L}, {0.99L, 0.99L}, {0, 0.99L}, {-0.05L, 0.98L}, {-0.051L, 1.47L},
        {-0.5L, 1.47L}, {-0.51L, 1.7L}, {-1.0L, 1.7L}, {-2.0L, 1.95L}, {-5.0L, 2.43L}, {-5.01L, 3.24L},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultUnfloorLineHeatTransfer(c.h), c.psi) << static_cast<double>(c.h);
}

TEST(UnfloorLineHeatTransferFormula, ResistanceClassesAndColumns)
{
    const struct {
        Extended r;
        int cls;
    } classes[] = {{-1, 0}, {0.999L, 0}, {1, 1}, {1.999L, 1}, {2, 2}, {3.5L, 3}, {4.999L, 4},
                   {5, 5}, {10, 5}, {10.001L, 0}, {12, 0}};
    for (const auto& c : classes)
        EXPECT_EQ(UnfloorHeatResistanceClass(c.r), c.cls) << static_cast<double>(c.r);

    const struct {
        Extended w, r;
        std::optional<int> column;
    } columns[] = {
        {0, 0, 0},        {0.2L, 0.5L, 0},          {0.2L, 2, std::nullopt}, {0.2L, 12, std::nullopt},
        {0.3L, 1, 1},     {0.3L, 0.5L, std::nullopt}, {0.44L, 5, 5},         {0.45L, 2.2L, 7},
        {0.89L, 10, 10},  {0.9L, 1, 11},            {1.5L, 4.5L, 14},        {1.5L, 10.5L, std::nullopt},
    };
    for (const auto& c : columns)
        EXPECT_EQ(UnfloorTableColumn(c.w, c.r), c.column) << static_cast<double>(c.w) << " " << static_cast<double>(c.r);
}

TEST(UnfloorLineHeatTransferTables, KnownRowsAndUnknownEntries)
{
    // Corners of the known rows.
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanIn, 0, 0, 0), 1.04L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanIn, 5, 5, 15), 0.31L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanOut, 0, 1, 0), 0.61L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanOut, 5, 5, 15), 0.27L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultBetakiso, 0, 0, 0), 1.05L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultBetakiso, 1, 0, 7), 0.51L);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultBetakiso, 5, 5, 10), 0.40L);

    // Rows the program does not know, and indexes outside the tables.
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanIn, 2, 0, 0), std::nullopt);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultBetakiso, 0, 5, 3), std::nullopt);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanOut, 6, 0, 0), std::nullopt);
    EXPECT_EQ(UnfloorLineHeatTransferTableValue(Table::ultNunoKisoTeibanOut, 0, 0, 16), std::nullopt);

    // Every known entry is a ψ with two decimals in the tables' range.
    for (int t = 0; t < 3; ++t)
        for (int a = 0; a < kUnfloorResistanceClassCount; ++a)
            for (int b = 0; b < kUnfloorResistanceClassCount; ++b)
                for (int c = 0; c < kUnfloorTableColumnCount; ++c)
                    if (const auto v = UnfloorLineHeatTransferTableValue(static_cast<Table>(t), a, b, c)) {
                        EXPECT_GE(*v, 0.27L);
                        EXPECT_LE(*v, 1.05L);
                        EXPECT_EQ(FloatToText(*v * 100).find('.'), std::string::npos);
                    }
}

TEST(UnfloorLineHeatTransferFormula, OldMethodFormulas)
{
    const struct {
        const char* name;
        TUnfloorFormulaValues v;
        const char* psi;
    } cases[] = {
        // Deeper than 1 m: only the foundation insulation counts.
        {"deep, R1+R4 = 3", {.R1 = 2, .R4 = 1, .W1 = 1.2L}, "0.19"},   // 1.80 - 1.47 × 3^0.08 = 0.19496
        {"deep, R1+R4 = 2", {.R1 = 2, .H2 = -1.5L}, "0.29"},           // 1.80 - 1.36 × 2^0.15 = 0.29099
        {"deep, uninsulated", {.W1 = 1.2L}, "1.8"},                    // 0^0.15 counts as 0
        {"deep, result below the floor", {.R1 = 40, .W1 = 1.2L}, "0.05"}, // -0.175 raised to 0.05
        // Detailed: 1.80 - 1.36 × 1.65^0.15 - 0.9^0.5 × 4.64 × 0.01 = 0.28989
        {"detailed", {.R1 = 1.5L, .R2 = 1, .R4 = 0.5L, .H1 = 0.4L, .H2 = 0.1L, .W1 = 0.6L, .W = 0.9L}, "0.29"},
        {"detailed, uninsulated", {.H1 = 0.4L}, "1.8"},
    };
    for (const auto& c : cases) {
        const auto psi = UnfloorFormulaLineHeatTransfer(c.v);
        ASSERT_TRUE(psi) << c.name;
        EXPECT_EQ(FloatToText(*psi), c.psi) << c.name;
    }
    // A negative resistance (a negative conductivity in the list) has no real power.
    EXPECT_EQ(UnfloorFormulaLineHeatTransfer({.R1 = -1, .H1 = 0.4L}), std::nullopt);
}
