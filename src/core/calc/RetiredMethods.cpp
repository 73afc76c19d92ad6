/*
 * Decides by the calculation day whether the old foundation method is retired, collects the
 * old-method foundation parts under a node, and names them in a notice. OldUnfloorMethodNotice
 * builds on the other three functions.
 */
#include "calc/RetiredMethods.h"

#include "base/CalculationDate.h"
#include "model/PartCast.h"
#include "model/PartKind.h"
#include "model/PartTreeWalk.h"
#include "model/UnfloorPart.h"

namespace kalvora {

bool IsOldUnfloorMethodRetired(std::chrono::year_month_day day)
{
    // Uses strictly later, so the last day itself is still allowed.
    return std::chrono::sys_days(day) > std::chrono::sys_days(kOldUnfloorMethodLastDay);
}

std::vector<const TUnfloorPart*> OldUnfloorParts(const TBasePart& node)
{
    std::vector<const TUnfloorPart*> parts;
    ForEachPartBelow(node, [&parts](const TBasePart& child) {
        if (const auto* part = PartCast<TUnfloorPart>(&child))
            parts.push_back(part);
    });
    return parts;
}

std::string RetiredPartName(const TBasePart& part)
{
    const std::string group = part.GroupTitle();
    // Group and title are joined by " - " when both exist; otherwise whichever one is not empty is
    // used.
    std::string name = group.empty() ? part.Title : part.Title.empty() ? group : group + " - " + part.Title;
    return name.empty() ? GetPartKindName(part.PartKind) : name;
}

std::string OldUnfloorMethodNotice(const TBasePart& building, std::chrono::year_month_day day)
{
    const std::vector<const TUnfloorPart*> parts = OldUnfloorParts(building);
    // With no old-method parts the notice is empty, which callers can test for.
    if (parts.empty())
        return std::string();
    std::string names;
    for (const TUnfloorPart* part : parts)
        names += (names.empty() ? "" : "、") + RetiredPartName(*part);
    const std::string lastDay = JapaneseDateText(kOldUnfloorMethodLastDay);
    const std::string when = IsOldUnfloorMethodRetired(day) ? "で廃止されました" : "までで廃止されます";
    return "基礎・土間床(旧評価方法)は" + lastDay + when + "。土間外周と基礎壁で入力してください（対象: " + names + "）";
}

} // namespace kalvora
