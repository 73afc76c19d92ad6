#pragma once

#include "wizard/PlanOutline.h"

#include <QRect>
#include <QWidget>

#include <vector>

namespace kalvora::app {

// The plan of one storey on a square grid: the grid, the outline with its corner points, the
// overall width and depth, and the dimension lines of the size inputs. Points are grid indices; a
// cell is GridSpacing metres and the drawing has ReducedScale pixels per metre.
//
// With IsDragMode the corners can be dragged with the mouse, or chosen with PageUp/PageDown (or
// Space) and moved a cell at a time with the arrow keys. A change that would leave three corners
// or fewer is undone.
class TBuildingView : public QWidget {
    Q_OBJECT
public:
    explicit TBuildingView(QWidget* parent = nullptr);

    Extended GridSpacing() const { return FGridSpacing; }
    void SetGridSpacing(Extended spacing);
    Extended ReducedScale() const { return FReducedScale; }
    void SetReducedScale(Extended scale);
    // Pixels of one grid cell.
    Extended Step() const { return FGridSpacing * FReducedScale; }

    const TGridOutline& BuildingPoints() const { return FPoints; }
    void SetBuildingPoints(const TGridOutline& points);
    // Another outline drawn in grey under this one (the storey below); empty for none.
    const TGridOutline& UnderlayPoints() const { return FUnderlay; }
    void SetUnderlayPoints(const TGridOutline& points);

    bool IsDragMode = false;
    bool IsViewBuildingLinePoint = false;
    bool IsViewDimension = false; // overall width and depth around the outline
    // Marks in red the corner under the mouse, the one a drag would take.
    bool IsViewMousePoint = false;
    bool IsMinimizeBuildingLinePoint() const { return FIsMinimize; }
    // Keeps only corners (true) or every grid point along straight sides (false).
    void SetIsMinimizeBuildingLinePoint(bool minimize);

    // Overall extent of the outline in metres.
    Extended BuildingWidth() const { return OutlineWidth(FPoints, FGridSpacing); }
    Extended BuildingHeight() const { return OutlineHeight(FPoints, FGridSpacing); }

    // Vertical dimension segments in pixels (Left = Right = the x of the size input, Top and
    // Bottom its ends) and the highlighted side in grid indices (all zero for none). A mouse move
    // over the view (not over one of its size inputs) takes the highlight away.
    std::vector<QRect> Dimensionlines;
    QRect SelectLine;
    // The corner under the mouse, marked while IsViewMousePoint; -1 for none.
    int HoveredPoint() const { return FHoveredPoint; }

    QSize sizeHint() const override;

signals:
    // After a drag or a keyboard move changed the outline.
    void buildingResized();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    TGridPoint GridPointAt(const QPointF& pixel) const;
    QPoint PixelOf(const TGridPoint& point) const;
    void PaintGrid(class QPainter& painter) const;
    void PaintOutline(QPainter& painter) const;
    void PaintOverallDimensions(QPainter& painter) const;
    void PaintDimensionlines(QPainter& painter) const;
    void Normalise();

    Extended FGridSpacing = 0.9L;
    Extended FReducedScale = 30;
    TGridOutline FPoints;
    TGridOutline FUnderlay;
    bool FIsMinimize = true;
    TOutlineDrag FDrag;
    int FKeyPoint = -1; // the corner chosen from the keyboard
    int FHoveredPoint = -1;
};

} // namespace kalvora::app
