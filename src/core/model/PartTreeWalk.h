#pragma once

#include "model/BasePart.h"

#include <type_traits>
#include <vector>

namespace kalvora {

// The one walk over a part tree. Calls visit(node) for every node below `root` (the root itself
// not), depth first: a node, then its children, in list order. `visit` may change a node's fields
// but not the shape of the tree. A template, so that a walk in the calculation's hot path costs no
// more than a loop written out in place.
template <typename Node, typename Visit> void ForEachPartBelow(Node& root, Visit&& visit)
{
    using Child = std::conditional_t<std::is_const_v<Node>, const TBasePart, TBasePart>;
    for (const auto& child : root.PartList) {
        Child& node = *child;
        visit(node);
        ForEachPartBelow(node, visit);
    }
}

// The nodes below `root` in the order ForEachPartBelow visits them.
template <typename Node> std::vector<Node*> PartsDepthFirst(Node& root)
{
    std::vector<Node*> nodes;
    ForEachPartBelow(root, [&nodes](Node& node) { nodes.push_back(&node); });
    return nodes;
}

} // namespace kalvora
