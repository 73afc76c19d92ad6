#include "materialdialogs/DoubleWindowDialog.h"

#include "materialdialogs/DialogSupport.h"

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
#include <QVBoxLayout>

namespace kalvora::app {

TDoubleWindowDialog::TDoubleWindowDialog(TMaterialDatabase& list, bool isGlass,
                                         const std::vector<std::string>& categories, QWidget* parent)
    : QDialog(parent), FList(list), FIsGlass(isGlass)
{
    setObjectName(QStringLiteral("DoubleWindowDialog"));
    setWindowTitle(isGlass ? QStringLiteral("二重窓ガラス設定") : QStringLiteral("二重窓設定"));
    // The members: single windows (or glasses), never a specification or another double one.
    QStringList members;
    for (const auto& material : list.Materials()) {
        const bool isMember = isGlass ? dynamic_cast<const TWindowGlassMaterial*>(material.get()) &&
                                            !dynamic_cast<const TDoubleWindowGlassMaterial*>(material.get())
                                      : dynamic_cast<const TWindowMaterial*>(material.get()) &&
                                            !IsWindowSpecification(*material) &&
                                            !dynamic_cast<const TDoubleWindowMaterial*>(material.get());
        if (isMember)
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
    form->addRow(QStringLiteral("外気側の窓"), FOutsideCombo);
    form->addRow(QStringLiteral("室内側の窓"), FInsideCombo);
    if (isGlass) {
        FFrameGroup = new QButtonGroup(this);
        auto* frames = new QHBoxLayout;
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
        FGlassSpecCombo->addItems({QString(), QStringLiteral("単層"), QStringLiteral("二層複層"), QStringLiteral("三層以上の複層")});
        form->addRow(QStringLiteral("ガラス仕様"), FGlassSpecCombo);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(MakeOkCancel(this));
}

void TDoubleWindowDialog::accept()
{
    bool ok = true;
    // A double window is a list entry like any other: its name follows the same rules.
    if (const std::string error = MaterialNameError(S(FNameEdit->text()), {}, FList); !error.empty())
        ok = Refuse(this, error, FNameEdit);
    if (FOutsideCombo->currentText().isEmpty())
        ok = Refuse(this, "外気側の窓を選択してください", FOutsideCombo);
    if (FInsideCombo->currentText().isEmpty())
        ok = Refuse(this, "室内側の窓を選択してください", FInsideCombo);
    if (ok)
        QDialog::accept();
}

std::unique_ptr<TMaterial> TDoubleWindowDialog::NewMaterial() const
{
    std::unique_ptr<TMaterial> material;
    if (FIsGlass) {
        auto glass = std::make_unique<TDoubleWindowGlassMaterial>();
        glass->OutsideWindow = S(FOutsideCombo->currentText());
        glass->InsideWindow = S(FInsideCombo->currentText());
        glass->WindowFrame = static_cast<TWindowFrameType>(FFrameGroup->checkedId());
        glass->GlassSpec = FGlassSpecCombo->currentIndex();
        material = std::move(glass);
    } else {
        auto window = std::make_unique<TDoubleWindowMaterial>();
        window->OutsideWindow = S(FOutsideCombo->currentText());
        window->InsideWindow = S(FInsideCombo->currentText());
        material = std::move(window);
    }
    material->Title = S(FNameEdit->text());
    material->Category = S(FCategoryCombo->currentText());
    return material;
}

} // namespace kalvora::app
