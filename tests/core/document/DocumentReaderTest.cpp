// The document reader finds an attribute by name as the parser's own look-up does (the first
// attribute of that name), whatever order the names are asked in, also where it compares names
// a word at a time inside the parsed text.

#include "RandomBits.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "document/DocumentValues.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace kalvora;

namespace {

// A name of 1 … 40 bytes of ASCII letters, digits, '-' and a three-byte character.
std::string RandomName(RandomBits& random)
{
    static const std::vector<std::string> pieces = {"a", "b", "Z", "7", "-", "あ", "部"};
    std::string name = random.Below(2) ? "a" : "あ";
    const int length = 1 + random.Below(40);
    while (static_cast<int>(name.size()) < length)
        name += pieces[static_cast<std::size_t>(random.Below(static_cast<int>(pieces.size())))];
    return name;
}

// Names close to `name`: itself, shorter, longer, and one byte changed at each position.
std::vector<std::string> Neighbours(const std::string& name)
{
    std::vector<std::string> near = {name, name.substr(0, name.size() - 1), name + "a", name + "あ", "x" + name};
    for (std::size_t i = 0; i < name.size(); ++i) {
        std::string changed = name;
        changed[i] = changed[i] == 'a' ? 'b' : 'a';
        near.push_back(changed);
    }
    return near;
}

} // namespace

TEST(DocumentReader, FindsTheFirstAttributeOfANameInAnyOrderAsTheParserDoes)
{
    RandomBits random{17};
    for (int round = 0; round < 200; ++round) {
        // Elements of up to 70 attributes (more than the reader's table takes), names repeated now
        // and then. Every few rounds the document is one element alone, its names near the text's end.
        const bool alone = random.Below(4) == 0;
        const std::size_t count = alone ? 1 : 1 + static_cast<std::size_t>(random.Below(4));
        std::string text = alone ? "" : "<d>";
        for (std::size_t e = 0; e < count; ++e) {
            std::vector<std::string> names;
            const int attributes = random.Below(8) == 0 ? 70 : 1 + random.Below(30);
            for (int i = 0; i < attributes; ++i) {
                const bool repeat = i > 0 && random.Below(6) == 0;
                names.push_back(repeat ? names[static_cast<std::size_t>(random.Below(i))] : RandomName(random));
            }
            text += "<e";
            for (std::size_t i = 0; i < names.size(); ++i)
                text += " " + names[i] + "=\"" + std::to_string(i) + "\"";
            text += "/>";
        }
        text += alone ? "" : "</d>";
        // Parsed in place, as documents are.
        std::string parsedText = text;
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer_inplace(parsedText.data(), parsedText.size())) << text;
        std::vector<pugi::xml_node> nodes;
        if (alone)
            nodes.push_back(document.document_element());
        for (pugi::xml_node node = document.document_element().first_child(); node; node = node.next_sibling())
            nodes.push_back(node);

        for (const bool inParsedText : {true, false}) {
            TDocumentReader reader("test.xml");
            if (inParsedText)
                reader.SetParsedText(parsedText);
            for (const pugi::xml_node node : nodes) {
                // The element's names in document order, then neighbours of them in any order.
                std::vector<std::string> asked;
                for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                    asked.push_back(a.name());
                const std::size_t own = asked.size();
                for (std::size_t i = 0; i < own; ++i)
                    for (const std::string& near : Neighbours(asked[i]))
                        if (random.Below(3) == 0)
                            asked.push_back(near);
                // Now and then the element's own names too are asked out of order.
                const bool inOrder = random.Below(2) == 0;
                for (std::size_t i = inOrder ? own : 0; i + 1 < asked.size(); ++i)
                    std::swap(asked[i], asked[i + static_cast<std::size_t>(random.Below(static_cast<int>(asked.size() - i)))]);
                for (const std::string& name : asked) {
                    const pugi::xml_attribute wanted = node.attribute(name.c_str());
                    ASSERT_EQ(reader.Has(node, name.c_str()), !wanted.empty()) << name << " in " << text;
                    if (!wanted.empty())
                        ASSERT_EQ(reader.S(node, name.c_str()), wanted.value()) << name << " in " << text;
                    else
                        ASSERT_THROW(reader.S(node, name.c_str()), EFileError) << name;
                }
                // Taken through a cursor, each name once: what it finds is the first attribute of
                // the name; in document order, with no name repeated, it finds every one.
                const bool repeats = std::set<std::string>(asked.begin(), asked.begin() + own).size() < own;
                std::set<std::string> taken;
                TDocumentReader::TAttributeCursor cursor(node);
                for (std::size_t i = 0; i < asked.size(); ++i) {
                    if (!taken.insert(asked[i]).second)
                        continue;
                    const char* found = reader.Take(cursor, TDocumentReader::Named(asked[i].c_str()));
                    if (found)
                        ASSERT_EQ(found, node.attribute(asked[i].c_str()).value()) << asked[i] << " in " << text;
                    else
                        ASSERT_FALSE(inOrder && !repeats && i < own) << asked[i] << " in " << text;
                }
            }
        }
    }
}

TEST(DocumentReader, FlagsAndIntegersReadAsTheNumberReaderReadsThem)
{
    // The reader takes "0", "-1" and single digits without measuring the text; every other text
    // goes to the number reader, which decides alone.
    const std::vector<std::string> texts = {"0",  "-1", "1",  "9",  "00", "01", "-0",    "-10", "+1",   " 0",
                                            "0 ", "-",  "",   "10", "a",  "5a", "True", "false", "-1 ", "９",
                                            "-1x", "0x", "7-"};
    for (const std::string& value : texts) {
        std::string text = "<e v=\"" + value + "\"/>";
        pugi::xml_document document;
        ASSERT_TRUE(document.load_buffer_inplace(text.data(), text.size()));
        const pugi::xml_node node = document.document_element();
        const TDocumentReader reader("test.xml");
        bool flag = false;
        if (TryTextToBool(value, flag))
            EXPECT_EQ(reader.F(node, "v"), flag) << value;
        else
            EXPECT_THROW(reader.F(node, "v"), EConvertError) << value;
        std::int64_t number = 0;
        if (TryTextToInt(value, number))
            EXPECT_EQ(reader.I(node, "v"), number) << value;
        else
            EXPECT_THROW(reader.I(node, "v"), EConvertError) << value;
    }
}
