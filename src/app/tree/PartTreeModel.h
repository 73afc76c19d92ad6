#pragma once

#include "model/PartKind.h"

#include <QAbstractItemModel>

namespace kalvora {
class TBasePart;
class TBuilding;
} // namespace kalvora

namespace kalvora::app {

// The part tree as Qt sees it: one item per node of the building's part tree, bound to that node
// (internal pointer). The building is the single top-level item. The model owns nothing and keeps
// no copy of the tree: every structural change goes through the functions below, which edit the
// part tree and tell the views in the same step.
class TPartTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    static constexpr const char* PartMimeType = "application/x-kalvora-part";

    explicit TPartTreeModel(QObject* parent = nullptr);

    // Shows `building` (not owned; nullptr shows nothing). Views forget every index.
    void SetBuilding(TBuilding* building);
    TBuilding* Building() const { return FBuilding; }

    TBasePart* PartOf(const QModelIndex& index) const;
    // Index of the node bound to `part`; invalid when the part is not in the tree.
    QModelIndex IndexOf(const TBasePart* part) const;
    QModelIndex RootIndex() const;

    // Node text: kind name, the direction of walls, foundation walls and line thermal bridges
    // that face a compass direction, and the title: 外壁(南) [ 1階南面 ].
    static QString NodeText(const TBasePart& part);
    // The same with `title` in place of the part's stored title.
    static QString NodeText(const TBasePart& part, const QString& title);
    // While a title is being typed the node shows it before it is stored; a null part ends that.
    void SetEditedTitle(const TBasePart* part, const QString& title);
    // Tells the views that the node's text may have changed.
    void RefreshNode(const QModelIndex& index);

    // Adds a part of `kind` beside or below the node `selected` (see AddsAsSibling); returns the
    // new node. A new wall or roof takes the building's ventilation-layer default.
    QModelIndex AddPart(const QModelIndex& selected, TPartKindType kind);
    // A deep copy of the node's part appended after the last child of the same owner.
    QModelIndex CopyPart(const QModelIndex& index);
    // Removes the node and frees its part with everything below it.
    void DeletePart(const QModelIndex& index);
    // Swaps the node with its previous (next) sibling; false when it is already first (last).
    bool MovePartUp(const QModelIndex& index);
    bool MovePartDown(const QModelIndex& index);
    // Whether `dragged` may be dropped onto `target`, and the drop itself: the part becomes the
    // target's last child; an envelope part dropped onto an envelope part takes its direction.
    bool CanDropPart(const QModelIndex& dragged, const QModelIndex& target) const;
    QModelIndex DropPart(const QModelIndex& dragged, const QModelIndex& target);

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    Qt::DropActions supportedDropActions() const override;
    Qt::DropActions supportedDragActions() const override;
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QModelIndexList& indexes) const override;
    bool canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                         const QModelIndex& parent) const override;
    bool dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                      const QModelIndex& parent) override;

signals:
    // A drop moved a part (the main window marks the document changed and selects it).
    void PartDropped(const QModelIndex& index);

private:
    QModelIndex IndexFor(TBasePart* part) const;
    QModelIndex DraggedIndex(const QMimeData* data) const;

    TBuilding* FBuilding = nullptr;
    const TBasePart* FEditedPart = nullptr;
    QString FEditedTitle;
};

} // namespace kalvora::app
