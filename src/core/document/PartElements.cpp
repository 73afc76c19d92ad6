#include "document/PartElements.h"

#include "model/Expression.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <typeinfo>

namespace kalvora {

namespace {

// ---- writing ----------------------------------------------------------------------------------

void WriteBuildingTable(pugi::xml_node e, const TBuilding& b)
{
    PutS(e, "名称", b.Title);
    PutS(e, "都道府県", b.Prefecture);
    PutS(e, "市町村", b.City);
    PutS(e, "暖冷房費用市町村", b.HeatingCity);
    PutI(e, "省エネ基準地域", b.StandardArea);
    PutN(e, "換気回数", b.VentilationTimes);
    PutN(e, "気積", b.Capacity);
    PutN(e, "C値", b.Soutousukimamenseki);
    PutF(e, "通風", b.IsAirflow);
    PutI(e, "構造種別", static_cast<int>(b.HouseMaterial));
    PutI(e, "戸建形式", static_cast<int>(b.Form));
    PutF(e, "外壁通気層", b.IsWallVentiLayer);
    PutF(e, "屋根通気層", b.IsRoofVentiLayer);
    PutF(e, "日射吸収率", b.IsSolarAbsorptionRate);
    PutS(e, "暖房設備", b.HeatingSystem);
    PutN(e, "暖房温度", b.HeatingTemperature);
    PutN(e, "暖房燃料単価", b.HeatingUnitPrice);
    PutS(e, "冷房設備", b.AirConSystem);
    PutN(e, "冷房温度", b.AirConTemperature);
    PutN(e, "冷房燃料単価", b.AirConUnitPrice);
    PutF(e, "鉄筋コンクリート造", b.IsReinforcedConcreteConstruction);
    PutF(e, "鉄骨造", b.IsSteelConstruction);
    PutF(e, "木造", b.IsWoodenConstruction);
    PutI(e, "工法", static_cast<int>(b.Method));
    PutI(e, "断熱方法", static_cast<int>(b.InsulationMethod));
}

void WriteRooms(pugi::xml_node e, const TBuilding& b)
{
    pugi::xml_node rooms = e.append_child("部屋");
    for (std::size_t i = 0; i < b.RoomList.size(); ++i) {
        const TRoom& room = *b.RoomList[i];
        pugi::xml_node r = rooms.append_child(("部屋" + std::to_string(i)).c_str());
        PutS(r, "タイトル", room.Title);
        PutI(r, "種類", static_cast<int>(room.Kind));
        PutS(r, "床面積", room.FloorAreaText);
    }
}

void WriteCommonTable(pugi::xml_node e, const TPart& p)
{
    PutS(e, "材料", p.MaterialName);
    PutN(e, "厚さ", p.Thickness);
    PutS(e, "面積", p.AreaText);
    // The part's own orientation: an opening below a wall faces the wall's way whatever it stores,
    // and keeps what it stores for when it is moved elsewhere.
    PutI(e, "方位", static_cast<int>(p.OwnDirection()));
    PutN(e, "傾き", p.Inclination);
    PutF(e, "日除け", p.IsEaves);
    PutN(e, "日除け張出し寸法", p.EavesLength);
    PutN(e, "日除け垂直距離", p.EavesUpperHeight);
    PutN(e, "日除け垂直距離-冬", p.EavesUpperHeightWinter);
    PutF(e, "日除け安全側垂直距離", p.IsSeasonEavesUpperHeight);
    PutF(e, "日射吸収率入力", p.IsSolarAbsorptionRate);
    PutN(e, "日射吸収率", p.SolarAbsorptionRate);
}

void WriteGeneralTable(pugi::xml_node e, const TGeneralPart& p)
{
    PutI(e, "境界", static_cast<int>(p.Border));
    PutF1(e, "通気層", p.IsVentiLayer);
    PutF(e, "木材熱橋", p.IsWoodHeatBridge);
    PutN(e, "木材熱橋率", p.WoodHeatBridgeCoefficient);
    PutS(e, "木材熱橋材料", p.WoodHeatBridgeMaterial);
    PutF(e, "構造熱橋", p.IsStructureHeatBridge);
    PutN(e, "構造熱橋線熱貫流率", p.StructureHeatBridgeLineHeatTransferCoefficient);
    PutN(e, "構造熱橋長さ", p.StructureHeatBridgeLength);
    PutI(e, "構造熱橋図", p.StructureHeatBridgeIndex);
    PutF(e, "金属熱橋", p.IsMetalHeatBridge);
    PutN(e, "金属熱橋線熱貫流率", p.MetalHeatBridgeLineHeatTransferCoefficient);
    PutN(e, "金属熱橋長さ", p.MetalHeatBridgeLength);
    PutN(e, "金属熱橋補正熱貫流率", p.MetalHeatBridgeCorrectionHeatTransferCoefficient);
    PutI(e, "金属熱橋図", p.MetalHeatBridgeIndex);
}

void WriteOpeningTable(pugi::xml_node e, const TWidthHeightMaterialPart& p)
{
    PutN(e, "幅", p.Width);
    PutN(e, "高さ", p.Height);
    PutF(e, "風除室", p.IsWindbreakRoom);
}

void WriteWindowTable(pugi::xml_node e, const TWindowPart& p)
{
    PutS(e, "ガラス", p.GlassKind);
    PutI(e, "日射遮蔽物", static_cast<int>(p.Shelter));
    PutF(e, "シャッター", p.IsShutter);
    PutF(e, "雨戸", p.IsAmado);
    // The blind can only be open in winter when there is an outside blind.
    if (p.Shelter == TSolarShelterType::ssOutBlind)
        PutF(e, "暖房期ブラインド開", p.IsWinterOutBlindOpen);
    else
        PutS(e, "暖房期ブラインド開", "False");
    PutF(e, "日除け効果係数", p.IsInputShadeCoefficient);
    PutN(e, "日除け効果係数-夏", p.SummerShadeCoefficient);
    PutN(e, "日除け効果係数-冬", p.WinterShadeCoefficient);
}

void WriteUnfloorTable(pugi::xml_node e, const TUnfloorPart& p)
{
    PutS(e, "設計仕様", p.DesignMaterial);
    PutS(e, "外気側周長", p.OpenAirLengthStr);
    PutS(e, "床裏側周長", p.YukauraLengthStr);
    PutI(e, "基礎タイプ", static_cast<int>(p.UnfloorKind));
    PutF(e, "外気側基礎断熱", p.IsKisoOutMaterial);
    PutS(e, "外気側基礎断熱材料", p.KisoOutMaterial);
    PutN(e, "外気側基礎断熱厚さ", p.KisoOutThickness);
    PutF(e, "地盤側基礎断熱", p.IsTeibanOutMaterial);
    PutF(e, "室内側床面断熱", p.IsTeibanInMaterial);
    PutS(e, "室内側床面断熱材料", p.TeibanInMaterial);
    PutN(e, "室内側床面断熱厚さ", p.TeibanInThickness);
    PutF(e, "室内側基礎断熱", p.IsKisoInMaterial);
    PutS(e, "室内側基礎断熱材料", p.KisoInMaterial);
    PutN(e, "室内側基礎断熱厚さ", p.KisoInThickness);
    PutN(e, "基礎断熱天端高さ", p.LeveeCrown);
    PutN(e, "基礎断熱底盤高さ", p.TeibanHeight);
    PutN(e, "基礎断熱深さ", p.KisoDepth);
    PutN(e, "室内側底盤断熱材幅", p.TeibanInWidth);
    PutN(e, "外気側底盤断熱材幅", p.TeibanOutWidth);
}

void WriteLineTable(pugi::xml_node e, const TLineHeatTransferPart& p)
{
    PutN(e, "線熱貫流率", p.HeatTransferCoefficient);
    PutS(e, "長さ", p.LineLengthStr);
    PutI(e, "按分", p.ApportionRatio);
}

void WriteUnfloorOuterTable(pugi::xml_node e, const TUnfloorOuterPart& p)
{
    PutB(e, "線熱貫流率入力", p.IsInputLineHeatTransfer);
    PutN(e, "線熱貫流率", p.InputLineHeatTransfer);
    PutS(e, "設計仕様", p.DesignMaterial);
    PutI(e, "基礎タイプ", static_cast<int>(p.UnfloorKind));
    PutF(e, "室内側床面断熱", p.IsTeibanInMaterial);
    PutS(e, "室内側床面断熱材料", p.TeibanInMaterial);
    PutN(e, "室内側床面断熱厚さ", p.TeibanInThickness);
    PutF(e, "外気側床面断熱", p.IsTeibanOutMaterial);
    PutS(e, "外気側床面断熱材料", p.TeibanOutMaterial);
    PutN(e, "外気側床面断熱厚さ", p.TeibanOutThickness);
    PutN(e, "土間床上端高さ", p.TeibanHeight);
    PutN(e, "基礎根入れ深さ", p.KisoDepth);
    PutN(e, "底盤断熱長さ", p.TeibanInWidth);
    PutN(e, "外気側底盤断熱長さ", p.TeibanOutWidth);
}

void WriteUnfloorWallTable(pugi::xml_node e, const TUnfloorWallPart& p)
{
    PutI(e, "境界", static_cast<int>(p.Border));
    PutF(e, "外気側基礎断熱", p.IsKisoOutMaterial);
    PutS(e, "外気側基礎断熱材料", p.KisoOutMaterial);
    PutN(e, "外気側基礎断熱厚さ", p.KisoOutThickness);
    PutF(e, "室内側基礎断熱", p.IsKisoInMaterial);
    PutS(e, "室内側基礎断熱材料", p.KisoInMaterial);
    PutN(e, "室内側基礎断熱厚さ", p.KisoInThickness);
    PutN(e, "基礎高さ", p.LeveeCrown);
    PutN(e, "基礎長さ", p.Length);
}

void WriteKindTables(pugi::xml_node e, const TBasePart& part)
{
    if (const auto* building = dynamic_cast<const TBuilding*>(&part)) {
        WriteBuildingTable(e, *building);
        return;
    }
    const auto* p = dynamic_cast<const TPart*>(&part);
    if (!p)
        return; // a group: title and kind only
    WriteCommonTable(e, *p);
    if (const auto* wall = dynamic_cast<const TUnfloorWallPart*>(p))
        WriteUnfloorWallTable(e, *wall);
    else if (const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(p))
        WriteUnfloorOuterTable(e, *outer);
    else if (const auto* unfloor = dynamic_cast<const TUnfloorPart*>(p))
        WriteUnfloorTable(e, *unfloor);
    else if (const auto* line = dynamic_cast<const TLineHeatTransferPart*>(p))
        WriteLineTable(e, *line);
    else if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(p)) {
        WriteOpeningTable(e, *opening);
        if (const auto* window = dynamic_cast<const TWindowPart*>(p))
            WriteWindowTable(e, *window);
    } else if (const auto* general = dynamic_cast<const TGeneralPart*>(p))
        WriteGeneralTable(e, *general);
}

// ---- reading ----------------------------------------------------------------------------------

template <typename Enum>
Enum ReadEnum(const TDocumentReader& r, pugi::xml_node e, const char* name, int count)
{
    return static_cast<Enum>(r.Ordinal(e, name, count));
}

int ReadInt32(const TDocumentReader& r, pugi::xml_node e, const char* name)
{
    const std::int64_t value = r.I(e, name);
    if (value < INT32_MIN || value > INT32_MAX)
        r.Fail(e, std::string("の属性「") + name + "」の値が大きすぎます");
    return static_cast<int>(value);
}

void ReadBuildingTable(const TDocumentReader& r, pugi::xml_node e, TBuilding& b)
{
    b.Title = r.S(e, "名称");
    b.Prefecture = r.S(e, "都道府県");
    b.City = r.S(e, "市町村");
    b.HeatingCity = r.S(e, "暖冷房費用市町村");
    b.StandardArea = ReadInt32(r, e, "省エネ基準地域");
    b.VentilationTimes = r.N(e, "換気回数");
    b.Capacity = r.N(e, "気積");
    b.Soutousukimamenseki = r.N(e, "C値");
    b.IsAirflow = r.F(e, "通風");
    if (r.Has(e, "構造種別"))
        b.HouseMaterial = ReadEnum<THouseMaterialType>(r, e, "構造種別", 3);
    // Older files kept the reinforced-concrete flat as a third building form.
    const int form = r.Ordinal(e, "戸建形式", 3);
    if (form == 2) {
        b.HouseMaterial = THouseMaterialType::hmConcrete;
        b.Form = THouseFormType::hfCooperation;
    } else {
        b.Form = static_cast<THouseFormType>(form);
    }
    if (r.Has(e, "外壁通気層"))
        b.IsWallVentiLayer = r.F(e, "外壁通気層");
    if (r.Has(e, "屋根通気層"))
        b.IsRoofVentiLayer = r.F(e, "屋根通気層");
    if (r.Has(e, "日射吸収率"))
        b.IsSolarAbsorptionRate = r.F(e, "日射吸収率");
    b.HeatingSystem = r.S(e, "暖房設備");
    b.HeatingTemperature = r.N(e, "暖房温度");
    b.HeatingUnitPrice = r.N(e, "暖房燃料単価");
    b.AirConSystem = r.S(e, "冷房設備");
    b.AirConTemperature = r.N(e, "冷房温度");
    b.AirConUnitPrice = r.N(e, "冷房燃料単価");
    b.IsReinforcedConcreteConstruction = r.F(e, "鉄筋コンクリート造");
    b.IsSteelConstruction = r.F(e, "鉄骨造");
    b.IsWoodenConstruction = r.F(e, "木造");
    b.Method = ReadEnum<TBuildingMethodType>(r, e, "工法", 3);
    b.InsulationMethod = ReadEnum<TInsulationMethodType>(r, e, "断熱方法", 2);
}

// A formula the evaluator would cut short is refused here rather than read as a shorter one.
std::string ReadFormula(const TDocumentReader& r, pugi::xml_node e, const char* name, bool isArea)
{
    std::string formula = r.S(e, name);
    if (IsFormulaInputTooLong(formula, isArea))
        r.Fail(e, std::string("の属性「") + name + "」の" + kFormulaTooLongMessage);
    return formula;
}

void ReadRooms(const TDocumentReader& r, pugi::xml_node e, TBuilding& b)
{
    b.ClearRoom();
    for (pugi::xml_node room : e.child("部屋").children()) {
        if (room.type() != pugi::node_element)
            continue;
        const std::string title = r.S(room, "タイトル");
        const auto kind = ReadEnum<TRoomType>(r, room, "種類", 3);
        const std::string floorArea = ReadFormula(r, room, "床面積", true);
        b.AddRoom(title, kind)->FloorAreaText = floorArea;
    }
}

void ReadCommonTable(const TDocumentReader& r, pugi::xml_node e, TPart& p)
{
    p.MaterialName = r.S(e, "材料");
    p.Thickness = r.N(e, "厚さ");
    p.AreaText = ReadFormula(r, e, "面積", true);
    p.SetDirection(ReadEnum<TDirectionType>(r, e, "方位", kDirectionCount));
    p.Inclination = r.N(e, "傾き");
    if (r.Has(e, "日除け")) {
        p.IsEaves = r.F(e, "日除け");
        p.EavesLength = r.N(e, "日除け張出し寸法");
        p.EavesUpperHeight = r.N(e, "日除け垂直距離");
        p.EavesUpperHeightWinter = r.N(e, "日除け垂直距離-冬");
        p.IsSeasonEavesUpperHeight = r.F(e, "日除け安全側垂直距離");
    }
    if (r.Has(e, "日射吸収率入力")) {
        p.IsSolarAbsorptionRate = r.F(e, "日射吸収率入力");
        p.SolarAbsorptionRate = r.N(e, "日射吸収率");
    }
}

void ReadGeneralTable(const TDocumentReader& r, pugi::xml_node e, TGeneralPart& p)
{
    p.Border = ReadEnum<TBorderType>(r, e, "境界", kBorderCount);
    p.IsVentiLayer = r.F(e, "通気層");
    p.IsWoodHeatBridge = r.F(e, "木材熱橋");
    p.WoodHeatBridgeCoefficient = r.N(e, "木材熱橋率");
    p.WoodHeatBridgeMaterial = r.S(e, "木材熱橋材料");
    p.IsStructureHeatBridge = r.F(e, "構造熱橋");
    p.StructureHeatBridgeLineHeatTransferCoefficient = r.N(e, "構造熱橋線熱貫流率");
    p.StructureHeatBridgeLength = r.N(e, "構造熱橋長さ");
    p.StructureHeatBridgeIndex = ReadInt32(r, e, "構造熱橋図");
    p.IsMetalHeatBridge = r.F(e, "金属熱橋");
    p.MetalHeatBridgeLineHeatTransferCoefficient = r.N(e, "金属熱橋線熱貫流率");
    p.MetalHeatBridgeLength = r.N(e, "金属熱橋長さ");
    p.MetalHeatBridgeCorrectionHeatTransferCoefficient = r.N(e, "金属熱橋補正熱貫流率");
    p.MetalHeatBridgeIndex = ReadInt32(r, e, "金属熱橋図");
}

void ReadOpeningTable(const TDocumentReader& r, pugi::xml_node e, TWidthHeightMaterialPart& p)
{
    p.Width = r.N(e, "幅");
    p.Height = r.N(e, "高さ");
    p.IsWindbreakRoom = r.F(e, "風除室");
}

void ReadWindowTable(const TDocumentReader& r, pugi::xml_node e, TWindowPart& p)
{
    p.GlassKind = r.S(e, "ガラス");
    p.Shelter = ReadEnum<TSolarShelterType>(r, e, "日射遮蔽物", kSolarShelterCount);
    p.IsShutter = r.F(e, "シャッター");
    p.IsAmado = r.F(e, "雨戸");
    if (r.Has(e, "暖房期ブラインド開"))
        p.IsWinterOutBlindOpen = r.F(e, "暖房期ブラインド開");
    if (r.Has(e, "日除け効果係数")) {
        p.IsInputShadeCoefficient = r.F(e, "日除け効果係数");
        p.SummerShadeCoefficient = r.N(e, "日除け効果係数-夏");
        p.WinterShadeCoefficient = r.N(e, "日除け効果係数-冬");
    }
}

void ReadUnfloorTable(const TDocumentReader& r, pugi::xml_node e, TUnfloorPart& p)
{
    if (r.Has(e, "設計仕様"))
        p.DesignMaterial = r.S(e, "設計仕様");
    p.OpenAirLengthStr = ReadFormula(r, e, "外気側周長", false);
    p.YukauraLengthStr = ReadFormula(r, e, "床裏側周長", false);
    p.UnfloorKind = ReadEnum<TUnfloorType>(r, e, "基礎タイプ", 2);
    p.IsKisoOutMaterial = r.F(e, "外気側基礎断熱");
    p.KisoOutMaterial = r.S(e, "外気側基礎断熱材料");
    p.KisoOutThickness = r.N(e, "外気側基礎断熱厚さ");
    p.IsTeibanOutMaterial = r.F(e, "地盤側基礎断熱");
    p.IsTeibanInMaterial = r.F(e, "室内側床面断熱");
    p.TeibanInMaterial = r.S(e, "室内側床面断熱材料");
    p.TeibanInThickness = r.N(e, "室内側床面断熱厚さ");
    p.IsKisoInMaterial = r.F(e, "室内側基礎断熱");
    p.KisoInMaterial = r.S(e, "室内側基礎断熱材料");
    p.KisoInThickness = r.N(e, "室内側基礎断熱厚さ");
    p.LeveeCrown = r.N(e, "基礎断熱天端高さ");
    p.TeibanHeight = r.N(e, "基礎断熱底盤高さ");
    p.KisoDepth = r.N(e, "基礎断熱深さ");
    p.TeibanInWidth = r.N(e, "室内側底盤断熱材幅");
    p.TeibanOutWidth = r.N(e, "外気側底盤断熱材幅");
}

void ReadLineTable(const TDocumentReader& r, pugi::xml_node e, TLineHeatTransferPart& p)
{
    p.HeatTransferCoefficient = r.N(e, "線熱貫流率");
    p.LineLengthStr = ReadFormula(r, e, "長さ", false);
    p.ApportionRatio = ReadInt32(r, e, "按分");
}

void ReadUnfloorOuterTable(const TDocumentReader& r, pugi::xml_node e, TUnfloorOuterPart& p)
{
    p.IsInputLineHeatTransfer = r.F(e, "線熱貫流率入力");
    p.InputLineHeatTransfer = r.N(e, "線熱貫流率");
    p.DesignMaterial = r.S(e, "設計仕様");
    p.UnfloorKind = ReadEnum<TUnfloorOuterType>(r, e, "基礎タイプ", 2);
    p.IsTeibanInMaterial = r.F(e, "室内側床面断熱");
    p.TeibanInMaterial = r.S(e, "室内側床面断熱材料");
    p.TeibanInThickness = r.N(e, "室内側床面断熱厚さ");
    if (r.Has(e, "外気側床面断熱")) {
        p.IsTeibanOutMaterial = r.F(e, "外気側床面断熱");
        p.TeibanOutMaterial = r.S(e, "外気側床面断熱材料");
        p.TeibanOutThickness = r.N(e, "外気側床面断熱厚さ");
    }
    p.TeibanHeight = r.N(e, "土間床上端高さ");
    p.KisoDepth = r.N(e, "基礎根入れ深さ");
    p.TeibanInWidth = r.N(e, "底盤断熱長さ");
    if (r.Has(e, "外気側底盤断熱長さ"))
        p.TeibanOutWidth = r.N(e, "外気側底盤断熱長さ");
}

void ReadUnfloorWallTable(const TDocumentReader& r, pugi::xml_node e, TUnfloorWallPart& p)
{
    p.Border = ReadEnum<TBorderType>(r, e, "境界", kBorderCount);
    p.IsKisoOutMaterial = r.F(e, "外気側基礎断熱");
    p.KisoOutMaterial = r.S(e, "外気側基礎断熱材料");
    p.KisoOutThickness = r.N(e, "外気側基礎断熱厚さ");
    p.IsKisoInMaterial = r.F(e, "室内側基礎断熱");
    p.KisoInMaterial = r.S(e, "室内側基礎断熱材料");
    p.KisoInThickness = r.N(e, "室内側基礎断熱厚さ");
    p.LeveeCrown = r.N(e, "基礎高さ");
    p.Length = r.N(e, "基礎長さ");
}

void ReadKindTables(const TDocumentReader& r, pugi::xml_node e, TBasePart& part)
{
    // The part classes by their exact type first: one comparison each instead of a chain of casts.
    // The casts below serve every other class (one derived from these reads as its base does).
    const std::type_info& type = typeid(part);
    if (type == typeid(TGeneralPart)) {
        auto& general = static_cast<TGeneralPart&>(part);
        ReadCommonTable(r, e, general);
        ReadGeneralTable(r, e, general);
        return;
    }
    if (type == typeid(TWindowPart)) {
        auto& window = static_cast<TWindowPart&>(part);
        ReadCommonTable(r, e, window);
        ReadOpeningTable(r, e, window);
        ReadWindowTable(r, e, window);
        return;
    }
    if (type == typeid(TWidthHeightMaterialPart)) {
        auto& opening = static_cast<TWidthHeightMaterialPart&>(part);
        ReadCommonTable(r, e, opening);
        ReadOpeningTable(r, e, opening);
        return;
    }
    auto* p = dynamic_cast<TPart*>(&part);
    if (!p)
        return;
    ReadCommonTable(r, e, *p);
    if (auto* wall = dynamic_cast<TUnfloorWallPart*>(p))
        ReadUnfloorWallTable(r, e, *wall);
    else if (auto* outer = dynamic_cast<TUnfloorOuterPart*>(p))
        ReadUnfloorOuterTable(r, e, *outer);
    else if (auto* unfloor = dynamic_cast<TUnfloorPart*>(p))
        ReadUnfloorTable(r, e, *unfloor);
    else if (auto* line = dynamic_cast<TLineHeatTransferPart*>(p))
        ReadLineTable(r, e, *line);
    else if (auto* opening = dynamic_cast<TWidthHeightMaterialPart*>(p)) {
        ReadOpeningTable(r, e, *opening);
        if (auto* window = dynamic_cast<TWindowPart*>(p))
            ReadWindowTable(r, e, *window);
    } else if (auto* general = dynamic_cast<TGeneralPart*>(p))
        ReadGeneralTable(r, e, *general);
}

void ReadChildParts(const TDocumentReader& r, pugi::xml_node e, TBasePart& owner, int depth)
{
    for (pugi::xml_node child : e.children("部位")) {
        if (depth >= kMaxPartDepth)
            r.Fail(child, "の階層が深すぎます");
        const auto kind = ReadEnum<TPartKindType>(r, child, "種類", kPartKindCount);
        const std::string title = r.S(child, "タイトル");
        TBasePart* part = owner.CreatePart(kind);
        if (!part)
            r.Fail(child, "の属性「種類」の部位は作成できません");
        part->Title = title;
        part->PartKind = kind;
        ReadKindTables(r, child, *part);
        ReadChildParts(r, child, *part, depth + 1);
    }
}

} // namespace

void WritePartElement(pugi::xml_node parent, const TBasePart& part)
{
    pugi::xml_node e = parent.append_child("部位");
    PutS(e, "タイトル", part.Title);
    PutI(e, "種類", static_cast<int>(part.PartKind));
    WriteKindTables(e, part);
    if (const auto* building = dynamic_cast<const TBuilding*>(&part))
        WriteRooms(e, *building);
    for (const auto& child : part.PartList)
        WritePartElement(e, *child);
}

void ReadBuildingElement(const TDocumentReader& r, pugi::xml_node e, TBuilding& building)
{
    building.Title = r.S(e, "タイトル");
    if (ReadEnum<TPartKindType>(r, e, "種類", kPartKindCount) != TPartKindType::pkBuilding)
        r.Fail(e, "の属性「種類」が住宅ではありません");
    building.PartKind = TPartKindType::pkBuilding;
    ReadBuildingTable(r, e, building);
    ReadRooms(r, e, building);
    ReadChildParts(r, e, building, 1);
}

} // namespace kalvora
