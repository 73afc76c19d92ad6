// Looking never edits: walking through a building's parts, opening dialogs and cancelling commands
// leave every stored value as it was, and the document keeps its own company data.

#include "DocumentValues.h"
#include "FrameTestSupport.h"

#include "designlist/DesignListPanel.h"
#include "mainwindow/CompanyInfoDlg.h"
#include "mainwindow/UndoHistory.h"

#include "base/NumberText.h"

#include "calc/StandardCalculation.h"
#include "database/AllMaterialDatabase.h"
#include "database/AppData.h"
#include "database/CityDatabase.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"
#include "model/Building.h"
#include "model/Part.h"
#include "model/UnfloorPart.h"

#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sstream>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
using kalvora::testing::DocumentValueDifferences;
using kalvora::testing::JoinedDifferences;
using K = TPartKindType;
namespace fs = std::filesystem;

namespace {

// Every building the program ships or is tested with: the documents that read as a building.
std::vector<fs::path> BuildingDocuments()
{
    std::vector<fs::path> files;
    for (const fs::path& folder : {fs::path(KALVORA_SOURCE_DIR) / "examples", fs::path(KALVORA_TEST_FIXTURES) / "document"}) {
        for (const auto& entry : fs::directory_iterator(folder)) {
            const fs::path& file = entry.path();
            if (file.extension() != ".xml" && file.extension() != ".kvrb")
                continue;
            try {
                TMaterialLists lists;
                TAllMaterialDatabase set;
                lists.Attach(set);
                std::unique_ptr<TBuilding> building;
                LoadBuildingFile(file, building, set);
                files.push_back(file);
            } catch (const std::exception&) {
                // A damaged document or a container of materials only.
            }
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

class KeptValuesTest : public FrameTest {
protected:
    // The calculation of a building file as the program reads it: its results, or its message.
    std::string Calculate(const fs::path& file)
    {
        std::unique_ptr<TBuilding> building;
        TCityDatabase cities;
        cities.SetPath(window.AppData().CityListDir());
        try {
            LoadBuildingFile(file, building, window.AllMaterialDB());
            const TStandardCalcResult r = RunStandardCalculation(*building, window.AllMaterialDB(), cities);
            std::ostringstream out;
            out.precision(21);
            out << r.AverageHeatTransferCoefficient << ' ' << r.AverageInsolationHeatCoefficientSummer << ' '
                << r.AverageInsolationHeatCoefficientWinter << ' ' << r.Area << ' ' << r.HeatLoss << ' '
                << r.InsolationHeatSummer << ' ' << r.InsolationHeatWinter;
            return out.str();
        } catch (const std::exception& error) {
            return error.what();
        }
    }

    void SaveAs(const fs::path& file)
    {
        prompts.FileNames = {Q(file)};
        window.SaveAsAction->trigger();
        ASSERT_TRUE(fs::exists(file));
    }

    // Down through the whole tree, as a user reads a building part by part: the parts shown.
    std::set<const TBasePart*> WalkTheTree()
    {
        QTreeView& tree = window.Tree();
        window.SelectPart(&window.Building());
        tree.setFocus();
        std::set<const TBasePart*> shown{window.FrameHost().Part()};
        for (QModelIndex previous; tree.currentIndex() != previous && shown.size() < 1000;) {
            previous = tree.currentIndex();
            QTest::keyClick(&tree, Qt::Key_Down);
            QCoreApplication::processEvents();
            EXPECT_EQ(window.FrameHost().Part(), window.SelectedPart());
            shown.insert(window.FrameHost().Part());
        }
        return shown;
    }
};

int PartCount(const TBasePart& part)
{
    int count = 1;
    for (const auto& child : part.PartList)
        count += PartCount(*child);
    return count;
}

} // namespace

TEST_F(KeptValuesTest, OpeningSelectingEveryPartAndSavingGivesTheFileBack)
{
    const std::vector<fs::path> documents = BuildingDocuments();
    ASSERT_GE(documents.size(), 6u);
    // A document whose entries the lists define otherwise is opened with its own: the building is
    // then the file's, entries and all (with the lists', a save writes the lists' entries, as the
    // user chose).
    prompts.OnDialog = [](QDialog& dialog) {
        EXPECT_EQ(dialog.objectName(), QStringLiteral("DefinitionChoiceDialog"));
        if (auto* file = dialog.findChild<QRadioButton*>(QStringLiteral("FileRadio")))
            file->setChecked(true);
        return int(QDialog::Accepted);
    };
    for (const fs::path& document : documents) {
        SCOPED_TRACE(document.filename().string());
        // Each document opens on the lists of the data folder, not on those the one before brought.
        window.AllMaterialDB().Load();
        ASSERT_TRUE(window.OpenFile(Q(document)));
        EXPECT_EQ(static_cast<int>(WalkTheTree().size()), PartCount(window.Building()));
        EXPECT_FALSE(window.IsChange()) << "looking at the parts changed the document";
        EXPECT_FALSE(window.UndoHistory().CanUndo()) << window.UndoHistory().UndoCaption().toStdString();
        EXPECT_FALSE(window.windowTitle().endsWith(QStringLiteral(" *")));
        // Saved in its own form: the container, or plain XML.
        const fs::path walked = home.path() / (document.stem().string() + "-walked" + document.extension().string());
        SaveAs(walked);

        const std::vector<std::string> differences = DocumentValueDifferences(document, walked);
        EXPECT_TRUE(differences.empty()) << "opening, looking and saving changed" << JoinedDifferences(differences);
        EXPECT_EQ(Calculate(walked), Calculate(document));
    }
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
}

TEST_F(KeptValuesTest, StoredValuesTheFramesDoNotOfferAreShownAndKept)
{
    ASSERT_TRUE(window.OpenFile(Q(fs::path(KALVORA_TEST_FIXTURES) / "document" / "kept-values-house.xml")));
    const TBuilding& building = window.Building();
    auto part = [&](const char* title) -> TBasePart* {
        TBasePart* found = nullptr;
        std::function<void(const TBasePart&)> walk = [&](const TBasePart& node) {
            for (const auto& child : node.PartList) {
                if (child->Title == title)
                    found = child.get();
                walk(*child);
            }
        };
        walk(building);
        EXPECT_NE(found, nullptr) << title;
        return found;
    };
    Select(part("倉庫側の壁"));
    EXPECT_EQ(PickedOf("BorderCombo"), QStringLiteral("倉庫 (この部位では選択できません)"));
    Select(part("下階住戸の上の床"));
    EXPECT_EQ(PickedOf("BorderCombo"), QStringLiteral("住戸 (この建物形式では選択できません)"));

    // A strip foundation's slab insulation counts in the calculation: it is in view.
    Select(part("土間 (布基礎・底盤断熱あり)"));
    EXPECT_TRUE(Find<QCheckBox>("TeibanOutCheck")->isVisibleTo(Frame()));
    EXPECT_TRUE(Find<QCheckBox>("TeibanInCheck")->isChecked());

    // Shading coefficients typed without eaves still count: the check shows them.
    Select(part("掃出し窓 (窓仕様・寸法付)"));
    EXPECT_TRUE(Find<QCheckBox>("InputShadeCoefficientCheck")->isChecked());
    EXPECT_TRUE(Find<QCheckBox>("InputShadeCoefficientCheck")->isEnabled());
    EXPECT_FALSE(Frame()->IsChange()) << "showing a part is no change";

    // Editing one input writes that input only.
    auto* wall = static_cast<TGeneralPart*>(part("南壁 (熱橋の値)"));
    Select(wall);
    Type("AreaEdit", QStringLiteral("10.92*2.8"));
    EXPECT_TRUE(window.windowTitle().endsWith(QStringLiteral(" *"))) << "unsaved changes show in the title";
    EXPECT_TRUE(Commit());
    EXPECT_EQ(wall->AreaText, "10.92*2.8");
    EXPECT_TRUE(wall->IsStructureHeatBridge);
    EXPECT_TRUE(wall->IsMetalHeatBridge);
    EXPECT_EQ(wall->MetalHeatBridgeCorrectionHeatTransferCoefficient, TextToFloat("0.15"));
    EXPECT_TRUE(wall->IsSolarAbsorptionRate);
    // Typing back what was there takes it back too.
    Type("AreaEdit", QStringLiteral("10.92*2.7"));
    EXPECT_TRUE(Commit());
    EXPECT_EQ(wall->AreaText, "10.92*2.7");
}

TEST_F(KeptValuesTest, PartsKeepTheirStoredValuesUntilACalculationTakesThemFromTheirConstructions)
{
    ASSERT_TRUE(window.OpenFile(Q(fs::path(KALVORA_TEST_FIXTURES) / "document" / "stored-values-house.xml")));
    std::map<std::string, TBasePart*> parts;
    std::function<void(TBasePart&)> collect = [&](TBasePart& node) {
        for (const auto& child : node.PartList) {
            parts[child->Title] = child.get();
            collect(*child);
        }
    };
    collect(window.Building());
    auto& wall = dynamic_cast<TGeneralPart&>(*parts.at("南壁 (厚さが設計仕様と異なる)"));
    auto& opening = dynamic_cast<TWindowPart&>(*parts.at("掃出し窓 (窓仕様と異なる値)"));
    auto& foundation = dynamic_cast<TUnfloorPart&>(*parts.at("土間 (基礎仕様と異なる値)"));
    const auto stored = [&] {
        std::ostringstream values;
        values << wall.IsVentiLayer << ' ' << static_cast<int>(opening.OwnDirection()) << ' '
               << opening.GlassKind << ' ' << opening.Width << ' ' << opening.Height << ' ' << foundation.KisoOutMaterial
               << ' ' << foundation.KisoOutThickness << ' ' << foundation.Thickness << ' ' << foundation.IsTeibanOutMaterial
               << ' ' << foundation.LeveeCrown;
        return values.str();
    };
    const std::string asStored = "1 0 単板ガラス 1.5 1.8 押出法ポリスチレンフォーム保温板1種 25 20 0 0.3";
    EXPECT_EQ(stored(), asStored);
    EXPECT_EQ(wall.Thickness, 50);

    // The frames show what the calculation takes, and showing it is no change.
    Select(&opening);
    EXPECT_EQ(TextOf("WidthEdit"), QStringLiteral("1.69"));
    EXPECT_EQ(TextOf("HeightEdit"), QStringLiteral("2.03"));
    EXPECT_EQ(PickedOf("GlassCombo"), QStringLiteral("Low-E二層複層ガラス(日射取得型)"));
    Select(&foundation);
    Select(&wall);
    EXPECT_NE(TextOf("ThicknessEdit"), QStringLiteral("50"));
    Select(&window.Building());
    EXPECT_FALSE(window.IsChange());
    EXPECT_EQ(stored(), asStored);
    EXPECT_EQ(wall.Thickness, 50);

    // A construction chosen for the wall gives the wall its thickness, and changes no other part.
    Select(&wall);
    emit window.findChild<TDesignListPanel*>()->designChosen(QString::fromStdString(wall.MaterialName));
    EXPECT_NE(wall.Thickness, 50);
    EXPECT_EQ(stored(), asStored);

    // F9 brings them up to date, as the calculation does.
    prompts.OnDialog = [](QDialog&) { return int(QDialog::Rejected); };
    window.EnergySavingStandardCalcAction->trigger();
    prompts.OnDialog = nullptr;
    EXPECT_TRUE(prompts.Messages.isEmpty()) << prompts.Messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(stored(), "0 5 Low-E二層複層ガラス(日射取得型) 1.69 2.03 押出法ポリスチレンフォーム保温板3種 50 30 1 0.4");
    EXPECT_NE(wall.Thickness, 50);
}

TEST_F(KeptValuesTest, ASaveKeepsTheDocumentsCompanyDataAndTheDialogEditsThem)
{
    const fs::path flat = home.path() / "大阪の住戸.xml";
    fs::copy_file(fs::path(KALVORA_SOURCE_DIR) / "examples" / "flat-osaka.xml", flat);
    ASSERT_TRUE(window.OpenFile(Q(flat)));
    Type("TitleEdit", QStringLiteral("大阪の住戸 (改)"));
    window.SaveAction->trigger();
    EXPECT_FALSE(window.IsChange());

    auto companyOf = [](const fs::path& file) {
        TCompanyInfo info;
        std::unique_ptr<TBuilding> building;
        TMaterialLists lists;
        TAllMaterialDatabase set;
        lists.Attach(set);
        LoadBuildingFile(file, building, set, &info);
        return info;
    };
    TCompanyInfo saved = companyOf(flat);
    EXPECT_EQ(saved.ArchitectName, "佐藤 一郎");
    EXPECT_EQ(saved.Architect, "一級");
    EXPECT_EQ(saved.ArchitectRegist, "国土交通大臣");
    EXPECT_EQ(saved.ArchitectNumber, "000000");
    EXPECT_EQ(saved.ArchitectOffice, "カルボラ設計室");
    EXPECT_EQ(saved.Company, "カルボラ設計室");
    EXPECT_EQ(saved.Homeowner, "鈴木 花子");
    EXPECT_EQ(saved.FileName, flat.filename().string()) << "the file information is stamped, without the folder";

    // 設定 → 会社・建築士情報...: the document's data, kept as the defaults of new documents too.
    prompts.OnDialog = [](QDialog& dialog) {
        auto& company = dynamic_cast<TCompanyInfoDialog&>(dialog);
        EXPECT_EQ(company.Architect.Name->text(), QStringLiteral("佐藤 一郎"));
        company.Architect.Name->setText(QStringLiteral("田中 二郎"));
        company.NoteMemo->setPlainText(QStringLiteral("一行目\n二行目"));
        company.StoreDefaultsCheck->setChecked(true);
        return int(QDialog::Accepted);
    };
    window.CompanyInfoAction->trigger();
    prompts.OnDialog = nullptr;
    EXPECT_TRUE(window.IsChange());
    EXPECT_EQ(window.AppData().FileArchitectName, "田中 二郎");
    EXPECT_EQ(window.AppData().FileCompany, "カルボラ設計室");
    window.SaveAction->trigger();
    saved = companyOf(flat);
    EXPECT_EQ(saved.ArchitectName, "田中 二郎");
    EXPECT_EQ(saved.Note, (std::vector<std::string>{"一行目", "二行目"}));

    // A new document starts from the defaults, without the last document's owner.
    window.NewAction->trigger();
    Type("TitleEdit", QStringLiteral("新しい家"));
    SaveAs(home.path() / "新しい家.xml");
    saved = companyOf(home.path() / "新しい家.xml");
    EXPECT_EQ(saved.ArchitectName, "田中 二郎");
    EXPECT_EQ(saved.Company, "カルボラ設計室");
    EXPECT_EQ(saved.Homeowner, "");
    EXPECT_TRUE(saved.Note.empty());

    // A dialog closed with キャンセル changes nothing.
    prompts.OnDialog = [](QDialog& dialog) {
        dynamic_cast<TCompanyInfoDialog&>(dialog).Architect.Name->setText(QStringLiteral("取り消す"));
        return int(QDialog::Rejected);
    };
    window.CompanyInfoAction->trigger();
    EXPECT_FALSE(window.IsChange());
}

TEST_F(KeptValuesTest, CommandsThatReplaceTheDocumentAskFirstAndACancelChangesNothing)
{
    const fs::path house = home.path() / "小さな家.kvrb";
    WriteSmallHouse(house);
    ASSERT_TRUE(window.OpenFile(Q(house)));
    window.PartAddActions.at(K::pkPartGroup)->trigger();
    const int parts = window.Building().PartCount();

    // The import's file dialog cancelled after いいえ: the unsaved work is still there.
    prompts.Answers = {QMessageBox::No};
    prompts.FileNames = {QString()};
    window.ImportMaterialAction->trigger();
    EXPECT_EQ(window.Building().PartCount(), parts);
    EXPECT_EQ(window.FileName(), Q(house));
    EXPECT_TRUE(window.IsChange());

    // キャンセル at the save question shows no file dialog at all.
    prompts.Answers = {QMessageBox::Cancel};
    window.ImportMaterialAction->trigger();
    EXPECT_EQ(window.Building().PartCount(), parts);

    // The initialisation asks before it closes anything.
    prompts.Answers = {QMessageBox::No, QMessageBox::Cancel};
    window.InitializeMaterialAction->trigger();
    EXPECT_EQ(window.Building().PartCount(), parts);
    EXPECT_EQ(window.FileName(), Q(house));
    EXPECT_EQ(prompts.Messages.size(), 4);
}

TEST_F(KeptValuesTest, AddCommitsTheFrameFirstAndARefusalAddsNothing)
{
    auto* wall = Add(K::pkWall);
    Type("ThicknessEdit", QStringLiteral("厚い"));
    prompts.Answers = {QMessageBox::Ok};
    window.PartAddActions.at(K::pkWindow)->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("厚さが正しくありません")});
    EXPECT_EQ(wall->PartCount(), 0) << "nothing was added";
    EXPECT_EQ(window.SelectedPart(), wall);
    EXPECT_EQ(window.FrameHost().Part(), wall);
    EXPECT_EQ(TextOf("ThicknessEdit"), QStringLiteral("厚い")) << "what the user typed stays";

    Type("ThicknessEdit", QStringLiteral("120"));
    auto* added = Add(K::pkWindow);
    EXPECT_EQ(added->Owner, wall);
    EXPECT_EQ(static_cast<TPart*>(wall)->Thickness, 120);
    EXPECT_EQ(prompts.Messages.size(), 1);
}

TEST_F(KeptValuesTest, AFormulaLongerThanTheEvaluatorReadsIsRefused)
{
    auto* wall = static_cast<TGeneralPart*>(Add(K::pkWall));
    // 255 bytes are read whole; one byte more would be cut.
    const QString longest = QStringLiteral("1") + QStringLiteral("+1").repeated(127);
    ASSERT_EQ(longest.size(), 255);
    Type("AreaEdit", longest);
    EXPECT_TRUE(Commit());
    EXPECT_EQ(wall->AreaText, longest.toStdString());
    Type("AreaEdit", longest + QStringLiteral("0"));
    prompts.Answers = {QMessageBox::Ok};
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("面積の式が長すぎます (半角 255 文字、全角 127 文字まで)")});
    EXPECT_EQ(wall->AreaText, longest.toStdString());

    // Lengths follow the same rule.
    Type("AreaEdit", QStringLiteral("10"));
    auto* bridge = static_cast<TLineHeatTransferPart*>(Add(K::pkLineHeatTransfer));
    Type("LineLengthEdit", QStringLiteral("2*").repeated(128));
    prompts.Messages.clear();
    prompts.Answers = {QMessageBox::Ok};
    EXPECT_FALSE(Commit());
    EXPECT_EQ(prompts.Messages, QStringList{QStringLiteral("熱橋長さの式が長すぎます (半角 255 文字、全角 127 文字まで)")});
    EXPECT_EQ(bridge->LineLengthStr, "");
}
