#pragma once

#include "history/CalcHistory.h"

#include <QWidget>

class QComboBox;
class QChart;
class QChartView;
class QLineSeries;

namespace kalvora::app {

// "計算履歴グラフ": one bar per checked record of a history, the value chosen in the combo box.
class TCalcHistoryGraphForm : public QWidget {
    Q_OBJECT
public:
    TCalcHistoryGraphForm(const QString& caption, const QStringList& items, int initialItem, QWidget* parent);

    void SetCalcHistoryList(const TCalcHistoryList* list) { FList = list; }
    // Rebuilds the chart from the list.
    virtual void UpdateData() = 0;

    QComboBox* Combo() const { return FCombo; }
    QChart* Chart() const { return FChart; }

protected:
    void showEvent(QShowEvent* event) override;
    // The checked records in list order.
    std::vector<const TCalcHistory*> CheckedRecords() const;
    // Bars with their titles below them; the axes' ranges follow the values.
    void SetCategories(const QStringList& titles, qreal maximum, const QString& valueTitle);

    const TCalcHistoryList* FList = nullptr;
    QComboBox* FCombo = nullptr;
    QChart* FChart = nullptr;
    QChartView* FView = nullptr;
};

// "省エネ基準計算履歴グラフ": the bars and, for UA and ηAC, the standard as a red dotted line.
class TEnergyStandardCalcHistoryGraphForm : public TCalcHistoryGraphForm {
    Q_OBJECT
public:
    explicit TEnergyStandardCalcHistoryGraphForm(QWidget* parent = nullptr);
    void UpdateData() override;

    QLineSeries* StandardSeries() const { return FStandardSeries; }

private:
    QLineSeries* FStandardSeries = nullptr;
};

// "年間暖冷房負荷計算履歴グラフ": heating (red) and cooling (blue) stacked per record.
class TStedyHeatingEnergyCalcHistoryGraphForm : public TCalcHistoryGraphForm {
    Q_OBJECT
public:
    explicit TStedyHeatingEnergyCalcHistoryGraphForm(QWidget* parent = nullptr);
    void UpdateData() override;
};

} // namespace kalvora::app
