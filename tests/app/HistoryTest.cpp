#include "AppTestSupport.h"

#include "history/CalcHistoryGraphWin.h"
#include "history/CalcHistoryWin.h"
#include "history/CalcHistoryWindows.h"
#include "mainwindow/MainWin.h"

#include "model/Part.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLineSeries>
#include <QTreeWidget>

using namespace kalvora;
using namespace kalvora::app;
using namespace kalvora::app::test;
namespace fs = std::filesystem;

namespace {

class HistoryTest : public AppTest {
protected:
    HistoryTest() { window.show(); }

    void Calculate()
    {
        prompts.OnDialog = [](QDialog&) { return QDialog::Rejected; };
        window.EnergySavingStandardCalcAction->trigger();
        prompts.OnDialog = nullptr;
    }

    QBarSet* Bars(TCalcHistoryGraphForm& graph)
    {
        for (QAbstractSeries* series : graph.Chart()->series())
            if (auto* bars = qobject_cast<QBarSeries*>(series))
                return bars->barSets().value(0);
        return nullptr;
    }

    TMainWin window;
};

} // namespace

TEST_F(HistoryTest, EachCalculationAddsARecordThatTheListAndTheGraphShow)
{
    const fs::path house = home.path() / "小さな家.kvrb";
    WriteSmallHouse(house);
    ASSERT_TRUE(window.OpenFile(QString::fromStdString(house.string())));
    Calculate();
    // A larger window: the second variant loses more heat.
    auto& w1 = dynamic_cast<TWindowPart&>(*window.Building().PartList.at(0)->PartList.at(0));
    w1.Width = 3.4L;
    Calculate();

    window.EnergyStandardCalcHistoryAction->trigger();
    TEnergyStandardCalcHistoryForm& list = window.CalcHistory().EnergyStandardForm();
    ASSERT_TRUE(list.isVisible());
    EXPECT_EQ(list.windowTitle(), QStringLiteral("省エネ基準計算履歴"));
    QTreeWidget* rows = list.List();
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("小さな家"));
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("0.37 "));
    const QString secondUA = rows->topLevelItem(1)->text(1);
    EXPECT_GT(secondUA.trimmed().toDouble(), 0.37);
    EXPECT_EQ(rows->headerItem()->text(1), QStringLiteral("外皮平均熱貫流率"));
    // ηAH beside ηAC (the small house: 2.4), and when each record was made.
    EXPECT_EQ(rows->headerItem()->text(3), QStringLiteral("平均日射熱取得率(暖房期)"));
    EXPECT_EQ(rows->topLevelItem(0)->text(3), QStringLiteral("2.4 "));
    EXPECT_EQ(rows->headerItem()->text(7), QStringLiteral("計算日時"));
    EXPECT_TRUE(QDateTime::fromString(rows->topLevelItem(0)->text(7), QStringLiteral("yyyy/MM/dd h:mm:ss")).isValid())
        << rows->topLevelItem(0)->text(7).toStdString();
    // A click on a column sorts by what it shows.
    list.SortByColumn(3);
    EXPECT_LE(rows->topLevelItem(0)->text(3).trimmed().toDouble(), rows->topLevelItem(1)->text(3).trimmed().toDouble());
    list.SortByColumn(0);
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("0.37 ")) << "the title column sorts by time";
    // Nothing makes heating-load records yet: that history stays out of the menu.
    EXPECT_FALSE(window.StedyHeatingCalcHistoryAction->isVisible());

    // Only the checked record is drawn, with the region's standard as a line across the bars.
    list.GraphAction->trigger();
    TEnergyStandardCalcHistoryGraphForm& graph = window.CalcHistory().EnergyStandardGraph();
    ASSERT_TRUE(graph.isVisible());
    ASSERT_NE(Bars(graph), nullptr);
    EXPECT_EQ(Bars(graph)->count(), 2);
    list.UncheckAllAction->trigger();
    EXPECT_EQ(Bars(graph)->count(), 0);
    EXPECT_EQ(graph.StandardSeries(), nullptr);
    rows->topLevelItem(1)->setCheckState(0, Qt::Checked);
    ASSERT_EQ(Bars(graph)->count(), 1);
    EXPECT_NEAR(Bars(graph)->at(0), secondUA.trimmed().toDouble(), 1e-9);
    ASSERT_NE(graph.StandardSeries(), nullptr);
    EXPECT_NEAR(graph.StandardSeries()->at(0).y(), 0.87, 1e-9);
    EXPECT_EQ(graph.StandardSeries()->at(0).x(), -0.5);
    EXPECT_EQ(graph.StandardSeries()->at(1).x(), 0.5);
    // The heat loss has no standard.
    graph.Combo()->setCurrentIndex(2);
    EXPECT_EQ(graph.StandardSeries(), nullptr);

    // Sorting by UA, descending on the second click.
    list.SortByColumn(1);
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("0.37 "));
    list.SortByColumn(1);
    EXPECT_EQ(rows->topLevelItem(0)->text(1), secondUA);

    // A history saved and opened again; a file of the other kind is refused with a message.
    const QString saved = QString::fromStdString((home.path() / "履歴.ehis").string());
    ASSERT_TRUE(list.SaveHistoryFile(saved));
    list.DeleteSelected(); // nothing selected: nothing happens
    rows->setCurrentItem(rows->topLevelItem(0));
    list.DeleteSelected();
    ASSERT_EQ(rows->topLevelItemCount(), 1);
    ASSERT_TRUE(list.OpenHistoryFile(saved));
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(rows->topLevelItem(1)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(rows->topLevelItem(0)->text(1), secondUA);
    TStedyHeatingEnergyCalcHistoryForm& heating = window.CalcHistory().StedyHeatingForm();
    prompts.Answers = {QMessageBox::Ok};
    EXPECT_FALSE(heating.OpenHistoryFile(saved));
    EXPECT_EQ(heating.List()->topLevelItemCount(), 0);
    EXPECT_TRUE(prompts.Messages.value(0).contains(QStringLiteral("年間暖冷房負荷計算履歴のファイルではありません")));

    // A double click edits the title; the same text changes nothing.
    auto retitle = [&](const QString& text) {
        prompts.OnDialog = [text](QDialog& input) {
            input.findChild<QLineEdit*>()->setText(text);
            return QDialog::Accepted;
        };
        rows->setCurrentItem(rows->topLevelItem(0));
        list.EditTitle();
        prompts.OnDialog = nullptr;
    };
    retitle(QStringLiteral("案B 窓を大きく"));
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("案B 窓を大きく"));
    EXPECT_EQ(window.CalcHistory().EnergyStandardList()[0]->Title, "案B 窓を大きく");

    // Copy: captions, then each row as shown, TAB-separated with CR LF.
    list.CopyToClipboard();
    const QStringList copied = QApplication::clipboard()->text().split(QStringLiteral("\r\n"));
    EXPECT_TRUE(copied.value(0).startsWith(QStringLiteral("タイトル\t外皮平均熱貫流率\t")));
    EXPECT_TRUE(copied.value(1).startsWith(QStringLiteral("案B 窓を大きく\t") + secondUA + QLatin1Char('\t')));
    EXPECT_EQ(copied.size(), 4); // two rows and the empty text after the last line end

    // Dragging the second row to the top.
    list.MoveRecord(1, 0);
    EXPECT_EQ(rows->topLevelItem(0)->text(1), QStringLiteral("0.37 "));
}

TEST_F(HistoryTest, HeatingLoadHistoryComesFromItsFilesWithPercentagesOfTheFirstRecord)
{
    const fs::path file = home.path() / "負荷.shis";
    {
        TCalcHistoryList records;
        for (auto [title, heating, cooling] : {std::tuple{"基準", 8000.0L, 2000.0L}, {"改善", 4000.0L, 1000.0L}}) {
            auto record = std::make_unique<TStedyHeatingEnergyCalcHistory>();
            record->Title = title;
            record->HeatingEnergy = heating;
            record->AirConEnergy = cooling;
            records.push_back(std::move(record));
        }
        SaveHistoryFile(file, THistoryKind::hkStedyHeating, records);
    }
    window.StedyHeatingCalcHistoryAction->trigger();
    TStedyHeatingEnergyCalcHistoryForm& form = window.CalcHistory().StedyHeatingForm();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("年間暖冷房負荷計算履歴"));
    ASSERT_TRUE(form.OpenHistoryFile(QString::fromStdString(file.string())));
    QTreeWidget* rows = form.List();
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    EXPECT_EQ(rows->topLevelItem(0)->text(3), QStringLiteral("10,000 "));
    EXPECT_EQ(rows->topLevelItem(0)->text(4), QStringLiteral("100 "));
    EXPECT_EQ(rows->topLevelItem(1)->text(4), QStringLiteral("50 "));
    // After a sort the first row is the reference.
    form.SortByColumn(3);
    EXPECT_EQ(rows->topLevelItem(0)->text(0), QStringLiteral("改善"));
    EXPECT_EQ(rows->topLevelItem(1)->text(4), QStringLiteral("200 "));
}
