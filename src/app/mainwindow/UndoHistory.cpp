/*
 * Keeps undo steps as compressed snapshot text held through shared pointers. Pack compresses a
 * state only when its text differs from the last text packed or unpacked, so the after state of
 * one step and the before state of the next usually share one buffer. Push drops redo steps and
 * trims the oldest beyond the limit. Undo and Redo move FDone and unpack, which also makes the
 * restored text the last one, so a following Push that begins there reuses its buffer.
 */
#include "mainwindow/UndoHistory.h"

#include <set>

namespace kalvora::app {

TUndoHistory::TPackedState TUndoHistory::Pack(const TUndoState& state)
{
    // Equal text reuses the previous buffer: Push(a, b) then Push(b, c) compresses b once, and
    // both steps point at it.
    if (!FLastPacked || state.Snapshot != FLastText) {
        // Level 1: the text is highly repetitive, so a light compression already gives most of the
        // gain at a fraction of the time of the default level.
        FLastPacked = std::make_shared<const QByteArray>(
            qCompress(reinterpret_cast<const uchar*>(state.Snapshot.data()),
                      static_cast<qsizetype>(state.Snapshot.size()), 1));
        FLastText = state.Snapshot;
    }
    return {FLastPacked, state.Selection};
}

TUndoState TUndoHistory::Unpack(const TPackedState& state)
{
    const QByteArray text = qUncompress(*state.Snapshot);
    // The restored state becomes the last one, so the next change, which starts from it, is not
    // compressed again.
    FLastText.assign(text.constData(), static_cast<std::size_t>(text.size()));
    FLastPacked = state.Snapshot;
    return {FLastText, state.Selection};
}

void TUndoHistory::Push(const QString& caption, const TUndoState& before, const TUndoState& after)
{
    // Steps from FDone on could only be redone, so a new change drops them.
    FSteps.resize(static_cast<std::size_t>(FDone));
    // Before is packed first so that FLastText ends as the after state, ready for the next Push.
    TStep step{caption, Pack(before), {}};
    step.After = Pack(after);
    FSteps.push_back(std::move(step));
    // With limit 100 and 101 steps, the first step is erased and FDone becomes 100.
    if (static_cast<int>(FSteps.size()) > FLimit)
        FSteps.erase(FSteps.begin(), FSteps.end() - FLimit);
    FDone = static_cast<int>(FSteps.size());
}

void TUndoHistory::Clear()
{
    FSteps.clear();
    FDone = 0;
    FLastText.clear();
    FLastPacked.reset();
}

QString TUndoHistory::UndoCaption() const
{
    return CanUndo() ? FSteps[static_cast<std::size_t>(FDone - 1)].Caption : QString();
}

QString TUndoHistory::RedoCaption() const
{
    return CanRedo() ? FSteps[static_cast<std::size_t>(FDone)].Caption : QString();
}

TUndoState TUndoHistory::Undo()
{
    if (!CanUndo())
        return {};
    --FDone;
    return Unpack(FSteps[static_cast<std::size_t>(FDone)].Before);
}

TUndoState TUndoHistory::Redo()
{
    if (!CanRedo())
        return {};
    ++FDone;
    return Unpack(FSteps[static_cast<std::size_t>(FDone - 1)].After);
}

std::size_t TUndoHistory::MemoryBytes() const
{
    // Shared buffers appear in two steps; the set counts each buffer once, and FLastText adds the
    // current text.
    std::set<const QByteArray*> counted;
    std::size_t bytes = FLastText.capacity();
    for (const TStep& step : FSteps) {
        for (const TPackedState* state : {&step.Before, &step.After}) {
            if (counted.insert(state->Snapshot.get()).second)
                bytes += static_cast<std::size_t>(state->Snapshot->size());
        }
    }
    return bytes;
}

} // namespace kalvora::app
