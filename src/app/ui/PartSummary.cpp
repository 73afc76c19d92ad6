/*
 * Builds the HTML shown for one selected node in a read-only pane. PartSummaryHtml picks a
 * describer by the node's dynamic type: a building, an envelope part, or any other node. Each
 * describer adds caption and value rows, in order, to one TSummary. TSummary::Html then wraps
 * those rows in a heading and a two-column table. Derived values are passed as callbacks so that
 * an exception from the model fills only that row and the rest of the summary still appears.
 */
#include "ui/PartSummary.h"

#include "tree/PartTreeModel.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <QStringList>

#include <exception>
#include <functional>

namespace kalvora::app {

namespace {

// Collects the table rows in the order they are added; nothing is written until Html is called, so
// a describer may add or skip rows freely.
class TSummary {
public:
    void Row(const QString& caption, const QString& value)
    {
        // Caption and value are both HTML-escaped, so model text containing '<' or '&' shows
        // literally and cannot break the table.
        FRows << QStringLiteral("<tr><td style='color:#555; padding:3px 18px 3px 0'>%1</td><td style='padding:3px 0'>%2</td></tr>")
                     .arg(caption.toHtmlEscaped(), value.toHtmlEscaped());
    }
    void Text(const QString& caption, const std::string& value)
    {
        // An empty string shows as a full-width dash, so an unset field still gets a visible row
        // instead of a blank cell.
        Row(caption, value.empty() ? QStringLiteral("－") : QString::fromStdString(value));
    }
    void Number(const QString& caption, Extended value, const QString& unit)
    {
        // Stored inputs use FloatToText, while derived values below are fixed to two decimals with
        // FormatFixed.
        Row(caption, QString::fromStdString(FloatToText(value)) + QStringLiteral(" ") + unit);
    }
    // A value the model derives; its own message stands in when the inputs do not allow it.
    void Derived(const QString& caption, const std::function<Extended()>& value, const QString& unit)
    {
        try {
            // The callback runs only here, inside the try, so a throw from the model is caught
            // before any row for this caption exists.
            Row(caption, QString::fromStdString(FormatFixed(value(), 2)) + QStringLiteral(" ") + unit);
        } catch (const std::exception& error) {
            // The error row has no unit and shows the value cell in red; it is built directly
            // because Row would lose the colour.
            FRows << QStringLiteral("<tr><td style='color:#555; padding:3px 18px 3px 0'>%1</td><td style='color:#c00000'>%2</td></tr>")
                         .arg(caption.toHtmlEscaped(), QString::fromUtf8(error.what()).toHtmlEscaped());
        }
    }
    QString Html(const QString& heading) const
    {
        return QStringLiteral("<h2 style='margin-bottom:10px'>%1</h2><table>%2</table>")
            .arg(heading.toHtmlEscaped(), FRows.join(QString()));
    }

private:
    QStringList FRows;
};

const QString M2 = QStringLiteral("㎡");
const QString Meter = QStringLiteral("m");
const QString Mm = QStringLiteral("mm");

void DescribeBuilding(const TBuilding& building, TSummary& summary)
{
    summary.Text(QStringLiteral("建物名称"), building.Title);
    summary.Text(QStringLiteral("都道府県"), building.Prefecture);
    summary.Text(QStringLiteral("市町村"), building.City);
    // The region row appears only for a positive value; zero or a negative number leaves the row
    // out entirely.
    if (building.StandardArea > 0)
        summary.Row(QStringLiteral("地域"), QString::number(building.StandardArea));
    summary.Text(QStringLiteral("建て方"), GetHouseFormName(building.Form));
    summary.Text(QStringLiteral("構造"), GetHouseMaterialName(building.HouseMaterial));
    summary.Derived(QStringLiteral("外皮面積"), [&] { return building.OuterArea(); }, M2);
}

void DescribePart(const TPart& part, TSummary& summary)
{
    summary.Text(QStringLiteral("名称"), part.Title);
    summary.Text(QStringLiteral("グループ"), part.GroupTitle());
    // A horizontal part shows no orientation row unless it is a wall; every non-horizontal part
    // shows one.
    if (part.Direction() != TDirectionType::dtHorizontal || part.PartKind == TPartKindType::pkWall)
        summary.Text(QStringLiteral("方位"), GetDirectionName(part.Direction()));
    if (const auto* general = dynamic_cast<const TGeneralPart*>(&part))
        summary.Text(QStringLiteral("外気側"), GetBorderName(general->Border));
    // The first cast that matches wins, so the order of these tests decides which branch a part
    // matching several types takes.
    if (const auto* window = dynamic_cast<const TWindowPart*>(&part)) {
        summary.Text(QStringLiteral("窓仕様"), window->MaterialName);
        summary.Text(QStringLiteral("ガラス仕様"), window->GlassKind);
    } else if (const auto* bridge = dynamic_cast<const TLineHeatTransferPart*>(&part)) {
        summary.Number(QStringLiteral("線熱貫流率"), bridge->HeatTransferCoefficient, QStringLiteral("W/mK"));
        summary.Derived(QStringLiteral("長さ"), [&] { return bridge->LineLength(); }, Meter);
        // A line heat-transfer part stops here, with no width, height, area formula, area or
        // outer-area rows.
        return;
    } else if (const auto* outer = dynamic_cast<const TUnfloorOuterPart*>(&part)) {
        summary.Text(QStringLiteral("設計仕様"), outer->DesignMaterial);
    } else if (const auto* unfloor = dynamic_cast<const TUnfloorPart*>(&part)) {
        summary.Text(QStringLiteral("設計仕様"), unfloor->DesignMaterial);
        summary.Derived(QStringLiteral("外気に接する周長"), [&] { return unfloor->OpenAirLength(); }, Meter);
        summary.Derived(QStringLiteral("床裏に接する周長"), [&] { return unfloor->YukauraLength(); }, Meter);
    } else {
        summary.Text(QStringLiteral("設計仕様"), part.MaterialName);
    }
    if (const auto* opening = dynamic_cast<const TWidthHeightMaterialPart*>(&part)) {
        summary.Number(QStringLiteral("幅"), opening->Width, Meter);
        summary.Number(QStringLiteral("高さ"), opening->Height, Meter);
    }
    if (const auto* wall = dynamic_cast<const TUnfloorWallPart*>(&part)) {
        summary.Number(QStringLiteral("厚さ"), wall->Thickness, Mm);
        summary.Number(QStringLiteral("基礎壁高さ"), wall->LeveeCrown, Meter);
        summary.Number(QStringLiteral("基礎長さ"), wall->Length, Meter);
    } else if (!dynamic_cast<const TWidthHeightMaterialPart*>(&part)) {
        summary.Text(QStringLiteral("面積の式"), part.AreaText);
    }
    summary.Derived(QStringLiteral("面積"), [&] { return part.Area(); }, M2);
    // The outer area is added only for general parts and unfloor outer parts; every other part
    // kind shows its plain area alone.
    if (dynamic_cast<const TGeneralPart*>(&part) || dynamic_cast<const TUnfloorOuterPart*>(&part))
        summary.Derived(QStringLiteral("外皮面積"), [&] { return part.OuterArea(); }, M2);
}

} // namespace

QString PartSummaryHtml(const TBasePart& part)
{
    TSummary summary;
    if (const auto* building = dynamic_cast<const TBuilding*>(&part)) {
        DescribeBuilding(*building, summary);
    } else if (const auto* envelope = dynamic_cast<const TPart*>(&part)) {
        DescribePart(*envelope, summary);
    } else {
        // A node that is neither a building nor an envelope part gets its title, its owner's group
        // (a dash when it has no owner), its part count and its outer area.
        summary.Text(QStringLiteral("名称"), part.Title);
        summary.Text(QStringLiteral("グループ"), part.Owner ? part.Owner->GroupTitle() : std::string());
        summary.Row(QStringLiteral("部位数"), QString::number(part.PartCount()));
        summary.Derived(QStringLiteral("外皮面積"), [&] { return part.OuterArea(); }, M2);
    }
    // The heading uses the tree model's own node text, so the pane is titled exactly as the
    // selected row in the tree.
    return summary.Html(TPartTreeModel::NodeText(part));
}

} // namespace kalvora::app
