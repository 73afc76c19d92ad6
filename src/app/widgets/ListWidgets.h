#pragma once

#include <QStringList>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QTreeWidget;
class QWidget;

namespace kalvora::app {

// A group box with one radio button per caption (objectName KindRadio0, KindRadio1, …, ids in
// caption order), the first checked. The group box is returned; `buttons` receives the group.
QGroupBox* MakeRadioGroup(const QString& title, const QStringList& captions, QWidget* parent, QButtonGroup*& buttons);

// A read-only table of rows: whole rows selected one at a time, no tree lines, the given columns.
// A text too long for its column is cut in the middle, so names that differ only at the end stay
// apart.
QTreeWidget* MakeRowList(const char* objectName, const QStringList& headers, QWidget* parent);

// Long names in a selector stay told apart: the drop-down list is as wide as its longest entry
// (cut in the middle beyond the screen), each entry and the selector itself show the full name
// as a tooltip. Call again after the entries changed.
void ShowFullNames(QComboBox* combo);

} // namespace kalvora::app
