// Path data and arcs: the command table, the tokeniser's edge cases, the
// stopping rule for tokens no command can take, and the arc geometry.

#include "SvgTestSupport.h"

#include "fileformats/svg/SvgPathData.h"
#include "fileformats/svg/SvgValues.h"
#include "fileformats/svg/XmlNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using namespace Orvik::Document::FileFormat;
using Orvik::DPoint;

// Commands written as "M0,0 L10,0 C..." with points rounded to 1e-5.
std::string describe(const QVariantList& list)
{
    std::string out;
    for (const QVariant& v : list) {
        const auto c = v.value<SVG::Command>();
        if (!out.empty())
            out += ' ';
        out += c.command;
        for (int i = 0; i < c.points.size(); ++i) {
            const auto num = [](double d) {
                double r = std::round(d * 1e5) / 1e5;
                if (r == 0)
                    r = 0;
                char buf[64];
                std::snprintf(buf, sizeof buf, "%g", r);
                return std::string(buf);
            };
            out += (i ? " " : "") + num(c.points[i].x) + "," + num(c.points[i].y);
        }
    }
    return out;
}

std::string commandsOf(const char* data)
{
    DataSourceMem source{QByteArray(data)};
    return describe(readPathCommands(&source));
}

TEST(SvgPathData, CommandTable)
{
    const struct {
        const char* data;
        const char* expected;
    } rows[] = {
        {"M10,20L30,40", "M10,20 L30,40"},
        {"M 10 20 L 30 40", "M10,20 L30,40"},
        {"M10-20", "M10,-20"},
        {"M0 0 10 0 10 10", "M0,0 L10,0 L10,10"},
        {"m1 1 2 2", "M1,1 L3,3"},
        {"M0 0 L10 0 L10 10 Z L20 20", "M0,0 L10,0 L10,10 Z0,0 M0,0 L20,20"},
        {"M0 0 C0 10 10 10 10 0 S20 -10 20 0", "M0,0 C0,10 10,10 10,0 C10,-10 20,-10 20,0"},
        {"M0 0 Q5 10 10 0 T20 0", "M0,0 Q5,10 10,0 Q15,-10 20,0"},
        // A second T reflects the control point the first one reflected.
        {"M0 0 Q5 10 10 0 T20 0 T30 0", "M0,0 Q5,10 10,0 Q15,-10 20,0 Q25,10 30,0"},
        {"M0 0 A5 5 0 0 1 10 0", "M0,0 C0,-2.76142 2.23858,-5 5,-5 C7.76142,-5 10,-2.76142 10,0"},
        {"M0 0 A0 5 0 0 1 10 0", "M0,0 L10,0"},
        {"M0 0 A5 5 0 0 1 0 0", "M0,0"},
        {"M0 0 L1e-2 5", "M0,0 L0.01,5"},
        // Arc flags are single characters, written together or not.
        {"M0 0 A5 5 0 01 10 0 20", "M0,0 C0,-2.76142 2.23858,-5 5,-5 C7.76142,-5 10,-2.76142 10,0"},
        {"M0 0 a7 7 0 100 14", "M0,0 C-3.86599,0 -7,3.13401 -7,7 C-7,10.866 -3.86599,14 0,14"},
        {"M0 0 a7,7,0,1,0,0,14", "M0,0 C-3.86599,0 -7,3.13401 -7,7 C-7,10.866 -3.86599,14 0,14"},
        {"M0 0 A5 5 0 2 1 10 0", "M0,0"},
        {"M10 10 a5 5 0 0 1 10 0", "M10,10 C10,7.23858 12.2386,5 15,5 C17.7614,5 20,7.23858 20,10"},
        {"m5,5h10v10z", "M5,5 L15,5 L15,15 Z5,5"},
        {"M1 1 H4 h1 V3 v1", "M1,1 L4,1 L5,1 L5,3 L5,4"},
        {"M1 1 l1 1 c1 0 1 1 0 1 s-1 1 -1 0 q1 1 2 0 t1 0",
         "M1,1 L2,2 C3,2 3,3 2,3 C1,3 1,4 1,3 Q2,4 3,3 Q4,2 4,3"},
        // A smooth curve after one of the other kind starts at the current
        // point: it reflects no control point.
        {"M0 0 Q5 10 10 0 S20 0 20 10", "M0,0 Q5,10 10,0 C10,0 20,0 20,10"},
        {"M0 0 C0 10 10 10 10 0 T20 0", "M0,0 C0,10 10,10 10,0 Q10,0 20,0"},
        {"M0 0 L5 5 S20 0 20 10 M0 0 T5 5 t5 5", "M0,0 L5,5 C5,5 20,0 20,10 M0,0 Q0,0 5,5 Q10,10 10,10"},
        {"Zm1 1", "Z0,0 M1,1"},
        {"", ""},
        {" , ", ""},
        // Tokens no command can take end the list, keeping what came before.
        {"M0 0 1e L5 5", "M0,0"},
        {"M0 0 Z 5 5", "M0,0 Z0,0"},
        {"M0 0 L5 5 B 1 1", "M0,0 L5,5"},
        {"M0 0 L5", "M0,0"},
        // A command short of numbers adds nothing, whatever its kind.
        {"M0 0 C1 1 2 2 3", "M0,0"},
        {"M0 0 S1 1 2", "M0,0"},
        {"M0 0 Q1 1 2", "M0,0"},
        {"M0 0 T1", "M0,0"},
        {"M0 0 A5 5 0 0 1 10", "M0,0"},
        {"M0 0 1E2 3", "M0,0 L100,3"},
        {"M0 0 L2e+1-1.5E1", "M0,0 L20,-15"},
        {"M0 0 L1e999 0", "M0,0"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(commandsOf(row.data), row.expected) << row.data;
}

TEST(SvgPathData, TokensAndBadStarts)
{
    DataSourceMem source{QByteArray("10-5 0.5.5 1e-3 1E5 1e+5 2.5E-1.5 7e3e Zm")};
    QStringList tokens;
    for (QByteArray t = nextPathToken(&source); !t.isEmpty(); t = nextPathToken(&source))
        tokens << QString::fromLatin1(t);
    EXPECT_EQ(tokens.join('|'), "10|-5|0.5|.5|1e-3|1E5|1e+5|2.5E-1|.5|7e3|e|Zm");

    for (const char* bad : {"10 10", "B 1 1", "e", "-"}) {
        DataSourceMem s{QByteArray(bad)};
        EXPECT_THROW(readPathCommands(&s), FileFormatError) << bad;
    }
}

// Every form of the SVG number grammar reads as the grammar's value in a
// length, a percentage, a list (also run together with the next number),
// a transform and path data. A run such as "1.2.3" is two numbers where
// numbers may follow without a separator, and no length on its own.
TEST(SvgPathData, NumberFormsReadAlikeInAttributesAndPathData)
{
    const struct {
        const char* text;
        double value;
    } forms[] = {{"1e-3", 0.001}, {".5", 0.5},    {"-.5e2", -50},    {"1.", 1},   {"+2", 2},
                 {"1E5", 100000}, {"1e+5", 100000}, {"-0.5E-1", -0.05}, {"007", 7}, {"1.e1", 10}};
    const auto pathPoint = [](const QByteArray& data) {
        DataSourceMem source{data};
        const QVariantList list = readPathCommands(&source);
        return list.isEmpty() ? DPoint{NAN, NAN} : list.first().value<SVG::Command>().points.value(0);
    };
    const auto lengths = [](const QByteArray& text) {
        std::vector<double> out;
        const QVariant v = svgParseLengthList(text);
        for (const QVariant& item : v.type() == QVariant::List ? v.toList() : QVariantList{v})
            if (SVG::holdsLength(item))
                out.push_back(item.value<SVG::Length>().value);
        return out;
    };
    for (const auto& f : forms) {
        SCOPED_TRACE(f.text);
        const QByteArray n(f.text);
        const SVG::Length plain = svgParseLength(n, SVG::UnitUser), percent = svgParseLength(n + "%", SVG::UnitUser);
        EXPECT_EQ(plain.unit, SVG::UnitUser);
        EXPECT_DOUBLE_EQ(plain.value, f.value);
        EXPECT_EQ(percent.unit, SVG::UnitPercent);
        EXPECT_DOUBLE_EQ(percent.value, f.value);
        EXPECT_EQ(lengths(n + ", " + n), (std::vector<double>{f.value, f.value}));
        EXPECT_EQ(lengths(n + "-1"), (std::vector<double>{f.value, -1}));
        Orvik::Detail::Matrix3x3 m;
        svgParseTransform(m, "translate(" + n + "-1)");
        const DPoint moved = m.map(DPoint{0, 0});
        EXPECT_DOUBLE_EQ(moved.x, f.value);
        EXPECT_DOUBLE_EQ(moved.y, -1);
        const std::pair<QByteArray, double> paths[] = {
            {"M" + n + " " + n, f.value}, {"M" + n + "," + n, f.value}, {"M" + n + "-1", -1}};
        for (const auto& [data, y] : paths) {
            const DPoint p = pathPoint(data);
            EXPECT_DOUBLE_EQ(p.x, f.value) << data.constData();
            EXPECT_DOUBLE_EQ(p.y, y) << data.constData();
        }
    }
    EXPECT_EQ(svgParseLength("1.2.3", SVG::UnitUser).unit, SVG::UnitNone);
    EXPECT_EQ(lengths("1.2.3"), (std::vector<double>{1.2, 0.3}));
    const DPoint split = pathPoint("M1.2.3");
    EXPECT_DOUBLE_EQ(split.x, 1.2);
    EXPECT_DOUBLE_EQ(split.y, 0.3);
}

TEST(SvgPathData, ReadThroughTheDocument)
{
    // A long "d" stays in the file and is read through a file reference.
    QByteArray d = "M0 0";
    for (int i = 0; i < 100; ++i)
        d += " L" + QByteArray::number(i) + " " + QByteArray::number(i * 2);
    SvgTest::Reader r("<svg width='10' height='10'><path id='p' d='" + d + "'/></svg>");
    try {
        r->readDocument();
    } catch (...) {
    }
    ASSERT_TRUE(r->rootNode);
    ASSERT_EQ(r->rootNode->children.size(), 1u);
    const QVariantList list = r->rootNode->children[0]->attributes.at("d").toList();
    ASSERT_EQ(list.size(), 101);
    EXPECT_EQ(describe({list.last()}), "L99,198");
    EXPECT_EQ(SvgTest::readError("<svg width='10' height='10'><path d='5 5'/></svg>"), "Read error!");
}

TEST(SvgArcs, CentreAndSegments)
{
    const auto segs = [](DPoint s, DPoint e, double angle, double rx, double ry, bool large, bool sweep) {
        QVariantList list;
        const auto pts = arcToCubics(s, e, angle, rx, ry, large, sweep);
        for (std::size_t i = 0; i + 2 < pts.size(); i += 3) {
            SVG::Command c;
            c.command = 'C';
            c.points = {pts[i], pts[i + 1], pts[i + 2]};
            list << QVariant::fromValue(c);
        }
        return list;
    };
    const DPoint c = arcCenter({0, 0}, {10, 0}, 0, 5, 5, false, true);
    EXPECT_NEAR(c.x, 5, 1e-12);
    EXPECT_NEAR(c.y, 0, 1e-12);
    const auto half = segs({0, 0}, {10, 0}, 0, 5, 5, false, true);
    EXPECT_EQ(describe(half), "C0,-2.76142 2.23858,-5 5,-5 C7.76142,-5 10,-2.76142 10,0");
    // Mirrored with the sweep flag clear; radii too small are enlarged.
    EXPECT_EQ(describe(segs({0, 0}, {10, 0}, 0, 5, 5, false, false)),
              "C0,2.76142 2.23858,5 5,5 C7.76142,5 10,2.76142 10,0");
    EXPECT_EQ(describe(segs({0, 0}, {10, 0}, 0, 2, 2, false, true)), describe(half));

    const auto tilted = arcToCubics({0, 0}, {10, 10}, 30, 8, 4, true, false);
    ASSERT_EQ(tilted.size(), 9u);
    EXPECT_EQ(tilted.back().x, 10);
    EXPECT_EQ(tilted.back().y, 10);

    // Segments by sweep on a circle of radius 10 about the origin.
    const struct {
        double degrees;
        bool large;
        std::size_t segments;
    } sweeps[] = {{90, false, 1}, {180, false, 2}, {270, true, 3}, {359, true, 4}, {45, false, 1}};
    for (const auto& s : sweeps) {
        const double a = s.degrees * M_PI / 180;
        const DPoint end{10 * std::cos(a), 10 * std::sin(a)};
        EXPECT_EQ(arcToCubics({10, 0}, end, 0, 10, 10, s.large, true).size(), s.segments * 3) << s.degrees;
    }

    // Parameters from a file that overflow stay bounded and finite.
    for (double r : {1e-300, 1e300}) {
        const auto pts = arcToCubics({0, 0}, {1e300, -1e300}, 1e308, r, r, true, true);
        EXPECT_LE(pts.size(), 12u);
        EXPECT_GE(pts.size(), 3u);
    }
}

} // namespace
