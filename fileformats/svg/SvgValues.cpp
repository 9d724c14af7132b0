/*
 * Turns SVG attribute and style text into typed values (colours, paints, lengths, offsets and
 * transforms) and holds the tables of names and defaults that go with them. The list and transform
 * parsers share numberItems, which also splits numbers written without separators. Failure is
 * reported through the result, as an invalid QColor or QVariant or a default Length, while a
 * transform function that cannot be read leaves the matrix as it was. Results often travel in a
 * QVariant, so the metatype ids tell a Length or a FileDataRef from other contents. The tables are
 * built on first use and then stay unchanged, so no setup call is needed.
 */
#include "fileformats/svg/SvgValues.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cctype>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <unordered_set>

namespace Orvik::Document::FileFormat {

namespace SVG {

// The static makes registration happen once, on the first call, even when threads race to it;
// later calls just return the stored id. The three functions after this one work the same way.
int fileDataRefTypeId()
{
    static const int id = qRegisterMetaType<FileDataRef>("Orvik::Document::FileFormat::SVG::FileDataRef");
    return id;
}

int lengthTypeId()
{
    static const int id = qRegisterMetaType<Length>("Orvik::Document::FileFormat::SVG::Length");
    return id;
}

int commandTypeId()
{
    static const int id = qRegisterMetaType<Command>("Orvik::Document::FileFormat::SVG::Command");
    return id;
}

int gradientTypeId()
{
    static const int id = qRegisterMetaType<Gradient>("Orvik::Document::FileFormat::SVG::Gradient");
    return id;
}

// Compares the exact stored type and attempts no conversion, so a value that could merely be
// converted does not count. Asking also registers the type if nothing has done so yet.
bool holdsFileDataRef(const QVariant& value)
{
    return value.userType() == fileDataRefTypeId();
}

// True for a single Length only. The QVariantList that svgParseLengthList returns for several
// numbers fails this test, and so does the plain integer that is the default of "stroke-width".
bool holdsLength(const QVariant& value)
{
    return value.userType() == lengthTypeId();
}

} // namespace SVG

namespace {

// Plain data, so that the table below can be constexpr; the QColor objects are made from it later,
// in svgColorNames. The order of the rows does not matter, because that function puts them into a
// sorted map.
struct ColorName {
    const char* name;
    std::uint8_t r, g, b;
};

// SVG 1.1's colour keywords, both spellings of grey.
constexpr ColorName kColorNames[] = {
    {"aliceblue", 240, 248, 255},
    {"antiquewhite", 250, 235, 215},
    {"aqua", 0, 255, 255},
    {"aquamarine", 127, 255, 212},
    {"azure", 240, 255, 255},
    {"beige", 245, 245, 220},
    {"bisque", 255, 228, 196},
    {"black", 0, 0, 0},
    {"blanchedalmond", 255, 235, 205},
    {"blue", 0, 0, 255},
    {"blueviolet", 138, 43, 226},
    {"brown", 165, 42, 42},
    {"burlywood", 222, 184, 135},
    {"cadetblue", 95, 158, 160},
    {"chartreuse", 127, 255, 0},
    {"chocolate", 210, 105, 30},
    {"coral", 255, 127, 80},
    {"cornflowerblue", 100, 149, 237},
    {"cornsilk", 255, 248, 220},
    {"crimson", 220, 20, 60},
    {"cyan", 0, 255, 255},
    {"darkblue", 0, 0, 139},
    {"darkcyan", 0, 139, 139},
    {"darkgoldenrod", 184, 134, 11},
    {"darkgray", 169, 169, 169},
    {"darkgreen", 0, 100, 0},
    {"darkgrey", 169, 169, 169},
    {"darkkhaki", 189, 183, 107},
    {"darkmagenta", 139, 0, 139},
    {"darkolivegreen", 85, 107, 47},
    {"darkorange", 255, 140, 0},
    {"darkorchid", 153, 50, 204},
    {"darkred", 139, 0, 0},
    {"darksalmon", 233, 150, 122},
    {"darkseagreen", 143, 188, 143},
    {"darkslateblue", 72, 61, 139},
    {"darkslategray", 47, 79, 79},
    {"darkslategrey", 47, 79, 79},
    {"darkturquoise", 0, 206, 209},
    {"darkviolet", 148, 0, 211},
    {"deeppink", 255, 20, 147},
    {"deepskyblue", 0, 191, 255},
    {"dimgray", 105, 105, 105},
    {"dimgrey", 105, 105, 105},
    {"dodgerblue", 30, 144, 255},
    {"firebrick", 178, 34, 34},
    {"floralwhite", 255, 250, 240},
    {"forestgreen", 34, 139, 34},
    {"fuchsia", 255, 0, 255},
    {"gainsboro", 220, 220, 220},
    {"ghostwhite", 248, 248, 255},
    {"gold", 255, 215, 0},
    {"goldenrod", 218, 165, 32},
    {"gray", 128, 128, 128},
    {"grey", 128, 128, 128},
    {"green", 0, 128, 0},
    {"greenyellow", 173, 255, 47},
    {"honeydew", 240, 255, 240},
    {"hotpink", 255, 105, 180},
    {"indianred", 205, 92, 92},
    {"indigo", 75, 0, 130},
    {"ivory", 255, 255, 240},
    {"khaki", 240, 230, 140},
    {"lavender", 230, 230, 250},
    {"lavenderblush", 255, 240, 245},
    {"lawngreen", 124, 252, 0},
    {"lemonchiffon", 255, 250, 205},
    {"lightblue", 173, 216, 230},
    {"lightcoral", 240, 128, 128},
    {"lightcyan", 224, 255, 255},
    {"lightgoldenrodyellow", 250, 250, 210},
    {"lightgray", 211, 211, 211},
    {"lightgreen", 144, 238, 144},
    {"lightgrey", 211, 211, 211},
    {"lightpink", 255, 182, 193},
    {"lightsalmon", 255, 160, 122},
    {"lightseagreen", 32, 178, 170},
    {"lightskyblue", 135, 206, 250},
    {"lightslategray", 119, 136, 153},
    {"lightslategrey", 119, 136, 153},
    {"lightsteelblue", 176, 196, 222},
    {"lightyellow", 255, 255, 224},
    {"lime", 0, 255, 0},
    {"limegreen", 50, 205, 50},
    {"linen", 250, 240, 230},
    {"magenta", 255, 0, 255},
    {"maroon", 128, 0, 0},
    {"mediumaquamarine", 102, 205, 170},
    {"mediumblue", 0, 0, 205},
    {"mediumorchid", 186, 85, 211},
    {"mediumpurple", 147, 112, 219},
    {"mediumseagreen", 60, 179, 113},
    {"mediumslateblue", 123, 104, 238},
    {"mediumspringgreen", 0, 250, 154},
    {"mediumturquoise", 72, 209, 204},
    {"mediumvioletred", 199, 21, 133},
    {"midnightblue", 25, 25, 112},
    {"mintcream", 245, 255, 250},
    {"mistyrose", 255, 228, 225},
    {"moccasin", 255, 228, 181},
    {"navajowhite", 255, 222, 173},
    {"navy", 0, 0, 128},
    {"oldlace", 253, 245, 230},
    {"olive", 128, 128, 0},
    {"olivedrab", 107, 142, 35},
    {"orange", 255, 165, 0},
    {"orangered", 255, 69, 0},
    {"orchid", 218, 112, 214},
    {"palegoldenrod", 238, 232, 170},
    {"palegreen", 152, 251, 152},
    {"paleturquoise", 175, 238, 238},
    {"palevioletred", 219, 112, 147},
    {"papayawhip", 255, 239, 213},
    {"peachpuff", 255, 218, 185},
    {"peru", 205, 133, 63},
    {"pink", 255, 192, 203},
    {"plum", 221, 160, 221},
    {"powderblue", 176, 224, 230},
    {"purple", 128, 0, 128},
    {"red", 255, 0, 0},
    {"rosybrown", 188, 143, 143},
    {"royalblue", 65, 105, 225},
    {"saddlebrown", 139, 69, 19},
    {"salmon", 250, 128, 114},
    {"sandybrown", 244, 164, 96},
    {"seagreen", 46, 139, 87},
    {"seashell", 255, 245, 238},
    {"sienna", 160, 82, 45},
    {"silver", 192, 192, 192},
    {"skyblue", 135, 206, 235},
    {"slateblue", 106, 90, 205},
    {"slategray", 112, 128, 144},
    {"slategrey", 112, 128, 144},
    {"snow", 255, 250, 250},
    {"springgreen", 0, 255, 127},
    {"steelblue", 70, 130, 180},
    {"tan", 210, 180, 140},
    {"teal", 0, 128, 128},
    {"thistle", 216, 191, 216},
    {"tomato", 255, 99, 71},
    {"turquoise", 64, 224, 208},
    {"violet", 238, 130, 238},
    {"wheat", 245, 222, 179},
    {"white", 255, 255, 255},
    {"whitesmoke", 245, 245, 245},
    {"yellow", 255, 255, 0},
    {"yellowgreen", 154, 205, 50},
};

QVariant inches(double v)
{
    return QVariant::fromValue(SVG::Length{SVG::UnitInch, v});
}

// A number of the toolkit's conversion, or NaN-free failure through ok.
double toDouble(const QByteArray& text, bool* ok)
{
    // QByteArray's conversion uses the C locale, so the decimal sign is a point whatever the
    // user's settings. A failure yields 0.0, which looks like a real zero: test ok before using
    // the result.
    return text.toDouble(ok);
}

// The numbers of a run written without separators, as minifying tools
// write them ("10-5", ".5.5", "1e2-3"): a sign, or a second point, starts
// the next number. Empty unless the whole run is such numbers.
QList<QByteArray> joinedNumbers(const QByteArray& run)
{
    QList<QByteArray> numbers;
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    int i = 0;
    const int n = run.size();
    while (i < n) {
        const int start = i;
        // A sign is taken only at the start of a number. One met later ends the current number and
        // is picked up here on the next pass, so "10-5" gives "10" and "-5".
        if (run[i] == '+' || run[i] == '-')
            ++i;
        bool digits = false;
        while (i < n && digit(run[i])) {
            ++i;
            digits = true;
        }
        // One point is accepted per number. In ".5.5" the second point stops the digit loop, and
        // the outer loop starts a new number there.
        if (i < n && run[i] == '.') {
            ++i;
            while (i < n && digit(run[i])) {
                ++i;
                digits = true;
            }
        }
        // Without a digit the text is no number and the whole run is rejected, not just its tail.
        // This also guarantees progress, since each pass that goes on has consumed at least one
        // character.
        if (!digits)
            return {};
        if (i < n && (run[i] == 'e' || run[i] == 'E')) {
            // Looks ahead with j and moves i only once a digit follows the 'e'. In "1e2-3" the
            // exponent is taken and "1e2" results; in "1em" i stays on the 'e', the next pass
            // finds no digit, and the run is rejected, which keeps units out of the split.
            int j = i + 1;
            if (j < n && (run[j] == '+' || run[j] == '-'))
                ++j;
            if (j < n && digit(run[j])) {
                while (j < n && digit(run[j]))
                    ++j;
                i = j;
            }
        }
        numbers.append(run.mid(start, i - start));
    }
    return numbers;
}

// Space-separated items, each run of joined numbers split into its numbers.
QList<QByteArray> numberItems(const QByteArray& simplified)
{
    QList<QByteArray> items;
    for (const QByteArray& item : simplified.split(' ')) {
        bool ok = false;
        toDouble(item, &ok);
        // Splitting is tried only on items that do not convert as they stand. "10px" fails both
        // ways and is kept whole, so svgParseLength can still see its unit. Empty input gives one
        // empty item, not an empty list, so a caller must still check the conversion.
        const QList<QByteArray> numbers = ok ? QList<QByteArray>() : joinedNumbers(item);
        if (numbers.size() > 1)
            items.append(numbers);
        else
            items.append(item);
    }
    return items;
}

} // namespace

// Each of these names is also a key of svgStyleDefaults, where its default is a QColor. The match
// is case-sensitive.
const ByteSet& svgColorProperties()
{
    static const ByteSet names{"fill", "stroke", "stop-color", "flood-color", "lighting-color"};
    return names;
}

// Membership speaks of the name, not of the stored value: the default of "letter-spacing" is the
// text "normal" and that of "stroke-width" an integer, so check with holdsLength before reading a
// Length.
const ByteSet& svgLengthAttributes()
{
    static const ByteSet names{"x",
                               "y",
                               "dx",
                               "dy",
                               "r",
                               "rx",
                               "ry",
                               "cx",
                               "cy",
                               "x1",
                               "y1",
                               "x2",
                               "y2",
                               "width",
                               "height",
                               "stroke-width",
                               "points",
                               "startOffset",
                               "letter-spacing"};
    return names;
}

// Serves both as the list of known style properties and as their initial values. A key whose value
// is an invalid QVariant is still a known property, just one without a default.
const std::map<QByteArray, QVariant>& svgStyleDefaults()
{
    static std::map<QByteArray, QVariant> table;
    static std::once_flag once;
    std::call_once(once, [] {
        const QVariant none;
        const auto text = [](const char* s) { return QVariant(QByteArray(s)); };
        // The value types differ from row to row (double, int, text as QByteArray, QString,
        // QColor, Length), and readers depend on them, so changing 1.0 to 1 changes the stored
        // type. The default of "stroke" is a valid QVariant holding an invalid QColor, which is
        // not the same as none. The font size of 1/6 inch is 12 points at 72 to the inch.
        table = {
            {"opacity", 1.0},
            {"fill", QColor(0, 0, 0)},
            {"fill-opacity", 1.0},
            {"fill-rule", text("nonzero")},
            {"flood-color", QColor(0, 0, 0)},
            {"flood-opacity", 1.0},
            {"lighting-color", QColor(255, 255, 255)},
            {"stroke", QColor()},
            {"stroke-width", 1},
            {"stroke-opacity", 1.0},
            {"stroke-linecap", 0},
            {"stroke-linejoin", 0},
            {"stop-color", QColor(0, 0, 0)},
            {"stop-opacity", 1.0},
            {"style", none},
            {"transform", none},
            {"font-family", QString("Times")},
            {"font-style", 0},
            {"font-variant", text("normal")},
            {"font-weight", 400},
            {"font-stretch", 5},
            {"font-size", inches(1.0 / 6.0)},
            {"font-size-adjust", none},
            {"kerning", text("auto")},
            {"letter-spacing", text("normal")},
            {"word-spacing", text("normal")},
            {"text-decoration", none},
            {"text-anchor", text("start")},
            {"text-rendering", text("auto")},
            {"text-indent", 0},
            {"text-align", none},
            {"text-transform", text("none")},
            {"unicode-bidi", text("normal")},
            {"glyph-orientation-horizontal", 0},
            {"glyph-orientation-vertical", text("auto")},
            {"dominant-baseline", text("auto")},
            {"alignment-baseline", text("auto")},
            {"baseline-shift", text("baseline")},
            {"writing-mode", text("lr-tb")},
            {"xml:space", text("default")},
        };
    });
    return table;
}

namespace {
// Lets QByteArray be a key in the standard hashed containers. Equal arrays give equal qHash
// values, which those containers require.
struct ByteArrayHash {
    std::size_t operator()(const QByteArray& b) const { return qHash(b); }
};
} // namespace

// An unknown name and a property without a default both give an invalid QVariant; isStyleProperty
// tells the two apart.
QVariant svgStyleDefault(const QByteArray& name)
{
    // Asked at the end of most style lookups: a hashed copy of the table.
    static const std::unordered_map<QByteArray, QVariant, ByteArrayHash> table(svgStyleDefaults().begin(),
                                                                               svgStyleDefaults().end());
    const auto it = table.find(name);
    return it == table.end() ? QVariant() : it->second;
}

bool isStyleProperty(const QByteArray& name)
{
    // Asked for every attribute and declaration: a hashed copy of the keys.
    static const std::unordered_set<QByteArray, ByteArrayHash> names = [] {
        // Copies only the keys, so "style" and "transform" count as properties although their
        // defaults are invalid. A new row in svgStyleDefaults shows up here without further
        // change.
        std::unordered_set<QByteArray, ByteArrayHash> set;
        for (const auto& entry : svgStyleDefaults())
            set.insert(entry.first);
        return set;
    }();
    return names.count(name) != 0;
}

// Keys are lower case and lookups are exact, so "Red" is not found. Synonyms such as "aqua" and
// "cyan" are separate entries with equal values.
const std::map<QByteArray, QColor>& svgColorNames()
{
    static std::map<QByteArray, QColor> table;
    static std::once_flag once;
    std::call_once(once, [] {
        for (const ColorName& c : kColorNames)
            table.emplace(QByteArray(c.name), QColor(c.r, c.g, c.b));
    });
    return table;
}

namespace {

// Digits with at most one point ("12.5", ".5", "3."); NaN for anything else.
double unsignedDecimal(const QByteArray& t)
{
    int digits = 0, points = 0;
    for (const char c : t) {
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else
            return std::nan("");
    }
    return digits > 0 && points <= 1 ? t.toDouble() : std::nan("");
}

} // namespace

// Handles three forms: a keyword, '#' digits and rgb(). Anything else, "none" included, gives an
// invalid QColor, so callers must check isValid() to tell that from black.
QColor svgParseColor(const QByteArray& text)
{
    if (text.isEmpty())
        return {};
    // Keywords are lower-case letters only, so a '#' form skips the table.
    if (text.at(0) != '#') {
        const auto& names = svgColorNames();
        if (const auto it = names.find(text); it != names.end())
            return it->second;
    } else {
        const auto hex = [](char c) {
            return c >= '0' && c <= '9'   ? c - '0'
                   : c >= 'a' && c <= 'f' ? c - 'a' + 10
                   : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                          : -1;
        };
        // Six digits, or each of up to three written twice.
        char digits[6];
        // "#f80" becomes the digits ff8800, the same as writing all six out. Text after the sixth
        // digit is ignored. With at most six digits v stays within 24 bits, one byte for each
        // channel.
        int count = 0;
        if (text.size() >= 7) {
            for (int i = 1; i <= 6; ++i)
                digits[count++] = text.at(i);
        } else {
            for (int i = 1; i <= 3 && i < text.size(); ++i) {
                digits[count++] = text.at(i);
                digits[count++] = text.at(i);
            }
        }
        if (count == 0)
            return {};
        uint v = 0;
        for (int i = 0; i < count; ++i) {
            const int d = hex(digits[i]);
            if (d < 0)
                return {};
            v = v << 4 | uint(d);
        }
        return QColor((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    }
    if (text.startsWith("rgb(")) {
        // The search starts after the opening bracket. A missing closing bracket is tolerated: the
        // arguments then run to the end of the text.
        int end = text.indexOf(')', 4);
        if (end < 0)
            end = text.size();
        const QList<QByteArray> parts = text.mid(4, end - 4).split(',');
        if (parts.size() < 3)
            return {};
        int rgb[3];
        for (int i = 0; i < 3; ++i) {
            QByteArray part = parts[i].simplified();
            // The percent sign is judged for each channel on its own, so percentages and plain
            // numbers may be mixed.
            const bool percent = part.endsWith('%');
            if (percent)
                part.chop(1);
            // A lone "%" is empty once its sign is chopped. The empty test has to come first,
            // because at(0) needs a character to read.
            if (part.isEmpty() || part.at(0) == '+')
                return {};
            bool ok = false;
            // 64 bits: a huge percentage must not wrap below 256.
            std::uint64_t v = part.toULongLong(&ok);
            if (ok) {
                // Integer division truncates: 50% gives 12750 / 100 = 127. Above 2^40 the value is
                // left unscaled, since multiplying by 255 could overflow; it is far over 255 and
                // fails the range check below either way.
                if (percent)
                    v = v > (std::uint64_t(1) << 40) ? v : v * 255 / 100;
            } else {
                // cairo writes every colour as fractional percentages
                // ("87.843138%" for 224): truncated like whole ones, with
                // room for the rounding of the written digits.
                const double d = unsignedDecimal(part);
                // Written as a negation so that NaN is rejected as well, as every comparison with
                // NaN is false. The upper limit keeps the cast to an integer within range, and
                // also turns away whole numbers too long for 64 bits, which end up in this branch.
                if (!(d <= 1e6))
                    return {};
                // For "87.8431%" the product is about 223.9999, which plain truncation would make
                // 223; the added 1e-3 lifts it to 224.
                v = std::uint64_t((percent ? d * 255 / 100 : d) + 1e-3);
            }
            if (v > 255)
                return {};
            rgb[i] = int(v);
        }
        return QColor(rgb[0], rgb[1], rgb[2]);
    }
    return {};
}

// The type inside the result tells the cases apart: a QByteArray is a reference or "currentColor",
// a QColor is a colour. "none" comes out as an invalid QColor, just like the default of "stroke".
QVariant svgParsePaint(const QByteArray& text)
{
    // Keeps what lies between the brackets, so "url(#g)" gives "#g". Because the text ends in ')',
    // indexOf finds one, and never before position 4.
    if (text.startsWith("url(") && text.endsWith(')'))
        return QVariant(text.mid(4, text.indexOf(')') - 4));
    // Kept as text: the element's "color" decides when the paint is used.
    if (text == "currentColor")
        return QVariant(text);
    return QVariant(svgParseColor(text));
}

// The unit comes from the suffix; defaultUnit applies only to a bare number. Absolute units are
// reduced to inches, so "12pt" becomes 12 / 72 = 1/6 inch. A number that cannot be read gives a
// default Length.
SVG::Length svgParseLength(const QByteArray& text, std::int32_t defaultUnit)
{
    struct Suffix {
        const char* text;
        std::int32_t unit;
        double divisor;
    };
    // Each value is divided by its divisor, the number of such units in one of the target unit. No
    // suffix is the ending of another, so the order of the rows does not affect the match.
    // Matching is case-sensitive.
    static constexpr Suffix kSuffixes[] = {
        {"em", SVG::UnitEm, 1},      {"ex", SVG::UnitEx, 1},     {"pt", SVG::UnitInch, 72},
        {"pc", SVG::UnitInch, 6},    {"in", SVG::UnitInch, 1},   {"cm", SVG::UnitInch, 2.54},
        {"mm", SVG::UnitInch, 25.4}, {"%", SVG::UnitPercent, 1}, {"px", SVG::UnitUser, 1}};
    QByteArray t = text.simplified();
    std::int32_t unit = defaultUnit;
    double divisor = 1;
    for (const Suffix& s : kSuffixes) {
        if (t.endsWith(s.text)) {
            t.chop(int(std::strlen(s.text)));
            unit = s.unit;
            divisor = s.divisor;
            break;
        }
    }
    bool ok = false;
    const double v = toDouble(t, &ok);
    if (!ok)
        return {};
    return {unit, v / divisor};
}

// Has three kinds of result that callers must tell apart: an invalid QVariant if nothing could be
// read, a bare Length for one number, and a QVariantList for more. "10-5,3px" gives a list of 10,
// -5 and 3, all in UnitUser.
QVariant svgParseLengthList(const QByteArray& text)
{
    QByteArray t = text;
    for (char& c : t)
        if (c == '\r' || c == '\n' || c == '\t' || c == ',')
            c = ' ';
    QVariantList list;
    for (const QByteArray& part : numberItems(t.simplified())) {
        const SVG::Length l = svgParseLength(part, SVG::UnitUser);
        // An unreadable part is dropped without leaving a gap, so the later lengths move up one
        // place in the list.
        if (l.unit != SVG::UnitNone)
            list.append(QVariant::fromValue(l));
    }
    if (list.isEmpty())
        return {};
    if (list.size() == 1)
        return list.first();
    return list;
}

// Fractions and percentages end up on the same scale: "0.25" and "25%" both give 25 in
// UnitPercent. The value is not clamped to the range 0 to 100.
SVG::Length svgParseOffset(const QByteArray& text)
{
    QByteArray t = text.simplified();
    bool ok = false;
    double x;
    if (t.endsWith('%')) {
        t.chop(1);
        x = toDouble(t, &ok);
    } else {
        x = toDouble(t, &ok) * 100;
    }
    if (!ok)
        return {};
    return {SVG::UnitPercent, x};
}

// Applies the functions of the text to matrix in the order written, on top of what it already
// holds. A function with an unknown name or an unreadable first number is skipped and the rest
// still count.
void svgParseTransform(::Orvik::Detail::Matrix3x3& matrix, const QByteArray& text)
{
    using ::Orvik::Detail::Matrix3x3;
    QByteArray work = text;
    // The order of these two replacements matters. Argument commas must become spaces first, so
    // that the commas added after each ')' are the only ones left and can separate the functions:
    // "translate(10,20)scale(2)" becomes "translate(10 20),scale(2),". The empty piece after the
    // last comma is skipped in the loop.
    work.replace(',', ' ');
    work.replace(")", "),");
    // A matrix whose determinant is close to zero is replaced by a default one before anything is
    // applied, even if the text is empty. The negated comparison also catches a NaN determinant.
    if (!(std::fabs(matrix.determinant()) > 9.999999974752427e-7))
        matrix = Matrix3x3();

    // The position in this array is the case number in the switch below, so the two must be
    // changed together, along with the loop limit of 6.
    static const char* const kKeywords[] = {"translate", "rotate", "scale", "skewX", "skewY", "matrix"};
    for (const QByteArray& raw : work.split(',')) {
        const QByteArray part = raw.simplified();
        if (part.isEmpty())
            continue;
        int keyword = -1;
        for (int k = 0; k < 6; ++k) {
            if (part.startsWith(kKeywords[k])) {
                keyword = k;
                break;
            }
        }
        if (keyword < 0)
            continue;
        // The extra one steps over the opening bracket directly after the keyword. If nothing lies
        // between it and the closing bracket, the argument is empty and the conversions fail.
        const int start = int(std::strlen(kKeywords[keyword])) + 1;
        int close = part.indexOf(')');
        if (close < 0)
            close = part.size();
        const QByteArray argument =
            start < close ? part.mid(start, close - start).simplified() : QByteArray();
        const QList<QByteArray> items = numberItems(argument);
        // Clears ok on each call, so a missing item counts as a failed one and no earlier success
        // carries over.
        const auto item = [&](int i, bool* ok) {
            *ok = false;
            return i < items.size() ? toDouble(items[i], ok) : 0.0;
        };
        bool ok = false;
        switch (keyword) {
        case 0: { // translate
            const double tx = item(0, &ok);
            if (!ok)
                break;
            // With a single number ok is still true from tx and ty is zero. An unreadable second
            // number also counts as zero instead of cancelling the translation.
            double ty = items.size() >= 2 ? item(1, &ok) : 0.0;
            if (!ok)
                ty = 0;
            matrix.multiply(Matrix3x3::translation(tx, ty));
            break;
        }
        case 1: { // rotate
            const double a = item(0, &ok);
            if (!ok)
                break;
            double cx = 0, cy = 0;
            // A centre is used only if both coordinates are given; two items rotate about the
            // origin.
            if (items.size() >= 3) {
                cx = item(1, &ok);
                if (!ok)
                    cx = 0;
                cy = item(2, &ok);
                if (!ok)
                    cy = 0;
            }
            // Moving to the centre, rotating and moving back keeps the centre fixed: rotate(90 10
            // 10) leaves the point (10, 10) in place. The three steps must stay in this order.
            matrix.multiply(Matrix3x3::translation(cx, cy));
            matrix.rotate(a);
            matrix.multiply(Matrix3x3::translation(-cx, -cy));
            break;
        }
        case 2: { // scale
            const double sx = item(0, &ok);
            if (!ok)
                break;
            // A missing or unreadable second factor repeats the first, so scale(2) scales both
            // axes by 2. Zero, as used for a translation, would flatten the shape.
            double sy = items.size() >= 2 ? item(1, &ok) : sx;
            if (!ok)
                sy = sx;
            matrix.multiply(Matrix3x3::scaling(sx, sy));
            break;
        }
        case 3:
        case 4: { // skewX, skewY
            const double a = toDouble(argument, &ok);
            if (!ok)
                break;
            // The factor is pi / 180, since std::tan takes radians; an angle of 45 gives a slope
            // of 1. The whole argument must be one number here, so extra items make the function
            // fail.
            const double t = std::tan(a * 0.017453292519943295);
            matrix.multiply(keyword == 3 ? Matrix3x3(1, 0, 0, t, 1, 0, 0, 0, 1)
                                         : Matrix3x3(1, t, 0, 0, 1, 0, 0, 0, 1));
            break;
        }
        case 5: { // matrix
            // Fewer than six numbers skip the function, and those after the sixth are ignored. An
            // unreadable one keeps its identity value from v.
            if (items.size() < 6)
                break;
            double v[6] = {1, 0, 0, 1, 0, 0};
            for (int i = 0; i < 6; ++i) {
                const double d = item(i, &ok);
                if (ok)
                    v[i] = d;
            }
            // The six numbers fill the rows in pairs, with the translation in the last row. This
            // is the same layout that puts the slope of skewX in the second row and that of skewY
            // in the first.
            matrix.multiply(Matrix3x3(v[0], v[1], 0, v[2], v[3], 0, v[4], v[5], 1));
            break;
        }
        }
    }
}

// Trims both ends and turns each inner run of whitespace, line breaks included, into one space.
QByteArray svgSimplified(const QByteArray& text)
{
    return text.simplified();
}

} // namespace Orvik::Document::FileFormat
