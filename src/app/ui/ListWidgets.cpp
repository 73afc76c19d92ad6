/*
 * Two factory functions that give option groups and read-only lists the same setup wherever they
 * are built.
 */
#include "ui/ListWidgets.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kalvora::app {

QGroupBox* MakeRadioGroup(const QString& title, const QStringList& captions, QWidget* parent, QButtonGroup*& buttons)
{
    auto* box = new QGroupBox(title, parent);
    auto* layout = new QVBoxLayout(box);
    // The button group is parented to parent, not to the box, and each button's id is its caption
    // index.
    buttons = new QButtonGroup(parent);
    for (int i = 0; i < captions.size(); ++i) {
        auto* radio = new QRadioButton(captions[i], box);
        radio->setObjectName(QStringLiteral("KindRadio%1").arg(i));
        buttons->addButton(radio, i);
        layout->addWidget(radio);
    }
    layout->addStretch();
    // With no captions there is no button 0, so nothing is checked.
    if (buttons->button(0))
        buttons->button(0)->setChecked(true);
    return box;
}

QTreeWidget* MakeRowList(const char* objectName, const QStringList& headers, QWidget* parent)
{
    auto* list = new QTreeWidget(parent);
    list->setObjectName(QString::fromLatin1(objectName));
    // Hides the expand decoration so flat rows read as a table.
    list->setRootIsDecorated(false);
    // Lets the view skip measuring each row.
    list->setUniformRowHeights(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setSelectionBehavior(QAbstractItemView::SelectRows);
    list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list->setHeaderLabels(headers);
    return list;
}

} // namespace kalvora::app
