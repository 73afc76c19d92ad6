#pragma once

#include "model/Building.h"
#include "model/PartKind.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QScrollArea;
class QWidget;

namespace kalvora {
class TAllMaterialDatabase;
class TBasePart;
class TCityDatabase;
class TPart;
} // namespace kalvora

namespace kalvora::app {

class TPartFrame;

// Keeps the one input frame of the main window: makes the frame for the selected part's kind,
// hands it the lists, the spare part and the remembered categories of its kind, and commits it.
//
// Every change a frame makes to the building passes through ChangeBuilding, between the signals
// AboutToChangePart and PartChanged: the commit of a frame and the building-wide options alike.
class TFrameHost : public QObject {
    Q_OBJECT
public:
    TFrameHost(QScrollArea* pane, TAllMaterialDatabase* materials, TCityDatabase* cities, QObject* parent = nullptr);
    ~TFrameHost() override;

    TPartFrame* Frame() const { return FFrame; }
    TBasePart* Part() const;

    // Shows the frame for `part` in place of the current one, which is committed first (its
    // answer ignored: a refusal was already shown and the other values are written). Showing the
    // part that is already shown keeps the frame as it is.
    void Show(TBasePart* part);
    // Commits the frame into its part; false when an input was refused (the frame said which).
    bool Commit();
    // Drops the frame without committing it, for a part that is about to go away.
    void Discard();
    // Shows the bound part's values again, dropping what the frame held: for a part that was
    // changed outside the frame (undo, a command on the building).
    void Reload();

    // A new part takes the design last committed for its kind (a window also its glass), so that
    // entering many alike parts asks for the design once. Only a name its list still holds is lent.
    void LendDesign(TBasePart& part);

    // The frame's change flag (changes not yet folded into the document's flag).
    bool IsChange() const;
    void ClearChange();

    // The one place where a frame writes into the building: `change` runs between the two signals.
    void ChangeBuilding(TBasePart* part, const std::function<void()>& change);

signals:
    void AboutToChangePart(kalvora::TBasePart* part);
    void PartChanged(kalvora::TBasePart* part);
    // The frame's title (or a wall's direction) changed; the text is the title as typed.
    void TitleEdited(kalvora::TBasePart* part, const QString& title);
    // The building's structure selector shows this structure (not yet committed).
    void HouseMaterialChosen(kalvora::THouseMaterialType material);
    // A building-wide option changed parts all over the tree.
    void BuildingOptionChanged();
    // The building frame asks for the room dialog.
    void RoomsRequested();
    // The user changed an input of the frame for the first time since its part was shown.
    void FrameEdited();

private:
    TPartFrame* CreateFrame(TPartKindType kind);
    TPart* BackupPart(TPartKindType kind);
    void ApplyBuildingOption(QWidget* sender, TBuildingChangeType kind);

    QScrollArea* FPane;
    TAllMaterialDatabase* FMaterials;
    TCityDatabase* FCities;
    TPartFrame* FFrame = nullptr;
    std::map<TPartKindType, std::unique_ptr<TBasePart>> FBackupParts;
    std::map<TPartKindType, QString> FCategories;
    QString FGlassCategory;
};

} // namespace kalvora::app
