/*
 * Keeps the building's room list apart from the part tree, and fills a new building with default
 * rooms. Each room works out its floor area from a formula through its own expression object and
 * rounds the result. GetPartKindData walks the whole part tree depth first and adds up one chosen
 * value of every envelope part of a kind. GetRoomTypeArea adds up the rounded floor areas of the
 * rooms of one type. The name tables turn enumeration ordinals into display names.
 */
#include "model/Building.h"

#include "model/Part.h"
#include "model/PartRoundOffUtils.h"

namespace kalvora {

const std::array<std::string_view, 3> RoomTypeNames = {"主たる居室", "その他居室", "非居室"};
const std::array<std::string_view, 2> HouseFormNames = {"一戸建住宅", "共同住宅"};
const std::array<std::string_view, 3> HouseMaterialNames = {"木造", "鉄筋コンクリート造等", "鉄骨造"};
const std::array<std::string_view, 47> PrefectureNames = {
    "北海道", "青森県",   "岩手県", "秋田県", "宮城県", "山形県", "福島県", "茨城県", "栃木県", "群馬県",
    "新潟県", "富山県",   "石川県", "福井県", "山梨県", "長野県", "岐阜県", "滋賀県", "埼玉県", "千葉県",
    "東京都", "神奈川県", "静岡県", "愛知県", "三重県", "京都府", "大阪府", "兵庫県", "奈良県", "和歌山県",
    "鳥取県", "島根県",   "岡山県", "広島県", "山口県", "徳島県", "香川県", "愛媛県", "高知県", "福岡県",
    "佐賀県", "長崎県",   "熊本県", "大分県", "宮崎県", "鹿児島県", "沖縄県",
};

namespace {

template <std::size_t N, typename E>
std::string NameOf(const std::array<std::string_view, N>& names, E value)
{
    // The enumeration's ordinal indexes the table, and an ordinal past its end gives an empty name
    // instead of reading beyond it: ordinal 5 against the three room types yields "".
    const auto i = static_cast<std::size_t>(value);
    return i < N ? std::string(names[i]) : std::string();
}

} // namespace

std::string GetRoomTypeName(TRoomType type) { return NameOf(RoomTypeNames, type); }
std::string GetHouseFormName(THouseFormType form) { return NameOf(HouseFormNames, form); }
std::string GetHouseMaterialName(THouseMaterialType material) { return NameOf(HouseMaterialNames, material); }

TRoom::TRoom(TBasePart* owner) : TPartGroup(owner) {}

void TRoom::Assign(const TBasePart& source)
{
    // Only a TRoom other than this one passes its kind and formula. The room's own fields are
    // copied before the base call, because the base frees the old children.
    if (const auto* room = dynamic_cast<const TRoom*>(&source); room != nullptr && room != this) {
        Kind = room->Kind;
        FloorAreaText = room->FloorAreaText;
    }
    TPartGroup::Assign(source);
}

Extended TRoom::FloorArea() const
{
    // ExpressionCalc is mutable so this const method can evaluate with it. A text of blanks only
    // gives 0 without an error.
    const Extended value = ExpressionCalc.Calc(PrepareAreaFormula(FloorAreaText));
    if (ExpressionCalc.IsError())
        throw EKalvoraError(Title + "の床面積の計算式が正しくありません");
    return PartRoundOff(TBuildingDataType::dtArea, value);
}

TBuilding::TBuilding(TBasePart* owner) : TBasePart(owner)
{
    PartKind = TPartKindType::pkBuilding;
    AddDefaultRooms();
}

// The document reader fills RoomList itself, so this constructor leaves it empty.
TBuilding::TBuilding(TWithoutDefaultRooms) : TBasePart(nullptr)
{
    PartKind = TPartKindType::pkBuilding;
}

TBuilding::~TBuilding()
{
    // Frees the rooms here, before the base destructor frees the part tree.
    ClearRoom();
}

void TBuilding::AddDefaultRooms()
{
    static const struct {
        const char* title;
        TRoomType kind;
    } rooms[] = {
        {"リビング", TRoomType::rtMain},      {"キッチン", TRoomType::rtMain},      {"ダイニング", TRoomType::rtMain},
        {"和室", TRoomType::rtElseMain},      {"浴室", TRoomType::rtNotMain},       {"洗面所", TRoomType::rtNotMain},
        {"トイレ", TRoomType::rtNotMain},     {"玄関", TRoomType::rtNotMain},       {"1階ホール", TRoomType::rtNotMain},
        {"2階ホール", TRoomType::rtNotMain},  {"寝室", TRoomType::rtElseMain},      {"部屋1", TRoomType::rtElseMain},
        {"部屋2", TRoomType::rtElseMain},
    };
    for (const auto& room : rooms)
        AddRoom(room.title, room.kind);
}

TRoom* TBuilding::AddRoom(const std::string& title, TRoomType kind)
{
    auto room = std::make_unique<TRoom>(this);
    room->Title = title;
    room->Kind = kind;
    RoomList.push_back(std::move(room));
    return RoomList.back().get();
}

void TBuilding::ClearRoom()
{
    // Rooms are freed last-added first.
    while (!RoomList.empty())
        RoomList.pop_back();
}

// The remaining fields, such as the region and the heating and air-conditioning settings, keep
// their values.
void TBuilding::ClearData()
{
    Title.clear();
    ClearPartList();
    ClearRoom();
    Prefecture.clear();
    City.clear();
    HeatingCity.clear();
    Method = TBuildingMethodType::hmZairai;
    InsulationMethod = TInsulationMethodType::imInner;
    Form = THouseFormType::hfSingle;
    HouseMaterial = THouseMaterialType::hmWood;
}

namespace {

Extended PartKindValue(const TPart& part, TBuildingDataType dataType)
{
    switch (dataType) {
    case TBuildingDataType::dtArea:
        // Area is worked out by the part when asked, while the other three values are fields the
        // part stores.
        return part.Area();
    case TBuildingDataType::dtHeatLoss:
        return part.HeatLoss;
    case TBuildingDataType::dtInsolationHeatQuantitySummer:
        return part.InsolationHeatQuantitySummer;
    case TBuildingDataType::dtInsolationHeatQuantityWinter:
        return part.InsolationHeatQuantityWinter;
    default:
        return 0;
    }
}

void SumPartKindData(const TBasePart& node, TPartKindType partKind, TBuildingDataType dataType, Extended& sum)
{
    for (const auto& child : node.PartList) {
        if (const auto* part = dynamic_cast<const TPart*>(child.get())) {
            // A line thermal bridge counts toward its owner's kind. A bridge directly below a part
            // of `partKind` is summed into that kind even though its own kind differs.
            const bool counted =
                part->PartKind == partKind ||
                (part->PartKind == TPartKindType::pkLineHeatTransfer && part->Owner != nullptr &&
                 part->Owner->PartKind == partKind);
            if (counted)
                sum += PartKindValue(*part, dataType);
        }
        // Every child is searched, counted or not, so parts nested below a part or inside a group
        // are reached too.
        SumPartKindData(*child, partKind, dataType, sum);
    }
}

} // namespace

Extended TBuilding::GetPartKindData(TPartKindType partKind, TBuildingDataType dataType) const
{
    Extended sum = 0;
    SumPartKindData(*this, partKind, dataType, sum);
    return sum;
}

Extended TBuilding::GetPartKindAverageData(TPartKindType, TBuildingDataType) const
{
    return 0;
}

Extended TBuilding::GetRoomTypeArea(TRoomType roomType) const
{
    Extended sum = 0;
    for (const auto& room : RoomList)
        if (room->Kind == roomType)
            sum += room->FloorArea();
    return sum;
}

} // namespace kalvora
