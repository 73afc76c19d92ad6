#pragma once

#include "base/Extended.h"
#include "report/AnalysisChartData.h"

#include <QDialog>

class QChart;
class QTabWidget;

namespace kalvora {
class TBuilding;
}

namespace kalvora::app {

// "グラフ": where the heat goes and what the envelope is made of, per part kind: the heat-loss share
// (pie), the heat losses and the areas (bars) and the share of openings in the envelope (pie).
class TEnergyStandardAnalysisDialog : public QDialog {
    Q_OBJECT
public:
    explicit TEnergyStandardAnalysisDialog(QWidget* parent = nullptr);
    // Builds every chart from the values the last calculation stored in the parts.
    void SetBuilding(const TBuilding& building, Extended outerArea);

    Extended WindowHeatLossRatio() const { return FData.WindowHeatLossRatio; }
    const TAnalysisChartData& Data() const { return FData; }
    // The charts in tab order.
    QChart* Chart(int index) const;

private:
    QTabWidget* FPages = nullptr;
    TAnalysisChartData FData;
};

} // namespace kalvora::app
