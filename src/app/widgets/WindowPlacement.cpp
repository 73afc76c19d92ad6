/*
 * Saves and restores a window's normal rectangle and its state in the five integer fields that the
 * settings keep. CurrentPlacement reads the window, StorePlacement copies that result into the
 * settings fields, and RestorePlacement applies a stored value. Restoring checks the stored corner
 * against the current screens.
 */
#include "widgets/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace kalvora::app {

namespace {

// True when the point lies inside the full geometry of any connected screen.
bool OnDesktop(const QPoint& point)
{
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().contains(point))
            return true;
    }
    return false;
}

} // namespace

void RestorePlacement(QWidget& window, const TWindowPlacement& placement)
{
    if (placement.Width <= 0)
        return;
    if (placement.WindowState == 2) {
        // State is OR-ed in, so other state flags stay; the stored rectangle is ignored here.
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    // A minimised state (1) falls through both tests, so the window keeps its default placement.
    if (placement.WindowState == 0 && OnDesktop(QPoint(placement.Left, placement.Top)))
        window.setGeometry(placement.Left, placement.Top, placement.Width, placement.Height);
}

TWindowPlacement CurrentPlacement(const QWidget& window)
{
    // While maximised or minimised, the normal geometry is stored, so a restore brings back the
    // size the window returns to.
    const QRect normal = window.isMaximized() || window.isMinimized() ? window.normalGeometry()
                                                                       : window.geometry();
    TWindowPlacement placement;
    placement.Left = normal.left();
    placement.Top = normal.top();
    placement.Width = normal.width();
    placement.Height = normal.height();
    // Maximised is tested first, so a window that reports both is stored as 2.
    placement.WindowState = window.isMaximized() ? 2 : window.isMinimized() ? 1 : 0;
    return placement;
}

void StorePlacement(const QWidget& window, int& left, int& top, int& width, int& height, int& windowState)
{
    const TWindowPlacement placement = CurrentPlacement(window);
    left = placement.Left;
    top = placement.Top;
    width = placement.Width;
    height = placement.Height;
    windowState = placement.WindowState;
}

} // namespace kalvora::app
