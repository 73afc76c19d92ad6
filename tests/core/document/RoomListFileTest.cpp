/*
 * Tests for exporting and importing room lists. WriteRoomListFile writes a header and one
 * TAB-separated line per room, with the type as a word and the floor area evaluated to two
 * decimals, in code page 932 with CRLF line ends. ReadRoomListFile reads files with a UTF-8 or
 * UTF-16 LE byte order mark too. RoomsFromLines skips the header and parses each room's title,
 * kind and area. It stops at the first line with too few fields and reports that line.
 */
#include "document/RoomListFile.h"

#include "base/Cp932.h"
#include "base/TextFile.h"

#include "TempDir.h"

#include <gtest/gtest.h>

using namespace kalvora;

TEST(RoomListFile, ExportThenImportKeepsTitlesAndTypesWithAreasAsNumbers)
{
    TempDir dir;
    TBuilding building;
    building.ClearRoom(); // a new building comes with its default rooms
    // The expression 3.64*4.55 gives 16.562, which is written as 16.56. The empty area below is
    // written as 0.00.
    building.AddRoom("リビング", TRoomType::rtMain)->FloorAreaText = "3.64*4.55";
    building.AddRoom("寝室", TRoomType::rtElseMain)->FloorAreaText = "13.25";
    building.AddRoom("廊下", TRoomType::rtNotMain)->FloorAreaText = "";
    const auto path = dir.path() / "部屋 一覧.txt";
    WriteRoomListFile(path, building.RoomList);
    EXPECT_EQ(Cp932ToUtf8(ReadFileBytes(path)),
              "部屋\t種類\t床面積\r\nリビング\t主たる居室\t16.56\r\n寝室\tその他居室\t13.25\r\n廊下\t非居室\t0.00\r\n");

    const TRoomListImport read = ReadRoomListFile(path);
    EXPECT_TRUE(read.Error.empty());
    ASSERT_EQ(read.Rooms.size(), 3u);
    EXPECT_EQ(read.Rooms[0]->Title, "リビング");
    // The area is read back as the written text, not as the expression.
    EXPECT_EQ(read.Rooms[0]->FloorAreaText, "16.56");
    EXPECT_EQ(read.Rooms[1]->Kind, TRoomType::rtElseMain);
    EXPECT_EQ(read.Rooms[2]->Kind, TRoomType::rtNotMain);
}

// A room name with a TAB or a line break would split its line: it is written with a space, so the
// exported list always reads back whole.
TEST(RoomListFile, NamesWithTabsOrLineBreaksKeepTheirLine)
{
    TempDir dir;
    TBuilding building;
    building.ClearRoom();
    // The TAB becomes one space, and CR and LF each become a space, so "\r\n" turns into two
    // spaces.
    building.AddRoom("洋室\t1", TRoomType::rtElseMain)->FloorAreaText = "10";
    building.AddRoom("納戸\r\n2", TRoomType::rtNotMain)->FloorAreaText = "2";
    const auto path = dir.path() / "部屋.txt";
    WriteRoomListFile(path, building.RoomList);
    const TRoomListImport read = ReadRoomListFile(path);
    EXPECT_TRUE(read.Error.empty()) << read.Error;
    ASSERT_EQ(read.Rooms.size(), 2u);
    EXPECT_EQ(read.Rooms[0]->Title, "洋室 1");
    EXPECT_EQ(read.Rooms[0]->Kind, TRoomType::rtElseMain);
    EXPECT_EQ(read.Rooms[1]->Title, "納戸  2");
    // An area of "2" is exported as "2.00".
    EXPECT_EQ(read.Rooms[1]->FloorAreaText, "2.00");
}

TEST(RoomListFile, ImportStopsAtAShortLineAndReadsByteOrderMarks)
{
    const TRoomListImport partial =
        RoomsFromLines({"何でも", "A\t種類不明\t10\t余分", "B\tその他居室\t5", "C\t非居室", "D\t非居室\t1"});
    ASSERT_EQ(partial.Rooms.size(), 2u);
    EXPECT_EQ(partial.Rooms[0]->Kind, TRoomType::rtMain); // an unknown type is a main room
    // Line numbers count from 1 and include the header.
    EXPECT_EQ(partial.Error, "インポートファイルが正しくありません\r\n(4 行目)");

    TempDir dir;
    const auto utf8 = dir.path() / "utf8.txt";
    // The byte order mark is skipped, and LF line ends are accepted as well as CRLF.
    WriteFileAtomically(utf8, "\xEF\xBB\xBF部屋\t種類\t床面積\n和室\t非居室\t9.72\n");
    EXPECT_EQ(ReadRoomListFile(utf8).Rooms.at(0)->Title, "和室");

    // "部屋\r\n和\t\t1\r\n" in UTF-16 LE.
    const auto utf16 = dir.path() / "utf16.txt";
    // The length is given explicitly because the bytes contain NULs, which would end a C string
    // early.
    WriteFileAtomically(utf16, std::string("\xFF\xFE\xE8\x90\x4B\x5C\r\0\n\0\x8C\x54\t\0\t\0" "1\0\r\0\n\0", 22));
    const TRoomListImport wide = ReadRoomListFile(utf16);
    ASSERT_EQ(wide.Rooms.size(), 1u);
    EXPECT_EQ(wide.Rooms[0]->Title, "和");
    // On import the area keeps its text as written and is not formatted to two decimals.
    EXPECT_EQ(wide.Rooms[0]->FloorAreaText, "1");
}
