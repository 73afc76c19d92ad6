#include "ui/Application.h"

#include "ui/MainWin.h"

#include "base/Version.h"

#include <QApplication>

#include <cstring>
#include <iostream>

namespace kalvora::app {

void ConfigureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QApplication::setOrganizationName(QStringLiteral("Kalvora"));
    QApplication::setApplicationDisplayName(QStringLiteral("カルボラ"));
    QApplication::setApplicationVersion(QString::fromStdString(ProgramVersion()));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("kalvora"));
}

int RunApplication(int argc, char** argv)
{
    // Answered before any window or display is needed.
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::cout << "kalvora " << ProgramVersion() << '\n';
        return 0;
    }
    QApplication app(argc, argv);
    ConfigureApplication(app);
    TMainWin window;
    window.SetCommandLineFiles(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}

} // namespace kalvora::app
