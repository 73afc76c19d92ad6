#pragma once

#include <QStringList>

class QButtonGroup;
class QGroupBox;
class QTreeWidget;
class QWidget;

namespace kalvora::app {

// A group box with one radio button per caption (objectName KindRadio0, KindRadio1, …, ids in
// caption order), the first checked. The group box is returned; `buttons` receives the group.
QGroupBox* MakeRadioGroup(const QString& title, const QStringList& captions, QWidget* parent, QButtonGroup*& buttons);

// A read-only table of rows: whole rows selected one at a time, no tree lines, the given columns.
QTreeWidget* MakeRowList(const char* objectName, const QStringList& headers, QWidget* parent);

} // namespace kalvora::app
