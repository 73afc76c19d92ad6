#pragma once

#include <QMessageBox>
#include <QString>

#include <string>
#include <vector>

class QDialog;
class QWidget;

namespace kalvora::app {

// What a message box is about; it decides the icon.
enum class TMessageKind { mkError, mkInformation, mkConfirmation };

// Every modal question the program asks goes through here: message boxes, file pickers and
// modal dialogs. The program uses the real widgets; the app tests install their own answers, so
// no test ever waits for a modal loop.
class TPrompts {
public:
    virtual ~TPrompts() = default;
    virtual QMessageBox::StandardButton Message(QWidget* parent, TMessageKind kind, const QString& text,
                                                QMessageBox::StandardButtons buttons) = 0;
    // Empty text when the user cancelled.
    virtual QString OpenFileName(QWidget* parent, const QString& folder, const QString& preset,
                                 const QString& filter) = 0;
    virtual QString SaveFileName(QWidget* parent, const QString& folder, const QString& preset,
                                 const QString& filter, const QString& defaultSuffix) = 0;
    // A folder picker titled "フォルダ選択" starting at `folder`; empty text when cancelled.
    virtual QString FolderName(QWidget* parent, const QString& folder) = 0;
    // Runs a modal dialog; the result is QDialog::Accepted or QDialog::Rejected.
    virtual int Exec(QDialog& dialog) = 0;
};

// The prompts in force; the real widgets unless a test installed its own.
TPrompts& Prompts();
// Installs `prompts` (not owned); nullptr restores the real widgets.
void SetPrompts(TPrompts* prompts);

// Messages are written with "\r\n" line breaks like the rest of the program's texts; the box
// shows them as plain line breaks.
QMessageBox::StandardButton ShowMessage(QWidget* parent, TMessageKind kind, const QString& text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

// Notes on what an action did beyond what the user asked (the program's own words, one a line) as
// one information message; nothing when there are none.
void ShowNotes(QWidget* parent, const std::vector<std::string>& notes);

} // namespace kalvora::app
