/*
 * Holds four dialogs built around the energy standard results. TPrimaryEnergyDialog shows a link
 * to the web calculation and the values it needs, each with a copy button. TRoomSetDialog edits
 * one room and refuses a floor-area formula that is too long or does not evaluate.
 * TPrimaryEnergyRoomDialog edits a copy of a building's room list, opens TRoomSetDialog for every
 * add or edit, and reads or writes list files. TCalcPdfDialog describes the PDF service and links
 * to it. Shared helpers create link labels and a default close button.
 */
#include "report/PrimaryEnergyDlg.h"

#include "widgets/Prompts.h"

#include "base/DisplayNumber.h"
#include "calc/BuildingCalcText.h"
#include "database/AppData.h"
#include "model/Expression.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <exception>

namespace kalvora::app {

// Passes the address to the desktop's default handler. The function has external linkage, so code
// outside this file can call it too.
void OpenWebPage(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

namespace {

// A link that opens its page, with "コピー" in its context menu.
QLabel* LinkLabel(const QString& url, QWidget* parent)
{
    // The address is HTML-escaped for the shown link and its target, while the copy action below
    // copies the unescaped address.
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), parent);
    link->setObjectName(QStringLiteral("UrlLink"));
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Automatic opening is turned off so that every click goes through OpenWebPage.
    link->setOpenExternalLinks(false);
    QObject::connect(link, &QLabel::linkActivated, link, [](const QString& target) { OpenWebPage(target); });
    // ActionsContextMenu turns the label's actions, here only the copy action, into its
    // right-click menu.
    link->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto* copy = new QAction(QStringLiteral("コピー"), link);
    QObject::connect(copy, &QAction::triggered, link, [url] { QApplication::clipboard()->setText(url); });
    link->addAction(copy);
    return link;
}

QPushButton* CloseButton(QDialog* dialog)
{
    auto* close = new QPushButton(QStringLiteral("閉じる"), dialog);
    close->setObjectName(QStringLiteral("CloseButton"));
    // As the default button it answers Enter, which closes the dialog through reject.
    close->setDefault(true);
    QObject::connect(close, &QPushButton::clicked, dialog, &QDialog::reject);
    return close;
}

} // namespace

// ---- primary energy ---------------------------------------------------------------------------

TPrimaryEnergyDialog::TPrimaryEnergyDialog(const QString& url, QWidget* parent) : QDialog(parent), FUrl(url)
{
    setObjectName(QStringLiteral("PrimaryEnergyDialog"));
    setWindowTitle(QStringLiteral("一次エネルギー消費量"));
    auto* layout = new QVBoxLayout(this);

    auto* web = new QGroupBox(this);
    auto* webLayout = new QVBoxLayout(web);
    webLayout->addWidget(new QLabel(QStringLiteral("一次エネルギー消費量を計算する場合は以下のURLをクリックしてください"), web));
    auto* program = new QLabel(QStringLiteral("エネルギー消費性能計算プログラム（住宅版）"), web);
    program->setStyleSheet(QStringLiteral("font-weight:bold"));
    webLayout->addWidget(program);
    webLayout->addWidget(LinkLabel(url, web));
    auto* note = new QLabel(QStringLiteral("計算Webアプリのホームページを開きます　（URLは変更になる場合があります）"), web);
    note->setStyleSheet(QStringLiteral("color:#555"));
    webLayout->addWidget(note);
    layout->addWidget(web);

    auto* values = new QGroupBox(this);
    auto* grid = new QGridLayout(values);
    const struct {
        const char* caption;
        const char* panel;
        const char* unit;
    } rows[] = {
        {"地域の区分", "RegionText", ""},
        {"外皮面積の合計", "OuterAreaText", "㎡"},
        {"外皮平均熱貫流率（UA値）", "AverageHeatTransferCoefficientText", "W/㎡K"},
        {"冷房期平均日射熱取得率（ηAC値）", "AverageInsolationHeatCoefficientSummerText", ""},
        {"暖房期平均日射熱取得率（ηAH値）", "AverageInsolationHeatCoefficientWinterText", ""},
        {"主たる居室（床面積）", "RoomFloorAreaText", "㎡"},
        {"その他の居室（床面積）", "ELSERoomFloorAreaText", "㎡"},
        {"合計（床面積）", "RoomFloorTotalAreaText", "㎡"},
    };
    // Each entry produces a caption, a sunken right-aligned value panel named like the
    // TBuildingCalcText field it shows, the unit and a copy button.
    int row = 0;
    for (const auto& line : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(line.caption), values), row, 0);
        auto* panel = new QLabel(values);
        panel->setObjectName(QString::fromLatin1(line.panel));
        panel->setFrameShape(QFrame::Panel);
        panel->setFrameShadow(QFrame::Sunken);
        panel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        panel->setMinimumWidth(100);
        panel->setMargin(3);
        panel->setTextInteractionFlags(Qt::TextSelectableByMouse);
        grid->addWidget(panel, row, 1);
        grid->addWidget(new QLabel(QString::fromUtf8(line.unit), values), row, 2);
        auto* copy = new QToolButton(values);
        // The copy button's name is derived from the panel's by replacing "Text"; for example,
        // RegionText gives RegionCopyButton.
        copy->setObjectName(QString::fromLatin1(line.panel).replace(QStringLiteral("Text"), QStringLiteral("CopyButton")));
        copy->setText(QStringLiteral("コピー"));
        copy->setToolTip(QStringLiteral("コピー"));
        copy->setIcon(style()->standardIcon(QStyle::SP_FileDialogContentsView));
        copy->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        // The name points at a string literal, which exists for the whole program. The lambda can
        // therefore keep it after the table goes out of scope.
        const char* name = line.panel;
        connect(copy, &QToolButton::clicked, this, [this, name] { CopyPanel(name); });
        grid->addWidget(copy, row, 3);
        ++row;
    }
    layout->addWidget(values);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CloseButton(this));
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TPrimaryEnergyDialog::SetValues(const TBuildingCalcText& text)
{
    // Pairs each panel name with the text field it shows. The names must match those set in the
    // constructor, because a name without a panel is skipped.
    const std::pair<const char*, const std::string*> values[] = {
        {"RegionText", &text.Region},
        {"OuterAreaText", &text.OuterArea},
        {"AverageHeatTransferCoefficientText", &text.AverageHeatTransferCoefficient},
        {"AverageInsolationHeatCoefficientSummerText", &text.AverageInsolationHeatCoefficientSummer},
        {"AverageInsolationHeatCoefficientWinterText", &text.AverageInsolationHeatCoefficientWinter},
        {"RoomFloorAreaText", &text.RoomFloorArea},
        {"ELSERoomFloorAreaText", &text.ElseRoomFloorArea},
        {"RoomFloorTotalAreaText", &text.RoomFloorTotalArea},
    };
    for (const auto& [name, value] : values)
        if (auto* panel = findChild<QLabel*>(QString::fromLatin1(name)))
            panel->setText(QString::fromStdString(*value));
}

void TPrimaryEnergyDialog::CopyPanel(const char* panelName)
{
    // Copies exactly what the panel shows, so the copy is empty until SetValues has run.
    if (const auto* panel = findChild<QLabel*>(QString::fromLatin1(panelName)))
        QApplication::clipboard()->setText(panel->text());
}

// ---- room entry -------------------------------------------------------------------------------

TRoomSetDialog::TRoomSetDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("RoomSetDialog"));
    setWindowTitle(QStringLiteral("部屋設定"));
    auto* grid = new QGridLayout(this);
    TitleEdit = new QLineEdit(this);
    TitleEdit->setObjectName(QStringLiteral("TitleEdit"));
    auto* titleLabel = new QLabel(QStringLiteral("部屋名(&N)"), this);
    titleLabel->setBuddy(TitleEdit);
    grid->addWidget(titleLabel, 0, 0);
    grid->addWidget(TitleEdit, 0, 1);
    auto* kinds = new QGroupBox(QStringLiteral("種類"), this);
    auto* kindLayout = new QHBoxLayout(kinds);
    KindRadio = new QButtonGroup(this);
    // Button ids equal positions in RoomTypeNames. This is how SetRoom and GetRoom map between
    // room kinds and radio buttons.
    for (int i = 0; i < static_cast<int>(RoomTypeNames.size()); ++i) {
        auto* radio = new QRadioButton(QString::fromUtf8(RoomTypeNames[static_cast<std::size_t>(i)].data(),
                                                         static_cast<int>(RoomTypeNames[static_cast<std::size_t>(i)].size())),
                                       kinds);
        radio->setObjectName(QStringLiteral("KindRadio%1").arg(i));
        KindRadio->addButton(radio, i);
        kindLayout->addWidget(radio);
    }
    // The first kind starts checked, so a new room always has a kind.
    KindRadio->button(0)->setChecked(true);
    grid->addWidget(kinds, 1, 0, 1, 2);
    AreaEdit = new QLineEdit(this);
    AreaEdit->setObjectName(QStringLiteral("AreaEdit"));
    AreaEdit->setToolTip(QStringLiteral("面積は数値だけでなく数式（1+2×3など）も入力できます"));
    AreaEdit->setPlaceholderText(QStringLiteral("例: 3.64*4.55"));
    auto* areaLabel = new QLabel(QStringLiteral("床面積(&A)"), this);
    areaLabel->setBuddy(AreaEdit);
    grid->addWidget(areaLabel, 2, 0);
    auto* areaRow = new QHBoxLayout;
    areaRow->addWidget(AreaEdit);
    areaRow->addWidget(new QLabel(QStringLiteral("㎡"), this));
    grid->addLayout(areaRow, 2, 1);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    grid->addWidget(buttons, 3, 0, 1, 2);
    setMinimumWidth(380);
}

void TRoomSetDialog::SetRoom(const TRoom& room)
{
    TitleEdit->setText(QString::fromStdString(room.Title));
    // The kind's numeric value selects the radio button with that id.
    KindRadio->button(static_cast<int>(room.Kind))->setChecked(true);
    AreaEdit->setText(QString::fromStdString(room.FloorAreaText));
}

void TRoomSetDialog::GetRoom(TRoom& room) const
{
    room.Title = TitleEdit->text().toStdString();
    // checkedId returns -1 when no button is checked, and that case falls back to id 0, the first
    // kind.
    room.Kind = static_cast<TRoomType>(std::max(KindRadio->checkedId(), 0));
    room.FloorAreaText = AreaEdit->text().toStdString();
}

void TRoomSetDialog::accept()
{
    // A formula that does not evaluate is caught here, where it can still be corrected.
    TRoom probe;
    // The entries go into a throw-away room, so an invalid formula never reaches the room being
    // edited.
    GetRoom(probe);
    // A formula the document reader would refuse is refused here, before it reaches a file.
    if (IsFormulaInputTooLong(probe.FloorAreaText, true)) {
        ShowMessage(this, TMessageKind::mkError, QStringLiteral("床面積の") + QString::fromUtf8(kFormulaTooLongMessage));
        AreaEdit->setFocus();
        return;
    }
    try {
        // Evaluating the floor area is the test itself; the value is not used.
        probe.FloorArea();
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        AreaEdit->setFocus();
        return;
    }
    // The dialog closes as Accepted only when both checks pass.
    QDialog::accept();
}

// ---- room list --------------------------------------------------------------------------------

TPrimaryEnergyRoomDialog::TPrimaryEnergyRoomDialog(const TAppData* appData, QWidget* parent)
    : QDialog(parent), FAppData(appData)
{
    setObjectName(QStringLiteral("PrimaryEnergyRoomDialog"));
    setWindowTitle(QStringLiteral("一次エネルギー消費量用部屋設定"));
    resize(520, 440);
    auto* layout = new QHBoxLayout(this);
    FList = new QTreeWidget(this);
    FList->setObjectName(QStringLiteral("RoomListView"));
    FList->setRootIsDecorated(false);
    FList->setHeaderLabels({QStringLiteral("部屋"), QStringLiteral("種類"), QStringLiteral("床面積(㎡)")});
    FList->setColumnWidth(0, 180);
    FList->setColumnWidth(1, 110);
    FList->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    FList->setAlternatingRowColors(true);
    layout->addWidget(FList, 1);

    auto* side = new QVBoxLayout;
    // Creates a side button whose slot may be a member function or a lambda. Auto-default is
    // turned off so that Enter is not taken by these buttons.
    auto button = [&](const char* name, const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setAutoDefault(false);
        connect(b, &QPushButton::clicked, this, slot);
        side->addWidget(b);
        return b;
    };
    button("AddButton", QStringLiteral("追加(&A)"), &TPrimaryEnergyRoomDialog::AddRoom);
    FEditButton = button("EditButton", QStringLiteral("編集(&E)"), &TPrimaryEnergyRoomDialog::EditRoom);
    FDeleteButton = button("DeleteButton", QStringLiteral("削除(&D)"), &TPrimaryEnergyRoomDialog::DeleteRoom);
    side->addSpacing(8);
    FUpButton = button("UpButton", QStringLiteral("↑ 上へ"), [this] { MoveRoom(-1); });
    FDownButton = button("DownButton", QStringLiteral("↓ 下へ"), [this] { MoveRoom(+1); });
    side->addSpacing(8);
    QPushButton* import = button("ImportButton", QStringLiteral("インポート..."), &TPrimaryEnergyRoomDialog::Import);
    import->setToolTip(QStringLiteral("インポート"));
    QPushButton* exportButton =
        button("ExportButton", QStringLiteral("エクスポート..."), &TPrimaryEnergyRoomDialog::Export);
    exportButton->setToolTip(QStringLiteral("エクスポート"));
    side->addStretch();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    side->addWidget(buttons);
    layout->addLayout(side);

    // A double click selects the item first, so EditRoom finds it as the selected row.
    connect(FList, &QTreeWidget::itemDoubleClicked, this, [this] { EditRoom(); });
    connect(FList, &QTreeWidget::itemSelectionChanged, this, &TPrimaryEnergyRoomDialog::UpdateButtons);
    // Called once here so that, with nothing selected yet, the edit, delete and move buttons start
    // disabled.
    UpdateButtons();
}

TPrimaryEnergyRoomDialog::~TPrimaryEnergyRoomDialog() = default;

void TPrimaryEnergyRoomDialog::SetRoomList(const TRoomList& rooms)
{
    // All editing happens on this copy. The building changes only when ApplyTo copies the list
    // back, this time passing the building to CopyRooms.
    FTempList = CopyRooms(rooms, nullptr);
    // The first room is selected if there is one.
    FillList(FTempList.empty() ? -1 : 0);
}

void TPrimaryEnergyRoomDialog::ApplyTo(TBuilding& building) const
{
    building.RoomList = CopyRooms(FTempList, &building);
}

void TPrimaryEnergyRoomDialog::FillList(int selectRow)
{
    // The whole list is rebuilt after every change and the given row is then reselected. A row of
    // -1 or one out of range leaves nothing selected.
    FList->clear();
    for (const auto& room : FTempList) {
        auto* item = new QTreeWidgetItem(FList);
        item->setText(0, QString::fromStdString(room->Title));
        item->setText(1, QString::fromStdString(GetRoomTypeName(room->Kind)));
        item->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
        try {
            // A formula that throws does not stop the loop; only this one row shows the error, and
            // the remaining rooms are still listed.
            item->setText(2, QString::fromStdString(FormatFixed(room->FloorArea(), 2)));
        } catch (const std::exception& error) {
            // Shown where it is, so that it can be corrected with 編集.
            item->setText(2, QStringLiteral("計算式エラー"));
            item->setForeground(2, QColor(0xe0, 0, 0));
            item->setToolTip(2, QString::fromUtf8(error.what()));
        }
    }
    if (selectRow >= 0 && selectRow < FList->topLevelItemCount())
        FList->setCurrentItem(FList->topLevelItem(selectRow));
    UpdateButtons();
}

int TPrimaryEnergyRoomDialog::SelectedRow() const
{
    const QList<QTreeWidgetItem*> selected = FList->selectedItems();
    // Returns the row of the first selected item, or -1 when nothing is selected.
    return selected.isEmpty() ? -1 : FList->indexOfTopLevelItem(selected.first());
}

void TPrimaryEnergyRoomDialog::UpdateButtons()
{
    const int row = SelectedRow();
    const bool selected = row >= 0;
    FEditButton->setEnabled(selected);
    FDeleteButton->setEnabled(selected);
    // Up needs a row above and Down a row below, so each is disabled at its end of the list.
    FUpButton->setEnabled(selected && row > 0);
    FDownButton->setEnabled(selected && row + 1 < FList->topLevelItemCount());
}

void TPrimaryEnergyRoomDialog::AddRoom()
{
    TRoomSetDialog dialog(this);
    // Cancelling adds nothing. An accepted room goes to the end of the list and becomes the
    // selection.
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    auto room = std::make_unique<TRoom>();
    dialog.GetRoom(*room);
    FTempList.push_back(std::move(room));
    FillList(static_cast<int>(FTempList.size()) - 1);
}

void TPrimaryEnergyRoomDialog::EditRoom()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    TRoomSetDialog dialog(this);
    // The room in the copy is overwritten only after the dialog is accepted, so Cancel leaves it
    // untouched.
    dialog.SetRoom(*FTempList[static_cast<std::size_t>(row)]);
    if (Prompts().Exec(dialog) != QDialog::Accepted)
        return;
    dialog.GetRoom(*FTempList[static_cast<std::size_t>(row)]);
    FillList(row);
}

void TPrimaryEnergyRoomDialog::DeleteRoom()
{
    const int row = SelectedRow();
    if (row < 0)
        return;
    FTempList.erase(FTempList.begin() + row);
    // Selects the row that took the deleted one's place, or the new last row. Deleting row 2 of
    // three selects row 1, and deleting the only room gives -1, so nothing is selected.
    FillList(std::min(row, static_cast<int>(FTempList.size()) - 1));
}

void TPrimaryEnergyRoomDialog::MoveRoom(int step)
{
    const int row = SelectedRow();
    const int other = row + step;
    // A move past either end, or with nothing selected, is ignored.
    if (row < 0 || other < 0 || other >= static_cast<int>(FTempList.size()))
        return;
    // Swapping the owning pointers moves rooms without copying them, and the selection follows the
    // moved room.
    std::swap(FTempList[static_cast<std::size_t>(row)], FTempList[static_cast<std::size_t>(other)]);
    FillList(other);
}

QString TPrimaryEnergyRoomDialog::Folder() const
{
    // Without app data, the file dialogs open with no starting folder.
    return FAppData ? QString::fromStdString(FAppData->DataFilePath) : QString();
}

void TPrimaryEnergyRoomDialog::Import()
{
    const QString fileName =
        Prompts().OpenFileName(this, Folder(), QString(), QStringLiteral("インポートファイル(*.txt) (*.txt)"));
    // An empty name leaves the list unchanged.
    if (!fileName.isEmpty())
        ImportFile(fileName);
}

bool TPrimaryEnergyRoomDialog::ImportFile(const QString& fileName)
{
    TRoomListImport read;
    try {
        read = ReadRoomListFile(std::filesystem::path(fileName.toStdString()));
    } catch (const std::exception& error) {
        // An unreadable file leaves the list as it was.
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
    // A file that was read replaces the list even when it reports an error. The rooms it did
    // return are kept and shown, and the function then shows the message and returns false.
    FTempList = std::move(read.Rooms);
    FillList(FTempList.empty() ? -1 : 0);
    if (!read.Error.empty()) {
        ShowMessage(this, TMessageKind::mkError, QString::fromStdString(read.Error));
        return false;
    }
    return true;
}

void TPrimaryEnergyRoomDialog::Export()
{
    const QString fileName = Prompts().SaveFileName(this, Folder(), QString(),
                                                    QStringLiteral("エクスポートファイル(*.txt) (*.txt)"),
                                                    QStringLiteral("txt"));
    if (!fileName.isEmpty())
        ExportFile(fileName);
}

bool TPrimaryEnergyRoomDialog::ExportFile(const QString& fileName)
{
    try {
        // Writes the working copy, including edits not yet applied to the building.
        WriteRoomListFile(std::filesystem::path(fileName.toStdString()), FTempList);
        return true;
    } catch (const std::exception& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromUtf8(error.what()));
        return false;
    }
}

// ---- PDF service ------------------------------------------------------------------------------

TCalcPdfDialog::TCalcPdfDialog(const QString& url, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("CalcPdfDialog"));
    setWindowTitle(QStringLiteral("計算書PDF作成サービス"));
    auto* layout = new QVBoxLayout(this);
    auto* text = new QPlainTextEdit(this);
    text->setObjectName(QStringLiteral("InformationText"));
    text->setReadOnly(true);
    // The program prints the detailed calculation itself; the service is an offer beside it.
    text->setPlainText(QStringLiteral("カルボラでは外皮平均熱貫流率などの計算と、詳細な計算過程を示す\n"
                                      "計算書の印刷・PDF保存を無料で行えます。\n"
                                      "（結果画面の「計算書(詳細)」から「印刷プレビュー」または「PDF」）\n"
                                      "\n"
                                      "計算書PDFの作成をご依頼いただくこともできます。\n"
                                      "ご希望の場合は以下の「計算書PDFホームページ」ボタンをクリック\n"
                                      "して、ホームページをご参照ください。\n"
                                      "ホームページにお申し込み方法などが記載されています。"));
    // Lines are not wrapped, so the minimum size below must fit each line.
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    const QFontMetrics metrics(text->font());
    // The width is the measured width of the third line plus 40 for margins and frame. The height
    // is nine line spacings plus 16, one line more than the eight lines of text.
    text->setMinimumSize(metrics.horizontalAdvance(QStringLiteral("（結果画面の「計算書(詳細)」から「印刷プレビュー」または「PDF」）")) + 40,
                         metrics.lineSpacing() * 9 + 16);
    layout->addWidget(text);
    // The link and the button below open the same address.
    layout->addWidget(LinkLabel(url, this));
    auto* buttons = new QHBoxLayout;
    auto* page = new QPushButton(QStringLiteral("計算書PDFホームページ"), this);
    page->setObjectName(QStringLiteral("PdfPageButton"));
    connect(page, &QPushButton::clicked, this, [url] { OpenWebPage(url); });
    buttons->addWidget(page);
    buttons->addStretch();
    buttons->addWidget(CloseButton(this));
    layout->addLayout(buttons);
}

} // namespace kalvora::app
