#pragma once

#include "search/FolderMaterialReplace.h"

#include <QDialog>

class QLineEdit;

namespace kalvora {
class TAllMaterialDatabase;
}

namespace kalvora::app {

class TMaterialReplaceForm;

// "フォルダ置換": the replacement applied to every building file of a source folder, the changed
// files written into a destination folder (never into the source). The run shows a progress dialog
// that can be cancelled and ends with a summary of changed, unchanged and skipped files.
class TFolderMaterialReplaceDialog : public QDialog {
    Q_OBJECT
public:
    TFolderMaterialReplaceDialog(TAllMaterialDatabase& allMaterialDB, const QString& startFolder,
                                 QWidget* parent = nullptr);

    TMaterialReplaceForm& Form() { return *FForm; }
    QLineEdit& SourceEdit() { return *FSourceEdit; }
    QLineEdit& DestEdit() { return *FDestEdit; }

    // Checks the choices and runs the replacement (the "変換" button). True when the run ended
    // without an error (cancelled or not).
    bool Convert();
    // What the last run did.
    const TFolderReplaceSummary& Summary() const { return FSummary; }
    // The destination of the last run.
    QString DestFolder() const;

private:
    void Browse(QLineEdit& edit);

    TAllMaterialDatabase& FAllMaterialDB;
    TMaterialReplaceForm* FForm = nullptr;
    QLineEdit* FSourceEdit = nullptr;
    QLineEdit* FDestEdit = nullptr;
    TFolderReplaceSummary FSummary;
};

} // namespace kalvora::app
