/*
 * Reads the two places where an SVG document keeps its styles: the declarations of a style
 * attribute and the rules of a style sheet. The sheet parser pulls tokens from a data source one
 * at a time, and its state (selectors, property name, value) decides both which characters a word
 * may hold and what the word is used for, so the state has to change before the next token is
 * read. Selectors stay as text in the rules; matching splits them into type, class and id and
 * compares these with a node, while a separate function weighs them.
 */
#include "fileformats/svg/SvgStyleSheet.h"

#include "fileformats/svg/SvgNodeData.h"
#include "fileformats/svg/XmlNode.h"

namespace Orvik::Document::FileFormat {

namespace {

bool isCssSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isAlnum(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

} // namespace

// Splits at every ';', so "fill:red;" gives the pair fill and red and then an empty pair for the
// part after the semicolon. Callers must expect empty names.
SvgDeclarations parseStyleAttribute(const QByteArray& bytes)
{
    SvgDeclarations result;
    const char* p = bytes.constData();
    const int n = bytes.size();
    int start = 0;
    for (;;) {
        int end = bytes.indexOf(';', start);
        if (end < 0)
            end = n;
        // Name before the first ':', value after the last one.
        int firstColon = -1, lastColon = -1;
        for (int i = start; i < end; ++i) {
            if (p[i] == ':') {
                if (firstColon < 0)
                    firstColon = i;
                lastColon = i;
            }
        }
        // A part without a colon serves as both name and value.
        if (firstColon < 0) {
            const QByteArray part = QByteArray(p + start, end - start).trimmed();
            result.append({part, part});
        } else {
            result.append({QByteArray(p + start, firstColon - start).trimmed(),
                           QByteArray(p + lastColon + 1, end - lastColon - 1).trimmed()});
        }
        if (end >= n)
            break;
        start = end + 1;
    }
    return result;
}

// The marks only switch the part being filled and are not stored: "rect#one.big" gives type rect,
// id one and class big.
SvgSelector parseSelector(const QByteArray& selector)
{
    SvgSelector parts;
    QByteArray* active = &parts.type;
    bool classSeen = false;
    for (char c : selector) {
        if (c == '.') {
            classSeen = true;
            active = &parts.cls;
        } else if (c == '#') {
            if (!classSeen)
                active = &parts.id;
        } else {
            active->append(c);
        }
    }
    return parts;
}

// An empty part restricts nothing, so a selector with no parts at all matches every node.
bool selectorMatches(const SvgNodeData& node, const SvgSelector& selector)
{
    if (!selector.type.isEmpty() && selector.type != "*" && selector.type != node.name)
        return false;
    if (!selector.cls.isEmpty() && !node.classes.contains(selector.cls))
        return false;
    if (!selector.id.isEmpty() && selector.id != node.id)
        return false;
    return true;
}

bool selectorMatches(const SvgNodeData& node, const QByteArray& selector)
{
    return selectorMatches(node, parseSelector(selector));
}

// A class or pseudo-class counts 10 and an id 100, but only once a character follows its mark;
// type names count nothing. "rect.a#b" gives 0 + 10 + 100 = 110. An empty selector gets 1000,
// above any single part.
int selectorSpecificity(const QByteArray& selector)
{
    if (selector.isEmpty())
        return 1000;
    if (selector == "*")
        return 0;
    int total = 0, pending = 0, current = 0;
    for (char c : selector) {
        if (isCssSpace(c)) {
            total += pending;
            pending = current = 0;
        } else if (c == '#' || c == '.' || c == ':' || c == '>') {
            total += pending;
            pending = 0;
            current = c == '#' ? 100 : c == '>' ? 0 : 10;
        } else {
            pending = current;
        }
    }
    return total + pending;
}

bool SvgCssParser::inWordSet(char c) const
{
    if (isAlnum(c))
        return true;
    switch (m_State) {
    case StateSelectors:
        return c == '@' || c == '_' || c == ':' || c == '.' || c == '-' || c == '*' || c == '#';
    case StateName:
        return c == '-' || c == '_';
    default:
        // White space belongs to a value, so "1px solid" is one word, while a comma splits it.
        return isCssSpace(c) || c == '_' || c == ':' || c == '/' || c == '.' || c == '-' || c == '(' ||
               c == ')' || c == '\'' || c == '"' || c == '#';
    }
}

int SvgCssParser::nextToken()
{
    m_Token.clear();
    m_Kind = TokenEnd;
    char c = 0;
    do {
        if (!m_Source->getChar(&c))
            return m_Kind;
    } while (isCssSpace(c));
    switch (c) {
    case ',':
        return m_Kind = TokenComma;
    case ':':
        return m_Kind = TokenColon;
    case ';':
        return m_Kind = TokenSemicolon;
    case '{':
        return m_Kind = TokenOpen;
    case '}':
        return m_Kind = TokenClose;
    default:
        break;
    }
    // The character goes back so that the loop tests it like the rest of the word. If the state
    // does not allow it, the token stays empty, TokenEnd is returned and the character remains in
    // the source.
    m_Source->ungetChar(c);
    while (m_Source->getChar(&c)) {
        if (!inWordSet(c)) {
            m_Source->ungetChar(c);
            break;
        }
        m_Token.append(c);
    }
    if (!m_Token.isEmpty())
        m_Kind = TokenWord;
    return m_Kind;
}

// Rules are added only at a closing brace, one for each selector with the same declarations, in
// the order of the sheet. A block that the input ends within is dropped.
SvgStyleRules SvgCssParser::parse()
{
    SvgStyleRules rules;
    QList<QByteArray> selectors;
    QByteArray name, value;
    SvgDeclarations declarations;
    m_State = StateSelectors;
    const auto commit = [&] {
        if (!name.isEmpty() && !value.isEmpty())
            declarations.append({name, value});
        name.clear();
        value.clear();
    };
    for (;;) {
        const int token = nextToken();
        if (token == TokenEnd)
            break;
        switch (token) {
        case TokenWord:
            if (m_State == StateSelectors) {
                selectors.append(m_Token);
            } else if (m_State == StateName) {
                name = m_Token;
            } else {
                // Puts back the comma that split the value: "Arial, Helvetica" arrives as two
                // words and is kept as "Arial,Helvetica".
                if (!value.isEmpty())
                    value.append(',');
                value.append(m_Token.simplified());
            }
            break;
        case TokenOpen:
            if (m_State == StateSelectors)
                m_State = StateName;
            break;
        case TokenColon:
            if (m_State == StateName)
                m_State = StateValue;
            break;
        case TokenSemicolon:
            if (m_State != StateSelectors) {
                commit();
                m_State = StateName;
            }
            break;
        case TokenClose:
            if (m_State != StateSelectors) {
                // Commits the last declaration, which may have no semicolon.
                commit();
                if (!declarations.isEmpty())
                    for (const QByteArray& s : selectors)
                        rules.append({s, declarations});
                selectors.clear();
                declarations.clear();
                m_State = StateSelectors;
            }
            break;
        default:
            break;
        }
    }
    return rules;
}

} // namespace Orvik::Document::FileFormat
