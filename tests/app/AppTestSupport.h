#pragma once

#include "ui/Prompts.h"

#include "TempDir.h"

#include <QDialog>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <functional>

namespace kalvora::app::test {

// Answers the program's modal questions from a script and records what was asked. A question
// that the script does not expect fails the test (and is answered Cancel), so an unexpected
// message never goes unnoticed.
class TScriptedPrompts final : public TPrompts {
public:
    TScriptedPrompts() { SetPrompts(this); }
    ~TScriptedPrompts() override { SetPrompts(nullptr); }

    std::deque<QMessageBox::StandardButton> Answers;
    std::deque<QString> FileNames;                 // answers of the file pickers; "" = cancel
    std::function<int(QDialog&)> OnDialog;         // what to do with a modal dialog
    QStringList Messages;                          // every message shown, in order

    QMessageBox::StandardButton Message(QWidget*, TMessageKind, const QString& text,
                                        QMessageBox::StandardButtons) override
    {
        Messages << text;
        if (Answers.empty()) {
            ADD_FAILURE() << "unexpected message: " << text.toStdString();
            return QMessageBox::Cancel;
        }
        const auto answer = Answers.front();
        Answers.pop_front();
        return answer;
    }
    QString OpenFileName(QWidget*, const QString&, const QString&, const QString&) override { return NextFile(); }
    QString SaveFileName(QWidget*, const QString&, const QString&, const QString&, const QString&) override
    {
        return NextFile();
    }
    int Exec(QDialog& dialog) override
    {
        if (!OnDialog) {
            ADD_FAILURE() << "unexpected dialog: " << dialog.objectName().toStdString();
            return QDialog::Rejected;
        }
        return OnDialog(dialog);
    }

private:
    QString NextFile()
    {
        if (FileNames.empty()) {
            ADD_FAILURE() << "unexpected file dialog";
            return {};
        }
        const QString name = FileNames.front();
        FileNames.pop_front();
        return name;
    }
};

// A fresh application data folder for each test, so no test sees the user's settings or another
// test's leftovers.
class AppTest : public ::testing::Test {
protected:
    AppTest() { setenv("KALVORA_HOME", home.path().c_str(), 1); }
    ~AppTest() override { unsetenv("KALVORA_HOME"); }

    TempDir home;
    TScriptedPrompts prompts;
};

} // namespace kalvora::app::test
