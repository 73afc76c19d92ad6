#pragma once

class QWidget;

namespace kalvora::app {

// A window's stored place: position and size of its normal state and the state itself
// (normal 0, minimised 1, maximised 2), as the settings file keeps them.
struct TWindowPlacement {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;
    int WindowState = 0;
};

// Puts a window where it was: nothing when no width was ever stored; maximised when it was
// maximised; the stored rectangle when it was normal and its top-left corner is still on the
// desktop (a monitor that was unplugged must not swallow the window); nothing for minimised.
void RestorePlacement(QWidget& window, const TWindowPlacement& placement);

// The window's normal rectangle and its state, ready to be stored.
TWindowPlacement CurrentPlacement(const QWidget& window);
// The same into the five settings fields that keep a window's place.
void StorePlacement(const QWidget& window, int& left, int& top, int& width, int& height, int& windowState);

} // namespace kalvora::app
