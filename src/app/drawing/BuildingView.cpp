/*
 * Draws one storey's outline on a grid and lets the user reshape it with the mouse or keys.
 * Outline points are kept in grid units, and PixelOf and GridPointAt convert them to and from
 * pixels through Step(). Painting draws, in order, a white background, the grid lines, the outline
 * over an optional dashed underlay, the overall dimensions when IsViewDimension is set, the
 * dimension lines and the selected line. Every move, whether by mouse or by key, goes through
 * FDrag's Begin, MoveTo and End calls, which rewrite FPoints. A finished move repaints the view
 * and emits buildingResized.
 */
#include "drawing/BuildingView.h"

#include "base/NumberText.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>

namespace kalvora::app {

namespace {

const QColor GridColor(211, 211, 211);

} // namespace

TBuildingView::TBuildingView(QWidget* parent)
    : QWidget(parent)
{
    // Strong focus lets the view receive the arrow, Page and Space keys that move the key point.
    // Mouse tracking delivers move events without a pressed button, so hover dots update and a
    // selected line is cleared.
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    // paintEvent fills the whole rect white before anything else, so Qt need not clear the
    // background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TBuildingView::SetGridSpacing(Extended spacing)
{
    FGridSpacing = spacing;
    updateGeometry();
    update();
}

void TBuildingView::SetReducedScale(Extended scale)
{
    FReducedScale = scale;
    updateGeometry();
    update();
}

void TBuildingView::SetBuildingPoints(const TGridOutline& points)
{
    FPoints = points;
    // Indices into the old outline mean nothing for the new one, so the key and hovered points are
    // reset.
    FKeyPoint = -1;
    FHoveredPoint = -1;
    updateGeometry();
    update();
}

void TBuildingView::SetUnderlayPoints(const TGridOutline& points)
{
    FUnderlay = points;
    update();
}

void TBuildingView::SetIsMinimizeBuildingLinePoint(bool minimize)
{
    FIsMinimize = minimize;
    Normalise();
}

void TBuildingView::Normalise()
{
    // MinimizeOutline or ExpandOutline can change the point count, so a key point past the new end
    // is dropped.
    FPoints = FIsMinimize ? MinimizeOutline(FPoints) : ExpandOutline(FPoints);
    if (FKeyPoint >= static_cast<int>(FPoints.size()))
        FKeyPoint = -1;
    update();
}

QSize TBuildingView::sizeHint() const
{
    // Room for the outline, the dimension texts and the size inputs beside it.
    std::int32_t maxX = 24, maxY = 16;
    for (const TGridPoint& p : FPoints) {
        maxX = std::max(maxX, p.X + 6);
        maxY = std::max(maxY, p.Y + 4);
    }
    // The step is floored at 1, so a zero step still gives a usable hint: with no points that is
    // 144 by 16.
    const Extended step = std::max<Extended>(Step(), 1);
    return {static_cast<int>(maxX * step) + 120, static_cast<int>(maxY * step)};
}

TGridPoint TBuildingView::GridPointAt(const QPointF& pixel) const
{
    return {GridIndexAt(pixel.x(), Step()), GridIndexAt(pixel.y(), Step())};
}

QPoint TBuildingView::PixelOf(const TGridPoint& point) const
{
    const Extended step = Step();
    return {SnapToGrid(RoundHalfEven(point.X * step), step), SnapToGrid(RoundHalfEven(point.Y * step), step)};
}

void TBuildingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // With zero grid spacing, only the white background is shown.
    if (FGridSpacing == 0)
        return;
    PaintGrid(painter);
    PaintOutline(painter);
    if (IsViewDimension)
        PaintOverallDimensions(painter);
    PaintDimensionlines(painter);
}

void TBuildingView::PaintGrid(QPainter& painter) const
{
    const Extended step = Step();
    if (step <= 0)
        return;
    painter.setPen(QPen(GridColor, 1, Qt::SolidLine));
    // Each grid position is rounded and snapped the same way as PixelOf, so grid lines meet the
    // outline's corners.
    for (Extended s = 0; s < width(); s += step) {
        const int x = SnapToGrid(RoundHalfEven(s), step);
        painter.drawLine(x, 0, x, height());
    }
    for (Extended s = 0; s < height(); s += step) {
        const int y = SnapToGrid(RoundHalfEven(s), step);
        painter.drawLine(0, y, width(), y);
    }
}

void TBuildingView::PaintOutline(QPainter& painter) const
{
    if (FPoints.empty())
        return;
    QPolygon polygon;
    for (const TGridPoint& p : FPoints)
        polygon << PixelOf(p);
    painter.setBrush(Qt::white);
    painter.setPen(Qt::NoPen);
    // The fill goes first with no pen. The grey underlay then shows over the fill, and the black
    // edge drawn last covers both.
    painter.drawPolygon(polygon);
    // The storey below shows through, in grey and dashed, under this storey's own outline.
    if (!FUnderlay.empty()) {
        QPolygon below;
        for (const TGridPoint& p : FUnderlay)
            below << PixelOf(p);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(150, 150, 150), 2, Qt::DashLine));
        painter.drawPolygon(below);
    }
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 3, Qt::SolidLine));
    painter.drawPolygon(polygon);

    const Extended step = Step();
    auto dot = [&](const TGridPoint& p, const QColor& colour) {
        painter.setBrush(colour);
        painter.setPen(Qt::NoPen);
        // Example: X=2 at step 10 gives left 17 and right 25. The ellipse spans 17 to 24, a disc
        // slightly lower-right of the point.
        const int left = RoundHalfEven(p.X * step - 3), top = RoundHalfEven(p.Y * step - 3);
        const int right = RoundHalfEven(p.X * step + 5), bottom = RoundHalfEven(p.Y * step + 5);
        painter.drawEllipse(QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)));
    };
    if (IsViewBuildingLinePoint || IsDragMode)
        for (const TGridPoint& p : FPoints)
            dot(p, Qt::black);
    // The red key point is drawn only while the view has focus. The hovered dot comes after, so it
    // covers the other dots.
    if (FKeyPoint >= 0 && FKeyPoint < static_cast<int>(FPoints.size()) && hasFocus())
        dot(FPoints[static_cast<size_t>(FKeyPoint)], Qt::red);
    if (IsViewMousePoint && FHoveredPoint >= 0 && FHoveredPoint < static_cast<int>(FPoints.size()))
        dot(FPoints[static_cast<size_t>(FHoveredPoint)], QColor(255, 0, 0));
}

void TBuildingView::PaintOverallDimensions(QPainter& painter) const
{
    if (FPoints.empty())
        return;
    const Extended step = Step();
    // The minimum starts high and the maximum at zero, so the first point replaces both.
    std::int32_t minX = 99999, maxX = 0, minY = 99999, maxY = 0;
    for (const TGridPoint& p : FPoints) {
        minX = std::min(minX, p.X);
        maxX = std::max(maxX, p.X);
        minY = std::min(minY, p.Y);
        maxY = std::max(maxY, p.Y);
    }
    const int x1 = SnapToGrid(RoundHalfEven(step * minX), step), x2 = SnapToGrid(RoundHalfEven(step * maxX), step);
    const int y1 = SnapToGrid(RoundHalfEven(step * minY), step), y2 = SnapToGrid(RoundHalfEven(step * maxY), step);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    const QFontMetrics metrics(painter.font());

    // The width line sits one step above the top edge. Example: y1=40, step 10, text height 14
    // gives top 23; since 37 is above 40, the text stays there. Otherwise it moves up one more
    // step.
    const int w = RoundHalfEven(y1 - step);
    painter.drawLine(x1, w, x2, w);
    painter.drawLine(x1, w - 5, x1, w + 5);
    painter.drawLine(x2, w - 5, x2, w + 5);
    const QString widthText = QString::fromStdString(FloatToText(BuildingWidth()));
    const int tw = metrics.horizontalAdvance(widthText), th = metrics.height();
    int top = RoundHalfEven(y1 - step - th / 2.0L);
    if (!(top + th < y1))
        top = RoundHalfEven(y1 - 2 * step - th / 2.0L);
    painter.fillRect(QRect(RoundHalfEven((x2 - x1) / 2.0L - tw / 2.0L + x1), top, tw, th), Qt::white);
    painter.drawText(QRect(RoundHalfEven((x2 - x1) / 2.0L - tw / 2.0L + x1), top, tw, th), Qt::AlignCenter, widthText);

    // The height line sits one step right of the right edge. Its text is centred on the line and
    // pushed 4 pixels right when its left side does not clear x2+1.
    const Extended v = x2 + step;
    const int vx = RoundHalfEven(v);
    painter.drawLine(vx, y1, vx, y2);
    painter.drawLine(vx - 5, y1, vx + 5, y1);
    painter.drawLine(vx - 5, y2, vx + 5, y2);
    const QString heightText = QString::fromStdString(FloatToText(BuildingHeight()));
    const int hw = metrics.horizontalAdvance(heightText);
    int left = RoundHalfEven(v - hw / 2.0L);
    if (!(left > x2 + 1))
        left += 4;
    const QRect heightRect(left, RoundHalfEven(y1 + ((y2 - y1) / 2.0L - th / 2.0L)), hw, th);
    painter.fillRect(heightRect, Qt::white);
    painter.drawText(heightRect, Qt::AlignCenter, heightText);
}

void TBuildingView::PaintDimensionlines(QPainter& painter) const
{
    // Segments are in pixels and grouped by consecutive equal left edges. Each group starts 5
    // pixels right of its left edge. A segment whose top or bottom matches any earlier segment's,
    // in any group, is shifted a further 15 pixels. Example: (100, 0 to 50) then (100, 0 to 80)
    // are drawn at x 105 and 120.
    if (!Dimensionlines.empty()) {
        painter.setPen(QPen(GridColor.darker(130), 1, Qt::SolidLine));
        std::vector<QPoint> tops, bottoms;
        int x = Dimensionlines.front().left() + 5;
        int groupLeft = Dimensionlines.front().left();
        for (const QRect& segment : Dimensionlines) {
            if (segment.left() != groupLeft) {
                groupLeft = segment.left();
                x = segment.left() + 5;
            }
            const QPoint top(segment.left(), segment.top()), bottom(segment.left(), segment.bottom());
            if (std::find(tops.begin(), tops.end(), top) != tops.end() ||
                std::find(bottoms.begin(), bottoms.end(), bottom) != bottoms.end())
                x += 15;
            painter.drawLine(x, segment.top(), x, segment.bottom());
            painter.drawLine(x - 5, segment.top(), x + 5, segment.top());
            painter.drawLine(x - 5, segment.bottom(), x + 5, segment.bottom());
            tops.push_back(top);
            bottoms.push_back(bottom);
        }
    }
    // Unlike Dimensionlines, SelectLine holds grid coordinates. It is converted with the step and
    // drawn in red from its top-left to its bottom-right corner.
    if (!SelectLine.isNull() && SelectLine != QRect()) {
        const Extended step = Step();
        painter.setPen(QPen(Qt::red, 3, Qt::SolidLine));
        painter.drawLine(PixelOf({SelectLine.left(), SelectLine.top()}),
                         QPoint(SnapToGrid(RoundHalfEven(SelectLine.right() * step), step),
                                SnapToGrid(RoundHalfEven(SelectLine.bottom() * step), step)));
    }
}

void TBuildingView::mousePressEvent(QMouseEvent* event)
{
    // Only a left press in drag mode starts a drag.
    if (!IsDragMode || event->button() != Qt::LeftButton)
        return;
    FDrag.Begin(FPoints, GridPointAt(event->position()));
}

void TBuildingView::mouseMoveEvent(QMouseEvent* event)
{
    const TGridPoint point = GridPointAt(event->position());
    if (FDrag.IsDragging()) {
        // MoveTo returns whether the outline changed, so the view repaints only then.
        if (FDrag.MoveTo(FPoints, point, FIsMinimize))
            update();
    }
    if (IsViewMousePoint) {
        const auto it = std::find(FPoints.begin(), FPoints.end(), point);
        const int hovered = it == FPoints.end() ? -1 : static_cast<int>(it - FPoints.begin());
        if (hovered != FHoveredPoint) {
            FHoveredPoint = hovered;
            update();
        }
    }
    // Any mouse movement clears the selected-line highlight.
    if (SelectLine != QRect()) {
        SelectLine = QRect();
        update();
    }
}

void TBuildingView::leaveEvent(QEvent* event)
{
    if (FHoveredPoint >= 0) {
        FHoveredPoint = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void TBuildingView::mouseReleaseEvent(QMouseEvent*)
{
    if (!FDrag.IsDragging())
        return;
    // Ending the drag can reorder or merge points, so the key point index is dropped.
    FDrag.End(FPoints, FIsMinimize);
    FKeyPoint = -1;
    update();
    emit buildingResized();
}

void TBuildingView::keyPressEvent(QKeyEvent* event)
{
    if (!IsDragMode || FPoints.empty()) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int count = static_cast<int>(FPoints.size());
    switch (event->key()) {
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        // Space and PageDown step forward, and from no key point (-1) they select the first point.
        // PageUp from -1 or 0 wraps to the last point.
        FKeyPoint = (FKeyPoint + 1) % count;
        update();
        return;
    case Qt::Key_PageUp:
        FKeyPoint = FKeyPoint <= 0 ? count - 1 : FKeyPoint - 1;
        update();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        // An arrow key with no key point moves the first point.
        if (FKeyPoint < 0)
            FKeyPoint = 0;
        const TGridPoint from = FPoints[static_cast<size_t>(FKeyPoint)];
        TGridPoint to = from;
        to.X += event->key() == Qt::Key_Left ? -1 : event->key() == Qt::Key_Right ? 1 : 0;
        to.Y += event->key() == Qt::Key_Up ? -1 : event->key() == Qt::Key_Down ? 1 : 0;
        // A move to a negative coordinate is ignored.
        if (to.X < 0 || to.Y < 0)
            return;
        // The key move runs the same Begin, MoveTo, End sequence as a mouse drag, so the same
        // outline rules apply. The key point is then found again by coordinate and becomes -1 if
        // that point no longer exists.
        FDrag.Begin(FPoints, from);
        FDrag.MoveTo(FPoints, to, FIsMinimize);
        FDrag.End(FPoints, FIsMinimize);
        const auto it = std::find(FPoints.begin(), FPoints.end(), to);
        FKeyPoint = it == FPoints.end() ? -1 : static_cast<int>(it - FPoints.begin());
        update();
        emit buildingResized();
        return;
    }
    default:
        QWidget::keyPressEvent(event);
    }
}

} // namespace kalvora::app
