#pragma once

#include "widgets/Prompts.h"

#include "TempDir.h"

#include <QDialog>
#include <QWidget>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include <ostream>

// Readable failure output for Qt texts.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace kalvora::app::test {

// A path as the file dialogs hand it to the program.
inline QString Q(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// The bytes of a file as they are on disk ("" when there is no file), read apart from the program.
inline std::string FileBytes(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The child widget of that object name; a missing one fails the test.
template <typename T>
T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Answers the program's modal questions from a script and records what was asked. A question
// that the script does not expect fails the test (and is answered Cancel), so an unexpected
// message never goes unnoticed.
class TScriptedPrompts final : public TPrompts {
public:
    TScriptedPrompts() { SetPrompts(this); }
    ~TScriptedPrompts() override { SetPrompts(nullptr); }

    std::deque<QMessageBox::StandardButton> Answers;
    std::deque<QString> FileNames;                 // answers of the file pickers; "" = cancel
    QStringList Presets;                           // the name each file picker proposed, in order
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
    QString OpenFileName(QWidget*, const QString&, const QString& preset, const QString&) override
    {
        Presets << preset;
        return NextFile();
    }
    QString SaveFileName(QWidget*, const QString&, const QString& preset, const QString&, const QString&) override
    {
        Presets << preset;
        return NextFile();
    }
    QString FolderName(QWidget*, const QString&) override { return NextFile(); }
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
    AppTest()
    {
        setenv("KALVORA_HOME", home.path().c_str(), 1);
        // The wizard that greets a new user at start-up would stop every test that shows the window.
        std::ofstream(home.path() / "Kalvora2.ini") << "[Wizard]\r\nView=0\r\n";
    }
    ~AppTest() override { unsetenv("KALVORA_HOME"); }

    TempDir home;
    TScriptedPrompts prompts;
};

} // namespace kalvora::app::test

#include "database/AllMaterialDatabase.h"
#include "document/BuildingFile.h"
#include "materials/HeatTransferMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"
#include "model/Building.h"
#include "model/Part.h"

namespace kalvora::app::test {

// A small house in 東京都 千代田区 (region 6) that carries its own U-valued materials:
// UA 0.37, ηAC 1.2, ηAH 2.4. A south wall 「南」 with window 「W1」, a ceiling and a floor.
inline void WriteSmallHouse(const std::filesystem::path& file,
                            TBuildingFileForm form = TBuildingFileForm::Container)
{
    using K = TPartKindType;
    TMaterialLists lists;
    TAllMaterialDatabase set;
    lists.Attach(set);
    auto add = [](TMaterialDatabase& list, std::unique_ptr<THeatTransferMaterial> m, const char* title,
                  Extended u) -> THeatTransferMaterial& {
        m->Title = title;
        m->SetHeatTransferCoefficient(u);
        auto& result = *m;
        list.Add(std::move(m));
        return result;
    };
    add(lists.Wall, std::make_unique<THeatTransferMaterial>(), "壁U0.5", 0.5L);
    add(lists.Ceiling, std::make_unique<THeatTransferMaterial>(), "天井U0.2", 0.2L);
    add(lists.Floor, std::make_unique<THeatTransferMaterial>(), "床U0.4", 0.4L);
    add(lists.Window, std::make_unique<TWindowMaterial>(), "窓U2.33", 2.33L);
    auto& glass = dynamic_cast<TWindowGlassMaterial&>(
        add(lists.WindowGlass, std::make_unique<TWindowGlassMaterial>(), "複層", 0));
    glass.GlassSpec = 2;
    glass.NotSolarShelter = 0.79L;

    TBuilding building;
    building.Title = "小さな家";
    building.Prefecture = "東京都";
    building.City = "千代田区";
    auto& wall = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkWall, &building));
    wall.Title = "南";
    wall.AreaText = "30";
    wall.MaterialName = "壁U0.5";
    wall.SetDirection(TDirectionType::dtS);
    auto& window = dynamic_cast<TWindowPart&>(*wall.AddPart(K::pkWindow));
    window.Title = "W1";
    window.MaterialName = "窓U2.33";
    window.GlassKind = "複層";
    window.Width = 1.69L;
    window.Height = 1.8L;
    auto& ceiling = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkCeiling, &building));
    ceiling.AreaText = "40";
    ceiling.MaterialName = "天井U0.2";
    auto& floor = dynamic_cast<TGeneralPart&>(*CreatePartOfKind(K::pkFloor, &building));
    floor.AreaText = "40";
    floor.MaterialName = "床U0.4";

    TBuildingFile document;
    document.FileName = file;
    document.Building = &building;
    document.AllMaterialDB = &set;
    document.Save(form);
}

} // namespace kalvora::app::test
