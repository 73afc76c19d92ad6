/*
 * Runs a material replacement over a folder's building files from a dialog. The shared replacement
 * form supplies the part kind, the search and replace materials and the thickness, and two path
 * rows give the source and destination folders. Convert checks all of these, builds a
 * TFolderMaterialReplace and reports each file to a modal progress dialog whose cancel button
 * stops the run. The run's summary is kept in FSummary and shown as a message with counts and up
 * to ten named files per list. The dialog closes itself only after a run that ended without an
 * error and without being cancelled.
 */
#include "search/FolderMaterialReplaceDlg.h"

#include "search/MaterialReplaceForm.h"
#include "widgets/Prompts.h"

#include "base/TextFile.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// How many files a list in the summary names before it only counts the rest.
constexpr std::size_t MaxListedFiles = 10;

// A heading and one line per item, the first MaxListedFiles of them.
template <class Item, class Line>
void AppendListed(QString& text, const QString& heading, const std::vector<Item>& items, Line line)
{
    // An empty list adds nothing, not even its heading.
    if (items.empty())
        return;
    text += QStringLiteral("\r\n\r\n") + heading;
    // Example: with 13 items, lines go out for items 0 to 9, then "…ほか 3 件". With exactly 10
    // items, the loop ends before i reaches 10, so no remainder line is added.
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i == MaxListedFiles) {
            text += QStringLiteral("\r\n…ほか %1 件").arg(items.size() - MaxListedFiles);
            break;
        }
        text += QStringLiteral("\r\n・") + line(items[i]);
    }
}

QString SummaryText(const TFolderReplaceSummary& summary, const QString& destFolder)
{
    QString text = summary.IsCancelled ? QStringLiteral("変換を中止しました") : QStringLiteral("変換が終了しました");
    text += QStringLiteral("\r\n\r\n置換したファイル: %1 件\r\n一致する部位のないファイル: %2 件\r\n読み飛ばしたファイル: %3 件")
                .arg(summary.Changed.size())
                .arg(summary.Unchanged.size())
                .arg(summary.Skipped.size());
    // The destination is named only when at least one file was written there.
    if (!summary.Changed.empty())
        text += QStringLiteral("\r\n\r\n変換先: ") + destFolder;
    // The copies carry the lists' definitions of these entries, not the ones their files had.
    AppendListed(text, QStringLiteral("設計仕様・材料の内容が一覧と異なるファイル (一覧の内容で書き出しました):"),
                 summary.Differing, [](const TDifferingFile& file) {
                     // Each differing file is shown as its file name, followed by the quoted names
                     // of the materials whose definitions differ.
                     return QString::fromStdString(PathText(file.Path.filename())) + QStringLiteral(": ") +
                            QString::fromStdString(QuotedMaterialNames(DifferingMaterialNames(file.Materials)));
                 });
    AppendListed(text, QStringLiteral("読み飛ばしたファイル:"), summary.Skipped,
                 [](const TSkippedFile& skipped) { return QString::fromStdString(skipped.Reason); });
    return text;
}

} // namespace

TFolderMaterialReplaceDialog::TFolderMaterialReplaceDialog(TAllMaterialDatabase& allMaterialDB,
                                                           const QString& startFolder, QWidget* parent)
    : QDialog(parent), FAllMaterialDB(allMaterialDB)
{
    setObjectName(QStringLiteral("FolderMaterialReplaceDialog"));
    setWindowTitle(QStringLiteral("フォルダ置換"));
    // The form gets no building, so it never preselects a material the building uses.
    FForm = new TMaterialReplaceForm(allMaterialDB, nullptr, this);

    auto* folders = new QGridLayout;
    // Builds one row: a label tied to the edit, the edit itself, and a browse button. It returns
    // the edit so the caller can keep it.
    auto addFolderRow = [&](int row, const QString& caption, const char* editName, const char* buttonName) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(editName));
        auto* label = new QLabel(caption, this);
        label->setBuddy(edit);
        auto* browse = new QPushButton(QStringLiteral("参照..."), this);
        browse->setObjectName(QString::fromLatin1(buttonName));
        browse->setAutoDefault(false);
        // Each browse button captures its own edit, so a chosen folder fills only that row.
        connect(browse, &QPushButton::clicked, this, [this, edit] { Browse(*edit); });
        folders->addWidget(label, row, 0);
        folders->addWidget(edit, row, 1);
        folders->addWidget(browse, row, 2);
        return edit;
    };
    FSourceEdit = addFolderRow(0, QStringLiteral("変換元フォルダ"), "SourceFolderEdit", "SourceBrowseButton");
    FDestEdit = addFolderRow(1, QStringLiteral("変換先フォルダ"), "DestFolderEdit", "DestBrowseButton");
    // Only the source is prefilled; the destination starts empty, so Convert refuses to run until
    // one is typed or browsed.
    FSourceEdit->setText(startFolder);
    auto* note = new QLabel(QStringLiteral("置換したファイルは変換先フォルダに同じ名前で書き出します。変換元のファイルは変更しません。"), this);
    note->setWordWrap(true);
    folders->addWidget(note, 2, 1, 1, 2);

    auto* convert = new QPushButton(QStringLiteral("変換"), this);
    convert->setObjectName(QStringLiteral("ConvertButton"));
    convert->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("閉じる"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    // Close is the default button, so Enter closes the dialog rather than starting a conversion.
    close->setDefault(true);
    connect(convert, &QPushButton::clicked, this, [this] {
        // After an error or a cancelled run, the dialog stays open so the choices can be changed
        // and run again.
        if (Convert() && !FSummary.IsCancelled)
            accept();
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(convert);
    buttons->addWidget(close);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(folders);
    layout->addSpacing(8);
    layout->addWidget(FForm);
    layout->addLayout(buttons);
}

QString TFolderMaterialReplaceDialog::DestFolder() const
{
    // Trimmed, so a destination of only spaces counts as empty.
    return FDestEdit->text().trimmed();
}

void TFolderMaterialReplaceDialog::Browse(QLineEdit& edit)
{
    // A dismissed folder prompt returns an empty name and leaves the edit unchanged.
    const QString folder = Prompts().FolderName(this, edit.text().trimmed());
    if (!folder.isEmpty())
        edit.setText(QDir::toNativeSeparators(folder));
}

bool TFolderMaterialReplaceDialog::Convert()
{
    const QString source = FSourceEdit->text().trimmed();
    QString problem;
    // Only the first problem is reported, in this order: the source must be an existing directory,
    // the destination must not be empty, then the form's own checks apply.
    if (source.isEmpty() || !QFileInfo(source).isDir())
        problem = QStringLiteral("変換元フォルダが存在しません");
    else if (DestFolder().isEmpty())
        problem = QStringLiteral("変換先フォルダを指定してください");
    else
        problem = FForm->Check();
    if (!problem.isEmpty()) {
        ShowMessage(this, TMessageKind::mkError, problem);
        return false;
    }

    TFolderMaterialReplace run;
    // Copies the form's settings into the settings part of the run before the folders are added.
    static_cast<TMaterialReplaceSettings&>(run) = FForm->Settings();
    run.SourceFolder = std::filesystem::path(source.toStdString());
    run.DestFolder = std::filesystem::path(DestFolder().toStdString());
    // The range 0..1 holds only until the first callback sets the maximum to the file count. The
    // 500 ms minimum duration keeps short runs from flashing the dialog.
    QProgressDialog progress(QStringLiteral("変換しています..."), QStringLiteral("中止"), 0, 1, this);
    progress.setObjectName(QStringLiteral("FolderReplaceProgress"));
    progress.setWindowTitle(QStringLiteral("フォルダ置換"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(500);
    // Receives a zero-based index, but the label counts from one; for example, index 0 of 12 shows
    // "(1/12)". processEvents lets a click on the cancel button register, and the callback returns
    // false once the user has cancelled.
    run.OnProgress = [&progress](std::size_t index, std::size_t count, const std::filesystem::path& file) {
        progress.setMaximum(static_cast<int>(count));
        progress.setValue(static_cast<int>(index));
        progress.setLabelText(QStringLiteral("変換しています... (%1/%2)\n%3")
                                  .arg(index + 1)
                                  .arg(count)
                                  .arg(QString::fromStdString(PathText(file.filename()))));
        QApplication::processEvents();
        return !progress.wasCanceled();
    };
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        // FSummary is replaced only when Replace returns; if it throws, the previous run's summary
        // is kept.
        FSummary = run.Replace();
    } catch (const std::exception& error) {
        // On both paths the wait cursor and progress dialog are cleared before the message box
        // appears.
        QApplication::restoreOverrideCursor();
        progress.reset();
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    QApplication::restoreOverrideCursor();
    progress.reset();
    ShowMessage(this, TMessageKind::mkInformation, SummaryText(FSummary, DestFolder()));
    return true;
}

} // namespace kalvora::app
