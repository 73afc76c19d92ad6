/*
 * Implements the small helpers shared by the material dialogs. It covers a numerically sorted
 * table cell, an error-and-refuse shortcut, and the OK/cancel button box. It also fills category
 * and name combos, orders layer material names, selects a table row by title and builds the window
 * frame kind selector.
 */
#include "materialdialogs/DialogSupport.h"

#include "widgets/Prompts.h"

#include "base/DisplayNumber.h"
#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "database/MaterialEditing.h"
#include "materials/WindowMaterial.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableWidget>

namespace kalvora::app {

TNumberItem::TNumberItem(const QString& text) : QTableWidgetItem(text)
{
    setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

bool TNumberItem::operator<(const QTableWidgetItem& other) const
{
    // Both values start at -1e300 so that text TryTextToFloat does not read as a number, such as
    // "-" or an empty cell, sorts below every real value.
    Extended a = -1e300L, b = -1e300L;
    TryTextToFloat(text().toStdString(), a);
    TryTextToFloat(other.text().toStdString(), b);
    return a < b;
}

bool Refuse(QWidget* parent, const std::string& message, QWidget* focus)
{
    ShowMessage(parent, TMessageKind::mkError, Q(message));
    if (focus)
        focus->setFocus();
    // Always false, so a check can write ok = Refuse(...) or return Refuse(...) directly.
    return false;
}

QDialogButtonBox* MakeOkCancel(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->setObjectName(QStringLiteral("Buttons"));
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

void FillCategoryCombo(QComboBox* combo, const std::vector<std::string>& items, const std::string& current)
{
    combo->clear();
    for (const auto& item : items)
        combo->addItem(Q(item));
    combo->setCurrentText(Q(current));
}

QStringList LayerMaterialNames(const TMaterialDatabase& list, bool insulationOnly, const std::string& lastCategory)
{
    QStringList first, last;
    // Design specifications are always left out. Names are split into two buckets and joined,
    // which keeps list order within each bucket: categories A, B, A with lastCategory B give A, A,
    // B.
    for (const auto& material : list.Materials()) {
        if (IsDesignSpecification(*material) || (insulationOnly && !material->IsInsulator()))
            continue;
        (!lastCategory.empty() && material->Category == lastCategory ? last : first) << Q(material->Title);
    }
    return first + last;
}

void FillNameCombo(QComboBox* combo, const QStringList& names, const QString& current)
{
    combo->clear();
    // The blank first item stands for no material, and other code relies on index 0 being this
    // blank.
    combo->addItem(QString());
    combo->addItems(names);
    // A non-editable combo cannot show text it lacks, so an unknown current name falls back to the
    // blank.
    const int index = combo->findText(current);
    if (index >= 0)
        combo->setCurrentIndex(index);
    else if (combo->isEditable())
        combo->setCurrentText(current);
    else
        combo->setCurrentIndex(0);
}

void SelectRowByTitle(QTableWidget* table, const QString& title)
{
    table->clearSelection();
    // The first matching row wins; the loop stops there.
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->item(row, 0)->text() == title) {
            table->selectRow(row);
            table->scrollToItem(table->item(row, 0));
            return;
        }
    }
}

QComboBox* FrameKindCombo(QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("FrameKindCombo"));
    for (const TWindowFrameKindInfo& kind : WindowFrameKinds) {
        // The explicit length is passed so the conversion does not rely on a terminator after the
        // name.
        const QString name = QString::fromUtf8(kind.Name.data(), static_cast<qsizetype>(kind.Name.size()));
        // A factor of exactly 1 shows the bare name; any other factor is appended with two
        // decimals, so 0.8 reads as "× 0.80".
        combo->addItem(kind.Factor == 1 ? name : name + QStringLiteral("（枠の影響 × %1）").arg(Q(FormatFixed(kind.Factor, 2))));
    }
    combo->setToolTip(QStringLiteral("ガラスの日射熱取得率に掛ける枠の影響の係数を選びます"));
    return combo;
}

} // namespace kalvora::app
