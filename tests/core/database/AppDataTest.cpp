/*
 * Tests TAppData, the program's settings kept in an ini file under the folder named by
 * KALVORA_HOME, and the recent-file list kept in the same file. ScopedHome points that variable at
 * a temporary folder for each test. Settings are filled by Read, changed in memory and stored by
 * Write, which keeps sections and keys it does not own. TCompanyInfo's two initializers are tested
 * at the end.
 */
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "TempDir.h"

using namespace kalvora;

namespace {

// Points the settings at a temporary folder for the life of the object.
class ScopedHome {
public:
    // Remembers the current value, or that there was none, before pointing the variable at home.
    explicit ScopedHome(const std::filesystem::path& home)
    {
        if (const char* old = std::getenv("KALVORA_HOME"))
            old_ = old;
        setenv("KALVORA_HOME", home.c_str(), 1);
    }
    // Restores the earlier value or unsets the variable, so later tests see the environment as
    // before.
    ~ScopedHome()
    {
        if (old_)
            setenv("KALVORA_HOME", old_->c_str(), 1);
        else
            unsetenv("KALVORA_HOME");
    }

private:
    // Empty when the variable was not set.
    std::optional<std::string> old_;
};

} // namespace

TEST(AppData, MissingFileGivesEveryDefault)
{
    TempDir dir;
    ScopedHome home(dir.path() / "new");
    TAppData settings;
    // Set before Read so the test shows that Read resets it to the default even with no file to
    // read.
    settings.Width = 99;
    settings.Read();
    // The file and both folders all lie directly inside the home.
    EXPECT_EQ(settings.GetIniFileName(), dir.path() / "new" / "Kalvora2.ini");
    EXPECT_EQ(settings.MaterialDir(), dir.path() / "new" / "Data");
    EXPECT_EQ(settings.CityListDir(), settings.MaterialDir());
    EXPECT_EQ(settings.Width, 0);
    EXPECT_EQ(settings.TreeViewWidth, 330);
    for (int k = 2; k <= 8; ++k)
        EXPECT_EQ(settings.DesignPanelHeight[k], 0) << k; // eight rows of the list until the user chooses
    EXPECT_TRUE(settings.IsNewWizardView);
    EXPECT_FALSE(settings.IsEasyPartAdd);
    // The data folder ends in that folder name, and the PDF folder defaults to the data folder.
    EXPECT_TRUE(settings.DataFilePath.ends_with("カルボラ"));
    EXPECT_EQ(settings.PdfFolder, settings.DataFilePath);
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "new")); // reading creates nothing
}

TEST(AppData, WriteAndReadBackKeepingForeignKeys)
{
    TempDir dir;
    // Two levels of folders that do not exist yet; writing the ini creates them.
    ScopedHome home(dir.path() / "深い フォルダ" / "Kalvora2");
    {
        TAppData settings;
        // Plants keys before TAppData writes: a section of another program, an unreadable width,
        // and a PDF service address.
        TIniFile ini(settings.GetIniFileName());
        ini.WriteString("Other", "Keep", "me");
        ini.WriteString("Program", "TreeViewWidth", "wide");
        ini.WriteString("Url", "PdfService", "https://example.jp/pdf/");
        ini.UpdateFile();
    }
    // The recent-file list lives in the same ini and must survive Write.
    WriteRecentFileList(dir.path() / "深い フォルダ" / "Kalvora2" / "Kalvora2.ini", {"/a/b.kvrb"});

    TAppData settings;
    settings.Read();
    EXPECT_EQ(settings.TreeViewWidth, 330); // unreadable integer falls back to the default
    settings.Left = -8;
    settings.NewWizardWindowState = 2;
    settings.SearchFormHeight = 480;
    settings.DesignPanelHeight[8] = 77;
    settings.DesignListViewWidth[4][1] = 64;
    settings.DesignListViewWidth[3][5] = 33;
    settings.IsNewWizardView = false;
    settings.IsEasyPartAdd = true;
    settings.Prefecture = "東京都";
    settings.City = "千代田区";
    settings.FileArchitectOffeceClassification = "一級建築士事務所";
    settings.FileAddress = "東京都千代田区\n1-1"; // a line break must not start a new key
    settings.Write();

    const std::string text = ReadFileBytes(settings.GetIniFileName());
    // NewWizardWindowState is stored under the key WizardWindowState, and IsNewWizardView as 0
    // directly under the [Wizard] header.
    EXPECT_NE(text.find("WizardWindowState=2"), std::string::npos);
    EXPECT_NE(text.find("[Wizard]\nView=0"), std::string::npos);
    EXPECT_NE(text.find("Keep=me"), std::string::npos);
    // Web addresses are the program's unless an installation sets them; they are not written out.
    EXPECT_EQ(text.find("PrimaryEnergy="), std::string::npos);

    TAppData back;
    back.Read();
    EXPECT_EQ(back.Left, -8);
    EXPECT_EQ(back.NewWizardWindowState, 2);
    EXPECT_EQ(back.SearchFormHeight, 480);
    EXPECT_EQ(back.DesignPanelHeight[8], 77);
    EXPECT_EQ(back.DesignListViewWidth[4][1], 64);
    EXPECT_EQ(back.DesignListViewWidth[3][5], 33);
    EXPECT_FALSE(back.IsNewWizardView);
    EXPECT_TRUE(back.IsEasyPartAdd);
    EXPECT_EQ(back.Prefecture, "東京都");
    EXPECT_EQ(back.City, "千代田区");
    EXPECT_EQ(back.FileArchitectOffeceClassification, "一級建築士事務所");
    // The line break was written as a space.
    EXPECT_EQ(back.FileAddress, "東京都千代田区 1-1");
    // An address set in the file is read back.
    EXPECT_EQ(back.PdfServiceUrl, "https://example.jp/pdf/");
    // An address not in the file keeps the program's own default.
    EXPECT_EQ(back.PrimaryEnergyUrl, TAppData().PrimaryEnergyUrl);
    EXPECT_EQ(ReadRecentFileList(back.GetIniFileName()), (std::vector<std::string>{"/a/b.kvrb"}));
}

TEST(AppData, RecentFileList)
{
    TempDir dir;
    const auto ini = dir.path() / "sub" / "Kalvora2.ini";
    // A missing file gives an empty list, not an error.
    EXPECT_TRUE(ReadRecentFileList(ini).empty());

    // Order and duplicates are kept as given.
    WriteRecentFileList(ini, {"/x/新しい.kvrb", "/x/b.kvrb", "/x/b.kvrb"});
    EXPECT_EQ(ReadRecentFileList(ini), (std::vector<std::string>{"/x/新しい.kvrb", "/x/b.kvrb", "/x/b.kvrb"}));

    WriteRecentFileList(ini, {"/y.kvrb"});
    EXPECT_EQ(ReadRecentFileList(ini), (std::vector<std::string>{"/y.kvrb"}));
    // Writing a shorter list removes the keys of entries no longer there; entries are numbered
    // from HistoryFile0.
    EXPECT_EQ(ReadFileBytes(ini).find("HistoryFile1="), std::string::npos);

    // A missing entry key reads as an empty entry; an absurd count adds no more than the keys there are.
    WriteFileAtomically(ini, "[File]\nHistoryFileNum=1000000000\nHistoryFile1=/z.kvrb\n");
    // Of the 1000000000 announced, only HistoryFile0 and HistoryFile1 are taken: the missing 0 as
    // empty and the 1 as written.
    EXPECT_EQ(ReadRecentFileList(ini), (std::vector<std::string>{"", "/z.kvrb"}));

    // A UTF-8 byte order mark and CRLF line ends are accepted.
    WriteFileAtomically(ini, "\xEF\xBB\xBF[File]\r\nHistoryFileNum=1\r\nHistoryFile0=/bom.kvrb\r\n");
    EXPECT_EQ(ReadRecentFileList(ini), (std::vector<std::string>{"/bom.kvrb"}));

    // Section and key are found regardless of case, and a count that is not an integer raises
    // EConvertError naming the key.
    WriteFileAtomically(ini, "[file]\nhistoryfilenum=abc\n");
    try {
        ReadRecentFileList(ini);
        FAIL() << "no error";
    } catch (const EConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("HistoryFileNum"), std::string::npos);
    }
}

TEST(CompanyInfo, InitializersClearTheirOwnFields)
{
    TCompanyInfo info;
    const auto today = std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now());
    // HomeDate starts at today's date; the comparison allows one day either way.
    EXPECT_LE(std::chrono::abs(info.HomeDate - today).count(), 1);
    info.HomeDate = std::chrono::sys_days{std::chrono::year{2024} / 4 / 1};
    info.AppVersion = "2.0";
    info.Modified = std::chrono::sys_seconds{std::chrono::seconds{1000}};
    info.Company = "工務店";
    info.ArchitectOfficeClassification = "一級";
    info.Note = {"a"};
    info.HomeNote = {"b"};

    // Clears the company fields only; the version and home date set above stay.
    info.InitializeCompanyData();
    EXPECT_EQ(info.Company, "");
    EXPECT_EQ(info.ArchitectOfficeClassification, "");
    EXPECT_TRUE(info.Note.empty());
    EXPECT_TRUE(info.HomeNote.empty());
    EXPECT_EQ(info.AppVersion, "2.0");
    EXPECT_EQ(info.HomeDate, std::chrono::sys_days{std::chrono::year{2024} / 4 / 1});

    // Clears the file information: the version becomes empty and the modification time goes back
    // to the epoch.
    info.InitializeFileInfoData();
    EXPECT_EQ(info.AppVersion, "");
    EXPECT_EQ(info.Modified.time_since_epoch().count(), 0);
}
