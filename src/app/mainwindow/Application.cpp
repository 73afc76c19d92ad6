#include "mainwindow/Application.h"

#include "mainwindow/MainWin.h"

#include "base/Version.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstring>
#include <iostream>

namespace kalvora::app {

namespace {

// Texts of Qt's own file dialog that its Japanese translation leaves in English: the type column
// of folders and drives comes from the icon provider, which that translation does not cover.
class TQtTextsFallback final : public QTranslator {
public:
    explicit TQtTextsFallback(QObject* parent) : QTranslator(parent) {}

    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        struct TText {
            const char* Context;
            const char* Source;
            const char* Japanese;
        };
        static const TText texts[] = {
            {"QAbstractFileIconProvider", "Folder", "フォルダ"},
            {"QAbstractFileIconProvider", "Drive", "ドライブ"},
            {"QAbstractFileIconProvider", "File", "ファイル"},
            {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
            {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
            {"QAbstractFileIconProvider", "Alias", "エイリアス"},
            {"QAbstractFileIconProvider", "Unknown", "不明"},
        };
        for (const TText& text : texts)
            if (std::strcmp(context, text.Context) == 0 && std::strcmp(sourceText, text.Source) == 0)
                return QString::fromUtf8(text.Japanese);
        return QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

void ConfigureApplication(QApplication& app)
{
    QApplication::setApplicationName(QStringLiteral("Kalvora"));
    QApplication::setOrganizationName(QStringLiteral("Kalvora"));
    // No display name: the window system would append it to every window title, and the main
    // window's title begins with the program's name already.
    QApplication::setApplicationVersion(QString::fromStdString(ProgramVersion()));
    // Lets the desktop match the windows to the installed entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.kalvora.Kalvora"));
    // Qt's own texts (Yes, No, Cancel, the file dialogs) in Japanese like the rest of the program,
    // and dates and file kinds in its dialogs as a Japanese desktop shows them, whatever the
    // system's language. The translator installed last is asked first: Qt's own translation, then
    // the few texts it lacks.
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QApplication::installTranslator(new TQtTextsFallback(&app));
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
    // Qt's file dialog writes dates in the system's time format: Japanese like the rest of the
    // program, unless the user set every category at once (LC_ALL).
    if (qEnvironmentVariableIsEmpty("LC_ALL"))
        qputenv("LC_TIME", "ja_JP.UTF-8");
    QApplication app(argc, argv);
    ConfigureApplication(app);
    TMainWin window;
    window.SetCommandLineFiles(QApplication::arguments().mid(1));
    window.show();
    return app.exec();
}

} // namespace kalvora::app
