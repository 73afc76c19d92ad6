/*
 * Draws one icon per part kind, a rounded tile in the kind's colour with a single white character,
 * at 16, 24 and 32 pixels, and keeps each icon in a process-wide cache keyed by the kind's integer
 * value. The cache is emptied by a Qt post routine when the application object is destroyed.
 */
#include "tree/PartKindIcon.h"

#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace kalvora::app {

namespace {

struct TKindLook {
    const char* glyph;
    QRgb colour;
};

// Every listed kind has its own glyph and colour; a value outside the enumeration gets a black
// tile with "?".
TKindLook LookOf(TPartKindType kind)
{
    switch (kind) {
    case TPartKindType::pkBuilding: return {"住", 0x3a6ea5};
    case TPartKindType::pkPartGroup: return {"群", 0x7f8c8d};
    case TPartKindType::pkWall: return {"壁", 0xb5651d};
    case TPartKindType::pkWindow: return {"窓", 0x2e86c1};
    case TPartKindType::pkDoor: return {"扉", 0x8e5a2b};
    case TPartKindType::pkCeiling: return {"天", 0x6c8ebf};
    case TPartKindType::pkRoof: return {"屋", 0xa93226};
    case TPartKindType::pkFloor: return {"床", 0x9a7d0a};
    case TPartKindType::pkUnfloor: return {"基", 0x616a6b};
    case TPartKindType::pkWindowGlass: return {"硝", 0x48c9b0};
    case TPartKindType::pkLineHeatTransfer: return {"橋", 0xd35400};
    case TPartKindType::pkUnfloorOuter: return {"周", 0x566573};
    case TPartKindType::pkUnfloorWall: return {"礎", 0x884ea0};
    }
    return {"?", 0x000000};
}

QPixmap Tile(const TKindLook& look, int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(look.colour));
    // The half-pixel inset keeps the antialiased edge inside the pixmap; for size 16 the corner
    // radius is 3.2 and the glyph is 12 pixels high (16 * 3 / 4).
    painter.drawRoundedRect(QRectF(0.5, 0.5, size - 1, size - 1), size / 5.0, size / 5.0);
    QFont font = painter.font();
    font.setPixelSize(size * 3 / 4);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, size, size), Qt::AlignCenter, QString::fromUtf8(look.glyph));
    return pixmap;
}

QHash<int, QIcon>& IconCache()
{
    static QHash<int, QIcon> cache;
    return cache;
}

// Pixmaps must not outlive the application object.
void ClearIconCache()
{
    IconCache().clear();
}

} // namespace

QIcon PartKindIcon(TPartKindType kind)
{
    QHash<int, QIcon>& cache = IconCache();
    // Only the first call finds the cache empty, because it inserts an icon before returning, so
    // the clearing routine is registered once.
    if (cache.isEmpty())
        qAddPostRoutine(ClearIconCache);
    const int key = static_cast<int>(kind);
    auto found = cache.find(key);
    if (found != cache.end())
        return *found;
    QIcon icon;
    // QIcon picks among the three pixmaps for the size a view asks for.
    for (int size : {16, 24, 32})
        icon.addPixmap(Tile(LookOf(kind), size));
    cache.insert(key, icon);
    return icon;
}

} // namespace kalvora::app
