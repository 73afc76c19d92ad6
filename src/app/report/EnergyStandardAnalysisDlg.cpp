/*
 * Turns a building's per-part-kind figures into four Qt charts, each on a tab of its own.
 * SetBuilding computes the chart data with MakeAnalysisChartData and keeps it for the accessors.
 * It then discards the previous tabs and builds two pie charts and two bar charts from the stored
 * categories, through PieChart and BarChart, which both start from NewChart. Chart returns the
 * chart of a tab, in that same order.
 */
#include "report/EnergyStandardAnalysisDlg.h"

#include <QBarCategoryAxis>
#include <QChart>
#include <QChartView>
#include <QDialogButtonBox>
#include <QPieSeries>
#include <QPieSlice>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QBarSet>
#include <QTabWidget>
#include <QValueAxis>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

QColor ColourOf(const TChartCategory& category)
{
    // The colour channels are copied straight across.
    return QColor(category.Colour.R, category.Colour.G, category.Colour.B);
}

QChart* NewChart(const QString& title)
{
    auto* chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setPointSizeF(font.pointSizeF() * 1.2);
    font.setBold(true);
    chart->setTitleFont(font);
    chart->setBackgroundBrush(Qt::white);
    // Legends are hidden because pie slices carry their own labels and each bar stands over its
    // labelled category.
    chart->legend()->hide();
    chart->setAnimationOptions(QChart::NoAnimation);
    return chart;
}

QChart* PieChart(const QString& title, const std::vector<TChartCategory>& categories)
{
    QChart* chart = NewChart(title);
    auto* series = new QPieSeries;
    // Shares come from the sum of all values. For example, values 30 and 10 give a total of 40 and
    // labels of 75% and 25%.
    Extended total = 0;
    for (const auto& category : categories)
        total += category.Value;
    for (const auto& category : categories) {
        // When the total is zero or less, every share shows 0% instead of dividing by the total.
        const qreal share = total > 0 ? static_cast<qreal>(category.Value / total * 100) : 0;
        // Slice sizes use the raw values; the percentage appears only in the label.
        auto* slice = series->append(QString::fromStdString(category.Label), static_cast<qreal>(category.Value));
        slice->setLabel(QStringLiteral("%1 %2%").arg(QString::fromStdString(category.Label)).arg(qRound(share)));
        slice->setLabelVisible(true);
        slice->setColor(ColourOf(category));
        slice->setBorderColor(Qt::white);
        slice->setBorderWidth(2);
    }
    series->setPieSize(0.62);
    chart->addSeries(series);
    return chart;
}

// One bar per category in the category's colour: each category has a set of its own that is 0
// everywhere but in its own column, stacked so that the bars stay centred.
QChart* BarChart(const QString& title, const QString& axisTitle, const std::vector<TChartCategory>& categories)
{
    QChart* chart = NewChart(title);
    auto* series = new QStackedBarSeries;
    series->setBarWidth(0.6);
    QStringList labels;
    qreal maximum = 0;
    // With three categories, set 1 holds {0, v1, 0}. In a stacked series the zeros add nothing, so
    // each column shows a single bar at its centre. A grouped series would instead place three
    // narrow bars side by side in every column.
    for (std::size_t i = 0; i < categories.size(); ++i) {
        auto* set = new QBarSet(QString::fromStdString(categories[i].Label));
        for (std::size_t j = 0; j < categories.size(); ++j)
            *set << (i == j ? static_cast<qreal>(categories[i].Value) : 0.0);
        set->setColor(ColourOf(categories[i]));
        set->setBorderColor(ColourOf(categories[i]).darker(115));
        series->append(set);
        labels << QString::fromStdString(categories[i].Label);
        maximum = std::max(maximum, static_cast<qreal>(categories[i].Value));
    }
    chart->addSeries(series);
    auto* x = new QBarCategoryAxis;
    x->append(labels);
    x->setTitleText(QStringLiteral("部位"));
    auto* y = new QValueAxis;
    // The axis gets 10% headroom above the tallest bar before being rounded to nice numbers; for
    // example, 250 becomes 275. With no positive value the axis runs from 0 to 1 rather than over
    // an empty range.
    y->setRange(0, maximum > 0 ? maximum * 1.1 : 1);
    y->applyNiceNumbers();
    y->setTitleText(axisTitle);
    y->setLabelFormat(QStringLiteral("%.0f"));
    chart->addAxis(x, Qt::AlignBottom);
    chart->addAxis(y, Qt::AlignLeft);
    series->attachAxis(x);
    series->attachAxis(y);
    return chart;
}

} // namespace

TEnergyStandardAnalysisDialog::TEnergyStandardAnalysisDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("EnergyStandardAnalysisDialog"));
    setWindowTitle(QStringLiteral("グラフ"));
    resize(640, 520);
    auto* layout = new QVBoxLayout(this);
    FPages = new QTabWidget(this);
    FPages->setObjectName(QStringLiteral("PageControl"));
    layout->addWidget(FPages, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttons->button(QDialogButtonBox::Close)->setText(QStringLiteral("閉じる"));
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TEnergyStandardAnalysisDialog::SetBuilding(const TBuilding& building, Extended outerArea)
{
    // The data is stored before the charts are built, because the charts read its vectors.
    FData = MakeAnalysisChartData(building, outerArea);
    // removeTab does not destroy the page, so each page is deleted here. The view owns its chart,
    // so the chart is destroyed along with it.
    while (FPages->count() > 0) {
        QWidget* page = FPages->widget(0);
        FPages->removeTab(0);
        delete page;
    }
    const std::pair<QString, QChart*> charts[] = {
        {QStringLiteral("部位熱損失割合"), PieChart(QStringLiteral("部位熱損失割合(%)"), FData.HeatLoss)},
        {QStringLiteral("部位熱損失量"),
         BarChart(QStringLiteral("部位熱損失量(W/K)"), QStringLiteral("熱損失量 (W/K)"), FData.HeatLoss)},
        {QStringLiteral("部位面積"), BarChart(QStringLiteral("部位面積(㎡)"), QStringLiteral("面積 (㎡)"), FData.Area)},
        {QStringLiteral("開口部比率"), PieChart(QStringLiteral("開口部比率(%)"), FData.OpeningRatio)},
    };
    // Each view takes ownership of its chart.
    for (const auto& [caption, chart] : charts) {
        auto* view = new QChartView(chart, FPages);
        view->setRenderHint(QPainter::Antialiasing);
        FPages->addTab(view, caption);
    }
}

QChart* TEnergyStandardAnalysisDialog::Chart(int index) const
{
    // An index with no tab, or a tab that is not a chart view, returns null.
    auto* view = qobject_cast<QChartView*>(FPages->widget(index));
    return view ? view->chart() : nullptr;
}

} // namespace kalvora::app
