#pragma once

#include <QString>

namespace kalvora {
class TBasePart;
}

namespace kalvora::app {

// A read-only description of a part for the right-hand pane: its kind, title, group, orientation,
// construction and the areas and lengths the model derives from its inputs. A formula that does
// not evaluate shows the model's own message in place of the value.
QString PartSummaryHtml(const TBasePart& part);

} // namespace kalvora::app
