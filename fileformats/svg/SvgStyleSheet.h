#pragma once
// Style attributes and the small style-sheet language of SVG documents:
// rules of simple selectors (a name or "*", one id, one class) with
// declarations; no comments, at-rules, combinators or "!important". An
// unexpected character ends a sheet quietly.

#include <QByteArray>
#include <QList>
#include <QVector>

#include <memory>
#include <utility>
#include <vector>

namespace Orvik::Document::FileFormat {

class DataSource;
class SvgNodeData;

using SvgDeclaration = std::pair<QByteArray, QByteArray>;
using SvgDeclarations = QVector<SvgDeclaration>;

struct SvgStyleRule {
    QByteArray selector;
    SvgDeclarations declarations;
    friend bool operator==(const SvgStyleRule& a, const SvgStyleRule& b)
    {
        return a.selector == b.selector && a.declarations == b.declarations;
    }
};

using SvgStyleRules = QVector<SvgStyleRule>;

// The declarations of a "style" attribute, empty parts included.
SvgDeclarations parseStyleAttribute(const QByteArray& bytes);

// A selector's type, class and id parts.
struct SvgSelector {
    QByteArray type;
    QByteArray cls;
    QByteArray id;
};
SvgSelector parseSelector(const QByteArray& selector);
bool selectorMatches(const SvgNodeData& node, const SvgSelector& selector);
bool selectorMatches(const SvgNodeData& node, const QByteArray& selector);
int selectorSpecificity(const QByteArray& selector);

class SvgCssParser {
public:
    enum Token {
        TokenEnd = 0,
        TokenOpen = 1,
        TokenClose = 2,
        TokenSemicolon = 3,
        TokenColon = 4,
        TokenComma = 5,
        TokenWord = 7
    };
    enum State { StateSelectors = 1, StateName = 2, StateValue = 3 };

    explicit SvgCssParser(DataSource* source) : m_Source(source) {}

    SvgStyleRules parse();
    int nextToken();
    const QByteArray& tokenText() const { return m_Token; }

private:
    bool inWordSet(char c) const;

    DataSource* m_Source;
    QByteArray m_Token;
    int m_Kind = TokenEnd;
    int m_State = StateSelectors;
};

} // namespace Orvik::Document::FileFormat
