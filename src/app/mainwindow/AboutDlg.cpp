/*
 * Builds the about dialog entirely in its constructor: a scaled icon on the left, and beside it a
 * column with the title in larger bold type, the version label made from ProgramVersion, the
 * running Qt version and a note on what the program calculates. A single OK button closes it by
 * accepting. The resource registration has to run before the icon is loaded, so that its resource
 * path can be found.
 */
#include "mainwindow/AboutDlg.h"

#include "base/Version.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

// The picture lives in the application library's resources, which a static library does not
// register by itself.
static void InitAboutResources()
{
    Q_INIT_RESOURCE(kalvora);
}

namespace kalvora::app {

TAboutDialog::TAboutDialog(const QString& title, QWidget* parent) : QDialog(parent)
{
    // Must come before the pixmap below is loaded from its resource path; without it the picture
    // label would stay empty.
    InitAboutResources();
    setObjectName(QStringLiteral("AboutDialog"));
    setWindowTitle(QStringLiteral("バージョン情報"));

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("AboutPicture"));
    // Fits the picture into a 96 by 96 box while keeping its proportions, so a non-square picture
    // is not distorted.
    picture->setPixmap(QPixmap(QStringLiteral(":/kalvora/kalvora.png"))
                           .scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    auto* titleLabel = new QLabel(title, this);
    titleLabel->setObjectName(QStringLiteral("AboutTitle"));
    QFont bold = titleLabel->font();
    bold.setBold(true);
    // One and a half times the label's own size; for example, a 9 point font becomes 13.5 points.
    bold.setPointSizeF(bold.pointSizeF() * 1.5);
    titleLabel->setFont(bold);
    const std::string version = ProgramVersion();
    auto* versionLabel = new QLabel(QString::fromStdString(VersionLabel(version)), this);
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    auto* detail = new QLabel(QStringLiteral("Qt %1").arg(QString::fromLatin1(qVersion())), this);
    detail->setObjectName(QStringLiteral("VersionDetail"));
    // Selectable so that the user can copy the Qt version text.
    detail->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* note = new QLabel(QStringLiteral("外皮平均熱貫流率 UA・平均日射熱取得率 ηAC / ηAH の計算"), this);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* texts = new QVBoxLayout;
    texts->addWidget(titleLabel);
    texts->addWidget(versionLabel);
    texts->addWidget(detail);
    texts->addSpacing(8);
    texts->addWidget(note);
    texts->addStretch();
    auto* row = new QHBoxLayout;
    row->addWidget(picture, 0, Qt::AlignTop);
    row->addSpacing(12);
    row->addLayout(texts, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(buttons);
}

} // namespace kalvora::app
