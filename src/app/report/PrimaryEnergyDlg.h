#pragma once

#include "document/RoomListFile.h"

#include <QDialog>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QTreeWidget;
class QPushButton;

namespace kalvora {
class TAppData;
class TBuildingCalcText;
} // namespace kalvora

namespace kalvora::app {

// "一次エネルギー消費量": the values the public primary-energy program asks for, each with a copy
// button, and the link to that program's page.
class TPrimaryEnergyDialog : public QDialog {
    Q_OBJECT
public:
    TPrimaryEnergyDialog(const QString& url, QWidget* parent = nullptr);
    // Fills the value panels from the result texts.
    void SetValues(const TBuildingCalcText& text);
    // Puts the text of a value panel on the clipboard (what its copy button does).
    void CopyPanel(const char* panelName);

private:
    QString FUrl;
};

// "部屋設定": one room's title, type and floor-area formula.
class TRoomSetDialog : public QDialog {
    Q_OBJECT
public:
    explicit TRoomSetDialog(QWidget* parent = nullptr);
    void SetRoom(const TRoom& room);
    void GetRoom(TRoom& room) const;
    QLineEdit* TitleEdit = nullptr;
    QLineEdit* AreaEdit = nullptr;
    QButtonGroup* KindRadio = nullptr;

protected:
    void accept() override;
};

// "一次エネルギー消費量用部屋設定": edits a working copy of the building's rooms; OK hands it back.
class TPrimaryEnergyRoomDialog : public QDialog {
    Q_OBJECT
public:
    TPrimaryEnergyRoomDialog(const TAppData* appData, QWidget* parent = nullptr);
    ~TPrimaryEnergyRoomDialog() override;

    void SetRoomList(const TRoomList& rooms);
    // The edited rooms (valid after OK).
    const TRoomList& TempList() const { return FTempList; }
    // Replaces `owner`'s room list by copies of the edited rooms.
    void ApplyTo(TBuilding& building) const;

    QTreeWidget* List() const { return FList; }
    void AddRoom();
    void EditRoom();
    void DeleteRoom();
    void MoveRoom(int step);
    void Import();
    bool ImportFile(const QString& fileName);
    void Export();
    bool ExportFile(const QString& fileName);

private:
    void FillList(int selectRow);
    void UpdateButtons();
    int SelectedRow() const;
    QString Folder() const;

    const TAppData* FAppData;
    TRoomList FTempList;
    QTreeWidget* FList = nullptr;
    QPushButton* FEditButton = nullptr;
    QPushButton* FDeleteButton = nullptr;
    QPushButton* FUpButton = nullptr;
    QPushButton* FDownButton = nullptr;
};

// "計算書PDF作成サービス": what the paid calculation-sheet service offers and the link to its page.
class TCalcPdfDialog : public QDialog {
    Q_OBJECT
public:
    TCalcPdfDialog(const QString& url, QWidget* parent = nullptr);
};

// Opens a web page in the user's browser.
void OpenWebPage(const QString& url);

} // namespace kalvora::app
