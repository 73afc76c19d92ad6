#include "AppTestSupport.h"

#include "ui/MainWin.h"

#include "database/AllMaterialDatabase.h"

#include <QAction>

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
    std::filesystem::remove(door);

    prompts.Answers = {QMessageBox::Cancel};
    window.InitializeMaterialAction->trigger();
    EXPECT_EQ(prompts.Messages.value(0),
              QStringLiteral("登録されている設計仕様・材料・窓などを初期化します\nこの処理は元に戻すことができません\nよろしいですか？"));
    EXPECT_FALSE(std::filesystem::exists(door));

    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
    window.InitializeMaterialAction->trigger();
    EXPECT_TRUE(std::filesystem::exists(door));
    EXPECT_EQ(prompts.Messages.last(), QStringLiteral("設計仕様・材料・窓などが初期化されました"));
    EXPECT_GT(window.AllMaterialDB().DoorMaterialDB->Count(), 0);
}
