#include "cli/BatchProgress.h"

#include <cstdio>
#include <iostream>
#include <unistd.h>

namespace kalvora::cli {

namespace {

// Columns a line takes on a terminal: the line's Japanese characters are two columns wide.
std::size_t Columns(const std::string& line)
{
    std::size_t columns = 0;
    for (const unsigned char c : line)
        if (c < 0x80)
            columns += 1;
        else if (c >= 0xC0)
            columns += 2;
    return columns;
}

constexpr auto kRedrawInterval = std::chrono::milliseconds(200);

} // namespace

TBatchProgress::TBatchProgress(std::size_t total, bool isQuiet)
    : FIsShown(!isQuiet && total > kProgressThreshold && ::isatty(STDERR_FILENO)), FTotal(total),
      FStart(std::chrono::steady_clock::now())
{
}

TBatchProgress::~TBatchProgress()
{
    Clear();
}

std::string TBatchProgress::Line(std::size_t done, std::size_t total, double seconds)
{
    // Fixed widths, so that each line covers the one before it.
    const int digits = static_cast<int>(std::to_string(total).size());
    char text[96];
    if (seconds > 0)
        std::snprintf(text, sizeof text, "処理中 %*zu/%zu ファイル (%7.1f ファイル/秒)", digits, done, total,
                      static_cast<double>(done) / seconds);
    else
        std::snprintf(text, sizeof text, "処理中 %*zu/%zu ファイル (%7s ファイル/秒)", digits, done, total, "-");
    return text;
}

void TBatchProgress::Draw(std::size_t done)
{
    const auto now = std::chrono::steady_clock::now();
    const std::string line = Line(done, FTotal, std::chrono::duration<double>(now - FStart).count());
    // What the command printed so far comes first on the terminal.
    std::cout.flush();
    std::cerr << '\r' << line << std::flush;
    FColumns = Columns(line);
    FIsOnScreen = true;
    FLastDraw = now;
}

void TBatchProgress::Done(std::size_t done)
{
    FDone = done;
    // A line cleared for other output waits for its turn too, so that output between the files does
    // not make it flicker.
    if (FIsShown && std::chrono::steady_clock::now() - FLastDraw >= kRedrawInterval)
        Draw(done);
}

void TBatchProgress::Clear()
{
    if (!FIsOnScreen)
        return;
    std::cerr << '\r' << std::string(FColumns, ' ') << '\r' << std::flush;
    FIsOnScreen = false;
}

void TBatchProgress::Finish()
{
    if (!FIsShown)
        return;
    Draw(FDone);
    std::cerr << '\n' << std::flush;
    FIsOnScreen = false;
}

} // namespace kalvora::cli
