/*
 * Chart windows that plot the checked calculation-history records as bars, one category per
 * record. The base form builds a selector combo and a chart view. Showing the window or changing
 * the combo calls the subclass UpdateData, which rebuilds the series from CheckedRecords and then
 * replaces the axes through SetCategories. The energy-standard form can add a red dotted line for
 * a standard value, and the heating form stacks heating and cooling. Right-clicking the chart
 * offers to copy its image to the clipboard.
 */
#include "history/CalcHistoryGraphWin.h"

#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QClipboard>
#include <QComboBox>
#include <QLineSeries>
#include <QMenu>
#include <QStackedBarSeries>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace kalvora::app {

namespace {

// Bar colour of the energy-standard form; the heating form passes its own colours.
const QColor BarColour(91, 155, 213);

QBarSet* NewBarSet(const QString& name, const QColor& colour)
{
    auto* set = new QBarSet(name);
    set->setColor(colour);
    // The border is a slightly darker shade of the fill, so adjacent bars stay apart.
    set->setBorderColor(colour.darker(115));
    return set;
}

} // namespace

TCalcHistoryGraphForm::TCalcHistoryGraphForm(const QString& caption, const QStringList& items, int initialItem,
                                             QWidget* parent)
    : QWidget(parent, Qt::Window)
{
    setWindowTitle(caption);
    resize(640, 460);
    auto* layout = new QVBoxLayout(this);
    FCombo = new QComboBox(this);
    FCombo->setObjectName(QStringLiteral("Combo"));
    FCombo->addItems(items);
    // The initial item is set before the combo's signal is connected, so construction draws
    // nothing; the first draw happens in showEvent.
    FCombo->setCurrentIndex(initialItem);
    FCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    layout->addWidget(FCombo, 0, Qt::AlignLeft);
    FChart = new QChart;
    FChart->legend()->hide();
    FChart->setBackgroundBrush(Qt::white);
    FChart->setAnimationOptions(QChart::NoAnimation);
    FView = new QChartView(FChart, this);
    FView->setObjectName(QStringLiteral("Chart"));
    FView->setRenderHint(QPainter::Antialiasing);
    FView->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(FView, 1);
    connect(FCombo, &QComboBox::currentIndexChanged, this, [this] { UpdateData(); });
    connect(FView, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        QMenu menu(this);
        menu.addAction(QStringLiteral("コピー(&C)"), this,
                       [this] { QApplication::clipboard()->setPixmap(FView->grab()); });
        menu.exec(FView->mapToGlobal(position));
    });
}

void TCalcHistoryGraphForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Redrawing on every show picks up records checked while the window was hidden.
    UpdateData();
}

// Records keep their list order. With no list set the result is empty, which gives an empty chart.
std::vector<const TCalcHistory*> TCalcHistoryGraphForm::CheckedRecords() const
{
    std::vector<const TCalcHistory*> records;
    if (FList) {
        for (const auto& record : *FList)
            if (record->Checked)
                records.push_back(record.get());
    }
    return records;
}

// Axes are attached to every series already on the chart, so this must run after UpdateData has
// added its series.
void TCalcHistoryGraphForm::SetCategories(const QStringList& titles, qreal maximum, const QString& valueTitle)
{
    // The chart gives up a removed axis without freeing it.
    for (QAbstractAxis* axis : FChart->axes()) {
        FChart->removeAxis(axis);
        delete axis;
    }
    auto* x = new QBarCategoryAxis;
    // Untitled records still get a bar of their own: a category needs a unique, non-empty name.
    QStringList names;
    for (int i = 0; i < titles.size(); ++i) {
        QString name = titles[i].isEmpty() ? QStringLiteral("(%1)").arg(i + 1) : titles[i];
        // Duplicates are padded with spaces; for example, two records titled "A" become "A" and "A
        // ", and an untitled third record becomes "(3)".
        while (names.contains(name))
            name += QLatin1Char(' ');
        names << name;
    }
    x->append(names);
    auto* y = new QValueAxis;
    // The top of the axis sits 10% above the tallest value, e.g. 0.87 gives 0.957 before nice
    // numbers round it. An all-zero or empty chart gets 0 to 1.
    y->setRange(0, maximum > 0 ? maximum * 1.1 : 1);
    y->applyNiceNumbers();
    y->setLabelFormat(QStringLiteral("%g"));
    y->setTitleText(valueTitle);
    x->setTitleText(QStringLiteral("計算履歴"));
    FChart->addAxis(x, Qt::AlignBottom);
    FChart->addAxis(y, Qt::AlignLeft);
    for (QAbstractSeries* series : FChart->series()) {
        series->attachAxis(x);
        series->attachAxis(y);
    }
}

// ---- standard calculation ---------------------------------------------------------------------

TEnergyStandardCalcHistoryGraphForm::TEnergyStandardCalcHistoryGraphForm(QWidget* parent)
    : TCalcHistoryGraphForm(QStringLiteral("省エネ基準計算履歴グラフ"),
                            {QStringLiteral("外皮平均熱貫流率"), QStringLiteral("平均日射熱取得率（冷房期）"),
                             QStringLiteral("熱損失量"), QStringLiteral("平均日射熱取得量（冷房期）"),
                             QStringLiteral("平均日射熱取得量（暖房期）")},
                            0, parent)
{
    setObjectName(QStringLiteral("EnergyStandardCalcHistoryGraphForm"));
}

void TEnergyStandardCalcHistoryGraphForm::UpdateData()
{
    FChart->removeAllSeries();
    // removeAllSeries frees the old line series, so the pointer is cleared before it could dangle.
    FStandardSeries = nullptr;
    const int item = FCombo->currentIndex();
    const auto records = CheckedRecords();
    auto* series = new QBarSeries;
    series->setObjectName(QStringLiteral("Series"));
    auto* set = NewBarSet(QStringLiteral("データ"), BarColour);
    QStringList titles;
    qreal maximum = 0;
    for (const TCalcHistory* record : records) {
        const qreal value = static_cast<qreal>(record->GetValue(item));
        *set << value;
        titles << QString::fromStdString(record->Title);
        maximum = std::max(maximum, value);
    }
    series->append(set);
    FChart->addSeries(series);

    // The standard of the first checked record that has one (records may come from other regions).
    Extended standard = 0;
    // Only the first two items have a standard value.
    if (item == 0 || item == 1) {
        for (const TCalcHistory* record : records) {
            const auto& r = static_cast<const TEnergyStandardCalcHistory&>(*record);
            const Extended v = item == 0 ? r.StandardAverageHeatTransferCoefficient
                                         : r.StandardAverageInsolationHeatCoefficient;
            if (v > 0) {
                standard = v;
                break;
            }
        }
    }
    if (standard > 0 && !records.empty()) {
        FStandardSeries = new QLineSeries;
        FStandardSeries->setObjectName(QStringLiteral("StandardSeries"));
        FStandardSeries->setName(QStringLiteral("基準値"));
        const qreal n = static_cast<qreal>(records.size());
        // Bars sit at category positions 0 to n−1, so running from −0.5 to n−0.5 spans every bar;
        // three records give −0.5 to 2.5.
        FStandardSeries->append(-0.5, static_cast<qreal>(standard));
        FStandardSeries->append(n - 0.5, static_cast<qreal>(standard));
        QPen pen(Qt::red, 3, Qt::DotLine);
        FStandardSeries->setPen(pen);
        FChart->addSeries(FStandardSeries);
        // The axis maximum includes the standard, so the line stays inside the plot even when
        // every bar is lower.
        maximum = std::max(maximum, static_cast<qreal>(standard));
    }
    static const char* const ValueTitles[] = {"外皮平均熱貫流率 UA (W/㎡K)", "冷房期平均日射熱取得率 ηAC",
                                              "熱損失量 (W/K)", "冷房期の平均日射熱取得量 (W/(W/㎡))",
                                              "暖房期の平均日射熱取得量 (W/(W/㎡))"};
    // Clamping keeps the title lookup inside the table even for index -1.
    SetCategories(titles, maximum, QString::fromUtf8(ValueTitles[std::clamp(item, 0, 4)]));
}

// ---- heating load -----------------------------------------------------------------------------

TStedyHeatingEnergyCalcHistoryGraphForm::TStedyHeatingEnergyCalcHistoryGraphForm(QWidget* parent)
    : TCalcHistoryGraphForm(QStringLiteral("年間暖冷房負荷計算履歴グラフ"),
                            {QStringLiteral("暖房負荷"), QStringLiteral("冷房負荷"), QStringLiteral("暖冷房負荷")}, 2,
                            parent)
{
    setObjectName(QStringLiteral("StedyHeatingEnergyCalcHistoryGraphForm"));
}

void TStedyHeatingEnergyCalcHistoryGraphForm::UpdateData()
{
    FChart->removeAllSeries();
    const int item = FCombo->currentIndex();
    auto* series = new QStackedBarSeries;
    auto* heating = NewBarSet(QStringLiteral("データ"), QColor(220, 40, 40));
    auto* cooling = NewBarSet(QStringLiteral("冷房"), QColor(40, 90, 220));
    QStringList titles;
    qreal maximum = 0;
    for (const TCalcHistory* record : CheckedRecords()) {
        // Item 0 shows heating only, item 1 cooling only, and item 2 stacks both; heating 30 and
        // cooling 12 give a 42-high bar, and that sum feeds the axis maximum.
        const qreal h = item != 1 ? static_cast<qreal>(record->GetValue(0)) : 0;
        const qreal c = item != 0 ? static_cast<qreal>(record->GetValue(1)) : 0;
        *heating << h;
        *cooling << c;
        titles << QString::fromStdString(record->Title);
        maximum = std::max(maximum, h + c);
    }
    series->append(heating);
    series->append(cooling);
    FChart->addSeries(series);
    // Two colours in one bar need saying which is which.
    SetCategories(titles, maximum,
                  item == 2 ? QStringLiteral("暖冷房負荷（赤: 暖房 / 青: 冷房）") : FCombo->currentText());
}

} // namespace kalvora::app
