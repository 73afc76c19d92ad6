/*
 * Checks that every shipped material file reads without error into a non-empty list and is written
 * back identical to the shipped bytes. FileOfKind picks the reader class for each part kind. The
 * same reader is pointed first at the shipped folder to read, then at a temporary folder to write,
 * and the output is compared with the shipped file. Conduction readers also write a Group file,
 * which is compared too.
 */
#include "TempDir.h"
#include "base/TextFile.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "database/MaterialDatabaseFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvora {
namespace {

namespace fs = std::filesystem;

// Window and door get their own reader classes; wall, ceiling, roof, floor and unfloor all use the
// conduction reader.
std::unique_ptr<TMaterialDatabaseFile> FileOfKind(TPartKindType kind)
{
    if (kind == TPartKindType::pkWindow)
        return std::make_unique<TWindowDatabaseFile>();
    if (kind == TPartKindType::pkDoor)
        return std::make_unique<THeatTransferMaterialDatabaseFile>();
    return std::make_unique<TConductionMaterialDatabaseFile>();
}

class ShippedMaterialFilesTest : public testing::TestWithParam<TPartKindType> {};

// The initial material set reads without error and is written back byte for byte, so the files
// installed with the program are exactly what the program itself writes.
TEST_P(ShippedMaterialFilesTest, ReadsAndWritesBackUnchanged)
{
    const fs::path shipped = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";
    const TPartKindType kind = GetParam();
    TMaterialDatabase list;
    auto file = FileOfKind(kind);
    file->SetPath(shipped);
    file->SetPartKind(kind);
    // Read fills this list through the pointer, and Write later emits from it, so it must outlive
    // both calls.
    file->MaterialDatabase = &list;
    ASSERT_NO_THROW(file->Read());
    EXPECT_GT(list.Count(), 0);

    TempDir dir;
    // Only the path changes, so Write emits exactly what Read loaded.
    file->SetPath(dir.path());
    file->Write();
    const std::string base = TMaterialDatabaseFile::BaseFileName(kind);
    std::vector<std::string> names{base + ".txt"};
    // The Group file is expected only when the reader is a conduction file by dynamic_cast.
    if (dynamic_cast<TConductionMaterialDatabaseFile*>(file.get()))
        names.push_back(base + "Group.txt");
    for (const std::string& name : names)
        EXPECT_EQ(ReadFileBytes(dir.path() / name), ReadFileBytes(shipped / name)) << name;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ShippedMaterialFilesTest,
                         testing::Values(TPartKindType::pkWall, TPartKindType::pkCeiling, TPartKindType::pkRoof,
                                         TPartKindType::pkFloor, TPartKindType::pkUnfloor, TPartKindType::pkWindow,
                                         TPartKindType::pkDoor),
                         [](const testing::TestParamInfo<TPartKindType>& info) {
                             // The base file name becomes the test name suffix, so it must consist
                             // of characters googletest accepts in a test name.
                             return TMaterialDatabaseFile::BaseFileName(info.param);
                         });

} // namespace
} // namespace kalvora
