#pragma once

#include <boost/property_tree/ptree_fwd.hpp>

#include <cstddef>
#include <string>

namespace Orvik::OXB {

// Run parameters are a filter's settings: far below these. A larger or
// deeper text is a hostile or broken host, refused before it becomes a tree
// (freeing and writing a tree recurse once per level).
inline constexpr std::size_t kMaxParameterBytes = 1 << 20;
inline constexpr int kMaxParameterDepth = 64;

// Throws std::runtime_error with the reason when the text is over the size
// limit or nests blocks deeper than the depth limit.
void checkParameterTextLimits(const std::string& text);

// The run parameters travel as text in Boost's INFO format. The text comes
// from the host, so directives are refused: "#include" would make the
// worker read any local file and echo it back in S2M_Done. Throws
// boost::property_tree::info_parser_error on a syntax error or a directive.
boost::property_tree::ptree readParameterText(const std::string& text);

// The tree in INFO format, four blanks per level: what readParameterText
// reads back as the same tree (a key that would start a line with '#' is
// quoted). Throws info_parser_error "write error" when the stream fails.
std::string writeParameterText(const boost::property_tree::ptree& tree);

} // namespace Orvik::OXB
