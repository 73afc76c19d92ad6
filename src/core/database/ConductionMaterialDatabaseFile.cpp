/*
 * Reads and writes a conduction-material database kept in two text files: a main file of single
 * materials and a group file of design specifications. Read clears the database, reads the group
 * file first when FIsMaterialGroupRead is set, then reads the main file; the third field of the
 * main file's header sets FDBVersion. In the group file a record starts at a line beginning "@["
 * or "@{". ReadGroupFile gathers the record's lines, and RecordReader turns them into a plane,
 * multiple or unfloor specification by fixed line positions. Writing is the reverse: FileLines
 * sends TPlaneMaterial entries through WriteGroupStrings to the group file and all others to the
 * main file.
 */
#include "database/ConductionMaterialDatabaseFile.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/TextFile.h"
#include "materials/ConductionMaterial.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/MaterialUtils.h"
#include "materials/MultipleMaterial.h"
#include "materials/UnfloorDesignMaterial.h"

namespace kalvora {

namespace {

bool BeginsRecord(const std::string& line)
{
    // Every group-file line carries a leading "@". Once it is dropped, the first line of a record
    // reads "[...", "[[..." or "{[...".
    return line.starts_with("@[") || line.starts_with("@{");
}

} // namespace

// Reads one record of the group file. Errors carry the line of the file when the record came from
// one (the reader sets FirstLine), else the line within the record.
class TConductionMaterialDatabaseFile::RecordReader {
public:
    RecordReader(TConductionMaterialDatabaseFile& file, const std::vector<std::string>& lines)
        : File(file), Lines(lines)
    {
    }

    // The first line, with its "@" already removed, chooses the kind: "[[" gives a multiple, "{["
    // gives an unfloor, and anything else gives a plane specification.
    std::unique_ptr<TMaterial> Read()
    {
        if (Lines.empty())
            throw EFileError("設計仕様のレコードが空です");
        if (Lines[0].starts_with("[["))
            return ReadMultiple();
        if (Lines[0].starts_with("{["))
            return ReadUnfloor();
        return ReadPlane();
    }

private:
    TConductionMaterialDatabaseFile& File;
    const std::vector<std::string>& Lines;

    template <typename Step>
    void At(std::size_t index, Step step)
    {
        // Checked first so that a record cut short reports its own error instead of reading past
        // the end.
        if (index >= Lines.size())
            throw EFileError(RecordLineText(index) + "設計仕様のレコードが途中で終わっています");
        // FRecordPath is empty when the record did not come through ReadGroupFile. Errors then
        // keep their type and gain the position within the record.
        if (File.FRecordPath.empty()) {
            try {
                step(Lines[index]);
            } catch (const EConvertError& e) {
                throw EConvertError(RecordLineText(index) + e.what());
            } catch (const EFileError& e) {
                throw EFileError(RecordLineText(index) + e.what());
            }
            return;
        }
        // FRecordFirstLine is the one-based file line of the record's first line, so index k maps
        // to file line FRecordFirstLine + k.
        AtLine(File.FRecordPath, File.FRecordFirstLine + index, [&] { step(Lines[index]); });
    }

    std::string RecordLineText(std::size_t index) const
    {
        if (!File.FRecordPath.empty())
            return PathText(File.FRecordPath) + " の " + std::to_string(File.FRecordFirstLine + index) + " 行目: ";
        return "設計仕様のレコードの " + std::to_string(index + 1) + " 行目: ";
    }

    // Line 1 of a record: the title between `prefixChars` leading characters and one trailing
    // character, then the category.
    void ReadHead(TMaterial& material, std::size_t prefixChars, bool singleFieldIsWholeLine)
    {
        // With prefixChars 2, "[[Wall]\tOuter" splits into "[[Wall]" and "Outer"; dropping two
        // leading characters and one trailing character leaves title "Wall" and category "Outer".
        At(0, [&](const std::string& line) {
            const std::vector<std::string> fields = SplitTabFields(line);
            // singleFieldIsWholeLine is true only for plane records; a plane line without a
            // category then takes its title from the whole line.
            if (fields.size() >= 2 || !singleFieldIsWholeLine) {
                material.Title = DropLastChar(DropFirstChars(fields[0], prefixChars));
                if (fields.size() >= 2)
                    material.Category = fields[1];
            } else {
                material.Title = DropLastChar(DropFirstChars(line, prefixChars));
            }
        });
    }

    std::unique_ptr<TMaterial> ReadPlane()
    {
        auto plane = std::make_unique<TPlaneMaterial>();
        ReadHead(*plane, 1, true);
        At(1, [&](const std::string& line) {
            // Index 1 holds the section count. A record of 5 lines can hold at most 3 sections,
            // and At(1) has already proved the record has at least 2 lines, so Lines.size() - 2
            // cannot wrap.
            const int number = FieldInt(line, "区分の数");
            if (number < 0)
                throw EConvertError("区分の数 " + line + " は負の数です");
            // Each section takes one line; a larger count than the record holds is a cut record,
            // found here before any section is made.
            if (static_cast<std::size_t>(number) > Lines.size() - 2)
                throw EFileError("区分の数 " + line + " に対して設計仕様のレコードの行が足りません");
            plane->SetNumber(number);
        });
        // The loop follows ChildList as SetNumber left it, reading one line per section from index
        // 2.
        for (std::size_t i = 0; i < plane->ChildList.size(); ++i) {
            At(2 + i, [&](const std::string& line) {
                // A section line holds a title, an area ratio and an optional "+"-joined layer
                // list; an empty third field leaves the section without layers.
                const std::vector<std::string> fields = SplitTabFields(line);
                RequireFields(fields, 2);
                TLayerMaterial& section = *plane->ChildList[i];
                section.Title = fields[0];
                plane->AreaCoefficient[i] = FieldFloat(fields[1], "面積比率");
                if (fields.size() > 2 && !fields[2].empty())
                    for (const std::string& layerText : SplitFields(fields[2], '+'))
                        section.ChildList.push_back(ReadLayer(layerText));
            });
        }
        return plane;
    }

    // "name[thickness,λ]" or "name[thickness,λ,flag,ratio]".
    static std::unique_ptr<TMaterial> ReadLayer(const std::string& text)
    {
        const std::size_t open = text.find('[');
        // The layer text must end in "]"; its values are the text between the first "[" and that
        // last character.
        if (open == std::string::npos || text.back() != ']')
            throw EFileError("層「" + text + "」の書式が正しくありません (名前[厚さ,熱伝導率] の形になっていません)");
        // For "Board[0.012,0.22]" the values are "0.012" and "0.22", which give thickness 0.012
        // and conductivity 0.22.
        const std::vector<std::string> values = SplitFields(text.substr(open + 1, text.size() - open - 2), ',');
        if (values.size() < 2)
            throw EFileError("層「" + text + "」の値が足りません");
        std::unique_ptr<TMaterial> layer = CreateMaterialByName(text.substr(0, open));
        auto& conduction = static_cast<TConductionMaterial&>(*layer);
        conduction.Thickness = FieldFloat(values[0], "厚さ");
        conduction.ConductionCoefficient = FieldFloat(values[1], "熱伝導率");
        // The reduction flag and ratio are read only when exactly four values are given; with
        // three values the third is not read.
        if (values.size() == 4) {
            conduction.IsReductionRatio = FieldInt(values[2], "低減率の有無") != 0;
            conduction.ReductionRatio = FieldFloat(values[3], "低減率");
        }
        // A radiation-ratio layer keeps its ratio in the thickness position, so the first value is
        // copied there as well.
        if (auto* venti = dynamic_cast<TRadiationRatioMaterial*>(layer.get()))
            venti->RadiationRatio = conduction.Thickness;
        return layer;
    }

    // "name[thickness,λ]"; an empty text is an absent component.
    static std::unique_ptr<TConductionMaterial> ReadComponent(const std::string& text)
    {
        if (text.empty())
            return nullptr;
        const std::size_t open = text.find('[');
        // Unlike ReadLayer, the values end at the first "]" after "["; any text after it is not
        // read.
        const std::size_t close = open == std::string::npos ? std::string::npos : text.find(']', open);
        if (close == std::string::npos)
            throw EFileError("部材「" + text + "」の書式が正しくありません (名前[厚さ,熱伝導率] の形になっていません)");
        const std::vector<std::string> values = SplitFields(text.substr(open + 1, close - open - 1), ',');
        if (values.size() < 2)
            throw EFileError("部材「" + text + "」の値が足りません");
        // Ownership moves from the generic pointer to a TConductionMaterial pointer.
        std::unique_ptr<TMaterial> made = CreateMaterialByName(text.substr(0, open));
        std::unique_ptr<TConductionMaterial> component(static_cast<TConductionMaterial*>(made.release()));
        component->Thickness = FieldFloat(values[0], "厚さ");
        component->ConductionCoefficient = FieldFloat(values[1], "熱伝導率");
        return component;
    }

    std::unique_ptr<TMaterial> ReadMultiple()
    {
        auto multiple = std::make_unique<TMultipleMaterial>();
        ReadHead(*multiple, 2, false);
        At(1, [&](const std::string& line) { multiple->InnerInsulation = ReadComponent(SplitTabFields(line)[0]); });
        // The pillar line at index 2 is read only when there is inner insulation. It is still a
        // line of the record, so the reads that follow keep their fixed positions.
        if (multiple->InnerInsulation) {
            At(2, [&](const std::string& line) {
                const std::vector<std::string> fields = SplitTabFields(line);
                multiple->InnerPillarMaterial = ReadComponent(fields[0]);
                // An empty pillar entry leaves the area ratio and the method unread.
                if (!multiple->InnerPillarMaterial)
                    return;
                RequireFields(fields, 3);
                multiple->InnerPillarAreaRatio = FieldFloat(fields[1], "木材熱橋比率");
                const int method = FieldInt(fields[2], "断熱工法");
                // The method must be a valid TWoodHeatBridgeType index, from 0 to
                // kWoodHeatBridgeCount - 1.
                if (method < 0 || method >= kWoodHeatBridgeCount)
                    throw EConvertError("断熱工法 " + fields[2] + " は範囲外です");
                multiple->InnerMethod = static_cast<TWoodHeatBridgeType>(method);
            });
        }
        At(3, [&](const std::string& line) {
            const std::vector<std::string> fields = SplitTabFields(line);
            multiple->OuterInsulation = ReadComponent(fields[0]);
            if (!multiple->OuterInsulation)
                return;
            RequireFields(fields, 3);
            // Written as flag text ("-1"), read as an integer: any non-zero value sets it.
            multiple->IsReductionRatio = FieldInt(fields[1], "低減率の有無") != 0;
            multiple->ReductionRatio = FieldFloat(fields[2], "低減率");
        });
        // Indexes 4 to 7 hold one component each; an empty first field leaves that component
        // absent.
        At(4, [&](const std::string& line) { multiple->StructuralPlywood = ReadComponent(SplitTabFields(line)[0]); });
        At(5, [&](const std::string& line) { multiple->StructuralMaterial = ReadComponent(SplitTabFields(line)[0]); });
        At(6, [&](const std::string& line) { multiple->InnerPanelMaterial = ReadComponent(SplitTabFields(line)[0]); });
        At(7, [&](const std::string& line) { multiple->InnerPlywood = ReadComponent(SplitTabFields(line)[0]); });
        // Called only after every component is read; this file's part kind tells it whether the
        // specification is a floor.
        multiple->CreatePlaneMaterial(File.PartKind() == TPartKindType::pkFloor);
        return multiple;
    }

    void ReadInsulationPosition(std::size_t index, bool& flag, std::string& name, Extended& thickness)
    {
        At(index, [&](const std::string& line) {
            const std::vector<std::string> fields = SplitTabFields(line);
            RequireFields(fields, 3);
            flag = FieldBool(fields[0], "断熱材の有無");
            name = fields[1];
            thickness = FieldFloat(fields[2], "厚さ");
        });
    }

    std::unique_ptr<TMaterial> ReadUnfloor()
    {
        auto unfloor = std::make_unique<TUnfloorDesignMaterial>();
        ReadHead(*unfloor, 2, false);
        At(1, [&](const std::string& line) {
            const int kind = FieldInt(line, "基礎の種類");
            // The stored kind must lie from 0 to utBetakiso.
            if (kind < 0 || kind > static_cast<int>(TUnfloorType::utBetakiso))
                throw EConvertError("基礎の種類 " + line + " は範囲外です");
            unfloor->UnfloorKind = static_cast<TUnfloorType>(kind);
        });
        // The four insulation positions are read at indexes 2 to 5, in the same order that
        // WriteGroupStrings writes them.
        ReadInsulationPosition(2, unfloor->IsKisoOutMaterial, unfloor->KisoOutMaterial, unfloor->KisoOutThickness);
        ReadInsulationPosition(3, unfloor->IsTeibanOutMaterial, unfloor->TeibanOutMaterial,
                               unfloor->TeibanOutThickness);
        ReadInsulationPosition(4, unfloor->IsTeibanInMaterial, unfloor->TeibanInMaterial, unfloor->TeibanInThickness);
        ReadInsulationPosition(5, unfloor->IsKisoInMaterial, unfloor->KisoInMaterial, unfloor->KisoInThickness);
        At(6, [&](const std::string& line) {
            const std::vector<std::string> fields = SplitTabFields(line);
            // Index 6 holds the five dimensions, in this order.
            RequireFields(fields, 5);
            unfloor->LeveeCrown = FieldFloat(fields[0], "立上り高さ");
            unfloor->TeibanHeight = FieldFloat(fields[1], "底盤の高さ");
            unfloor->KisoDepth = FieldFloat(fields[2], "基礎の深さ");
            unfloor->TeibanInWidth = FieldFloat(fields[3], "内側底盤断熱材の幅");
            unfloor->TeibanOutWidth = FieldFloat(fields[4], "外側底盤断熱材の幅");
        });
        return unfloor;
    }
};

// ---- main file ---------------------------------------------------------------------------------

std::filesystem::path TConductionMaterialDatabaseFile::GetGroupFileName() const
{
    std::string name = GetFileName().string();
    // Drops the last four characters, the extension of a name like "Mat.txt", and appends
    // "Group.txt", which gives "MatGroup.txt".
    name.resize(name.size() - 4);
    return std::filesystem::path(name + "Group.txt");
}

void TConductionMaterialDatabaseFile::Read()
{
    Database().Clear();
    // The group file is read before the main file; both add into the database that was just
    // cleared.
    if (FIsMaterialGroupRead)
        ReadGroupFile();
    ReadMainFile(
        [this](const std::string& header) {
            const std::vector<std::string> fields = SplitTabFields(header);
            std::int64_t version = 0;
            // FDBVersion changes only when the third header field parses as an integer in int
            // range; otherwise it keeps its value. FileLines writes 2 in that field.
            if (fields.size() > 2 && TryTextToInt(fields[2], version) && version >= INT32_MIN && version <= INT32_MAX)
                FDBVersion = static_cast<int>(version);
        },
        true);
}

std::unique_ptr<TMaterial> TConductionMaterialDatabaseFile::CreateMaterial(const std::string& Str)
{
    // The marker character is dropped before splitting, so fields[0] is the name; both kinds need
    // at least two fields.
    const std::vector<std::string> fields = SplitTabFields(DropFirstChars(Str, 1));
    RequireFields(fields, 2);
    if (!Str.empty() && Str[0] == '@') {
        std::unique_ptr<TMaterial> material = CreateMaterialByName(fields[0]);
        // An empty conductivity field reads as 0.
        static_cast<TConductionMaterial&>(*material).ConductionCoefficient =
            fields[1].empty() ? 0 : FieldFloat(fields[1], "熱伝導率");
        if (fields.size() > 2)
            material->Category = fields[2];
        return material;
    }
    if (!Str.empty() && Str[0] == '$')
        return HeatTransferMaterialFromFields(fields);
    throw EFileError("行の先頭が「@」でも「$」でもありません");
}

void TConductionMaterialDatabaseFile::SetMaterialStrings(const TMaterial& AMaterial, std::string& Str)
{
    Str.clear();
    if (auto* conduction = dynamic_cast<const TConductionMaterial*>(&AMaterial)) {
        CheckFieldText(AMaterial.Title, AMaterial);
        CheckFieldText(AMaterial.Category, AMaterial);
        // The line "@title\tconductivity\tcategory" is the form that CreateMaterial reads back.
        Str = "@" + AMaterial.Title + "\t" + FloatToText(conduction->ConductionCoefficient) + "\t" + AMaterial.Category;
    } else if (dynamic_cast<const THeatTransferMaterial*>(&AMaterial))
        Str = HeatTransferMaterialLine('$', AMaterial);
    else
        throw EFileError("「" + AMaterial.Title + "」はこの材料ファイルに保存できる種類の材料ではありません");
}

std::vector<std::string> TConductionMaterialDatabaseFile::EntryLines(const TMaterial& material)
{
    // A specification is written as a group record. Every line gets "@", so the first line begins
    // "@[" or "@{" for BeginsRecord, and ReadGroupFile removes that character from each line
    // again.
    if (!dynamic_cast<const TPlaneMaterial*>(&material))
        return TMaterialDatabaseFile::EntryLines(material);
    std::vector<std::string> lines = WriteGroupStrings(material);
    for (std::string& line : lines)
        line.insert(0, "@");
    return lines;
}

TMaterialDatabaseFile::TFileLines TConductionMaterialDatabaseFile::FileLines()
{
    // The third header field, 2, is what the header callback in Read parses into FDBVersion.
    std::vector<std::string> mainLines{"材料\t熱伝導率\t2"};
    std::vector<std::string> groupLines;
    for (const auto& material : Database().Materials()) {
        std::vector<std::string> lines = EntryLines(*material);
        // The same TPlaneMaterial test as in EntryLines sends each entry's lines to the file they
        // were formatted for.
        auto& target = dynamic_cast<const TPlaneMaterial*>(material.get()) ? groupLines : mainLines;
        target.insert(target.end(), std::make_move_iterator(lines.begin()), std::make_move_iterator(lines.end()));
    }
    // Both files are returned even when the group list is empty.
    return {{GetFileName(), std::move(mainLines)}, {GetGroupFileName(), std::move(groupLines)}};
}

// ---- group file --------------------------------------------------------------------------------

void TConductionMaterialDatabaseFile::ReadGroupFile()
{
    const std::filesystem::path path = GetGroupFileName();
    const std::vector<std::string> raw = ReadRawLines(path);
    TMaterialDatabase& list = Database();
    std::vector<std::string> record;
    std::size_t recordFirstLine = 0;
    auto addRecord = [&] {
        if (record.empty())
            return;
        // Set only while this record is built, so RecordReader reports file lines. Reset clears
        // them on every exit, thrown or not, so a later direct CreateGroupMaterial call reports
        // positions within the record.
        FRecordPath = path;
        FRecordFirstLine = recordFirstLine;
        struct Reset {
            TConductionMaterialDatabaseFile& file;
            ~Reset()
            {
                file.FRecordPath.clear();
                file.FRecordFirstLine = 0;
            }
        } reset{*this};
        std::unique_ptr<TMaterial> material = CreateGroupMaterial(record);
        // Errors raised while adding the material are attributed to the record's first line.
        AtLine(path, recordFirstLine, [&] { list.Add(std::move(material)); });
        record.clear();
    };
    for (std::size_t i = 0; i < raw.size(); ++i) {
        // "@", "[" and "{" are single bytes in code page 932 and never the second byte of a
        // character at the start of a line, so records are found before a line is decoded: a line
        // that does not decode then costs only its own record.
        if (BeginsRecord(raw[i])) {
            addRecord();
            // recordFirstLine is one-based; 0 means that no record has started yet.
            recordFirstLine = i + 1;
        } else if (recordFirstLine == 0) {
            // Lines ahead of the first record belong to no specification; they are passed over.
            continue;
        }
        // Each record line, the first one included, is decoded and loses its leading "@".
        record.push_back(DropFirstChars(DecodeLine(path, i + 1, raw[i]), 1));
    }
    // Flushes the last record, which no later record start closes.
    addRecord();
}

std::unique_ptr<TMaterial> TConductionMaterialDatabaseFile::CreateGroupMaterial(const std::vector<std::string>& StrList)
{
    return RecordReader(*this, StrList).Read();
}

namespace {

// A layer list is "name[values]+name[values]": "[" ends a name and "+" a layer. Anything else is
// stored as it stands.
void CheckLayerName(const std::string& name, const TMaterial& owner)
{
    if (name.find_first_of("[+\t\r\n") != std::string::npos)
        throw EFileError("「" + owner.Title + "」の層の名前「" + name +
                         "」には [ + タブ 改行 を使えないためファイルに保存できません");
}

// A component heads its own line: "[" ends its name, and a line beginning with "[" or "{" would
// start a new record (so would an empty name, written as "[values]").
void CheckComponentName(const std::string& name, const TMaterial& owner)
{
    if (name.empty() || name.starts_with("{") || name.find_first_of("[\t\r\n") != std::string::npos)
        throw EFileError("「" + owner.Title + "」の部材の名前「" + name +
                         "」は空であるか [ { タブ 改行 を含むためファイルに保存できません");
}

std::string ComponentText(const std::unique_ptr<TConductionMaterial>& component, const TMaterial& owner)
{
    // An absent component is written as an empty field, which ReadComponent reads back as null.
    if (!component)
        return "";
    CheckComponentName(component->Title, owner);
    return component->Title + "[" + FloatToText(component->Thickness) + "," +
           FloatToText(component->ConductionCoefficient) + "]";
}

std::string LayerText(const TMaterial& layer, const TMaterial& owner)
{
    CheckLayerName(layer.Title, owner);
    // A layer that is not a conduction material is written with the values of a
    // default-constructed one, so its text still has the four values ReadLayer expects.
    static const TConductionMaterial kNoLayerValues;
    auto* conduction = dynamic_cast<const TConductionMaterial*>(&layer);
    const TConductionMaterial& values = conduction ? *conduction : kNoLayerValues;
    // Always writes four values, e.g. "Board[0.012,0.22,1,0.5]"; the flag is written as 1 or 0 and
    // read back as non-zero or zero.
    return layer.Title + "[" + FloatToText(values.Thickness) + "," + FloatToText(values.ConductionCoefficient) + "," +
           (values.IsReductionRatio ? "1" : "0") + "," + FloatToText(values.ReductionRatio) + "]";
}

std::string InsulationPositionText(bool flag, const std::string& name, Extended thickness, const TMaterial& owner)
{
    TMaterialDatabaseFile::CheckFieldText(name, owner);
    return BoolToText(flag) + "\t" + name + "\t" + FloatToText(thickness);
}

} // namespace

std::vector<std::string> TConductionMaterialDatabaseFile::WriteGroupStrings(const TMaterial& AMaterial) const
{
    CheckFieldText(AMaterial.Title, AMaterial);
    CheckFieldText(AMaterial.Category, AMaterial);
    std::vector<std::string> lines;
    if (auto* multiple = dynamic_cast<const TMultipleMaterial*>(&AMaterial)) {
        // Eight lines are written in every case, one for each reader index 0 to 7; absent parts
        // give empty lines so the positions stay fixed.
        lines.push_back("[[" + AMaterial.Title + "]\t" + AMaterial.Category);
        lines.push_back(ComponentText(multiple->InnerInsulation, AMaterial));
        lines.push_back(multiple->InnerPillarMaterial
                            ? ComponentText(multiple->InnerPillarMaterial, AMaterial) + "\t" +
                                  FloatToText(multiple->InnerPillarAreaRatio) + "\t" +
                                  IntToText(static_cast<int>(multiple->InnerMethod))
                            : std::string());
        lines.push_back(multiple->OuterInsulation ? ComponentText(multiple->OuterInsulation, AMaterial) + "\t" +
                                                        BoolToText(multiple->IsReductionRatio) + "\t" +
                                                        FloatToText(multiple->ReductionRatio)
                                                  : std::string());
        lines.push_back(ComponentText(multiple->StructuralPlywood, AMaterial));
        lines.push_back(ComponentText(multiple->StructuralMaterial, AMaterial));
        lines.push_back(ComponentText(multiple->InnerPanelMaterial, AMaterial));
        lines.push_back(ComponentText(multiple->InnerPlywood, AMaterial));
        return lines;
    }
    if (auto* unfloor = dynamic_cast<const TUnfloorDesignMaterial*>(&AMaterial)) {
        // Seven lines are written, at indexes 0 to 6, matching ReadUnfloor.
        lines.push_back("{[" + AMaterial.Title + "]\t" + AMaterial.Category);
        lines.push_back(IntToText(static_cast<int>(unfloor->UnfloorKind)));
        lines.push_back(InsulationPositionText(unfloor->IsKisoOutMaterial, unfloor->KisoOutMaterial,
                                               unfloor->KisoOutThickness, AMaterial));
        lines.push_back(InsulationPositionText(unfloor->IsTeibanOutMaterial, unfloor->TeibanOutMaterial,
                                               unfloor->TeibanOutThickness, AMaterial));
        lines.push_back(InsulationPositionText(unfloor->IsTeibanInMaterial, unfloor->TeibanInMaterial,
                                               unfloor->TeibanInThickness, AMaterial));
        lines.push_back(InsulationPositionText(unfloor->IsKisoInMaterial, unfloor->KisoInMaterial,
                                               unfloor->KisoInThickness, AMaterial));
        lines.push_back(FloatToText(unfloor->LeveeCrown) + "\t" + FloatToText(unfloor->TeibanHeight) + "\t" +
                        FloatToText(unfloor->KisoDepth) + "\t" + FloatToText(unfloor->TeibanInWidth) + "\t" +
                        FloatToText(unfloor->TeibanOutWidth));
        return lines;
    }
    // Any other material must be a TPlaneMaterial; the reference cast throws std::bad_cast
    // otherwise.
    auto& plane = dynamic_cast<const TPlaneMaterial&>(AMaterial);
    // "[[" would make the record read back as a guided specification.
    if (AMaterial.Title.starts_with("["))
        throw EFileError("設計仕様の名前「" + AMaterial.Title + "」は [ で始まるためファイルに保存できません");
    lines.push_back("[" + AMaterial.Title + "]\t" + AMaterial.Category);
    // The count line, which ReadPlane checks against the number of section lines that follow.
    lines.push_back(IntToText(plane.Number()));
    for (std::size_t i = 0; i < plane.ChildList.size(); ++i) {
        const TLayerMaterial& section = *plane.ChildList[i];
        CheckFieldText(section.Title, AMaterial);
        // Once "@" is added, a section line starting with "[" or "{" would begin "@[" or "@{" and
        // be read as a new record.
        if (section.Title.starts_with("[") || section.Title.starts_with("{"))
            throw EFileError("「" + AMaterial.Title + "」の区分名「" + section.Title +
                             "」は [ や { で始まるためファイルに保存できません");
        // A section with no area coefficient is written with ratio 0.
        const Extended ratio = i < plane.AreaCoefficient.size() ? plane.AreaCoefficient[i] : 0;
        std::string line = section.Title + "\t" + FloatToText(ratio);
        // The first layer follows a tab and later ones follow a "+", as in
        // "Wall\t0.8\tA[...]+B[...]".
        for (std::size_t k = 0; k < section.ChildList.size(); ++k)
            line += (k == 0 ? "\t" : "+") + LayerText(*section.ChildList[k], AMaterial);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace kalvora
