#pragma once

#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"
#include "database/MaterialDifferences.h"
#include "model/Building.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

namespace kalvora {

// A building document read from its file and parsed, not yet taken into a building (see
// ParseBuildingFile and TBuildingFile::Load).
struct TParsedBuildingDocument {
    std::string Text; // the document as UTF-8; the parsed tree lives in it
    pugi::xml_document Document;
};

// How a building document is stored in a file.
enum class TBuildingFileForm {
    Container, // the encrypted container (".kvrb", ".kvri")
    PlainXml,  // the XML document as UTF-8 text (examples, export)
};

// One save or load of a building document: the part tree, company and file information, and a copy
// of every material the parts use. Create one per operation, set the fields, call Save or Load once.
//
// Loading reads either form (the container, or the plain XML document). A file that is neither, or
// a damaged container, fails with "建物ファイルではないか、ファイルが壊れています: <path>" before
// anything changes. A missing element or attribute, or a value that does not convert, fails with a
// message naming the file, the element and the attribute; the building then holds the parts read so
// far, while the material lists and CompanyInfo are left as they were (they change only when the
// whole document has been read).
class TBuildingFile {
public:
    TBuildingFile();

    std::filesystem::path FileName;
    // The tree to write, or a fresh empty building to fill (not needed with IsLoadOnlyMaterial).
    TBuilding* Building = nullptr;
    // The lists the used materials are copied from, or merged into.
    TAllMaterialDatabase* AllMaterialDB = nullptr;
    // File information and company data of the open file; may be null.
    TCompanyInfo* CompanyInfo = nullptr;
    // Settings whose company data a save stamps into the document with IsChangeProperty; when null,
    // the current settings (TAppCommonData) are used, or empty texts without them.
    const TAppData* AppData = nullptr;

    // Load: a document material replaces the list's material of the same name.
    bool IsMaterialReplace = false;
    // Load: only the file information, company data and materials are read, not the part tree.
    bool IsLoadOnlyMaterial = false;
    // Save: stamp new file information and take the company data from the settings.
    bool IsChangeProperty = true;
    // Load with IsMaterialReplace: compare instead of replacing; a difference stops the load.
    bool IsCheckMaterialDuplication = false;
    // Save: how FileName is written (a batch writing into a folder follows no link there).
    TWriteTarget WriteTarget = TWriteTarget::wtNamed;

    // Set by Load and LoadMaterials: the entries the document carries whose definition differs from
    // the list's entry of the same name (compared before the document's entries were merged). The
    // building computes with the list's unless IsMaterialReplace took the document's.
    std::vector<TDifferingMaterial> DifferingMaterials;

    // Saving stamps this program version and this clock's time (both replaceable for tests).
    std::string AppVersion;
    std::function<std::chrono::sys_seconds()> Clock;

    // Writes the document to FileName, replacing an existing file safely: the document goes to a
    // temporary file in the same folder that is renamed over the target only when complete.
    void Save(TBuildingFileForm form = TBuildingFileForm::Container);
    void Load();
    // Load from the document ParseBuildingFile made of FileName: the same building and errors.
    void Load(const TParsedBuildingDocument& document);
    // Load in two steps, for a batch that reads the next files on another thread while it computes
    // the current one: LoadParts reads the document's part tree into Building, touching neither
    // AllMaterialDB nor CompanyInfo (which must be null); LoadMaterials then reads the materials
    // the document carries into AllMaterialDB. Together they make the same building, lists and
    // errors as Load.
    void LoadParts(const TParsedBuildingDocument& document);
    void LoadMaterials(const TParsedBuildingDocument& document);
    // What Load would find as DifferingMaterials, without changing anything: for a question before
    // the document is taken in.
    std::vector<TDifferingMaterial> FindDifferingMaterials(const TParsedBuildingDocument& document) const;

    // The document as XML text (UTF-8), and reading from such a text (FileName names it in messages).
    std::string SaveToText();
    void LoadFromText(std::string_view documentText);

private:
    std::chrono::sys_seconds Now() const;
    // LoadFromText on a text of its own (the parser works in it).
    void ReadDocument(std::string documentText);
    void CheckTargets() const;
    void ReadParsed(const TParsedBuildingDocument& document);
    // The document's company data into `info` (when given) and its part tree into Building.
    void ReadContent(const TParsedBuildingDocument& document, TCompanyInfo* info);
};

// The form a building file is stored in: the container when it starts with the container's mark,
// else a plain document (also for a file that cannot be read: its reader says why).
TBuildingFileForm BuildingFileFormOf(const std::filesystem::path& path);

// The settings' company and architect data, which a new document starts with (the explanatory-
// document data are the document's own and stay as they are).
void TakeCompanyDefaults(const TAppData& settings, TCompanyInfo& info);
// The document's company and architect data as the defaults of the documents made from now on.
void StoreCompanyDefaults(const TCompanyInfo& info, TAppData& settings);

// The document text of a building file in either form; errors name the file.
std::string ReadBuildingDocumentText(const std::filesystem::path& path);

// Reads and parses a building file of either form, failing as TBuildingFile::Load fails on a file
// that cannot be read or parsed. It touches nothing but the file and the document it returns, so a
// batch may read the next files on another thread while it computes the current one.
std::unique_ptr<TParsedBuildingDocument> ParseBuildingFile(const std::filesystem::path& path);

// Loads a building file of either form into `building` (replaced by a fresh building) and merges its
// materials into `allMaterialDB`; `companyInfo` may be null.
void LoadBuildingFile(const std::filesystem::path& path, std::unique_ptr<TBuilding>& building,
                      TAllMaterialDatabase& allMaterialDB, TCompanyInfo* companyInfo = nullptr);

// Reads a document text completely (part tree and materials, into a scratch building and empty
// lists) and fails with the reader's message when it does not load. `name` names it in messages.
void CheckBuildingDocument(std::string_view documentText, const std::filesystem::path& name);

// The names the part tree uses from the list of `kind` in `set`, in tree order, without repeats and
// without names the list does not hold: the materials a saved document carries for that kind. They
// include what the calculation takes from the entries the parts name (a window specification's
// insulation and glass, a foundation specification's insulation) and, after those, the two entries
// each double window and double glass is made of.
std::vector<std::string> CollectUsedMaterialNames(const TBuilding& building, TPartKindType kind,
                                                  const TAllMaterialDatabase& set);

// The kinds of the document's material section, in document order, with their element names.
struct TDocumentMaterialKind {
    TPartKindType kind;
    const char* element;
};
extern const std::array<TDocumentMaterialKind, 8> DocumentMaterialKinds;

} // namespace kalvora
