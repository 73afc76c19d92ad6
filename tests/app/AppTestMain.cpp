#include "ui/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// The app tests drive real widgets on the offscreen platform; one QApplication serves them all.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kalvora::app::ConfigureApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
