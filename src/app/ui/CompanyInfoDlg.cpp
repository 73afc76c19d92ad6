/*
 * Edits a TCompanyInfo record of company, architect, office and owner details. The constructor
 * builds four group boxes and fills them through Show. Show and ApplyTo both walk EditBindings,
 * which pairs each line edit with the member it mirrors. The two combo boxes and the note memo are
 * handled one by one after that walk. TakeDefaults first collects the current entries, then lets
 * TakeCompanyDefaults overwrite them from the settings before showing the result. The caller reads
 * the edits back with ApplyTo and asks IsStoreDefaults whether to keep them as defaults too.
 */
#include "ui/CompanyInfoDlg.h"

#include "ui/TextInputs.h"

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

// Interprets the std::string as UTF-8, as QString::fromStdString does.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

} // namespace

// The single table of line edits and their string members, so that Show and ApplyTo can't drift
// apart. The 15 in the return type must equal the number of entries. A new line-edit field needs
// an entry here and a matching count.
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
        {ArchitectNameEdit, &TCompanyInfo::ArchitectName},
        {ArchitectRegistEdit, &TCompanyInfo::ArchitectRegist},
        {ArchitectNumberEdit, &TCompanyInfo::ArchitectNumber},
        {ArchitectOfficeEdit, &TCompanyInfo::ArchitectOffice},
        {ArchitectOfficeAddressEdit, &TCompanyInfo::ArchitectOfficeAddress},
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

    // Grid layout: the company box spans rows 0–1 of column 0. The architect and office boxes sit
    // at rows 0 and 1 of column 1. The owner box fills row 2 across both columns.
    auto* columns = new QGridLayout;
    auto* company = new QGroupBox(QStringLiteral("会社"), this);
    auto* companyForm = new QFormLayout(company);
    CompanyEdit = MakeLineEdit("CompanyEdit", company);
    companyForm->addRow(QStringLiteral("会社名"), CompanyEdit);
    CompanyNumberEdit = MakeLineEdit("CompanyNumberEdit", company);
    companyForm->addRow(QStringLiteral("会員ナンバー"), CompanyNumberEdit);
    DepartmentEdit = MakeLineEdit("DepartmentEdit", company);
    companyForm->addRow(QStringLiteral("部署名"), DepartmentEdit);
    PersonEdit = MakeLineEdit("PersonEdit", company);
    companyForm->addRow(QStringLiteral("担当者"), PersonEdit);
    EmailEdit = MakeLineEdit("EmailEdit", company);
    companyForm->addRow(QStringLiteral("メール"), EmailEdit);
    ZipEdit = MakeLineEdit("ZipEdit", company);
    ZipEdit->setMaximumWidth(110);
    companyForm->addRow(QStringLiteral("郵便番号"), ZipEdit);
    AddressEdit = MakeLineEdit("AddressEdit", company);
    companyForm->addRow(QStringLiteral("住所"), AddressEdit);
    TelEdit = MakeLineEdit("TelEdit", company);
    TelEdit->setMaximumWidth(160);
    companyForm->addRow(QStringLiteral("電話番号"), TelEdit);
    NoteMemo = new QPlainTextEdit(company);
    NoteMemo->setObjectName(QStringLiteral("NoteMemo"));
    // Tab moves focus to the next field instead of typing a tab character into the note.
    NoteMemo->setTabChangesFocus(true);
    NoteMemo->setFixedHeight(64);
    companyForm->addRow(QStringLiteral("備考"), NoteMemo);
    columns->addWidget(company, 0, 0, 2, 1);

    auto* architect = new QGroupBox(QStringLiteral("建築士"), this);
    auto* architectForm = new QFormLayout(architect);
    ArchitectNameEdit = MakeLineEdit("ArchitectNameEdit", architect);
    architectForm->addRow(QStringLiteral("氏名"), ArchitectNameEdit);
    ArchitectCombo = MakeGradeCombo("ArchitectCombo", architect);
    architectForm->addRow(QStringLiteral("資格"),
                          MakeRow(architect, {ArchitectCombo, new QLabel(QStringLiteral("建築士"))}));
    ArchitectRegistEdit = MakeLineEdit("ArchitectRegistEdit", architect);
    ArchitectRegistEdit->setPlaceholderText(QStringLiteral("大臣 / 知事"));
    ArchitectNumberEdit = MakeLineEdit("ArchitectNumberEdit", architect);
    ArchitectNumberEdit->setMaximumWidth(110);
    architectForm->addRow(QStringLiteral("登録"),
                          MakeRow(architect, {ArchitectRegistEdit, new QLabel(QStringLiteral("登録 第")),
                                              ArchitectNumberEdit, new QLabel(QStringLiteral("号"))}));
    columns->addWidget(architect, 0, 1);

    auto* office = new QGroupBox(QStringLiteral("建築士事務所"), this);
    auto* officeForm = new QFormLayout(office);
    ArchitectOfficeEdit = MakeLineEdit("ArchitectOfficeEdit", office);
    officeForm->addRow(QStringLiteral("名称"), ArchitectOfficeEdit);
    ArchitectOfficeAddressEdit = MakeLineEdit("ArchitectOfficeAddressEdit", office);
    officeForm->addRow(QStringLiteral("所在地"), ArchitectOfficeAddressEdit);
    ArchitectOfficeClassificationCombo = MakeGradeCombo("ArchitectOfficeClassificationCombo", office);
    officeForm->addRow(QStringLiteral("区分"), MakeRow(office, {ArchitectOfficeClassificationCombo,
                                                                 new QLabel(QStringLiteral("建築士事務所"))}));
    columns->addWidget(office, 1, 1);

    auto* owner = new QGroupBox(QStringLiteral("建築主・建築物"), this);
    auto* ownerForm = new QFormLayout(owner);
    HomeownerEdit = MakeLineEdit("HomeownerEdit", owner);
    ownerForm->addRow(QStringLiteral("建築主"), MakeRow(owner, {HomeownerEdit, new QLabel(QStringLiteral("様"))}, false));
    HomeAddressEdit = MakeLineEdit("HomeAddressEdit", owner);
    ownerForm->addRow(QStringLiteral("建築物の所在地"), HomeAddressEdit);
    columns->addWidget(owner, 2, 0, 1, 2);
    columns->setColumnStretch(0, 1);
    columns->setColumnStretch(1, 1);
    layout->addLayout(columns);

    StoreDefaultsCheck = new QCheckBox(QStringLiteral("会社・建築士の情報を新しい建物の既定値としても保存する"), this);
    StoreDefaultsCheck->setObjectName(QStringLiteral("StoreDefaultsCheck"));
    layout->addWidget(StoreDefaultsCheck);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("キャンセル"));
    // ResetRole keeps the button apart from OK and Cancel. Clicking it changes only the widgets,
    // not the record the dialog was built from.
    auto* defaults = buttons->addButton(QStringLiteral("既定値を入れる(&D)"), QDialogButtonBox::ResetRole);
    defaults->setObjectName(QStringLiteral("TakeDefaultsButton"));
    defaults->setToolTip(QStringLiteral("会社・建築士の欄に、新しい建物の既定値を入れます"));
    connect(defaults, &QPushButton::clicked, this, &TCompanyInfoDialog::TakeDefaults);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    // Fills the widgets before sizing, so the height taken from sizeHint fits the filled form. The
    // width is set to 760.
    Show(info);
    resize(760, sizeHint().height());
}

// Writes every bound edit, both combos and the note. It doesn't touch the store-defaults check
// box.
void TCompanyInfoDialog::Show(const TCompanyInfo& info)
{
    for (const auto& [edit, field] : EditBindings())
        edit->setText(Q(info.*field));
    // setCurrentText selects the matching combo item. The combos come from MakeGradeCombo, whose
    // editability isn't shown here.
    ArchitectCombo->setCurrentText(Q(info.Architect));
    ArchitectOfficeClassificationCombo->setCurrentText(Q(info.ArchitectOfficeClassification));
    ShowLines(NoteMemo, info.Note);
}

// Starts from a default record, then copies the current entries into it. Any field that
// TakeCompanyDefaults leaves alone is therefore shown back as the user typed it. The change flag
// from ApplyTo is ignored here.
void TCompanyInfoDialog::TakeDefaults()
{
    TCompanyInfo defaults;
    ApplyTo(defaults);
    TakeCompanyDefaults(FSettings, defaults);
    Show(defaults);
}

// Always overwrites every field of info and returns whether any of them differed. Example: the
// stored Company is "A"; typing "A" keeps changed false, while typing "B" sets it true.
bool TCompanyInfoDialog::ApplyTo(TCompanyInfo& info) const
{
    bool changed = false;
    auto take = [&](std::string& field, const QString& text) {
        const std::string value = text.toStdString();
        // Once a field differs, the || skips later comparisons, but each field is still assigned.
        changed = changed || field != value;
        field = value;
    };
    for (const auto& [edit, field] : EditBindings())
        take(info.*field, edit->text());
    take(info.Architect, ArchitectCombo->currentText());
    take(info.ArchitectOfficeClassification, ArchitectOfficeClassificationCombo->currentText());
    std::vector<std::string> note = MemoLines(NoteMemo);
    // The note is compared line by line as a vector, so a change in line order or line count
    // counts as a change.
    changed = changed || note != info.Note;
    info.Note = std::move(note);
    return changed;
}

// Only reports the check box; acting on it is left to the caller.
bool TCompanyInfoDialog::IsStoreDefaults() const
{
    return StoreDefaultsCheck->isChecked();
}

} // namespace kalvora::app
