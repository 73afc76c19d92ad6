#pragma once

#include "database/MaterialDatabaseFile.h"

#include <string>
#include <vector>

namespace kalvora {

// Files of the wall, ceiling, roof, floor and foundation lists: the main file ("Wall.txt") with the
// single materials and the group file ("WallGroup.txt") with the design specifications.
class TConductionMaterialDatabaseFile : public TMaterialDatabaseFile {
public:
    // Read the group file as well (the default).
    bool IsMaterialGroupRead() const { return FIsMaterialGroupRead; }
    void SetIsMaterialGroupRead(bool value) { FIsMaterialGroupRead = value; }
    // Version of the main file's header; 0 until a header with a version was read.
    int DBVersion() const { return FDBVersion; }

    // Clears the list, adds the group file's specifications, then the main file's materials.
    void Read() override;
    // Rewrites the main file (every material that is not a design specification) and the group file.
    TFileLines FileLines() override;
    // "@" + Title + TAB + λ + TAB + Category, or "$" + Title + TAB + U + TAB + Category.
    std::unique_ptr<TMaterial> CreateMaterial(const std::string& Str) override;
    void SetMaterialStrings(const TMaterial& AMaterial, std::string& Str) override;

    // One record of the group file (lines without their "@" prefix) to a plane, guided or
    // foundation specification. Raises EConvertError or EFileError for a damaged record; the
    // message then says which line of the record.
    std::unique_ptr<TMaterial> CreateGroupMaterial(const std::vector<std::string>& StrList);
    // The record lines (without "@") of a design specification.
    std::vector<std::string> WriteGroupStrings(const TMaterial& AMaterial) const;
    // A design specification's group-file lines ("@" records), else its main-file line.
    std::vector<std::string> EntryLines(const TMaterial& material) override;

    std::filesystem::path GetGroupFileName() const;

private:
    bool FIsMaterialGroupRead = true;
    int FDBVersion = 0;
    // Where the record being read starts, for messages; empty when a record is read on its own.
    std::filesystem::path FRecordPath;
    std::size_t FRecordFirstLine = 0;

    class RecordReader;

    void ReadGroupFile();
};

} // namespace kalvora
