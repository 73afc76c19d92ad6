/*
 * Decides which spaces an opaque part may border for a building form, and builds a roof's
 * sloped-area formula after checking that its projection and pitch can be read.
 */
#include "model/PartInputRules.h"

#include "base/Errors.h"
#include "base/NumberText.h"
#include "model/Expression.h"

namespace kalvora {

std::vector<TBorderType> GetBorderChoices(TPartKindType kind, THouseFormType form)
{
    using B = TBorderType;
    const bool isMultiFamily = form != THouseFormType::hfSingle;
    const std::vector<B> beside = {B::btRinkaOndosa0, B::btGaikiTujiruKukan, B::btGaikiTujinaiKukan};
    std::vector<B> choices;
    switch (kind) {
    case TPartKindType::pkWall: choices = {B::btOpenAir, B::btYukaura, B::btRinka}; break;
    case TPartKindType::pkCeiling:
        choices = {B::btKoyaura};
        if (isMultiFamily)
            choices.push_back(B::btRinka);
        break;
    // Roofs and foundation walls return here, so a multi-family form never adds the spaces beside
    // other dwellings to them.
    case TPartKindType::pkRoof: return {B::btOpenAir};
    case TPartKindType::pkFloor:
        choices = {B::btOpenAir, B::btYukaura};
        if (isMultiFamily) {
            choices.push_back(B::btGaikiTujinaiYukaura);
            choices.push_back(B::btRinka);
        }
        break;
    case TPartKindType::pkUnfloorWall: return {B::btOpenAir, B::btYukaura};
    default: return {};
    }
    // Walls, ceilings and floors get the three beside spaces after their own; a multi-family
    // ceiling offers btKoyaura, btRinka, then those three.
    if (isMultiFamily)
        choices.insert(choices.end(), beside.begin(), beside.end());
    return choices;
}

std::string MakeRoofAreaFormula(std::string_view projection, std::string_view pitch)
{
    Extended value = 0;
    if (!TryTextToFloat(pitch, value))
        throw EConvertError("屋根勾配が正しくありません");
    TExpression expression;
    expression.Calc(PrepareAreaFormula(projection));
    if (expression.IsError())
        throw EConvertError("屋根の水平投射面積が正しくありません");
    // The checked texts go in as typed: projection "10*5" and pitch "4" give "(10*5) /
    // COS(ATAN(4/10))".
    return "(" + std::string(projection) + ") / COS(ATAN(" + std::string(pitch) + "/10))";
}

} // namespace kalvora
