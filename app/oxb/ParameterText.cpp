#include "app/oxb/ParameterText.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <sstream>

namespace Orvik::OXB {

namespace pt = boost::property_tree;

pt::ptree readParameterText(const std::string& text)
{
    pt::ptree tree;
    if (text.empty())
        return tree;
    // The parser treats any line whose first non-blank character is '#' as a
    // directive, in every state; refusing those lines refuses every include.
    std::istringstream lines(text);
    std::string line;
    unsigned long number = 0;
    while (std::getline(lines, line)) {
        ++number;
        const char* p = line.c_str();
        pt::info_parser::skip_whitespace(p);
        if (*p == '#')
            throw pt::info_parser_error("directives are not accepted in run parameters", "", number);
    }
    std::istringstream stream(text);
    pt::read_info(stream, tree);
    return tree;
}

std::string writeParameterText(const pt::ptree& tree)
{
    std::ostringstream stream;
    pt::write_info(stream, tree, pt::info_writer_make_settings(' ', 4));
    if (!stream)
        throw pt::info_parser_error("write error", "", 0);
    return stream.str();
}

} // namespace Orvik::OXB
