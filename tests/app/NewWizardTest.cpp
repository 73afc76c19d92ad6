/*
 * Scripts the new-building wizard page by page and checks what it leaves in the main window: the
 * building it builds, the refusals that keep the old building, the undo entry and the dialog
 * geometry kept for the next window. A test installs prompts.OnDialog, triggers an action and then
 * clears the handler, so that later dialogs run unscripted. Each handler returns the dialog's
 * result in the place of exec. The NewWizardTest helpers act as a user would: Find looks a widget
 * up by object name, Type imitates typing, Next presses the forward button, and DriveTwoStoreys
 * walks every page for one standard house.
 */
#include "AppTestSupport.h"

#include "drawing/BuildingView.h"
#include "mainwindow/MainWin.h"
#include "wizard/NewWizard.h"

#include "database/AllMaterialDatabase.h"
#include "base/NumberText.h"
#include "database/MaterialDatabase.h"
#include "document/BuildingSnapshot.h"
#include "materials/MultipleMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <QAction>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QMouseEvent>
#include <QTest>

#include <functional>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;

namespace {

class NewWizardTest : public AppTest {
protected:
    // The window is shown so that focus, key clicks and isVisible checks act on a shown widget
    // tree.
    NewWizardTest() { window.show(); }

    // Searches every descendant of the dialog by object name. A miss is recorded as a failure
    // naming the widget, and nullptr is returned.
    template <typename T> static T* Find(QDialog& dialog, const char* name)
    {
        T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    // What typing does to a field (key clicks cannot carry Japanese text on the test platform).
    static void Type(QLineEdit* field, const QString& text)
    {
        // setText alone does not emit textEdited in Qt, so the signal is emitted by hand; without
        // it the wizard's edit handlers would not see the text.
        field->setFocus();
        field->setText(text);
        emit field->textEdited(text);
    }

    // The same button finishes the wizard on its last page, where its text reads 完了.
    static void Next(QDialog& dialog) { Find<QPushButton>(dialog, "NextButton")->click(); }

    // Moves corner `index` of the plan `cells` grid cells to the left, from the keyboard.
    static void MoveCornerLeft(TBuildingView* view, int index, int cells)
    {
        // PageDown is pressed index + 1 times and Left is pressed cells times. For index 1 and
        // cells 4 that is two PageDowns and four Lefts.
        view->setFocus();
        for (int i = 0; i <= index; ++i)
            QTest::keyClick(view, Qt::Key_PageDown);
        for (int i = 0; i < cells; ++i)
            QTest::keyClick(view, Qt::Key_Left);
    }

    // A two-storey house in 八王子市: the lower storey 9.1 × 6.37 m, the upper one 5.46 × 6.37 m,
    // with foundation insulation of 50 mm. `onSizes` runs last on the size page.
    static int DriveTwoStoreys(QDialog& dialog, const std::function<void(QDialog&)>& onSizes = {})
    {
        // The first page has nothing to go back to; キャンセル beside it leaves the wizard.
        EXPECT_FALSE(Find<QPushButton>(dialog, "BackButton")->isEnabled());
        // The back button's caption is checked on the first page, where the button is still
        // disabled.
        EXPECT_EQ(Find<QPushButton>(dialog, "BackButton")->text(), QStringLiteral("< 戻る"));
        Next(dialog);
        EXPECT_TRUE(Find<QPushButton>(dialog, "BackButton")->isEnabled());
        Find<QComboBox>(dialog, "PrefectureCombo")->setCurrentText(QStringLiteral("東京都"));
        auto* city = Find<QComboBox>(dialog, "CityCombo");
        // The region label shows － until a city is chosen.
        EXPECT_EQ(Find<QLabel>(dialog, "RegionLabel")->text(), QStringLiteral("－"));
        city->setCurrentIndex(city->findText(QStringLiteral("八王子市")));
        // Choosing 八王子市 under 東京都 fills the label with 6 地域 at once, before any page change.
        EXPECT_EQ(Find<QLabel>(dialog, "RegionLabel")->text(), QStringLiteral("6 地域")) << "shown as soon as chosen";
        Next(dialog);

        auto* plan = Find<TBuildingView>(dialog, "PlanView");
        // The plan's direction selector offers eight entries.
        EXPECT_EQ(Find<QComboBox>(dialog, "PlanDirectionCombo")->count(), 8);
        EXPECT_EQ(Find<QLabel>(dialog, "ExtentLabel")->text(), QStringLiteral("横幅： 9.000 m　　縦幅： 6.300 m"));
        // The first storey has nothing drawn under it.
        EXPECT_TRUE(plan->UnderlayPoints().empty());
        Find<QPushButton>(dialog, "AddStoryButton")->click();
        // The new storey is titled by its place and drawn over the storey below.
        EXPECT_EQ(Find<QLineEdit>(dialog, "StoryTitleEdit")->text(), QStringLiteral("2階"));
        EXPECT_EQ(Find<QTabBar>(dialog, "PlanTabs")->tabText(1), QStringLiteral("2階"));
        // The second storey's underlay equals its own outline right after it is added.
        EXPECT_EQ(plan->UnderlayPoints(), plan->BuildingPoints());
        // Moves the second corner, (12, 2), four cells left to (8, 2).
        MoveCornerLeft(plan, 1, 4);
        plan->setFocus();
        QTest::keyClick(plan, Qt::Key_PageDown); // the next corner, (12, 9)
        for (int i = 0; i < 4; ++i)
            QTest::keyClick(plan, Qt::Key_Left);
        // Worked outline: (12, 2) and (12, 9) each move four cells left, so the upper storey
        // becomes (2,2)-(8,2)-(8,9)-(2,9). The lower storey keeps its ten-by-seven outline.
        EXPECT_EQ(plan->BuildingPoints(), (TGridOutline{{2, 2}, {8, 2}, {8, 9}, {2, 9}}));
        Next(dialog);

        // The size page opens with the sketch's width of the lower storey, written to three
        // decimals.
        EXPECT_EQ(Find<QLineEdit>(dialog, "SizeEdit0")->text(), QStringLiteral("9.000"));
        Type(Find<QLineEdit>(dialog, "SizeEdit0"), QStringLiteral("9.1"));
        Type(Find<QLineEdit>(dialog, "SizeEdit1"), QStringLiteral("6.37"));
        // Switching SizeTabs to index 1 makes the same SizeEdit0 and SizeEdit1 fields edit the
        // upper storey.
        Find<QTabBar>(dialog, "SizeTabs")->setCurrentIndex(1);
        Type(Find<QLineEdit>(dialog, "SizeEdit0"), QStringLiteral("5.46"));
        Type(Find<QLineEdit>(dialog, "SizeEdit1"), QStringLiteral("6.37"));
        // Back to the sketch and forward again: the typed lengths stay.
        Find<QPushButton>(dialog, "BackButton")->click();
        Next(dialog);
        // After the round trip the upper storey's tab is still current, and its typed 5.46 comes
        // back as 5.460.
        EXPECT_EQ(Find<QLineEdit>(dialog, "SizeEdit0")->text(), QStringLiteral("5.460"));
        if (onSizes)
            onSizes(dialog);
        Next(dialog);

        Find<QRadioButton>(dialog, "FoundationInsulationRadio")->setChecked(true);
        Next(dialog);
        // Specification7 is disabled because foundation insulation was chosen on the previous
        // page.
        EXPECT_FALSE(Find<QComboBox>(dialog, "Specification7")->isEnabled()); // no floor under foundation insulation
        // setCurrentIndex does not emit activated, so the signal is emitted by hand, as a user's
        // pick would emit it.
        for (const char* name : {"Specification2", "Specification5"}) {
            auto* specification = Find<QComboBox>(dialog, name);
            specification->setCurrentIndex(0);
            emit specification->activated(0);
        }
        auto* foundation = Find<QComboBox>(dialog, "FoundationInsulationCombo");
        foundation->setCurrentIndex(foundation->findText(QStringLiteral("押出法ポリスチレンフォーム保温板3種")));
        // A negative index here would mean the insulation name is missing from the list.
        EXPECT_GE(foundation->currentIndex(), 0);
        Type(Find<QLineEdit>(dialog, "FoundationThicknessEdit"), QStringLiteral("50"));
        Next(dialog);
        EXPECT_EQ(Find<QPushButton>(dialog, "NextButton")->text(), QStringLiteral("完了"));
        Next(dialog);
        // Returns what exec would have returned, so the caller sees an accepted or rejected
        // wizard.
        return dialog.result();
    }

    TMainWin window;
};

// Builds one line per child of a storey group: kind name, title and area text. Each foundation
// wall below a child is appended as " / title length". Every child is cast to TPart. An empty
// title leaves two spaces, as in "土間外周  9.1 * 6.37".
std::vector<std::string> Describe(const TBasePart& group)
{
    std::vector<std::string> lines;
    for (const auto& child : group.PartList) {
        const auto& part = static_cast<const TPart&>(*child);
        std::string line = GetPartKindName(child->PartKind) + " " + child->Title + " " + part.AreaText;
        for (const auto& wall : child->PartList)
            if (wall->PartKind == TPartKindType::pkUnfloorWall)
                line += " / " + wall->Title + " " + FloatToText(static_cast<const TUnfloorWallPart&>(*wall).Length);
        lines.push_back(line);
    }
    return lines;
}

TEST_F(NewWizardTest, TwoStoreysBecomeAWholeBuilding)
{
    // The handler is cleared after the trigger so that the calculation dialog later in this test
    // is not driven by the wizard script.
    prompts.OnDialog = [&](QDialog& dialog) { return DriveTwoStoreys(dialog); };
    window.NewWizardAction->trigger();
    prompts.OnDialog = nullptr;
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(' ').toStdString();

    const TBuilding& building = window.Building();
    EXPECT_EQ(building.Prefecture, "東京都");
    EXPECT_EQ(building.City, "八王子市");
    // One group per storey.
    ASSERT_EQ(building.PartCount(), 2);
    // Worked value: the lower ceiling is the part of the floor the upper storey does not cover.
    // 9.1 × 6.37 = 57.967, less 5.46 × 6.37 = 34.7802, gives 23.1868, shown as 23.19. The walls
    // take the height 2.4.
    EXPECT_EQ(Describe(*building.GetPart(0)),
              (std::vector<std::string>{"外壁 1階北 9.1 * 2.4", "外壁 1階東 6.37 * 2.4", "外壁 1階南 9.1 * 2.4",
                                        "外壁 1階西 6.37 * 2.4",
                                        "土間外周  9.1 * 6.37 / 基礎北 9.1 / 基礎東 6.37 / 基礎南 9.1 / 基礎西 6.37",
                                        "天井 天井 23.19"}));
    EXPECT_EQ(Describe(*building.GetPart(1)),
              (std::vector<std::string>{"外壁 2階北 5.46 * 2.4", "外壁 2階東 6.37 * 2.4", "外壁 2階南 5.46 * 2.4",
                                        "外壁 2階西 6.37 * 2.4", "天井  5.46 * 6.37"}));
    const auto& wall = static_cast<const TPart&>(*building.GetPart(0)->GetPart(0));
    EXPECT_FALSE(wall.MaterialName.empty());
    // The fifth child of the lower storey is the earth-floor perimeter, and its first child is the
    // north foundation wall.
    const auto& foundation = static_cast<const TUnfloorWallPart&>(*building.GetPart(0)->GetPart(4)->GetPart(0));
    EXPECT_TRUE(foundation.IsKisoOutMaterial);
    EXPECT_EQ(foundation.KisoOutThickness, 50);
    // A building from the wizard marks the window as changed.
    EXPECT_TRUE(window.IsChange());

    // The generated building calculates as it stands.
    QString region, ua;
    // The calculation dialog is only read, then rejected.
    prompts.OnDialog = [&](QDialog& dialog) {
        region = Find<QLabel>(dialog, "RegionText")->text();
        ua = Find<QLabel>(dialog, "AverageHeatTransferCoefficientText")->text();
        return QDialog::Rejected;
    };
    window.EnergySavingStandardCalcAction->trigger();
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(' ').toStdString();
    // The region computed for 八王子市 is 6, as the wizard showed.
    EXPECT_EQ(region, QStringLiteral("6"));
    EXPECT_FALSE(ua.isEmpty());
}

TEST_F(NewWizardTest, CancelAndRefusedInputsLeaveTheOpenBuilding)
{
    // An existing wall gives the open building something that must survive the cancel.
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    TBasePart* wall = window.SelectedPart();
    // Three answers are queued for three prompts. The first is answered No, and its text is
    // skipped below with mid(1); the two Ok answers close the two refusals.
    prompts.Answers = {QMessageBox::No, QMessageBox::Ok, QMessageBox::Ok};
    prompts.OnDialog = [&](QDialog& dialog) {
        Next(dialog);
        Next(dialog);
        Find<QPushButton>(dialog, "AddStoryButton")->click();
        // An empty title is typed, so the forward button must refuse the plan page.
        Type(Find<QLineEdit>(dialog, "StoryTitleEdit"), QString());
        Next(dialog); // the title taken away
        EXPECT_EQ(static_cast<TNewWizardForm&>(dialog).CurrentPage(), TNewWizardForm::pgPlan);
        // 1階 is the lower storey's title, so this is a duplicate.
        Type(Find<QLineEdit>(dialog, "StoryTitleEdit"), QStringLiteral("1階"));
        Next(dialog); // the same title twice
        EXPECT_EQ(static_cast<TNewWizardForm&>(dialog).CurrentPage(), TNewWizardForm::pgPlan);
        Find<QPushButton>(dialog, "CancelButton")->click();
        return dialog.result();
    };
    window.NewWizardAction->trigger();
    EXPECT_EQ(prompts.Messages.mid(1), (QStringList{QStringLiteral("階タイトルが入力されていません"),
                                                    QStringLiteral("階タイトルが重なっています")}));
    // The same wall object is still the only part, so neither the refusals nor the cancel replaced
    // the building.
    ASSERT_EQ(window.Building().PartCount(), 1);
    EXPECT_EQ(window.Building().GetPart(0), wall);
}

TEST_F(NewWizardTest, EditButtonOnlyForFreeFormConstructions)
{
    const TMaterialDatabase& walls = *window.AllMaterialDB().PartMaterialDB(TPartKindType::pkWall);
    // guided holds the selector row of the first TMultipleMaterial and freeForm the row of the
    // first other plane material. -1 means none was found.
    int guided = -1, freeForm = -1, index = 0;
    for (const auto& material : walls.Materials()) {
        // The selector lists the constructions in list order.
        if (!dynamic_cast<const TPlaneMaterial*>(material.get()))
            continue;
        // Binds a reference to whichever counter this material fills, so one assignment serves
        // both kinds.
        int& first = dynamic_cast<const TMultipleMaterial*>(material.get()) ? guided : freeForm;
        if (first < 0)
            first = index;
        ++index;
    }
    prompts.OnDialog = [&](QDialog& dialog) {
        // The handler serves both the wizard and the construction dialog its Edit button opens,
        // and tells them apart by object name.
        if (dialog.objectName() != QStringLiteral("NewWizardForm"))
            return int(QDialog::Rejected); // the construction dialog: cancelled
        // Five forward presses reach the material page.
        for (int i = 0; i < 5; ++i)
            Next(dialog);
        auto* specification = Find<QComboBox>(dialog, "Specification2");
        auto* edit = Find<QPushButton>(dialog, "Edit2");
        for (const auto& [row, visible] : {std::pair{freeForm, true}, std::pair{guided, false}}) {
            if (row < 0)
                continue;
            specification->setCurrentIndex(row);
            emit specification->activated(row);
            // The Edit button is visible only for a free-form row; a multiple-material row hides
            // it.
            EXPECT_EQ(edit->isVisibleTo(&dialog), visible) << specification->currentText().toStdString();
            if (visible)
                edit->click(); // opens the construction dialog, which the script cancels
        }
        return int(QDialog::Rejected);
    };
    window.NewWizardAction->trigger();
    // Guards against the loop having checked nothing visible.
    EXPECT_GE(freeForm, 0);
}

// Clicks the tab of storey `index` as a user does.
void ClickTab(QTabBar* tabs, int index)
{
    // A real mouse click at the tab's centre takes the user's path through the tab bar, not
    // setCurrentIndex.
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
}

TEST_F(NewWizardTest, TheStoreyTabsAreSeenAndAStoreyTakesTheHeightBelowUntilItsOwnIsTyped)
{
    prompts.OnDialog = [&](QDialog& dialog) {
        // The dialog is shown so that the size tabs get a layout and a real height.
        dialog.show();
        return DriveTwoStoreys(dialog, [](QDialog& dialog) {
            auto* tabs = Find<QTabBar>(dialog, "SizeTabs");
            // Lets pending layout events run before sizes are read.
            QCoreApplication::processEvents();
            EXPECT_TRUE(tabs->isVisible());
            EXPECT_GE(tabs->height(), tabs->sizeHint().height()) << "the storey tabs take their room";
            EXPECT_GT(tabs->sizeHint().height(), 0);
            auto* height = Find<QLineEdit>(dialog, "StoryHeightEdit");
            ClickTab(tabs, 0);
            ASSERT_EQ(tabs->currentIndex(), 0);
            // Trace: storey 1 gets 2.9; storey 2, with no height of its own, shows 2.9; 3.1 typed
            // there becomes its own. Storey 1 changed to 2.8 leaves storey 2 at 3.1. Storey 2 is
            // then set to 2.8, so both storeys' walls are 2.8 high.
            Type(height, QStringLiteral("2.9"));
            ClickTab(tabs, 1);
            ASSERT_EQ(tabs->currentIndex(), 1);
            EXPECT_EQ(height->text(), QStringLiteral("2.9")) << "the storey above follows the one below";
            Type(height, QStringLiteral("3.1"));
            ClickTab(tabs, 0);
            Type(height, QStringLiteral("2.8"));
            ClickTab(tabs, 1);
            EXPECT_EQ(height->text(), QStringLiteral("3.1")) << "a height typed for a storey is its own";
            Type(height, QStringLiteral("2.8"));
        });
    };
    window.NewWizardAction->trigger();
    prompts.OnDialog = nullptr;
    ASSERT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(' ').toStdString();
    ASSERT_EQ(window.Building().PartCount(), 2);
    EXPECT_EQ(Describe(*window.Building().GetPart(0)).front(), "外壁 1階北 9.1 * 2.8");
    EXPECT_EQ(Describe(*window.Building().GetPart(1)).front(), "外壁 2階北 5.46 * 2.8");
}

TEST_F(NewWizardTest, AnEmptyOrZeroInsulationThicknessIsRefused)
{
    // One Ok answer for each of the three refused thicknesses.
    prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok};
    prompts.OnDialog = [&](QDialog& dialog) {
        auto& wizard = static_cast<TNewWizardForm&>(dialog);
        for (int i = 0; i < 5; ++i)
            Next(dialog);
        EXPECT_EQ(wizard.CurrentPage(), TNewWizardForm::pgMaterial);
        auto* thickness = Find<QLineEdit>(dialog, "Thickness2");
        EXPECT_TRUE(thickness->isEnabled()) << "the proposed wall construction has an insulation layer";
        // Empty, zero and negative thicknesses are each refused, and the page stays on the
        // material page.
        for (const QString& typed : {QString(), QStringLiteral("0"), QStringLiteral("-50")}) {
            Type(thickness, typed);
            Next(dialog);
            EXPECT_EQ(wizard.CurrentPage(), TNewWizardForm::pgMaterial) << typed.toStdString();
        }
        Find<QPushButton>(dialog, "CancelButton")->click();
        return dialog.result();
    };
    window.NewWizardAction->trigger();
    EXPECT_EQ(prompts.Messages, QStringList(3, QStringLiteral("外壁の断熱材の厚さが正しくありません")));
}

} // namespace

TEST_F(NewWizardTest, TheBuildingItReplacedIsOneUndoAway)
{
    // Compares whole buildings as snapshot strings taken before the wizard, after it and after
    // undo and redo.
    const std::string before = TakeBuildingSnapshot(window.Building());
    prompts.OnDialog = [&](QDialog& dialog) { return DriveTwoStoreys(dialog); };
    window.NewWizardAction->trigger();
    prompts.OnDialog = nullptr;
    const std::string made = TakeBuildingSnapshot(window.Building());
    ASSERT_NE(made, before);
    // The wizard's replacement is one undo step named after the wizard.
    EXPECT_EQ(window.UndoAction->text(), QStringLiteral("元に戻す: 新規作成ウィザード"));

    window.UndoAction->trigger();
    EXPECT_EQ(TakeBuildingSnapshot(window.Building()), before);
    window.RedoAction->trigger();
    EXPECT_EQ(TakeBuildingSnapshot(window.Building()), made);
    EXPECT_TRUE(window.IsChange()) << "the wizard's building is not in any file";
}

// The geometry set on the first window's wizard is expected on the wizard of a second TMainWin.
// That is only possible if the geometry is kept beyond the first window object.
TEST_F(NewWizardTest, TheWizardOpensWhereTheUserLeftIt)
{
    prompts.OnDialog = [](QDialog& dialog) {
        dialog.setGeometry(60, 70, 620, 500);
        return int(QDialog::Rejected);
    };
    window.NewWizardAction->trigger();
    TMainWin again;
    again.show();
    QRect placed;
    prompts.OnDialog = [&](QDialog& dialog) {
        placed = dialog.geometry();
        return int(QDialog::Rejected);
    };
    again.NewWizardAction->trigger();
    prompts.OnDialog = nullptr;
    EXPECT_EQ(placed, QRect(60, 70, 620, 500));
}

TEST_F(NewWizardTest, ThePlanMarksTheCornerUnderTheMouseAndAMoveClearsTheHighlightedSide)
{
    // A standalone plan view with a ten-by-seven outline; corner 1 is (12, 2).
    TBuildingView view;
    view.IsDragMode = true;
    view.IsViewMousePoint = true;
    view.SetBuildingPoints({{2, 2}, {12, 2}, {12, 9}, {2, 9}});
    view.resize(500, 400);
    view.show();
    auto move = [&](QPointF pixel) {
        // Sends a mouse move with no button held, the event that updates hovering.
        QMouseEvent event(QEvent::MouseMove, pixel, view.mapToGlobal(pixel), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&view, &event);
    };
    // Pixel positions are computed as grid cell times Step().
    const qreal step = static_cast<qreal>(view.Step());
    // Two pixels right of and one above corner (12, 2), close enough to hover corner index 1.
    move({12 * step + 2, 2 * step - 1});
    EXPECT_EQ(view.HoveredPoint(), 1);
    view.SelectLine = QRect(QPoint(2, 2), QPoint(12, 2));
    // Cell (5, 5) lies inside the outline, away from every corner, so hovering ends with -1 and
    // the highlighted side set just before is cleared.
    move({5 * step, 5 * step});
    EXPECT_EQ(view.HoveredPoint(), -1);
    EXPECT_EQ(view.SelectLine, QRect());
}
