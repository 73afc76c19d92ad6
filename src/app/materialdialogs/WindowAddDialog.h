#pragma once

#include "database/MaterialEditing.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace kalvora::app {

// Enters a new glass, a new window and the window specification pairing them in one step: the
// user types the U of the window and the three η of the glass.
class TWindowAddDialog : public QDialog {
    Q_OBJECT
public:
    TWindowAddDialog(TMaterialDatabase& windows, TMaterialDatabase& glasses, QWidget* parent = nullptr);

    TWindowAddInput Input() const;
    void accept() override;

private:
    TMaterialDatabase& FWindows;
    TMaterialDatabase& FGlasses;
    QLineEdit* FTitleEdit = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QLineEdit* FValueEdit = nullptr;
    QLineEdit* FEtaEdits[3] = {};
    QComboBox* FGlassSpecCombo = nullptr;
};

} // namespace kalvora::app
