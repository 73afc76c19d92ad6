#pragma once

#include "widgets/TextInputs.h"

#include <QDialog>

#include <array>
#include <string>
#include <utility>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;

namespace kalvora {
class TAppData;
class TCompanyInfo;
} // namespace kalvora

namespace kalvora::app {

// The company, architect and owner data of the open document (設定 → 会社・建築士情報...). They
// travel in the building file and are saved as they are shown here; the settings hold only the
// defaults a new document starts with, which the dialog can fill in or take over.
class TCompanyInfoDialog : public QDialog {
    Q_OBJECT
public:
    TCompanyInfoDialog(const TCompanyInfo& info, const TAppData& settings, QWidget* parent = nullptr);

    // Writes the inputs into `info`; true when anything differs from what it held.
    bool ApplyTo(TCompanyInfo& info) const;
    // Whether the user asked to keep the inputs as the defaults of new documents.
    bool IsStoreDefaults() const;

    QLineEdit* CompanyEdit = nullptr;
    QLineEdit* CompanyNumberEdit = nullptr;
    QLineEdit* DepartmentEdit = nullptr;
    QLineEdit* PersonEdit = nullptr;
    QLineEdit* EmailEdit = nullptr;
    QLineEdit* ZipEdit = nullptr;
    QLineEdit* AddressEdit = nullptr;
    QLineEdit* TelEdit = nullptr;
    QPlainTextEdit* NoteMemo = nullptr;
    TArchitectInputs Architect;
    QLineEdit* HomeownerEdit = nullptr;
    QLineEdit* HomeAddressEdit = nullptr;
    QCheckBox* StoreDefaultsCheck = nullptr;

private:
    // Each line input and the field of the document it shows.
    using TBinding = std::pair<QLineEdit*, std::string TCompanyInfo::*>;
    std::array<TBinding, 15> EditBindings() const;
    void Show(const TCompanyInfo& info);
    void TakeDefaults();

    const TAppData& FSettings;
};

} // namespace kalvora::app
