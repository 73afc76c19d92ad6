#include "ui/MainWin.h"

namespace kalvora::app {

TMainWin::TMainWin(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("MainWin"));
    setWindowTitle(QStringLiteral("カルボラ"));
    resize(1024, 720);
}

} // namespace kalvora::app
