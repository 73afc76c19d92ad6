/*
 * Tests for recovery files. WriteRecoveryFile stores a TRecoveryInfo together with document text
 * made by TBuildingFile::SaveToText, and ReadRecoveryFile returns both. The text is loaded back
 * through LoadFromText, and the building is compared by snapshot. FindLeftRecoveryFiles offers
 * only files of ended programs on this host, damaged ones included. A damaged file is then renamed
 * aside so it is no longer offered.
 */
#include "document/RecoveryFile.h"

#include "DocumentTestSupport.h"
#include "EndedProcess.h"
#include "TempDir.h"
#include "base/Errors.h"
#include "document/BuildingFile.h"
#include "document/BuildingSnapshot.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kalvora {
namespace {

using testing::TTestMaterialSet;

// Saves the building and material set as text with IsChangeProperty false, the form a recovery
// file carries.
std::string DocumentText(TBuilding& building, TAllMaterialDatabase& set)
{
    TBuildingFile file;
    file.Building = &building;
    file.AllMaterialDB = &set;
    file.IsChangeProperty = false;
    return file.SaveToText();
}

TEST(RecoveryFile, KeepsTheDocumentAndWhereItCameFrom)
{
    TempDir home;
    TTestMaterialSet materials;
    testing::FillSampleMaterials(materials.set);
    const auto building = testing::MakeSampleBuilding();
    TRecoveryInfo info;
    info.Process = TProcessIdentity::Current();
    info.FileName = home.path() / "設計 1\n.kvrb"; // any name a folder can hold
    // Quotes and angle brackets in the title must come back exactly as written.
    info.Title = "山田邸 \"新築\" <案>";
    info.IsMaterialReplace = true;
    const auto path = RecoveryFileName(home.path(), info.Process);
    WriteRecoveryFile(path, info, DocumentText(*building, materials.set));

    const TRecovery read = ReadRecoveryFile(path);
    EXPECT_EQ(read.Info.Process, info.Process);
    EXPECT_EQ(read.Info.FileName, info.FileName);
    EXPECT_EQ(read.Info.Title, info.Title);
    EXPECT_TRUE(read.Info.IsMaterialReplace);
    // SavedAt is never set on info here, so its non-empty value comes from writing the file.
    EXPECT_FALSE(read.Info.SavedAt.empty());

    TTestMaterialSet restoredMaterials;
    TBuilding restored;
    TBuildingFile file;
    file.Building = &restored;
    file.AllMaterialDB = &restoredMaterials.set;
    file.LoadFromText(read.DocumentText);
    EXPECT_EQ(TakeBuildingSnapshot(restored), TakeBuildingSnapshot(*building));
    // restoredMaterials started empty, so its wall materials can only have come from the document
    // text.
    EXPECT_GT(restoredMaterials.set.WallMaterialDB->Count(), 0);
}

TEST(RecoveryFile, OffersOnlyTheFilesOfEndedProgramsOfThisHost)
{
    TempDir home;
    TTestMaterialSet materials;
    TBuilding building;
    const std::string text = DocumentText(building, materials.set);
    const TProcessIdentity self = TProcessIdentity::Current();
    // Writes a recovery file for the given process and host and returns its path.
    auto write = [&](long pid, const std::string& host) {
        TRecoveryInfo info;
        info.Process = {pid, host, 0};
        WriteRecoveryFile(RecoveryFileName(home.path(), info.Process), info, text);
        return RecoveryFileName(home.path(), info.Process);
    };
    // Only this file and the damaged one belong to ended programs of this host. This process and
    // its parent are alive, and the last file names another host.
    const auto ended = write(EndedProcessId(), self.Host);
    write(self.Pid, self.Host);
    write(getppid(), self.Host);
    write(EndedProcessId(), self.Host + "-elsewhere");
    // A damaged file of an ended program is offered too, to be reported and set aside.
    const auto damaged = RecoveryFileName(home.path(), {EndedProcessId(), self.Host, 0});
    std::ofstream(damaged) << "not a recovery file";
    // The ended file is made an hour older than the damaged one, and the expected list puts the
    // newer file first.
    std::filesystem::last_write_time(ended, std::filesystem::last_write_time(damaged) - std::chrono::hours(1));

    EXPECT_EQ(FindLeftRecoveryFiles(home.path()), (std::vector<std::filesystem::path>{damaged, ended}));

    EXPECT_THROW(ReadRecoveryFile(damaged), EFileError);
    // The file is renamed with ".damaged" appended, and the new path is returned.
    const auto aside = SetRecoveryFileAside(damaged);
    EXPECT_EQ(aside.filename().string(), damaged.filename().string() + ".damaged");
    EXPECT_TRUE(std::filesystem::exists(aside));
    EXPECT_EQ(FindLeftRecoveryFiles(home.path()), std::vector<std::filesystem::path>{ended});
}

} // namespace
} // namespace kalvora
