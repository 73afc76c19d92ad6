#pragma once

#include "document/RecoveryFile.h"

#include <QObject>

#include <filesystem>
#include <functional>
#include <string>

class QTimer;

namespace kalvora::app {

// What the recovery file of the open document holds: the document text and where it came from.
struct TRecoverySource {
    TRecoveryInfo Info;
    std::string DocumentText;
};

// Keeps the open document's unsaved state in this program's recovery file: a change starts a
// short wait, after which the document is written (so a burst of edits costs one write); a
// document with nothing unsaved has no recovery file. The file goes when the program ends in
// order; only a crash or a kill leaves it behind for the next start.
class TRecoveryWriter : public QObject {
    Q_OBJECT
public:
    // How long a change waits before it is written.
    static constexpr int kDelayMs = 2000;

    TRecoveryWriter(const std::filesystem::path& appDataFolder, std::function<TRecoverySource()> source,
                    QObject* parent = nullptr);
    ~TRecoveryWriter() override;

    // The document has unsaved changes (a write is due within the delay) or has none (the file goes).
    void DocumentChanged(bool isChanged);
    // Writes at once (a restored document is safe again before the first edit). False when the
    // write failed; the previous recovery file is then kept.
    bool WriteNow();
    void Remove();

    const std::filesystem::path& FileName() const { return FFileName; }

signals:
    // A write failed (a full disk, a folder without access); the text says why.
    void WriteFailed(const QString& message);

private:
    std::filesystem::path FFileName;
    std::function<TRecoverySource()> FSource;
    QTimer* FTimer = nullptr;
    bool FIsChanged = false;
    bool FIsWritten = false;
    std::string FWritten; // the file name and document text last written
};

} // namespace kalvora::app
