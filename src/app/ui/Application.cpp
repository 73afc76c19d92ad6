#include "ui/Application.h"

#include "ui/MainWin.h"

#include <QApplication>

namespace kalvora::app {

void ConfigureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QApplication::setOrganizationName(QStringLiteral("Kalvora"));
    QApplication::setApplicationDisplayName(QStringLiteral("カルボラ"));
    QApplication::setApplicationVersion(QStringLiteral(KALVORA_VERSION));
}

int RunApplication(int argc, char** argv)
{
    QApplication app(argc, argv);
    ConfigureApplication(app);
    TMainWin window;
    window.SetCommandLineFiles(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}

} // namespace kalvora::app
