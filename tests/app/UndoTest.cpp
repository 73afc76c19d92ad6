// Undo and redo of every change to the building: each command undone gives back the building as it
// was (compared through the document writer) with its selection, redone gives the building after it;
// the change flag follows the saved state; opening and new documents start a fresh history.

#include "AppTestSupport.h"

#include "tree/PartTreeModel.h"
#include "ui/MainWin.h"
#include "ui/UndoHistory.h"

#include "document/BuildingSnapshot.h"
#include "model/Part.h"

#include <QAction>
#include <QMenuBar>
#include <QMimeData>
#include <QToolBar>
#include <QTreeView>

#include <filesystem>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;
using K = TPartKindType;

namespace {

// Public, so that the command table can drive it.
class UndoTest : public AppTest {
public:
    using AppTest::prompts;

    UndoTest()
    {
        house = home.path() / "小さな家.kvrb";
        WriteSmallHouse(house);
        window.show();
        EXPECT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
        opened = State();
        window.Tree().setFocus();
    }

    std::string State() { return TakeBuildingSnapshot(window.Building()); }
    std::vector<int> Selection() { return PartPath(*window.SelectedPart()); }
    TBasePart* At(const std::vector<int>& path) { return PartAtPath(window.Building(), path); }
    void Select(const std::vector<int>& path) { window.SelectPart(At(path)); }

    // Drops the part at `from` onto the part at `onto` the way the tree view does.
    void Drop(const std::vector<int>& from, const std::vector<int>& onto)
    {
        TPartTreeModel& model = window.TreeModel();
        Select(from);
        std::unique_ptr<QMimeData> data(model.mimeData({model.IndexOf(At(from))}));
        const QModelIndex target = model.IndexOf(At(onto));
        ASSERT_TRUE(model.canDropMimeData(data.get(), Qt::MoveAction, -1, -1, target));
        model.dropMimeData(data.get(), Qt::MoveAction, -1, -1, target);
    }

    fs::path house;
    std::string opened;
    TMainWin window;
};

// The small house: {0} wall 南 with {0, 0} window W1, {1} ceiling, {2} floor.
struct TCommandCase {
    const char* name;
    std::vector<int> selected;          // the node selected before the command
    std::function<void(UndoTest&)> run; // the command on that node
    QString caption;
};

} // namespace

TEST_F(UndoTest, EachCommandUndoesToTheStateBeforeAndRedoesToTheStateAfter)
{
    const auto add = [](K kind) { return [kind](UndoTest& t) { t.window.PartAddActions.at(kind)->trigger(); }; };
    const auto run = [](QAction* TMainWin::*action) { return [action](UndoTest& t) { (t.window.*action)->trigger(); }; };
    const TCommandCase cases[] = {
        {"add wall", {}, add(K::pkWall), QStringLiteral("外壁 の追加")},
        {"add perimeter with its walls", {}, add(K::pkUnfloorOuter), QStringLiteral("土間外周 の追加")},
        {"add window", {0}, add(K::pkWindow), QStringLiteral("窓 の追加")},
        {"copy wall with its window", {0}, run(&TMainWin::CopyAction), QStringLiteral("外壁(南) [ 南 ] の複製")},
        {"delete wall with its window", {0},
         [](UndoTest& t) {
             t.prompts.Answers = {QMessageBox::Ok};
             t.window.DeleteAction->trigger();
         },
         QStringLiteral("外壁(南) [ 南 ] の削除")},
        {"move down", {0}, run(&TMainWin::PartDownAction), QStringLiteral("外壁(南) [ 南 ] の移動")},
        {"move up", {2}, run(&TMainWin::PartUpAction), QStringLiteral("床 の移動")},
        {"drag window onto the ceiling", {0, 0}, [](UndoTest& t) { t.Drop({0, 0}, {1}); },
         QStringLiteral("窓 [ W1 ] の移動")},
        {"an edit through the hook", {1},
         [](UndoTest& t) {
             t.window.ChangeBuilding(QStringLiteral("天井 の編集"), [&] {
                 dynamic_cast<TPart&>(*t.At({1})).AreaText = "38.5";
                 t.window.Building().Prefecture = "大阪府";
             });
         },
         QStringLiteral("天井 の編集")},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
        EXPECT_FALSE(window.UndoAction->isEnabled()) << "opening starts a new history";
        window.Tree().setFocus();
        Select(c.selected);
        c.run(*this);
        const std::string after = State();
        const std::vector<int> selectedAfter = Selection();
        ASSERT_NE(after, opened);
        EXPECT_TRUE(window.IsChange());
        EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す: ") + c.caption);
        EXPECT_EQ(window.UndoHistory().Count(), 1);

        window.UndoAction->trigger();
        EXPECT_EQ(State(), opened);
        EXPECT_EQ(Selection(), c.selected);
        EXPECT_FALSE(window.IsChange()) << "back at the file's state";
        EXPECT_FALSE(window.UndoAction->isEnabled());
        EXPECT_EQ(window.RedoAction->text(), QStringLiteral("やり直し: ") + c.caption);

        window.RedoAction->trigger();
        EXPECT_EQ(State(), after);
        EXPECT_EQ(Selection(), selectedAfter);
        EXPECT_TRUE(window.IsChange());
        EXPECT_TRUE(prompts.Answers.empty());
    }
}
