#pragma once

#include <QDialog>

#include <memory>
#include <string>
#include <vector>

class QButtonGroup;
class QComboBox;
class QLineEdit;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// A double window (or, for the glass list, a double glass) made of two entries of the list: the
// one towards the outside air and the one towards the room.
class TDoubleWindowDialog : public QDialog {
    Q_OBJECT
public:
    TDoubleWindowDialog(TMaterialDatabase& list, bool isGlass, const std::vector<std::string>& categories,
                        QWidget* parent = nullptr);

    std::unique_ptr<TMaterial> NewMaterial() const;
    void accept() override;

private:
    TMaterialDatabase& FList;
    bool FIsGlass;
    QLineEdit* FNameEdit = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QComboBox* FOutsideCombo = nullptr;
    QComboBox* FInsideCombo = nullptr;
    QButtonGroup* FFrameGroup = nullptr;
    QComboBox* FGlassSpecCombo = nullptr;
};

} // namespace kalvora::app
