/*
 * Tests for THistoryMenuList, a newest-first list of file paths. Append puts a path in front,
 * matches listed paths without regard to case while keeping the stored spelling, and drops entries
 * beyond Max. Add appends as loaded, keeping duplicates. SetMax cuts the list, and zero stays
 * fixed.
 */
#include "document/HistoryMenu.h"

#include <gtest/gtest.h>

using namespace kalvora;

namespace {

// Both ends are included, so Paths(1, 11) gives eleven paths, b1 through b11.
std::vector<std::string> Paths(int from, int to)
{
    std::vector<std::string> paths;
    for (int i = from; i <= to; ++i)
        paths.push_back("/home/u/b" + std::to_string(i) + ".kvrb");
    return paths;
}

} // namespace

TEST(HistoryMenuList, AppendPutsNewestFirstAndDropsTheOldestBeyondMax)
{
    THistoryMenuList list;
    EXPECT_EQ(list.Max(), 10);
    for (const auto& p : Paths(1, 11))
        list.Append(p);
    // With Max 10, the eleventh Append pushes b1 out, leaving b11 at index 0 and b2 at index 9.
    ASSERT_EQ(list.Count(), 10u);
    EXPECT_EQ(list[0], "/home/u/b11.kvrb");
    EXPECT_EQ(list[9], "/home/u/b2.kvrb");
    EXPECT_EQ(list.IndexOf("/home/u/b1.kvrb"), -1);
}

TEST(HistoryMenuList, AppendOfAListedNameInOtherCaseMovesItAndKeepsItsSpelling)
{
    THistoryMenuList list;
    list.Append("/home/u/Haus.kvrb");
    list.Append("/home/u/other.kvrb");
    list.Append("/home/u/家.kvrb");
    // The upper-case path matches the first entry, so that entry moves to the front in its first
    // spelling and no fourth entry appears.
    list.Append("/HOME/U/HAUS.KVRB");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"/home/u/Haus.kvrb", "/home/u/家.kvrb", "/home/u/other.kvrb"}));
}

TEST(HistoryMenuList, DuplicatesFromAStoredListStayUntilAddedAgain)
{
    THistoryMenuList list;
    // Add does no matching, so "/A.kvrb" stays beside "/a.kvrb".
    list.Add("/a.kvrb");
    list.Add("/b.kvrb");
    list.Add("/A.kvrb");
    EXPECT_EQ(list.Count(), 3u);
    list.Append("/a.kvrb");
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"/a.kvrb", "/b.kvrb", "/A.kvrb"}));
    // Remove matches without regard to case and reports whether it found anything.
    EXPECT_TRUE(list.Remove("/B.KVRB"));
    EXPECT_FALSE(list.Remove("/c.kvrb"));
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"/a.kvrb", "/A.kvrb"}));
}

TEST(HistoryMenuList, MaxCutsTheListAndIsFrozenOnceZero)
{
    THistoryMenuList list;
    for (const auto& p : Paths(1, 5))
        list.Append(p);
    list.SetMax(3);
    EXPECT_EQ(list.Items(), (std::vector<std::string>{"/home/u/b5.kvrb", "/home/u/b4.kvrb", "/home/u/b3.kvrb"}));
    list.SetMax(0);
    EXPECT_EQ(list.Count(), 0u);
    // Once Max is zero, SetMax no longer raises it.
    list.SetMax(5);
    EXPECT_EQ(list.Max(), 0);
}
