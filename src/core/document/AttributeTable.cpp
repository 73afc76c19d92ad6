/*
 * Reads a formula attribute as text and, when IsFormulaInputTooLong refuses it as an area or
 * length formula, fails through the reader, naming the attribute.
 */
#include "document/AttributeTable.h"

#include "model/Expression.h"

namespace kalvora {

std::string ReadFormulaAttribute(const TDocumentReader& r, pugi::xml_node e, const TAttributeName& name, bool isArea,
                                 const char* found)
{
    std::string formula = r.S(e, name, found);
    if (IsFormulaInputTooLong(formula, isArea))
        r.Fail(e, std::string("の属性「") + name.text + "」の" + kFormulaTooLongMessage);
    return formula;
}

} // namespace kalvora
