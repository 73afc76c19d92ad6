#include "mainwindow/RecoveryWriter.h"

#include "base/TextFile.h"

#include <QTimer>

#include <exception>
#include <system_error>

namespace kalvora::app {

TRecoveryWriter::TRecoveryWriter(const std::filesystem::path& appDataFolder, std::function<TRecoverySource()> source,
                                 QObject* parent)
    : QObject(parent),
      FFileName(RecoveryFileName(appDataFolder, TProcessIdentity::Current())),
      FSource(std::move(source)),
      FTimer(new QTimer(this))
{
    FTimer->setSingleShot(true);
    FTimer->setInterval(kDelayMs);
    connect(FTimer, &QTimer::timeout, this, [this] {
        if (FIsChanged)
            WriteNow();
    });
}

TRecoveryWriter::~TRecoveryWriter()
{
    Remove();
}

void TRecoveryWriter::DocumentChanged(bool isChanged)
{
    const bool wasChanged = FIsChanged;
    FIsChanged = isChanged;
    if (!isChanged) {
        if (wasChanged || FIsWritten)
            Remove();
        return;
    }
    // The first change of a burst starts the wait; the ones after it are written with it.
    if (!FTimer->isActive())
        FTimer->start();
}

bool TRecoveryWriter::WriteNow()
{
    FTimer->stop();
    // A recovery file is a safety net: a failure to write one must never stop the user's work, and
    // the one written before stays.
    try {
        const TRecoverySource source = FSource();
        // Typing in a frame reports changes that have not reached the document yet: what is
        // written already is not written again.
        const std::string written = PathText(source.Info.FileName) + '\n' + source.DocumentText;
        if (FIsWritten && written == FWritten)
            return true;
        WriteRecoveryFile(FFileName, source.Info, source.DocumentText);
        FWritten = written;
        FIsWritten = true;
        return true;
    } catch (const std::exception& error) {
        emit WriteFailed(QString::fromUtf8(error.what()));
        return false;
    }
}

void TRecoveryWriter::Remove()
{
    FTimer->stop();
    std::error_code ignored;
    std::filesystem::remove(FFileName, ignored);
    FIsWritten = false;
}

} // namespace kalvora::app
