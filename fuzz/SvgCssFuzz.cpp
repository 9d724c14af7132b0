// Any bytes as a style sheet and as a style attribute: parsed twice, the
// sheet gives equal rules; every committed declaration has a name and a
// value; selectors match and weigh without fault.

#include "FuzzSupport.h"

#include "fileformats/svg/SvgNodeData.h"
#include "fileformats/svg/SvgStyleSheet.h"
#include "fileformats/svg/XmlNode.h"

using namespace Orvik::Document::FileFormat;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    DataSourceMem first(bytes), second(bytes);
    const SvgStyleRules rules = SvgCssParser(&first).parse();
    OrvikFuzz::check(rules == SvgCssParser(&second).parse(), "a sheet parsed twice gave other rules");
    SvgNodeData node("rect");
    node.id = "a";
    node.addClasses(bytes.left(64));
    for (const SvgStyleRule& rule : rules) {
        OrvikFuzz::check(!rule.selector.isEmpty(), "a rule without selector");
        for (const SvgDeclaration& d : rule.declarations)
            OrvikFuzz::check(!d.first.isEmpty() && !d.second.isEmpty(),
                             "a declaration without name or value");
        selectorMatches(node, rule.selector);
        OrvikFuzz::check(selectorSpecificity(rule.selector) >= 0, "a negative weight");
    }
    for (const SvgDeclaration& d : parseStyleAttribute(bytes))
        OrvikFuzz::check(d.first == d.first.trimmed() && d.second == d.second.trimmed(),
                         "untrimmed declaration");
    return 0;
}
