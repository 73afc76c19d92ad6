// Material database files on arbitrary bytes. The first byte picks the kind (wall, floor, window,
// door); the rest is the main file, up to a NUL byte, and the group file after it. A read either
// succeeds or stops with one of the program's errors — never a crash, a hang or another exception.
// A list that was read must survive its own round trip: writing it either succeeds or refuses with
// an error, and what was written reads back to the same number of materials and writes again to
// the same bytes.
#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "database/MaterialDatabaseFile.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace kalvora;

fs::path MakeFolder()
{
    std::string pattern = (fs::temp_directory_path() / "kalvora-fuzz-materials-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        std::abort();
    return pattern;
}

std::unique_ptr<TMaterialDatabaseFile> FileFor(std::uint8_t selector, TPartKindType& kind)
{
    switch (selector % 4) {
    case 0: kind = TPartKindType::pkWall; return std::make_unique<TConductionMaterialDatabaseFile>();
    case 1: kind = TPartKindType::pkFloor; return std::make_unique<TConductionMaterialDatabaseFile>();
    case 2: kind = TPartKindType::pkWindow; return std::make_unique<TWindowDatabaseFile>();
    default: kind = TPartKindType::pkDoor; return std::make_unique<THeatTransferMaterialDatabaseFile>();
    }
}

bool Read(TMaterialDatabaseFile& file)
{
    try {
        file.Read();
        return true;
    } catch (const EKalvoraError&) {
        return false;
    }
}

bool Write(TMaterialDatabaseFile& file)
{
    try {
        file.Write();
        return true;
    } catch (const EFileError&) {
        return false;
    }
}

std::string Bytes(const fs::path& path)
{
    return fs::exists(path) ? ReadFileBytes(path) : std::string();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const fs::path input = MakeFolder();
    static const fs::path first = MakeFolder();
    static const fs::path second = MakeFolder();
    if (size == 0)
        return 0;
    TPartKindType kind{};
    std::unique_ptr<TMaterialDatabaseFile> file = FileFor(data[0], kind);
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = text.find('\0');
    file->SetPartKind(kind);
    file->SetPath(input);
    WriteFileAtomically(file->GetFileName(), text.substr(0, split));
    const std::string groupName = TMaterialDatabaseFile::BaseFileName(kind) + "Group.txt";
    WriteFileAtomically(input / groupName, split == std::string::npos ? std::string() : text.substr(split + 1));

    TMaterialDatabase list;
    file->MaterialDatabase = &list;
    if (!Read(*file))
        return 0;

    file->SetPath(first);
    if (!Write(*file))
        return 0;
    TMaterialDatabase again;
    file->MaterialDatabase = &again;
    if (!Read(*file) || again.Count() != list.Count())
        std::abort();
    file->SetPath(second);
    if (!Write(*file))
        std::abort();
    const fs::path mainName = file->GetFileName().filename();
    if (Bytes(first / mainName) != Bytes(second / mainName) || Bytes(first / groupName) != Bytes(second / groupName))
        std::abort();
    return 0;
}
