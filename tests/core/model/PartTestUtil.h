#pragma once

#include "model/BasePart.h"

#include <gtest/gtest.h>

#include <string>

namespace kalvora::test {

// Creates a node of `kind` below `owner` through the part factory and names it.
template <typename T>
T* CreateTitled(TBasePart& owner, TPartKindType kind, const std::string& title = "")
{
    auto* part = dynamic_cast<T*>(owner.CreatePart(kind));
    EXPECT_NE(part, nullptr);
    if (part != nullptr)
        part->Title = title;
    return part;
}

// The message of the EPartError that `f` throws; checks that it names `expectedPart`.
template <typename F>
std::string PartErrorOf(F f, const TBasePart* expectedPart)
{
    try {
        f();
    } catch (const EPartError& e) {
        EXPECT_EQ(e.Part, expectedPart);
        return e.what();
    }
    ADD_FAILURE() << "no EPartError";
    return {};
}

} // namespace kalvora::test
