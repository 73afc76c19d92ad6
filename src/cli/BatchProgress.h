#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace kalvora::cli {

// The progress of a long batch on standard error: files done / total and the rate, redrawn in place
// a few times a second. It is shown only for batches of more than kProgressThreshold files, only
// when standard error is a terminal (never into a pipe or a log file), and not with --quiet.
class TBatchProgress {
public:
    static constexpr std::size_t kProgressThreshold = 200;

    TBatchProgress(std::size_t total, bool isQuiet);
    ~TBatchProgress();
    TBatchProgress(const TBatchProgress&) = delete;
    TBatchProgress& operator=(const TBatchProgress&) = delete;

    // `done` files of the batch are finished.
    void Done(std::size_t done);
    // Takes the line off the terminal before anything else is written there; the next Done draws
    // it again.
    void Clear();
    // The batch is over: the last count stays on the terminal.
    void Finish();

private:
    static std::string Line(std::size_t done, std::size_t total, double seconds);
    void Draw(std::size_t done);

    bool FIsShown = false;
    bool FIsOnScreen = false;
    std::size_t FTotal = 0;
    std::size_t FDone = 0;
    std::size_t FColumns = 0;
    std::chrono::steady_clock::time_point FStart;
    std::chrono::steady_clock::time_point FLastDraw{};
};

} // namespace kalvora::cli
