/*
 * Checks what a first start of the main window does with the test's empty home folder, and which
 * texts Qt's own widgets and the application title get. The first start writes the material files
 * into home's Data folder and loads them into the window's set, which TAppCommonData also hands
 * out. Reinitialising the material folder asks first and rewrites the files only after Ok.
 */
#include "AppTestSupport.h"

#include "mainwindow/MainWin.h"

#include "database/AllMaterialDatabase.h"

#include <QAction>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPushButton>

#include <filesystem>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;

namespace {
class StartupTest : public AppTest {};
} // namespace

TEST_F(StartupTest, FirstStartInstallsTheInitialMaterialSet)
{
    TMainWin window;
    window.show();
    EXPECT_TRUE(std::filesystem::exists(home.path() / "Data" / "Wall.txt"));
    EXPECT_GT(window.AllMaterialDB().WallMaterialDB->Count(), 0);
    EXPECT_GT(window.AllMaterialDB().WindowMaterialDB->Count(), 0);
    EXPECT_EQ(TAppCommonData::AllMaterialDB(), &window.AllMaterialDB());
    EXPECT_TRUE(prompts.Messages.isEmpty()) << "the first start asks nothing";
}

TEST_F(StartupTest, ReinitialisingTheMaterialFolderAsksFirst)
{
    TMainWin window;
    window.show();
    const auto door = home.path() / "Data" / "Door.txt";
    // With Door.txt removed, its return shows that the reinitialisation ran.
    std::filesystem::remove(door);

    // Cancel on the confirmation leaves the folder as it is, so Door.txt stays missing.
    prompts.Answers = {QMessageBox::Cancel};
    window.InitializeMaterialAction->trigger();
    EXPECT_EQ(prompts.Messages.value(0),
              QStringLiteral("登録されている設計仕様・材料・窓などを初期化します\nこの処理は元に戻すことができません\nよろしいですか？"));
    EXPECT_FALSE(std::filesystem::exists(door));

    // The first Ok confirms; the second answers the completion message.
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
    window.InitializeMaterialAction->trigger();
    EXPECT_TRUE(std::filesystem::exists(door));
    EXPECT_EQ(prompts.Messages.last(), QStringLiteral("設計仕様・材料・窓などが初期化されました"));
    EXPECT_GT(window.AllMaterialDB().DoorMaterialDB->Count(), 0);
}

TEST_F(StartupTest, QtsOwnTextsAreJapaneseAndTheTitleNamesTheProgramOnce)
{
    // The standard button texts come from the translations loaded for the application. The file
    // dialog is forced to Qt's own widget so that its button box can be found.
    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("はい(&Y)"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("いいえ(&N)"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("キャンセル"));
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const auto* buttons = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));

    // A display name would be appended to every window title: "カルボラ[家] — カルボラ".
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QGuiApplication::applicationName());
}
