#pragma once

#include "report/EnergySavingInstructions.h"

#include "widgets/TextInputs.h"

#include <QDialog>

class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPainter;
class QPlainTextEdit;
class QPagedPaintDevice;

namespace kalvora {
class TAppData;
class TCompanyInfo;
} // namespace kalvora

namespace kalvora::app {

// The explanatory document on the building's conformity: edited here, kept in the building file's
// company information, printed or written to PDF as one A4 page. The architect fields confirmed
// with OK become the defaults for the next building.
class TEnergySavingInstructionsDialog : public QDialog {
    Q_OBJECT
public:
    // `companyInfo` may be null (then only the architect fields are edited).
    TEnergySavingInstructionsDialog(TCompanyInfo* companyInfo, TAppData& appData, bool isSuccess,
                                    QWidget* parent = nullptr);

    // The building's site, printed as 所在地 while that field is left empty (shown there greyed).
    void SetSiteAddress(const QString& site);

    // The document as the fields hold it now.
    TEnergySavingInstructions Document() const;
    bool IsSuccess() const;

    void Preview();
    void SavePdf();
    bool WritePdf(const QString& fileName);

    QLineEdit* HomeownerEdit = nullptr;
    QDateEdit* HomeDateEdit = nullptr;
    QLineEdit* HomeAddressEdit = nullptr;
    QPlainTextEdit* HomeMeasureNoteMemo = nullptr;
    QPlainTextEdit* HomeNoteMemo = nullptr;
    TArchitectInputs Architect;
    QButtonGroup* SuccessRadio = nullptr;

protected:
    void accept() override;

private:
    void Load(const TEnergySavingInstructions& document);

    TCompanyInfo* FCompanyInfo;
    TAppData& FAppData;
    QString FSiteAddress;
};

// Draws the document's page onto a printer or a PDF writer (print preview, printing, PDF).
void PaintInstructions(QPainter& painter, QPagedPaintDevice& device, const TEnergySavingInstructions& document);

} // namespace kalvora::app
