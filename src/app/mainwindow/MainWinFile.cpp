// The main window's document life cycle: new (also by the wizard), open, open as template, save,
// save as, the question before a change is thrown away, the recent-file list and dropped files.
#include "mainwindow/MainWin.h"
#include "mainwindow/MainWinSupport.h"

#include "frames/FrameHost.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/CompanyInfoDlg.h"
#include "mainwindow/DefinitionChoiceDlg.h"
#include "mainwindow/RecoveryWriter.h"
#include "widgets/Prompts.h"
#include "widgets/WindowPlacement.h"
#include "wizard/NewWizard.h"

#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "document/DocumentLock.h"
#include "document/HistoryMenu.h"
#include "model/Building.h"
#include "report/DefinitionComparison.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTreeView>
#include <QUrl>

#include <chrono>

namespace kalvora::app {

namespace {

const QString BuildingFilter = QStringLiteral("建物ファイル (*.kvrb)");
// Building documents also come as plain XML (the examples, exported files).
const QString OpenFilter = QStringLiteral("建物ファイル (*.kvrb *.xml);;*.kvrb (*.kvrb);;*.xml (*.xml)");

} // namespace

void TMainWin::RunNewWizard()
{
    if (!AskToSave())
        return;
    if (!FNewWizard)
        FNewWizard = new TNewWizardForm(*FAllMaterialDB, *FCityDatabase, this);
    // The site proposed is the last one used, so a designer working in one town types it once.
    const bool keepSite = !FBuilding->Prefecture.empty();
    FNewWizard->SetProposal(ToQString(keepSite ? FAppData->Prefecture : FBuilding->Prefecture),
                            ToQString(keepSite ? FAppData->City : FBuilding->City));
    FNewWizard->SetStartupView(FAppData->IsNewWizardView);
    FNewWizard->Prepare();
    // The wizard opens where the user last left it.
    RestorePlacement(*FNewWizard, {FAppData->NewWizardLeft, FAppData->NewWizardTop, FAppData->NewWizardWidth,
                                   FAppData->NewWizardHeight, FAppData->NewWizardWindowState});
    const int result = Prompts().Exec(*FNewWizard);
    StorePlacement(*FNewWizard, FAppData->NewWizardLeft, FAppData->NewWizardTop, FAppData->NewWizardWidth,
                   FAppData->NewWizardHeight, FAppData->NewWizardWindowState);
    if (result == QDialog::Accepted) {
        if (std::unique_ptr<TBuilding> made = FNewWizard->TakeBuilding()) {
            // The building the wizard replaced is one undo away.
            FFrameHost->Discard();
            ChangeBuilding(QStringLiteral("新規作成ウィザード"), [&] {
                FTreeModel->SetBuilding(nullptr);
                FBuilding = std::move(made);
                Guarded([&] { RefreshInsideData(); });
                RebuildTree();
            });
            SetFileName(QString());
            FDifferingMaterialNames.clear();
            StartCompanyInfo();
            MarkChanged();
        }
    }
    RebuildTree();
    FAppData->IsNewWizardView = FNewWizard->IsStartupView();
    Guarded([&] { FAppData->Write(); });
}

bool TMainWin::AskToSave()
{
    // What is still in the frame counts: it becomes an undo step of its own first. A refused
    // input cancels the command, as it keeps the selection.
    if (!CommitEdit())
        return false;
    if (!IsChange())
        return true;
    switch (ShowMessage(this, TMessageKind::mkInformation, QStringLiteral("ファイルへの変更を保存しますか？"),
                        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
    case QMessageBox::Yes:
        // A save that did not happen (the save-as dialog cancelled, a write error) cancels the
        // command: going on would throw the user's changes away.
        return Save();
    case QMessageBox::No: return true;
    default: return false;
    }
}

void TMainWin::SetFileName(const QString& name)
{
    FFileName = name;
    // An untitled document guards no file.
    if (name.isEmpty())
        ReleaseLock();
    if (!name.isEmpty())
        FAppData->DataFilePath = QFileInfo(name).absolutePath().toStdString();
    UpdateTitle();
}

void TMainWin::UpdateTitle()
{
    QString title = AppTitle;
    if (!FFileName.isEmpty())
        title += QStringLiteral("[") + QFileInfo(FFileName).completeBaseName() + QStringLiteral("]");
    if (FIsReadOnly)
        title += QStringLiteral("(読み取り専用)");
    if (IsChange() || (FFrameHost && FFrameHost->IsChange()))
        title += QStringLiteral(" *");
    setWindowTitle(title);
    if (FRecovery)
        FRecovery->DocumentChanged(IsChange());
}

void TMainWin::MarkChanged()
{
    FIsChange = true;
    UpdateTitle();
}

bool TMainWin::Save()
{
    if (FFileName.isEmpty())
        return SaveAs();
    if (FIsReadOnly) {
        // Another program has the file open: its work is not saved over.
        if (ShowMessage(this, TMessageKind::mkInformation,
                        QStringLiteral("「") + QFileInfo(FFileName).fileName() +
                            QStringLiteral("」は読み取り専用で開いているため、上書き保存できません。\r\n名前を付けて保存しますか？"),
                        QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
            return false;
        return SaveAs();
    }
    CommitEdit();
    // The document keeps its own company, architect and owner data; a save records only which
    // program wrote it, under which name and when.
    TCompanyInfo stamped = *FFileCompanyInfo;
    const bool saved = Guarded([&] {
        TBuildingFile file;
        file.FileName = ToPath(FFileName);
        file.Building = FBuilding.get();
        file.AllMaterialDB = FAllMaterialDB.get();
        stamped.StampFileInformation(file.AppVersion, PathText(file.FileName),
                                     std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()));
        file.CompanyInfo = &stamped;
        file.IsChangeProperty = false;
        // A plain XML document stays plain XML; everything else is a building file.
        file.Save(FFileName.endsWith(QStringLiteral(".xml"), Qt::CaseInsensitive) ? TBuildingFileForm::PlainXml
                                                                                  : TBuildingFileForm::Container);
    });
    if (saved) {
        // The file now carries the definitions the building is computed with.
        FDifferingMaterialNames.clear();
        *FFileCompanyInfo = std::move(stamped);
        FFrameHost->ClearChange();
        MarkSaved();
        AddRecentFile(FFileName);
    }
    return saved;
}

void TMainWin::StartCompanyInfo()
{
    *FFileCompanyInfo = TCompanyInfo();
    TakeCompanyDefaults(*FAppData, *FFileCompanyInfo);
}

void TMainWin::EditCompanyInfo()
{
    TCompanyInfoDialog dialog(*FFileCompanyInfo, *FAppData, this);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    if (dialog.ApplyTo(*FFileCompanyInfo))
        MarkChanged();
    if (dialog.IsStoreDefaults()) {
        StoreCompanyDefaults(*FFileCompanyInfo, *FAppData);
        Guarded([&] { FAppData->Write(); });
    }
}

bool TMainWin::SaveAs()
{
    // A document without a file yet is proposed under its building's title.
    QString preset = FFileName;
    if (preset.isEmpty()) {
        const std::string title = FileNameFromText(FBuilding->Title);
        if (!title.empty())
            preset = ToQString(title) + QStringLiteral(".kvrb");
    }
    const QString name =
        Prompts().SaveFileName(this, ToQString(FAppData->DataFilePath), preset, BuildingFilter, QStringLiteral("kvrb"));
    if (name.isEmpty())
        return false;
    TDocumentLock lock;
    bool isHeldElsewhere = false;
    ClaimFile(name, lock, isHeldElsewhere, false);
    if (isHeldElsewhere) {
        ShowMessage(this, TMessageKind::mkError,
                    QStringLiteral("「") + QFileInfo(name).fileName() +
                        QStringLiteral("」は他のカルボラで開かれているため、保存できません。\r\n別の名前を指定してください。"));
        return false;
    }
    const QString previous = FFileName;
    const std::string previousFolder = FAppData->DataFilePath;
    const bool wasReadOnly = FIsReadOnly;
    FIsReadOnly = false;
    SetFileName(name);
    if (Save()) {
        AdoptLock(std::move(lock), false);
        return true;
    }
    // The document is not in the new file: it keeps the name and the folder it really has.
    SetFileName(previous);
    FIsReadOnly = wasReadOnly;
    UpdateTitle();
    FAppData->DataFilePath = previousFolder;
    return false;
}

void TMainWin::NewDocument()
{
    SetFileName(QString());
    FDifferingMaterialNames.clear();
    FFrameHost->Discard();
    FBuilding->ClearData();
    StartCompanyInfo();
    RebuildTree();
    FTree->setFocus();
    StartHistory();
}

bool TMainWin::OpenFile(const QString& fileName, bool isMaterialReplace)
{
    TDocumentLock lock;
    bool isReadOnly = false;
    if (!ClaimFile(fileName, lock, isReadOnly))
        return false;
    // The file is read into a building of its own; the open document is replaced only when the
    // whole file has been read, so a damaged file leaves the user's work as it was.
    auto fresh = std::make_unique<TBuilding>();
    bool isChosen = true;
    std::vector<std::string> differingNames;
    const bool loaded = Guarded([&] {
        const std::filesystem::path path = ToPath(fileName);
        const std::unique_ptr<TParsedBuildingDocument> document = ParseBuildingFile(path);
        TBuildingFile file;
        file.FileName = path;
        file.Building = fresh.get();
        file.AllMaterialDB = FAllMaterialDB.get();
        file.CompanyInfo = FFileCompanyInfo.get();
        file.IsMaterialReplace = isMaterialReplace;
        // The file defines some of its entries otherwise than the lists: the user chooses which
        // definitions the building is computed with, never left to a silent default.
        const std::vector<TDifferingMaterial> differing = file.FindDifferingMaterials(*document);
        if (!differing.empty()) {
            const TChoiceOutcomes outcomes = CompareChoices(*document, path, *FAllMaterialDB, *FCityDatabase, differing);
            TDefinitionChoiceDialog dialog(fileName, differing, outcomes, isMaterialReplace, this);
            isChosen = Prompts().Exec(dialog) == QDialog::Accepted;
            if (!isChosen)
                return;
            file.IsMaterialReplace = dialog.IsFileUsed();
        }
        file.Load(*document);
        differingNames = DifferingMaterialNames(file.DifferingMaterials);
        isMaterialReplace = file.IsMaterialReplace;
    });
    if (!loaded || !isChosen)
        return false;
    FFrameHost->Discard();
    FTreeModel->SetBuilding(nullptr);
    FBuilding = std::move(fresh);
    FDifferingMaterialNames = std::move(differingNames);
    FIsFileMaterialsUsed = isMaterialReplace;
    SetFileName(fileName);
    AdoptLock(std::move(lock), isReadOnly);
    // The parts keep what the file stored; a calculation brings what follows from their
    // constructions up to date, so opening and saving gives the file back as it was.
    RebuildTree();
    StartHistory();
    AddRecentFile(fileName);
    return true;
}

void TMainWin::Open(bool isMaterialReplace)
{
    if (!AskToSave())
        return;
    const QString name = Prompts().OpenFileName(this, ToQString(FAppData->DataFilePath), FFileName, OpenFilter);
    if (!name.isEmpty())
        OpenFile(name, isMaterialReplace);
}

void TMainWin::OpenTemplate()
{
    if (!AskToSave())
        return;
    const QString name = Prompts().OpenFileName(this, ToQString(FAppData->DataFilePath), FFileName, OpenFilter);
    // A template is a starting point: its content stays, untitled, so a save never overwrites it.
    if (!name.isEmpty() && OpenFile(name))
        SetFileName(QString());
}

void TMainWin::OpenRecentFile(const QString& fileName)
{
    if (!AskToSave())
        return;
    if (QFileInfo(fileName).isFile()) {
        // A file that is there but cannot be read says why; the entry stays.
        OpenFile(fileName);
        return;
    }
    if (ShowMessage(this, TMessageKind::mkConfirmation,
                    QStringLiteral("選択された設定ファイルがありません\r\n履歴から削除しますか？"),
                    QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok) {
        FHistory->Remove(fileName.toStdString());
        UpdateRecentFileMenu();
        Guarded([&] { WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items()); });
    }
}

void TMainWin::AddRecentFile(const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    FHistory->Append(fileName.toStdString());
    UpdateRecentFileMenu();
    Guarded([&] { WriteRecentFileList(FAppData->GetIniFileName(), FHistory->Items()); });
}

QStringList TMainWin::RecentFiles() const
{
    QStringList files;
    for (const std::string& file : FHistory->Items())
        files << ToQString(file);
    return files;
}

void TMainWin::UpdateRecentFileMenu()
{
    qDeleteAll(FHistoryItems);
    FHistoryItems.clear();
    int index = 0;
    for (const std::string& file : FHistory->Items()) {
        if (file.empty())
            continue;
        const QString path = ToQString(file);
        auto* item = new QAction(QFileInfo(path).fileName(), FFileMenu);
        item->setObjectName(QStringLiteral("HistoryFile%1").arg(index++));
        item->setToolTip(path);
        connect(item, &QAction::triggered, this, [this, path] { OpenRecentFile(path); });
        FFileMenu->insertAction(ExitAction, item);
        FHistoryItems << item;
    }
    if (!FHistoryItems.isEmpty())
        FHistoryItems << FFileMenu->insertSeparator(ExitAction);
}

void TMainWin::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TMainWin::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile())
            files << url.toLocalFile();
    }
    event->acceptProposedAction();
    DropFiles(files);
}

void TMainWin::DropFiles(const QStringList& fileNames)
{
    if (fileNames.isEmpty() || !AskToSave())
        return;
    const QString& fileName = fileNames.first();
    if (fileName.endsWith(QStringLiteral(".kvri"))) {
        NewDocument();
        QApplication::processEvents();
        ImportMaterialFile(fileName);
    } else if (fileName.endsWith(QStringLiteral(".kvrb")) && QFileInfo(fileName).isFile()) {
        OpenFile(fileName);
    }
}

} // namespace kalvora::app
