// The main window's guards of the user's work: the lock that keeps a second program from saving
// over a file this one has open, and the recovery file that brings back what a crash took.

#include "mainwindow/MainWin.h"
#include "mainwindow/MainWinSupport.h"

#include "frames/FrameHost.h"
#include "tree/PartTreeModel.h"
#include "widgets/Prompts.h"
#include "mainwindow/RecoveryWriter.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AllMaterialDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "document/DocumentLock.h"
#include "document/RecoveryFile.h"
#include "model/Building.h"

#include <QFileInfo>

namespace kalvora::app {

namespace {

QString RecoveryQuestion(const TRecoveryInfo& info)
{
    QString title = ToQString(info.Title);
    if (title.isEmpty())
        title = info.FileName.empty() ? QStringLiteral("(無題)")
                                      : QFileInfo(ToQString(PathText(info.FileName))).completeBaseName();
    const QString file = info.FileName.empty() ? QStringLiteral("(まだ保存されていない建物)") : ToQString(PathText(info.FileName));
    return QStringLiteral("カルボラが前回正しく終了しなかったため、保存されていない変更が残っています。\r\n\r\n") +
           QStringLiteral("建物: ") + title + QStringLiteral("\r\nファイル: ") + file + QStringLiteral("\r\n記録日時: ") +
           ToQString(info.SavedAt) +
           QStringLiteral("\r\n\r\nこの変更を復元しますか？\r\n"
                          "「はい」: 復元します（保存するまでファイルは変わりません）\r\n"
                          "「いいえ」: 変更を破棄します\r\n"
                          "「キャンセル」: 次の起動まで残します");
}

} // namespace

void TMainWin::ReportDamagedRecovery(const std::filesystem::path& path, const std::exception& error)
{
    // Kept aside for a look, and never offered again.
    QString aside = ToQString(PathText(path));
    try {
        aside = ToQString(PathText(SetRecoveryFileAside(path)));
    } catch (const std::exception&) {
    }
    ShowMessage(this, TMessageKind::mkError,
                QStringLiteral("復元用のファイルが壊れているため、前回の変更を復元できません。\r\n"
                               "ファイルは次の名前で残しました: ") +
                    aside + QStringLiteral("\r\n") + ToQString(error.what()));
}

bool TMainWin::ClaimFile(const QString& fileName, TDocumentLock& lock, bool& isReadOnly, bool askReadOnly)
{
    isReadOnly = false;
    const std::filesystem::path path(fileName.toStdString());
    // The document's own file stays locked by this window as it is.
    if (FLock->IsHeld() && IsSameFile(FLock->Document(), path)) {
        isReadOnly = FIsReadOnly;
        return true;
    }
    const std::optional<TLockHolder> holder = lock.Acquire(path);
    // Another window of this same program is no other program: there is one document a program.
    if (!holder || holder->Process == TProcessIdentity::Current())
        return true;
    isReadOnly = true;
    if (!askReadOnly)
        return true;
    const QString question = QStringLiteral("「") + QFileInfo(fileName).fileName() +
                             QStringLiteral("」は他のカルボラで開かれています。\r\n（") + ToQString(LockHolderText(*holder)) +
                             QStringLiteral("）\r\n\r\n読み取り専用で開きますか？\r\n"
                                            "読み取り専用では上書き保存できません。変更は「名前を付けて保存」で別のファイルに保存できます。");
    return ShowMessage(this, TMessageKind::mkConfirmation, question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

void TMainWin::AdoptLock(TDocumentLock&& lock, bool isReadOnly)
{
    // The claim kept the document's own lock when it was the same file.
    if (lock.IsHeld() || isReadOnly)
        *FLock = std::move(lock);
    FIsReadOnly = isReadOnly;
    UpdateTitle();
}

void TMainWin::ReleaseLock()
{
    FLock->Release();
    FIsReadOnly = false;
}

TRecoverySource TMainWin::RecoverySource() const
{
    TRecoverySource source;
    source.Info.Process = TProcessIdentity::Current();
    source.Info.FileName = std::filesystem::path(FFileName.toStdString());
    source.Info.Title = FBuilding->Title;
    source.Info.IsMaterialReplace = FIsFileMaterialsUsed;
    TBuildingFile file;
    file.FileName = source.Info.FileName;
    file.Building = FBuilding.get();
    file.AllMaterialDB = FAllMaterialDB.get();
    file.CompanyInfo = FFileCompanyInfo.get();
    file.IsChangeProperty = false;
    source.DocumentText = file.SaveToText();
    return source;
}

bool TMainWin::OfferRecovery()
{
    for (const std::filesystem::path& path : FindLeftRecoveryFiles(FAppData->AppDataFolder())) {
        TRecoveryInfo info;
        try {
            info = ReadRecoveryInfo(path);
        } catch (const std::exception& error) {
            ReportDamagedRecovery(path, error);
            continue;
        }
        switch (ShowMessage(this, TMessageKind::mkConfirmation, RecoveryQuestion(info),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
        case QMessageBox::Yes:
            if (RestoreRecovery(path))
                return true;
            break;
        case QMessageBox::No: {
            std::error_code ignored;
            std::filesystem::remove(path, ignored);
            break;
        }
        default: return false;
        }
    }
    return false;
}

bool TMainWin::RestoreRecovery(const std::filesystem::path& path)
{
    auto fresh = std::make_unique<TBuilding>();
    TRecovery recovery;
    std::vector<std::string> differingNames;
    try {
        recovery = ReadRecoveryFile(path);
        TBuildingFile file;
        file.FileName = path;
        file.Building = fresh.get();
        file.AllMaterialDB = FAllMaterialDB.get();
        file.CompanyInfo = FFileCompanyInfo.get();
        file.IsMaterialReplace = recovery.Info.IsMaterialReplace;
        file.LoadFromText(recovery.DocumentText);
        differingNames = DifferingMaterialNames(file.DifferingMaterials);
    } catch (const std::exception& error) {
        ReportDamagedRecovery(path, error);
        return false;
    }
    const QString fileName = ToQString(PathText(recovery.Info.FileName));
    // The file may be open in another program by now: the restored work is then read only.
    TDocumentLock lock;
    bool isReadOnly = false;
    if (!fileName.isEmpty())
        ClaimFile(fileName, lock, isReadOnly, false);
    FFrameHost->Discard();
    FTreeModel->SetBuilding(nullptr);
    FBuilding = std::move(fresh);
    FDifferingMaterialNames = std::move(differingNames);
    FIsFileMaterialsUsed = recovery.Info.IsMaterialReplace;
    ReleaseLock();
    SetFileName(fileName);
    AdoptLock(std::move(lock), isReadOnly);
    // The parts come back as they were stored, as an opened file does.
    RebuildTree();
    StartHistory();
    // Restored work is unsaved work: the file on disk is still the one before the crash.
    MarkChanged();
    // Safe in this program's own recovery file before the one of the ended program goes.
    if (FRecovery->WriteNow()) {
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
    return true;
}

} // namespace kalvora::app
