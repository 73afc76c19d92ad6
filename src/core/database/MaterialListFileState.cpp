#include "database/MaterialListFileState.h"

#include "base/TextFile.h"
#include "database/MaterialDatabase.h"
#include "materials/MaterialUtils.h"

#include <algorithm>
#include <unordered_set>

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/file.h>
#include <unistd.h>

namespace kalvora {

namespace {

std::string Sha256(const std::string& bytes)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1)
        throw EFileError("ファイルの内容を確かめられません");
    return std::string(reinterpret_cast<const char*>(digest), length);
}

} // namespace

TFileStamp TFileStamp::Of(const std::filesystem::path& path)
{
    TFileStamp stamp;
    stamp.Path = path;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec))
        return stamp;
    const std::string bytes = ReadFileBytes(path);
    stamp.Exists = true;
    stamp.Size = bytes.size();
    stamp.Hash = Sha256(bytes);
    return stamp;
}

bool TListFileState::IsChangedOnDisk() const
{
    for (const TFileStamp& file : Files) {
        // A file that cannot be read now counts as changed: the merge then reads it and says why.
        try {
            if (!file.IsSameContent(TFileStamp::Of(file.Path)))
                return true;
        } catch (const EFileError&) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> MergeListChange(const TListFileState& base, TMaterialDatabase& ours,
                                         const TMaterialDatabase& current, const TEntryText& text)
{
    auto baseText = [&](const std::string& name) -> const std::string* {
        const auto found = base.Texts.find(name);
        return found == base.Texts.end() ? nullptr : &found->second;
    };
    std::vector<std::string> notes;
    // The merged list as (name, entry to copy) in order.
    std::vector<std::pair<std::string, const TMaterial*>> merged;
    for (const auto& entry : ours.Materials()) {
        const std::string& name = entry->Title;
        const std::string* before = baseText(name);
        const TMaterial* theirs = current.GetMaterial(name);
        const std::string mine = text(*entry);
        if (before && *before == mine) {
            // Left as it was here: the files say what it is now, or that it was removed.
            if (theirs)
                merged.emplace_back(name, theirs);
            continue;
        }
        if (theirs) {
            const std::string other = text(*theirs);
            const bool isChangedThere = before ? other != *before : true;
            if (isChangedThere && other != mine)
                throw EListChangedElsewhere(
                    "「" + name + "」は他のカルボラでも" + (before ? "変更" : "登録") +
                    "されているため、この変更を保存できません。\r\n一覧を開き直して、もう一度変更してください。");
        } else if (before) {
            notes.push_back("「" + name + "」は他のカルボラで削除されていましたが、変更した内容で登録し直しました。");
        }
        merged.emplace_back(name, entry.get());
    }
    std::unordered_set<std::string> taken;
    for (const auto& [name, entry] : merged)
        taken.insert(name);
    // The other program's entries that are not in the list yet: its additions, and entries removed
    // here that it has changed meanwhile. Each goes after the entry it follows in the files.
    const TMaterial* previous = nullptr;
    std::size_t front = 0;
    for (const auto& entry : current.Materials()) {
        const std::string& name = entry->Title;
        if (!taken.count(name)) {
            const std::string* before = baseText(name);
            const bool isNewThere = !before;
            const bool isChangedThere = before && *before != text(*entry);
            if (isNewThere || isChangedThere) {
                if (isChangedThere)
                    notes.push_back("「" + name + "」は他のカルボラで変更されていたため、削除しませんでした。");
                auto at = merged.begin() + static_cast<std::ptrdiff_t>(front);
                if (previous) {
                    at = std::find_if(merged.begin(), merged.end(),
                                      [&](const auto& item) { return item.first == previous->Title; });
                    at = at == merged.end() ? merged.end() : at + 1;
                } else {
                    ++front;
                }
                merged.insert(at, {name, entry.get()});
                taken.insert(name);
            }
        }
        if (taken.count(name))
            previous = entry.get();
    }
    std::vector<std::unique_ptr<TMaterial>> copies;
    copies.reserve(merged.size());
    for (const auto& [name, entry] : merged)
        if (auto copy = CloneMaterial(*entry))
            copies.push_back(std::move(copy));
    ours.Clear();
    for (auto& copy : copies)
        ours.Add(std::move(copy));
    return notes;
}

TDataFolderWriteLock::TDataFolderWriteLock(const std::filesystem::path& folder)
{
    // The folder itself is locked: no file of its own is left in the user's data folder.
    FFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (FFd >= 0 && ::flock(FFd, LOCK_EX) != 0) {
        ::close(FFd);
        FFd = -1;
    }
}

TDataFolderWriteLock::~TDataFolderWriteLock()
{
    if (FFd >= 0) {
        ::flock(FFd, LOCK_UN);
        ::close(FFd);
    }
}

} // namespace kalvora
