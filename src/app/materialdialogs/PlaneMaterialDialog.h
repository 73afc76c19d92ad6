#pragma once

#include "materialdialogs/SpecificationDialog.h"

#include "database/MaterialEditing.h"

class QTableWidget;

namespace kalvora {
class TPlaneMaterial;
} // namespace kalvora

namespace kalvora::app {

enum class TLayerMode;

// The detailed construction: up to six parallel sections (name and area ratio) and the layers
// that run through them, one thickness per layer ("#" marks a layer crossed by framing) and one
// material per section. Layers are added through the layer dialogs.
class TPlaneMaterialDialog : public TSpecificationDialog {
    Q_OBJECT
public:
    TPlaneMaterialDialog(TMaterialDatabase& list, TPartKindType kind, std::filesystem::path materialDir,
                         TPlaneMaterial* edited = nullptr, QWidget* parent = nullptr);

    std::unique_ptr<TMaterial> TakeNewMaterial() override;
    void WriteToEdited() override;

    // The commands of the dialog (buttons with these names).
    void AddLayer(bool isInsert);
    void EditLayer();
    void DeleteLayer();
    void MoveLayer(int step);
    void AddFilledInsulation();
    void AddExternalInsulation();
    void AddBoard(bool isPlywood);
    void AddSection();
    void DeleteSection();

    const TPlaneMaterialInput& Input();

protected:
    bool CheckInput() override;
    // The section grid's keys: Delete empties a cell, Ctrl+C copies it, Ctrl+V pastes into it
    // (into a ratio only a number).
    bool eventFilter(QObject* watched, QEvent* event) override;
    QString PreviewText() override;

private:
    void ReadTables();
    void ShowInput();
    int CurrentLayer() const;
    // Opens a layer dialog for `row`; false when cancelled.
    bool RunLayerDialog(TLayerMode mode, int row, const QString& preset = {}, const QString& caption = {});
    QStringList SectionNames() const;

    TPlaneMaterialInput FInput;
    QTableWidget* FSectionTable = nullptr;
    QTableWidget* FLayerTable = nullptr;
    bool FIsShowing = false;
};

} // namespace kalvora::app
