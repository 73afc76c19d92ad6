#include "mainwindow/Application.h"

#include <QApplication>
#include <gtest/gtest.h>

#include <cstdlib>

// Fontconfig keeps its font patterns until the process ends; the leak checker of the sanitizer
// build is told so, so that only leaks of this program fail the tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// The app tests drive real widgets on the offscreen platform; one QApplication serves them all.
int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    kalvora::app::ConfigureApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
