/*
 * Reads and writes building documents, which are XML holding a building's part tree, company data
 * and the materials its parts use, either as plain text or inside the encrypted container. Saving
 * goes through SaveToText, which fills the FileInfo, Company, Root and Material elements, and then
 * Save, which writes the text atomically in the chosen form. Loading goes through
 * ReadBuildingDocumentText, which unwraps a container or accepts plain XML, then
 * ParseDocumentText, which converts to UTF-8 and parses in place, then ReadParsed. ReadParsed
 * reads company data into a copy, the part tree into Building and the materials into the lists.
 * Document materials are compared with the lists before MergeMaterials changes them, and
 * CompanyInfo is overwritten only after every read step has succeeded.
 */
#include "document/BuildingFile.h"

#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/TextFile.h"
#include "base/Utf8.h"
#include "base/Version.h"
#include "document/BuildingContainer.h"
#include "document/DocumentValues.h"
#include "document/MaterialElements.h"
#include "document/PartElements.h"
#include "materials/ConductionMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/PlaneMaterial.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Part.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <sstream>

namespace kalvora {

// The order of this table fixes the order of the kind elements that SaveToText writes and the
// order in which ReadMaterials reads them back.
const std::array<TDocumentMaterialKind, 8> DocumentMaterialKinds = {{
    {TPartKindType::pkWall, "外壁"},
    {TPartKindType::pkWindow, "窓"},
    {TPartKindType::pkWindowGlass, "ガラス"},
    {TPartKindType::pkDoor, "ドア"},
    {TPartKindType::pkCeiling, "天井"},
    {TPartKindType::pkRoof, "屋根"},
    {TPartKindType::pkFloor, "床"},
    {TPartKindType::pkUnfloor, "土間床"},
}};

namespace {

// Serves both as the Application value and as the name of the document's top element.
constexpr const char* kApplicationTitle = "カルボラ";
// The document format version written into FileInfo, separate from the program version recorded as
// AppVersion.
constexpr const char* kDocumentVersion = "0.1";
constexpr const char* kMakerName = "Corvantis";
constexpr const char* kProductUrl = "https://kalvora.jp/";
constexpr const char* kApplicationId = "{6F1C2A94-3B7D-4E58-9A21-C0D4E7B85F36}";

// ---- used materials ---------------------------------------------------------------------------

void AddName(std::vector<std::string>& names, const std::string& name)
{
    // Empty names are left out; duplicates are kept here and removed later by
    // CollectUsedMaterialNames.
    if (!name.empty())
        names.push_back(name);
}

// The foundation list serves the old-method foundations and, sharing it, the earth-floor perimeters
// and foundation walls of the new method; all of their materials travel with the document, so that
// the building computes the same on another installation.
void AddUnfloorNames(std::vector<std::string>& names, const TBasePart& part, const TMaterialDatabase& list)
{
    // The first branch needs both the type and the pkUnfloor kind; a TUnfloorPart of another kind
    // falls through to the outer-part and wall tests.
    if (const auto* u = dynamic_cast<const TUnfloorPart*>(&part); u && part.PartKind == TPartKindType::pkUnfloor) {
        AddName(names, u->DesignMaterial);
        if (u->IsKisoOutMaterial)
            AddName(names, u->KisoOutMaterial);
        if (u->IsKisoInMaterial)
            AddName(names, u->KisoInMaterial);
        // When IsTeibanOutMaterial is set, the name is taken from the part's MaterialName field
        // rather than from a separate field.
        if (u->IsTeibanOutMaterial)
            AddName(names, u->MaterialName);
        if (u->IsTeibanInMaterial)
            AddName(names, u->TeibanInMaterial);
        // The calculation takes the insulation of the foundation specification, whatever the part
        // stores until then.
        if (const auto* d = dynamic_cast<const TUnfloorDesignMaterial*>(list.GetMaterial(u->DesignMaterial))) {
            // The initializer list holds pointers to the design material's strings, so a name is
            // copied only when its flag is set.
            for (const auto& [is, name] : {std::pair{d->IsKisoOutMaterial, &d->KisoOutMaterial},
                                           std::pair{d->IsKisoInMaterial, &d->KisoInMaterial},
                                           std::pair{d->IsTeibanOutMaterial, &d->TeibanOutMaterial},
                                           std::pair{d->IsTeibanInMaterial, &d->TeibanInMaterial}})
                if (is)
                    AddName(names, *name);
        }
    } else if (const auto* o = dynamic_cast<const TUnfloorOuterPart*>(&part)) {
        AddName(names, o->DesignMaterial);
        if (o->IsTeibanInMaterial)
            AddName(names, o->TeibanInMaterial);
        if (o->IsTeibanOutMaterial)
            AddName(names, o->TeibanOutMaterial);
    } else if (const auto* w = dynamic_cast<const TUnfloorWallPart*>(&part)) {
        AddName(names, w->MaterialName);
        if (w->IsKisoOutMaterial)
            AddName(names, w->KisoOutMaterial);
        if (w->IsKisoInMaterial)
            AddName(names, w->KisoInMaterial);
    }
}

void AddLayerNames(std::vector<std::string>& names, const TMaterial* material)
{
    // Only plane materials have sections of layers; any other material adds nothing, and dummy and
    // radiation-ratio layers are skipped.
    const auto* plane = dynamic_cast<const TPlaneMaterial*>(material);
    if (!plane)
        return;
    for (const auto& section : plane->ChildList)
        for (const auto& layer : section->ChildList)
            if (!dynamic_cast<const TDummyMaterial*>(layer.get()) &&
                !dynamic_cast<const TRadiationRatioMaterial*>(layer.get()))
                AddName(names, layer->Title);
}

// ---- file information and company -------------------------------------------------------------

struct TCompanyField {
    // The attribute name inside the Company element.
    const char* attribute;
    std::string TAppData::*setting; // null: not taken from the settings
    // The same value in TCompanyInfo; together with `setting`, this lets one table move a field
    // between settings, document and info.
    std::string TCompanyInfo::*info;
    // Required fields are read with the reader's S, and the others through OptionalText, which
    // gives an empty text when the attribute is absent.
    bool required;
};

// The company block in document order ("備考", a list of lines, stands between 電話番号 and 建築士氏名).
constexpr TCompanyField kCompanyFieldsBeforeNote[] = {
    {"会社名", &TAppData::FileCompany, &TCompanyInfo::Company, true},
    {"会員ナンバー", &TAppData::FileCompanyNumber, &TCompanyInfo::CompanyNumber, false},
    {"部署名", &TAppData::FileDepartment, &TCompanyInfo::Department, true},
    {"担当者", &TAppData::FilePerson, &TCompanyInfo::Person, true},
    {"メール", &TAppData::FileEmail, &TCompanyInfo::Email, true},
    {"郵便番号", &TAppData::FileZip, &TCompanyInfo::Zip, true},
    {"住所", &TAppData::FileAddress, &TCompanyInfo::Address, true},
    {"電話番号", &TAppData::FileTel, &TCompanyInfo::Tel, true},
};
constexpr TCompanyField kCompanyFieldsAfterNote[] = {
    {"建築士氏名", &TAppData::FileArchitectName, &TCompanyInfo::ArchitectName, false},
    {"建築士種別", &TAppData::FileArchitect, &TCompanyInfo::Architect, false},
    {"建築士登録", &TAppData::FileArchitectRegist, &TCompanyInfo::ArchitectRegist, false},
    {"建築士番号", &TAppData::FileArchitectNumber, &TCompanyInfo::ArchitectNumber, false},
    {"建築士事務所", &TAppData::FileArchitectOffece, &TCompanyInfo::ArchitectOffice, false},
    {"建築士事務所住所", &TAppData::FileArchitectOffeceAddress, &TCompanyInfo::ArchitectOfficeAddress, false},
    {"建築士事務所区分", &TAppData::FileArchitectOffeceClassification, &TCompanyInfo::ArchitectOfficeClassification,
     false},
};

// Both groups, where the note does not matter.
const std::span<const TCompanyField> kCompanyFieldGroups[] = {kCompanyFieldsBeforeNote, kCompanyFieldsAfterNote};

// Settings hold no note, so this form writes no 備考 attribute; a null settings pointer writes every
// field from a default-constructed TAppData.
void WriteCompanyFromSettings(pugi::xml_node e, const TAppData* settings)
{
    static const TAppData empty;
    const TAppData& s = settings ? *settings : empty;
    for (const TCompanyField& f : kCompanyFieldsBeforeNote)
        PutS(e, f.attribute, s.*f.setting);
    for (const TCompanyField& f : kCompanyFieldsAfterNote)
        PutS(e, f.attribute, s.*f.setting);
}

void WriteCompanyFromInfo(pugi::xml_node e, const TCompanyInfo& info)
{
    for (const TCompanyField& f : kCompanyFieldsBeforeNote)
        PutS(e, f.attribute, info.*f.info);
    // The note's lines are joined into one attribute text; ReadCompany splits it again with
    // TextToLines.
    PutS(e, "備考", LinesToText(info.Note));
    for (const TCompanyField& f : kCompanyFieldsAfterNote)
        PutS(e, f.attribute, info.*f.info);
}

// The house data always comes from CompanyInfo, whichever source filled the company fields.
void WriteHomeData(pugi::xml_node e, const TCompanyInfo& info)
{
    PutS(e, "建築主", info.Homeowner);
    PutDS(e, "説明書作成日", info.HomeDate);
    PutS(e, "建築物住所", info.HomeAddress);
    PutS(e, "適合措置", LinesToText(info.HomeMeasureNote));
    PutS(e, "説明書備考", LinesToText(info.HomeNote));
}

std::string OptionalText(const TDocumentReader& r, pugi::xml_node e, const char* name)
{
    return r.Has(e, name) ? r.S(e, name) : std::string();
}

// Without a FileInfo element the file data is reset; with FileInfo but no Information element,
// `info` keeps what it held. Company, URL and Number are always read, while AppVersion, FileName
// and Modified keep their previous values when absent.
void ReadFileInfo(const TDocumentReader& r, pugi::xml_node fileInfo, TCompanyInfo& info)
{
    if (!fileInfo) {
        info.InitializeFileInfoData();
        return;
    }
    const pugi::xml_node e = fileInfo.child("Information");
    if (!e)
        return;
    info.DownloadCompany = r.S(e, "Company");
    info.DownloadUrl = r.S(e, "URL");
    info.DownloadNumber = r.S(e, "Number");
    if (r.Has(e, "AppVersion"))
        info.AppVersion = r.S(e, "AppVersion");
    if (r.Has(e, "FileName"))
        info.FileName = r.S(e, "FileName");
    if (r.Has(e, "Modified"))
        info.Modified = r.D(e, "Modified");
}

void ReadCompany(const TDocumentReader& r, pugi::xml_node e, TCompanyInfo& info, std::chrono::sys_days today)
{
    // A document saved without company data has an empty element: it reads as no company data.
    if (!e || e.first_attribute().empty()) {
        info.InitializeCompanyData();
        return;
    }
    // Writes straight into the member the table names, so the fields are read in table order.
    auto read = [&](const TCompanyField& f) {
        info.*f.info = f.required ? r.S(e, f.attribute) : OptionalText(r, e, f.attribute);
    };
    for (const TCompanyField& f : kCompanyFieldsBeforeNote)
        read(f);
    info.Note = TextToLines(OptionalText(r, e, "備考"));
    for (const TCompanyField& f : kCompanyFieldsAfterNote)
        read(f);
    info.Homeowner = OptionalText(r, e, "建築主");
    // A document without a creation date gets `today`.
    info.HomeDate = r.Has(e, "説明書作成日") ? r.DS(e, "説明書作成日") : today;
    info.HomeAddress = OptionalText(r, e, "建築物住所");
    info.HomeMeasureNote = TextToLines(OptionalText(r, e, "適合措置"));
    info.HomeNote = TextToLines(OptionalText(r, e, "説明書備考"));
}

// ---- materials --------------------------------------------------------------------------------

struct TDocumentMaterial {
    // The kind whose element the entry came from; it selects the list through GetPartMaterialDB.
    TPartKindType kind;
    std::unique_ptr<TMaterial> material;
    // Set by CompareWithLists: the list holds an entry of this name with the same definition.
    bool isSameAsListed = false;
};

// Every element counts toward `position`, including skipped ones without a title, so a position is
// the element's index within its kind; comments and other non-element nodes are skipped without
// counting. A missing 材料 element is a null node with no children, so nothing is read.
std::vector<TDocumentMaterial> ReadMaterials(const TDocumentReader& r, pugi::xml_node materials)
{
    std::vector<TDocumentMaterial> read;
    const pugi::xml_node lists = materials.child("材料");
    for (const TDocumentMaterialKind& k : DocumentMaterialKinds) {
        int position = 0;
        for (pugi::xml_node e : lists.child(k.element).children()) {
            if (e.type() != pugi::node_element)
                continue;
            // No part can name a material without a title; such an entry is passed over rather
            // than put into the lists as a nameless one.
            auto material = ReadMaterialElement(r, e, position, k.kind);
            if (material && !material->Title.empty())
                read.push_back({k.kind, std::move(material)});
            ++position;
        }
    }
    return read;
}

std::string MismatchMessage(TPartKindType kind, const TMaterial& listed)
{
    return "データ不一致 - " + GetPartKindName(kind) + "：" + listed.Title;
}

// With the duplication check, a document material that differs from the list's material of the same
// name stops the load; the check runs over the whole document before any list changes.
void CheckMaterialDuplication(const TAllMaterialDatabase& db, const std::vector<TDocumentMaterial>& read)
{
    // Keyed by list pointer and title, so kinds that share one list share entries. The map records
    // document entries that are new to their list, so a later entry of the same name is compared
    // with the first: two "A" entries absent from the list must match each other.
    std::map<std::pair<const TMaterialDatabase*, std::string>, const TMaterial*> added;
    for (const TDocumentMaterial& d : read) {
        const TMaterialDatabase* list = db.GetPartMaterialDB(d.kind);
        if (!list)
            continue;
        const auto key = std::make_pair(list, d.material->Title);
        const TMaterial* existing = list->GetMaterial(d.material->Title);
        if (const auto it = added.find(key); it != added.end())
            existing = it->second;
        if (!existing)
            added[key] = d.material.get();
        else if (!IsSameMaterial(*existing, *d.material))
            throw EKalvoraError(MismatchMessage(d.kind, *existing));
    }
}

// Compares every entry the document carries with the list's entry of the same name, as the lists
// are before the document is merged: returns the entries that differ (each name of a list once) and
// marks the ones that are the same.
std::vector<TDifferingMaterial> CompareWithLists(const TAllMaterialDatabase& db, std::vector<TDocumentMaterial>& read)
{
    std::vector<TDifferingMaterial> differing;
    // The document's entries of the list compared, for the layers its constructions name (one
    // lookup for the whole document, pointed at each list in turn).
    const TMaterialDatabase* list = nullptr;
    // Captures `list` by reference, so each call looks only at document entries whose kind maps to
    // the list set for the current entry at the top of the loop below.
    const TCarriedMaterials carried = [&read, &db, &list](std::string_view name) -> const TMaterial* {
        for (const TDocumentMaterial& other : read)
            if (other.material->Title == name && db.GetPartMaterialDB(other.kind) == list)
                return other.material.get();
        return nullptr;
    };
    for (TDocumentMaterial& d : read) {
        list = db.GetPartMaterialDB(d.kind);
        const TMaterial* listed = list ? list->GetMaterial(d.material->Title) : nullptr;
        if (!listed)
            continue;
        d.isSameAsListed = IsSameDefinition(*listed, *d.material, *list, carried);
        if (d.isSameAsListed)
            continue;
        // A name already reported for this list is not reported again, even when several document
        // entries differ from it.
        const bool isKnown = std::any_of(differing.begin(), differing.end(), [&](const TDifferingMaterial& known) {
            return known.Name == listed->Title && db.GetPartMaterialDB(known.Kind) == list;
        });
        if (!isKnown)
            differing.push_back({d.kind, listed->Title, CloneMaterial(*listed), CloneMaterial(*d.material)});
    }
    return differing;
}

// Documents written before double windows and double glasses travelled hold a plain entry in their
// place: one that is the same as far as it goes must not take the place of the list's double entry.
bool KeepsListedEntry(const TDocumentMaterial& d, const TMaterial& listed)
{
    // True only for an entry marked as the same whose class differs from a double window or double
    // glass listed under its name.
    const TMaterialClass c = listed.Class();
    return d.isSameAsListed && d.material->Class() != c &&
           (c == TMaterialClass::DoubleWindow || c == TMaterialClass::DoubleWindowGlass);
}

// A name missing from its list is inserted at the front, so new entries A then B end up in the
// order B, A. A listed name is replaced in place, at the position Remove reports, only when
// replacing without the duplication check. With the check, CheckMaterialDuplication has already
// made sure the entries agree. Document entries are moved out, so `read` holds null materials
// afterwards.
void MergeMaterials(TAllMaterialDatabase& db, std::vector<TDocumentMaterial>& read, bool replace, bool check)
{
    for (TDocumentMaterial& d : read) {
        TMaterialDatabase* list = db.GetPartMaterialDB(d.kind);
        if (!list)
            continue;
        const TMaterial* listed = list->GetMaterial(d.material->Title);
        if (!listed) {
            list->Insert(0, std::move(d.material));
        } else if (replace && !check && !KeepsListedEntry(d, *listed)) {
            const int position = list->Remove(d.material->Title);
            list->Insert(position, std::move(d.material));
        }
    }
}

// ---- document text ----------------------------------------------------------------------------

// The UTF-16 form a document's first bytes show ("UTF-16LE" or "UTF-16BE"), by its byte order
// mark or by the zero byte beside its first "<"; empty for any other text.
std::string Utf16Form(std::string_view bytes)
{
    // A byte order mark decides first. Without one, "<" followed by a zero byte means
    // little-endian, and a zero byte followed by "<" means big-endian.
    if (bytes.starts_with("\xFF\xFE") || (bytes.size() >= 2 && bytes[0] == '<' && bytes[1] == '\0'))
        return "UTF-16LE";
    if (bytes.starts_with("\xFE\xFF") || (bytes.size() >= 2 && bytes[0] == '\0' && bytes[1] == '<'))
        return "UTF-16BE";
    return {};
}

// Only the first character counts: after a UTF-8 byte order mark and leading white space it must
// be "<". Any UTF-16 form is accepted as it is.
bool LooksLikeXml(std::string_view bytes)
{
    if (!Utf16Form(bytes).empty())
        return true;
    if (bytes.starts_with("\xEF\xBB\xBF"))
        bytes.remove_prefix(3);
    const std::size_t start = bytes.find_first_not_of(" \t\r\n");
    return start != std::string_view::npos && bytes[start] == '<';
}

// The encoding named by the XML declaration at the start of `text`; empty without one.
std::string DeclaredEncoding(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos || text.substr(start, 5) != "<?xml")
        return {};
    // Without a closing "?>", find gives npos and substr clamps, so the declaration runs to the
    // end of the text.
    const std::string_view declaration = text.substr(start, text.find("?>", start) - start);
    std::size_t i = declaration.find("encoding");
    if (i == std::string_view::npos)
        return {};
    // Skips the eight letters of "encoding" and any white space; the value must follow "=" in
    // single or double quotes. For encoding = 'Shift_JIS' the result is Shift_JIS.
    i = declaration.find_first_not_of(" \t\r\n", i + 8);
    if (i == std::string_view::npos || declaration[i] != '=')
        return {};
    i = declaration.find_first_not_of(" \t\r\n", i + 1);
    if (i == std::string_view::npos || (declaration[i] != '"' && declaration[i] != '\''))
        return {};
    const std::size_t end = declaration.find(declaration[i], i + 1);
    if (end == std::string_view::npos)
        return {};
    return std::string(declaration.substr(i + 1, end - i - 1));
}

// The document as UTF-8, read in the encoding it shows: UTF-16 by its first bytes, otherwise the
// encoding its declaration names (UTF-8 without one). A UTF-8 text is handed back as it came.
std::string DocumentTextAsUtf8(std::string bytes, const std::filesystem::path& file)
{
    // `text` views into `bytes`; `bytes` is changed only at the return, where `text` is no longer
    // read.
    std::string_view text = bytes;
    std::string encoding = Utf16Form(text);
    if (!encoding.empty()) {
        // A UTF-16 byte order mark is dropped, while a form detected from a leading "<" keeps all
        // its bytes.
        if (text.starts_with("\xFF\xFE") || text.starts_with("\xFE\xFF"))
            text.remove_prefix(2);
    } else {
        const bool byteOrderMark = text.starts_with("\xEF\xBB\xBF");
        if (byteOrderMark)
            text.remove_prefix(3);
        encoding = DeclaredEncoding(text);
        std::string upper;
        for (const char c : encoding)
            upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
        // The name is compared in upper case, so "utf-8" and "Utf8" both count as UTF-8; such a
        // text is returned without conversion, minus its byte order mark.
        if (upper.empty() || upper == "UTF-8" || upper == "UTF8") {
            if (byteOrderMark)
                bytes.erase(0, 3);
            return bytes;
        }
    }
    std::string utf8;
    try {
        // Any other name goes to TryEncodingToUtf8. A false return gives a message naming the
        // encoding, and an EConvertError is passed on with the file path in front.
        if (TryEncodingToUtf8(text, encoding, utf8))
            return utf8;
    } catch (const EConvertError& e) {
        throw EFileError(PathText(file) + ": " + e.what());
    }
    throw EFileError(PathText(file) + ": 文字コード「" + encoding + "」として読めないバイトがあります");
}

[[noreturn]] void ThrowNotBuildingFile(const std::filesystem::path& path)
{
    throw EFileError(NotReadableFileMessage(path));
}

// Parses a document text into `parsed`, in the encoding the text shows; `file` names it in messages.
void ParseDocumentText(TParsedBuildingDocument& parsed, std::string documentText, const std::filesystem::path& file)
{
    // The parser works in this text (it outlives the tree) rather than in a copy of it.
    parsed.Text = DocumentTextAsUtf8(std::move(documentText), file);
    std::string& utf8 = parsed.Text;
    // A clean document text needs no look at every parsed text (the parser changes the copy).
    const bool clean = HasOnlyXmlCharacters(utf8);
    const pugi::xml_parse_result result =
        parsed.Document.load_buffer_inplace(utf8.data(), utf8.size(), pugi::parse_default, pugi::encoding_utf8);
    // The message carries the parser's description and the byte offset within the UTF-8 text.
    if (!result)
        throw EFileError(PathText(file) + ": 建物データの XML が正しくありません (" + result.description() +
                         ", 位置 " + std::to_string(result.offset) + ")");
    // Only a text holding characters XML does not allow has its parsed tree checked again through
    // the reader.
    if (!clean)
        TDocumentReader(PathText(file)).CheckCharacters(parsed.Document);
}

} // namespace

// ---- TBuildingFile ----------------------------------------------------------------------------

TBuildingFile::TBuildingFile() : AppVersion(ProgramVersion()) {}

std::chrono::sys_seconds TBuildingFile::Now() const
{
    // A set Clock replaces the system clock; otherwise the current time is cut down to whole
    // seconds.
    if (Clock)
        return Clock();
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
}

// Walks every part below the building and gathers the names its parts use for `kind`, then keeps
// each name once, in the order first met, and only if the list holds it. All returned names
// therefore resolve in the list, which SaveToText relies on when it dereferences GetMaterial. The
// kind must have a list, because `list` is dereferenced.
std::vector<std::string> CollectUsedMaterialNames(const TBuilding& building, TPartKindType kind,
                                                  const TAllMaterialDatabase& set)
{
    std::vector<std::string> names;
    const TMaterialDatabase& list = *set.GetPartMaterialDB(kind);
    const TMaterialDatabase* windows = set.GetPartMaterialDB(TPartKindType::pkWindow);
    ForEachPartBelow(building, [&](const TBasePart& part) {
        switch (kind) {
        case TPartKindType::pkWindowGlass:
            // A window adds its own glass and, when its window material is a specification, that
            // material's glass; without a window list only its own glass is added.
            if (const auto* w = dynamic_cast<const TWindowPart*>(&part)) {
                AddName(names, w->GlassKind);
                // A window of a window specification is calculated with its design's glass.
                const auto* m = windows ? dynamic_cast<const TWindowMaterial*>(windows->GetMaterial(w->MaterialName))
                                        : nullptr;
                if (m && m->IsSpecification)
                    AddName(names, m->GlassKind);
            }
            break;
        case TPartKindType::pkWindow:
            if (const auto* w = dynamic_cast<const TWindowPart*>(&part)) {
                AddName(names, w->MaterialName);
                const auto* m = dynamic_cast<const TWindowMaterial*>(list.GetMaterial(w->MaterialName));
                // A window specification also brings along the name in its Insulation field.
                if (m && m->IsSpecification)
                    AddName(names, m->Insulation);
            }
            break;
        case TPartKindType::pkUnfloor:
            AddUnfloorNames(names, part, list);
            break;
        default:
            // Other kinds take only parts of that kind, plus the layer materials of their plane
            // material.
            if (const auto* p = dynamic_cast<const TPart*>(&part); p && part.PartKind == kind) {
                AddName(names, p->MaterialName);
                AddLayerNames(names, list.GetMaterial(p->MaterialName));
            }
            break;
        }
    });
    std::vector<std::string> used;
    std::set<std::string> seen;
    // A double window or double glass is made of two entries of its list: they travel with it.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const TMaterial* entry = list.GetMaterial(names[i]);
        if (!entry || !seen.insert(names[i]).second)
            continue;
        used.push_back(names[i]);
        if (const auto* twin = dynamic_cast<const TDoubleWindowMaterial*>(entry)) {
            AddName(names, twin->OutsideWindow);
            AddName(names, twin->InsideWindow);
        } else if (const auto* glass = dynamic_cast<const TDoubleWindowGlassMaterial*>(entry)) {
            AddName(names, glass->OutsideWindow);
            AddName(names, glass->InsideWindow);
        }
    }
    return used;
}

std::string TBuildingFile::SaveToText()
{
    // Both targets must be set; no text is built without them.
    if (!Building || !AllMaterialDB)
        throw EKalvoraError("保存する建物または材料がありません");
    // A file the reader would refuse is never written.
    if (Building->Height() > kMaxPartDepth)
        throw EKalvoraError(kPartTooDeepMessage);
    pugi::xml_document doc;
    pugi::xml_node declaration = doc.append_child(pugi::node_declaration);
    declaration.append_attribute("version").set_value("1.0");
    declaration.append_attribute("encoding").set_value("UTF-8");
    pugi::xml_node top = doc.append_child(kApplicationTitle);

    pugi::xml_node information = top.append_child("FileInfo").append_child("Information");
    PutS(information, "Version", kDocumentVersion);
    PutS(information, "Application", kApplicationTitle);
    PutS(information, "Company", kMakerName);
    PutS(information, "URL", kProductUrl);
    PutS(information, "Number", kApplicationId);
    // With IsChangeProperty the file data is fresh: this program's version, a name derived from
    // FileName and the current time. Otherwise it is copied from CompanyInfo; with neither, the
    // Information element gets none of these three attributes.
    if (IsChangeProperty) {
        PutS(information, "AppVersion", AppVersion);
        PutS(information, "FileName", RecordedFileName(PathText(FileName)));
        PutD(information, "Modified", Now());
    } else if (CompanyInfo) {
        PutS(information, "AppVersion", CompanyInfo->AppVersion);
        PutS(information, "FileName", RecordedFileName(CompanyInfo->FileName));
        PutD(information, "Modified", CompanyInfo->Modified);
    }

    pugi::xml_node company = top.append_child("Company");
    // Company fields come from AppData, or from the shared settings when it is null. Without
    // IsChangeProperty and CompanyInfo the Company element stays empty, which ReadCompany reads as
    // no company data.
    if (IsChangeProperty)
        WriteCompanyFromSettings(company, AppData ? AppData : TAppCommonData::AppData());
    else if (CompanyInfo)
        WriteCompanyFromInfo(company, *CompanyInfo);
    // Home data is written whenever CompanyInfo is set, in both branches above.
    if (CompanyInfo)
        WriteHomeData(company, *CompanyInfo);

    WritePartElement(top.append_child("Root"), *Building);

    AllMaterialDB->SetPlaneMaterialConduction();
    pugi::xml_node lists = top.append_child("Material").append_child("材料");
    // Each kind element is appended even when its list is missing, so all eight kind elements are
    // always written.
    for (const TDocumentMaterialKind& k : DocumentMaterialKinds) {
        pugi::xml_node kindElement = lists.append_child(k.element);
        const TMaterialDatabase* list = AllMaterialDB->GetPartMaterialDB(k.kind);
        if (!list)
            continue;
        int position = 0;
        for (const std::string& name : CollectUsedMaterialNames(*Building, k.kind, *AllMaterialDB))
            WriteMaterialElement(kindElement, *list->GetMaterial(name), position++);
    }

    std::ostringstream out;
    // Tab indentation and UTF-8 output, matching the declaration added above.
    doc.save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    return out.str();
}

void TBuildingFile::Save(TBuildingFileForm form)
{
    // The text is built first, so a failure in SaveToText leaves the file on disk untouched.
    const std::string text = SaveToText();
    if (form == TBuildingFileForm::PlainXml)
        WriteFileAtomically(FileName, text, WriteTarget);
    else
        WriteBuildingContainer(FileName, text, WriteTarget);
}

void TBuildingFile::Load()
{
    // ReadBuildingDocumentText accepts either a container or plain XML.
    ReadDocument(ReadBuildingDocumentText(FileName));
}

void TBuildingFile::LoadFromText(std::string_view documentText)
{
    ReadDocument(std::string(documentText));
}

// Takes a document that is already parsed, such as one from ParseBuildingFile, so the text is not
// read or parsed again.
void TBuildingFile::Load(const TParsedBuildingDocument& document)
{
    CheckTargets();
    ReadParsed(document);
}

// Building may be null only when materials alone are loaded.
void TBuildingFile::CheckTargets() const
{
    if (!AllMaterialDB)
        throw EKalvoraError("材料の一覧が指定されていません");
    if (!IsLoadOnlyMaterial && !Building)
        throw EKalvoraError("読み込み先の建物が指定されていません");
}

void TBuildingFile::ReadDocument(std::string documentText)
{
    CheckTargets();
    TParsedBuildingDocument parsed;
    ParseDocumentText(parsed, std::move(documentText), FileName);
    ReadParsed(parsed);
}

// Reads the part tree alone. ReadContent gets no info pointer, so company data is skipped, and the
// material lists are not touched.
void TBuildingFile::LoadParts(const TParsedBuildingDocument& document)
{
    if (!IsLoadOnlyMaterial && !Building)
        throw EKalvoraError("読み込み先の建物が指定されていません");
    if (CompanyInfo)
        throw EKalvoraError("会社情報は材料と一緒に読み込んでください");
    ReadContent(document, nullptr);
}

// DifferingMaterials is cleared first, so a failed load leaves it empty. The differences are found
// before MergeMaterials, which moves the document entries and changes the lists, and they are
// stored only after the merge has succeeded.
void TBuildingFile::LoadMaterials(const TParsedBuildingDocument& document)
{
    if (!AllMaterialDB)
        throw EKalvoraError("材料の一覧が指定されていません");
    TDocumentReader reader(PathText(FileName));
    reader.SetParsedText(document.Text);
    DifferingMaterials.clear();
    std::vector<TDocumentMaterial> read = ReadMaterials(reader, document.Document.document_element().child("Material"));
    // The duplication check runs only when replacing, and it throws before any list is changed.
    if (IsMaterialReplace && IsCheckMaterialDuplication)
        CheckMaterialDuplication(*AllMaterialDB, read);
    std::vector<TDifferingMaterial> differing = CompareWithLists(*AllMaterialDB, read);
    MergeMaterials(*AllMaterialDB, read, IsMaterialReplace, IsCheckMaterialDuplication);
    DifferingMaterials = std::move(differing);
}

// Runs the same comparison as LoadMaterials without changing the lists or DifferingMaterials.
std::vector<TDifferingMaterial> TBuildingFile::FindDifferingMaterials(const TParsedBuildingDocument& document) const
{
    if (!AllMaterialDB)
        throw EKalvoraError("材料の一覧が指定されていません");
    TDocumentReader reader(PathText(FileName));
    reader.SetParsedText(document.Text);
    std::vector<TDocumentMaterial> read = ReadMaterials(reader, document.Document.document_element().child("Material"));
    return CompareWithLists(*AllMaterialDB, read);
}

void TBuildingFile::ReadParsed(const TParsedBuildingDocument& document)
{
    // Company data is read into this local TCompanyInfo and is copied to CompanyInfo only after
    // the parts and the materials have been read without throwing.
    TCompanyInfo info;
    ReadContent(document, CompanyInfo ? &info : nullptr);
    LoadMaterials(document);
    if (CompanyInfo)
        *CompanyInfo = std::move(info);
}

void TBuildingFile::ReadContent(const TParsedBuildingDocument& document, TCompanyInfo* info)
{
    TDocumentReader reader(PathText(FileName));
    reader.SetParsedText(document.Text);
    const pugi::xml_node top = document.Document.document_element();
    const pugi::xml_node fileInfo = top.child("FileInfo");
    const pugi::xml_node company = top.child("Company");
    const pugi::xml_node root = top.child("Root");
    const pugi::xml_node materials = top.child("Material");
    // A top element with none of the four known children is not taken as a building document and
    // gets the not-readable message for the file's kind.
    if (!fileInfo && !company && !root && !materials)
        ThrowNotBuildingFile(FileName);

    if (info) {
        *info = *CompanyInfo;
        ReadFileInfo(reader, fileInfo, *info);
        // Today's local date becomes the default for a missing 説明書作成日.
        ReadCompany(reader, company, *info, LocalDate(Now()));
    }
    if (!IsLoadOnlyMaterial) {
        // Root and its 部位 element are required only when parts are read; a missing one is reported
        // through the reader's Fail.
        if (!root)
            reader.Fail(top, "に要素「Root」がありません");
        const pugi::xml_node buildingElement = root.child("部位");
        if (!buildingElement)
            reader.Fail(root, "に要素「部位」がありません");
        ReadBuildingElement(reader, buildingElement, *Building);
    }
}

// ---- free functions ---------------------------------------------------------------------------

TBuildingFileForm BuildingFileFormOf(const std::filesystem::path& path)
{
    // Reads at most the magic's eight bytes. A shorter file or one that cannot be opened gives
    // fewer bytes, which do not match, so it counts as plain XML.
    std::ifstream in(path, std::ios::binary);
    std::string head(kBuildingContainerMagic.size(), '\0');
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    head.resize(static_cast<std::size_t>(in.gcount()));
    return HasBuildingContainerMagic(head) ? TBuildingFileForm::Container : TBuildingFileForm::PlainXml;
}

std::string ReadBuildingDocumentText(const std::filesystem::path& path)
{
    // A container is opened and checked. Any other file must look like XML by its first character
    // and is returned unchanged, for ParseDocumentText to convert; everything else is refused.
    std::string bytes = ReadFileBytes(path);
    if (HasBuildingContainerMagic(bytes))
        return OpenBuildingDocument(bytes, path);
    if (LooksLikeXml(bytes))
        return bytes;
    ThrowNotBuildingFile(path);
}

std::unique_ptr<TParsedBuildingDocument> ParseBuildingFile(const std::filesystem::path& path)
{
    auto parsed = std::make_unique<TParsedBuildingDocument>();
    ParseDocumentText(*parsed, ReadBuildingDocumentText(path), path);
    return parsed;
}

void LoadBuildingFile(const std::filesystem::path& path, std::unique_ptr<TBuilding>& building,
                      TAllMaterialDatabase& allMaterialDB, TCompanyInfo* companyInfo)
{
    // The document is read into a fresh building, so `building` is replaced only when loading
    // succeeds; the material lists in allMaterialDB are changed by the load itself.
    auto fresh = std::make_unique<TBuilding>();
    TBuildingFile file;
    file.FileName = path;
    file.Building = fresh.get();
    file.AllMaterialDB = &allMaterialDB;
    file.CompanyInfo = companyInfo;
    file.Load();
    building = std::move(fresh);
}

void CheckBuildingDocument(std::string_view documentText, const std::filesystem::path& name)
{
    // Loads the text into a throwaway building, material set and company info, so the check
    // changes nothing of the caller's; any problem comes out as the exception that the load
    // throws.
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    TBuilding building;
    TCompanyInfo info;
    TBuildingFile file;
    file.FileName = name;
    file.Building = &building;
    file.AllMaterialDB = &set;
    file.CompanyInfo = &info;
    file.LoadFromText(documentText);
}

void TakeCompanyDefaults(const TAppData& settings, TCompanyInfo& info)
{
    // Copies both field groups; the note and the house data are not part of the settings.
    for (std::span<const TCompanyField> fields : kCompanyFieldGroups)
        for (const TCompanyField& f : fields)
            info.*f.info = settings.*f.setting;
}

void StoreCompanyDefaults(const TCompanyInfo& info, TAppData& settings)
{
    for (std::span<const TCompanyField> fields : kCompanyFieldGroups)
        for (const TCompanyField& f : fields)
            settings.*f.setting = info.*f.info;
}

} // namespace kalvora
