/*
 * Builds the frame shared by the specification dialogs and runs their OK path. The constructor
 * lays out the name and category header, an empty body that each derived dialog fills through
 * Body(), and the bold U line. WatchForPreview ties input widgets to RefreshPreview, which asks
 * the derived PreviewText for that line. accept checks the name against the database, passing the
 * edited entry's old title, before the derived CheckInput, and closes only when both pass.
 */
#include "materialdialogs/SpecificationDialog.h"

#include "materialdialogs/DialogSupport.h"

#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace kalvora::app {

TSpecificationDialog::TSpecificationDialog(const QString& caption, TMaterialDatabase& list, TPartKindType kind,
                                           std::filesystem::path materialDir, QWidget* parent)
    : QDialog(parent), FList(list), FPartKind(kind), FMaterialDir(std::move(materialDir))
{
    setWindowTitle(caption);
    auto* layout = new QVBoxLayout(this);
    auto* header = new QFormLayout;
    FTitleEdit = new QLineEdit(this);
    FTitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    FTitleEdit->setMinimumWidth(360);
    header->addRow(QStringLiteral("名称(&N)"), FTitleEdit);
    FCategoryCombo = new QComboBox(this);
    FCategoryCombo->setObjectName(QStringLiteral("CategoryCombo"));
    FCategoryCombo->setEditable(true);
    header->addRow(QStringLiteral("カテゴリー"), FCategoryCombo);
    layout->addLayout(header);
    FBody = new QVBoxLayout;
    // The body gets stretch factor 1, so extra height goes to the derived dialog's inputs rather
    // than to the header or the U line.
    layout->addLayout(FBody, 1);
    FPreviewLabel = new QLabel(this);
    FPreviewLabel->setObjectName(QStringLiteral("PreviewLabel"));
    QFont bold = FPreviewLabel->font();
    bold.setBold(true);
    FPreviewLabel->setFont(bold);
    layout->addWidget(FPreviewLabel);
    layout->addWidget(MakeOkCancel(this));
}

void TSpecificationDialog::SetPresetCategory(const QString& category)
{
    // Ignored once SetEdited has named an edited entry; a call made before SetEdited still sets
    // the text.
    if (!FEdited)
        FCategoryCombo->setCurrentText(category);
}

QString TSpecificationDialog::TitleText() const
{
    return FTitleEdit->text().trimmed();
}

void TSpecificationDialog::FillCategories(const std::function<bool(const TMaterial&)>& include,
                                          const std::string& current)
{
    FillCategoryCombo(FCategoryCombo, CollectCategories(FList, include), current);
}

void TSpecificationDialog::SetEdited(TMaterial* material)
{
    FEdited = material;
    // The old title goes to the name check in accept so it can tell an entry keeping its own name
    // from a real duplicate; a new specification passes an empty old title.
    FOldTitle = material ? material->Title : std::string();
    if (material)
        FTitleEdit->setText(Q(material->Title));
}

void TSpecificationDialog::RefreshPreview()
{
    FPreviewLabel->setText(PreviewText());
}

void TSpecificationDialog::WatchForPreview(QObject* input)
{
    // Only these four widget kinds are wired; any other object is passed over without a
    // connection, and the U line then does not follow it.
    if (auto* edit = qobject_cast<QLineEdit*>(input))
        connect(edit, &QLineEdit::textChanged, this, &TSpecificationDialog::RefreshPreview);
    else if (auto* combo = qobject_cast<QComboBox*>(input))
        connect(combo, &QComboBox::currentTextChanged, this, &TSpecificationDialog::RefreshPreview);
    else if (auto* button = qobject_cast<QAbstractButton*>(input))
        connect(button, &QAbstractButton::toggled, this, &TSpecificationDialog::RefreshPreview);
    else if (auto* table = qobject_cast<QTableWidget*>(input))
        connect(table, &QTableWidget::itemChanged, this, &TSpecificationDialog::RefreshPreview);
}

void TSpecificationDialog::accept()
{
    // The name check comes first and takes the untrimmed field text, so CheckInput never runs for
    // a refused name; a non-empty message means refusal and puts focus on the name field.
    const std::string error = SpecificationNameError(S(FTitleEdit->text()), FOldTitle, FList, DuplicateNameMessage());
    if (!error.empty()) {
        Refuse(this, error, FTitleEdit);
        return;
    }
    // A false CheckInput has already shown its message, so the dialog simply stays open.
    if (CheckInput())
        QDialog::accept();
}

} // namespace kalvora::app
