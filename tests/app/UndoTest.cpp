// Undo and redo of every change to the building: each command undone gives back the building as it
// was (compared through the document writer) with its selection, redone gives the building after it;
// the change flag follows the saved state; opening and new documents start a fresh history.

#include "AppTestSupport.h"

#include "frames/FrameHost.h"
#include "frames/PartFrame.h"

#include "tree/PartTreeModel.h"
#include "designlist/DesignListPanel.h"
#include "report/PrimaryEnergyDlg.h"
#include "mainwindow/MainWin.h"
#include "mainwindow/UndoHistory.h"

#include "document/BuildingSnapshot.h"
#include "model/Part.h"
#include "search/MaterialReplace.h"

#include <QAction>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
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

    // Opens the small house and stores its snapshot in opened, the state that every undo sequence
    // must come back to.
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
    // A part's path is its chain of child indices from the building. The empty path is the
    // building itself, as the cases that select {} show.
    std::vector<int> Selection() { return PartPath(*window.SelectedPart()); }
    TBasePart* At(const std::vector<int>& path) { return PartAtPath(window.Building(), path); }
    void Select(const std::vector<int>& path) { window.SelectPart(At(path)); }

    // Drops the part at `from` onto the part at `onto` the way the tree view does.
    void Drop(const std::vector<int>& from, const std::vector<int>& onto)
    {
        TPartTreeModel& model = window.TreeModel();
        // The source is selected first, as it is when a drag starts from the tree.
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
    // The empty path selects the building itself.
    std::vector<int> selected;          // the node selected before the command
    std::function<void(UndoTest&)> run; // the command on that node
    // The text expected after 元に戻す: and やり直し: for this command.
    QString caption;
};

} // namespace

TEST_F(UndoTest, EachCommandUndoesToTheStateBeforeAndRedoesToTheStateAfter)
{
    // add triggers the add action for a part kind. run triggers a TMainWin action reached through
    // a pointer to member.
    const auto add = [](K kind) { return [kind](UndoTest& t) { t.window.PartAddActions.at(kind)->trigger(); }; };
    const auto run = [](QAction* TMainWin::*action) { return [action](UndoTest& t) { (t.window.*action)->trigger(); }; };
    const TCommandCase cases[] = {
        {"add wall", {}, add(K::pkWall), QStringLiteral("外壁 の追加")},
        {"add perimeter with its walls", {}, add(K::pkUnfloorOuter), QStringLiteral("土間外周 の追加")},
        {"add window", {0}, add(K::pkWindow), QStringLiteral("窓 の追加")},
        {"copy wall with its window", {0}, run(&TMainWin::CopyAction), QStringLiteral("外壁(南) [ 南 ] の複製")},
        {"delete wall with its window", {0},
         [](UndoTest& t) {
             // One Ok answers the delete question; the loop then checks that it was used.
             t.prompts.Answers = {QMessageBox::Ok};
             t.window.DeleteAction->trigger();
         },
         QStringLiteral("外壁(南) [ 南 ] の削除")},
        {"move down", {0}, run(&TMainWin::PartDownAction), QStringLiteral("外壁(南) [ 南 ] の移動")},
        {"move up", {2}, run(&TMainWin::PartUpAction), QStringLiteral("床 の移動")},
        {"drag window onto the ceiling", {0, 0}, [](UndoTest& t) { t.Drop({0, 0}, {1}); },
         QStringLiteral("窓 [ W1 ] の移動")},
        {"replacement in the open building", {0},
         [](UndoTest& t) {
             TMaterialReplaceSettings settings;
             settings.PartKind = K::pkWall;
             settings.SearchMaterial = "壁U0.5";
             settings.ReplaceMaterial = "軸組 充填 高性能グラスウール16K 105mm";
             settings.AllMaterialDB = &t.window.AllMaterialDB();
             // Only the wall carries 壁U0.5, so exactly one part is replaced.
             EXPECT_EQ(t.window.ReplaceMaterialInBuilding(settings), 1);
         },
         QStringLiteral("設計仕様・材料 の置換")},
        {"design chosen for the selected part", {0},
         [](UndoTest& t) {
             auto* list = t.window.findChild<TDesignListPanel*>();
             ASSERT_NE(list, nullptr);
             // Emitting the panel's signal is the same as choosing a design in the list.
             emit list->designChosen(QStringLiteral("軸組 充填 高性能グラスウール16K 105mm"));
         },
         QStringLiteral("外壁(南) [ 南 ] の設計仕様選択")},
        {"room list", {},
         [](UndoTest& t) {
             // Both dialogs pass through this handler. The room list dialog's AddRoom opens the
             // room dialog, which gets a title and area and is accepted; then the list dialog is
             // accepted as well.
             t.prompts.OnDialog = [](QDialog& shown) -> int {
                 if (auto* room = dynamic_cast<TRoomSetDialog*>(&shown)) {
                     room->TitleEdit->setText(QStringLiteral("寝室"));
                     room->AreaEdit->setText(QStringLiteral("13.25"));
                     return QDialog::Accepted;
                 }
                 dynamic_cast<TPrimaryEnergyRoomDialog&>(shown).AddRoom();
                 return QDialog::Accepted;
             };
             t.window.PrimaryEnergyRoomAction->trigger();
             t.prompts.OnDialog = nullptr;
         },
         QStringLiteral("部屋 の編集")},
        {"an area typed into the frame, taken over by moving on", {1},
         [](UndoTest& t) {
             // The area typed into the ceiling's frame takes effect only when the selection moves
             // to {2}. That move makes the step, which is captioned with the ceiling.
             auto* area = t.window.FrameHost().Frame()->findChild<QLineEdit*>(QStringLiteral("AreaEdit"));
             ASSERT_NE(area, nullptr);
             area->selectAll();
             area->del();
             area->insert(QStringLiteral("38.5"));
             t.Select({2});
         },
         QStringLiteral("天井 の編集")},
        {"an edit through the hook", {1},
         [](UndoTest& t) {
             // A part's area and the building's prefecture are changed in one call and must make
             // one step.
             t.window.ChangeBuilding(QStringLiteral("天井 の編集"), [&] {
                 dynamic_cast<TPart&>(*t.At({1})).AreaText = "38.5";
                 t.window.Building().Prefecture = "大阪府";
             });
         },
         QStringLiteral("天井 の編集")},
    };
    for (const TCommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Reopening before each case gives a fresh history and the same starting state.
        ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
        EXPECT_FALSE(window.UndoAction->isEnabled()) << "opening starts a new history";
        window.Tree().setFocus();
        Select(c.selected);
        c.run(*this);
        const std::string after = State();
        const std::vector<int> selectedAfter = Selection();
        // The command must change the snapshot; otherwise undo and redo would prove nothing.
        ASSERT_NE(after, opened);
        EXPECT_TRUE(window.IsChange());
        EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す: ") + c.caption);
        // Each command is one step, however many parts it touches.
        EXPECT_EQ(window.UndoHistory().Count(), 1);

        window.UndoAction->trigger();
        EXPECT_EQ(State(), opened);
        // Undo also gives back the selection held before the command.
        EXPECT_EQ(Selection(), c.selected);
        EXPECT_FALSE(window.IsChange()) << "back at the file's state";
        EXPECT_FALSE(window.UndoAction->isEnabled());
        EXPECT_EQ(window.RedoAction->text(), QStringLiteral("やり直し: ") + c.caption);

        window.RedoAction->trigger();
        EXPECT_EQ(State(), after);
        EXPECT_EQ(Selection(), selectedAfter);
        EXPECT_TRUE(window.IsChange());
        // Every answer queued for a case must have been used.
        EXPECT_TRUE(prompts.Answers.empty());
    }
}

TEST_F(UndoTest, ALongMixedSequenceUndoesToTheOpenedFileAndRedoesToItsEnd)
{
    // Thirty commands of every sort, each recorded with the state it left.
    std::vector<std::string> states{opened};
    // record keeps a state only if it differs from the last one, so a command that changes nothing
    // adds no expected step.
    auto record = [&] {
        if (State() != states.back())
            states.push_back(State());
    };
    for (int round = 0; round < 5; ++round) {
        Select({});
        window.PartAddActions.at(K::pkPartGroup)->trigger();
        record();
        // g is the index of the group just added as the last top-level part.
        const int g = window.Building().PartCount() - 1;
        window.PartAddActions.at(K::pkWall)->trigger();
        record();
        window.PartAddActions.at(K::pkWindow)->trigger();
        record();
        // The wall is at {g, 0}. The copy and the move up put the copy at {g, 0} and the first
        // wall at {g, 1}, whose window is then dropped onto the copy.
        Select({g, 0});
        window.CopyAction->trigger();
        record();
        window.PartUpAction->trigger();
        record();
        Drop({g, 1, 0}, {g, 0}); // the first wall's window onto the copy
        record();
        Select({g, 1});
        window.Tree().setFocus();
        prompts.Answers = {QMessageBox::Ok};
        window.DeleteAction->trigger();
        record();
        Select({g});
        window.PartUpAction->trigger();
        record();
    }
    // Five rounds of eight commands give up to forty changes; at least thirty must differ.
    ASSERT_GE(states.size(), 30u);
    ASSERT_EQ(window.UndoHistory().Count(), static_cast<int>(states.size()) - 1);

    // Undo walks back through the recorded states one at a time, and each must match exactly.
    for (std::size_t i = states.size() - 1; i > 0; --i) {
        window.UndoAction->trigger();
        ASSERT_EQ(State(), states[i - 1]) << "undo back to state " << i - 1;
    }
    EXPECT_EQ(State(), opened);
    EXPECT_FALSE(window.IsChange());
    EXPECT_FALSE(window.UndoAction->isEnabled());
    for (std::size_t i = 1; i < states.size(); ++i) {
        window.RedoAction->trigger();
        ASSERT_EQ(State(), states[i]) << "redo to state " << i;
    }
    EXPECT_FALSE(window.RedoAction->isEnabled());
    EXPECT_TRUE(window.IsChange());
}

TEST_F(UndoTest, TheChangeFlagComparesWithTheSavedStateAndTheSaveQuestionFollowsIt)
{
    Select({});
    window.PartAddActions.at(K::pkWall)->trigger();
    const std::string saved = State();
    // Saving makes this the saved state. IsChange compares with it rather than counting steps.
    window.SaveAction->trigger();
    EXPECT_FALSE(window.IsChange());
    Select({});
    window.PartAddActions.at(K::pkRoof)->trigger();
    EXPECT_TRUE(window.IsChange());

    // Undoing the roof returns to the saved state, so the flag clears. Undoing the wall as well
    // leaves a state the file does not hold.
    window.UndoAction->trigger();
    EXPECT_EQ(State(), saved);
    EXPECT_FALSE(window.IsChange()) << "back at the saved state";
    window.UndoAction->trigger();
    EXPECT_TRUE(window.IsChange()) << "the file holds the added wall";
    window.RedoAction->trigger();
    EXPECT_FALSE(window.IsChange());

    // With nothing to save, closing asks nothing (an unexpected question fails the test).
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompts.Messages.isEmpty());
}

TEST_F(UndoTest, OpeningAndNewDocumentsStartAFreshHistory)
{
    Select({});
    window.PartAddActions.at(K::pkWall)->trigger();
    window.UndoAction->trigger();
    EXPECT_TRUE(window.RedoAction->isEnabled());

    ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
    EXPECT_FALSE(window.UndoAction->isEnabled());
    EXPECT_FALSE(window.RedoAction->isEnabled());
    EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す"));
    EXPECT_EQ(window.RedoAction->text(), QStringLiteral("やり直し"));

    window.PartAddActions.at(K::pkWall)->trigger();
    // No answers the question New asks about the unsaved wall.
    prompts.Answers = {QMessageBox::No};
    window.NewAction->trigger();
    // The new document starts with an empty history and is not marked changed.
    EXPECT_EQ(window.UndoHistory().Count(), 0);
    EXPECT_FALSE(window.UndoAction->isEnabled());
    EXPECT_FALSE(window.IsChange());
}

TEST_F(UndoTest, StepsBeyondTheLimitFallAwayAndANewChangeDropsTheRedoSteps)
{
    std::vector<std::string> states;
    // State i is taken before addition i. There are DefaultLimit + 4 additions in all, more than
    // the history keeps.
    for (int i = 0; i < TUndoHistory::DefaultLimit + 4; ++i) {
        states.push_back(State());
        Select({});
        window.PartAddActions.at(K::pkPartGroup)->trigger();
    }
    EXPECT_EQ(window.UndoHistory().Count(), TUndoHistory::DefaultLimit);
    while (window.UndoAction->isEnabled())
        window.UndoAction->trigger();
    // Undo stops after DefaultLimit steps, at the state before addition 4, which is states[4].
    EXPECT_EQ(State(), states[4]) << "the oldest four steps are gone";

    // After everything is undone, one redo is made and then a new addition. The new change drops
    // the remaining redo steps, leaving two undo steps.
    window.RedoAction->trigger();
    Select({});
    window.PartAddActions.at(K::pkCeiling)->trigger();
    EXPECT_FALSE(window.RedoAction->isEnabled());
    EXPECT_EQ(window.UndoHistory().Count(), 2);
    // A hundred states of a small building, each kept once and packed.
    EXPECT_LT(window.UndoHistory().MemoryBytes(), 200'000u);
}

TEST_F(UndoTest, NestedChangesMakeOneStepAndNothingChangedMakesNone)
{
    Select({0});
    // The copy and the move inside one ChangeBuilding are recorded as one step with the outer
    // caption.
    window.ChangeBuilding(QStringLiteral("外壁 の入替"), [&] {
        window.CopyAction->trigger();
        window.PartUpAction->trigger();
    });
    EXPECT_EQ(window.UndoHistory().Count(), 1);
    EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す: 外壁 の入替"));
    window.UndoAction->trigger();
    EXPECT_EQ(State(), opened);

    // Up on the first part, a cancelled deletion, a change that changes nothing: no steps.
    Select({0});
    window.PartUpAction->trigger();
    window.Tree().setFocus();
    // Cancel refuses the deletion, so nothing changes.
    prompts.Answers = {QMessageBox::Cancel};
    window.DeleteAction->trigger();
    window.ChangeBuilding(QStringLiteral("何もしない"), [] {});
    EXPECT_FALSE(window.UndoAction->isEnabled());
    // None of these made a step, so the swap's redo step is still there.
    EXPECT_EQ(window.RedoAction->text(), QStringLiteral("やり直し: 外壁 の入替"));

    // A change that fails half-way is still undoable, and its error reaches the caller.
    EXPECT_THROW(window.ChangeBuilding(QStringLiteral("失敗"),
                                       [&] {
                                           window.Building().Title = "途中まで";
                                           throw std::runtime_error("失敗");
                                       }),
                 std::runtime_error);
    // The title set before the throw is recorded as a step, and undoing it gives back the opened
    // state.
    window.UndoAction->trigger();
    EXPECT_EQ(State(), opened);
}

TEST_F(UndoTest, EditMenuStandsBetweenFileAndPartsWithItsShortcutsAndToolButtons)
{
    QStringList menus;
    for (QAction* menu : window.menuBar()->actions())
        menus << menu->text();
    ASSERT_GE(menus.size(), 3);
    // ファイル comes first and 編集 second, and 編集 comes before 部位.
    EXPECT_EQ(menus.mid(0, 2), (QStringList{QStringLiteral("ファイル"), QStringLiteral("編集")}));
    EXPECT_LT(menus.indexOf(QStringLiteral("編集")), menus.indexOf(QStringLiteral("部位")));
    EXPECT_EQ(window.UndoAction->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(window.RedoAction->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("MainToolBar"));
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->actions().contains(window.UndoAction));
    EXPECT_TRUE(bar->actions().contains(window.RedoAction));

    // The keys themselves, pressed in the tree.
    window.activateWindow();
    // Shortcuts reach the actions only when the window is active, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    Select({0});
    window.CopyAction->trigger();
    const std::string copied = State();
    QTest::keyClick(&window.Tree(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(), opened);
    QTest::keyClick(&window.Tree(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State(), copied);
    QTest::keyClick(&window.Tree(), Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is the second redo shortcut: after Ctrl+Z undoes the copy, it redoes it.
    QTest::keyClick(&window.Tree(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State(), copied);
}

TEST_F(UndoTest, UndoKeepsFoldedNodesFoldedAndShowsTheRestoredSelection)
{
    Select({});
    window.PartAddActions.at(K::pkPartGroup)->trigger(); // {3}
    window.PartAddActions.at(K::pkWall)->trigger();      // {3, 0}
    window.PartAddActions.at(K::pkWindow)->trigger();    // {3, 0, 0}
    TPartTreeModel& model = window.TreeModel();
    // Folds the wall {0} and the new group {3}. Undoing the ceiling's copy must leave both folded.
    window.Tree().collapse(model.IndexOf(At({0})));
    window.Tree().collapse(model.IndexOf(At({3})));
    Select({1});
    window.CopyAction->trigger();

    window.UndoAction->trigger();
    EXPECT_FALSE(window.Tree().isExpanded(model.IndexOf(At({0}))));
    EXPECT_FALSE(window.Tree().isExpanded(model.IndexOf(At({3}))));
    EXPECT_EQ(Selection(), (std::vector<int>{1}));
    // Undoing the window's addition selects the wall inside the folded group and unfolds it.
    window.UndoAction->trigger();
    EXPECT_EQ(Selection(), (std::vector<int>{3, 0}));
    EXPECT_TRUE(window.Tree().isExpanded(model.IndexOf(At({3}))));
    // Only the group holding the selection unfolds; the wall {0} stays folded.
    EXPECT_FALSE(window.Tree().isExpanded(model.IndexOf(At({0}))));
}
