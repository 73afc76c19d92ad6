/*
 * Tests TCityDatabase and ReadCityListFile, which read StandardCityList.txt and answer a city's
 * standard region. The file has one comma-separated line per city with prefecture, city, region
 * and two area codes. Without a byte order mark the file is code page 932, so WriteCityList
 * converts the UTF-8 test text; a mark selects UTF-8 or UTF-16 of either byte order. A
 * TCityDatabase reads its file at the first query from the folder given to SetPath, keeps that
 * result, and throws again on each query after a failed read. The last test runs the CLI's region
 * command on the shipped file.
 */
#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/CityDatabase.h"

#include <gtest/gtest.h>


#include "CliRun.h"
#include "TempDir.h"

using namespace kalvora;

namespace {

// Writes under the name the database reads, converted to code page 932.
void WriteCityList(const std::filesystem::path& folder, const std::string& utf8Text)
{
    WriteFileAtomically(folder / TCityDatabase::FileName, Utf8ToCp932(utf8Text));
}

const std::filesystem::path kShippedFolder = std::filesystem::path(KALVORA_SOURCE_DIR) / "data/InitializeFile/Material";

} // namespace

TEST(CityDatabase, LooksUpRegionsExactly)
{
    TempDir dir;
    // "6地域" reads as region 6, the empty line adds no city, and Naha's last field is empty.
    WriteCityList(dir.path(), "北海道,伊達市（旧伊達市）,2,A3,H2\r\n"
                              "福島県,伊達市,4,A3,H3\r\n"
                              "東京都,府中市,6地域,A3,H3\r\n"
                              "\r\n"
                              "沖縄県,那覇市,8,A5,\r\n"
                              "広島県,府中市,5,A4,H3\r\n");
    TCityDatabase cities;
    cities.SetPath(dir.path());
    struct Case {
        const char* prefecture;
        const char* city;
        int region;
    };
    // Lookups match prefecture and city exactly. 伊達市 in 北海道 (listed only with its suffix), "府中市 "
    // with a trailing space, and an unlisted city all give 0, while the two 府中市 differ by
    // prefecture.
    for (const Case& c : {Case{"福島県", "伊達市", 4}, Case{"北海道", "伊達市（旧伊達市）", 2},
                          Case{"東京都", "府中市", 6}, Case{"広島県", "府中市", 5}, Case{"沖縄県", "那覇市", 8},
                          Case{"北海道", "伊達市", 0}, Case{"東京都", "府中市 ", 0}, Case{"東京都", "府中市", 6},
                          Case{"東京都", "新宿区", 0}}) {
        cities.SetPrefecture(c.prefecture);
        cities.SetCity(c.city);
        EXPECT_EQ(cities.StandardRegion(), c.region) << c.prefecture << " " << c.city;
        // Asked again by name, after a place that differs in the city or the prefecture alone.
        EXPECT_EQ(cities.StandardRegion(c.prefecture, c.city), c.region) << c.prefecture << " " << c.city;
    }
    // The region-8 line keeps its empty heating-season field.
    const TCityData& naha = cities.CityList()[3];
    // Naha is at index 3 because the empty line before it added no entry.
    EXPECT_EQ(naha.InsolationYearArea, "A5");
    EXPECT_EQ(naha.InsolationWinterArea, "");

    // Starts non-empty so the test shows the list is replaced, not appended to.
    std::vector<std::string> list = {"stale"};
    cities.CityListOfSate("東京都", list);
    EXPECT_EQ(list, (std::vector<std::string>{"府中市"}));
    // A prefecture with no line empties the list.
    cities.CityListOfSate("鳥取県", list);
    EXPECT_TRUE(list.empty());
}

TEST(CityDatabase, LoadsOnceFromTheFirstFolder)
{
    TempDir first, second;
    WriteCityList(first.path(), "東京都,千代田区,6,A3,H3\r\n");
    WriteCityList(second.path(), "東京都,千代田区,7,A3,H3\r\n");
    TCityDatabase cities;
    cities.SetPath(first.path());
    cities.SetPrefecture("東京都");
    cities.SetCity("千代田区");
    EXPECT_EQ(cities.StandardRegion(), 6);
    // After the first query the list is kept, so the second folder's 7 is never read.
    cities.SetPath(second.path());
    EXPECT_EQ(cities.StandardRegion(), 6);
}

TEST(CityDatabase, MissingOrDamagedFileKeepsReportingItsError)
{
    TempDir dir;
    TCityDatabase missing;
    missing.SetPath(dir.path());
    // With no file, the query throws EFileError rather than returning region 0.
    EXPECT_THROW(missing.StandardRegion(), EFileError);
    // A second query must not answer 0 as if the city were merely unknown.
    EXPECT_THROW(missing.StandardRegion(), EFileError);

    // The second line's region is "x".
    WriteCityList(dir.path(), "東京都,千代田区,6,A3,H3\r\n東京都,中央区,x,A3,H3\r\n");
    std::vector<TCityData> read;
    try {
        // Read directly, the error is EConvertError naming file and line, and the first line stays
        // in read.
        ReadCityListFile(dir.path() / TCityDatabase::FileName, read);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("StandardCityList.txt の 2 行目"), std::string::npos) << e.what();
    }
    EXPECT_EQ(read.size(), 1u);

    // A database on that file refuses the city list too, on both calls.
    TCityDatabase damaged;
    damaged.SetPath(dir.path());
    std::vector<std::string> list;
    EXPECT_THROW(damaged.CityListOfSate("東京都", list), EKalvoraError);
    EXPECT_THROW(damaged.CityListOfSate("東京都", list), EKalvoraError);

    // Bytes that are no code page 932 text are reported with their line.
    WriteFileAtomically(dir.path() / TCityDatabase::FileName,
                        Utf8ToCp932("東京都,千代田区,6,A3,H3\r\n") + "\x81\x7f,x,6\r\n");
    TCityDatabase undecodable;
    undecodable.SetPath(dir.path());
    try {
        undecodable.StandardRegion();
        ADD_FAILURE() << "no error";
    } catch (const EFileError& e) {
        EXPECT_NE(std::string(e.what()).find("StandardCityList.txt の 2 行目"), std::string::npos) << e.what();
    }
}

TEST(CityDatabase, ByteOrderMarkChoosesTheEncoding)
{
    // 𠮷 lies outside the basic plane: UTF-16 holds it as a surrogate pair.
    const std::string text = "東京都,千代田区,6,A3,H3\r\n北海道,𠮷野町,1,A1,H1\r\n";
    // Builds the UTF-16 bytes of text: a byte order mark, then each UTF-8 sequence decoded and
    // stored as one unit, or as a surrogate pair above 0xFFFF, in the chosen byte order.
    const auto utf16 = [&](bool bigEndian) {
        std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        std::u16string units;
        for (std::size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            // The lead byte gives the sequence length and, masked, its own payload bits: for a
            // three-byte lead the mask is 0xFF >> 4 = 0x0F. Each further byte adds six bits. The
            // input must be well-formed UTF-8.
            const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            char32_t c = length == 1 ? lead : lead & (0xFF >> (length + 1));
            for (std::size_t k = 1; k < length; ++k)
                c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
            i += length;
            // 𠮷 is U+20BB7: 0x10BB7 >> 10 = 0x42 gives 0xD842, and 0x10BB7 & 0x3FF = 0x3B7 gives
            // 0xDFB7.
            if (c >= 0x10000) {
                units += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                units += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
            } else {
                units += static_cast<char16_t>(c);
            }
        }
        for (char16_t u : units) {
            const char high = static_cast<char>(u >> 8);
            const char low = static_cast<char>(u & 0xFF);
            bytes += bigEndian ? std::string{high, low} : std::string{low, high};
        }
        return bytes;
    };
    TempDir dir;
    // UTF-8 with a mark, little-endian UTF-16 and big-endian UTF-16; each must give the same two
    // cities.
    for (const std::string& bytes : {"\xEF\xBB\xBF" + text, utf16(false), utf16(true)}) {
        WriteFileAtomically(dir.path() / TCityDatabase::FileName, bytes);
        std::vector<TCityData> cities;
        ReadCityListFile(dir.path() / TCityDatabase::FileName, cities);
        ASSERT_EQ(cities.size(), 2u);
        EXPECT_EQ(cities[0].City, "千代田区");
        EXPECT_EQ(cities[0].StandardArea, 6);
        EXPECT_EQ(cities[1].City, "𠮷野町");
        EXPECT_EQ(cities[1].InsolationWinterArea, "H1");
    }
    // A lone half of a surrogate pair or an odd byte count is reported, not passed on.
    for (const std::string& bytes : {std::string("\xFF\xFE\x00\xD8,\x00", 6), std::string("\xFF\xFE\x31")}) {
        // In the first case the mark is followed by the unit 0xD800 with no low half and then a
        // comma; in the second, by a single byte.
        WriteFileAtomically(dir.path() / TCityDatabase::FileName, bytes);
        std::vector<TCityData> cities;
        EXPECT_THROW(ReadCityListFile(dir.path() / TCityDatabase::FileName, cities), EFileError);
    }
}

TEST(CityDatabase, CliPrintsTheRegion)
{
    // The --data option points at the shipped folder, quoted for the shell.
    const std::string data = " --data '" + kShippedFolder.string() + "'";
    std::string output;
    EXPECT_EQ(RunCli("region 東京都 千代田区" + data, output), 0);
    EXPECT_EQ(output, "6\n");
    EXPECT_EQ(RunCli("region 沖縄県 那覇市" + data, output), 0);
    EXPECT_EQ(output, "8\n");
    // A city not in the given prefecture gives status 1 and a message naming the place.
    EXPECT_EQ(RunCli("region 東京都 那覇市" + data, output), 1);
    EXPECT_NE(output.find("東京都 那覇市"), std::string::npos) << output;
    // A missing city is a usage error (status 2), as is --data with no folder after it, which has
    // its own message.
    EXPECT_EQ(RunCli("region 東京都" + data, output), 2);
    EXPECT_EQ(RunCli("region 東京都 千代田区 --data", output), 2);
    EXPECT_NE(output.find("--data にはフォルダを指定してください"), std::string::npos) << output;
}
