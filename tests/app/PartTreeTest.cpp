/*
 * Drives a shown main window end to end through adding, copying, deleting, moving, drag and drop,
 * keyboard shortcuts and the nesting limit. Each test checks both the building's part list and the
 * rows of the tree model. The fixture attaches a QAbstractItemModelTester in Fatal mode, so any
 * inconsistent change signal from the model stops the test. Its helpers trigger the window's
 * actions and read back the selection. Tests that expect a question queue answers in
 * prompts.Answers first and read the shown texts from prompts.Messages afterwards.
 */
#include "AppTestSupport.h"

#include "frames/FrameHost.h"
#include "tree/PartTreeModel.h"
#include "mainwindow/MainWin.h"

#include "model/Building.h"
#include "model/Part.h"

#include <QAbstractItemModelTester>
#include <QTest>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QMimeData>
#include <QTreeView>

#include <memory>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
using K = TPartKindType;

namespace {

// A shown main window whose tree model is watched by Qt's model tester through every change.
class PartTreeTest : public AppTest {
protected:
    PartTreeTest()
    {
        window.show();
        // Fatal reporting makes the tester abort on the first inconsistency it sees, instead of
        // only logging it.
        tester = std::make_unique<QAbstractItemModelTester>(&window.TreeModel(),
                                                            QAbstractItemModelTester::FailureReportingMode::Fatal);
        window.Tree().setFocus();
    }

    TPartTreeModel& model() { return window.TreeModel(); }
    TBuilding& building() { return window.Building(); }

    // Runs the add command of `kind` on the selected node; the new part (or nullptr).
    TBasePart* Add(K kind)
    {
        // A disabled or refused add leaves the selection where it was, so comparing the selection
        // before and after tells whether a part was created.
        TBasePart* before = window.SelectedPart();
        window.PartAddActions.at(kind)->trigger();
        TBasePart* after = window.SelectedPart();
        return after == before ? nullptr : after;
    }
    void Select(const TBasePart* part) { window.SelectPart(part); }
    QString Text(const TBasePart* part) { return model().data(model().IndexOf(part)).toString(); }
    void SetEasyAdd(bool on) { window.EasyPartAddAction->setChecked(on); }

    // Drops `part` onto `target` the way the tree view does.
    bool Drop(TBasePart* part, TBasePart* target)
    {
        // One index is packed the way the view packs a drag, and the caller owns the returned mime
        // data. Row and column -1 mean a drop onto the item itself, not between rows. Only a
        // refusal from canDropMimeData makes this return false, so a refusal inside dropMimeData
        // still returns true.
        std::unique_ptr<QMimeData> data(model().mimeData({model().IndexOf(part)}));
        const QModelIndex onto = model().IndexOf(target);
        if (!model().canDropMimeData(data.get(), Qt::MoveAction, -1, -1, onto))
            return false;
        model().dropMimeData(data.get(), Qt::MoveAction, -1, -1, onto);
        return true;
    }

    TMainWin window;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

} // namespace

TEST_F(PartTreeTest, NodeTexts)
{
    // Fields set here behind the input frame's back; the frame is shown again so that it does not
    // write its older values over them.
    TBasePart* group = Add(K::pkPartGroup);
    group->Title = "1階";
    window.FrameHost().Reload();
    TBasePart* wall = Add(K::pkWall);
    // A south direction shows up in the node text as (南).
    static_cast<TPart*>(wall)->SetDirection(TDirectionType::dtS);
    wall->Title = "1階南面";
    window.FrameHost().Reload();
    TBasePart* window_ = Add(K::pkWindow);
    Select(wall);
    // Line thermal bridges are offered only when the building is not timber, so the material
    // changes before the bridge is added under the wall.
    building().HouseMaterial = THouseMaterialType::hmConcrete;
    TBasePart* bridge = Add(K::pkLineHeatTransfer);
    Select(group);
    TBasePart* ceiling = Add(K::pkCeiling);
    static_cast<TPart*>(ceiling)->SetDirection(TDirectionType::dtN); // not shown for ceilings

    // Node texts take the form kind, then the direction in brackets where one applies, then the
    // title in square brackets when one is set. The bridge shows its wall's south direction, and
    // the untitled window shows the kind alone.
    EXPECT_EQ(Text(&building()), QStringLiteral("住宅"));
    EXPECT_EQ(Text(group), QStringLiteral("グループ [ 1階 ]"));
    EXPECT_EQ(Text(wall), QStringLiteral("外壁(南) [ 1階南面 ]"));
    EXPECT_EQ(Text(window_), QStringLiteral("窓"));
    EXPECT_EQ(Text(bridge), QStringLiteral("線熱橋(南)"));
    EXPECT_EQ(Text(ceiling), QStringLiteral("天井"));
    // Edits made through the tree mark the document as changed.
    EXPECT_TRUE(window.IsChange());
}

TEST_F(PartTreeTest, AddCommandsFollowTheSiblingRuleAndEasyMode)
{
    TBasePart* group = Add(K::pkPartGroup);
    // With the building selected, a group goes under the building, and the wall then goes under
    // the newly selected group.
    ASSERT_EQ(group->Owner, &building());
    TBasePart* wall = Add(K::pkWall);
    ASSERT_EQ(wall->Owner, group);

    // Easy add mode off: a wall offers only its children.
    EXPECT_FALSE(window.PartAddActions.at(K::pkWall)->isEnabled());
    // The disabled wall action does nothing when triggered, so Add reports nullptr.
    EXPECT_EQ(Add(K::pkWall), nullptr);
    TBasePart* opening = Add(K::pkWindow);
    ASSERT_NE(opening, nullptr);
    EXPECT_EQ(opening->Owner, wall);
    EXPECT_FALSE(window.PartAddActions.at(K::pkWall)->isEnabled());

    // Easy add mode on: a wall beside the wall, a door beside the window.
    SetEasyAdd(true);
    // The window is now selected, and a window offers only windows and doors even in easy mode.
    EXPECT_FALSE(window.PartAddActions.at(K::pkWall)->isEnabled()) << "never below a window";
    TBasePart* door = Add(K::pkDoor);
    EXPECT_EQ(door->Owner, wall);
    Select(wall);
    // With easy mode on, a wall added to a wall goes beside it, into the same group, right after
    // the first wall.
    TBasePart* secondWall = Add(K::pkWall);
    EXPECT_EQ(secondWall->Owner, group);
    ASSERT_EQ(group->PartCount(), 2);
    EXPECT_EQ(group->GetPart(1), secondWall);

    // A perimeter brings its four foundation walls; another foundation wall goes beside them.
    TBasePart* perimeter = Add(K::pkUnfloorOuter);
    EXPECT_EQ(perimeter->Owner, group);
    ASSERT_EQ(perimeter->PartCount(), 4);
    Select(perimeter->GetPart(2));
    // A foundation wall added to a foundation wall becomes a fifth child of the perimeter, and the
    // model shows the new row.
    TBasePart* fifth = Add(K::pkUnfloorWall);
    EXPECT_EQ(fifth->Owner, perimeter);
    EXPECT_EQ(perimeter->PartCount(), 5);
    EXPECT_EQ(model().rowCount(model().IndexOf(perimeter)), 5);

    // New walls and roofs take the building's ventilation-layer default.
    building().IsRoofVentiLayer = true;
    Select(group);
    // dynamic_cast checks that the roof really is a TGeneralPart before the flag is read.
    auto* roof = dynamic_cast<TGeneralPart*>(Add(K::pkRoof));
    ASSERT_NE(roof, nullptr);
    EXPECT_TRUE(roof->IsVentiLayer);
}

TEST_F(PartTreeTest, CommandStatesFollowTheSelection)
{
    // At start only the building is selected, so copy, delete and window add are off, and the line
    // bridge add is hidden for the default timber building.
    EXPECT_FALSE(window.CopyAction->isEnabled());
    EXPECT_FALSE(window.DeleteAction->isEnabled());
    EXPECT_FALSE(window.PartAddActions.at(K::pkWindow)->isEnabled());
    EXPECT_FALSE(window.PartAddActions.at(K::pkLineHeatTransfer)->isVisible()) << "timber building";
    TBasePart* wall = Add(K::pkWall);
    ASSERT_NE(wall, nullptr);
    EXPECT_TRUE(window.CopyAction->isEnabled());
    EXPECT_TRUE(window.PartAddActions.at(K::pkWindow)->isEnabled());
    // Triggering the checkable easy-add action switches easy mode on.
    window.EasyPartAddAction->trigger();
    EXPECT_TRUE(window.PartAddActions.at(K::pkFloor)->isEnabled());
    Select(&building());
    // The building never offers a door, whatever the mode.
    EXPECT_FALSE(window.PartAddActions.at(K::pkDoor)->isEnabled());
}

TEST_F(PartTreeTest, CopyAppendsADeepCopyAfterTheLastSibling)
{
    TBasePart* group = Add(K::pkPartGroup);
    group->Title = "1階";
    window.FrameHost().Reload();
    TBasePart* wall = Add(K::pkWall);
    wall->Title = "南";
    static_cast<TPart*>(wall)->AreaText = "10";
    window.FrameHost().Reload();
    Add(K::pkWindow)->Title = "W1";
    window.FrameHost().Reload();
    Select(&building());
    TBasePart* ceiling = Add(K::pkCeiling);

    Select(group);
    // The copy is appended after the last sibling, so it lands after the ceiling and not right
    // after the group.
    window.CopyAction->trigger();
    TBasePart* copy = window.SelectedPart();
    ASSERT_NE(copy, group);
    ASSERT_EQ(building().PartCount(), 3);
    EXPECT_EQ(building().GetPart(1), ceiling);
    EXPECT_EQ(building().GetPart(2), copy);
    EXPECT_EQ(Text(copy), QStringLiteral("グループ [ 1階 ]"));
    ASSERT_EQ(copy->PartCount(), 1);
    TBasePart* copiedWall = copy->GetPart(0);
    EXPECT_NE(copiedWall, wall);
    EXPECT_EQ(copiedWall->Owner, copy);
    EXPECT_EQ(copiedWall->GetPart(0)->Title, "W1");
    EXPECT_EQ(model().rowCount(model().IndexOf(copiedWall)), 1);
    // Renaming the copied wall leaves the original alone, which shows the copy is deep.
    copiedWall->Title = "北";
    EXPECT_EQ(wall->Title, "南");

    Select(&building());
    window.CopyAction->trigger();
    EXPECT_EQ(building().PartCount(), 3) << "the building is never copied";
}

TEST_F(PartTreeTest, DeleteAsksFirst)
{
    TBasePart* wall = Add(K::pkWall);
    Add(K::pkWindow);
    Select(wall);
    window.Tree().setFocus();

    // Cancel keeps the wall and the window under it.
    prompts.Answers = {QMessageBox::Cancel};
    window.DeleteAction->trigger();
    EXPECT_EQ(prompts.Messages.last(), QStringLiteral("外壁を削除してもよろしいですか？"));
    ASSERT_EQ(building().PartCount(), 1);

    prompts.Answers = {QMessageBox::Ok};
    // Ok removes the wall together with its window, and the selection falls back to the building.
    window.DeleteAction->trigger();
    EXPECT_EQ(building().PartCount(), 0);
    EXPECT_EQ(model().rowCount(model().RootIndex()), 0);
    EXPECT_EQ(window.SelectedPart(), &building());

    // The root is never deleted, and nothing is asked.
    window.DeleteAction->trigger();
    EXPECT_TRUE(prompts.Answers.empty());
}

TEST_F(PartTreeTest, DeleteButtonWorksAfterTheFocusLeftTheTree)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TBasePart* wall = Add(K::pkWall);
    Select(wall);
    // The user clicks into the part pane, then on the delete button below the tree.
    window.findChild<QLineEdit*>(QStringLiteral("TitleEdit"))->setFocus();
    auto* bar = window.findChild<QToolBar*>(QStringLiteral("PartEditToolBar"));
    ASSERT_NE(bar, nullptr);
    QWidget* button = bar->widgetForAction(window.DeleteAction);
    ASSERT_NE(button, nullptr);
    prompts.Answers = {QMessageBox::Ok};
    QTest::mouseClick(button, Qt::LeftButton);
    // value(0) gives an empty string when nothing was asked, so a missing question fails the check
    // instead of crashing.
    EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("外壁を削除してもよろしいですか？"));
    EXPECT_EQ(building().PartCount(), 0);
}

TEST_F(PartTreeTest, UpAndDownSwapNeighbours)
{
    TBasePart* a = Add(K::pkPartGroup);
    Select(&building());
    TBasePart* b = Add(K::pkPartGroup);
    Select(&building());
    TBasePart* c = Add(K::pkPartGroup);
    // Checks at each row that the model index and the building's list name the same part.
    auto order = [&] {
        std::vector<TBasePart*> parts;
        for (int i = 0; i < building().PartCount(); ++i) {
            parts.push_back(building().GetPart(i));
            EXPECT_EQ(model().PartOf(model().index(i, 0, model().RootIndex())), parts.back());
        }
        return parts;
    };
    Select(a);
    // Up on the first part changes nothing.
    window.PartUpAction->trigger();
    EXPECT_EQ(order(), (std::vector<TBasePart*>{a, b, c}));
    window.PartDownAction->trigger();
    EXPECT_EQ(order(), (std::vector<TBasePart*>{b, a, c}));
    // The selection follows the moved part, so the next Down moves a again.
    EXPECT_EQ(window.SelectedPart(), a);
    window.PartDownAction->trigger();
    // The first Down moves a to the end, and the second Down finds it last and does nothing.
    window.PartDownAction->trigger();
    EXPECT_EQ(order(), (std::vector<TBasePart*>{b, c, a}));
    Select(b);
    // b is first now, so Up has no effect.
    window.PartUpAction->trigger();
    EXPECT_EQ(order(), (std::vector<TBasePart*>{b, c, a}));
}

TEST_F(PartTreeTest, DragAndDropFollowsTheAcceptanceTable)
{
    TBasePart* first = Add(K::pkPartGroup);
    TBasePart* inner = Add(K::pkPartGroup);
    Select(first);
    TBasePart* wall = Add(K::pkWall);
    TBasePart* opening = Add(K::pkWindow);
    Select(first);
    auto* southWall = static_cast<TPart*>(Add(K::pkWall));
    southWall->SetDirection(TDirectionType::dtS);
    window.FrameHost().Reload();
    Select(&building());
    TBasePart* second = Add(K::pkPartGroup);
    window.MarkChanged();

    EXPECT_FALSE(Drop(opening, wall)) << "already its owner";
    EXPECT_FALSE(Drop(opening, second)) << "windows go on walls, ceilings and roofs";
    EXPECT_FALSE(Drop(first, inner)) << "into its own subtree";
    EXPECT_FALSE(Drop(first, first));
    EXPECT_FALSE(Drop(second, &building())) << "the building already owns it";

    // After the move the window reports the south wall's direction, and the selection follows it.
    ASSERT_TRUE(Drop(opening, southWall));
    EXPECT_EQ(opening->Owner, southWall);
    EXPECT_EQ(wall->PartCount(), 0);
    EXPECT_EQ(static_cast<TPart*>(opening)->OwnDirection(), TDirectionType::dtS);
    EXPECT_EQ(window.SelectedPart(), opening);

    ASSERT_TRUE(Drop(wall, second));
    EXPECT_EQ(wall->Owner, second);
    EXPECT_EQ(second->GetPart(0), wall);

    // Onto its own group: accepted, and it moves to the end.
    ASSERT_EQ(first->GetPart(0), inner);
    // Dropping a part onto its own group moves it to the last row, both in the part list and in
    // the model.
    ASSERT_TRUE(Drop(inner, first));
    EXPECT_EQ(first->GetPart(first->PartCount() - 1), inner);
    EXPECT_EQ(model().PartOf(model().index(first->PartCount() - 1, 0, model().IndexOf(first))), inner);
}

TEST_F(PartTreeTest, KeyboardShortcutsWorkFromTheTree)
{
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    TBasePart* first = Add(K::pkPartGroup);
    Select(&building());
    TBasePart* second = Add(K::pkPartGroup);
    Select(first);
    window.Tree().setFocus();
    // Alt+Shift+Down moves first below second.
    QTest::keyClick(&window.Tree(), Qt::Key_Down, Qt::AltModifier | Qt::ShiftModifier);
    EXPECT_EQ(building().GetPart(1), first);
    // Ctrl+D copies first and appends the copy after the last sibling, at index 2, and selects it.
    QTest::keyClick(&window.Tree(), Qt::Key_D, Qt::ControlModifier);
    ASSERT_EQ(building().PartCount(), 3);
    EXPECT_EQ(window.SelectedPart(), building().GetPart(2));
    prompts.Answers = {QMessageBox::Ok};
    QTest::keyClick(&window.Tree(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(building().PartCount(), 2);
    // The copy was deleted, which leaves second, then first.
    EXPECT_EQ(building().GetPart(0), second);
}

TEST_F(PartTreeTest, NestingStopsAtTheDeepestLevelADocumentMayHave)
{
    // Groups down to level 64 (the building is level 1).
    std::vector<TBasePart*> groups;
    // Each added group is selected, so the next group nests one level deeper. The 63 groups sit at
    // levels 2 to 64.
    while (groups.size() < 63)
        groups.push_back(Add(K::pkPartGroup));
    ASSERT_EQ(groups.back()->Level(), 64);

    prompts.Answers = {QMessageBox::Ok};
    // A 65th level is refused with a message, and no part is created.
    EXPECT_EQ(Add(K::pkPartGroup), nullptr);
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("部位の階層が深すぎます (64 階層まで)")});
    EXPECT_EQ(groups.back()->PartCount(), 0);

    // A group with a wall below it fits under level 62, not under level 63.
    Select(&building());
    TBasePart* moved = Add(K::pkPartGroup);
    Add(K::pkWall);
    prompts.Answers = {QMessageBox::Ok};
    // The group at level 2 with a wall below has height 2. Under groups[61] at level 63 it would
    // reach 63 + 2 = 65, so the move is refused with a second message. The return value is not
    // checked, because the refusal comes after canDropMimeData.
    Drop(moved, groups[61]);
    EXPECT_EQ(moved->Owner, &building());
    EXPECT_EQ(prompts.Messages.size(), 2);
    ASSERT_TRUE(Drop(moved, groups[60]));
    EXPECT_EQ(moved->Owner, groups[60]);
    // Under groups[60] at level 62 it lands at level 63, and 2 + 63 - 1 = 64 is exactly the limit.
    EXPECT_EQ(moved->Height() + moved->Level() - 1, 64);
}
