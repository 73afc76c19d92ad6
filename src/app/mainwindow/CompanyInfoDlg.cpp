/*
 * Edits a TCompanyInfo in a dialog. The constructor builds the company, architect and owner groups
 * and then fills them through Show. ApplyTo copies the inputs back and reports whether anything
 * changed, and TakeDefaults passes the current inputs through TakeCompanyDefaults with the
 * settings and shows the result. The table from EditBindings pairs each line input with its string
 * member, so Show and ApplyTo walk the same fifteen pairs; both handle the two grade combo boxes
 * and the note memo separately. Every bound input must exist before Show runs, because the table
 * holds the widget pointers as they are when it is built.
 */
#include "mainwindow/CompanyInfoDlg.h"

#include "widgets/TextInputs.h"

#include "database/AppData.h"
#include "database/CompanyInfo.h"
#include "document/BuildingFile.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <utility>

namespace kalvora::app {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// Built afresh on each call because the widget pointers are set only during construction; a table
// built earlier would hold null pointers. The number of entries must equal the array's declared
// size of 15.
std::array<TCompanyInfoDialog::TBinding, 15> TCompanyInfoDialog::EditBindings() const
{
    return {{
        {CompanyEdit, &TCompanyInfo::Company},
        {CompanyNumberEdit, &TCompanyInfo::CompanyNumber},
        {DepartmentEdit, &TCompanyInfo::Department},
        {PersonEdit, &TCompanyInfo::Person},
        {EmailEdit, &TCompanyInfo::Email},
        {ZipEdit, &TCompanyInfo::Zip},
        {AddressEdit, &TCompanyInfo::Address},
        {TelEdit, &TCompanyInfo::Tel},
        {Architect.Name, &TCompanyInfo::ArchitectName},
        {Architect.Regist, &TCompanyInfo::ArchitectRegist},
        {Architect.Number, &TCompanyInfo::ArchitectNumber},
        {Architect.Office, &TCompanyInfo::ArchitectOffice},
        {Architect.OfficeAddress, &TCompanyInfo::ArchitectOfficeAddress},
        {HomeownerEdit, &TCompanyInfo::Homeowner},
        {HomeAddressEdit, &TCompanyInfo::HomeAddress},
    }};
}

TCompanyInfoDialog::TCompanyInfoDialog(const TCompanyInfo& info, const TAppData& settings, QWidget* parent)
    : QDialog(parent), FSettings(settings)
{
    setObjectName(QStringLiteral("CompanyInfoDialog"));
    setWindowTitle(QStringLiteral("会社・建築士情報"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("この建物ファイルに保存される会社・建築士・建築主の情報です。"), this));

    auto* columns = new QGridLayout;
    auto* company = new QGroupBox(QStringLiteral("会社"), this);
    auto* companyForm = new QFormLayout(company);
    // One row of the company group: object name, caption, the member that receives the new input,
    // and a maximum width, where 0 means no limit.
    struct TRow {
        const char* name;
        const char* caption;
        QLineEdit* TCompanyInfoDialog::*edit;
        int maxWidth;
    };
    const TRow rows[] = {
        {"CompanyEdit", "会社名", &TCompanyInfoDialog::CompanyEdit, 0},
        {"CompanyNumberEdit", "会員ナンバー", &TCompanyInfoDialog::CompanyNumberEdit, 0},
        {"DepartmentEdit", "部署名", &TCompanyInfoDialog::DepartmentEdit, 0},
        {"PersonEdit", "担当者", &TCompanyInfoDialog::PersonEdit, 0},
        {"EmailEdit", "メール", &TCompanyInfoDialog::EmailEdit, 0},
        {"ZipEdit", "郵便番号", &TCompanyInfoDialog::ZipEdit, 110},
        {"AddressEdit", "住所", &TCompanyInfoDialog::AddressEdit, 0},
        {"TelEdit", "電話番号", &TCompanyInfoDialog::TelEdit, 160},
    };
    for (const TRow& row : rows) {
        // Stores the new input in the member named by the pointer-to-member, and keeps a local
        // copy for setting the width and adding the form row.
        QLineEdit* edit = this->*row.edit = MakeLineEdit(row.name, company);
        if (row.maxWidth > 0)
            edit->setMaximumWidth(row.maxWidth);
        companyForm->addRow(QString::fromUtf8(row.caption), edit);
    }
    NoteMemo = MakeMemo("NoteMemo", company, 64);
    companyForm->addRow(QStringLiteral("備考"), NoteMemo);
    // The company group spans rows 0 and 1 of the left column, beside the architect and office
    // groups stacked in the right column; the owner group later spans both columns on row 2.
    columns->addWidget(company, 0, 0, 2, 1);

    Architect = MakeArchitectInputs(this, QStringLiteral("建築士"), QStringLiteral("建築士事務所"));
    columns->addWidget(Architect.ArchitectGroup, 0, 1);
    columns->addWidget(Architect.OfficeGroup, 1, 1);

    auto* owner = new QGroupBox(QStringLiteral("建築主・建築物"), this);
    auto* ownerForm = new QFormLayout(owner);
    HomeownerEdit = MakeLineEdit("HomeownerEdit", owner);
    // The honorific label sits after the owner's name on the same row.
    ownerForm->addRow(QStringLiteral("建築主"), MakeRow(owner, {HomeownerEdit, new QLabel(QStringLiteral("様"))}, false));
    HomeAddressEdit = MakeLineEdit("HomeAddressEdit", owner);
    ownerForm->addRow(QStringLiteral("建築物の所在地"), HomeAddressEdit);
    // Both columns stretch equally, so each group column takes half of the extra width.
    columns->addWidget(owner, 2, 0, 1, 2);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    layout->addLayout(columns);

    StoreDefaultsCheck = new QCheckBox(QStringLiteral("会社・建築士の情報を新しい建物の既定値としても保存する"), this);
    StoreDefaultsCheck->setObjectName(QStringLiteral("StoreDefaultsCheck"));
    layout->addWidget(StoreDefaultsCheck);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    auto* defaults = buttons->addButton(QStringLiteral("既定値を入れる(&D)"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("TakeDefaultsButton"));
    defaults->setToolTip(QStringLiteral("会社・建築士の欄に、新しい建物の既定値を入れます"));
    connect(defaults, &QPushButton::clicked, this, &TCompanyInfoDialog::TakeDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Filling comes last because Show writes through every bound widget pointer, and those are all
    // set by this point.
    Show(info);
    // Width fixed at 900; the height is whatever the layout asks for.
    resize(900, sizeHint().height());
}

void TCompanyInfoDialog::Show(const TCompanyInfo& info)
{
    // Copies each bound string member into its line input, through the same pairs that ApplyTo
    // reads back.
    for (const auto& [edit, field] : EditBindings())
        edit->setText(Q(info.*field));
    Architect.Grade->setCurrentText(Q(info.Architect));
    Architect.OfficeGrade->setCurrentText(Q(info.ArchitectOfficeClassification));
    ShowLines(NoteMemo, info.Note);
}

void TCompanyInfoDialog::TakeDefaults()
{
    // Starts from an empty record filled with the current inputs, so any field that
    // TakeCompanyDefaults does not set keeps what the user typed when it is shown again.
    TCompanyInfo defaults;
    ApplyTo(defaults);
    TakeCompanyDefaults(FSettings, defaults);
    Show(defaults);
}

bool TCompanyInfoDialog::ApplyTo(TCompanyInfo& info) const
{
    bool changed = false;
    // Once a field differs, changed becomes true and stays true, and every field is still written.
    // For example, a stored postcode 1000001 with the same input leaves changed as it was, while
    // an input of 1000002 makes it true.
    auto take = [&](std::string& field, const QString& text) {
        const std::string value = text.toStdString();
        changed = changed || field != value;
        field = value;
    };
    for (const auto& [edit, field] : EditBindings())
        take(info.*field, edit->text());
    take(info.Architect, Architect.Grade->currentText());
    take(info.ArchitectOfficeClassification, Architect.OfficeGrade->currentText());
    // The memo lines are compared as a whole vector, so a different number of lines or any single
    // edited line counts as a change.
    std::vector<std::string> note = MemoLines(NoteMemo);
    changed = changed || note != info.Note;
    info.Note = std::move(note);
    return changed;
}

bool TCompanyInfoDialog::IsStoreDefaults() const
{
    return StoreDefaultsCheck->isChecked();
}

} // namespace kalvora::app
