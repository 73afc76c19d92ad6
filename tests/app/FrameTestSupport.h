#pragma once

#include "AppTestSupport.h"

#include "frames/FrameHost.h"
#include "frames/PartFrame.h"
#include "mainwindow/MainWin.h"

#include "model/BasePart.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

namespace kalvora::app::test {

// A shown main window with the shipped material set, driven through the input frame's widgets
// the way a user does: typing, picking from selectors, clicking checks.
class FrameTest : public AppTest {
protected:
    FrameTest() { window.show(); }

    TPartFrame* Frame() { return window.FrameHost().Frame(); }
    template <typename W> W* Find(const char* name)
    {
        W* widget = Frame() ? Frame()->findChild<W*>(QString::fromLatin1(name)) : nullptr;
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // Runs the add command of `kind`; the new part is selected and its frame shown.
    // Adding an old-method foundation says that the method is retired: answered and passed over here.
    TBasePart* Add(TPartKindType kind)
    {
        const bool isNotice = kind == TPartKindType::pkUnfloor;
        const qsizetype shown = prompts.Messages.size();
        if (isNotice)
            prompts.Answers.push_front(QMessageBox::Ok);
        window.PartAddActions.at(kind)->trigger();
        if (isNotice && prompts.Messages.size() > shown)
            prompts.Messages.removeAt(shown);
        return window.SelectedPart();
    }
    void Select(const TBasePart* part)
    {
        window.SelectPart(part);
        QCoreApplication::processEvents();
    }
    // Replaces the text of a line input as typed (QTest's key clicks know no Japanese).
    void Type(const char* name, const QString& text)
    {
        if (auto* edit = Find<QLineEdit>(name)) {
            edit->selectAll();
            edit->del();
            edit->insert(text);
        }
    }
    // Picks the entry of that text, or with "#n" the n-th entry, as a user does.
    void Pick(const char* name, const QString& text)
    {
        auto* combo = Find<QComboBox>(name);
        if (!combo)
            return;
        const int index = text.startsWith(QLatin1Char('#')) ? text.mid(1).toInt() : combo->findText(text);
        ASSERT_GE(index, 0) << name << " offers no " << text.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Clicks the check until it shows `checked`.
    void Check(const char* name, bool checked)
    {
        if (auto* check = Find<QCheckBox>(name); check && check->isChecked() != checked)
            check->click();
    }
    void Choose(const char* name)
    {
        if (auto* radio = Find<QRadioButton>(name))
            radio->click();
    }
    QString TextOf(const char* name) { return Find<QLineEdit>(name)->text(); }
    QString PickedOf(const char* name) { return Find<QComboBox>(name)->currentText(); }
    bool Commit() { return window.FrameHost().Commit(); }

    TMainWin window;
};

} // namespace kalvora::app::test
