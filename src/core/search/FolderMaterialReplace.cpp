#include "search/FolderMaterialReplace.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"

#include <algorithm>

namespace kalvora {

namespace fs = std::filesystem;

namespace {

// The real path of a folder or file that may not exist yet: links resolved as far as the path exists.
fs::path RealPath(const fs::path& folder)
{
    std::error_code ec;
    fs::path real = fs::weakly_canonical(fs::absolute(folder, ec), ec);
    if (ec)
        real = fs::absolute(folder).lexically_normal();
    // "/a/b/" and "/a/b" are the same place.
    return real.has_filename() ? real : real.parent_path();
}

bool IsSameOrInside(const fs::path& inner, const fs::path& outer)
{
    const fs::path relative = inner.lexically_relative(outer);
    return !relative.empty() && *relative.begin() != "..";
}

std::vector<fs::path> FilesOf(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code typeError;
        if (it->is_regular_file(typeError))
            files.push_back(it->path());
    }
    if (ec)
        throw EFileError("変換元フォルダを読み込めません: " + PathText(folder) + " (" + ec.message() + ")");
    std::sort(files.begin(), files.end());
    return files;
}

// Why a copy may not be written at `dest`; empty when the name is free or a regular file.
std::string DestinationProblem(const fs::path& dest)
{
    std::error_code ec;
    const fs::file_status status = fs::symlink_status(dest, ec);
    if (ec || status.type() == fs::file_type::not_found || status.type() == fs::file_type::regular)
        return {};
    if (status.type() == fs::file_type::symlink)
        return "変換先に同じ名前のリンクがあるため書き込みません: " + PathText(dest);
    return "変換先に同じ名前の通常のファイルではないものがあるため書き込みません: " + PathText(dest);
}

} // namespace

TFolderReplaceSummary TFolderMaterialReplace::Replace()
{
    if (!AllMaterialDB)
        throw EKalvoraError("材料の一覧が指定されていません");
    std::error_code ec;
    if (SourceFolder.empty() || !fs::is_directory(SourceFolder, ec))
        throw EFileError("変換元フォルダが存在しません: " + PathText(SourceFolder));
    if (DestFolder.empty())
        throw EFileError("変換先フォルダを指定してください");
    if (IsSameOrInside(RealPath(DestFolder), RealPath(SourceFolder)))
        throw EFileError("変換先フォルダには変換元フォルダとその中以外のフォルダを指定してください: " + PathText(DestFolder));
    const std::vector<fs::path> files = FilesOf(SourceFolder);
    fs::create_directories(DestFolder, ec);
    if (ec)
        throw EFileError("変換先フォルダを作成できません: " + PathText(DestFolder) + " (" + ec.message() + ")");

    TMaterialSetCopy materials(*AllMaterialDB);
    TFolderReplaceSummary summary;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const fs::path& source = files[i];
        if (OnProgress && !OnProgress(i, files.size(), source)) {
            summary.IsCancelled = true;
            break;
        }
        TFileMaterialReplace file;
        static_cast<TMaterialReplaceSettings&>(file) = *this;
        file.SourceFileName = source;
        file.DestFileName = DestFolder / source.filename();
        // The copies are made inside the destination and nowhere else: a link there (to the
        // source, or to any file outside) or a special file in a copy's place is passed over, and
        // the write itself follows no link that appears meanwhile.
        file.WriteTarget = TWriteTarget::wtInFolder;
        if (std::string reason = DestinationProblem(file.DestFileName); !reason.empty()) {
            summary.Skipped.push_back({source, std::move(reason)});
            continue;
        }
        try {
            if (file.Replace(materials)) {
                summary.Changed.push_back(source);
                if (!file.DifferingMaterials.empty())
                    summary.Differing.push_back({source, std::move(file.DifferingMaterials)});
            } else {
                summary.Unchanged.push_back(source);
            }
        } catch (const std::exception& error) {
            if (file.IsSourceRead)
                throw;
            summary.Skipped.push_back({source, error.what()});
        }
    }
    return summary;
}

} // namespace kalvora
