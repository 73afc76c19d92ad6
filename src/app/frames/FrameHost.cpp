/*
 * Keeps the single part frame in the scroll pane. Show commits and discards the current frame,
 * first saving the material and glass categories it last used, then CreateFrame builds a frame for
 * the new part's kind and hands it its material list, the spare part of that kind and the saved
 * category. Every write into the building, a commit or a building-wide option, runs through
 * ChangeBuilding between AboutToChangePart and PartChanged. Spare parts are made lazily, one per
 * kind, and are owned here; LendDesign copies their design into new parts. Building-option signals
 * from the building frame reach ApplyBuildingOption, which spreads the option over the parts below
 * the building.
 */
#include "frames/FrameHost.h"
#include "materialdialogs/MaterialSettingCommands.h"

#include "frames/BuildingFrame.h"
#include "frames/GeneralPartFrame.h"
#include "frames/OpeningFrames.h"
#include "frames/UnfloorFrames.h"

#include "database/AllMaterialDatabase.h"
#include "database/MaterialDatabase.h"
#include "database/WindowGlassDatabase.h"
#include "model/Part.h"
#include "model/PartTreeWalk.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QScrollArea>

#include <stdexcept>

namespace kalvora::app {

TFrameHost::TFrameHost(QScrollArea* pane, TAllMaterialDatabase* materials, TCityDatabase* cities, QObject* parent)
    : QObject(parent), FPane(pane), FMaterials(materials), FCities(cities)
{
    // The frames' list buttons open the kind's list as a picker.
    TPartFrame::SetListPicker(
        [materials](QWidget* parent, TPartKindType kind, int mode, const QString& current, QString& category) {
            // The picker is set once for all frames and keeps only the database pointer; the
            // category is overwritten only when a name was picked, so cancelling leaves the
            // caller's category as it was.
            const TListChoice choice = PickMaterial(parent, *materials, kind, static_cast<TListMode>(mode), current, category);
            if (!choice.Name.isEmpty())
                category = choice.Category;
            return choice.Name;
        });
}

TFrameHost::~TFrameHost() = default;

TBasePart* TFrameHost::Part() const
{
    // Null when no frame is shown.
    return FFrame ? FFrame->Part() : nullptr;
}

bool TFrameHost::IsChange() const
{
    return FFrame && FFrame->IsChange();
}

void TFrameHost::ClearChange()
{
    if (FFrame)
        FFrame->SetIsChange(false);
}

void TFrameHost::ChangeBuilding(TBasePart* part, const std::function<void()>& change)
{
    // Listeners see the part before and after `change`, with nothing else written in between.
    emit AboutToChangePart(part);
    change();
    emit PartChanged(part);
}

bool TFrameHost::Commit()
{
    // Nothing to commit counts as success.
    if (!FFrame || !FFrame->Part())
        return true;
    bool ok = true;
    // GetInputData runs inside the lambda so its writes fall between the two signals; its answer
    // comes out through `ok`.
    ChangeBuilding(FFrame->Part(), [&] { ok = FFrame->GetInputData(); });
    // A refused input stays the user's change, to be taken with the next commit.
    if (ok && FFrame)
        FFrame->MarkCommitted();
    return ok;
}

void TFrameHost::Discard()
{
    if (!FFrame)
        return;
    // FFrame is cleared first, so Part() and IsChange() already report no frame while this one is
    // being torn down.
    TPartFrame* frame = FFrame;
    FFrame = nullptr;
    // The pane owns the frame; taking it out lets it go without a commit.
    if (FPane->widget() == frame)
        FPane->takeWidget();
    // Disconnecting stops signals the frame still emits from reaching the host; deleteLater defers
    // the deletion to the event loop, so a call that started inside one of the frame's own signals
    // can still return through it.
    frame->disconnect(this);
    frame->deleteLater();
    frame->hide();
}

void TFrameHost::Reload()
{
    if (TBasePart* part = Part()) {
        // Discard has cleared FFrame, so Show builds a fresh frame without committing the old one.
        Discard();
        Show(part);
        ClearChange(); // what it shows is the part itself: nothing of the user's is pending
    }
}

TPart* TFrameHost::BackupPart(TPartKindType kind)
{
    // operator[] inserts an empty slot on first use; the part is made once per kind and the map
    // keeps ownership of it.
    auto& backup = FBackupParts[kind];
    if (!backup)
        backup = NewPartOfKind(kind);
    // Null for a kind whose new part is not a TPart.
    return dynamic_cast<TPart*>(backup.get());
}

void TFrameHost::LendDesign(TBasePart& part)
{
    using K = TPartKindType;
    auto* envelope = dynamic_cast<TPart*>(&part);
    // A spare exists only for a kind whose frame has already been created.
    const auto backup = FBackupParts.find(part.PartKind);
    // Foundations choose foundation specifications, and a foundation wall comes with its body.
    if (!envelope || backup == FBackupParts.end() ||
        !(part.PartKind == K::pkWall || part.PartKind == K::pkCeiling || part.PartKind == K::pkRoof ||
          part.PartKind == K::pkFloor || part.PartKind == K::pkDoor || part.PartKind == K::pkWindow))
        return;
    const auto* spare = dynamic_cast<const TPart*>(backup->second.get());
    const TMaterialDatabase* list = FMaterials->GetPartMaterialDB(part.PartKind);
    // Only an empty material name is filled, and only with a name the kind's list still holds.
    if (spare && envelope->MaterialName.empty() && list && list->GetMaterial(spare->MaterialName))
        envelope->MaterialName = spare->MaterialName;
    auto* window = dynamic_cast<TWindowPart*>(&part);
    const auto* spareWindow = dynamic_cast<const TWindowPart*>(spare);
    // A window additionally takes the spare's glass, again only when its own is empty and the
    // glass list still holds the name.
    if (window && spareWindow && window->GlassKind.empty() && FMaterials->WindowGlassDB &&
        FMaterials->WindowGlassDB->GetMaterial(spareWindow->GlassKind))
        window->GlassKind = spareWindow->GlassKind;
}

// Frames are made without a parent; Show gives them to the pane. Building, group and
// line-heat-transfer frames return early without material list, spare part or category; an unknown
// kind throws.
TPartFrame* TFrameHost::CreateFrame(TPartKindType kind)
{
    using K = TPartKindType;
    TMaterialPartFrame* material = nullptr;
    switch (kind) {
    case K::pkBuilding: {
        auto* frame = new TBuildingFrame;
        frame->SetCityDatabase(FCities);
        connect(frame, &TBuildingFrame::FormChanged, this, &TFrameHost::ApplyBuildingOption);
        connect(frame, &TBuildingFrame::RoomsRequested, this, &TFrameHost::RoomsRequested);
        return frame;
    }
    case K::pkPartGroup: return new TPartFrame;
    case K::pkWall:
    case K::pkCeiling:
    case K::pkFloor: material = new TGeneralPartFrame(kind); break;
    case K::pkRoof: material = new TRoofFrame; break;
    case K::pkDoor: material = new TWidthHeightFrame; break;
    case K::pkWindow: {
        auto* window = new TWindowFrame;
        window->SetWindowGlassDB(FMaterials->WindowGlassDB);
        window->BackupGlassCategory = FGlassCategory;
        material = window;
        break;
    }
    case K::pkUnfloor: material = new TUnfloorFrame; break;
    case K::pkUnfloorOuter: material = new TUnfloorOuterFrame; break;
    case K::pkUnfloorWall: material = new TUnfloorWallFrame; break;
    case K::pkLineHeatTransfer: return new TLineHeatTransferPartFrame;
    default: throw std::logic_error("GetDataFrame Error");
    }
    material->SetMaterialDB(FMaterials->GetPartMaterialDB(kind));
    material->SetBackupPart(BackupPart(kind));
    // A kind shown for the first time gets an empty category from operator[].
    material->BackupCategory = FCategories[kind];
    return material;
}

void TFrameHost::Show(TBasePart* part)
{
    // Showing the same part again keeps the frame and what the user typed.
    if (FFrame && FFrame->Part() == part)
        return;
    if (FFrame) {
        // The categories are saved before the frame goes, so the next frame of the same kind opens
        // on them.
        if (auto* material = qobject_cast<TMaterialPartFrame*>(FFrame))
            FCategories[material->Kind()] = material->BackupCategory;
        if (auto* window = qobject_cast<TWindowFrame*>(FFrame))
            FGlassCategory = window->BackupGlassCategory;
        // The commit's answer is ignored; a refusal was already shown by the frame.
        Commit();
        Discard();
    }
    // A null part leaves the pane empty after the old frame is gone.
    if (!part)
        return;
    FFrame = CreateFrame(part->PartKind);
    FPane->setWidget(FFrame);
    FFrame->SetPart(part);
    connect(FFrame, &TPartFrame::Edited, this, &TFrameHost::FrameEdited);
    connect(FFrame, &TPartFrame::CommitRequested, this, [this] { Commit(); });
    connect(FFrame, &TPartFrame::TitleChanged, this, [this] {
        // The frame may have been replaced by the time this runs, so it is checked again.
        if (FFrame && FFrame->Part())
            emit TitleEdited(FFrame->Part(), FFrame->TitleEdit()->text());
    });
}

void TFrameHost::ApplyBuildingOption(QWidget* sender, TBuildingChangeType kind)
{
    // Options act only while the building's own frame is shown.
    auto* building = FFrame ? dynamic_cast<TBuilding*>(FFrame->Part()) : nullptr;
    if (!building)
        return;
    if (kind == TBuildingChangeType::ctForm) {
        // Only the structure combo is reported; -1 is clamped to the first structure.
        if (sender->objectName() == QStringLiteral("HouseMaterialCombo"))
            emit HouseMaterialChosen(
                static_cast<THouseMaterialType>(std::max(0, static_cast<QComboBox*>(sender)->currentIndex())));
        return;
    }
    // For the remaining kinds the sender is one of the option check boxes.
    const bool checked = static_cast<QCheckBox*>(sender)->isChecked();
    ChangeBuilding(building, [&] {
        using K = TPartKindType;
        switch (kind) {
        case TBuildingChangeType::ctWallVentiLayer:
            building->IsWallVentiLayer = checked;
            // Every wall below the building takes the building's vent-layer flag; walls are
            // treated as TGeneralPart here.
            ForEachPartBelow(*building, [&](TBasePart& part) {
                if (part.PartKind == K::pkWall)
                    static_cast<TGeneralPart&>(part).IsVentiLayer = checked;
            });
            break;
        case TBuildingChangeType::ctRoofVentiLayer:
            building->IsRoofVentiLayer = checked;
            ForEachPartBelow(*building, [&](TBasePart& part) {
                if (part.PartKind == K::pkRoof)
                    static_cast<TGeneralPart&>(part).IsVentiLayer = checked;
            });
            break;
        case TBuildingChangeType::ctSolarAbsorptionRate:
            building->IsSolarAbsorptionRate = checked;
            // Only switching the option off spreads: each part of the listed kinds loses its own
            // rate flag, while switching on leaves the parts' flags as they were.
            if (!checked) {
                ForEachPartBelow(*building, [&](TBasePart& part) {
                    switch (part.PartKind) {
                    case K::pkWall:
                    case K::pkDoor:
                    case K::pkCeiling:
                    case K::pkRoof:
                    case K::pkLineHeatTransfer:
                    case K::pkUnfloorWall: static_cast<TPart&>(part).IsSolarAbsorptionRate = false; break;
                    default: break;
                    }
                });
            }
            break;
        default: break;
        }
    });
    // Emitted after PartChanged, once the whole tree has been updated.
    emit BuildingOptionChanged();
}

} // namespace kalvora::app
