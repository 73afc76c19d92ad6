#include "ui/MainWin.h"

#include <QApplication>
#include <QTimer>
#include <gtest/gtest.h>

using kalvora::app::TMainWin;

TEST(MainWin, ShowsWithItsCaptionAndClosesCleanly)
{
    TMainWin window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("カルボラ"));
    QTimer::singleShot(0, &window, &QWidget::close);
    QApplication::processEvents();
    EXPECT_TRUE(window.close());
}
