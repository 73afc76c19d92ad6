#pragma once

#include "model/PartKind.h"

#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolButton;

namespace kalvora {
class TAllMaterialDatabase;
class TAppData;
class TMaterial;
class TMaterialDatabase;
} // namespace kalvora

namespace kalvora::app {

// The design specifications (constructions, window specifications, doors, foundation
// specifications) that parts of the selected kind can use, above the part's input frame.
// Every change runs on a copy of the kind's list, is written to the kind's files and only then
// taken over, so a failed write leaves both the list and its files as they were.
//
// The main window tells the panel the selected part's kind and construction name
// (SetPartKind, SetCurrentDesign); the panel reports the user's choice (designChosen), changes of
// a list (listChanged, for the frame to refill its selectors) and changes that mark the document
// changed (documentChanged).
class TDesignListPanel : public QWidget {
    Q_OBJECT
public:
    explicit TDesignListPanel(TAllMaterialDatabase& set, QWidget* parent = nullptr);
    ~TDesignListPanel() override;

    // Shows the list of `kind` (hidden for kinds without one).
    void SetPartKind(TPartKindType kind);
    TPartKindType PartKind() const { return FKind; }
    // Selects the row of that title (none when no row has it).
    void SetCurrentDesign(const QString& title);
    QString SelectedTitle() const;
    // Refills the category selector and the rows from the list (after the list changed elsewhere).
    void Refill();

    // The commands of the panel's buttons.
    void AddGuided();
    void AddDetailed();
    // 窓追加: a glass, a window and their specification at once (window kind).
    void AddWindow();
    void Edit();
    void Delete();
    void Duplicate();
    void Convert();
    void Move(int step);
    void Choose();

    QTableWidget* Table() const { return FTable; }

    // Where the panel height and column widths of each kind are kept across runs (not owned).
    void SetLayoutStore(TAppData* settings) { FLayoutStore = settings; }
    // Keeps the current kind's panel height and column widths in the store.
    void StoreLayout();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void designChosen(const QString& title);
    void listChanged(kalvora::TPartKindType kind);
    void documentChanged();

private:
    TMaterialDatabase* List() const;
    // Runs `change` on a copy of the kind's list; when it returns true the copy is written to the
    // kind's files and taken over, and the row titled `select` (filled in by `change`) is selected.
    bool Commit(const std::function<bool(TMaterialDatabase& working, QString& select)>& change,
                bool marksDocument = true);
    void FillCategoryCombo();
    void FillRows();
    void UpdateCommands();
    bool IsRowCandidate(const TMaterial& material) const;
    bool IsMovePeer(const TMaterial& material) const;
    TMaterial* SelectedMaterial() const;
    void ShowContextMenu(const QPoint& position);

    void RestoreLayout(const std::vector<int>& defaultWidths);
    // The panel's height that shows eight rows of the list, before the user chose one.
    int EightRowsHeight() const;

    TAllMaterialDatabase& FSet;
    TAppData* FLayoutStore = nullptr;
    TPartKindType FKind = TPartKindType::pkBuilding;
    std::map<TPartKindType, QString> FCategoryOfKind;
    QLabel* FHeading = nullptr;
    QComboBox* FCategoryCombo = nullptr;
    QLineEdit* FSearchEdit = nullptr;
    QTableWidget* FTable = nullptr;
    QPushButton* FAddButton = nullptr;
    QPushButton* FDetailButton = nullptr;
    QPushButton* FWindowAddButton = nullptr;
    QPushButton* FEditButton = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FDuplicateButton = nullptr;
    QToolButton* FUpButton = nullptr;
    QToolButton* FDownButton = nullptr;
    QPushButton* FSelectButton = nullptr;
    QAction* FConvertAction = nullptr;
};

} // namespace kalvora::app
