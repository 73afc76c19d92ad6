#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace kalvora::app {

// A state of the building as undo restores it: its snapshot text (TakeBuildingSnapshot) and the
// path of the selected node (PartPath).
struct TUndoState {
    std::string Snapshot;
    std::vector<int> Selection;
};

// The undo and redo steps of the open document. Each step is one change of the building with its
// caption ("外壁(南) の削除") and the states before and after it. States are kept packed (the
// snapshot text compresses well), and a state that is both the after of one step and the before of
// the next is kept once. The oldest steps fall away beyond the limit.
class TUndoHistory {
public:
    static constexpr int DefaultLimit = 100;

    explicit TUndoHistory(int limit = DefaultLimit) : FLimit(limit) {}

    // Records a change from `before` to `after`. Steps that could be redone are dropped.
    void Push(const QString& caption, const TUndoState& before, const TUndoState& after);
    void Clear();

    bool CanUndo() const { return FDone > 0; }
    bool CanRedo() const { return FDone < static_cast<int>(FSteps.size()); }
    // The caption of the step Undo (Redo) would take back (do again); empty when there is none.
    QString UndoCaption() const;
    QString RedoCaption() const;

    // Takes one step back (forward) and gives the state to restore: the state before (after) that
    // step. Undo followed by Redo leaves the history as it was, so a caller that cannot restore a
    // state steps back over it. Without a step to take, nothing moves and the state is empty.
    TUndoState Undo();
    TUndoState Redo();

    int Count() const { return static_cast<int>(FSteps.size()); }
    int Limit() const { return FLimit; }
    // Bytes held by the packed states, each shared state counted once.
    std::size_t MemoryBytes() const;

private:
    struct TPackedState {
        std::shared_ptr<const QByteArray> Snapshot;
        std::vector<int> Selection;
    };
    struct TStep {
        QString Caption;
        TPackedState Before;
        TPackedState After;
    };

    TPackedState Pack(const TUndoState& state);
    TUndoState Unpack(const TPackedState& state);

    std::vector<TStep> FSteps;
    int FDone = 0; // steps done, i.e. the index of the first step that could be redone
    int FLimit;
    // The current state as last packed or unpacked, to recognise it when the next step begins there.
    std::string FLastText;
    std::shared_ptr<const QByteArray> FLastPacked;
};

} // namespace kalvora::app
