#include "app/oxb/ParameterText.h"
#include "app/oxb/RunRecord.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::OXB;

TEST(ParameterText, ReadsAndWritesBackWithFourBlanks)
{
    const auto tree = readParameterText("a 1\nb\n{\n  c 2\n  d\n  {\n e 3\n  }\n}\n");
    EXPECT_EQ(tree.get<int>("b.d.e"), 3);
    EXPECT_EQ(writeParameterText(tree), "a 1\nb\n{\n    c 2\n    d\n    {\n        e 3\n    }\n}\n");
    EXPECT_TRUE(readParameterText("").empty());
}

TEST(ParameterText, DirectivesAreRefusedWhereverTheParserWouldSeeThem)
{
    for (const char* text : {"#include \"/etc/passwd\"\n", "a 1\n\t #include x\n", "a \"x\\\n#include y\n",
                             "#unknown\n"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(readParameterText(text), boost::property_tree::info_parser_error);
    }
    // A '#' inside a value is no directive.
    EXPECT_EQ(readParameterText("a \"#include x\"\n").get<std::string>("a"), "#include x");
}

TEST(DoneMessage, NeverWritesPastTheDataArea)
{
    std::vector<std::uint8_t> area(64, 0xAA);
    // The error text is cut to what fits; the byte after the area stays.
    EXPECT_EQ(writeDone(area.data(), 40, 2, std::string(100, 'e'), std::string()), 40u);
    EXPECT_EQ(area[40], 0xAA);
    EXPECT_EQ(area[8], 24);
    EXPECT_THROW(writeDone(area.data(), 40, 0, std::string(), std::string(25, 'p')), std::runtime_error);
    EXPECT_EQ(writeDone(area.data(), 40, 0, "ab", "xyz"), 21u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area.data() + 16), 5), "abxyz");
}
