#pragma once

#include "model/PartKind.h"

#include <QIcon>

namespace kalvora::app {

// The tree's picture of a part kind: a coloured tile with the kind's first character.
QIcon PartKindIcon(TPartKindType kind);

} // namespace kalvora::app
