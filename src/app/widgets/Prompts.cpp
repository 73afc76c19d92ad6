/*
 * Routes every modal prompt through one replaceable TPrompts object, whose default implementation
 * uses real Qt message boxes and file dialogs. Prompts() returns the current object and SetPrompts
 * swaps it. ShowMessage and ShowNotes are the shared entry points: they normalise line breaks and
 * then call Prompts().Message. The file pickers start in the nearest existing folder and open at a
 * fixed size.
 */
#include "widgets/Prompts.h"

#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFileDialog>

namespace kalvora::app {

namespace {

// The folder a file picker starts in: the one asked for, or its nearest parent that is there. A
// folder that does not exist yet (the default data folder before the first save) would otherwise
// open the program's working folder with the missing folder's name typed as a file name.
QString ExistingFolder(const QString& folder)
{
    // An empty folder starts at the home folder; a relative one is resolved against the working
    // folder before walking up.
    QString path = QDir::cleanPath(QDir(folder.isEmpty() ? QDir::homePath() : folder).absolutePath());
    while (!QFileInfo(path).isDir()) {
        const QString parent = QFileInfo(path).path();
        // Reaching a path that is its own parent means the root was passed without finding a
        // folder, so the home folder is used instead.
        if (parent == path)
            return QDir::homePath();
        path = parent;
    }
    return path;
}

// Wide enough for long Japanese file names and the whole modification date.
const QSize PickerSize(880, 540);

class TWidgetPrompts final : public TPrompts {
public:
    QMessageBox::StandardButton Message(QWidget* parent, TMessageKind kind, const QString& text,
                                        QMessageBox::StandardButtons buttons) override
    {
        QMessageBox box(parent);
        box.setWindowTitle(QStringLiteral("カルボラ"));
        box.setText(text);
        box.setStandardButtons(buttons);
        switch (kind) {
        case TMessageKind::mkError: box.setIcon(QMessageBox::Critical); break;
        case TMessageKind::mkInformation: box.setIcon(QMessageBox::Information); break;
        case TMessageKind::mkConfirmation: box.setIcon(QMessageBox::Question); break;
        }
        // exec returns the standard button that closed the box, which is passed back unchanged.
        return static_cast<QMessageBox::StandardButton>(box.exec());
    }

    QString OpenFileName(QWidget* parent, const QString& folder, const QString& preset,
                         const QString& filter) override
    {
        QFileDialog dialog(parent, QString(), ExistingFolder(folder), filter);
        dialog.resize(PickerSize);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        // ExistingFile lets the user accept only one file that already exists.
        dialog.setFileMode(QFileDialog::ExistingFile);
        if (!preset.isEmpty())
            dialog.selectFile(preset);
        // The first selected path, or an empty string when the dialog was cancelled.
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString SaveFileName(QWidget* parent, const QString& folder, const QString& preset,
                         const QString& filter, const QString& defaultSuffix) override
    {
        QFileDialog dialog(parent, QString(), ExistingFolder(folder), filter);
        dialog.resize(PickerSize);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The default suffix is added by the dialog when the typed name has none.
        dialog.setDefaultSuffix(defaultSuffix);
        if (!preset.isEmpty())
            dialog.selectFile(preset);
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
    }

    QString FolderName(QWidget* parent, const QString& folder) override
    {
        return QFileDialog::getExistingDirectory(parent, QStringLiteral("フォルダ選択"), ExistingFolder(folder));
    }

    int Exec(QDialog& dialog) override { return dialog.exec(); }
};

// The built-in widget prompts live for the whole program; currentPrompts starts pointing at them.
TWidgetPrompts widgetPrompts;
TPrompts* currentPrompts = &widgetPrompts;

} // namespace

TPrompts& Prompts()
{
    return *currentPrompts;
}

void SetPrompts(TPrompts* prompts)
{
    // The pointer is not owned, so the installer must restore the default before its own object is
    // destroyed.
    currentPrompts = prompts ? prompts : &widgetPrompts;
}

QMessageBox::StandardButton ShowMessage(QWidget* parent, TMessageKind kind, const QString& text,
                                        QMessageBox::StandardButtons buttons)
{
    QString shown = text;
    // Every "\r\n" becomes "\n" before the text reaches the prompts, so a test's Message sees the
    // same text the box would show.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return Prompts().Message(parent, kind, shown, buttons);
}

void ShowNotes(QWidget* parent, const std::vector<std::string>& notes)
{
    if (notes.empty())
        return;
    QString text;
    for (const std::string& note : notes)
        text += (text.isEmpty() ? QString() : QStringLiteral("\r\n")) + QString::fromStdString(note);
    ShowMessage(parent, TMessageKind::mkInformation, text);
}

} // namespace kalvora::app
