/*
 * Presents the building's part tree to Qt views: each index carries its TBasePart pointer, its row
 * is the part's position in its owner's list, and the building is the only top-level row.
 * Structural edits (add, copy, delete, move, drop) change the part tree between the matching begin
 * and end notifications so views stay in step. A drag carries the part's address as text, which
 * becomes an index again only after a search of the tree has found it. While a title is being
 * typed, the typed text replaces the stored title for that node.
 */
#include "tree/PartTreeModel.h"

#include "tree/PartKindIcon.h"
#include "tree/PartTreeRules.h"

#include "model/Building.h"
#include "model/Part.h"

#include <QMimeData>

namespace kalvora::app {

namespace {

// Depth-first search for `wanted` below `node`; the search validates a pointer that came from
// outside the model (an error's part, a drag) before it is ever dereferenced.
bool Contains(const TBasePart& node, const TBasePart* wanted)
{
    if (&node == wanted)
        return true;
    for (const auto& child : node.PartList) {
        if (Contains(*child, wanted))
            return true;
    }
    return false;
}

// Walks up the Owner chain from node, so a node counts as inside itself.
bool IsInside(const TBasePart* node, const TBasePart* ancestor)
{
    for (; node; node = node->Owner) {
        if (node == ancestor)
            return true;
    }
    return false;
}

} // namespace

TPartTreeModel::TPartTreeModel(QObject* parent) : QAbstractItemModel(parent) {}

void TPartTreeModel::SetBuilding(TBuilding* building)
{
    beginResetModel();
    FBuilding = building;
    FEditedPart = nullptr;
    endResetModel();
}

TBasePart* TPartTreeModel::PartOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<TBasePart*>(index.internalPointer()) : nullptr;
}

QModelIndex TPartTreeModel::RootIndex() const
{
    // Row 0 under the invalid parent, matching rowCount's single top-level row.
    return FBuilding ? createIndex(0, 0, static_cast<TBasePart*>(FBuilding)) : QModelIndex();
}

// Assumes the part is in the tree; IndexOf is the checked form. The building, having no owner, is
// row 0; any other part takes its position in its owner's list.
QModelIndex TPartTreeModel::IndexFor(TBasePart* part) const
{
    if (!part)
        return {};
    if (!part->Owner)
        return createIndex(0, 0, part);
    return createIndex(part->Owner->IndexOf(part), 0, part);
}

QModelIndex TPartTreeModel::IndexOf(const TBasePart* part) const
{
    // Contains walks the whole tree, so the cost grows with the number of parts; a part outside
    // the tree gives an invalid index.
    if (!FBuilding || !part || !Contains(*FBuilding, part))
        return {};
    return IndexFor(const_cast<TBasePart*>(part));
}

QString TPartTreeModel::NodeText(const TBasePart& part)
{
    return NodeText(part, QString::fromStdString(part.Title));
}

void TPartTreeModel::SetEditedTitle(const TBasePart* part, const QString& title)
{
    const TBasePart* previous = FEditedPart;
    FEditedPart = part;
    FEditedTitle = title;
    // Both the previously edited node and the new one are refreshed, so the old node goes back to
    // its stored title; a null pointer yields an invalid index and is skipped.
    for (const TBasePart* changed : {previous, part}) {
        if (const QModelIndex index = IndexOf(changed); index.isValid())
            emit dataChanged(index, index, {Qt::DisplayRole});
    }
}

QString TPartTreeModel::NodeText(const TBasePart& part, const QString& title)
{
    QString text = QString::fromStdString(GetPartKindName(part.PartKind));
    // Only general walls, general foundation walls and line thermal bridges show a direction, and
    // they are read as TPart below to get it.
    const bool facesDirection =
        ((part.PartKind == TPartKindType::pkWall || part.PartKind == TPartKindType::pkUnfloorWall) &&
         dynamic_cast<const TGeneralPart*>(&part)) ||
        dynamic_cast<const TLineHeatTransferPart*>(&part);
    if (facesDirection) {
        const TDirectionType direction = static_cast<const TPart&>(part).Direction();
        // A horizontal direction is left out, so such a node shows only its kind name and title.
        if (direction != TDirectionType::dtHorizontal)
            text += QStringLiteral("(") + QString::fromStdString(GetDirectionName(direction)) + QStringLiteral(")");
    }
    // An empty title adds nothing, leaving the kind name and any direction.
    if (!title.isEmpty())
        text += QStringLiteral(" [ ") + title + QStringLiteral(" ]");
    return text;
}

void TPartTreeModel::RefreshNode(const QModelIndex& index)
{
    if (index.isValid())
        emit dataChanged(index, index, {Qt::DisplayRole});
}

QModelIndex TPartTreeModel::AddPart(const QModelIndex& selected, TPartKindType kind)
{
    TBasePart* current = PartOf(selected);
    if (!current)
        return {};
    // The kind rules decide whether the new part goes beside the selected node, under its owner,
    // or inside it; the building has no owner, so anything added there goes inside it.
    TBasePart* owner = AddsAsSibling(current->PartKind, kind) && current->Owner ? current->Owner : current;
    const QModelIndex ownerIndex = IndexFor(owner);
    // New parts are appended, so the inserted row is the owner's current count.
    const int row = owner->PartCount();
    beginInsertRows(ownerIndex, row, row);
    TBasePart* part = owner->CreatePart(kind);
    if (auto* general = dynamic_cast<TGeneralPart*>(part); general && FBuilding) {
        if (kind == TPartKindType::pkWall)
            general->IsVentiLayer = FBuilding->IsWallVentiLayer;
        else if (kind == TPartKindType::pkRoof)
            general->IsVentiLayer = FBuilding->IsRoofVentiLayer;
    }
    endInsertRows();
    if (!part)
        return {};
    const QModelIndex added = IndexFor(part);
    if (kind == TPartKindType::pkUnfloorOuter) {
        // A perimeter comes with its four foundation walls.
        beginInsertRows(added, 0, 3);
        for (int i = 0; i < 4; ++i)
            part->CreatePart(TPartKindType::pkUnfloorWall);
        endInsertRows();
    }
    return added;
}

QModelIndex TPartTreeModel::CopyPart(const QModelIndex& index)
{
    TBasePart* source = PartOf(index);
    // The building has no owner and so cannot be copied.
    if (!source || !source->Owner)
        return {};
    TBasePart* owner = source->Owner;
    // The copy goes at the end of the owner's list, not right after the source: with children A,
    // B, C, copying A gives A, B, C, A'.
    const int row = owner->PartCount();
    beginInsertRows(IndexFor(owner), row, row);
    TBasePart* copy = owner->CreatePart(source->PartKind);
    if (copy)
        copy->Assign(*source);
    endInsertRows();
    return IndexFor(copy);
}

void TPartTreeModel::DeletePart(const QModelIndex& index)
{
    TBasePart* part = PartOf(index);
    // The building cannot be deleted.
    if (!part || !part->Owner)
        return;
    beginRemoveRows(index.parent(), index.row(), index.row());
    // Holding the detached part until the function returns frees it and its subtree only after
    // endRemoveRows has told the views.
    std::unique_ptr<TBasePart> removed = part->Owner->DeletePart(part);
    endRemoveRows();
}

bool TPartTreeModel::MovePartUp(const QModelIndex& index)
{
    TBasePart* part = PartOf(index);
    const int row = index.row();
    if (!part || !part->Owner || row == 0)
        return false;
    // Qt counts the destination row before the move: moving row 2 up names destination 1, placing
    // it in front of its previous sibling.
    beginMoveRows(index.parent(), row, row, index.parent(), row - 1);
    part->Owner->MovePart(row, row - 1);
    endMoveRows();
    return true;
}

bool TPartTreeModel::MovePartDown(const QModelIndex& index)
{
    TBasePart* part = PartOf(index);
    const int row = index.row();
    if (!part || !part->Owner || row + 1 >= part->Owner->PartCount())
        return false;
    // The destination must lie past the next sibling: moving row 1 down names destination 3, the
    // slot after row 2, because Qt refuses row + 1 as no move at all.
    beginMoveRows(index.parent(), row, row, index.parent(), row + 2);
    part->Owner->MovePart(row, row + 1);
    endMoveRows();
    return true;
}

bool TPartTreeModel::CanDropPart(const QModelIndex& dragged, const QModelIndex& target) const
{
    const TBasePart* part = PartOf(dragged);
    const TBasePart* onto = PartOf(target);
    if (!part || !onto || !part->Owner)
        return false;
    // A group dropped onto itself or into its own subtree would make the tree a cycle.
    if (IsInside(onto, part))
        return false;
    // AcceptsDrop is told whether the target already owns the part, the case that only reorders.
    return AcceptsDrop(part->PartKind, onto->PartKind, part->Owner == onto);
}

QModelIndex TPartTreeModel::DropPart(const QModelIndex& dragged, const QModelIndex& target)
{
    if (!CanDropPart(dragged, target))
        return {};
    TBasePart* part = PartOf(dragged);
    TBasePart* onto = PartOf(target);
    TBasePart* owner = part->Owner;
    const int row = dragged.row();
    // Dropping a part onto its own owner moves it to the end of the list: with four children,
    // dragging row 1 names destination 4 and calls MovePart(1, 3). A part already last is left
    // alone, since Qt rejects a move onto its own place.
    if (owner == onto) {
        const int last = owner->PartCount() - 1;
        if (row != last) {
            beginMoveRows(target, row, row, target, last + 1);
            owner->MovePart(row, last);
            endMoveRows();
        }
    } else {
        beginMoveRows(dragged.parent(), row, row, target, onto->PartCount());
        // The part is detached, given its new owner and appended to the target; the unique_ptr
        // carries ownership across, so the part is not freed.
        std::unique_ptr<TBasePart> moved = owner->DeletePart(part);
        moved->Owner = onto;
        onto->AddPart(std::move(moved));
        endMoveRows();
    }
    auto* envelope = dynamic_cast<TPart*>(part);
    // Only when both the moved part and the target are envelope parts does the part take the
    // target's direction, which can change its node text, hence the refresh.
    if (const auto* targetPart = dynamic_cast<const TPart*>(onto); envelope && targetPart)
        envelope->SetDirection(targetPart->Direction());
    const QModelIndex moved = IndexFor(part);
    RefreshNode(moved);
    return moved;
}

QModelIndex TPartTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    if (column != 0 || row < 0)
        return {};
    // The building is the only top-level row.
    if (!parent.isValid())
        return row == 0 ? RootIndex() : QModelIndex();
    // The parent index was made by this model, so its internal pointer is a part in the tree.
    const TBasePart* owner = PartOf(parent);
    if (row >= owner->PartCount())
        return {};
    return createIndex(row, 0, owner->GetPart(row));
}

QModelIndex TPartTreeModel::parent(const QModelIndex& child) const
{
    const TBasePart* part = PartOf(child);
    if (!part || !part->Owner)
        return {};
    return IndexFor(part->Owner);
}

int TPartTreeModel::rowCount(const QModelIndex& parent) const
{
    if (!parent.isValid())
        return FBuilding ? 1 : 0;
    if (parent.column() != 0)
        return 0;
    // Only column 0 has children, and any valid column-0 index carries a part.
    return PartOf(parent)->PartCount();
}

int TPartTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant TPartTreeModel::data(const QModelIndex& index, int role) const
{
    const TBasePart* part = PartOf(index);
    if (!part)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    // Display and tooltip both show the node text, with the typed title for the node being
    // renamed.
    case Qt::ToolTipRole: return part == FEditedPart ? NodeText(*part, FEditedTitle) : NodeText(*part);
    case Qt::DecorationRole: return PartKindIcon(part->PartKind);
    default: return {};
    }
}

Qt::ItemFlags TPartTreeModel::flags(const QModelIndex& index) const
{
    const TBasePart* part = PartOf(index);
    if (!part)
        return Qt::NoItemFlags;
    // Every node accepts drops; whether a particular drop is allowed is decided by CanDropPart.
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDropEnabled;
    // The building cannot be dragged; every other node can.
    if (part->Owner)
        flags |= Qt::ItemIsDragEnabled;
    return flags;
}

Qt::DropActions TPartTreeModel::supportedDropActions() const
{
    return Qt::MoveAction;
}

Qt::DropActions TPartTreeModel::supportedDragActions() const
{
    return Qt::MoveAction;
}

QStringList TPartTreeModel::mimeTypes() const
{
    return {QString::fromLatin1(PartMimeType)};
}

QMimeData* TPartTreeModel::mimeData(const QModelIndexList& indexes) const
{
    // Only the first selected index is carried, so a drag moves a single part.
    if (indexes.isEmpty() || !PartOf(indexes.first()))
        return nullptr;
    auto* data = new QMimeData;
    // The address is written as decimal text, which DraggedIndex parses back.
    data->setData(QString::fromLatin1(PartMimeType),
                  QByteArray::number(reinterpret_cast<quintptr>(PartOf(indexes.first()))));
    return data;
}

QModelIndex TPartTreeModel::DraggedIndex(const QMimeData* data) const
{
    if (!data || !data->hasFormat(QString::fromLatin1(PartMimeType)))
        return {};
    bool ok = false;
    const quintptr value = data->data(QString::fromLatin1(PartMimeType)).toULongLong(&ok);
    // A value that fails to parse, or names no part in the current tree, gives an invalid index,
    // which CanDropPart then rejects.
    return ok ? IndexOf(reinterpret_cast<const TBasePart*>(value)) : QModelIndex();
}

bool TPartTreeModel::canDropMimeData(const QMimeData* data, Qt::DropAction action, int row, int,
                                     const QModelIndex& parent) const
{
    // Parts are dropped onto a node, never between nodes.
    return action == Qt::MoveAction && row == -1 && CanDropPart(DraggedIndex(data), parent);
}

bool TPartTreeModel::dropMimeData(const QMimeData* data, Qt::DropAction action, int row, int column,
                                  const QModelIndex& parent)
{
    // The checks run again here because the drop does not rely on an earlier canDropMimeData
    // answer.
    if (!canDropMimeData(data, action, row, column, parent))
        return false;
    const QModelIndex moved = DropPart(DraggedIndex(data), parent);
    // Receivers get the part's new index so the main window can select it.
    emit PartDropped(moved);
    // The move is complete; reporting no drop keeps the view from removing the source row itself.
    return false;
}

} // namespace kalvora::app
