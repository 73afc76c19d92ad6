/*
 * Keeps a program's unsaved document in a recovery file and finds and sets aside the files that
 * stopped programs left behind. A recovery file is one "KalvoraRecovery" XML element. Its
 * attributes carry the writer's process identity, the document's file name, its title, the save
 * time and the material flag, and its first child is the building document. WriteRecoveryFile
 * parses the document text into that element and seals the whole with WriteBuildingContainer.
 * ReadRecoveryFile unseals it with ReadBuildingContainer, checks the element and its attributes,
 * and prints the first child back as standalone document text. FindLeftRecoveryFiles and
 * SetRecoveryFileAside work on the same "Recovery" folder and use the "<host>-<pid>" naming that
 * RecoveryFileName produces.
 */
#include "document/RecoveryFile.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "document/BuildingContainer.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include <pugixml.hpp>

namespace kalvora {

namespace {

constexpr const char* kRecoveryElement = "KalvoraRecovery";
constexpr const char* kRecoveryExtension = ".kvrec";

// Every failure to read a recovery file ends in this one error naming the file, so a caller cannot
// tell a broken seal from bad XML or missing attributes.
EFileError DamagedError(const std::filesystem::path& path)
{
    return EFileError("復元用ファイルが壊れています: " + PathText(path));
}

// The returned node points into `doc`, so the caller's document must outlive it. A root element
// with no child, meaning no building in it, counts as damaged too.
pugi::xml_node RecoveryElement(pugi::xml_document& doc, const std::string& text, const std::filesystem::path& path)
{
    if (!doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8))
        throw DamagedError(path);
    pugi::xml_node element = doc.child(kRecoveryElement);
    if (!element || !element.first_child())
        throw DamagedError(path);
    return element;
}

// Missing attributes read as zero, empty or false. Only Pid and Host are checked: a Pid of zero or
// less or an empty Host makes the whole file damaged.
TRecoveryInfo InfoOf(const pugi::xml_node& element, const std::filesystem::path& path)
{
    TRecoveryInfo info;
    info.Process.Pid = element.attribute("Pid").as_llong();
    info.Process.Host = element.attribute("Host").as_string();
    info.Process.StartTicks = element.attribute("Start").as_ullong();
    info.FileName = std::filesystem::path(element.attribute("FileName").as_string());
    info.Title = element.attribute("Title").as_string();
    info.SavedAt = element.attribute("Saved").as_string();
    info.IsMaterialReplace = element.attribute("MaterialReplace").as_bool();
    if (info.Process.Pid <= 0 || info.Process.Host.empty())
        throw DamagedError(path);
    return info;
}

} // namespace

std::filesystem::path RecoveryDir(const std::filesystem::path& appDataFolder)
{
    return appDataFolder / "Recovery";
}

std::filesystem::path RecoveryFileName(const std::filesystem::path& appDataFolder, const TProcessIdentity& process)
{
    // For host "pc1" and pid 1234 this gives "Recovery/pc1-1234.kvrec"; FindLeftRecoveryFiles
    // splits such a stem back into host and pid.
    return RecoveryDir(appDataFolder) / (process.Host + "-" + std::to_string(process.Pid) + kRecoveryExtension);
}

void WriteRecoveryFile(const std::filesystem::path& path, const TRecoveryInfo& info, std::string_view documentText)
{
    pugi::xml_document doc;
    pugi::xml_node element = doc.append_child(kRecoveryElement);
    // Written as long long to match the as_llong used on reading.
    element.append_attribute("Pid").set_value(static_cast<long long>(info.Process.Pid));
    element.append_attribute("Host").set_value(info.Process.Host.c_str());
    element.append_attribute("Start").set_value(info.Process.StartTicks);
    element.append_attribute("FileName").set_value(PathText(info.FileName).c_str());
    element.append_attribute("Title").set_value(info.Title.c_str());
    // An empty SavedAt is stamped with the current local time as the file is written.
    element.append_attribute("Saved").set_value((info.SavedAt.empty() ? LocalNowText() : info.SavedAt).c_str());
    element.append_attribute("MaterialReplace").set_value(info.IsMaterialReplace);
    // The document text is parsed into the element. A parse failure, or text that yields no node
    // at all, throws before anything touches the disk, so the previous file stays.
    if (!element.append_buffer(documentText.data(), documentText.size(), pugi::parse_default, pugi::encoding_utf8) ||
        !element.first_child())
        throw EFileError("復元用ファイルに建物を書き込めません: " + PathText(path));
    std::ostringstream out;
    // Saved in raw form, with no indentation or line breaks added.
    doc.save(out, "", pugi::format_raw, pugi::encoding_utf8);
    std::error_code ec;
    // The error_code overload keeps a failure to make the folder from throwing here.
    std::filesystem::create_directories(path.parent_path(), ec);
    WriteBuildingContainer(path, out.str());
}

TRecovery ReadRecoveryFile(const std::filesystem::path& path)
{
    std::string text;
    try {
        // Any EFileError from unsealing is turned into the damaged-file error, so that readers see
        // a single message.
        text = ReadBuildingContainer(path);
    } catch (const EFileError&) {
        throw DamagedError(path);
    }
    pugi::xml_document doc;
    const pugi::xml_node element = RecoveryElement(doc, text, path);
    TRecovery recovery;
    recovery.Info = InfoOf(element, path);
    std::ostringstream document;
    // Printing a node writes no declaration, so one is prepended. Only the first child is taken;
    // any later children are ignored.
    document << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    element.first_child().print(document, "", pugi::format_raw, pugi::encoding_utf8);
    recovery.DocumentText = std::move(document).str();
    return recovery;
}

TRecoveryInfo ReadRecoveryInfo(const std::filesystem::path& path)
{
    // The whole file, document included, is read and parsed to get the information.
    return ReadRecoveryFile(path).Info;
}

std::vector<std::filesystem::path> FindLeftRecoveryFiles(const std::filesystem::path& appDataFolder)
{
    const TProcessIdentity self = TProcessIdentity::Current();
    std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> found;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(RecoveryDir(appDataFolder), ec)) {
        const std::filesystem::path& path = entry.path();
        // The error_code overloads keep an entry that vanished or cannot be queried from stopping
        // the scan.
        if (path.extension() != kRecoveryExtension || !entry.is_regular_file(ec))
            continue;
        // "<host>-<pid>": the host may hold "-" itself.
        const std::string stem = path.stem().string();
        // For "my-pc-1234" the last dash gives host "my-pc" and pid text "1234".
        const std::size_t dash = stem.rfind('-');
        if (dash == std::string::npos)
            continue;
        TProcessIdentity writer;
        writer.Host = stem.substr(0, dash);
        try {
            // std::stol reads a leading number, so "12x" gives 12. Text with no digits, or too
            // large a number, throws and the file is skipped.
            writer.Pid = std::stol(stem.substr(dash + 1));
        } catch (const std::exception&) {
            continue;
        }
        // Files of other hosts and this process's own file are never offered.
        if (writer.Host != self.Host || writer.Pid == self.Pid)
            continue;
        // The start time inside tells a later program that got the same id apart; a file that
        // cannot be read is judged by its name, and offered (to be reported) once its program is gone.
        try {
            writer = ReadRecoveryInfo(path).Process;
        } catch (const EFileError&) {
        }
        if (writer.IsRunning())
            continue;
        // Each file is paired with its modification time for the sort that follows.
        found.emplace_back(entry.last_write_time(ec), path);
    }
    // Sorting descending by time puts the newest file first.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<std::filesystem::path> paths;
    for (auto& [time, path] : found)
        paths.push_back(std::move(path));
    return paths;
}

std::filesystem::path SetRecoveryFileAside(const std::filesystem::path& path)
{
    std::filesystem::path aside = path;
    aside += ".damaged";
    // When "<name>.damaged" is taken, the loop tries "<name>.damaged2", then "<name>.damaged3" and
    // so on, until a name is free.
    for (int n = 2; std::filesystem::exists(aside); ++n) {
        aside = path;
        aside += ".damaged" + std::to_string(n);
    }
    // This overload throws std::filesystem::filesystem_error when the rename fails.
    std::filesystem::rename(path, aside);
    return aside;
}

} // namespace kalvora
