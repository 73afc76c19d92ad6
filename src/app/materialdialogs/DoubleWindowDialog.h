#pragma once

#include <QDialog>

#include <filesystem>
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
// one towards the outside air and the one towards the room. Its values come from its members, so
// the dialog asks for no U or η of its own; a double glass also has its frame and pane count.
class TDoubleWindowDialog : public QDialog {
    Q_OBJECT
public:
    TDoubleWindowDialog(TMaterialDatabase& list, bool isGlass, const std::vector<std::string>& categories,
                        std::filesystem::path materialDir, QWidget* parent = nullptr);

    // Shows an existing double window (or double glass) for editing.
    void SetMaterial(const TMaterial& material);
    std::unique_ptr<TMaterial> NewMaterial() const;
    // Writes the inputs into `material` (after OK); the list's index is the caller's.
    void WriteTo(TMaterial& material) const;
    void accept() override;

private:
    // A member's list button: the list as a picker offering the members only.
    void PickMember(QComboBox* combo);
    bool IsMember(const TMaterial& material) const;

    TMaterialDatabase& FList;
    bool FIsGlass;
    std::filesystem::path FMaterialDir;
    std::string FOldName;
    QLineEdit* FNameEdit = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QComboBox* FOutsideCombo = nullptr;
    QComboBox* FInsideCombo = nullptr;
    QButtonGroup* FFrameGroup = nullptr;
    QComboBox* FGlassSpecCombo = nullptr;
};

} // namespace kalvora::app
