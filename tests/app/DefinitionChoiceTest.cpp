// Opening a building whose own constructions differ from the lists': the user is asked which to
// compute with, and the result says which was used. The file list marks such files and reads every
// file with the lists as they are.

#include "AppTestSupport.h"

#include "report/EnergySavingStandardDlg.h"
#include "mainwindow/DefinitionChoiceDlg.h"
#include "mainwindow/MainWin.h"
#include "mainwindow/OpenFileListDlg.h"

#include "base/TextFile.h"
#include "calc/BuildingCalcText.h"
#include "database/AllMaterialDatabase.h"
#include "materials/MultipleMaterial.h"
#include "model/Building.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include <filesystem>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

const fs::path kShippedData = fs::path(KALVORA_SOURCE_DIR) / "data" / "InitializeFile" / "Material";
const std::string kWall = "軸組 充填 高性能グラスウール16K 105mm";
const std::string kInsulation = "<充填断熱 タイトル=\"高性能グラスウール断熱材16K相当\" カテゴリ=\"\" 厚さ=\"";

// The example house with its wall construction's filled insulation at `thickness` mm, its name
// replaced by `name` when given.
std::string House(const std::string& thickness, const std::string& name = kWall)
{
    std::string text = FileBytes(fs::path(KALVORA_SOURCE_DIR) / "examples" / "timber-house-tokyo.xml");
    const std::size_t at = text.find(kInsulation + "105\"");
    EXPECT_NE(at, std::string::npos);
    text.replace(at, kInsulation.size() + 4, kInsulation + thickness + "\"");
    for (std::size_t from = 0; (from = text.find(kWall, from)) != std::string::npos; from += name.size())
        text.replace(from, kWall.size(), name);
    return text;
}

class DefinitionChoiceTest : public AppTest {
protected:
    DefinitionChoiceTest()
    {
        thin = home.path() / "薄い 断熱.xml";
        WriteFileAtomically(thin, House("50"));
        window.show();
    }

    // Computes the open building and returns the result dialog's UA and its note on materials.
    std::pair<QString, QString> Calculate()
    {
        std::pair<QString, QString> shown;
        prompts.OnDialog = [&](QDialog& dialog) {
            if (auto* result = qobject_cast<TEnergySavingStandardDialog*>(&dialog)) {
                shown.first = QString::fromStdString(result->BuildingCalcText().AverageHeatTransferCoefficient);
                auto* note = result->findChild<QLabel*>(QStringLiteral("MaterialNoteLabel"));
                shown.second = note && !note->isHidden() ? note->text() : QString();
            }
            return int(QDialog::Rejected);
        };
        window.findChild<QAction*>(QStringLiteral("EnergySavingStandardCalcAction"))->trigger();
        prompts.OnDialog = nullptr;
        return shown;
    }

    Extended ListedInsulation()
    {
        auto* wall = dynamic_cast<TMultipleMaterial*>(window.AllMaterialDB().WallMaterialDB->GetMaterial(kWall));
        return wall ? wall->InnerInsulation->Thickness : -1;
    }

    fs::path thin;
    TMainWin window;
};

} // namespace

TEST_F(DefinitionChoiceTest, OpeningAsksWhichDefinitionsToComputeWithAndTheResultSaysWhich)
{
    // The question names the entry, shows what each choice gives, and 詳細 puts the two side by side.
    int asked = 0;
    prompts.OnDialog = [&](QDialog& dialog) {
        auto* choice = qobject_cast<TDefinitionChoiceDialog*>(&dialog);
        EXPECT_NE(choice, nullptr) << dialog.objectName().toStdString();
        if (!choice)
            return int(QDialog::Rejected);
        ++asked;
        QTreeWidget& list = choice->List();
        EXPECT_EQ(list.topLevelItemCount(), 1);
        EXPECT_EQ(list.topLevelItem(0)->text(1), QString::fromStdString(kWall));
        EXPECT_EQ(list.topLevelItem(0)->text(4), QStringLiteral("外壁「1階 南壁」"));
        EXPECT_NE(list.topLevelItem(0)->text(2), list.topLevelItem(0)->text(3));
        auto* listRadio = choice->findChild<QRadioButton*>(QStringLiteral("ListRadio"));
        auto* fileRadio = choice->findChild<QRadioButton*>(QStringLiteral("FileRadio"));
        EXPECT_TRUE(listRadio->isChecked());
        EXPECT_TRUE(listRadio->text().contains(QStringLiteral("UA 0.46 (等級 6)"))) << listRadio->text().toStdString();
        EXPECT_TRUE(fileRadio->text().contains(QStringLiteral("UA 0.65 (等級 4)"))) << fileRadio->text().toStdString();
        EXPECT_TRUE(choice->Detail().isHidden());
        choice->findChild<QPushButton*>(QStringLiteral("DetailButton"))->click();
        EXPECT_FALSE(choice->Detail().isHidden());
        bool insulationShown = false;
        for (int i = 0; i < choice->Detail().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* row = choice->Detail().topLevelItem(i);
            if (row->text(0) == QStringLiteral("充填断熱")) {
                insulationShown = row->text(1).contains(QStringLiteral(" 105 mm")) && row->text(2).contains(QStringLiteral(" 50 mm")) &&
                                  row->font(1).bold();
            }
        }
        EXPECT_TRUE(insulationShown);
        fileRadio->click();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(window.OpenFile(Q(thin)));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ListedInsulation(), 50);
    const auto [ua, note] = Calculate();
    EXPECT_EQ(ua, QStringLiteral("0.65"));
    EXPECT_EQ(note, QString::fromStdString("設計仕様「" + kWall + "」は、ファイルの内容と一覧の内容が異なります。ファイルの内容で計算しました。"));

    // Saved, the file carries what the building is computed with: no more question, no note.
    window.findChild<QAction*>(QStringLiteral("SaveAction"))->trigger();
    EXPECT_EQ(Calculate().second, QString());
}

TEST_F(DefinitionChoiceTest, TheListsAreTheDefaultAndCancelKeepsTheOpenDocument)
{
    const fs::path other = home.path() / "other.xml";
    WriteFileAtomically(other, House("105", "独自の壁"));
    ASSERT_TRUE(window.OpenFile(Q(other)));

    prompts.OnDialog = [](QDialog&) { return int(QDialog::Rejected); };
    EXPECT_FALSE(window.OpenFile(Q(thin)));
    EXPECT_EQ(window.FileName(), Q(other));
    EXPECT_EQ(ListedInsulation(), 105);

    // 開く(設計仕様優先) preselects the file's definitions; accepting the lists' keeps them.
    bool isFilePreselected = false;
    prompts.OnDialog = [&](QDialog& dialog) {
        isFilePreselected = dialog.findChild<QRadioButton*>(QStringLiteral("FileRadio"))->isChecked();
        dialog.findChild<QRadioButton*>(QStringLiteral("ListRadio"))->click();
        return int(QDialog::Accepted);
    };
    ASSERT_TRUE(window.OpenFile(Q(thin), true));
    EXPECT_TRUE(isFilePreselected);
    EXPECT_EQ(ListedInsulation(), 105);
    const auto [ua, note] = Calculate();
    EXPECT_EQ(ua, QStringLiteral("0.46"));
    EXPECT_TRUE(note.endsWith(QStringLiteral("一覧の内容で計算しました。"))) << note.toStdString();
}

TEST_F(DefinitionChoiceTest, TheFileListReadsEachFileWithTheListsAsTheyAreAndMarksTheDiffering)
{
    // Two files carry different constructions under one name the lists do not know; a third defines
    // a listed construction otherwise. Every file gives what it gives alone, whatever the order.
    const fs::path folder = home.path() / "一覧";
    fs::create_directories(folder);
    WriteFileAtomically(folder / "a.kvrb", House("105", "独自の壁"));
    WriteFileAtomically(folder / "b.kvrb", House("50", "独自の壁"));
    fs::copy_file(thin, folder / "c.kvrb");
    TOpenFileListDialog dialog(window.AllMaterialDB(), kShippedData);
    dialog.SetDataFolder(Q(folder));
    QTreeWidget& list = dialog.List();
    ASSERT_EQ(list.topLevelItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        const QTreeWidgetItem* row = list.topLevelItem(i);
        const QString name = row->text(TOpenFileListDialog::colFileName);
        EXPECT_EQ(row->text(TOpenFileListDialog::colUa), name == QStringLiteral("b") ? QStringLiteral("0.65") : QStringLiteral("0.46"))
            << name.toStdString();
        EXPECT_EQ(row->text(TOpenFileListDialog::colNote).contains(QStringLiteral("一覧と異なる設計仕様 「")),
                  name == QStringLiteral("c"))
            << name.toStdString();
    }
    EXPECT_EQ(window.AllMaterialDB().WallMaterialDB->GetMaterial("独自の壁"), nullptr);
    EXPECT_EQ(ListedInsulation(), 105);
}
