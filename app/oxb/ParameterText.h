#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <string>

namespace Orvik::OXB {

// The run parameters travel as text in Boost's INFO format. The text comes
// from the host, so directives are refused: "#include" would make the
// worker read any local file and echo it back in S2M_Done. Throws
// boost::property_tree::info_parser_error on a syntax error or a directive.
boost::property_tree::ptree readParameterText(const std::string& text);

// The tree in INFO format, four blanks per level. Throws info_parser_error
// "write error" when the stream fails.
std::string writeParameterText(const boost::property_tree::ptree& tree);

} // namespace Orvik::OXB
