#pragma once

#include <QDialog>

#include <vector>

class QPushButton;
class QRadioButton;
class QTreeWidget;

namespace kalvora {
struct TChoiceOutcomes;
struct TDifferingMaterial;
} // namespace kalvora

namespace kalvora::app {

// "設計仕様の確認": asked on opening a building file that carries entries (constructions, windows,
// glass, doors, foundation specifications, materials) defined otherwise in the lists. It names them
// and lets the user choose, for this opening, the lists' definitions or the file's, showing what
// each gives (UA and ηAC with their grades); 「詳細」 shows the selected entry's two definitions side
// by side with the U (η, ψ) each gives the first part that uses it. Taking the file's definitions
// puts them into the lists in place of the same-named entries, as 開く(設計仕様優先) does.
class TDefinitionChoiceDialog : public QDialog {
    Q_OBJECT
public:
    // `isFileDefault` preselects the file's definitions (the command that prefers them).
    TDefinitionChoiceDialog(const QString& fileName, const std::vector<TDifferingMaterial>& differing,
                            const TChoiceOutcomes& outcomes, bool isFileDefault, QWidget* parent = nullptr);

    bool IsFileUsed() const;

    QTreeWidget& List() { return *FList; }
    QTreeWidget& Detail() { return *FDetail; }

private:
    void ShowDetail();

    const std::vector<TDifferingMaterial>& FDiffering;
    const TChoiceOutcomes& FOutcomes;
    QTreeWidget* FList = nullptr;
    QTreeWidget* FDetail = nullptr;
    QPushButton* FDetailButton = nullptr;
    QRadioButton* FListRadio = nullptr;
    QRadioButton* FFileRadio = nullptr;
};

} // namespace kalvora::app
