#pragma once

#include "database/MaterialDatabase.h"
#include "database/MaterialListFileState.h"
#include "model/PartKind.h"
#include "base/Extended.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kalvora {

class TWindowMaterial;

// Reader and writer of the TAB text files that keep one kind's material list between runs:
// code page 932, CR LF, one TAB between fields. Set Path, PartKind and MaterialDatabase, then Read
// or Write; one object may serve several kinds in turn.
//
// A damaged file stops the read with an error whose message names the file, the line number and
// what was wrong: EConvertError for a field that does not convert, EFileError for a missing file,
// bytes that are not code page 932, or a line or record too short for its format, EDuplicateKey for
// a title met twice. The list keeps the materials added before the damaged line.
class TMaterialDatabaseFile {
public:
    virtual ~TMaterialDatabaseFile() = default;

    // Folder of the files.
    const std::filesystem::path& Path() const { return FPath; }
    void SetPath(const std::filesystem::path& path) { FPath = path; }
    TPartKindType PartKind() const { return FPartKind; }
    void SetPartKind(TPartKindType kind) { FPartKind = kind; }
    // The list Read fills and Write stores; not owned.
    TMaterialDatabase* MaterialDatabase = nullptr;

    // Full path of the kind's main file ("Wall.txt", "Window.txt", ...).
    virtual std::filesystem::path GetFileName() const;
    virtual void Read() = 0;
    // The files of the kind and their lines (UTF-8, without line ends), as Write stores them.
    using TFileLines = std::vector<std::pair<std::filesystem::path, std::vector<std::string>>>;
    virtual TFileLines FileLines() = 0;
    // Stores the kind's files, all or none. Files that another program changed since the list
    // read or wrote them are read again first and the list's change made on them (CatchUpWithFiles);
    // the notes say what that did. The list then remembers the files as written.
    std::vector<std::string> Write();
    // When the kind's files are no longer as the list last read or wrote them: reads them again and
    // makes on them the change the list holds (MergeListChange), which the list then holds.
    // EListChangedElsewhere when that cannot be done; a file that does not read fails as Read does.
    std::vector<std::string> CatchUpWithFiles();
    // The list remembers its files as they are now (after a read, or with `lines` just written).
    void RecordFileState();
    void RecordFileState(const TFileLines& lines);
    // The lines of one entry, in whichever of the kind's files it goes.
    virtual std::vector<std::string> EntryLines(const TMaterial& material);
    // One line of the main file (without its line end) to a new material.
    virtual std::unique_ptr<TMaterial> CreateMaterial(const std::string& Str) = 0;
    // The main-file line of a material.
    virtual void SetMaterialStrings(const TMaterial& AMaterial, std::string& Str) = 0;

    // Base name of a kind's main file without ".txt"; empty for kinds without a file of this family.
    static std::string BaseFileName(TPartKindType kind);

    // Line helpers of the readers and writers of this file family.
    // Field readers whose errors name the field.
    static void RequireFields(const std::vector<std::string>& fields, std::size_t count);
    static Extended FieldFloat(const std::string& text, const char* field);
    static int FieldInt(const std::string& text, const char* field);
    static bool FieldBool(const std::string& text, const char* field);
    // A text that would break the line it is written into (TAB or line end).
    static void CheckFieldText(const std::string& text, const TMaterial& owner);
    // Text without its first / last character (whole UTF-8 characters).
    static std::string DropFirstChars(const std::string& text, std::size_t count);
    static std::string DropLastChar(const std::string& text);

protected:
    TMaterialDatabase& Database() const;

    // Title, U and optional category of a U-valued line (door lines, "$" lines of the conduction
    // files) and the line written for one.
    static std::unique_ptr<TMaterial> HeatTransferMaterialFromFields(const std::vector<std::string>& fields);
    static std::string HeatTransferMaterialLine(char marker, const TMaterial& material);

    // Lines of a file, each still in code page 932; decoded one at a time by DecodeLine so that the
    // materials ahead of a damaged line are kept.
    static std::vector<std::string> ReadRawLines(const std::filesystem::path& path);
    static std::string DecodeLine(const std::filesystem::path& path, std::size_t lineNumber,
                                  const std::string& raw);

    // Runs `step` for the line `lineNumber` (1-based) of `path`; an error it raises comes back with
    // the file and line in front of its message, keeping its type.
    static void AtLine(const std::filesystem::path& path, std::size_t lineNumber,
                       const std::function<void()>& step);

    // Main file: hands line 1 to `header`, then adds one material per further line. With
    // `markersOnly`, lines that do not begin with "@" or "$" define no material and are skipped.
    // Empty lines are always skipped.
    void ReadMainFile(const std::function<void(const std::string&)>& header, bool markersOnly);
public:
    // Encodes every file's lines first and only then replaces the files, together: a material that
    // cannot be stored, or a file that cannot be replaced, leaves every file as it was.
    static void WriteFiles(const TFileLines& files);

private:
    std::filesystem::path FPath;
    TPartKindType FPartKind = TPartKindType::pkWall;
};

// The door file: "@" + Title + TAB + U + TAB + Category.
class THeatTransferMaterialDatabaseFile : public TMaterialDatabaseFile {
public:
    void Read() override;
    TFileLines FileLines() override;
    std::unique_ptr<TMaterial> CreateMaterial(const std::string& Str) override;
    void SetMaterialStrings(const TMaterial& AMaterial, std::string& Str) override;
};

// The window file: "@" single windows and "$" double windows, both with the common tail
// Category, IsSpecification, Insulation, GlassKind, IsSize, Width, Height [, FrameKind]. The frame
// kind is written only for an entry whose frame counts.
class TWindowDatabaseFile : public THeatTransferMaterialDatabaseFile {
public:
    void Read() override;
    std::unique_ptr<TMaterial> CreateMaterial(const std::string& Str) override;
    void SetMaterialStrings(const TMaterial& AMaterial, std::string& Str) override;

private:
    static void ReadWindowTail(TWindowMaterial& window, const std::vector<std::string>& fields, std::size_t first);
};

} // namespace kalvora
