/*
 * Builds the frame shared by envelope parts: a design selector filled from the material database,
 * a shading group with a side-view picture, and a solar-absorption group. It moves their values
 * between the controls and the part. SetInputData shows the part's values and then lets the base
 * frame show its own. GetInputData lets the base read first, writes the design, copies the part
 * into the backup part, then reads shading and solar values, passing the ok flag on.
 * RefreshControls enables and shows rows from the checks and the owner building. TInsulationInputs
 * holds the controls of one foundation insulation layer; AddInsulation builds it, and Clear, Open
 * and Show drive it.
 */
#include "frames/MaterialPartFrame.h"
#include "materialdialogs/MaterialListDialog.h"

#include "database/MaterialChoices.h"
#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "model/Building.h"
#include "model/Part.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>

#include "widgets/Prompts.h"

#include <functional>

namespace kalvora::app {

// A side view of a window with its eaves and the two measures Zy and y1. A double click offers
// the seasonal vertical distance, which few designs need.
class TEavesPicture : public QWidget {
public:
    // The fixed 150 by 120 size matches the pixel coordinates that paintEvent draws with.
    explicit TEavesPicture(QWidget* parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("EavesPicture"));
        setFixedSize(150, 120);
        setToolTip(QStringLiteral("ダブルクリックで冷房期・暖房期の垂直距離を別に入力できます"));
    }
    // Set by the owning frame; while it is empty, a double click does nothing.
    std::function<void()> OnDoubleClick;

protected:
    // All coordinates are fixed pixels inside the widget. The ink comes from the palette's
    // window-text colour, so the drawing follows the active theme. The dashed lines mark the level
    // of the window top and the drop from the eaves tip to it, which is the distance labelled y1.
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor ink = palette().color(QPalette::WindowText);
        p.setPen(QPen(ink, 2));
        p.drawLine(40, 12, 40, 112);             // wall
        p.fillRect(QRect(36, 52, 8, 44), QColor(120, 170, 220)); // window
        p.drawLine(40, 24, 118, 24);             // eaves
        p.setPen(QPen(ink, 1, Qt::DashLine));
        p.drawLine(40, 52, 128, 52);
        p.drawLine(118, 24, 118, 52);
        p.setPen(QPen(ink, 1));
        QFont small = font();
        // The labels use 85% of the widget font's point size so they fit their narrow rectangles.
        small.setPointSizeF(small.pointSizeF() * 0.85);
        p.setFont(small);
        p.drawText(QRect(44, 4, 74, 18), Qt::AlignCenter, QStringLiteral("Zy"));
        p.drawText(QRect(120, 28, 30, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("y1"));
        p.drawText(QRect(48, 62, 70, 20), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("窓"));
    }
    void mouseDoubleClickEvent(QMouseEvent*) override
    {
        if (OnDoubleClick)
            OnDoubleClick();
    }
};

// The list button depends on the kind. Opaque parts and doors get the single-material list,
// windows get the window list, and other kinds get none. Each list dialog remembers its category
// in BackupCategory.
TMaterialPartFrame::TMaterialPartFrame(TPartKindType kind, const QString& designCaption, QWidget* parent)
    : TPartFrame(parent), FKind(kind)
{
    FMaterialCombo = MainGrid().AddCombo("MaterialCombo", designCaption);
    switch (kind) {
    case TPartKindType::pkWall:
    case TPartKindType::pkCeiling:
    case TPartKindType::pkRoof:
    case TPartKindType::pkFloor:
    case TPartKindType::pkDoor:
        AddListButton(MainGrid(), FMaterialCombo, QStringLiteral("材料リスト"), kind, int(TListMode::lmSingle),
                      &BackupCategory);
        break;
    case TPartKindType::pkWindow:
        AddListButton(MainGrid(), FMaterialCombo, QStringLiteral("窓リスト"), kind, int(TListMode::lmWindow),
                      &BackupCategory);
        break;
    default: break; // foundations and line thermal bridges choose without a list
    }
    Watch(FMaterialCombo);
    // activated fires only on a user choice, not on setCurrentIndex. ChangeMaterial adjusts the
    // dependent inputs first, so listeners of Changed and MaterialChanged see the updated
    // controls.
    connect(FMaterialCombo, &QComboBox::activated, this, [this] {
        ChangeMaterial();
        Changed();
        emit MaterialChanged();
    });

    // Every kind builds the shading group, but it stays hidden until OfferEaves shows it.
    FEavesGrid = &AddGroup(QStringLiteral("日よけ"), &FEavesGroup, true);
    FEavesCheck = FEavesGrid->AddCheck("EavesCheck", QStringLiteral("日よけ有り"));
    FEavesLengthEdit = FEavesGrid->AddLine("EavesLengthEdit", QStringLiteral("張出寸法[Zy]"), QStringLiteral("m"));
    FEavesUpperHeightEdit =
        FEavesGrid->AddLine("EavesUpperHeightEdit", QStringLiteral("垂直距離[y1]"), QStringLiteral("m"));
    FEavesGrid->AddNote(QStringLiteral("（日よけ下端が窓上端よりも低い場合は垂直距離をマイナス値で入力）"));
    FSeasonEavesCheck = FEavesGrid->AddCheck("SeasonEavesCheck", QStringLiteral("屋根けらば等を期間に応じて考慮する"));
    FEavesUpperHeightWinterEdit = FEavesGrid->AddLine("EavesUpperHeightWinterEdit",
                                                      QStringLiteral("垂直距離[y1](暖房期)"), QStringLiteral("m"));
    FEavesPicture = new TEavesPicture(FEavesGroup);
    // The static_cast requires the group's layout to be a QGridLayout. The picture goes in column
    // 3 and spans rows 0 to 3, beside the inputs.
    static_cast<QGridLayout*>(FEavesGroup->layout())->addWidget(FEavesPicture, 0, 3, 4, 1, Qt::AlignTop);
    // FIsSeasonShown is only ever set to true, here and in SetInputData, so once the seasonal rows
    // appear they stay for the frame's lifetime.
    FEavesPicture->OnDoubleClick = [this] {
        FIsSeasonShown = true;
        RefreshControls();
    };
    FEavesGroup->hide();
    for (QCheckBox* check : {FEavesCheck, FSeasonEavesCheck})
        Watch(check);
    for (QLineEdit* edit : {FEavesLengthEdit, FEavesUpperHeightEdit, FEavesUpperHeightWinterEdit})
        Watch(edit);

    FSolarGrid = &AddGroup(QStringLiteral("日射吸収率"), &FSolarGroup, true);
    FSolarCheck = FSolarGrid->AddCheck("SolarAbsorptionRateCheck", QStringLiteral("日射吸収率を入力"));
    FSolarEdit = FSolarGrid->AddLine("SolarAbsorptionRateEdit", QStringLiteral("日射吸収率[α]"));
    Watch(FSolarCheck);
    Watch(FSolarEdit);
}

void TMaterialPartFrame::SetMaterialDB(TMaterialDatabase* list)
{
    FMaterialDB = list;
    SetMaterialCombo();
}

void TMaterialPartFrame::SetMaterialCombo()
{
    // With no database the current items are left as they are, not emptied.
    if (FMaterialDB)
        FillCombo(FMaterialCombo, AllMaterialChoices(*FMaterialDB));
}

TPart* TMaterialPartFrame::EnvelopePart() const
{
    // Null when there is no part or the part is not a TPart; every method that uses it checks for
    // null.
    return dynamic_cast<TPart*>(Part());
}

TMaterial* TMaterialPartFrame::SelectedMaterial() const
{
    // Looks the material up by the selector's text; returns null while no database is set.
    return FMaterialDB ? FMaterialDB->GetMaterial(ComboText(FMaterialCombo)) : nullptr;
}

void TMaterialPartFrame::OfferEaves()
{
    FEavesGroup->show();
}

// Windows, floors, foundations and any other kind never get the solar group, whatever the
// building's setting.
bool TMaterialPartFrame::HasSolarAbsorption() const
{
    switch (FKind) {
    case TPartKindType::pkWall:
    case TPartKindType::pkDoor:
    case TPartKindType::pkCeiling:
    case TPartKindType::pkRoof:
    case TPartKindType::pkLineHeatTransfer:
    case TPartKindType::pkUnfloorWall: return true;
    default: return false;
    }
}

// The seasonal rows stay hidden until FIsSeasonShown is set. The winter distance is enabled only
// when those rows are shown, the eaves check is on and the seasonal check is on; the y1 caption
// then names the cooling period. For example, with eaves on, the rows shown and the seasonal check
// off, the winter row is visible but disabled and the caption stays plain.
void TMaterialPartFrame::RefreshControls()
{
    const bool isEaves = FEavesCheck->isChecked();
    FEavesGrid->SetRowEnabled(FEavesLengthEdit, isEaves);
    FEavesGrid->SetRowEnabled(FEavesUpperHeightEdit, isEaves);
    FEavesGrid->SetRowVisible(FSeasonEavesCheck, FIsSeasonShown);
    FEavesGrid->SetRowVisible(FEavesUpperHeightWinterEdit, FIsSeasonShown);
    FSeasonEavesCheck->setEnabled(isEaves);
    const bool isSeason = FIsSeasonShown && isEaves && FSeasonEavesCheck->isChecked();
    FEavesGrid->SetRowEnabled(FEavesUpperHeightWinterEdit, isSeason);
    FEavesGrid->Caption(FEavesUpperHeightEdit)
        ->setText(isSeason ? QStringLiteral("垂直距離[y1](冷房期)") : QStringLiteral("垂直距離[y1]"));

    const TBuilding* building = OwnerBuilding();
    // The group is shown only if the kind has solar absorption and the owner building turns it on;
    // with no owner building it stays hidden.
    FSolarGroup->setVisible(HasSolarAbsorption() && building && building->IsSolarAbsorptionRate);
    FSolarGrid->SetRowEnabled(FSolarEdit, FSolarCheck->isChecked());
}

void TMaterialPartFrame::SetInputData()
{
    // When there is no envelope part, nothing is shown here, but the base frame still shows its
    // values.
    if (const TPart* part = EnvelopePart()) {
        ShowChoice(FMaterialCombo, part->MaterialName);
        FEavesCheck->setChecked(part->IsEaves);
        ShowNumber(FEavesLengthEdit, part->EavesLength);
        ShowNumber(FEavesUpperHeightEdit, part->EavesUpperHeight);
        // A seasonal distance already in use is always shown.
        FIsSeasonShown = FIsSeasonShown || part->IsSeasonEavesUpperHeight;
        FSeasonEavesCheck->setChecked(part->IsSeasonEavesUpperHeight);
        ShowNumber(FEavesUpperHeightWinterEdit, part->EavesUpperHeightWinter);
        FSolarCheck->setChecked(part->IsSolarAbsorptionRate);
        ShowNumber(FSolarEdit, part->SolarAbsorptionRate);
    }
    TPartFrame::SetInputData();
}

void TMaterialPartFrame::WriteDesign(TPart& part)
{
    ReadChoice(FMaterialCombo, part.MaterialName);
}

bool TMaterialPartFrame::GetInputData()
{
    // The ok value from the base reads is handed to each ReadNumber below, and the final value is
    // returned.
    bool ok = TPartFrame::GetInputData();
    TPart* part = EnvelopePart();
    if (!part)
        return ok;
    WriteDesign(*part);
    // When no backup part is set, no copy is made.
    if (FBackupPart) {
        FBackupPart->Assign(*part);
        // The spare part lives outside the building; it must not point into it.
        FBackupPart->Owner = nullptr;
    }
    ReadCheck(FEavesCheck, part->IsEaves);
    ReadNumber(FEavesLengthEdit, part->EavesLength, "日よけの張出し寸法が正しくありません", ok);
    ReadNumber(FEavesUpperHeightEdit, part->EavesUpperHeight, "日よけの垂直距離が正しくありません", ok);
    ReadCheck(FSeasonEavesCheck, part->IsSeasonEavesUpperHeight);
    ReadNumber(FEavesUpperHeightWinterEdit, part->EavesUpperHeightWinter, "日よけの垂直距離(暖房期)が正しくありません",
               ok);
    ReadCheck(FSolarCheck, part->IsSolarAbsorptionRate);
    ReadNumber(FSolarEdit, part->SolarAbsorptionRate, "日射吸収率が正しくありません", ok);
    return ok;
}

// AddInsulation always creates Material. It creates Width only when given a width caption, so both
// edits are tested for null here.
void TInsulationInputs::Clear()
{
    Grid->SetRowEnabled(Material, false);
    TPartFrame::SelectIndex(Material, -1);
    for (QLineEdit* edit : {Thickness, Width}) {
        if (edit) {
            Grid->SetRowEnabled(edit, false);
            // Disabled edits show 0 instead of their previous values.
            edit->setText(QStringLiteral("0"));
        }
    }
}

// The casts let the three pointer types share one initializer list; null inputs are skipped, and
// the check is left alone.
void TInsulationInputs::Open()
{
    for (QWidget* input : {static_cast<QWidget*>(Material), static_cast<QWidget*>(Thickness),
                           static_cast<QWidget*>(Width)}) {
        if (input)
            Grid->SetRowEnabled(input, true);
    }
}

// Enabled state is not changed here; Follow does that. Check is null when the layer's use is
// chosen elsewhere, and then isUsed has no effect here.
void TInsulationInputs::Show(bool isUsed, const std::string& material, Extended thickness)
{
    if (Check)
        Check->setChecked(isUsed);
    TPartFrame::ShowChoice(Material, material);
    Thickness->setText(QString::fromStdString(FloatToText(thickness)));
}

// An empty checkCaption leaves Check null and an empty widthCaption leaves Width null; Clear, Open
// and Show then skip them. The list button shares BackupCategory with the design selector's list.
TInsulationInputs TMaterialPartFrame::AddInsulation(const char* prefix, const QString& title,
                                                    const QString& checkCaption, const QString& widthCaption)
{
    TInsulationInputs layer;
    const QByteArray name(prefix);
    layer.Grid = &AddGroup(title, &layer.Group);
    if (!checkCaption.isEmpty()) {
        layer.Check = layer.Grid->AddCheck((name + "Check").constData(), checkCaption);
        Watch(layer.Check);
    }
    layer.Material = layer.Grid->AddCombo((name + "MaterialCombo").constData(), QStringLiteral("材料"));
    AddListButton(*layer.Grid, layer.Material, QStringLiteral("材料リスト"), FKind, int(TListMode::lmSingle),
                  &BackupCategory);
    layer.Thickness = layer.Grid->AddLine((name + "ThicknessEdit").constData(), QStringLiteral("厚さ"), QStringLiteral("mm"));
    Watch(layer.Material);
    Watch(layer.Thickness);
    if (!widthCaption.isEmpty()) {
        layer.Width = layer.Grid->AddLine((name + "WidthEdit").constData(), widthCaption, QStringLiteral("m"));
        Watch(layer.Width);
    }
    return layer;
}

// Example: a stored part whose layer is in use with no material loads and commits unchanged, and
// the check passes. If the user ticks the use box and leaves the material empty, an error is
// shown, ok becomes false and false is returned.
bool TMaterialPartFrame::CheckMaterial(const QAbstractButton* use, const QComboBox* combo, const char* message,
                                       bool& ok)
{
    // A layer as it was stored is the user's to mend; only a change of it is refused.
    if (!use->isChecked() || combo->currentIndex() >= 0 || (!IsEdited(use) && !IsEdited(combo)))
        return true;
    // The message is shown at once, so each refused layer brings up its own box.
    ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(message));
    ok = false;
    return false;
}

} // namespace kalvora::app
