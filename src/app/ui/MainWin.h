#pragma once

#include <QMainWindow>
#include <QStringList>

#include <memory>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QToolBar;
class QTreeView;

namespace kalvora {
class TAppData;
}

namespace kalvora::app {

// The application shell: owns the open building document, runs the document life cycle, the
// part tree and the standard calculation. Commands are QActions whose objectName is the
// command's name (NewAction, OpenAction, EnergySavingStandardCalcAction, ...).
class TMainWin : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWin(QWidget* parent = nullptr);
    ~TMainWin() override;

    // Files named on the command line, opened when the window is first shown.
    void SetCommandLineFiles(const QStringList& arguments);

    TAppData& AppData() { return *FAppData; }
    QString FileName() const { return FFileName; }
    bool IsChange() const { return FIsChange; }
    void MarkChanged() { FIsChange = true; }

    // The save question. True when the command that asked may go on.
    bool AskToSave();

    // Home page, manual and PDF service addresses of the help menu.
    static const char* const HomePageUrl;
    static const char* const ManualUrl;
    static const char* const PdfServiceUrl;

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAction* MakeAction(const char* name, const QString& caption, const QString& category,
                        const QKeySequence& shortcut = {});
    void CreateActions();
    void CreateMenus();
    void CreateToolBar();
    void CreatePanes();
    void ReadSettings();
    void WriteSettings();
    void FirstShow();

    void SetFileName(const QString& name);
    bool Save();
    bool SaveAs();
    void NewDocument();
    void OpenUrl(const char* url);

    // Runs a command body; an error becomes a message box instead of leaving the event loop.
    template <typename F> void Guarded(F&& body);

    std::unique_ptr<TAppData> FAppData;
    QString FFileName;
    bool FIsChange = false;
    bool FShown = false;
    QStringList FCommandLineFiles;

    QSplitter* FSplitter = nullptr;
    QWidget* FTreePanel = nullptr;
    QTreeView* FTree = nullptr;
    QLabel* FSummary = nullptr;
    QMenu* FFileMenu = nullptr;

public:
    QAction* NewAction = nullptr;
    QAction* OpenAction = nullptr;
    QAction* FileOpenMaterialReplaceAction = nullptr;
    QAction* ModelFileAction = nullptr;
    QAction* SaveAction = nullptr;
    QAction* SaveAsAction = nullptr;
    QAction* ExitAction = nullptr;
    QAction* EnergySavingStandardCalcAction = nullptr;
    QAction* ImportMaterialAction = nullptr;
    QAction* InitializeMaterialAction = nullptr;
    QAction* HomePageAction = nullptr;
    QAction* ManualAction = nullptr;
    QAction* InternetPdfServiceAction = nullptr;
};

} // namespace kalvora::app
