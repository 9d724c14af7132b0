#include "app/oxb/ParameterText.h"

#include <boost/property_tree/info_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <sstream>
#include <stdexcept>

namespace Orvik::OXB {

namespace pt = boost::property_tree;

namespace {

// The escapes the INFO reader understands.
std::string escaped(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (const char c : s) {
        switch (c) {
        case '\0': out += "\\0"; break;
        case '\a': out += "\\a"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\v': out += "\\v"; break;
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        default: out += c;
        }
    }
    return out;
}

// A word written without quotes: the reader takes escapes only inside
// quotes, and a line starting with '#' for a directive.
bool isPlainWord(const std::string& word)
{
    static constexpr char kSpecial[] = " \t{};\n\"\\\0\a\b\f\r\v";
    return !word.empty() && word[0] != '#' &&
           word.find_first_of(kSpecial, 0, sizeof kSpecial - 1) == std::string::npos;
}

// Boost's writer, except that it quotes what its reader would not read back
// as written: keys starting with '#' and words with escaped characters.
void writeNode(std::ostream& out, const pt::ptree& node, int indent)
{
    const auto pad = [&out](int level) { out << std::string(std::size_t(level) * 4, ' '); };
    if (indent >= 0) {
        if (!node.data().empty()) {
            const std::string data = escaped(node.data());
            if (isPlainWord(node.data()))
                out << ' ' << data << '\n';
            else
                out << " \"" << data << "\"\n";
        } else if (node.empty()) {
            out << " \"\"\n";
        } else {
            out << '\n';
        }
    }
    if (node.empty())
        return;
    if (indent >= 0) {
        pad(indent);
        out << "{\n";
    }
    for (const auto& child : node) {
        const std::string key = escaped(child.first);
        pad(indent + 1);
        if (isPlainWord(child.first))
            out << key;
        else
            out << '"' << key << '"';
        writeNode(out, child.second, indent + 1);
    }
    if (indent >= 0) {
        pad(indent);
        out << "}\n";
    }
}

} // namespace

void checkParameterTextLimits(const std::string& text)
{
    if (text.size() > kMaxParameterBytes)
        throw std::runtime_error("run parameters of " + std::to_string(text.size()) +
                                 " bytes exceed the limit of " + std::to_string(kMaxParameterBytes));
    // Blocks open with '{' outside quoted strings and ';' comments.
    int depth = 0;
    bool quoted = false;
    bool comment = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (comment) {
            comment = c != '\n';
        } else if (quoted) {
            if (c == '\\')
                ++i;
            else if (c == '"' || c == '\n')
                quoted = false;
        } else if (c == '"') {
            quoted = true;
        } else if (c == ';') {
            comment = true;
        } else if (c == '{') {
            if (++depth > kMaxParameterDepth)
                throw std::runtime_error("run parameters nested deeper than " +
                                         std::to_string(kMaxParameterDepth) + " levels");
        } else if (c == '}' && depth > 0) {
            --depth;
        }
    }
}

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
    writeNode(stream, tree, -1);
    if (!stream)
        throw pt::info_parser_error("write error", "", 0);
    return stream.str();
}

} // namespace Orvik::OXB
