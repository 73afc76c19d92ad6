#pragma once

#include "model/PartKind.h"

#include <QDialog>
#include <QStringList>

#include <filesystem>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace kalvora {
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// The four layer dialogs of the detailed construction.
enum class TLayerMode {
    lyoSections, // 層材料設定: a thickness and one material per section
    lyoOne,      // one material and a thickness (せっこうボード, 合板)
    lyoInner,    // 充填断熱設定: insulation, thickness, framing method and ratio
    lyoOuter,    // 外張断熱: insulation, thickness and the reduction check
};

// One layer row of a detailed construction. Every material selector has a list button that opens
// the kind's material list as a picker.
class TLayerDialog : public QDialog {
    Q_OBJECT
public:
    TLayerDialog(TLayerMode mode, TMaterialDatabase& list, TPartKindType kind, std::filesystem::path materialDir,
                 const QStringList& sectionNames, QWidget* parent = nullptr);

    // Entries of exactly this category are offered after all others, in the selectors and the
    // list pickers alike.
    void SetChangeOrderCategory(const std::string& category);
    void SetThickness(const QString& thickness);
    void SetMaterials(const QStringList& names);
    QString Thickness() const;
    // One name per section (lyoSections) or the one material; an unchecked section gives "".
    QStringList Materials() const;
    bool IsReductionRatio() const;
    QString FramingRatio() const;
    TWoodHeatBridgeType Method() const;

    void accept() override;

private:
    QComboBox* AddSelector(QWidget* parent, const QString& objectName);
    void PickFromList(QComboBox* combo);
    void MethodChosen(int index);

    TLayerMode FMode;
    TMaterialDatabase& FList;
    TPartKindType FPartKind;
    std::filesystem::path FMaterialDir;
    std::string FChangeOrderCategory;
    QStringList FNames;
    std::vector<QComboBox*> FSelectors;
    std::vector<QCheckBox*> FChecks;
    QLineEdit* FThicknessEdit = nullptr;
    QComboBox* FMethodCombo = nullptr;
    QLineEdit* FRatioEdit = nullptr;
    QCheckBox* FReductionCheck = nullptr;
};

} // namespace kalvora::app
