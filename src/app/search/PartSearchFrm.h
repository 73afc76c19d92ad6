#pragma once

#include <QWidget>

#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvora {
class TAllMaterialDatabase;
class TAppData;
class TBasePart;
class TBuilding;
} // namespace kalvora

namespace kalvora::app {

// "検索": a modeless window listing the open building's envelope parts, filtered by kind (the radio
// group "部位", KindRadio0 … KindRadio7), by a piece of the title (TitleEdit) and by the material in
// use (MaterialCombo). Selecting a row raises PartChange with the row's part, which the main window
// selects in its tree. The table (ResultTable) is rebuilt on every change of the filter and by
// "再表示" (F5); a part that has left the building since is never handed out.
class TPartSearchForm : public QWidget {
    Q_OBJECT
public:
    // `building` gives the open building each time the table is rebuilt (the document may have
    // been replaced meanwhile). The window stores its placement in `appData` when it closes.
    TPartSearchForm(std::function<TBuilding*()> building, TAllMaterialDatabase& allMaterialDB, TAppData& appData,
                    QWidget* parent = nullptr);

    void Rebuild();
    QTreeWidget& Table() { return *FTable; }

signals:
    void PartChange(const kalvora::TBasePart* part);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void KindChanged();
    void RowChanged(QTreeWidgetItem* item);

    std::function<TBuilding*()> FBuilding;
    TAllMaterialDatabase& FAllMaterialDB;
    TAppData& FAppData;
    QButtonGroup* FKinds = nullptr;
    QLineEdit* FTitleEdit = nullptr;
    QLabel* FMaterialLabel = nullptr;
    QComboBox* FMaterialCombo = nullptr;
    QTreeWidget* FTable = nullptr;
};

} // namespace kalvora::app
