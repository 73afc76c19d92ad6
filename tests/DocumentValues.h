#pragma once

// Two building documents compared value by value, as a user's file must come back from an open and
// a save: every element and attribute, in document order.
//
// What the writer always normalises does not count as a change: the file information block (every
// save stamps it anew), attribute order, indentation and line ends, number text (0.40 and 0.4, 5E-5
// and 0.00005 are the same value) and flag text ("True"/"False" in any case and "-1"/"0"). The
// material section is compared entry by entry by name: a save writes the entries the building uses
// from the lists, so it may add entries the first document did not carry, and never drops or
// changes one it did.

#include "base/NumberText.h"
#include "document/BuildingFile.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kalvora::testing {

namespace document_values {

inline std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
}

// The same stored value, allowing only for the writer's number and flag text.
inline bool SameValue(std::string_view a, std::string_view b)
{
    if (a == b)
        return true;
    const auto number = [](std::string_view text, Extended& value) {
        const std::string lower = Lower(text);
        if (lower == "true")
            value = -1;
        else if (lower == "false")
            value = 0;
        else
            return TryTextToFloat(text, value);
        return true;
    };
    Extended x = 0;
    Extended y = 0;
    return number(a, x) && number(b, y) && x == y;
}

inline std::string Where(const std::string& path, const pugi::xml_node& node)
{
    std::string where = path + "/" + node.name();
    if (const pugi::xml_attribute title = node.attribute("タイトル"))
        where += "[" + std::string(title.value()) + "]";
    return where;
}

inline bool IsCompared(const pugi::xml_node& node)
{
    return node.type() == pugi::node_element && std::string_view(node.name()) != "FileInfo";
}

inline void Compare(const pugi::xml_node& was, const pugi::xml_node& now, const std::string& path,
                    std::vector<std::string>& differences);

// The entries of one kind of the material section, by name: each entry the first document carries
// comes back with its values; a save may add the list entries the building uses.
inline void CompareEntries(const pugi::xml_node& was, const pugi::xml_node& now, const std::string& where,
                           std::vector<std::string>& differences)
{
    for (const pugi::xml_node& x : was.children()) {
        if (!IsCompared(x))
            continue;
        const char* title = x.attribute("タイトル").value();
        pugi::xml_node y = now.find_child_by_attribute(x.name(), "タイトル", title);
        if (!y)
            differences.push_back(Where(where, x) + ": entry now missing");
        else
            Compare(x, y, where, differences);
    }
}

inline void Compare(const pugi::xml_node& was, const pugi::xml_node& now, const std::string& path,
                    std::vector<std::string>& differences)
{
    const std::string where = Where(path, was);
    for (const pugi::xml_attribute& a : was.attributes()) {
        const pugi::xml_attribute b = now.attribute(a.name());
        if (!b)
            differences.push_back(where + " " + a.name() + ": was \"" + a.value() + "\", now missing");
        else if (!SameValue(a.value(), b.value()))
            differences.push_back(where + " " + a.name() + ": was \"" + a.value() + "\", now \"" + b.value() + "\"");
    }
    for (const pugi::xml_attribute& b : now.attributes())
        if (!was.attribute(b.name()))
            differences.push_back(where + " " + b.name() + ": added \"" + b.value() + "\"");
    if (std::string_view(was.parent().name()) == "材料") {
        CompareEntries(was, now, where, differences);
        return;
    }
    pugi::xml_node x = was.first_child();
    pugi::xml_node y = now.first_child();
    for (;; x = x.next_sibling(), y = y.next_sibling()) {
        while (x && !IsCompared(x))
            x = x.next_sibling();
        while (y && !IsCompared(y))
            y = y.next_sibling();
        if (!x && !y)
            return;
        if (!x || !y || std::string_view(x.name()) != y.name()) {
            differences.push_back(where + ": element " + (x ? Where(where, x) : "(none)") + " is now " +
                                  (y ? Where(where, y) : "(none)"));
            return;
        }
        Compare(x, y, where, differences);
    }
}

} // namespace document_values

// Every stored value of `was` that `now` does not hold the same, one line each ("path attribute:
// was …, now …"); empty when the two documents hold the same values.
inline std::vector<std::string> DocumentValueDifferences(const std::string& was, const std::string& now)
{
    pugi::xml_document a;
    pugi::xml_document b;
    if (!a.load_string(was.c_str()) || !b.load_string(now.c_str()))
        return {"a document does not parse"};
    std::vector<std::string> differences;
    document_values::Compare(a.document_element(), b.document_element(), "", differences);
    return differences;
}

// The same for two building files of either form (container or plain XML).
inline std::vector<std::string> DocumentValueDifferences(const std::filesystem::path& was,
                                                         const std::filesystem::path& now)
{
    return DocumentValueDifferences(ReadBuildingDocumentText(was), ReadBuildingDocumentText(now));
}

// The differences as one text, for a test's failure message.
inline std::string JoinedDifferences(const std::vector<std::string>& differences)
{
    std::string text;
    for (const std::string& line : differences)
        text += "\n  " + line;
    return text;
}

} // namespace kalvora::testing
