/*
 * Builds a scrollable form for the conformity explanation (homeowner, date, site, conformity
 * choice, measures, architect and office fields, remarks) and fills it from LoadInstructions when
 * it opens. Document() reads every field back into one TEnergySavingInstructions value, which the
 * three outputs share: OK passes it to StoreInstructions, while print preview and PDF saving hand
 * it to PaintInstructions. PaintInstructions walks InstructionsPageLines top to bottom on a single
 * page, choosing the font and spacing from each line's style. PDF output is painted into memory
 * and then written through WriteFileAtomically, so an error leaves no partial file from this code.
 */
#include "report/EnergySavingInstructionsDlg.h"

#include "widgets/Prompts.h"
#include "widgets/TextInputs.h"

#include "base/Errors.h"
#include "base/TextFile.h"
#include "database/AppData.h"
#include "database/CompanyInfo.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kalvora::app {

namespace {

// Used as the print job name, the preview title, the PDF title and, with ".pdf" added, the
// suggested file name.
const QString DefaultFileName = QStringLiteral("省エネ基準適合性説明書");

} // namespace

TEnergySavingInstructionsDialog::TEnergySavingInstructionsDialog(TCompanyInfo* companyInfo, TAppData& appData,
                                                                 bool isSuccess, QWidget* parent)
    : QDialog(parent), FCompanyInfo(companyInfo), FAppData(appData)
{
    setObjectName(QStringLiteral("EnergySavingInstructionsDialog"));
    setWindowTitle(QStringLiteral("省エネ基準への適合性に関する説明書"));
    auto* outer = new QVBoxLayout(this);
    auto* scroll = new QScrollArea(this);
    // Lets the form stretch to the scroll area's width; the area scrolls only vertically once the
    // window is too low.
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* body = new QWidget(scroll);
    auto* layout = new QVBoxLayout(body);

    auto* top = new QFormLayout;
    HomeownerEdit = MakeLineEdit("HomeownerEdit", body);
    top->addRow(QStringLiteral("建築主"), MakeRow(body, {HomeownerEdit, new QLabel(QStringLiteral("様"))}, false));
    HomeDateEdit = new QDateEdit(body);
    HomeDateEdit->setObjectName(QStringLiteral("HomeDateEdit"));
    HomeDateEdit->setCalendarPopup(true);
    HomeDateEdit->setDisplayFormat(QStringLiteral("yyyy年M月d日"));
    top->addRow(QStringLiteral("日付"), MakeRow(body, {HomeDateEdit}));
    layout->addLayout(top);

    auto* building = new QGroupBox(QStringLiteral("建築物に関する事項"), body);
    auto* buildingForm = new QFormLayout(building);
    HomeAddressEdit = MakeLineEdit("HomeAddressEdit", building);
    buildingForm->addRow(QStringLiteral("所在地"), HomeAddressEdit);
    auto* success = new QRadioButton(QStringLiteral("適合"));
    success->setObjectName(QStringLiteral("SuccessRadio"));
    auto* notSuccess = new QRadioButton(QStringLiteral("不適合"));
    notSuccess->setObjectName(QStringLiteral("NotSuccessRadio"));
    // Ids 0 for 適合 and 1 for 不適合; Load and IsSuccess both depend on this numbering.
    SuccessRadio = new QButtonGroup(this);
    SuccessRadio->addButton(success, 0);
    SuccessRadio->addButton(notSuccess, 1);
    auto* conformity = new QWidget(building);
    conformity->setObjectName(QStringLiteral("SuccessGroup"));
    auto* conformityLayout = new QHBoxLayout(conformity);
    conformityLayout->setContentsMargins(0, 0, 0, 0);
    conformityLayout->addWidget(success);
    conformityLayout->addWidget(notSuccess);
    conformityLayout->addStretch();
    buildingForm->addRow(QStringLiteral("建築物エネルギー消費性能基準への適合性"), conformity);
    buildingForm->addRow(new QLabel(QStringLiteral("建築物エネルギー消費性能の確保のためにとるべき措置"), building));
    HomeMeasureNoteMemo = MakeMemo("HomeMeasureNoteMemo", building, 80);
    buildingForm->addRow(HomeMeasureNoteMemo);
    layout->addWidget(building);

    // The architect and office groups come from the shared input builder; Load and Document reach
    // their fields through the Architect struct.
    Architect = MakeArchitectInputs(body, QStringLiteral("建築士に関する事項"), QStringLiteral("建築士事務所に関する事項"));
    layout->addWidget(Architect.ArchitectGroup);
    layout->addWidget(Architect.OfficeGroup);

    auto* note = new QGroupBox(QStringLiteral("備考"), body);
    auto* noteLayout = new QVBoxLayout(note);
    HomeNoteMemo = MakeMemo("HomeNoteMemo", note, 70);
    noteLayout->addWidget(HomeNoteMemo);
    layout->addWidget(note);
    layout->addStretch();

    // Without the building's company information there is no owner data to edit.
    for (QWidget* widget : std::initializer_list<QWidget*>{HomeownerEdit, HomeDateEdit, HomeAddressEdit,
                                                           HomeMeasureNoteMemo, HomeNoteMemo})
        widget->setEnabled(companyInfo != nullptr);

    scroll->setWidget(body);
    // Stretch factor 1 gives the scroll area all spare height, so the buttons stay at the bottom.
    outer->addWidget(scroll, 1);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // ActionRole buttons do not close the dialog; preview and PDF use the current, unsaved field
    // contents.
    auto* print = buttons->addButton(QStringLiteral("印刷(&P)..."), QDialogButtonBox::ActionRole);
    print->setObjectName(QStringLiteral("PrintButton"));
    auto* pdf = buttons->addButton(QStringLiteral("PDF保存(&F)..."), QDialogButtonBox::ActionRole);
    pdf->setObjectName(QStringLiteral("PdfButton"));
    connect(print, &QPushButton::clicked, this, &TEnergySavingInstructionsDialog::Preview);
    connect(pdf, &QPushButton::clicked, this, &TEnergySavingInstructionsDialog::SavePdf);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // Runs after every widget exists, because Load writes into each of them.
    Load(LoadInstructions(companyInfo, appData, isSuccess));

    resize(620, 700);
    // A low screen gets a lower dialog; the form scrolls.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // The 40 pixels leave room for the frame. For example, 660 pixels of available height
        // gives 620, so a 700-pixel dialog is cut to 620. Values of 200 or less keep the default
        // size.
        const int available = screen->availableGeometry().height() - 40;
        if (available > 200 && height() > available)
            resize(width(), available);
    }
}

void TEnergySavingInstructionsDialog::Load(const TEnergySavingInstructions& d)
{
    // Exactly one button is always checked after loading, so IsSuccess never sees an unchecked
    // group from here.
    SuccessRadio->button(d.IsSuccess ? 0 : 1)->setChecked(true);
    HomeownerEdit->setText(QString::fromStdString(d.Homeowner));
    // The stored day count is split into calendar fields. Month and day are unsigned in
    // std::chrono, which is why they are cast twice.
    const std::chrono::year_month_day date{d.HomeDate};
    HomeDateEdit->setDate(QDate(static_cast<int>(date.year()), static_cast<int>(static_cast<unsigned>(date.month())),
                                static_cast<int>(static_cast<unsigned>(date.day()))));
    HomeAddressEdit->setText(QString::fromStdString(d.HomeAddress));
    ShowLines(HomeMeasureNoteMemo, d.HomeMeasureNote);
    ShowLines(HomeNoteMemo, d.HomeNote);
    Architect.Name->setText(QString::fromStdString(d.ArchitectName));
    Architect.Grade->setCurrentText(QString::fromStdString(d.Architect));
    Architect.Regist->setText(QString::fromStdString(d.ArchitectRegist));
    Architect.Number->setText(QString::fromStdString(d.ArchitectNumber));
    Architect.Office->setText(QString::fromStdString(d.ArchitectOffice));
    Architect.OfficeAddress->setText(QString::fromStdString(d.ArchitectOfficeAddress));
    Architect.OfficeGrade->setCurrentText(QString::fromStdString(d.ArchitectOfficeClassification));
}

void TEnergySavingInstructionsDialog::SetSiteAddress(const QString& site)
{
    // Kept apart from the edit's text: the placeholder shows greyed only while the field is empty,
    // and Document always passes this value on as SiteAddress.
    FSiteAddress = site;
    HomeAddressEdit->setPlaceholderText(site);
}

bool TEnergySavingInstructionsDialog::IsSuccess() const
{
    // checkedId() is -1 when no button is checked, which counts as not conforming.
    return SuccessRadio->checkedId() == 0;
}

TEnergySavingInstructions TEnergySavingInstructionsDialog::Document() const
{
    TEnergySavingInstructions d;
    d.IsSuccess = IsSuccess();
    d.Homeowner = HomeownerEdit->text().toStdString();
    const QDate date = HomeDateEdit->date();
    // year / int / int builds a year_month_day, which converts to sys_days, the reverse of the
    // split in Load.
    d.HomeDate = std::chrono::sys_days{std::chrono::year{date.year()} / date.month() / date.day()};
    d.HomeAddress = HomeAddressEdit->text().toStdString();
    d.HomeMeasureNote = MemoLines(HomeMeasureNoteMemo);
    d.HomeNote = MemoLines(HomeNoteMemo);
    d.ArchitectName = Architect.Name->text().toStdString();
    d.Architect = Architect.Grade->currentText().toStdString();
    d.ArchitectRegist = Architect.Regist->text().toStdString();
    d.ArchitectNumber = Architect.Number->text().toStdString();
    d.ArchitectOffice = Architect.Office->text().toStdString();
    d.ArchitectOfficeAddress = Architect.OfficeAddress->text().toStdString();
    d.ArchitectOfficeClassification = Architect.OfficeGrade->currentText().toStdString();
    d.SiteAddress = FSiteAddress.toStdString();
    return d;
}

void TEnergySavingInstructionsDialog::accept()
{
    // Stored before the dialog closes, so the caller sees the saved data once exec returns. Cancel
    // goes through reject and stores nothing.
    StoreInstructions(Document(), FCompanyInfo, FAppData);
    QDialog::accept();
}

void TEnergySavingInstructionsDialog::Preview()
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(DefaultFileName);
    QPrintPreviewDialog preview(&printer, this);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    preview.setWindowTitle(DefaultFileName);
    // Taken once, so every repaint the preview requests (zoom, page setup) draws the same content.
    // The lambda holds it by reference, and it lives until this function returns after Exec.
    const TEnergySavingInstructions document = Document();
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&document](QPrinter* target) {
        QPainter painter(target);
        PaintInstructions(painter, *target, document);
    });
    preview.resize(760, 900);
    Prompts().Exec(preview);
}

void TEnergySavingInstructionsDialog::SavePdf()
{
    const QString folder = QString::fromStdString(FAppData.PdfFolder);
    const QString fileName = Prompts().SaveFileName(this, folder, DefaultFileName + QStringLiteral(".pdf"),
                                                    QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    // An empty name means the user cancelled the file prompt.
    if (fileName.isEmpty())
        return;
    // The folder is remembered only after a successful write.
    if (WritePdf(fileName))
        FAppData.PdfFolder = QFileInfo(fileName).absolutePath().toStdString();
}

bool TEnergySavingInstructionsDialog::WritePdf(const QString& fileName)
{
    // Painted into memory first, then written by the program's one rule for files: a read-only
    // file, a folder or a link's target is handled as every other save handles it.
    QPrinter printer(QPrinter::HighResolution);
    // This printer is never printed to; it only supplies the resolution and A4 layout, so the PDF
    // matches the print path.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(QPageSize::A4));
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives in its own block so it is destroyed, finishing the PDF, before the
        // buffer is read below.
        QPdfWriter writer(&buffer);
        writer.setResolution(printer.resolution());
        writer.setPageLayout(printer.pageLayout());
        writer.setTitle(DefaultFileName);
        QPainter painter;
        // If painting cannot start, the user is told and nothing is written.
        if (!painter.begin(&writer)) {
            ShowMessage(this, TMessageKind::mkError, fileName + QStringLiteral("\r\nに書き込めません"));
            return false;
        }
        PaintInstructions(painter, writer, Document());
        painter.end();
    }
    try {
        const QByteArray& pdf = buffer.data();
        // Throws EFileError on failure; the message is shown and false returned, so SavePdf keeps
        // the old folder.
        WriteFileAtomically(std::filesystem::path(fileName.toStdString()),
                            std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())));
    } catch (const EFileError& error) {
        ShowMessage(this, TMessageKind::mkError, QString::fromStdString(error.what()));
        return false;
    }
    return true;
}

void PaintInstructions(QPainter& painter, QPagedPaintDevice& device, const TEnergySavingInstructions& document)
{
    // Pixels per millimetre come from the device's DPI; at 1200 dpi one millimetre is about 47.2
    // pixels.
    const int resolution = device.logicalDpiX();
    const QRectF page = device.pageLayout().paintRectPixels(resolution);
    const qreal mm = resolution / 25.4;
    // The painter's origin is the printable area's corner; the text keeps a further margin.
    const QRectF area(12 * mm, 12 * mm, page.width() - 24 * mm, page.height() - 24 * mm);
    qreal y = area.top();
    // Sets the painter font for the current line; every style calls it, so no font carries over
    // from the previous line.
    auto font = [&](qreal points, bool bold) {
        QFont f(QStringLiteral("Noto Sans CJK JP"));
        f.setPointSizeF(points);
        f.setBold(bold);
        painter.setFont(f);
    };
    for (const TInstructionsLine& line : InstructionsPageLines(document)) {
        const QString text = QString::fromStdString(line.Text);
        // Defaults for plain text: left aligned and wrapping, with 1.5 mm after each line.
        int flags = Qt::TextWordWrap | Qt::AlignLeft;
        qreal before = 0, after = 1.5 * mm;
        switch (line.Style) {
        case TInstructionsLine::lsTitle:
            font(16, true);
            flags = Qt::TextWordWrap | Qt::AlignHCenter;
            after = 10 * mm;
            break;
        case TInstructionsLine::lsDate:
            font(10.5, false);
            // Dates are a single right-aligned line with no wrapping.
            flags = Qt::AlignRight;
            break;
        case TInstructionsLine::lsHeading:
            font(11, true);
            before = 6 * mm;
            after = 3 * mm;
            break;
        case TInstructionsLine::lsCheck:
            font(11, false);
            break;
        case TInstructionsLine::lsText:
            font(10.5, false);
            break;
        }
        y += before;
        // The box runs from the current y to the bottom of the text area, so it shrinks as lines
        // are placed.
        const QRectF box(area.left(), y, area.width(), area.bottom() - y);
        // Measured with the same flags as the drawing. An empty line is measured as a space, so it
        // still moves y down by one line height.
        const QRectF used = painter.boundingRect(box, flags, text.isEmpty() ? QStringLiteral(" ") : text);
        painter.drawText(box, flags, text);
        // Spacing is added below the measured height; for a heading that is 6 mm before plus its
        // text height plus 3 mm after.
        y += used.height() + after;
    }
}

} // namespace kalvora::app
