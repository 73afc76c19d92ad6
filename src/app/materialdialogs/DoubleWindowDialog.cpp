/*
 * Implements the dialog for a double window, or a double glass in glass mode, made of an outside
 * and an inside member entry. The constructor fills both member combos with the names IsMember
 * accepts. In glass mode only, it adds the frame radio group and the glass spec combo. SetMaterial
 * loads an existing entry, accept validates the name and both members, and NewMaterial or WriteTo
 * copy the inputs into a material of the matching type.
 */
#include "materialdialogs/DoubleWindowDialog.h"

#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/MaterialListDialog.h"

#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

namespace {

// Selects a stored member; one the list no longer holds is kept as it is stored, so that looking
// at a double window changes nothing.
void ShowMember(QComboBox* combo, const std::string& name)
{
    // A stored name the list no longer holds is appended so that it stays selected. An empty name
    // matches the blank first item that FillNameCombo adds.
    int index = combo->findText(Q(name));
    if (index < 0 && !name.empty()) {
        combo->addItem(Q(name));
        index = combo->count() - 1;
    }
    // std::max turns a miss into index 0, the blank entry.
    combo->setCurrentIndex(std::max(index, 0));
}

} // namespace

TDoubleWindowDialog::TDoubleWindowDialog(TMaterialDatabase& list, bool isGlass,
                                         const std::vector<std::string>& categories, std::filesystem::path materialDir,
                                         QWidget* parent)
    : QDialog(parent), FList(list), FIsGlass(isGlass), FMaterialDir(std::move(materialDir))
{
    setObjectName(QStringLiteral("DoubleWindowDialog"));
    setWindowTitle(isGlass ? QStringLiteral("二重窓ガラス設定") : QStringLiteral("二重窓設定"));
    // The member names are collected once here, so later changes to the list are not reflected in
    // the combos.
    QStringList members;
    for (const auto& material : list.Materials()) {
        if (IsMember(*material))
            members << Q(material->Title);
    }
    auto* form = new QFormLayout;
    FNameEdit = new QLineEdit(this);
    FNameEdit->setObjectName(QStringLiteral("MaterialEdit"));
    FNameEdit->setMinimumWidth(360);
    form->addRow(QStringLiteral("材料名"), FNameEdit);
    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("CategoryCombo"));
    FCategoryCombo->setEditable(true);
    FillCategoryCombo(FCategoryCombo, categories, "二重窓");
    form->addRow(QStringLiteral("カテゴリー"), FCategoryCombo);
    // Both member combos start on the blank entry until SetMaterial or the user picks one.
    auto combo = [&](const char* name) {
        auto* box = new QComboBox(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setMaxVisibleItems(20);
        box->setMinimumContentsLength(28);
        FillNameCombo(box, members, QString());
        return box;
    };
    FOutsideCombo = combo("OutsideCombo");
    FInsideCombo = combo("InsideCombo");
    // The button is named after its combo plus "ListButton", and opens the picker for that combo.
    auto withListButton = [this](QComboBox* box) {
        auto* button = new QToolButton(this);
        button->setObjectName(box->objectName() + QStringLiteral("ListButton"));
        button->setText(QStringLiteral("…"));
        button->setToolTip(FIsGlass ? QStringLiteral("ガラスリスト") : QStringLiteral("窓リスト"));
        connect(button, &QToolButton::clicked, this, [this, box] { PickMember(box); });
        auto* row = new QHBoxLayout;
        row->addWidget(box, 1);
        row->addWidget(button);
        return row;
    };
    form->addRow(QStringLiteral("外気側の窓"), withListButton(FOutsideCombo));
    form->addRow(QStringLiteral("室内側の窓"), withListButton(FInsideCombo));
    if (isGlass) {
        FFrameGroup = new QButtonGroup(this);
        auto* frames = new QHBoxLayout;
        // Each radio's id equals its frame ordinal, which lets WriteTo cast checkedId straight
        // back to TWindowFrameType.
        for (int i = 0; i < kWindowFrameCount; ++i) {
            auto* radio = new QRadioButton(QString::fromUtf8(WindowFrameNames[i].data()), this);
            FFrameGroup->addButton(radio, i);
            frames->addWidget(radio);
        }
        frames->addStretch();
        FFrameGroup->button(static_cast<int>(TWindowFrameType::wfElse))->setChecked(true);
        form->addRow(QStringLiteral("窓枠"), frames);
        FGlassSpecCombo = new QComboBox(this);
        FGlassSpecCombo->setObjectName(QStringLiteral("GlassSpecCombo"));
        // Index 0 is blank, and the index itself is what WriteTo stores as GlassSpec.
        FGlassSpecCombo->addItems({QString(), QStringLiteral("単層"), QStringLiteral("二層複層"), QStringLiteral("三層以上の複層")});
        form->addRow(QStringLiteral("ガラス仕様"), FGlassSpecCombo);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancel(this));
}

// Members are never specifications or double entries, so a double window cannot contain another
// double window.
bool TDoubleWindowDialog::IsMember(const TMaterial& material) const
{
    // Single windows (or glasses), never a specification or another double one.
    if (FIsGlass)
        return dynamic_cast<const TWindowGlassMaterial*>(&material) &&
               !dynamic_cast<const TDoubleWindowGlassMaterial*>(&material);
    return dynamic_cast<const TWindowMaterial*>(&material) && !IsWindowSpecification(material) &&
           !dynamic_cast<const TDoubleWindowMaterial*>(&material);
}

void TDoubleWindowDialog::PickMember(QComboBox* combo)
{
    TListPick pick;
    pick.Caption = FIsGlass ? QStringLiteral("ガラスリスト") : QStringLiteral("窓リスト");
    pick.ValueTitle = FIsGlass ? QStringLiteral("η値") : QStringLiteral("U値");
    pick.Current = combo->currentText();
    pick.Filter = [this](const TMaterial& material) { return IsMember(material); };
    // An empty name, as from a cancelled picker, leaves the combo as it was.
    const QString name = PickFromList(this, FList, TPartKindType::pkWindow,
                                      FIsGlass ? TListMode::lmGlass : TListMode::lmWindow, FMaterialDir, pick)
                             .Name;
    // The pick is applied only when the name is already an item of the combo.
    if (const int index = name.isEmpty() ? -1 : combo->findText(name); index >= 0)
        combo->setCurrentIndex(index);
}

void TDoubleWindowDialog::SetMaterial(const TMaterial& material)
{
    // Kept so that MaterialNameError is given the entry's current name when the edited name is
    // checked.
    FOldName = material.Title;
    FNameEdit->setText(Q(material.Title));
    FCategoryCombo->setCurrentText(Q(material.Category));
    if (const auto* glass = dynamic_cast<const TDoubleWindowGlassMaterial*>(&material)) {
        ShowMember(FOutsideCombo, glass->OutsideWindow);
        ShowMember(FInsideCombo, glass->InsideWindow);
        // The frame and spec widgets exist only in glass mode, so a dialog in window mode loads
        // just the two members.
        if (FFrameGroup) {
            // A stored frame value with no matching radio leaves the default selection in place.
            if (QAbstractButton* frame = FFrameGroup->button(static_cast<int>(glass->WindowFrame)))
                frame->setChecked(true);
            // An out-of-range stored spec is clamped into the combo, so 7 shows as index 3 and a
            // negative value shows the blank.
            FGlassSpecCombo->setCurrentIndex(std::clamp(glass->GlassSpec, 0, FGlassSpecCombo->count() - 1));
        }
    } else if (const auto* window = dynamic_cast<const TDoubleWindowMaterial*>(&material)) {
        ShowMember(FOutsideCombo, window->OutsideWindow);
        ShowMember(FInsideCombo, window->InsideWindow);
    }
}

void TDoubleWindowDialog::accept()
{
    // Every check runs even after a failure, so each problem shows its own message and the focus
    // ends on the last failing widget.
    bool ok = true;
    // A double window is a list entry like any other: its name follows the same rules.
    if (const std::string error = MaterialNameError(S(FNameEdit->text()), FOldName, FList); !error.empty())
        ok = Refuse(this, error, FNameEdit);
    // An empty text means the blank first item is still selected.
    if (FOutsideCombo->currentText().isEmpty())
        ok = Refuse(this, "外気側の窓を選択してください", FOutsideCombo);
    if (FInsideCombo->currentText().isEmpty())
        ok = Refuse(this, "室内側の窓を選択してください", FInsideCombo);
    if (ok)
        QDialog::accept();
}

// The concrete type follows FIsGlass, so the cast in WriteTo finds the branch that matches the
// dialog's widgets.
std::unique_ptr<TMaterial> TDoubleWindowDialog::NewMaterial() const
{
    std::unique_ptr<TMaterial> material;
    if (FIsGlass)
        material = std::make_unique<TDoubleWindowGlassMaterial>();
    else
        material = std::make_unique<TDoubleWindowMaterial>();
    WriteTo(*material);
    return material;
}

void TDoubleWindowDialog::WriteTo(TMaterial& material) const
{
    // S trims the text, so surrounding spaces never reach the stored title or category.
    material.Title = S(FNameEdit->text());
    material.Category = S(FCategoryCombo->currentText());
    if (auto* glass = dynamic_cast<TDoubleWindowGlassMaterial*>(&material)) {
        glass->OutsideWindow = S(FOutsideCombo->currentText());
        glass->InsideWindow = S(FInsideCombo->currentText());
        // This relies on FFrameGroup being present, which holds only in glass mode.
        glass->WindowFrame = static_cast<TWindowFrameType>(FFrameGroup->checkedId());
        glass->GlassSpec = FGlassSpecCombo->currentIndex();
    } else if (auto* window = dynamic_cast<TDoubleWindowMaterial*>(&material)) {
        window->OutsideWindow = S(FOutsideCombo->currentText());
        window->InsideWindow = S(FInsideCombo->currentText());
    }
}

} // namespace kalvora::app
