// The run parameters from the host: any text is read or refused without
// fault, and a tree that was read is written as a text that reads back as
// the same tree (the worker returns it to the host, which may send it again).

#include "FuzzSupport.h"

#include "app/oxb/ParameterText.h"

#include <boost/property_tree/ptree.hpp>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    namespace pt = boost::property_tree;
    const std::string text(reinterpret_cast<const char*>(data), size);
    pt::ptree tree;
    try {
        tree = Orvik::OXB::readParameterText(text);
    } catch (const std::exception&) {
        return 0; // refused: the run ends with its error
    }
    std::string written;
    try {
        written = Orvik::OXB::writeParameterText(tree);
    } catch (const std::exception& e) {
        OrvikFuzz::finding(std::string("a tree that was read is not written: ") + e.what());
    }
    pt::ptree back;
    try {
        back = Orvik::OXB::readParameterText(written);
    } catch (const std::exception& e) {
        OrvikFuzz::finding(std::string("the written text is refused: ") + e.what() + "\n--- written:\n" + written);
    }
    OrvikFuzz::check(back == tree, "the written text reads back as another tree\n--- written:\n" + written);
    return 0;
}
