#pragma once

#include "model/PartKind.h"

#include <QDialog>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;
class QLineEdit;
class QVBoxLayout;

namespace kalvora {
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// Base of the four design specification dialogs: the name and category on top, the dialog's own
// inputs, a line with the resulting U (refreshed as the user types, computed by the core) and
// OK / キャンセル. OK runs the name check, then the dialog's own checks; a refused input keeps the
// dialog open with the message.
class TSpecificationDialog : public QDialog {
    Q_OBJECT
public:
    TSpecificationDialog(const QString& caption, TMaterialDatabase& list, TPartKindType kind,
                         std::filesystem::path materialDir, QWidget* parent);

    // For a new specification: the category the name field starts with.
    void SetPresetCategory(const QString& category);
    // Builds the construction from the inputs after OK: the edited object itself, or a new
    // object that the caller takes over.
    virtual std::unique_ptr<TMaterial> TakeNewMaterial() = 0;
    // The edited specification rebuilt in place after OK.
    virtual void WriteToEdited() = 0;
    bool IsEdit() const { return FEdited != nullptr; }
    QString TitleText() const;

    void accept() override;

protected:
    // The content area between the header and the U line.
    QVBoxLayout* Body() const { return FBody; }
    // Fills the category selector from the entries `include` accepts and shows `current`.
    void FillCategories(const std::function<bool(const TMaterial&)>& include, const std::string& current);
    void SetEdited(TMaterial* material);
    // Own checks after the name check; false after showing a message.
    virtual bool CheckInput() = 0;
    // The text of the U line for the current inputs.
    virtual QString PreviewText() = 0;
    void RefreshPreview();
    // Refreshes the U line whenever `edit` changes.
    void WatchForPreview(QObject* input);
    virtual std::string DuplicateNameMessage() const { return "同じ材料名が存在します"; }

    TMaterialDatabase& FList;
    TPartKindType FPartKind;
    std::filesystem::path FMaterialDir;
    TMaterial* FEdited = nullptr;
    std::string FOldTitle;
    QLineEdit* FTitleEdit = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QLabel* FPreviewLabel = nullptr;

private:
    QVBoxLayout* FBody = nullptr;
};

} // namespace kalvora::app
