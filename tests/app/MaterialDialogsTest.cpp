/*
 * Exercises the material and design-specification dialogs against the real material folder. They
 * add, copy, move, edit and delete list entries and build detailed walls, windows, double windows
 * and foundations. Byte snapshots of the folder's files, taken before and after, show that a
 * dialog writes only its own kind's files, and nothing when cancelled or when a write fails. A
 * fresh database read from the folder shows that the writes are complete. Modal dialogs are
 * answered through prompts.OnDialog, which fills fields by object name and then accepts or
 * rejects. Message boxes take prompts.Answers in order and are recorded in prompts.Messages.
 */
#include "AppTestSupport.h"

#include "frames/FrameHost.h"

#include "designlist/DesignListPanel.h"
#include "materialdialogs/DialogSupport.h"
#include "materialdialogs/LayerDialog.h"
#include "materialdialogs/MaterialEntryDialog.h"
#include "materialdialogs/MaterialListDialog.h"
#include "materialdialogs/MaterialSettingCommands.h"
#include "materialdialogs/PlaneMaterialDialog.h"
#include "materialdialogs/WindowAddDialog.h"
#include "mainwindow/MainWin.h"

#include "database/AllMaterialDatabase.h"
#include "database/ConductionMaterialDatabaseFile.h"
#include "database/MaterialEditing.h"
#include "materials/PlaneMaterial.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"
#include "materials/UnfloorDesignMaterial.h"
#include "materials/WindowGlassMaterial.h"
#include "materials/WindowMaterial.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>

#include <fstream>
#include <functional>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

// Picks a combo entry by its exact visible text. findText returns -1 when the text is absent. A
// failed ASSERT here leaves only this helper, so the calling test carries on with the combo
// unchanged.
void Choose(QWidget& dialog, const char* combo, const char* text)
{
    auto* box = Child<QComboBox>(dialog, combo);
    const int index = box->findText(QString::fromUtf8(text));
    ASSERT_GE(index, 0) << text;
    box->setCurrentIndex(index);
}

// Returns the result the dialog actually reached. When its accept refuses the input, the dialog
// stays open and the result is not Accepted, so the callback passes that refusal on.
int AcceptDialog(QDialog& dialog)
{
    dialog.accept();
    return dialog.result();
}

// Each test starts with the main window shown, and reaches the material lists and their folder
// through it.
class MaterialDialogsTest : public AppTest {
protected:
    MaterialDialogsTest() { window.show(); }

    // The wall list the window owns. Tests read and change it in place.
    TMaterialDatabase& Walls() { return *window.AllMaterialDB().WallMaterialDB; }
    fs::path DataDir() { return window.AllMaterialDB().MaterialDir(); }

    // Runs F9 on the open building and returns the UA label.
    QString CalculateUA()
    {
        QString ua;
        // Only the dialog holding the UA label sets ua. Every dialog is rejected, so result
        // windows close without further questions.
        prompts.OnDialog = [&](QDialog& dialog) {
            if (auto* label = dialog.findChild<QLabel*>(QStringLiteral("AverageHeatTransferCoefficientText")))
                ua = label->text();
            return QDialog::Rejected;
        };
        window.EnergySavingStandardCalcAction->trigger();
        // Cleared because the callback captures ua, a local that ends when this function returns.
        prompts.OnDialog = nullptr;
        return ua;
    }

    TMainWin window;
};

// The layer dialogs of the detailed construction, answered as a user would.
int AnswerLayerDialog(QDialog& dialog)
{
    // The dialog title tells the three kinds apart: external insulation, filled insulation, or
    // anything else, which is treated as an added board.
    const QString caption = dialog.windowTitle();
    if (caption == QStringLiteral("外張断熱")) {
        Choose(dialog, "MaterialCombo1", "押出法ポリスチレンフォーム保温板3種");
        Child<QLineEdit>(dialog, "ThicknessEdit")->setText(QStringLiteral("25"));
        Child<QCheckBox>(dialog, "ReductionRatioCheck")->setChecked(true);
    } else if (caption == QStringLiteral("充填断熱設定")) {
        Choose(dialog, "MaterialCombo1", "高性能グラスウール断熱材16K相当");
        Child<QLineEdit>(dialog, "ThicknessEdit")->setText(QStringLiteral("105"));
        Child<QComboBox>(dialog, "MethodCombo")->setCurrentIndex(0); // 在来木造 walls: 17 %
    } else {
        auto* combo = Child<QComboBox>(dialog, "MaterialCombo1");
        // 合板追加 or せっこうボード追加: the dialog preselects the board.
        EXPECT_FALSE(combo->currentText().isEmpty());
        // 9 mm for plywood, 12.5 mm for the gypsum board.
        Child<QLineEdit>(dialog, "ThicknessEdit")
            ->setText(combo->currentText() == QStringLiteral("合板") ? QStringLiteral("9") : QStringLiteral("12.5"));
    }
    return AcceptDialog(dialog);
}

} // namespace

TEST_F(MaterialDialogsTest, DetailedWallFromTheDialogCalculatesLikeTheSameConstructionFromAFile)
{
    // A wall of 30 m² facing the outside air alone: UA is the construction's U.
    window.Building().Prefecture = "東京都";
    window.Building().City = "千代田区";
    // Reloads the frame so it picks up the new location.
    window.FrameHost().Reload();
    // Triggering the wall action adds a wall and selects it, so SelectedPart returns it.
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    auto* wall = dynamic_cast<TGeneralPart*>(window.SelectedPart());
    ASSERT_NE(wall, nullptr);
    wall->Title = "南";
    wall->AreaText = "30";
    wall->SetDirection(TDirectionType::dtS);
    window.FrameHost().Reload(); // the frame shows the wall: show what was set behind its back
    window.SelectPart(wall);
    ASSERT_TRUE(window.DesignList().isVisibleTo(&window));
    // Snapshots of a group file and a ceiling file. The first must change and the second must not.
    const std::string groupBefore = FileBytes(DataDir() / "WallGroup.txt");
    const std::string ceilingBefore = FileBytes(DataDir() / "Ceiling.txt");

    QString preview;
    // Layer dialogs are recognised by object name. Anything else is taken to be the plane dialog,
    // and the reference dynamic_cast throws if it is not.
    prompts.OnDialog = [&](QDialog& dialog) {
        if (dialog.objectName() == QStringLiteral("LayerDialog"))
            return AnswerLayerDialog(dialog);
        auto& plane = dynamic_cast<TPlaneMaterialDialog&>(dialog);
        EXPECT_EQ(Child<QComboBox>(dialog, "CategoryCombo")->currentText(), QStringLiteral("設計仕様-詳細"));
        Child<QLineEdit>(dialog, "TitleEdit")->setText(QStringLiteral("付加断熱の壁"));
        // Each call opens one layer dialog, answered by AnswerLayerDialog, in this order.
        plane.AddExternalInsulation();
        plane.AddBoard(true);
        plane.AddFilledInsulation();
        plane.AddBoard(false);
        // Read while the dialog is still open. It is compared with the calculated UA at the end.
        preview = Child<QLabel>(dialog, "PreviewLabel")->text();
        return AcceptDialog(dialog);
    };
    window.DesignList().AddDetailed();
    prompts.OnDialog = nullptr;

    auto* made = dynamic_cast<TPlaneMaterial*>(Walls().Material("付加断熱の壁"));
    ASSERT_NE(made, nullptr);
    // Two sections. The filled-insulation method at index 0 gives the framing 17 %, which leaves
    // 83 % for the insulated part.
    ASSERT_EQ(made->Number(), 2);
    EXPECT_EQ(made->AreaCoefficient[0], 83);
    EXPECT_EQ(made->AreaCoefficient[1], 17);
    EXPECT_EQ(window.DesignList().SelectedTitle(), QStringLiteral("付加断熱の壁"));
    EXPECT_TRUE(window.IsChange());
    // Written at once to the wall files, and only to them.
    EXPECT_NE(FileBytes(DataDir() / "WallGroup.txt"), groupBefore);
    EXPECT_EQ(FileBytes(DataDir() / "Ceiling.txt"), ceilingBefore);
    {
        TMaterialDatabase reread;
        TConductionMaterialDatabaseFile file;
        file.SetPath(DataDir());
        file.MaterialDatabase = &reread;
        file.Read();
        EXPECT_NE(reread.Material("付加断熱の壁"), nullptr);
    }

    // Choose assigns the selected design to the selected wall.
    window.DesignList().Choose();
    EXPECT_EQ(wall->MaterialName, "付加断熱の壁");
    const QString ua = CalculateUA();
    // Weighted by area: 0.83 × 0.261 + 0.17 × 0.515 = 0.2166 + 0.0876 = 0.3042, shown at two
    // decimals as 0.30.
    ASSERT_FALSE(ua.isEmpty());
    // By hand: sections 0.261 (83 %) and 0.515 (17 %).
    EXPECT_EQ(ua, QStringLiteral("0.30"));

    // The same construction written by hand in the group file's record format.
    std::ifstream fixture(fs::path(KALVORA_TEST_FIXTURES) / "materials" / "added-insulation-wall.txt");
    // Each line of the fixture becomes one line of a single group record.
    std::vector<std::string> record;
    for (std::string line; std::getline(fixture, line);)
        record.push_back(line);
    TConductionMaterialDatabaseFile reader;
    Walls().Add(reader.CreateGroupMaterial(record));
    // Called after the record has joined the list, so it covers the new entry too.
    window.AllMaterialDB().SetPlaneMaterialConduction();
    // Points the wall at the entry read from the fixture. Both constructions now sit in the wall
    // list under different titles.
    wall->MaterialName = "付加断熱の壁(読込)";
    EXPECT_EQ(CalculateUA(), ua);
    // The preview shown while editing matches the calculated U, with its unit.
    EXPECT_EQ(preview, QStringLiteral("U値 %1 W/㎡K").arg(ua));
}

TEST_F(MaterialDialogsTest, CancelLeavesTheListAndItsFileAsTheyWere)
{
    const fs::path wallFile = DataDir() / "Wall.txt";
    const std::string before = FileBytes(wallFile);
    const int count = Walls().Count();
    // The dialog edits a working copy of the list. Only an accept commits it to the wall list and
    // its file.
    TMaterialListDialog dialog(Walls(), TPartKindType::pkWall, TListMode::lmSingle, DataDir());
    prompts.OnDialog = [](QDialog& entry) {
        Child<QLineEdit>(entry, "MaterialEdit")->setText(QStringLiteral("新しい断熱材"));
        Child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("0.034"));
        return AcceptDialog(entry);
    };
    dialog.AddMaterial();
    prompts.OnDialog = nullptr;
    // CopyMaterial and MoveMaterial act on the selected entry. With the added entry counted, the
    // working copy grows by two.
    dialog.CopyMaterial();
    dialog.MoveMaterial(+1);
    EXPECT_EQ(dialog.WorkingList().Count(), count + 2);
    // Rejecting discards the working copy, so the count, the names and the file bytes all stay as
    // they were.
    dialog.reject();
    EXPECT_EQ(Walls().Count(), count);
    EXPECT_EQ(Walls().Material("新しい断熱材"), nullptr);
    EXPECT_EQ(FileBytes(wallFile), before);
}

TEST_F(MaterialDialogsTest, OkWritesOnlyThatKindsFiles)
{
    std::map<std::string, std::string> before;
    // One snapshot per file in the folder, keyed by file name.
    for (const auto& entry : fs::directory_iterator(DataDir()))
        before[entry.path().filename().string()] = FileBytes(entry.path());
    TMaterialListDialog dialog(*window.AllMaterialDB().DoorMaterialDB, TPartKindType::pkDoor, TListMode::lmSingle,
                               DataDir());
    prompts.OnDialog = [](QDialog& entry) {
        Child<QLineEdit>(entry, "MaterialEdit")->setText(QStringLiteral("断熱玄関ドア"));
        Child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("1.5"));
        return AcceptDialog(entry);
    };
    dialog.AddMaterial();
    prompts.OnDialog = nullptr;
    auto* table = Child<QTableWidget>(dialog, "ListView");
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("断熱玄関ドア"));
    // Values show at two decimals, right-aligned.
    EXPECT_EQ(table->item(0, 1)->text(), QStringLiteral("1.50"));
    EXPECT_EQ(table->item(0, 1)->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_NE(window.AllMaterialDB().DoorMaterialDB->Material("断熱玄関ドア"), nullptr);
    // After the accept only the door file differs.
    for (const auto& [name, bytes] : before) {
        if (name == "Door.txt")
            EXPECT_NE(FileBytes(DataDir() / name), bytes);
        else
            EXPECT_EQ(FileBytes(DataDir() / name), bytes) << name;
    }
}

TEST_F(MaterialDialogsTest, ARefusedNameKeepsTheEntryDialogOpen)
{
    // A conduction entry checked against the wall list, which already holds the same name.
    TMaterialEntryDialog entry(TEntryKind::ekConduction, Walls(), {});
    entry.show();
    Child<QLineEdit>(entry, "MaterialEdit")->setText(QStringLiteral("合板"));
    Child<QLineEdit>(entry, "ValueEdit")->setText(QStringLiteral("0.16"));
    // The Ok answer dismisses the duplicate-name warning.
    prompts.Answers = {QMessageBox::Ok};
    entry.accept();
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("同じ材料名が存在します")});
    EXPECT_TRUE(entry.isVisible());
    EXPECT_NE(entry.result(), QDialog::Accepted);
}

TEST_F(MaterialDialogsTest, AFailedWriteKeepsTheDialogOpenAndTheListUnchanged)
{
    const int count = Walls().Count();
    // A folder below a file cannot be written to.
    const fs::path blocked = DataDir() / "Wall.txt" / "sub";
    TMaterialListDialog dialog(Walls(), TPartKindType::pkWall, TListMode::lmSingle, blocked);
    dialog.show();
    dialog.CopyMaterial(); // nothing selected: no change
    auto* table = Child<QTableWidget>(dialog, "ListView");
    table->selectRow(0);
    // A copy takes the source title plus this suffix.
    const QString copied = table->item(0, 0)->text() + QStringLiteral(" - コピー");
    dialog.CopyMaterial();
    prompts.Answers = {QMessageBox::Ok};
    // Accepting tries to write, shows one error and stays open. The wall list keeps its count
    // because the working copy was never committed.
    dialog.accept();
    ASSERT_EQ(prompts.Messages.size(), 1);
    EXPECT_TRUE(prompts.Messages[0].startsWith(QStringLiteral("材料ファイルを保存できませんでした")));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Walls().Count(), count);
    EXPECT_EQ(Walls().Material(copied.toStdString()), nullptr);
}

TEST_F(MaterialDialogsTest, ListShowsNumbersAsTheListsDo)
{
    TMaterialListDialog glass(*window.AllMaterialDB().WindowGlassDB, TPartKindType::pkWindow, TListMode::lmGlass,
                              DataDir());
    auto* table = Child<QTableWidget>(glass, "ListView");
    ASSERT_GT(table->rowCount(), 0);
    // A glass value such as 0.xxx is five characters: three decimals.
    EXPECT_EQ(table->item(0, 1)->text().size(), 5) << table->item(0, 1)->text().toStdString(); // "0.xxx"

    TMaterialListDialog walls(Walls(), TPartKindType::pkWall, TListMode::lmSingle, DataDir());
    auto* wallTable = Child<QTableWidget>(walls, "ListView");
    const auto concrete = wallTable->findItems(QStringLiteral("コンクリート"), Qt::MatchExactly);
    ASSERT_EQ(concrete.size(), 1);
    // Wall conductivities show at three decimals.
    EXPECT_EQ(wallTable->item(concrete[0]->row(), 1)->text(), QStringLiteral("1.600"));
    // Sorting by the value column orders by number, not by text ("370.000" above "55.000").
    wallTable->sortItems(1, Qt::DescendingOrder);
    EXPECT_EQ(wallTable->item(0, 1)->text(), QStringLiteral("370.000"));
}

TEST_F(MaterialDialogsTest, DesignListAddsWindowsDuplicatesAndDeletes)
{
    // Adding a window after a wall switches the design list to the window kind.
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    window.PartAddActions.at(TPartKindType::pkWindow)->trigger();
    TDesignListPanel& list = window.DesignList();
    ASSERT_EQ(list.PartKind(), TPartKindType::pkWindow);
    // The door file must come through the window edits unchanged.
    const std::string doorBefore = FileBytes(DataDir() / "Door.txt");

    prompts.OnDialog = [](QDialog& dialog) {
        Child<QLineEdit>(dialog, "TitleEdit")->setText(QStringLiteral("南 掃き出し"));
        Child<QLineEdit>(dialog, "ValueEdit")->setText(QStringLiteral("2.33"));
        Child<QLineEdit>(dialog, "NotEdit")->setText(QStringLiteral("0.64"));
        Child<QLineEdit>(dialog, "ShojiEdit")->setText(QStringLiteral("0.38"));
        Child<QLineEdit>(dialog, "OutBlindEdit")->setText(QStringLiteral("0.19"));
        return AcceptDialog(dialog);
    };
    // One accepted dialog gives three entries: the specification, a window entry titled with the U
    // value, and a glass entry titled with the NotEdit value.
    list.AddWindow();
    prompts.OnDialog = nullptr;
    auto& all = window.AllMaterialDB();
    ASSERT_NE(all.WindowMaterialDB->Material("南 掃き出し"), nullptr);
    EXPECT_NE(all.WindowMaterialDB->Material("南 掃き出し(2.33)"), nullptr);
    EXPECT_NE(all.WindowGlassDB->Material("南 掃き出し(0.64)"), nullptr);
    EXPECT_EQ(list.SelectedTitle(), QStringLiteral("南 掃き出し"));
    auto* table = list.Table();
    const auto row = table->findItems(QStringLiteral("南 掃き出し"), Qt::MatchExactly).value(0)->row();
    EXPECT_EQ(table->item(row, 2)->text(), QStringLiteral("2.33"));
    EXPECT_EQ(table->item(row, 4)->text(), QStringLiteral("-"));

    // The first copy takes the suffix (2). After the original is reselected, the next copy takes
    // (3) because (2) is taken.
    list.Duplicate();
    list.SetCurrentDesign(QStringLiteral("南 掃き出し"));
    list.Duplicate();
    EXPECT_NE(all.WindowMaterialDB->Material("南 掃き出し(2)"), nullptr);
    EXPECT_EQ(list.SelectedTitle(), QStringLiteral("南 掃き出し(3)"));

    // Ok confirms deleting the selected (3).
    prompts.Answers = {QMessageBox::Ok};
    list.Delete();
    EXPECT_EQ(all.WindowMaterialDB->Material("南 掃き出し(3)"), nullptr);

    // Everything is in the files: a fresh read finds it.
    TMaterialLists reread;
    // Attached before Load so that reread receives the lists the load fills.
    TAllMaterialDatabase set;
    reread.Attach(set);
    set.SetMaterialDir(DataDir());
    set.Load();
    EXPECT_NE(reread.Window.Material("南 掃き出し(2)"), nullptr);
    EXPECT_EQ(reread.Window.Material("南 掃き出し(3)"), nullptr);
    EXPECT_NE(reread.WindowGlass.Material("南 掃き出し(0.64)"), nullptr);
    EXPECT_EQ(FileBytes(DataDir() / "Door.txt"), doorBefore);

    // After the delete the selection is on (2), so that is what the wall's window part gets.
    window.DesignList().Choose();
    EXPECT_EQ(dynamic_cast<TPart*>(window.SelectedPart())->MaterialName, "南 掃き出し(2)");
}

TEST_F(MaterialDialogsTest, PickerReturnsTheChosenRowAndConvertKeepsTheU)
{
    // In picking mode the Add button is hidden, and the caller's current name starts out selected.
    prompts.OnDialog = [](QDialog& dialog) {
        auto* table = Child<QTableWidget>(dialog, "ListView");
        EXPECT_EQ(table->selectedItems().value(0)->text(), QStringLiteral("合板")) << "the current name is preselected";
        EXPECT_FALSE(Child<QPushButton>(dialog, "AddButton")->isVisibleTo(&dialog));
        table->selectRow(table->findItems(QStringLiteral("天然木材"), Qt::MatchExactly).value(0)->row());
        return AcceptDialog(dialog);
    };
    // PickMaterial returns the row selected when the dialog was accepted.
    EXPECT_EQ(PickMaterial(&window, window.AllMaterialDB(), TPartKindType::pkWall, TListMode::lmSingle,
                           QStringLiteral("合板"), QString())
                  .Name,
              QStringLiteral("天然木材"));
    prompts.OnDialog = nullptr;

    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    TDesignListPanel& list = window.DesignList();
    const QString guided = QStringLiteral("軸組 充填 高性能グラスウール16K 105mm");
    list.SetCurrentDesign(guided);
    ASSERT_EQ(list.SelectedTitle(), guided);
    // Convert makes a detailed copy titled with the suffix (2). The checks below place it right
    // after its source with the same preview U.
    list.Convert();
    auto* detailed = Walls().Material(guided.toStdString() + "(2)");
    ASSERT_NE(detailed, nullptr);
    EXPECT_EQ(typeid(*detailed), typeid(TPlaneMaterial));
    const auto* source = dynamic_cast<TPlaneMaterial*>(Walls().Material(guided.toStdString()));
    EXPECT_EQ(PreviewHeatTransferCoefficient(TPartKindType::pkWall, *dynamic_cast<TPlaneMaterial*>(detailed), Walls()),
              PreviewHeatTransferCoefficient(TPartKindType::pkWall, *source, Walls()));
    EXPECT_EQ(Walls().IndexOf(detailed), Walls().IndexOf(source) + 1);
}

TEST_F(MaterialDialogsTest, DesignListColumnWidthsComeBackPerKind)
{
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    // Column widths are kept per part kind. Switching to windows shows the window widths, and the
    // wall widths are stored.
    window.DesignList().Table()->horizontalHeader()->resizeSection(0, 333);
    window.PartAddActions.at(TPartKindType::pkWindow)->trigger(); // leaving the wall keeps its widths
    EXPECT_NE(window.DesignList().Table()->horizontalHeader()->sectionSize(0), 333);
    prompts.Answers = {QMessageBox::No}; // do not save the building
    ASSERT_TRUE(window.close());

    TMainWin again;
    again.show();
    // A new window restores the wall list's stored width of 333.
    again.PartAddActions.at(TPartKindType::pkWall)->trigger();
    EXPECT_EQ(again.DesignList().Table()->horizontalHeader()->sectionSize(0), 333);
}

TEST_F(MaterialDialogsTest, DoubleWindowNeedsBothMembers)
{
    TMaterialListDialog dialog(*window.AllMaterialDB().WindowMaterialDB, TPartKindType::pkWindow, TListMode::lmWindow,
                               DataDir());
    ASSERT_TRUE(Child<QPushButton>(dialog, "DoubleWindowAddBtn")->isVisibleTo(&dialog));
    QString outside;
    prompts.OnDialog = [&](QDialog& entry) {
        Child<QLineEdit>(entry, "MaterialEdit")->setText(QStringLiteral("二重窓 テスト"));
        // The answers are queued inside the callback, because the warnings appear while this
        // dialog is open. An empty outside member is reported before an empty inside one.
        prompts.Answers = {QMessageBox::Ok, QMessageBox::Ok};
        entry.accept();
        EXPECT_EQ(prompts.Messages, (QStringList{QStringLiteral("外気側の窓を選択してください"),
                                                 QStringLiteral("室内側の窓を選択してください")}));
        auto* outsideCombo = Child<QComboBox>(entry, "OutsideCombo");
        outsideCombo->setCurrentIndex(1);
        outside = outsideCombo->currentText();
        Child<QComboBox>(entry, "InsideCombo")->setCurrentIndex(1);
        return AcceptDialog(entry);
    };
    dialog.AddDoubleWindow();
    prompts.OnDialog = nullptr;
    auto* table = Child<QTableWidget>(dialog, "ListView");
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("二重窓 テスト"));
    // 1 / (2/U − 0.17 + 0.173) of two equal windows, at two decimals.
    const Extended u = window.AllMaterialDB().WindowMaterialDB->Material(outside.toStdString())->HeatTransferCoefficient();
    EXPECT_EQ(table->item(0, 1)->text(), QString::fromStdString(UValueText(1 / (2 / u - 0.17L + 0.173L))));
    dialog.accept();
    EXPECT_NE(window.AllMaterialDB().WindowMaterialDB->Material("二重窓 テスト"), nullptr);
}

TEST_F(MaterialDialogsTest, WindowAndFoundationSpecificationsFromTheirDialogs)
{
    auto& all = window.AllMaterialDB();
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    window.PartAddActions.at(TPartKindType::pkWindow)->trigger();
    QString insulation;
    prompts.OnDialog = [&](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("WindowSpecificationDialog"));
        auto* title = Child<QLineEdit>(dialog, "TitleEdit");
        // A name the window list already has is refused and the dialog stays open.
        auto* insulationCombo = Child<QComboBox>(dialog, "InsulationCombo");
        // The insulation option's own text is used as the title. It collides with an existing
        // window name.
        insulationCombo->setCurrentIndex(1);
        insulation = insulationCombo->currentText();
        title->setText(insulation);
        prompts.Answers = {QMessageBox::Ok};
        dialog.accept();
        EXPECT_EQ(prompts.Messages.value(0), QStringLiteral("同じ窓が存在します"));
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        title->setText(QStringLiteral("南 腰窓"));
        Child<QComboBox>(dialog, "GlassCombo")->setCurrentIndex(1);
        // Frame kind index 2 is stored as the metal frame, as checked below.
        Child<QComboBox>(dialog, "FrameKindCombo")->setCurrentIndex(2);
        EXPECT_TRUE(Child<QLabel>(dialog, "PreviewLabel")->text().startsWith(QStringLiteral("U値 ")));
        return AcceptDialog(dialog);
    };
    window.DesignList().AddGuided();
    auto* spec = dynamic_cast<TWindowMaterial*>(all.WindowMaterialDB->Material("南 腰窓"));
    ASSERT_NE(spec, nullptr);
    EXPECT_TRUE(spec->IsSpecification);
    EXPECT_EQ(spec->Insulation, insulation.toStdString());
    EXPECT_EQ(spec->Category, "窓仕様");
    EXPECT_EQ(spec->FrameKind, TWindowFrameKindType::wfkMetal);

    window.SelectPart(&window.Building());
    prompts.Answers = {QMessageBox::Ok}; // the notice of the retired method
    window.PartAddActions.at(TPartKindType::pkUnfloor)->trigger();
    ASSERT_EQ(window.DesignList().PartKind(), TPartKindType::pkUnfloor);
    prompts.OnDialog = [&](QDialog& dialog) {
        Child<QLineEdit>(dialog, "TitleEdit")->setText(QStringLiteral("布基礎 外断熱"));
        // Checking the group turns on layer 0 and its material and thickness.
        Child<QGroupBox>(dialog, "Group0")->setChecked(true);
        Child<QComboBox>(dialog, "MaterialCombo0")->setCurrentIndex(1);
        Child<QLineEdit>(dialog, "ThicknessEdit0")->setText(QStringLiteral("50"));
        Child<QLineEdit>(dialog, "KisoDepthEdit")->setText(QStringLiteral("0.6"));
        // The slab height follows the foundation depth, as its negative.
        EXPECT_EQ(Child<QLineEdit>(dialog, "TeibanHeightEdit")->text(), QStringLiteral("-0.6"));
        return AcceptDialog(dialog);
    };
    window.DesignList().AddGuided();
    prompts.OnDialog = nullptr;
    window.DesignList().Choose();
    EXPECT_EQ(dynamic_cast<TUnfloorPart*>(window.SelectedPart())->DesignMaterial, "布基礎 外断熱");

    TMaterialLists reread;
    TAllMaterialDatabase set;
    reread.Attach(set);
    set.SetMaterialDir(DataDir());
    set.Load();
    auto* foundation = dynamic_cast<TUnfloorDesignMaterial*>(reread.Unfloor.Material("布基礎 外断熱"));
    ASSERT_NE(foundation, nullptr);
    EXPECT_EQ(foundation->TeibanHeight, -0.6L);
    EXPECT_EQ(foundation->KisoOutThickness, 50);
    EXPECT_FALSE(foundation->IsTeibanInMaterial);
    ASSERT_NE(reread.Window.Material("南 腰窓"), nullptr);
    EXPECT_EQ(dynamic_cast<TWindowMaterial*>(reread.Window.Material("南 腰窓"))->FrameKind, TWindowFrameKindType::wfkMetal);
}

namespace {

// The bytes a list's files hold when written from `list` as it stands.
std::string WrittenBytes(const fs::path& dir, TMaterialDatabase& list, bool isGlass)
{
    // Created first because the writer puts its files into this folder. Each snapshot gets its own
    // folder, so none overwrites another.
    fs::create_directories(dir);
    WriteMaterialListFiles(dir, TPartKindType::pkWindow, isGlass, list);
    return FileBytes(dir / (isGlass ? "WindowGlass.txt" : "Window.txt"));
}

} // namespace

TEST_F(MaterialDialogsTest, DoubleWindowsAreEditedInTheirOwnDialogAndComeBackAsTheyWere)
{
    struct TCase {
        bool isGlass;
        const char* title;
    };
    // One window entry and one glass entry, each a double window from the shipped lists.
    for (const TCase& c : {TCase{false, "二重窓 金属製建具 単板ガラス+樹脂製建具 Low-E複層ガラス"},
                           TCase{true, "二重窓 単板ガラス+Low-E二層複層ガラス(日射取得型)"}}) {
        SCOPED_TRACE(c.title);
        TMaterialDatabase& list = c.isGlass ? *window.AllMaterialDB().WindowGlassDB : *window.AllMaterialDB().WindowMaterialDB;
        const std::string before = WrittenBytes(home.path() / "before", list, c.isGlass);
        // Opens the list, selects the title, runs the DoubleWindowDialog through EditMaterial with
        // the given change, and accepts so the list is committed.
        auto edit = [&](const std::function<void(QDialog&)>& change) {
            TMaterialListDialog dialog(list, TPartKindType::pkWindow, c.isGlass ? TListMode::lmGlass : TListMode::lmWindow,
                                       DataDir());
            SelectRowByTitle(Child<QTableWidget>(dialog, "ListView"), QString::fromUtf8(c.title));
            prompts.OnDialog = [&](QDialog& entry) {
                EXPECT_EQ(entry.objectName(), QStringLiteral("DoubleWindowDialog"));
                // Its values come from its members: no U or η is asked for.
                for (QLineEdit* edit : entry.findChildren<QLineEdit*>())
                    EXPECT_TRUE(edit->objectName() == QStringLiteral("MaterialEdit") ||
                                qobject_cast<QComboBox*>(edit->parentWidget()) || !edit->isVisibleTo(&entry))
                        << edit->objectName().toStdString();
                EXPECT_EQ(Child<QLineEdit>(entry, "MaterialEdit")->text(), QString::fromUtf8(c.title));
                change(entry);
                return AcceptDialog(entry);
            };
            dialog.EditMaterial();
            prompts.OnDialog = nullptr;
            dialog.accept();
        };

        // An edit that changes nothing must write byte-for-byte the same files.
        edit([](QDialog&) {});
        EXPECT_EQ(WrittenBytes(home.path() / "unchanged", list, c.isGlass), before);

        QString inside;
        edit([&](QDialog& entry) {
            auto* combo = Child<QComboBox>(entry, "InsideCombo");
            // Switches between items 1 and 2, so the inside member always changes.
            combo->setCurrentIndex(combo->currentIndex() == 1 ? 2 : 1);
            inside = combo->currentText();
            if (c.isGlass)
                entry.findChildren<QRadioButton*>().value(1)->setChecked(true); // 樹脂製建具
        });
        const TMaterial* edited = list.Material(c.title);
        ASSERT_NE(edited, nullptr);
        if (const auto* glass = dynamic_cast<const TDoubleWindowGlassMaterial*>(edited)) {
            EXPECT_EQ(glass->InsideWindow, inside.toStdString());
            EXPECT_EQ(glass->WindowFrame, static_cast<TWindowFrameType>(1));
        } else {
            EXPECT_EQ(dynamic_cast<const TDoubleWindowMaterial*>(edited)->InsideWindow, inside.toStdString());
        }
        EXPECT_NE(WrittenBytes(home.path() / "changed", list, c.isGlass), before);
    }
}

TEST_F(MaterialDialogsTest, DraggingAnEntryOntoAnotherMovesItThereUnderAllCategoriesOnly)
{
    TMaterialListDialog dialog(Walls(), TPartKindType::pkWall, TListMode::lmSingle, DataDir());
    auto* table = Child<QTableWidget>(dialog, "ListView");
    // The list opens in the list's own order, the order a move changes.
    EXPECT_EQ(table->item(0, 0)->text(), QStringLiteral("コンクリート"));
    const QString moved = table->item(5, 0)->text();
    const QString target = table->item(1, 0)->text();
    // DropMaterial puts the selected entry at the target row. Moving row 5 to row 1 pushes the old
    // row 1 down to row 2, in the table and in the working list.
    table->selectRow(5);
    dialog.DropMaterial(1);
    EXPECT_EQ(table->item(1, 0)->text(), moved);
    EXPECT_EQ(table->item(2, 0)->text(), target);
    const TMaterialDatabase& working = dialog.WorkingList();
    EXPECT_EQ(working.IndexOf(working.Material(moved.toStdString())) + 1,
              working.IndexOf(working.Material(target.toStdString())));
    EXPECT_TRUE(dialog.IsChange());

    auto* category = Child<QComboBox>(dialog, "CategoryCombo");
    // With a single category shown, rows are not list positions, so a drop is refused with a
    // message and the order stays the same.
    category->setCurrentIndex(category->findText(QStringLiteral("木質系")));
    const auto order = [&] {
        QStringList titles;
        for (const auto& m : dialog.WorkingList().Materials())
            titles << Q(m->Title);
        return titles;
    };
    const QStringList before = order();
    table->selectRow(3);
    prompts.Answers = {QMessageBox::Ok};
    dialog.DropMaterial(0);
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("カテゴリで「すべて」を選択してから移動してください")});
    EXPECT_EQ(order(), before);
}

TEST_F(MaterialDialogsTest, SectionGridKeysEmptyCopyAndPasteCells)
{
    // Sections are columns: row 0 holds a title and row 1 a ratio.
    TPlaneMaterialDialog dialog(Walls(), TPartKindType::pkWall, DataDir());
    dialog.show();
    dialog.AddSection();
    auto* grid = Child<QTableWidget>(dialog, "SectionGrid");
    grid->setFocus();
    auto keys = [&](int row, int column, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        grid->setCurrentCell(row, column);
        QTest::keyClick(grid, key, modifiers);
    };
    grid->item(0, 0)->setText(QStringLiteral("断熱部"));
    keys(0, 0, Qt::Key_C, Qt::ControlModifier);
    keys(0, 1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("断熱部"));
    // A ratio takes only a number.
    keys(1, 1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->item(1, 1)->text(), QString());
    keys(1, 0, Qt::Key_C, Qt::ControlModifier); // "100"
    keys(1, 1, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(grid->item(1, 1)->text(), QStringLiteral("100"));
    // Delete empties the cell, and Input reflects it: cell (1, 0) is section 0's ratio, and cell
    // (0, 1) is section 1's title.
    keys(1, 0, Qt::Key_Delete);
    EXPECT_EQ(grid->item(1, 0)->text(), QString());
    EXPECT_EQ(dialog.Input().Sections[0].Ratio, "");
    EXPECT_EQ(dialog.Input().Sections[1].Title, "断熱部");
}

TEST_F(MaterialDialogsTest, LayerDialogsOfferInsulationForFillingAndMetalsLast)
{
    // The filling mode lists only insulators after the placeholder at index 0.
    TLayerDialog filled(TLayerMode::lyoInner, Walls(), TPartKindType::pkWall, DataDir(), {});
    auto* insulation = Child<QComboBox>(filled, "MaterialCombo1");
    ASSERT_GT(insulation->count(), 1);
    for (int i = 1; i < insulation->count(); ++i)
        EXPECT_TRUE(Walls().Material(insulation->itemText(i).toStdString())->IsInsulator())
            << insulation->itemText(i).toStdString();
    // Its list offers nothing else either.
    prompts.OnDialog = [](QDialog& list) {
        auto* table = Child<QTableWidget>(list, "ListView");
        EXPECT_TRUE(table->findItems(QStringLiteral("コンクリート"), Qt::MatchExactly).isEmpty());
        EXPECT_GT(table->rowCount(), 0);
        return int(QDialog::Rejected);
    };
    // The first tool button opens the material list, which is limited in the same way.
    filled.findChildren<QToolButton*>().value(0)->click();
    prompts.OnDialog = nullptr;

    TLayerDialog layer(TLayerMode::lyoSections, Walls(), TPartKindType::pkWall, DataDir(), {QStringLiteral("面1")});
    // Moves the metal category to the end of the combo. From the first steel item onward every
    // entry is metal, and concrete comes earlier.
    layer.SetChangeOrderCategory("金属");
    auto* any = Child<QComboBox>(layer, "MaterialCombo1");
    const int steel = any->findText(QStringLiteral("鋼"));
    ASSERT_GT(steel, 0);
    for (int i = steel; i < any->count(); ++i)
        EXPECT_EQ(Walls().Material(any->itemText(i).toStdString())->Category, "金属") << i;
    EXPECT_LT(any->findText(QStringLiteral("コンクリート")), steel);
}

TEST_F(MaterialDialogsTest, CtrlDelInTheDesignListDeletesTheDesignNotThePart)
{
    window.PartAddActions.at(TPartKindType::pkWall)->trigger();
    TBasePart* wall = window.SelectedPart();
    QTableWidget* table = window.DesignList().Table();
    table->setFocus();
    table->selectRow(0);
    const QString title = table->item(0, 0)->text();
    prompts.Answers = {QMessageBox::Cancel};
    // Ctrl+Del asks to delete the selected design. Cancel keeps it, and the selected wall part
    // stays untouched.
    QTest::keyClick(table, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("[%1]を削除してもよろしいですか？").arg(title)});
    EXPECT_EQ(window.SelectedPart(), wall);
    EXPECT_NE(Walls().Material(title.toStdString()), nullptr);
    // The design list keeps a minimum height of at least 75.
    EXPECT_GE(window.DesignList().minimumHeight(), 75);
}
