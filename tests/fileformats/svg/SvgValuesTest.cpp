// Colours, lengths and transform lists, each against a table and, where the
// toolkit has one, its independent answer (QColor's names, QTransform).

#include "SvgTestSupport.h"

#include <QRandomGenerator>
#include <QTransform>
#include <QtMath>

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace SvgTest;
using Orvik::DPoint;
using Orvik::Detail::Matrix3x3;

// An invalid QColor still reports components of its own, so validity is tested first and gets its
// own word. Alpha is part of the string, so a colour that comes out translucent fails its row too.
QString rgbOf(const QColor& c)
{
    return c.isValid() ? QString("%1,%2,%3,%4").arg(c.red()).arg(c.green()).arg(c.blue()).arg(c.alpha())
                       : QStringLiteral("invalid");
}

TEST(SvgColors, Table)
{
    // Hex digits are fitted to three or six. "#ab" is padded on the left to 0, a, b and each digit
    // is doubled, giving 0, 170, 187; "#abcd" drops its d, and "#1234567" drops its 7. Percentages
    // scale to 255 and truncate: 50% is 127.5 and becomes 127, .5% is 1.275 and becomes 1.
    const struct {
        const char* text;
        const char* rgb;
    } rows[] = {
        {"red", "255,0,0,255"},
        {"#F00", "255,0,0,255"},
        {"#ff0000", "255,0,0,255"},
        {"#FF0000", "255,0,0,255"},
        {"rgb(255,0,0)", "255,0,0,255"},
        {"rgb( 100% , 0% , 0% )", "255,0,0,255"},
        {"rgb(100%, 50%, 0%)", "255,127,0,255"},
        {"rgb(256, 0, 0)", "invalid"},
        {"rgb(16843010%, 0, 0)", "invalid"}, // 2 once wrapped in 32 bits
        {"rgb(99999999999999999999, 0, 0)", "invalid"},
        {"rgb(1, 2)", "invalid"},
        {"rgb(-1, 2, 3)", "invalid"},
        {"rgb(1, 2, 3", "1,2,3,255"},
        // Fractions, as cairo writes them, truncate like whole numbers.
        {"rgb(87.843138%,12.54902%,6.27451%)", "224,32,16,255"},
        // Six decimals of 224/255 fall just short of it; rsvg-convert fills 224.
        {"rgb(87.843137%,12.54902%,6.27451%)", "224,32,16,255"},
        {"rgb(50.0%, .5%, 100.%)", "127,1,255,255"},
        {"rgb(10.9, 0.5, 255.0)", "10,0,255,255"},
        {"rgb(100.5%, 0, 0)", "invalid"},
        {"rgb(1.2.3, 0, 0)", "invalid"},
        {"rgb(1e2, 0, 0)", "invalid"},
        {"rgb(-1.5, 0, 0)", "invalid"},
        {"rgb(., 0, 0)", "invalid"},
        {"#ab", "0,170,187,255"},
        {"#abcd", "170,187,204,255"},
        {"#1234567", "18,52,86,255"},
        {"#", "invalid"},
        {"#xyz", "invalid"},
        {"# 12", "invalid"},
        {"Red", "invalid"},
        {" red", "invalid"},
        {"none", "invalid"},
        {"transparent", "invalid"},
        {"", "invalid"},
        {"grey", "128,128,128,255"},
        {"gray", "128,128,128,255"},
        {"darkslategrey", "47,79,79,255"},
        {"darkslategray", "47,79,79,255"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(rgbOf(svgParseColor(row.text)), QString(row.rgb)) << row.text;

    // A paint reference keeps its '#' and is stored as a byte array, which is how it is told apart
    // from a paint that holds a colour.
    EXPECT_EQ(svgParsePaint("url(#grad1)").toByteArray(), "#grad1");
    EXPECT_EQ(svgParsePaint("url(#grad1)").userType(), int(QMetaType::QByteArray));
    // Text after the reference does not turn the paint into a colour: the result still reads as an
    // invalid one, not as red.
    EXPECT_EQ(rgbOf(svgParsePaint("url(#grad1) red").value<QColor>()), "invalid");
}

TEST(SvgColors, KeywordsAgreeWithTheToolkit)
{
    // Qt lists "transparent" among its names, while the table above requires the SVG parser to
    // refuse it, so it is removed before the two sets are compared.
    QStringList expected = QColor::colorNames();
    expected.removeAll(QStringLiteral("transparent"));
    const auto& names = svgColorNames();
    ASSERT_EQ(names.size(), 147u);
    // Equal sizes make the one-way loop enough: if each toolkit name is found and the counts
    // match, the SVG table has no extra name.
    ASSERT_EQ(std::size_t(expected.size()), names.size());
    for (const QString& name : expected) {
        const auto it = names.find(name.toLatin1());
        // This has to be an ASSERT, because the next line dereferences the iterator.
        ASSERT_NE(it, names.end()) << name.toStdString();
        EXPECT_EQ(it->second, QColor(name)) << name.toStdString();
        EXPECT_EQ(svgParseColor(name.toLatin1()), QColor(name));
    }
}

TEST(SvgLengths, Table)
{
    // Absolute units are all reduced to inches under unit 2: 72pt, 6pc, 2.54cm and 25.4mm each
    // give 1. Text that does not read gives unit 0 and value 0. Suffixes are case-sensitive, so
    // "10PX" fails, while an exponent is accepted here although the colour parser refuses one.
    const struct {
        const char* text;
        int unit;
        double value;
    } rows[] = {
        {"10", 1, 10},    {"10px", 1, 10},  {"1in", 2, 1},  {"72pt", 2, 1}, {"6pc", 2, 1},
        {"2.54cm", 2, 1}, {"25.4mm", 2, 1}, {"50%", 3, 50}, {"2em", 4, 2},  {"3ex", 5, 3},
        {"  7  ", 1, 7},  {"10PX", 0, 0},   {"abc", 0, 0},  {"", 0, 0},     {"1e2", 1, 100},
    };
    for (const auto& row : rows) {
        const SVG::Length l = svgParseLength(row.text, SVG::UnitUser);
        EXPECT_EQ(l.unit, row.unit) << row.text;
        EXPECT_DOUBLE_EQ(l.value, row.value) << row.text;
    }

    // Spaces and commas both separate items, even mixed within one list.
    EXPECT_EQ(svgParseLengthList("10 20,30").toList().size(), 3);
    EXPECT_FALSE(svgParseLengthList("  \t ").isValid());
    EXPECT_FALSE(svgParseLengthList("abc").isValid());
    // Reading stops at the first item that is not a length and keeps what came before. A single
    // length is then held directly in the variant, not as a list of one, so callers have to handle
    // both shapes.
    const QVariant single = svgParseLengthList("5 abc");
    ASSERT_TRUE(SVG::holdsLength(single));
    EXPECT_EQ(single.value<SVG::Length>().value, 5);

    // A plain number is a fraction and is stored as a percentage: 0.5 becomes 50 with unit 3,
    // exactly what "50%" gives.
    const struct {
        const char* text;
        int unit;
        double value;
    } offsets[] = {{"0.5", 3, 50}, {"50%", 3, 50}, {"x", 0, 0}, {"0.25", 3, 25}};
    for (const auto& row : offsets) {
        const SVG::Length l = svgParseOffset(row.text);
        EXPECT_EQ(l.unit, row.unit) << row.text;
        EXPECT_DOUBLE_EQ(l.value, row.value) << row.text;
    }

    Reader r("<svg/>");
    const auto length = [](const char* text) {
        return QVariant::fromValue(svgParseLength(text, SVG::UnitUser));
    };
    // An inch is 96 user units. The second argument is what a percentage is taken of (50% of 200
    // is 100), and the third is the size that em multiplies (2 times 12 is 24).
    EXPECT_DOUBLE_EQ(r->toUserUnits(length("1in"), 0, 0), 96);
    EXPECT_DOUBLE_EQ(r->toUserUnits(length("50%"), 200, 0), 100);
    EXPECT_DOUBLE_EQ(r->toUserUnits(length("2em"), 0, 12), 24);
    EXPECT_DOUBLE_EQ(r->toUserUnits(length("3ex"), 0, 12), 0);
    EXPECT_DOUBLE_EQ(r->toUserUnits(QVariant(7.5), 0, 0), 7.5);
    // A byte array is converted only when it is a bare number; with a unit suffix it gives 0, so
    // lengths with units have to go through svgParseLength first.
    EXPECT_DOUBLE_EQ(r->toUserUnits(QByteArray("12"), 0, 0), 12);
    EXPECT_DOUBLE_EQ(r->toUserUnits(QByteArray("12px"), 0, 0), 0);
    EXPECT_DOUBLE_EQ(r->toUserUnits(svgParseLengthList("1 2"), 0, 0), 0);
}

// Mapping a point checks what the matrix does without depending on how it is stored. The tolerance
// is needed because the cosine of 90 degrees in radians does not come out as exactly 0.
void expectMaps(const Matrix3x3& m, DPoint from, DPoint to, const char* text)
{
    const DPoint p = m.map(from);
    EXPECT_NEAR(p.x, to.x, 1e-12) << text;
    EXPECT_NEAR(p.y, to.y, 1e-12) << text;
}

TEST(SvgTransforms, Table)
{
    // The rightmost item applies first: in "translate(10) rotate(90)" the point (1,0) turns to
    // (0,1) and then moves to (10,1). With a centre, (20,10) is (10,0) from (10,10), turns to
    // (0,10) and lands on (10,20). An item that does not read, such as "scale(x)" or a matrix of
    // five numbers, is skipped without stopping the list.
    const struct {
        const char* text;
        DPoint from, to;
    } rows[] = {
        {"translate(10,20)", {0, 0}, {10, 20}},
        {"translate(10)", {0, 0}, {10, 0}},
        {"translate(10) rotate(90)", {1, 0}, {10, 1}},
        {"rotate(90, 10, 10)", {10, 10}, {10, 10}},
        {"rotate(90, 10, 10)", {20, 10}, {10, 20}},
        {"rotate(90, 10)", {1, 0}, {0, 1}},
        {"scale(2)", {1, 1}, {2, 2}},
        {"scale(2,3)", {1, 1}, {2, 3}},
        {"skewX(45)", {0, 1}, {1, 1}},
        {"skewY(45)", {1, 0}, {1, 1}},
        {"matrix(1,0,0,1,5,6)", {0, 0}, {5, 6}},
        {"matrix(1 0 0 1 5)", {0, 0}, {0, 0}},
        {"translate (5,5)", {0, 0}, {0, 0}},
        {"Translate(5,5)", {0, 0}, {0, 0}},
        {"rotate(45)scale(2)", {1, 0}, {std::sqrt(2.0), std::sqrt(2.0)}},
        {"scale(x) translate(1,1)", {0, 0}, {1, 1}},
        // A centre coordinate that does not read is 0.
        {"rotate(90, x, 10)", {0, 10}, {0, 10}},
        {"rotate(90, 10, y)", {10, 0}, {10, 0}},
    };
    for (const auto& row : rows) {
        Matrix3x3 m;
        svgParseTransform(m, row.text);
        expectMaps(m, row.from, row.to, row.text);
    }
    // The linear part is all zero but the translation is not, so the check also proves that a
    // reset clears the 3 and 4, and that it happens even when the list is empty.
    Matrix3x3 singular(0, 0, 0, 0, 0, 0, 3, 4, 1);
    svgParseTransform(singular, "");
    EXPECT_TRUE(singular.isIdentity());
}

// The same list composed by QTransform, whose row-vector convention is ours:
// a.b applies a first. Each item of the list applies after the ones to its right.
TEST(SvgTransforms, RandomListsAgreeWithQTransform)
{
    // The fixed seed gives the same lists on each run, so a failure can be repeated.
    QRandomGenerator rng(92);
    // Two decimals between -10 and 10 fit in the six significant digits QByteArray::number prints
    // by default, also after the factors 10 and 4 below. The parser therefore reads the same
    // values that QTransform is given.
    const auto number = [&] { return std::round((rng.generateDouble() * 20 - 10) * 100) / 100; };
    for (int n = 0; n < 1000; ++n) {
        QByteArray text;
        QTransform expected;
        const int count = 1 + rng.bounded(6);
        for (int i = 0; i < count; ++i) {
            QTransform item;
            const double a = number(), b = number(), c = number();
            switch (rng.bounded(6)) {
            case 0:
                // The items differ on purpose in their separators: commas, blanks or both between
                // numbers, and with or without a space between items.
                text += QByteArray("translate(") + QByteArray::number(a) + "," + QByteArray::number(b) + ") ";
                item.translate(a, b);
                break;
            case 1:
                text += QByteArray("rotate(") + QByteArray::number(a * 10) + " " + QByteArray::number(b) +
                        " " + QByteArray::number(c) + ")";
                // QTransform's calls each put their step before the earlier ones, so a point is
                // first moved by (-b, -c), then rotated, then moved back. This is rotation about
                // (b, c).
                item.translate(b, c).rotate(a * 10).translate(-b, -c);
                break;
            case 2:
                text += QByteArray("scale(") + QByteArray::number(a) + ", " + QByteArray::number(b) + ")";
                item.scale(a, b);
                break;
            case 3:
                // The factor 4 keeps the angle within 40 degrees either way, far from 90, where
                // the tangent grows without bound.
                text += QByteArray(" skewX(") + QByteArray::number(a * 4) + ")";
                item = QTransform(1, 0, std::tan(qDegreesToRadians(a * 4)), 1, 0, 0);
                break;
            case 4:
                text += QByteArray("skewY(") + QByteArray::number(a * 4) + ")";
                item = QTransform(1, std::tan(qDegreesToRadians(a * 4)), 0, 1, 0, 0);
                break;
            default: {
                const double d = number(), e = number(), f = number();
                text += QByteArray("matrix(") + QByteArray::number(a) + " " + QByteArray::number(b) + " " +
                        QByteArray::number(c) + " " + QByteArray::number(d) + " " + QByteArray::number(e) +
                        " " + QByteArray::number(f) + ")";
                item = QTransform(a, b, c, d, e, f);
            }
            }
            // The new item goes on the left because it stands to the right in the list and so has
            // to act on the point first.
            expected = item * expected;
        }
        Matrix3x3 m;
        svgParseTransform(m, text);
        // A singular start is reset by the parser; compare only where both sides compose.
        const double scale = std::max({1.0, std::fabs(expected.m11()), std::fabs(expected.m21()),
                                       std::fabs(expected.dx()), std::fabs(expected.dy())});
        // Up to six factors multiply, so entries can grow large and their rounding error with
        // them. The lower limit of 1 keeps the tolerance from shrinking to nothing for small
        // matrices.
        const double tolerance = 1e-9 * scale;
        EXPECT_NEAR(m(0, 0), expected.m11(), tolerance) << text.constData();
        EXPECT_NEAR(m(0, 1), expected.m12(), tolerance) << text.constData();
        EXPECT_NEAR(m(1, 0), expected.m21(), tolerance) << text.constData();
        EXPECT_NEAR(m(1, 1), expected.m22(), tolerance) << text.constData();
        // With row vectors the translation sits in the third row, so m(2, 0) and m(2, 1) pair with
        // dx and dy.
        EXPECT_NEAR(m(2, 0), expected.dx(), tolerance) << text.constData();
        EXPECT_NEAR(m(2, 1), expected.dy(), tolerance) << text.constData();
    }
}

} // namespace
