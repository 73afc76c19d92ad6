#pragma once

#include "search/MaterialReplace.h"

#include <QDialog>

namespace kalvora {
class TAllMaterialDatabase;
class TBuilding;
} // namespace kalvora

namespace kalvora::app {

class TMaterialReplaceForm;

// "置換": chooses a replacement of one material by another in every part of one kind of the open
// building. OK is refused with a message until the choice is complete; the main window then runs
// the replacement, so that the change goes through its document commands.
class TPartReplaceDialog : public QDialog {
    Q_OBJECT
public:
    TPartReplaceDialog(TAllMaterialDatabase& allMaterialDB, const TBuilding& building, QWidget* parent = nullptr);

    TMaterialReplaceSettings Settings() const;
    TMaterialReplaceForm& Form() { return *FForm; }

    void accept() override;

private:
    TMaterialReplaceForm* FForm = nullptr;
};

} // namespace kalvora::app
