#pragma once

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <filesystem>
#include <memory>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace kalvora {
class TAllMaterialDatabase;
class TCityDatabase;
class TMaterialSetCopy;
} // namespace kalvora

namespace kalvora::app {

// "ファイル一覧": the building files (*.kvrb, and plain XML documents *.xml) of a data folder with their title, site and results
// (UA, ηAC, ηAH), newest first. The user sorts by any column (a second click on the same header turns
// the order round), narrows the list with a filter text, opens a file ("開く", a double click) or
// computes one without opening it ("計算", also in the context menu). The folder is picked or typed
// (Enter lists it); the kind of file shown is chosen beside the filter. A file that cannot be read is
// listed with a warning mark and the reason, and the listing goes on; a file that reads but does not
// calculate shows the calculation's message instead of results.
//
// Each file is read and computed with the material set as it is (its entries merged into a copy
// that is restored for the next file), so no file's result depends on the files listed before it and
// the set itself never changes. A file whose own entries differ from the set's is marked: its result
// depends on which definitions are used (the set's, as opening it uses by default).
class TOpenFileListDialog : public QDialog {
    Q_OBJECT
public:
    TOpenFileListDialog(TAllMaterialDatabase& allMaterialDB, const std::filesystem::path& cityListDir,
                        QWidget* parent = nullptr);
    ~TOpenFileListDialog() override;

    // The folder listed; setting it lists it again.
    QString DataFolder() const { return FDataFolder; }
    void SetDataFolder(const QString& folder);
    // Given: the open document's path (its row is selected). Read back: the selected row's path,
    // empty when no row is selected.
    QString FileName() const;
    void SetFileName(const QString& fileName);

    QTreeWidget& List() { return *FList; }
    // Lists the folder again (the folder, the sub-folder check or the files changed).
    void ListFiles();
    // Computes the selected file and shows the result dialog; false (after a message) when it fails.
    bool CalcSelected();

    enum TColumn { colFileName, colModified, colTitle, colPrefecture, colCity, colUa, colEtaAc, colEtaAh, colNote };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ListTypedFolder();
    void Sort(int column);
    void ApplyFilter();
    void AddFile(const QString& path);

    TAllMaterialDatabase& FAllMaterialDB;
    // The copy each listed file is read into, restored before each one.
    std::unique_ptr<TMaterialSetCopy> FMaterials;
    std::unique_ptr<TCityDatabase> FCityDatabase;
    QString FDataFolder;
    QString FFileName;
    int FSortColumn = colModified;
    int FSortMode = 1;
    QLineEdit* FFolderEdit = nullptr;
    QLineEdit* FFilterEdit = nullptr;
    QCheckBox* FSubFolderCheck = nullptr;
    QComboBox* FKindCombo = nullptr;
    QTreeWidget* FList = nullptr;
};

} // namespace kalvora::app
