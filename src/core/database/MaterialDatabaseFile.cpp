/*
 * Reads and writes a part kind's list files as CP932 text, one material per line after a header
 * line, and tags every failure on a line with the file name and line number. The base class
 * supplies file naming, decoding, field parsing and the write cycle. The door and window classes
 * supply only how a line becomes a material and back. A write takes the data-folder lock and first
 * merges any changes made to the files on disk since this list last read or wrote them. It then
 * encodes every file before writing any, and records what was written as the list's file state for
 * the next write.
 */
#include "database/MaterialDatabaseFile.h"

#include "base/Cp932.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowMaterial.h"

#include <algorithm>

namespace kalvora {

namespace {

// Builds the message prefix that names the file and the line, counted from 1.
std::string LinePrefix(const std::filesystem::path& path, std::size_t lineNumber)
{
    return PathText(path) + " の " + std::to_string(lineNumber) + " 行目: ";
}

// Gives the byte length of the UTF-8 sequence a lead byte starts: 0x41 gives 1 and 0xE3 gives 3. A
// continuation byte or an invalid byte counts as 1, so a walk over the text always moves forward.
std::size_t Utf8CharLength(unsigned char lead)
{
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    return 1;
}

const char* const kDoorWindowHeader[] = {"材料", "熱貫流率"};

std::string HeatTransferHeader()
{
    return std::string(kDoorWindowHeader[0]) + "\t" + kDoorWindowHeader[1];
}

} // namespace

// A kind without a list file maps to an empty name, which GetFileName turns into an EFileError.
std::string TMaterialDatabaseFile::BaseFileName(TPartKindType kind)
{
    switch (kind) {
    case TPartKindType::pkWall: return "Wall";
    case TPartKindType::pkWindow: return "Window";
    case TPartKindType::pkDoor: return "Door";
    case TPartKindType::pkCeiling: return "Ceiling";
    case TPartKindType::pkRoof: return "Roof";
    case TPartKindType::pkFloor: return "Floor";
    case TPartKindType::pkUnfloor: return "Unfloor";
    default: return "";
    }
}

std::filesystem::path TMaterialDatabaseFile::GetFileName() const
{
    const std::string base = BaseFileName(FPartKind);
    if (base.empty())
        throw EFileError("この部位の種類には材料データベースファイルがありません: " + GetPartKindName(FPartKind));
    return FPath / (base + ".txt");
}

TMaterialDatabase& TMaterialDatabaseFile::Database() const
{
    // Every reader and writer goes through this, so using the file object before a list is set
    // raises logic_error instead of reading through a null pointer.
    if (!MaterialDatabase)
        throw std::logic_error("材料データベースファイルに材料リストが設定されていません");
    return *MaterialDatabase;
}

std::vector<std::string> TMaterialDatabaseFile::ReadRawLines(const std::filesystem::path& path)
{
    return SplitLines(ReadFileBytes(path));
}

std::string TMaterialDatabaseFile::DecodeLine(const std::filesystem::path& path, std::size_t lineNumber,
                                              const std::string& raw)
{
    std::string utf8;
    // Lines are decoded one at a time, so an unreadable byte is reported with its own line number.
    if (!TryCp932ToUtf8(raw, utf8))
        throw EFileError(LinePrefix(path, lineNumber) + "シフトJIS (コードページ932) として読めない文字があります");
    return utf8;
}

// Runs the step and rethrows each known error as the same type with the line prefix, so callers
// that catch a particular type still catch it. Other exceptions pass through unchanged.
void TMaterialDatabaseFile::AtLine(const std::filesystem::path& path, std::size_t lineNumber,
                                   const std::function<void()>& step)
{
    try {
        step();
    } catch (const EConvertError& e) {
        throw EConvertError(LinePrefix(path, lineNumber) + e.what());
    } catch (const EDuplicateKey& e) {
        throw EDuplicateKey(LinePrefix(path, lineNumber) + e.what());
    } catch (const EKeyNotFound& e) {
        throw EKeyNotFound(LinePrefix(path, lineNumber) + e.what());
    } catch (const EFileError& e) {
        throw EFileError(LinePrefix(path, lineNumber) + e.what());
    } catch (const EKalvoraError& e) {
        throw EKalvoraError(LinePrefix(path, lineNumber) + e.what());
    }
}

void TMaterialDatabaseFile::ReadMainFile(const std::function<void(const std::string&)>& header, bool markersOnly)
{
    const std::filesystem::path path = GetFileName();
    const std::vector<std::string> raw = ReadRawLines(path);
    TMaterialDatabase& list = Database();
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // Line numbers count from 1. The first line always goes to the header callback rather than
        // to CreateMaterial, even when it is empty.
        const std::string line = DecodeLine(path, i + 1, raw[i]);
        if (i == 0) {
            header(line);
            continue;
        }
        // Lines that define no material (empty, or without a marker where the format has markers)
        // are skipped rather than refused: hand-edited files and older versions may hold them, and
        // nothing of the list is lost by passing over them.
        if (line.empty())
            continue;
        if (markersOnly && line[0] != '@' && line[0] != '$')
            continue;
        // A duplicate title raised by Add reaches the caller with this line's number.
        AtLine(path, i + 1, [&] { list.Add(CreateMaterial(line)); });
    }
}

std::vector<std::string> TMaterialDatabaseFile::EntryLines(const TMaterial& material)
{
    std::string line;
    SetMaterialStrings(material, line);
    return {std::move(line)};
}

void TMaterialDatabaseFile::RecordFileState()
{
    RecordFileState(FileLines());
}

void TMaterialDatabaseFile::RecordFileState(const TFileLines& lines)
{
    // Stamps every written file, then keeps the titles in list order and each entry's text, built
    // from its EntryLines with a newline after each, so a later write can tell what changed on
    // either side.
    auto state = std::make_shared<TListFileState>();
    for (const auto& [path, fileLines] : lines)
        state->Files.push_back(TFileStamp::Of(path));
    for (const auto& material : Database().Materials()) {
        state->Names.push_back(material->Title);
        std::string text;
        for (const std::string& line : EntryLines(*material))
            text += line + '\n';
        state->Texts.emplace(material->Title, std::move(text));
    }
    Database().FileState = std::move(state);
}

std::vector<std::string> TMaterialDatabaseFile::CatchUpWithFiles()
{
    TMaterialDatabase& list = Database();
    // The state speaks of the files it was taken from; a list written elsewhere (a copy into
    // another folder) has nothing to catch up with there.
    if (!list.FileState || list.FileState->Files.empty() || list.FileState->Files.front().Path != GetFileName() ||
        !list.FileState->IsChangedOnDisk())
        return {};
    // Files that are gone hold nothing to keep: the list is written as it is.
    std::error_code ec;
    if (std::none_of(list.FileState->Files.begin(), list.FileState->Files.end(),
                     [&](const TFileStamp& file) { return std::filesystem::exists(file.Path, ec); }))
        return {};
    // The files as they are now, read by this same reader into a list of their own.
    TMaterialDatabase current;
    // Read fills whatever list MaterialDatabase points at. It is pointed at a scratch list for the
    // read and set back on both paths; without the restore on failure it would be left pointing at
    // the destroyed local.
    MaterialDatabase = &current;
    try {
        Read();
    } catch (...) {
        MaterialDatabase = &list;
        throw;
    }
    MaterialDatabase = &list;
    // The merge compares the recorded state, the edited list and the files as read now, using the
    // same entry text that RecordFileState records. Its notes come after a leading note that names
    // the file.
    std::vector<std::string> notes = MergeListChange(*list.FileState, list, current, [this](const TMaterial& material) {
        std::string text;
        for (const std::string& line : EntryLines(material))
            text += line + '\n';
        return text;
    });
    notes.insert(notes.begin(), "材料のファイルが他のカルボラで変更されていたため、読み込み直してから変更を保存しました: " +
                                    PathText(GetFileName()));
    return notes;
}

std::vector<std::string> TMaterialDatabaseFile::Write()
{
    const TDataFolderWriteLock folderLock(Path());
    // The catch-up finishes under the lock before the lines are built. The same lines are then
    // written and recorded, so the recorded state matches the files.
    std::vector<std::string> notes = CatchUpWithFiles();
    const TFileLines lines = FileLines();
    WriteFiles(lines);
    RecordFileState(lines);
    return notes;
}

void TMaterialDatabaseFile::WriteFiles(const TFileLines& files)
{
    // Every file is encoded before any is written, so text that CP932 cannot hold raises with its
    // file and line before the disk is touched.
    std::vector<std::pair<std::filesystem::path, std::string>> encoded;
    for (const auto& [path, lines] : files) {
        std::string bytes;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            try {
                bytes += Utf8ToCp932(lines[i]);
            } catch (const EConvertError& e) {
                throw EFileError(LinePrefix(path, i + 1) + e.what());
            }
            // Every line, the last one included, ends with CR LF.
            bytes += "\r\n";
        }
        encoded.emplace_back(path, std::move(bytes));
    }
    WriteFilesAtomically(encoded);
}

void TMaterialDatabaseFile::RequireFields(const std::vector<std::string>& fields, std::size_t count)
{
    if (fields.size() < count)
        throw EFileError("項目が足りません (" + std::to_string(count) + " 項目必要なところ " +
                         std::to_string(fields.size()) + " 項目です)");
}

Extended TMaterialDatabaseFile::FieldFloat(const std::string& text, const char* field)
{
    Extended value = 0;
    if (!TryTextToFloat(text, value))
        throw EConvertError(std::string(field) + " '" + text + "' は有効な数値ではありません");
    return value;
}

int TMaterialDatabaseFile::FieldInt(const std::string& text, const char* field)
{
    std::int64_t value = 0;
    // Parsed as 64-bit, so a value outside the int32 range is refused rather than wrapped.
    if (!TryTextToInt(text, value) || value < INT32_MIN || value > INT32_MAX)
        throw EConvertError(std::string(field) + " '" + text + "' は有効な整数ではありません");
    return static_cast<int>(value);
}

bool TMaterialDatabaseFile::FieldBool(const std::string& text, const char* field)
{
    bool value = false;
    if (!TryTextToBool(text, value))
        throw EConvertError(std::string(field) + " '" + text + "' は有効な真偽値ではありません");
    return value;
}

void TMaterialDatabaseFile::CheckFieldText(const std::string& text, const TMaterial& owner)
{
    // Tabs split fields and line breaks split entries, so either one inside a saved text would
    // change the file's shape on the next read.
    if (text.find_first_of("\t\r\n") != std::string::npos)
        throw EFileError("「" + owner.Title + "」: タブや改行を含む名前や分類はファイルに保存できません");
}

std::string TMaterialDatabaseFile::DropFirstChars(const std::string& text, std::size_t count)
{
    // Counts characters, not bytes: dropping 1 from "@abc" gives "abc". Asking for as many
    // characters as there are, or more, gives an empty string.
    std::size_t position = 0;
    for (std::size_t i = 0; i < count && position < text.size(); ++i)
        position += Utf8CharLength(static_cast<unsigned char>(text[position]));
    return position < text.size() ? text.substr(position) : std::string();
}

std::string TMaterialDatabaseFile::DropLastChar(const std::string& text)
{
    if (text.empty())
        return text;
    std::size_t position = text.size() - 1;
    // Steps back over continuation bytes to the lead byte of the last character and cuts there; a
    // one-character text becomes empty.
    while (position > 0 && (static_cast<unsigned char>(text[position]) & 0xC0) == 0x80)
        --position;
    return text.substr(0, position);
}

// ---- door file ---------------------------------------------------------------------------------

void THeatTransferMaterialDatabaseFile::Read()
{
    // Clearing first means that a failed read leaves the list holding only the entries read before
    // the failing line.
    Database().Clear();
    // The door format has a marker it never checks: whatever the first character is, it is dropped.
    ReadMainFile([](const std::string&) {}, false);
}

TMaterialDatabaseFile::TFileLines THeatTransferMaterialDatabaseFile::FileLines()
{
    // The header line is always written from the fixed column names, whatever header the file
    // held.
    std::vector<std::string> lines{HeatTransferHeader()};
    for (const auto& material : Database().Materials()) {
        std::string line;
        SetMaterialStrings(*material, line);
        lines.push_back(std::move(line));
    }
    return {{GetFileName(), std::move(lines)}};
}

std::unique_ptr<TMaterial> TMaterialDatabaseFile::HeatTransferMaterialFromFields(const std::vector<std::string>& fields)
{
    RequireFields(fields, 2);
    auto material = std::make_unique<THeatTransferMaterial>();
    material->Title = fields[0];
    material->SetHeatTransferCoefficient(FieldFloat(fields[1], "熱貫流率"));
    // The category is optional, so a line with two fields reads with the category left at its
    // default.
    if (fields.size() > 2)
        material->Category = fields[2];
    return material;
}

std::string TMaterialDatabaseFile::HeatTransferMaterialLine(char marker, const TMaterial& material)
{
    CheckFieldText(material.Title, material);
    CheckFieldText(material.Category, material);
    // The one-character marker is what CreateMaterial's DropFirstChars(Str, 1) removes again on
    // reading.
    return marker + material.Title + "\t" + FloatToText(material.HeatTransferCoefficient()) + "\t" + material.Category;
}

std::unique_ptr<TMaterial> THeatTransferMaterialDatabaseFile::CreateMaterial(const std::string& Str)
{
    return HeatTransferMaterialFromFields(SplitTabFields(DropFirstChars(Str, 1)));
}

void THeatTransferMaterialDatabaseFile::SetMaterialStrings(const TMaterial& AMaterial, std::string& Str)
{
    Str = HeatTransferMaterialLine('@', AMaterial);
}

// ---- window file -------------------------------------------------------------------------------

namespace {

// The fields after the U values: category, specification flag, insulation, glass kind, size flag,
// width and height. A frame kind may follow them.
constexpr std::size_t kWindowTailFields = 7;

} // namespace

void TWindowDatabaseFile::ReadWindowTail(TWindowMaterial& window, const std::vector<std::string>& fields,
                                         std::size_t first)
{
    window.Category = fields[first];
    window.IsSpecification = FieldBool(fields[first + 1], "窓仕様");
    window.Insulation = fields[first + 2];
    window.GlassKind = fields[first + 3];
    window.IsSize = FieldBool(fields[first + 4], "窓の大きさ指定");
    // A size that is not a number is taken as "no size given", as older files may hold any text there.
    Extended width = 0;
    // The height is read only after a numeric width, so a bad width leaves both sizes as they
    // were.
    if (TryTextToFloat(fields[first + 5], width)) {
        window.Width = width;
        Extended height = 0;
        if (TryTextToFloat(fields[first + 6], height))
            window.Height = height;
    }
    // The frame kind follows the tail; an entry written without it does not consider the frame.
    if (fields.size() > first + kWindowTailFields) {
        // A single window's tail starts at field 2, so its frame is field 9; a double window's
        // tail starts at 5, so its frame is field 12.
        const int frame = FieldInt(fields[first + kWindowTailFields], "建具の種類");
        // Checked before the cast, so no number outside the enum becomes a frame kind.
        if (frame < 0 || frame >= kWindowFrameKindCount)
            throw EConvertError("建具の種類 '" + fields[first + kWindowTailFields] + "' は 0 から " +
                                std::to_string(kWindowFrameKindCount - 1) + " の番号ではありません");
        window.FrameKind = static_cast<TWindowFrameKindType>(frame);
    }
}

void TWindowDatabaseFile::Read()
{
    Database().Clear();
    // Unlike the door file, lines after the header that have no @ or $ marker are skipped.
    ReadMainFile([](const std::string&) {}, true);
}

std::unique_ptr<TMaterial> TWindowDatabaseFile::CreateMaterial(const std::string& Str)
{
    const std::vector<std::string> fields = SplitTabFields(DropFirstChars(Str, 1));
    // The marker decides the class. The fields were split after the first character, whichever
    // marker it was.
    if (!Str.empty() && Str[0] == '$') {
        // The title, the two member names and the two member U values come before the tail, so at
        // least 5 + 7 = 12 fields are needed.
        RequireFields(fields, 5 + kWindowTailFields);
        auto window = std::make_unique<TDoubleWindowMaterial>();
        window->Title = fields[0];
        window->OutsideWindow = fields[1];
        window->InsideWindow = fields[2];
        // A member U that is not a number stays 0 (with the one after it); the list dialog and the
        // calculation refresh both from the named windows anyway.
        Extended u = 0;
        if (TryTextToFloat(fields[3], u)) {
            window->OutsideWindowHeatTransfer = u;
            if (TryTextToFloat(fields[4], u))
                window->InsideWindowHeatTransfer = u;
        }
        ReadWindowTail(*window, fields, 5);
        return window;
    }
    if (Str.empty() || Str[0] != '@')
        throw EFileError("行の先頭が「@」でも「$」でもありません");
    // The title and U come before the tail, so at least 2 + 7 = 9 fields are needed.
    RequireFields(fields, 2 + kWindowTailFields);
    auto window = std::make_unique<TWindowMaterial>();
    window->Title = fields[0];
    window->SetHeatTransferCoefficient(FieldFloat(fields[1], "熱貫流率"));
    ReadWindowTail(*window, fields, 2);
    return window;
}

void TWindowDatabaseFile::SetMaterialStrings(const TMaterial& AMaterial, std::string& Str)
{
    // A default window supplies the tail fields for an entry that is not a window, so any entry
    // still writes a full window line.
    static const TWindowMaterial kNoWindowValues;
    auto* window = dynamic_cast<const TWindowMaterial*>(&AMaterial);
    const TWindowMaterial& tail = window ? *window : kNoWindowValues;
    // Every free text is checked before any part of the line is built, so a refused entry leaves
    // Str unchanged.
    for (const std::string* text : {&AMaterial.Title, &AMaterial.Category, &tail.Insulation, &tail.GlassKind})
        CheckFieldText(*text, AMaterial);
    if (auto* doubleWindow = dynamic_cast<const TDoubleWindowMaterial*>(&AMaterial)) {
        CheckFieldText(doubleWindow->OutsideWindow, AMaterial);
        CheckFieldText(doubleWindow->InsideWindow, AMaterial);
        Str = "$" + AMaterial.Title + "\t" + doubleWindow->OutsideWindow + "\t" + doubleWindow->InsideWindow + "\t" +
              FloatToText(doubleWindow->OutsideWindowHeatTransfer) + "\t" +
              FloatToText(doubleWindow->InsideWindowHeatTransfer) + "\t";
    } else {
        Str = "@" + AMaterial.Title + "\t" + FloatToText(AMaterial.HeatTransferCoefficient()) + "\t";
    }
    Str += AMaterial.Category + "\t" + BoolToText(tail.IsSpecification) + "\t" + tail.Insulation + "\t" +
           tail.GlassKind + "\t" + BoolToText(tail.IsSize) + "\t" + FloatToText(tail.Width) + "\t" +
           FloatToText(tail.Height);
    // Written only where the frame counts, so that a file without frames reads as it always has.
    if (tail.FrameKind != TWindowFrameKindType::wfkNotConsidered)
        Str += "\t" + IntToText(static_cast<int>(tail.FrameKind));
}

} // namespace kalvora
