#pragma once

#include <QDialog>

namespace kalvora::app {

// "バージョン情報": the program's title, its version label (VersionLabel), the Qt it runs on, and
// its icon.
class TAboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit TAboutDialog(const QString& title, QWidget* parent = nullptr);
};

} // namespace kalvora::app
