// The files that make Kalvora a desktop program: the desktop entry and the MIME type of building
// files must agree with each other and with what the program writes.

#include "base/TextFile.h"
#include "document/BuildingContainer.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kDist = fs::path(KALVORA_SOURCE_DIR) / "dist" / "linux";

// The magic match must equal kBuildingContainerMagic at offset 0, so the desktop can recognise a
// building file by its first bytes as well as by the .kvrb name.
TEST(DesktopFilesTest, MimeTypeKnowsBuildingFilesByNameAndContent)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kDist / "kalvora-mime.xml").c_str()));
    const pugi::xml_node type = doc.child("mime-info").child("mime-type");
    EXPECT_STREQ(type.attribute("type").value(), "application/x-kalvora-building");
    EXPECT_STREQ(type.child("glob").attribute("pattern").value(), "*.kvrb");
    const pugi::xml_node match = type.child("magic").child("match");
    // Comparing against the constant rather than a literal keeps this test in step with what the
    // program writes if the magic text changes.
    EXPECT_EQ(std::string(match.attribute("value").value()), kalvora::kBuildingContainerMagic);
    EXPECT_STREQ(match.attribute("offset").value(), "0");
}

TEST(DesktopFilesTest, DesktopEntryOpensBuildingFilesWithKalvora)
{
    // Every expected line ends with its newline, so a value that merely starts the same, such as
    // an Exec line with more arguments after %f, does not pass.
    const std::string entry = kalvora::ReadFileBytes(kDist / "jp.kalvora.Kalvora.desktop");
    for (const char* line : {"Exec=kalvora %f\n", "Icon=kalvora\n", "MimeType=application/x-kalvora-building;\n",
                             "Type=Application\n", "Name[ja]=カルボラ\n"})
        EXPECT_NE(entry.find(line), std::string::npos) << line;
    EXPECT_TRUE(fs::exists(kDist / "kalvora.svg"));
    EXPECT_TRUE(fs::exists(kDist / "kalvora.png"));
    // The desktop's own checker, where it is installed (Debian: desktop-file-utils).
    if (std::system("command -v desktop-file-validate >/dev/null 2>&1") == 0) {
        const std::string command = "desktop-file-validate '" + (kDist / "jp.kalvora.Kalvora.desktop").string() + "'";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

TEST(DesktopFilesTest, MetainfoDescribesTheDesktopEntryInJapaneseAndEnglish)
{
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file((kDist / "jp.kalvora.Kalvora.metainfo.xml").c_str()));
    const pugi::xml_node component = doc.child("component");
    EXPECT_STREQ(component.child_value("id"), "jp.kalvora.Kalvora");
    EXPECT_STREQ(component.child_value("launchable"), "jp.kalvora.Kalvora.desktop");
    EXPECT_TRUE(fs::exists(kDist / component.child_value("launchable")));
    std::vector<std::string> summaries;
    // Each summary is keyed by its xml:lang, with an empty key for the untranslated one, so the
    // comparison checks the languages, the texts and their order together.
    for (const pugi::xml_node summary : component.children("summary"))
        summaries.push_back(std::string(summary.attribute("xml:lang").value()) + ":" + summary.child_value());
    EXPECT_EQ(summaries, (std::vector<std::string>{":Compute the envelope performance UA, ηAC and ηAH of Japanese houses",
                                                   "ja:住宅の外皮性能 UA・ηAC・ηAH を計算します"}));
    // empty() is true as soon as any node of the chain is missing, so this fails if screenshots,
    // screenshot or image is absent.
    EXPECT_FALSE(component.child("screenshots").child("screenshot").child("image").empty());
    EXPECT_STREQ(component.child("provides").child_value("mediatype"), "application/x-kalvora-building");
    // The software centres' own checker, where it is installed (Debian: appstream).
    if (std::system("command -v appstreamcli >/dev/null 2>&1") == 0) {
        const std::string command =
            "appstreamcli validate --no-net '" + (kDist / "jp.kalvora.Kalvora.metainfo.xml").string() + "' >/dev/null";
        EXPECT_EQ(std::system(command.c_str()), 0);
    }
}

} // namespace
