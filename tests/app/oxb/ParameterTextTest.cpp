#include "app/oxb/ParameterText.h"
#include "app/oxb/RunRecord.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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
    // An indented include of a file that is there is refused too, not read in.
    // The process's own name: another run's clean-up must not take it away midway.
    const std::string included = testing::TempDir() + "parameter_include-" + std::to_string(::getpid()) + ".info";
    std::ofstream(included) << "secret 1\n";
    EXPECT_THROW(readParameterText("a 1\n  #include \"" + included + "\"\n"),
                 boost::property_tree::info_parser_error);
    std::remove(included.c_str());
    // A '#' inside a value is no directive.
    EXPECT_EQ(readParameterText("a \"#include x\"\n").get<std::string>("a"), "#include x");
}

TEST(ParameterText, LimitsOfSizeAndDepth)
{
    const auto nested = [](int depth, const std::string& open) {
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "k" + open;
        for (int i = 0; i < depth; ++i)
            text += "}";
        return text;
    };
    EXPECT_NO_THROW(checkParameterTextLimits(nested(kMaxParameterDepth, "{")));
    EXPECT_THROW(checkParameterTextLimits(nested(kMaxParameterDepth + 1, "{")), std::runtime_error);
    // Closed blocks do not add up.
    std::string siblings;
    for (int i = 0; i < 1000; ++i)
        siblings += "k { a 1 }\n";
    EXPECT_NO_THROW(checkParameterTextLimits(siblings));
    // Braces in quoted texts (escapes included) and in comments open nothing.
    EXPECT_NO_THROW(checkParameterTextLimits("a \"\\\"" + std::string(100, '{') + "\"\n; " + std::string(100, '{')));
    // A comment ends with its line: the blocks after it count.
    EXPECT_THROW(checkParameterTextLimits("; note\n" + nested(kMaxParameterDepth + 1, "{")), std::runtime_error);
    EXPECT_THROW(checkParameterTextLimits(std::string(kMaxParameterBytes + 1, 'a')), std::runtime_error);
    EXPECT_NO_THROW(checkParameterTextLimits(std::string(kMaxParameterBytes, 'a')));
}

TEST(ParameterText, WhatIsWrittenReadsBackEqual)
{
    boost::property_tree::ptree tree;
    tree.put("plain", "1");
    tree.add_child("#hash", boost::property_tree::ptree("#v"));
    tree.add_child("two words", boost::property_tree::ptree("a \"b\"\n;c{}"));
    tree.push_back(std::make_pair(std::string(), boost::property_tree::ptree()));
    tree.put_child("outer.#inner", boost::property_tree::ptree("x"));
    tree.put("outer.tab\tkey", "\\");
    tree.put("outer.back\\slash", "a\\b");
    tree.put("outer.zero", std::string("a\0b", 3));
    tree.put("outer.controls\r\v", "\a\b\f\r\v\r\n");
    const std::string text = writeParameterText(tree);
    EXPECT_EQ(text.find("\n#"), std::string::npos) << text;
    EXPECT_EQ(readParameterText(text), tree) << text;
    // What Boost writes for trees without such keys, byte for byte.
    const auto plain = readParameterText("a 1\nb \"x y\"\nc\n{\n d \"\"\n}\n");
    std::ostringstream boostText;
    boost::property_tree::write_info(boostText, plain, boost::property_tree::info_writer_make_settings(' ', 4));
    EXPECT_EQ(writeParameterText(plain), boostText.str());
}

TEST(RunRecord, SidesUpToTwoToTheTwentieth)
{
    constexpr int kSide = 1 << 20;
    const struct {
        int width, height;
        bool accepted;
    } cases[] = {{kSide, 1, true}, {1, kSide, true}, {kSide, kSide, true}, {kSide + 1, 1, false}, {1, kSide + 1, false}};
    for (const auto& c : cases) {
        RunRecord r;
        r.width = c.width;
        r.height = c.height;
        std::vector<std::uint8_t> bytes(sizeof r);
        std::memcpy(bytes.data(), &r, sizeof r);
        if (c.accepted)
            EXPECT_EQ(parseRunRequest(bytes.data(), std::uint32_t(bytes.size())).record.height, c.height);
        else
            EXPECT_THROW(parseRunRequest(bytes.data(), std::uint32_t(bytes.size())), std::runtime_error);
    }
}

TEST(RunRecord, FileNameProfileAndParametersFollowTheRecordInsideTheMessage)
{
    // Laid out by hand: lengths little-endian at bytes 8, 12 and 16, the blocks right after the 80 bytes.
    std::vector<std::uint8_t> message(80, 0);
    message[8] = 1;
    message[12] = 2;
    message[16] = 3;
    for (const char c : std::string("fppxyz"))
        message.push_back(std::uint8_t(c));
    const RunRequest request = parseRunRequest(message.data(), std::uint32_t(message.size()));
    EXPECT_EQ(request.fileName, "f");
    EXPECT_EQ(request.profile, "pp");
    EXPECT_EQ(request.parameters, "xyz");
    // One byte short, or only the record: the blocks would be read past the message.
    EXPECT_THROW(parseRunRequest(message.data(), std::uint32_t(message.size() - 1)), std::runtime_error);
    EXPECT_THROW(parseRunRequest(message.data(), 80), std::runtime_error);
    // A product name filling its field but for the final zero is whole.
    std::memset(message.data() + 36, 'q', 43);
    EXPECT_EQ(parseRunRequest(message.data(), std::uint32_t(message.size())).record.product(), std::string(43, 'q'));
}

TEST(RunRecord, ProductNamesStayTerminated)
{
    RunRecord r;
    std::memset(r.productName, 'z', sizeof r.productName);
    r.setProduct(std::string(60, 'q'));
    EXPECT_EQ(r.product(), std::string(43, 'q'));
    EXPECT_EQ(r.productName[43], 0);
    r.setProduct("Quillmere");
    EXPECT_EQ(r.product(), "Quillmere");
    EXPECT_EQ(r.productName[9], 0);
    EXPECT_EQ(r.productName[43], 0);
}

TEST(RunRecord, ImageSizeAgainstMemory)
{
    RunRecord r;
    r.width = 64;
    r.height = 64;
    r.colorMode = HostRGB;
    r.sampleSize = 2;
    const std::uint64_t tile = 64 * 64 * 2 + sizeof(void*);
    EXPECT_EQ(hostImageBytes(r), 3 * tile);
    r.hasAlpha = 1;
    r.hasSelection = 1;
    EXPECT_EQ(hostImageBytes(r), 5 * tile);
    // Channels per mode: grey one, RGB and Lab three, CMYK four.
    for (const auto& [mode, channels] : {std::pair<std::int8_t, int>{HostGray, 1}, {HostLab, 3}, {HostCMYK, 4}}) {
        r.colorMode = mode;
        EXPECT_EQ(hostImageBytes(r), (channels + 2) * tile) << int(mode);
    }
    r.colorMode = HostRGB;
    r.width = 65; // a second column of tiles
    EXPECT_EQ(hostImageBytes(r), 10 * tile);
    r.sampleSize = 3; // no such size: counted as the largest
    r.colorMode = 9;
    EXPECT_EQ(hostImageBytes(r), 2 * 6 * (64 * 64 * 4 + sizeof(void*)));
    EXPECT_NO_THROW(checkImageFits(r, 2 * hostImageBytes(r)));
    try {
        checkImageFits(r, 2 * hostImageBytes(r) - 1);
        ADD_FAILURE() << "an image over half the memory was accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "image too large: 65 \u00d7 64");
    }
    EXPECT_NO_THROW(checkImageFits(r, 0)); // memory unknown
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

    // A long error and parameters together: the error is cut to leave room.
    for (std::uint32_t capacity : {12u, 13u, 14u, 15u})
        EXPECT_THROW(writeDone(area.data(), capacity, 2, std::string(50, 'e'), "p"), std::runtime_error) << capacity;
    std::fill(area.begin(), area.end(), 0xAA);
    EXPECT_EQ(writeDone(area.data(), 20, 2, std::string(50, 'e'), "pp"), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(area.data() + 16), 4), "eepp");
    EXPECT_EQ(area[8], 2);
    EXPECT_EQ(area[12], 2);
    EXPECT_EQ(area[20], 0xAA);
    EXPECT_EQ(writeDone(area.data(), 16, 1, std::string(50, 'e'), std::string()), 16u);
    EXPECT_EQ(area[8], 0);

    // Every field is four bytes, little-endian, whatever its size.
    std::vector<std::uint8_t> big(16 + 70000 + 65537);
    const std::uint32_t size = writeDone(big.data(), std::uint32_t(big.size()), 0x01020304u, std::string(70000, 'e'),
                                         std::string(65537, 'p'));
    EXPECT_EQ(size, big.size());
    const std::uint8_t head[16] = {4, 3, 2, 1, 0, 0, 0, 0, 0x70, 0x11, 0x01, 0, 0x01, 0, 0x01, 0};
    EXPECT_EQ(std::memcmp(big.data(), head, 16), 0);
    EXPECT_EQ(big[16 + 70000], 'p');
}
