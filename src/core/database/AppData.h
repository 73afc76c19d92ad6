#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace kalvora {

// The settings file: a small INI file ("[Section]" lines and "Key=Value" lines, UTF-8). Keys and
// section names compare without regard to ASCII letter case, as INI files always have. Sections
// and keys the program does not know are kept as they are when it writes the file back.
class TIniFile {
public:
    // Reads `file`; a missing file gives an empty settings text (every key at its default).
    explicit TIniFile(std::filesystem::path file);

    const std::filesystem::path& FileName() const { return FFileName; }

    bool ValueExists(const std::string& section, const std::string& key) const;
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // A missing key or a value that is not a decimal integer gives `def`.
    int ReadInteger(const std::string& section, const std::string& key, int def) const;
    // Stored as "1"/"0"; any integer other than 0 reads as true.
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Number of keys in a section (0 for a missing one).
    std::size_t KeyCount(const std::string& section) const;

    // A line break would end the value and start a new key, so it is stored as a space.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

    // Creates the folder with its parents when needed and replaces the file safely (a failed
    // write leaves the previous file). Throws EFileError naming the path.
    void UpdateFile() const;

    // Removes every key of a section for which `match` holds.
    void EraseKeys(const std::string& section, const std::function<bool(const std::string&)>& match);

private:
    struct Entry {
        std::string key;   // empty for a line that is not a key (comment, blank)
        std::string value; // the value, or the raw line of a non-key line
    };
    struct Section {
        std::string name;
        std::vector<Entry> entries;
    };
    const Entry* Find(const std::string& section, const std::string& key) const;
    Section& SectionFor(const std::string& section);

    std::filesystem::path FFileName;
    std::vector<Section> FSections; // the first one, unnamed, holds lines above any section header
};

// The folder where program data installed with the program keeps the initial material set.
std::filesystem::path InitialMaterialDir();

// The application settings (window geometry, panel sizes, default location, the default company
// and architect data). Every value falls back to its default when the file or the key is missing or
// unreadable.
class TAppData {
public:
    static constexpr const char* IniFileName = "Kalvora2.ini";
    static constexpr int kDesignKindCount = 9; // indexed by part kind ordinal, used for 2 to 8

    TAppData();
    virtual ~TAppData() = default;

    // Full path of the settings file; also fixes `AppDataFolder`.
    std::filesystem::path GetIniFileName();
    virtual void Read();
    virtual void Write();

    const std::filesystem::path& AppDataFolder() const { return FAppDataFolder; }
    std::filesystem::path MaterialDir() const { return FAppDataFolder / "Data"; }
    std::filesystem::path CityListDir() const { return FAppDataFolder / "Data"; }
    std::filesystem::path WeatherDataDir() const;
    // true (the usual case): settings and data live in the user's application data folder; false:
    // beside the program (a portable installation).
    void SetIsAppDataFolder(bool value) { FIsAppDataFolder = value; }

    // Columns of the design list per part kind (0 for kinds without a design list).
    static int DesignListColumnCount(int kind);

    int Left = 0, Top = 0, Width = 0, Height = 0, WindowState = 0;
    int CalcFormLeft = 0, CalcFormTop = 0, CalcFormWidth = 0, CalcFormHeight = 0, CalcFormWindowState = 0;
    int NewWizardLeft = 0, NewWizardTop = 0, NewWizardWidth = 0, NewWizardHeight = 0, NewWizardWindowState = 0;
    int SearchFormLeft = 0, SearchFormTop = 0, SearchFormWidth = 0, SearchFormHeight = 0, SearchFormWindowState = 0;
    int PdfLeft = 0, PdfTop = 0, PdfWidth = 0, PdfHeight = 0;
    std::string PdfFolder;
    int TreeViewWidth = 330;
    std::array<int, kDesignKindCount> DesignPanelHeight{};
    std::array<std::array<int, 9>, kDesignKindCount> DesignListViewWidth{};
    std::string DataFilePath;
    bool IsNewWizardView = true;
    bool IsEasyPartAdd = false;
    std::string Prefecture;
    std::string City;
    std::string FileCompany, FileCompanyNumber, FileDepartment, FilePerson, FileEmail, FileZip, FileAddress,
        FileTel;
    std::string FileArchitectName, FileArchitect, FileArchitectRegist, FileArchitectNumber, FileArchitectOffece,
        FileArchitectOffeceAddress, FileArchitectOffeceClassification;
    // Web pages the result dialogs open: the public primary-energy program and the calculation-sheet
    // PDF service. Read from section "Url" when a user or an installation set them; never written.
    std::string PrimaryEnergyUrl = "https://house.lowenergy.jp/";
    std::string PdfServiceUrl = "https://kalvora.jp/pdf/";

private:
    void SetDefaults();

    std::filesystem::path FAppDataFolder;
    bool FIsAppDataFolder = true;
};

// The recent-file list kept in section "File" of the settings file ("HistoryFileNum" and
// "HistoryFile0" …, most recent first). A missing entry key gives an empty entry; a count that is
// not an integer throws EConvertError naming the file.
std::vector<std::string> ReadRecentFileList(const std::filesystem::path& iniFile);
// Rewrites the count and the entry keys, keeping every other key of the file.
void WriteRecentFileList(const std::filesystem::path& iniFile, const std::vector<std::string>& files);

} // namespace kalvora
