/*
 * Factory helpers for list-style widgets: a radio-button group, a read-only row table, and
 * combo-box setup that keeps long entries readable. ShowFullNames stores the combo's first tooltip
 * and a guard flag as dynamic properties. Later calls reuse those properties, so it may be called
 * repeatedly without adding duplicate connections.
 */
#include "widgets/ListWidgets.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QScreen>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

QGroupBox* MakeRadioGroup(const QString& title, const QStringList& captions, QWidget* parent, QButtonGroup*& buttons)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The button group is parented to `parent`, not to the box, and the caller gets it back
    // through the reference argument.
    buttons = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QStringLiteral("KindRadio%1").arg(i));
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch();
    // With no captions there is no button 0, so nothing is checked and the box holds only the
    // stretch.
    if (buttons->button(0))
        buttons->button(0)->setChecked(true);
    return box;
}

QTreeWidget* MakeRowList(const char* objectName, const QStringList& headers, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headers);
    list->setTextElideMode(Qt::ElideMiddle);
    return list;
}

namespace {

void ShowCurrentName(QComboBox* combo)
{
    const QString hint = combo->property("Hint").toString();
    const QString name = combo->currentText();
    // Tooltip is the name alone, the stored hint alone when no entry is shown, or the name with
    // the hint on a second line.
    combo->setToolTip(name.isEmpty() ? hint : hint.isEmpty() ? name : name + QStringLiteral("\n") + hint);
}

} // namespace

void ShowFullNames(QComboBox* combo)
{
    QAbstractItemView* view = combo->view();
    view->setTextElideMode(Qt::ElideMiddle);
    int widest = 0;
    for (int i = 0; i < combo->count(); ++i) {
        const QString text = combo->itemText(i);
        // Each entry carries its full text as its own tooltip, for entries the view cuts in the
        // middle.
        combo->setItemData(i, text, Qt::ToolTipRole);
        widest = std::max(widest, combo->fontMetrics().horizontalAdvance(text));
    }
    // Adds the view's frame on both sides, a scroll bar and 24 px of slack; with a 1 px frame and
    // a 16 px scroll bar, a 500 px widest entry gives 500 + 2 + 16 + 24 = 542.
    const int frame = 2 * view->frameWidth() + view->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 24;
    // The cap is 90% of the available screen width, or 1200 px when the combo has no screen yet.
    const int screen = combo->screen() ? combo->screen()->availableGeometry().width() * 9 / 10 : 1200;
    view->setMinimumWidth(std::min(widest + frame, screen));
    // The selector's own hint, if it had one, stays under the name.
    if (!combo->property("ShowsFullName").toBool()) {
        combo->setProperty("ShowsFullName", true);
        combo->setProperty("Hint", combo->toolTip());
        QObject::connect(combo, &QComboBox::currentTextChanged, combo, [combo] { ShowCurrentName(combo); });
    }
    // Refreshes the tooltip now, because the current text may already be set and no change signal
    // will follow.
    ShowCurrentName(combo);
}

} // namespace kalvora::app
