/*
 * Keeps the program's settings in an INI text held in memory. TIniFile reads the whole file into
 * sections of entries, answers reads from them, and on UpdateFile rebuilds the whole text with
 * comment, blank and unknown lines in place. TAppData::Read and Write map each settings field to a
 * key; both first call GetIniFileName, which also fixes the folder the data paths hang on. Write
 * starts from the file as it is on disk, so keys it does not set survive. The recent-file list
 * shares the File section and is handled by two free functions that touch only their own keys.
 */
#include "database/AppData.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/Paths.h"
#include "base/TextFile.h"

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace kalvora {

namespace {

bool SameKey(std::string_view a, std::string_view b)
{
    // Only ASCII A to Z are folded, so a byte of a multibyte UTF-8 character is compared as it is,
    // and Japanese keys must match exactly. Strings of different lengths are never equal.
    return std::ranges::equal(a, b, [](char x, char y) {
        auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        return lower(x) == lower(y);
    });
}

std::string_view Trim(std::string_view text)
{
    // Only spaces and tabs count as blank.
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string SingleLine(std::string value)
{
    // A CR LF pair becomes two spaces, for example "a\r\nb" gives "a  b".
    std::ranges::replace(value, '\r', ' ');
    std::ranges::replace(value, '\n', ' ');
    return value;
}

// The user's documents folder, the default home of building files and PDF output.
std::filesystem::path DocumentsDir()
{
    // The fallbacks are tried in order: the documents variable, then HOME plus Documents, then the
    // working folder. An empty variable counts as unset.
    if (const char* dir = std::getenv("XDG_DOCUMENTS_DIR"); dir && *dir)
        return dir;
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / "Documents";
    return std::filesystem::current_path();
}

std::string DefaultFileFolder()
{
    return PathText(DocumentsDir() / "カルボラ");
}

// 0: not chosen yet; the design list then opens tall enough for eight rows of its font.
int DefaultDesignPanelHeight(int /*kind*/)
{
    // The kind is ignored, so every kind 2 to 8 gets 0.
    return 0;
}

constexpr const char* kProgram = "Program";
constexpr const char* kFile = "File";

} // namespace

// ---- TIniFile ---------------------------------------------------------------------------------

TIniFile::TIniFile(std::filesystem::path file) : FFileName(std::move(file))
{
    // The unnamed first section takes any lines above the first header. Later lines always go to
    // FSections.back(), the most recently opened section.
    FSections.push_back(Section{});
    std::error_code ec;
    // An error while checking existence counts as a missing file, so the object stays empty.
    if (!std::filesystem::exists(FFileName, ec))
        return;
    std::string text = ReadFileBytes(FFileName);
    // A file saved by an editor that marks UTF-8 would otherwise hide its first section header.
    if (text.starts_with("\xEF\xBB\xBF"))
        text.erase(0, 3);
    for (const std::string& raw : SplitLines(text)) {
        const std::string_view line = Trim(raw);
        // Headers are recognised on the trimmed line, but the name between the brackets is not
        // trimmed further, so "[ A ]" is named " A ".
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']') {
            FSections.push_back(Section{std::string(line.substr(1, line.size() - 2)), {}});
            continue;
        }
        const std::size_t equal = line.find('=');
        // A line with no '=', or with '=' first, is kept raw and untrimmed as a non-key entry, so
        // UpdateFile writes it back unchanged.
        if (line.empty() || line.front() == ';' || equal == std::string_view::npos || equal == 0)
            FSections.back().entries.push_back(Entry{"", raw});
        else
            FSections.back().entries.push_back(
                Entry{std::string(Trim(line.substr(0, equal))), std::string(Trim(line.substr(equal + 1)))});
    }
}

const TIniFile::Entry* TIniFile::Find(const std::string& section, const std::string& key) const
{
    // Sections are searched in file order, so when a section name repeats, the first matching key
    // in the earliest such section wins. The unnamed top section is never searched.
    for (const Section& s : FSections) {
        if (s.name.empty() || !SameKey(s.name, section))
            continue;
        for (const Entry& entry : s.entries)
            if (!entry.key.empty() && SameKey(entry.key, key))
                return &entry;
    }
    return nullptr;
}

TIniFile::Section& TIniFile::SectionFor(const std::string& section)
{
    // A write goes to the first section of that name. A missing section is appended at the end of
    // the file.
    for (Section& s : FSections)
        if (!s.name.empty() && SameKey(s.name, section))
            return s;
    FSections.push_back(Section{section, {}});
    return FSections.back();
}

bool TIniFile::ValueExists(const std::string& section, const std::string& key) const
{
    return Find(section, key) != nullptr;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& key, const std::string& def) const
{
    const Entry* entry = Find(section, key);
    return entry ? entry->value : def;
}

int TIniFile::ReadInteger(const std::string& section, const std::string& key, int def) const
{
    const Entry* entry = Find(section, key);
    std::int64_t value = 0;
    // A value that parses but falls outside 32 bits also gives def, for example "5000000000".
    if (!entry || !TryTextToInt(entry->value, value) || value < INT32_MIN || value > INT32_MAX)
        return def;
    return static_cast<int>(value);
}

bool TIniFile::ReadBool(const std::string& section, const std::string& key, bool def) const
{
    // "2" reads true. "yes" is not an integer, so it reads as def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

std::size_t TIniFile::KeyCount(const std::string& section) const
{
    std::size_t count = 0;
    // Keys of every section with this name are added together, and non-key lines are not counted.
    for (const Section& s : FSections)
        if (!s.name.empty() && SameKey(s.name, section))
            count += std::ranges::count_if(s.entries, [](const Entry& e) { return !e.key.empty(); });
    return count;
}

void TIniFile::WriteString(const std::string& section, const std::string& key, const std::string& value)
{
    Section& s = SectionFor(section);
    // An existing key keeps its place and original spelling; only the value changes.
    for (Entry& entry : s.entries)
        if (!entry.key.empty() && SameKey(entry.key, key)) {
            entry.value = SingleLine(value);
            return;
        }
    // New keys go after the last key of the section, ahead of trailing blank lines.
    auto at = s.entries.end();
    // Walks back over trailing comment and blank entries. For example, entries [a=1, blank, ;c]
    // put the new key at index 1.
    while (at != s.entries.begin() && std::prev(at)->key.empty())
        --at;
    s.entries.insert(at, Entry{key, SingleLine(value)});
}

void TIniFile::WriteInteger(const std::string& section, const std::string& key, int value)
{
    WriteString(section, key, IntToText(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& key, bool value)
{
    WriteString(section, key, value ? "1" : "0");
}

void TIniFile::EraseKeys(const std::string& section, const std::function<bool(const std::string&)>& match)
{
    for (Section& s : FSections)
        if (!s.name.empty() && SameKey(s.name, section))
            std::erase_if(s.entries, [&](const Entry& e) { return !e.key.empty() && match(e.key); });
}

void TIniFile::UpdateFile() const
{
    std::string text;
    for (const Section& s : FSections) {
        // The unnamed top section gets no header line, so its lines come out above the first
        // header as they were read.
        if (!s.name.empty())
            text += "[" + s.name + "]\n";
        for (const Entry& entry : s.entries)
            text += entry.key.empty() ? entry.value + "\n" : entry.key + "=" + entry.value + "\n";
    }
    const std::filesystem::path folder = FFileName.parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        // Folder creation has to succeed before the write, or the write would fail with a less
        // clear error.
        std::filesystem::create_directories(folder, ec);
        if (ec)
            throw EFileError("設定フォルダを作成できません: " + PathText(folder) + " (" + ec.message() + ")");
    }
    WriteFileAtomically(FFileName, text);
}

// ---- TAppData ---------------------------------------------------------------------------------

std::filesystem::path InitialMaterialDir()
{
    // Program data installed with the program, not the user's data folder.
    return ProgramDataDir() / "InitializeFile" / "Material";
}

TAppData::TAppData()
{
    SetDefaults();
}

void TAppData::SetDefaults()
{
    PdfFolder = DefaultFileFolder();
    DataFilePath = DefaultFileFolder();
    // Kinds 2 to 8 are the ones with design lists. Entries 0 and 1 stay 0.
    for (int k = 2; k <= 8; ++k)
        DesignPanelHeight[k] = DefaultDesignPanelHeight(k);
}

int TAppData::DesignListColumnCount(int kind)
{
    switch (kind) {
    // Nine is also the inner size of DesignListViewWidth, so the loops in Read and Write stay in
    // bounds.
    case 2: case 5: case 6: case 7: case 8:
        return 9;
    case 3:
        return 6;
    case 4:
        return 2;
    default:
        return 0;
    }
}

std::filesystem::path TAppData::WeatherDataDir() const
{
    return ProgramDataDir() / "気象データ";
}

std::filesystem::path TAppData::GetIniFileName()
{
    // This is the only place that sets FAppDataFolder, so MaterialDir and CityListDir are relative
    // until Read or Write has run.
    FAppDataFolder = FIsAppDataFolder ? AppDataDir() : ExecutableDir();
    return FAppDataFolder / IniFileName;
}

void TAppData::Read()
{
    const TIniFile ini(GetIniFileName());
    const std::string defaultFolder = DefaultFileFolder();
    // Every integer key lives in the Program section. A missing or malformed value gives the
    // default passed here.
    auto integer = [&](const char* key, int& field, int def) { field = ini.ReadInteger(kProgram, key, def); };

    integer("Left", Left, 0);
    integer("Top", Top, 0);
    integer("Width", Width, 0);
    integer("Height", Height, 0);
    integer("WindowState", WindowState, 0);
    integer("CalcFormLeft", CalcFormLeft, 0);
    integer("CalcFormTop", CalcFormTop, 0);
    integer("CalcFormWidth", CalcFormWidth, 0);
    integer("CalcFormHeight", CalcFormHeight, 0);
    integer("CalcFormWindowState", CalcFormWindowState, 0);
    integer("WizardLeft", NewWizardLeft, 0);
    integer("WizardTop", NewWizardTop, 0);
    integer("WizardWidth", NewWizardWidth, 0);
    integer("WizardHeight", NewWizardHeight, 0);
    integer("WizardWindowState", NewWizardWindowState, 0);
    integer("FindFormLeft", SearchFormLeft, 0);
    integer("FindFormTop", SearchFormTop, 0);
    integer("FindFormWidth", SearchFormWidth, 0);
    integer("FindFormHeight", SearchFormHeight, 0);
    integer("FindFormWindowState", SearchFormWindowState, 0);
    integer("PdfLeft", PdfLeft, 0);
    integer("PdfTop", PdfTop, 0);
    integer("PdfWidth", PdfWidth, 0);
    integer("PdfHeight", PdfHeight, 0);
    PdfFolder = ini.ReadString(kProgram, "PdfFolder", defaultFolder);
    integer("TreeViewWidth", TreeViewWidth, 330);
    for (int k = 2; k <= 8; ++k) {
        // Keys are numbered by kind and column, for example DesignListViewWidth3_5 for kind 3,
        // column 5.
        integer(("DesignPanelHeight" + std::to_string(k)).c_str(), DesignPanelHeight[k], DefaultDesignPanelHeight(k));
        for (int i = 0; i < DesignListColumnCount(k); ++i)
            integer(("DesignListViewWidth" + std::to_string(k) + "_" + std::to_string(i)).c_str(),
                    DesignListViewWidth[k][i], 0);
    }
    DataFilePath = ini.ReadString(kFile, "DataFilePath", defaultFolder);
    IsNewWizardView = ini.ReadBool("Wizard", "View", true);
    IsEasyPartAdd = ini.ReadBool("Part", "Easy", false);
    Prefecture = ini.ReadString("Input", "都道府県", "");
    City = ini.ReadString("Input", "市町村", "");
    FileCompany = ini.ReadString(kFile, "会社名", "");
    FileCompanyNumber = ini.ReadString(kFile, "会員ナンバー", "");
    FileDepartment = ini.ReadString(kFile, "部署名", "");
    FilePerson = ini.ReadString(kFile, "担当者", "");
    FileEmail = ini.ReadString(kFile, "メール", "");
    FileZip = ini.ReadString(kFile, "郵便番号", "");
    FileAddress = ini.ReadString(kFile, "住所", "");
    FileTel = ini.ReadString(kFile, "電話番号", "");
    FileArchitectName = ini.ReadString(kFile, "建築士氏名", "");
    FileArchitect = ini.ReadString(kFile, "建築士種別", "");
    FileArchitectRegist = ini.ReadString(kFile, "建築士登録", "");
    FileArchitectNumber = ini.ReadString(kFile, "建築士番号", "");
    FileArchitectOffece = ini.ReadString(kFile, "建築士事務所", "");
    FileArchitectOffeceAddress = ini.ReadString(kFile, "建築士事務所住所", "");
    FileArchitectOffeceClassification = ini.ReadString(kFile, "建築士事務所区分", "");
    // The default comes from a freshly built TAppData, so a missing key restores the built-in
    // address rather than keeping whatever this object held.
    PrimaryEnergyUrl = ini.ReadString("Url", "PrimaryEnergy", TAppData().PrimaryEnergyUrl);
    PdfServiceUrl = ini.ReadString("Url", "PdfService", TAppData().PdfServiceUrl);
}

void TAppData::Write()
{
    // The file is read first so that the Url keys, the recent-file keys and unknown keys are
    // written back untouched.
    TIniFile ini(GetIniFileName());
    auto integer = [&](const std::string& key, int value) { ini.WriteInteger(kProgram, key, value); };

    integer("Left", Left);
    integer("Top", Top);
    integer("Width", Width);
    integer("Height", Height);
    integer("WindowState", WindowState);
    integer("CalcFormLeft", CalcFormLeft);
    integer("CalcFormTop", CalcFormTop);
    integer("CalcFormWidth", CalcFormWidth);
    integer("CalcFormHeight", CalcFormHeight);
    integer("CalcFormWindowState", CalcFormWindowState);
    integer("WizardLeft", NewWizardLeft);
    integer("WizardTop", NewWizardTop);
    integer("WizardWidth", NewWizardWidth);
    integer("WizardHeight", NewWizardHeight);
    integer("WizardWindowState", NewWizardWindowState);
    integer("FindFormLeft", SearchFormLeft);
    integer("FindFormTop", SearchFormTop);
    integer("FindFormWidth", SearchFormWidth);
    integer("FindFormHeight", SearchFormHeight);
    integer("FindFormWindowState", SearchFormWindowState);
    integer("PdfLeft", PdfLeft);
    integer("PdfTop", PdfTop);
    integer("PdfWidth", PdfWidth);
    integer("PdfHeight", PdfHeight);
    ini.WriteString(kProgram, "PdfFolder", PdfFolder);
    integer("TreeViewWidth", TreeViewWidth);
    for (int k = 2; k <= 8; ++k) {
        integer("DesignPanelHeight" + std::to_string(k), DesignPanelHeight[k]);
        for (int i = 0; i < DesignListColumnCount(k); ++i)
            integer("DesignListViewWidth" + std::to_string(k) + "_" + std::to_string(i), DesignListViewWidth[k][i]);
    }
    ini.WriteString(kFile, "DataFilePath", DataFilePath);
    ini.WriteBool("Wizard", "View", IsNewWizardView);
    ini.WriteBool("Part", "Easy", IsEasyPartAdd);
    ini.WriteString("Input", "都道府県", Prefecture);
    ini.WriteString("Input", "市町村", City);
    ini.WriteString(kFile, "会社名", FileCompany);
    ini.WriteString(kFile, "会員ナンバー", FileCompanyNumber);
    ini.WriteString(kFile, "部署名", FileDepartment);
    ini.WriteString(kFile, "担当者", FilePerson);
    ini.WriteString(kFile, "メール", FileEmail);
    ini.WriteString(kFile, "郵便番号", FileZip);
    ini.WriteString(kFile, "住所", FileAddress);
    ini.WriteString(kFile, "電話番号", FileTel);
    ini.WriteString(kFile, "建築士氏名", FileArchitectName);
    ini.WriteString(kFile, "建築士種別", FileArchitect);
    ini.WriteString(kFile, "建築士登録", FileArchitectRegist);
    ini.WriteString(kFile, "建築士番号", FileArchitectNumber);
    ini.WriteString(kFile, "建築士事務所", FileArchitectOffece);
    ini.WriteString(kFile, "建築士事務所住所", FileArchitectOffeceAddress);
    // The Url fields are not written here, so a value set by hand stays in the file.
    ini.WriteString(kFile, "建築士事務所区分", FileArchitectOffeceClassification);
    // Nothing reaches the disk until this call. A throw before it leaves the file as it was.
    ini.UpdateFile();
}

// ---- recent files -----------------------------------------------------------------------------

std::vector<std::string> ReadRecentFileList(const std::filesystem::path& iniFile)
{
    const TIniFile ini(iniFile);
    // A missing count reads as "0", giving an empty list.
    const std::string countText = ini.ReadString(kFile, "HistoryFileNum", "0");
    std::int64_t count = 0;
    if (!TryTextToInt(countText, count))
        throw EConvertError(PathText(iniFile) + ": [File] HistoryFileNum \"" + countText + "\" は整数ではありません");
    // Every entry is a key of the section, so a larger count can only add empty entries; it is not
    // allowed to make the list arbitrarily long.
    count = std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(ini.KeyCount(kFile)));
    std::vector<std::string> files;
    for (std::int64_t i = 0; i < count; ++i)
        files.push_back(ini.ReadString(kFile, "HistoryFile" + std::to_string(i), ""));
    return files;
}

void WriteRecentFileList(const std::filesystem::path& iniFile, const std::vector<std::string>& files)
{
    TIniFile ini(iniFile);
    // Entries beyond the new count would come back if the count were raised by hand; drop them.
    ini.EraseKeys(kFile, [&](const std::string& key) {
        std::int64_t index = 0;
        // "HistoryFile" is 11 characters long, and the rest must be an index at or past the new
        // size. With 5 files, HistoryFile7 is erased and HistoryFile3 is left to be overwritten.
        return key.size() > 11 && SameKey(key.substr(0, 11), "HistoryFile") && TryTextToInt(key.substr(11), index) &&
               index >= static_cast<std::int64_t>(files.size());
    });
    // The count is written before the entries, and all of them are written together in the single
    // UpdateFile below.
    ini.WriteInteger(kFile, "HistoryFileNum", static_cast<int>(files.size()));
    for (std::size_t i = 0; i < files.size(); ++i)
        ini.WriteString(kFile, "HistoryFile" + std::to_string(i), files[i]);
    ini.UpdateFile();
}

} // namespace kalvora
