/*
 * Collects one window-with-glass entry: a name, a category, the U value, the three η values and a
 * glass type. The widgets only gather text. Input packs it unconverted into TWindowAddInput, and
 * accept hands that with both databases to CheckWindowAddInput, closing only when it returns no
 * message.
 */
#include "materialdialogs/WindowAddDialog.h"

#include "materialdialogs/DialogSupport.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// A right-aligned, narrow field; the number stays as typed text until CheckWindowAddInput reads
// it.
QLineEdit* NumberEdit(QWidget* parent, const QString& name)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setAlignment(Qt::AlignRight);
    edit->setMaximumWidth(100);
    return edit;
}

} // namespace

TWindowAddDialog::TWindowAddDialog(TMaterialDatabase& windows, TMaterialDatabase& glasses, QWidget* parent)
    : QDialog(parent), FWindows(windows), FGlasses(glasses)
{
    setObjectName(QStringLiteral("WindowAddDialog"));
    setWindowTitle(QStringLiteral("窓追加"));
    auto* form = new QFormLayout;
    FTitleEdit = new QLineEdit(this);
    FTitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    FTitleEdit->setMinimumWidth(320);
    form->addRow(QStringLiteral("名称(&N)"), FTitleEdit);
    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("CategoryCombo"));
    FCategoryCombo->setEditable(true);
    // Categories are gathered from every window entry, with 窓仕様 as the text first shown.
    FillCategoryCombo(FCategoryCombo, CollectCategories(windows, [](const TMaterial&) { return true; }),
                      "窓仕様");
    form->addRow(QStringLiteral("カテゴリー"), FCategoryCombo);
    FValueEdit = NumberEdit(this, QStringLiteral("ValueEdit"));
    auto* valueRow = new QHBoxLayout;
    valueRow->addWidget(FValueEdit);
    valueRow->addWidget(new QLabel(QStringLiteral("W/㎡K"), this));
    valueRow->addStretch();
    form->addRow(QStringLiteral("熱貫流率（U値）"), valueRow);

    auto* group = new QGroupBox(QStringLiteral("日射熱取得率（η値）"), this);
    auto* etaForm = new QFormLayout(group);
    // The names and captions run in parallel, so FEtaEdits index 0 is ガラスのみ, 1 is 障子 and 2 is
    // 外付ブラインド; Input keeps this order in Eta.
    const char* names[] = {"NotEdit", "ShojiEdit", "OutBlindEdit"};
    const char* captions[] = {"ガラスのみ", "障子", "外付ブラインド"};
    for (int i = 0; i < 3; ++i) {
        FEtaEdits[i] = NumberEdit(group, QString::fromLatin1(names[i]));
        etaForm->addRow(QString::fromUtf8(captions[i]), FEtaEdits[i]);
    }
    FGlassSpecCombo = new QComboBox(group);
    FGlassSpecCombo->setObjectName(QStringLiteral("GlassSpecCombo"));
    // The leading empty item makes index 0 mean that no glass type is chosen; Input passes the
    // index, not the text.
    FGlassSpecCombo->addItems({QString(), QStringLiteral("単層"), QStringLiteral("二層複層"), QStringLiteral("三層以上の複層")});
    etaForm->addRow(QStringLiteral("ガラス仕様"), FGlassSpecCombo);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(group);
    layout->addWidget(new QLabel(QStringLiteral("窓「名称(U値)」とガラス「名称(η値)」も登録されます。"), this));
    layout->addWidget(MakeOkCancel(this));
}

TWindowAddInput TWindowAddDialog::Input() const
{
    TWindowAddInput input;
    input.Title = S(FTitleEdit->text());
    input.Category = S(FCategoryCombo->currentText());
    input.HeatTransfer = S(FValueEdit->text());
    for (int i = 0; i < 3; ++i)
        input.Eta[i] = S(FEtaEdits[i]->text());
    input.GlassSpec = FGlassSpecCombo->currentIndex();
    return input;
}

void TWindowAddDialog::accept()
{
    // Any refusal puts focus on the name field, whichever input the message is about.
    const std::string error = CheckWindowAddInput(Input(), FWindows, FGlasses);
    if (!error.empty()) {
        Refuse(this, error, FTitleEdit);
        return;
    }
    QDialog::accept();
}

} // namespace kalvora::app
