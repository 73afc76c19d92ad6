#pragma once

#include <QMainWindow>

namespace kalvora::app {

class TMainWin : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainWin(QWidget* parent = nullptr);
};

} // namespace kalvora::app
