#include "ui/Application.h"

#include "ui/MainWin.h"

#include "base/Version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <cstring>
#include <iostream>

namespace kalvora::app {

void ConfigureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QApplication::setOrganizationName(QStringLiteral("Kalvora"));
    // No display name: the window system would append it to every window title, and the main
    // window's title begins with the program's name already.
    QApplication::setApplicationVersion(QString::fromStdString(ProgramVersion()));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.kalvora.Kalvora"));
    // Qt's own texts (Yes, No, Cancel, the file dialogs) in Japanese like the rest of the program.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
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
