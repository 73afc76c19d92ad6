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

    const fs::path realSource = RealPath(SourceFolder);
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
        // A save follows a link to the file it points to: a link in the destination that points
        // back into the source must not become a way to write there.
        if (IsSameOrInside(RealPath(file.DestFileName), realSource)) {
            summary.Skipped.push_back(
                {source, "変換先のファイルが変換元フォルダを指しているため書き込みません: " + PathText(file.DestFileName)});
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
