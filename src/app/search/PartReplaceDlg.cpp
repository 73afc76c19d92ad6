/*
 * Wraps the shared material replacement form in a dialog with OK and Cancel, and keeps the dialog
 * open until the form's choices are complete. The caller reads Settings() after the dialog has
 * been accepted.
 */
#include "search/PartReplaceDlg.h"

#include "search/MaterialReplaceForm.h"
#include "widgets/Prompts.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kalvora::app {

TPartReplaceDialog::TPartReplaceDialog(TAllMaterialDatabase& allMaterialDB, const TBuilding& building,
                                       QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("PartReplaceDialog"));
    setWindowTitle(QStringLiteral("置換"));
    // The building is passed by address so the form can preselect the first material the tree
    // already uses for the chosen kind.
    FForm = new TMaterialReplaceForm(allMaterialDB, &building, this);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OkButton"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FForm);
    layout->addWidget(buttons);
}

TMaterialReplaceSettings TPartReplaceDialog::Settings() const
{
    return FForm->Settings();
}

// OK, by button or by Enter since it is the default, lands here; a non-empty complaint from
// Check() is shown and the dialog stays open, so Settings() is read only from a complete choice.
void TPartReplaceDialog::accept()
{
    const QString problem = FForm->Check();
    if (!problem.isEmpty()) {
        ShowMessage(this, TMessageKind::mkError, problem);
        return;
    }
    QDialog::accept();
}

} // namespace kalvora::app
