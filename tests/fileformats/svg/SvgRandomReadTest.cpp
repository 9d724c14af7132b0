// Seeded random drawings of what the reader takes: nested groups under
// transform lists, view boxes, every shape and path command, units, the
// cascade of presentation attributes, style attributes and a style sheet,
// colour forms, opacities, strokes, uses, symbols, nested views and
// gradients. Our composite against rsvg-convert's render of the same file,
// one shell running rsvg-convert on every case's file per test. The
// generator keeps to what both renderers draw alike: strokes and radial
// gradients only under similarities (our strokes scale by one factor, our
// radial gradients stay round), no sharp miter joins (ours are cut at the
// limit), no percentages inside nested views (ours count against the
// page), no descendant selectors, no percentages inside the style sheet,
// rules in the order of their standard specificity, no opacity on the
// outermost svg, and font sizes given where em is used.

#include "SvgRenderCompare.h"
#include "SvgTestSupport.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace SvgRandomRead {

using Orvik::Document::FileFormat::FileFormatSVG;

namespace {

// x' = a x + c y + e, y' = b x + d y + f.
struct Affine {
    // The defaults are the identity, so transform() can start from a fresh Affine and set just the
    // entries its step changes.
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    // The right operand meets the point first. translate(10, 0) times scale(2) gives a = 2 and e =
    // 10, so x = 3 lands on 16, just as an SVG transform list works. Callers therefore keep the
    // parent's matrix on the left, as in ctx.m * t.
    Affine operator*(const Affine& o) const // this after o
    {
        return {a * o.a + c * o.b, b * o.a + d * o.b,     a * o.c + c * o.d,
                b * o.c + d * o.d, a * o.e + c * o.f + e, b * o.e + d * o.f + f};
    }
    double det() const { return a * d - b * c; }
    // Needs a determinant other than zero, which is not checked here. The steps that transform()
    // draws have determinants of 1, plus or minus k * k, or sx * sy, and a view fitting has sx *
    // sy, so their products stay invertible. The inverse of x' = 2x + 10 and y' = 2y has a = 0.5
    // and e = -20 / 4 = -5, which takes 16 back to 3.
    Affine inverse() const
    {
        const double k = det();
        return {d / k, -b / k, -c / k, a / k, (c * f - d * e) / k, (b * e - a * f) / k};
    }
    void map(double x, double y, double& ox, double& oy) const
    {
        ox = a * x + c * y + e;
        oy = b * x + d * y + f;
    }
    // The square root of the area scale. For a similarity this is the one factor by which lengths
    // grow; otherwise it is a mean, so scale(2, 0.5) gives 1. The absolute value lets mirrored
    // matrices through, whose determinant is negative.
    double factor() const { return std::sqrt(std::fabs(det())); }
};

// The state handed down the tree. Groups, shapes and views each change a copy, so a transform
// reaches descendants but not siblings. m leaves out the scale from the root's view box to pixels,
// which the generator holds in s.
struct Ctx {
    Affine m;              // local to the root's user space
    bool sim = true;       // m keeps angles and proportions
    // Set by group() once its own paint() has drawn a stroke. Strokes are inherited, so a skew or
    // uneven scale further down would distort one that the group started; shape(), group(), use()
    // and fittedView() all read this before choosing a transform.
    bool strokeIn = false; // an ancestor paints a stroke: descendants stay similar
};

// What an element with an id holds, for the uses that name it.
struct Target {
    std::string id;
    // use() reads this to decide whether its own transform must be a similarity, and whether it
    // may name the target at all.
    bool needsSim = false; // holds strokes or radial gradients
    // Filled from ctx.sim, which gathers transforms from the root down, so a skewed ancestor
    // clears it as well.
    bool allSim = true;    // all its own transforms are similarities
    // A percentage written for the page would count against another box when repeated inside a
    // nested view, so use() turns such targets down there.
    bool percent = false;  // holds percentages
};

// The three counts are the rule's CSS specificity, compared in this order when document() sorts
// the sheet. A rule for "*" has all three at zero.
struct Rule {
    int ids, classes, types;
    std::string text;
};

// Writes one random SVG file per instance. The elements are built recursively as strings while
// gradients, symbols and style rules gather on the side in defs and rules, and document() joins
// the parts at the end. Everything comes from one random stream, so adding, removing or moving a
// single draw changes what every seed produces from that point on. document() does not clear the
// gathered state, so a second drawing needs a new instance.
class Generator {
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    // The page and view are settled first, because lengths, positions and stroke widths below them
    // are computed from s, vw, vh, minx and miny. The body is built next and the text joined last,
    // since building elements is what fills rules and defs.
    std::string document()
    {
        w = 64;
        h = pick<int>({64, 48, 56});
        // Pixels per user unit. Each of these gives a view size that three decimals write exactly,
        // such as 64 / 1.25 = 51.2 or 56 / 0.8 = 70, so the scale in the file is the one paint()
        // reckons with.
        const double scales[] = {1, 2, 0.5, 1.25, 0.8};
        s = scales[uni(0, 4)];
        vw = w / s;
        vh = h / s;
        // Zero is listed twice so that it comes up in two draws out of five; pick() gives every
        // entry the same chance.
        minx = pick<double>({0, 0, -10, 6.5, 20});
        miny = pick<double>({0, 0, -8, 4.25, 15});
        // length() writes em only when this is set, because only then is the font size it divides
        // by stated in the file.
        rootFont = chance(0.4);
        if (rootFont)
            fontSize = pick<double>({8, 10, 12.5, 16});
        std::string root =
            "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'";
        root += " width='" + side(w) + "' height='" + side(h) + "'";
        // A view box may be left out only when it would change nothing, that is at scale 1 with
        // its origin at zero. Even then it is written half of the time.
        if (s != 1 || minx != 0 || miny != 0 || chance(0.5))
            root += " viewBox='" + fmt(minx) + pick<std::string>({" ", ",", ", "}) + fmt(miny) + " " +
                    fmt(vw) + " " + fmt(vh) + "'";
        // The view box has the proportions of the page, so there is no slack to distribute: these
        // values, meet or slice, place the drawing alike and s stays true.
        if (chance(0.3))
            root += " preserveAspectRatio='" +
                    pick<std::string>({"xMinYMin", "xMidYMid meet", "xMaxYMax slice"}) + "'";
        if (rootFont)
            root += " font-size='" + fmt(fontSize) + "px'";
        // Remembered because gradients end up in the root's defs, where a currentColor stop takes
        // its colour from the root. newGradient() uses that keyword only when the root states a
        // color.
        if (chance(0.3)) {
            rootColor = true;
            root += " color='" + colour(false) + "'";
        }
        // Rules by element name or for every element, of properties that
        // are safe wherever they land.
        const int typeRules = chance(0.4) ? uni(1, 2) : 0;
        for (int i = 0; i < typeRules; ++i) {
            const std::string name =
                pick<std::string>({"rect", "circle", "ellipse", "path", "polygon", "g", "*"});
            // The outermost svg's own opacity is not read: "*" gives none.
            const std::string prop =
                name == "*" ? pick<std::string>({"fill", "fill-opacity", "fill-rule"})
                            : pick<std::string>({"fill", "fill-opacity", "fill-rule", "opacity"});
            // Neither colour(true) nor fmt() writes a percentage, which keeps this value fit for
            // the sheet. These rules go straight into the list and do not pass through the check
            // in property().
            const std::string value = prop == "fill"        ? colour(true)
                                      : prop == "fill-rule" ? pick<std::string>({"evenodd", "nonzero"})
                                                            : fmt(real(0.4, 1));
            rules.push_back({0, 0, name == "*" ? 0 : 1, name + " { " + prop + ": " + value + " }"});
        }
        Ctx ctx;
        std::string body;
        const int n = uni(2, 4);
        for (int i = 0; i < n; ++i)
            body += element(ctx, 0);
        std::string out = root + ">";
        if (!rules.empty()) {
            // The order is "*", element names, classes, ids. Written this way, the last rule that
            // matches an element is also the most specific one. The sort has to be stable: rules
            // of equal weight keep the order they were made in, and in CSS the later of two equals
            // wins.
            std::stable_sort(rules.begin(), rules.end(), [](const Rule& x, const Rule& y) {
                return std::tie(x.ids, x.classes, x.types) < std::tie(y.ids, y.classes, y.types);
            });
            std::string sheet;
            for (const Rule& r : rules)
                sheet += r.text + pick<std::string>({" ", "\n", ""});
            // The same sheet text works in both forms, since the rules contain neither "<" nor "&"
            // and so need no escaping outside CDATA.
            out += chance(0.3) ? "<style><![CDATA[" + sheet + "]]></style>" : "<style>" + sheet + "</style>";
        }
        // Placed ahead of the body, so references from the body point backwards. Inside defs the
        // order holds too: symbol() builds its content before adding itself, so the gradients that
        // content uses already stand in front of it.
        if (!defs.empty())
            out += "<defs>" + defs + "</defs>";
        if (chance(0.2))
            out += "<!-- a comment -->";
        out += body + "</svg>";
        return out;
    }

    // The page size in pixels, to be read after document() has run, as that call picks the height.
    int w = 64, h = 64;

private:
    std::mt19937 rng;
    // s is pixels per user unit; vw, vh, minx and miny are the size and origin of the root's view
    // in user units. They stay those of the root inside nested views as well.
    double s = 1, vw = 64, vh = 64, minx = 0, miny = 0, fontSize = 16;
    bool rootFont = false, rootColor = false;
    // Inside a nested view percentages would count against it, where ours
    // count against the page.
    bool nestedView = false, percentUsed = false;
    // Finished gradients and symbols, added in the order they are completed.
    std::string defs;
    std::vector<Rule> rules;
    // Elements enter this list once they are complete, a group after its content. A use can
    // therefore name only something already finished, never a group it stands in, so references
    // cannot form a circle.
    std::vector<Target> targets;
    // Gradients, elements and symbols draw on the one ids counter and differ in their prefix as
    // well, so no id is given out twice.
    int ids = 0, classes = 0;

    // Both ends are included, unlike real(), which leaves out its upper end. The standard fixes
    // the numbers of mt19937 but not how a distribution maps them, so a seed stands for the same
    // drawing only with the same standard library.
    int uni(int a, int b) { return std::uniform_int_distribution<int>(a, b)(rng); }
    double real(double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(rng); }
    // The list must not be empty. Repeating an entry is how callers make it likelier.
    template <class T> T pick(std::initializer_list<T> list)
    {
        return *(list.begin() + uni(0, int(list.size()) - 1));
    }

    static std::string fmt(double v)
    {
        // Three decimals without trailing zeros: 1.25 stays "1.25" and 100 becomes "100", because
        // the stripping stops at the point before it reaches the zeros of the whole part. A tiny
        // negative such as -0.0004 goes from "-0.000" to "-0", which the last step turns into "0".
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.3f", v);
        std::string t = buf;
        while (t.back() == '0')
            t.pop_back();
        if (t.back() == '.')
            t.pop_back();
        if (t == "-0")
            t = "0";
        return t;
    }
    // A number as files write it: sometimes without its leading zero.
    std::string num(double v)
    {
        std::string t = fmt(v);
        // 0.5 becomes ".5" and -0.25 becomes "-.25". A plain "0" has no point and is left alone,
        // so the text never becomes empty.
        if (chance(0.3)) {
            if (t.rfind("0.", 0) == 0)
                t.erase(0, 1);
            else if (t.rfind("-0.", 0) == 0)
                t.erase(1, 1);
        }
        return t;
    }
    std::string side(int px)
    {
        // Half the draws give a bare number. A point is 96 / 72 pixels, so 64 pixels are written
        // as 48pt, and the widths and heights used here come out exact in points.
        switch (uni(0, 3)) {
        case 0:
            return std::to_string(px) + "px";
        case 1:
            return fmt(px * 0.75) + "pt";
        default:
            return std::to_string(px);
        }
    }
    // A length of v user units, in some unit. horizontal says which side
    // of the view box a percentage counts against.
    std::string length(double v, int axis)
    {
        // A unit whose condition fails falls through to the bare number at the end, as do the
        // values from 8 up. The factors rest on 96 units to the inch: 24 units are 6.35mm, 18pt,
        // 0.635cm, 0.25in or 1.5pc. Rounding to three decimals moves the shape slightly, but both
        // renderers read the same text.
        const int k = uni(0, 11);
        // Axis 0 is horizontal, 1 vertical and 2 a radius. SVG measures a radius percentage
        // against the root mean square of the two sides, which equals vw only when the view is
        // square; hence the test on vw == vh before a percentage is written.
        const double ref = axis == 0 ? vw : axis == 1 ? vh : vw;
        if (k == 0)
            return fmt(v) + "px";
        if (k == 1 && v >= 0)
            return fmt(v * 25.4 / 96) + "mm";
        if (k == 2)
            return fmt(v * 72 / 96) + "pt";
        if (k == 3 && v >= 0)
            return fmt(v / 96 * 2.54) + "cm";
        if (k == 4)
            return fmt(v / 96) + "in";
        if (k == 5)
            return fmt(v / 16) + "pc";
        if (k == 6 && (axis != 2 || vw == vh) && !nestedView) {
            // shape() clears this flag before it starts and copies it into the Target it records.
            percentUsed = true;
            return fmt(v / ref * 100) + "%";
        }
        if (k == 7 && rootFont)
            return fmt(v / fontSize) + "em";
        return fmt(v);
    }
    std::string sep() { return pick<std::string>({" ", ",", ", ", " ,"}); }

    // inSheet rules out the percentage form and puts the plain name in its place. Callers that go
    // through property() may pass false, since that method keeps values with a "%" out of the
    // sheet by itself.
    std::string colour(bool inSheet)
    {
        static const struct {
            const char* name;
            int r, g, b;
        } named[] = {{"red", 255, 0, 0},           {"blue", 0, 0, 255},         {"green", 0, 128, 0},
                     {"navy", 0, 0, 128},          {"teal", 0, 128, 128},       {"olive", 128, 128, 0},
                     {"purple", 128, 0, 128},      {"orange", 255, 165, 0},     {"gold", 255, 215, 0},
                     {"crimson", 220, 20, 60},     {"steelblue", 70, 130, 180}, {"seagreen", 46, 139, 87},
                     {"sienna", 160, 82, 45},      {"orchid", 218, 112, 214},   {"darkslategrey", 47, 79, 79},
                     {"yellowgreen", 154, 205, 50}};
        const auto& c = named[uni(0, int(std::size(named)) - 1)];
        char buf[64];
        switch (uni(0, 5)) {
        case 0:
        case 1:
            return c.name;
        case 2:
            // Keeps the upper four bits of each channel, so steelblue (70, 130, 180) becomes #48b,
            // which reads as (68, 136, 187). The forms need not agree with one another, only the
            // two renderers on the form written.
            std::snprintf(buf, sizeof buf, "#%x%x%x", c.r >> 4, c.g >> 4, c.b >> 4);
            return buf;
        case 3:
            std::snprintf(buf, sizeof buf, chance(0.5) ? "#%02x%02x%02x" : "#%02X%02X%02X", c.r, c.g, c.b);
            return buf;
        case 4:
            std::snprintf(buf, sizeof buf, "rgb(%d,%s%d,%d)", c.r, chance(0.5) ? " " : "", c.g, c.b);
            return buf;
        default:
            if (inSheet)
                return c.name;
            // Whole percentages by integer division: 255 gives 100%, while 128 gives 50%.
            std::snprintf(buf, sizeof buf, "rgb(%d%%, %d%%, %d%%)", c.r * 100 / 255, c.g * 100 / 255,
                          c.b * 100 / 255);
            return buf;
        }
    }

    // A transform list and its matrix; similar keeps angles.
    std::string transform(bool similar, Affine& m)
    {
        std::string t;
        // m is purely a result: whatever the caller had in it is dropped.
        m = Affine{};
        const int n = uni(1, 3);
        for (int i = 0; i < n; ++i) {
            Affine step;
            std::string part;
            // Cases 0 to 3 are similarities, the later ones stretch or skew. New kinds of step
            // have to go on the right side of this bound, or strokes and radial gradients will
            // meet transforms they must not have.
            switch (uni(0, similar ? 3 : 6)) {
            case 0: {
                const double tx = real(-15, 15), ty = real(-15, 15);
                step.e = tx;
                if (chance(0.2)) {
                    // With one argument the vertical shift is zero by the SVG rules, so the matrix
                    // must not take ty.
                    part = "translate(" + num(tx) + ")";
                    step.f = 0;
                } else {
                    step.f = ty;
                    part = "translate(" + num(tx) + sep() + num(ty) + ")";
                }
                break;
            }
            case 1: {
                // The matrix keeps the unrounded angle while the text has three decimals. That is
                // close enough here, because m only serves to place shapes and size strokes, and
                // both renderers work from the text.
                const double a = real(-180, 180), r = a * M_PI / 180;
                const double cx = minx + real(0.3, 0.7) * vw, cy = miny + real(0.3, 0.7) * vh;
                Affine rot{std::cos(r), std::sin(r), -std::sin(r), std::cos(r), 0, 0};
                if (chance(0.6)) {
                    // Read from the right: move the centre to the origin, turn, move it back. This
                    // is what rotate() with three arguments means.
                    step = Affine{1, 0, 0, 1, cx, cy} * rot * Affine{1, 0, 0, 1, -cx, -cy};
                    part = "rotate(" + num(a) + sep() + num(cx) + sep() + num(cy) + ")";
                } else {
                    step = rot;
                    part = "rotate(" + num(a) + ")";
                }
                break;
            }
            case 2: {
                const double k = pick<double>({0.5, 0.75, 1.25, 1.5, -1});
                step.a = step.d = k;
                part = "scale(" + num(k) + ")";
                break;
            }
            case 3: {
                // A similarity, mirrored or not, as a matrix.
                const double r = real(-M_PI, M_PI), k = real(0.6, 1.4), mirror = chance(0.3) ? -1 : 1;
                // The mirror factor multiplies the second column, so the determinant is k * k *
                // mirror. Angles and proportions survive both ways, which is why this counts as a
                // similarity even when it flips the drawing.
                step = {k * std::cos(r),          k * std::sin(r), -k * std::sin(r) * mirror,
                        k * std::cos(r) * mirror, real(-10, 10),   real(-10, 10)};
                part = "matrix(" + num(step.a) + sep() + num(step.b) + sep() + num(step.c) + sep() +
                       num(step.d) + sep() + num(step.e) + sep() + num(step.f) + ")";
                // The matrix read back is the one written.
                step = {std::stod(fmt(step.a)), std::stod(fmt(step.b)), std::stod(fmt(step.c)),
                        std::stod(fmt(step.d)), std::stod(fmt(step.e)), std::stod(fmt(step.f))};
                break;
            }
            case 4: {
                const double sx = real(0.6, 1.5), sy = real(0.6, 1.5);
                step.a = std::stod(fmt(sx));
                step.d = std::stod(fmt(sy));
                part = "scale(" + fmt(sx) + sep() + fmt(sy) + ")";
                break;
            }
            case 5:
            case 6: {
                const double a = real(-35, 35);
                // The tangent is taken of the angle as written. At 35 degrees it is about 0.7, so
                // the skew stays moderate and the matrix well away from singular.
                const double t = std::tan(std::stod(fmt(a)) * M_PI / 180);
                if (chance(0.5)) {
                    step.c = t;
                    part = "skewX(" + fmt(a) + ")";
                } else {
                    step.b = t;
                    part = "skewY(" + fmt(a) + ")";
                }
                break;
            }
            }
            // Translations and scales read back as written, too.
            if (part.rfind("translate", 0) == 0) {
                step.e = std::stod(fmt(step.e));
                step.f = std::stod(fmt(step.f));
            }
            t += (t.empty() ? "" : pick<std::string>({" ", ",", ""})) + part;
            // Each new step goes on the right, so the last one in the text is the first to act on
            // a point, as SVG defines for a list.
            m = m * step;
        }
        return t;
    }

    // Sets a property on an element one of four ways.
    void property(std::vector<std::string>& attrs, std::string& style, std::string& cls,
                  const std::string& id, const std::string& name, const std::string& value, bool sheetOk)
    {
        // Of ten ways, 0 to 4 write an attribute, 5 to 7 a style declaration, 8 a class rule and 9
        // an id rule. If the sheet is not allowed or the value holds a "%", ways 8 and 9 become an
        // attribute; way 9 on an element without an id becomes a class rule.
        const int way = uni(0, 9);
        const bool sheetValue = value.find('%') == std::string::npos;
        if (way < 5 || (way >= 8 && !(sheetOk && sheetValue))) {
            attrs.push_back(name + "='" + value + "'");
        } else if (way < 8) {
            style += (style.empty() ? "" : pick<std::string>({";", "; "})) + name + ":" +
                     pick<std::string>({"", " "}) + value;
        } else if (way == 8 || id.empty()) {
            // The class is new each time, so the rule reaches just this element. An element may
            // collect several, one for each property set this way.
            const std::string c = "c" + std::to_string(classes++);
            cls += (cls.empty() ? "" : " ") + c;
            rules.push_back({0, 1, 0, "." + c + " { " + name + ": " + value + " }"});
        } else {
            rules.push_back({1, 0, 0, "#" + id + " { " + name + ": " + value + " }"});
        }
    }

    // Adds a gradient to defs and returns its id without the "#". cx, cy and size describe the
    // shape it is meant for and count only for user-space coordinates; bounding-box ones are
    // fractions of the shape and need no position.
    std::string newGradient(bool radial, double cx, double cy, double size)
    {
        const std::string id = "g" + std::to_string(ids++);
        const bool user = chance(0.4);
        std::string attrs;
        if (user)
            attrs += " gradientUnits='userSpaceOnUse'";
        else if (chance(0.3))
            attrs += " gradientUnits='objectBoundingBox'";
        // The same fraction in either system. With cx = 30 and size = 20, a fraction of 0.2 is
        // written as 0.2 or 20% of the box, or as 30 + (0.2 - 0.5) * 20 = 24 in user space.
        const auto coord = [&](double boxValue, double userValue) {
            return user ? num(userValue) : chance(0.3) ? fmt(boxValue * 100) + "%" : num(boxValue);
        };
        // In user space inside a nested view the coordinates are always given, because the SVG
        // defaults for missing ones are percentages of the view.
        if (!radial) {
            // Without coordinates a user-space gradient spans the view.
            if (chance(0.8) || (user && nestedView)) {
                const double x1 = real(-0.2, 0.6), y1 = real(-0.2, 0.6), x2 = real(0.5, 1.2),
                             y2 = real(-0.2, 1.2);
                attrs += " x1='" + coord(x1, cx + (x1 - 0.5) * size) + "' y1='" +
                         coord(y1, cy + (y1 - 0.5) * size) + "' x2='" + coord(x2, cx + (x2 - 0.5) * size) +
                         "' y2='" + coord(y2, cy + (y2 - 0.5) * size) + "'";
            }
        } else {
            // Without coordinates a user-space gradient spans the view.
            if (chance(0.8) || (user && nestedView)) {
                const double gx = real(0.3, 0.7), gy = real(0.3, 0.7), r = real(0.3, 0.8);
                attrs += " cx='" + coord(gx, cx + (gx - 0.5) * size) + "' cy='" +
                         coord(gy, cy + (gy - 0.5) * size) + "' r='" + coord(r, r * size) + "'";
            }
        }
        if (chance(0.3)) {
            // The matrix is not needed afterwards; only the text counts. Passing radial as the
            // similarity flag keeps radial gradients round.
            Affine m;
            attrs += " gradientTransform='" + transform(radial, m) + "'";
        }
        // librsvg repeats the stretch between the first and last stop, not
        // 0 to 1: repeated gradients run from 0 to 1.
        const bool spread = chance(0.3);
        if (spread)
            attrs += " spreadMethod='" + pick<std::string>({"pad", "repeat", "reflect"}) + "'";
        std::string stops;
        const int n = uni(2, 4);
        double at = 0;
        for (int i = 0; i < n; ++i) {
            // Offsets never fall, and the cap at 1 can make the last ones equal. With a spread
            // method and four stops, steps of 0.6 give 0, 0.6, 1 and 1. A spread gradient is
            // pinned to 0 at its first stop and 1 at its last.
            at = i == 0 ? (spread ? 0 : real(0, 0.3)) : std::min(1.0, at + real(0.1, 0.6));
            if (spread && i == n - 1)
                at = 1;
            std::string stop = "<stop offset='" + (chance(0.3) ? fmt(at * 100) + "%" : num(at)) + "'";
            // A stop does not see the color of the shape that uses the gradient, but the one where
            // the gradient stands, which is the root's.
            const std::string c = chance(0.1) && rootColor ? "currentColor" : colour(false);
            if (chance(0.3))
                stop += " style='stop-color:" + c + (chance(0.3) ? ";stop-opacity:0.6" : "") + "'";
            else
                stop += " stop-color='" + c + "'" + (chance(0.2) ? " stop-opacity='0.5'" : "");
            stops += stop + "/>";
        }
        const char* tag = radial ? "radialGradient" : "linearGradient";
        if (chance(0.25)) {
            // The stops, units and spread come from the gradient it names.
            const std::string base = id + "b";
            defs += std::string("<") + tag + " id='" + base + "'" + attrs + ">" + stops + "</" + tag + ">";
            defs += std::string("<") + tag + " id='" + id + "' xlink:href='#" + base + "'/>";
        } else {
            defs += std::string("<") + tag + " id='" + id + "'" + attrs + ">" + stops + "</" + tag + ">";
        }
        return id;
    }

    // Fill, stroke and the other painting properties of a shape or group.
    void paint(const Ctx& ctx, bool group, bool sharp, bool squareBox, double cx, double cy, double size,
               std::vector<std::string>& attrs, std::string& style, std::string& cls, const std::string& id,
               bool& stroked, bool& radialUsed)
    {
        // stroked is set afresh on each call, whereas radialUsed is only ever switched on, so the
        // caller has to start it at false.
        stroked = false;
        if (chance(group ? 0.4 : 0.8)) {
            std::string fill;
            const int k = uni(0, 9);
            if (k == 0)
                fill = "none";
            else if (k == 1)
                fill = "currentColor";
            else if (k <= 3 && !group) {
                // A radial gradient in bounding-box units turns into an ellipse on a box that is
                // not square, so it needs squareBox as well as a similarity above it. Groups get
                // no gradient at all: they pass a size of zero, so there would be no place to aim
                // it at.
                const bool radial = chance(0.4) && ctx.sim && squareBox;
                radialUsed = radialUsed || radial;
                fill = "url(#" + newGradient(radial, cx, cy, size) + ")";
            } else {
                fill = colour(false);
            }
            property(attrs, style, cls, id, "fill", fill, fill.find('%') == std::string::npos);
        }
        if (chance(0.3))
            property(attrs, style, cls, id, "fill-opacity", fmt(real(0.2, 1)), true);
        if (chance(0.25))
            property(attrs, style, cls, id, "fill-rule", pick<std::string>({"evenodd", "nonzero"}), true);
        if (chance(0.3))
            property(attrs, style, cls, id, "opacity", fmt(real(0.3, 1)), true);
        if (chance(0.15))
            property(attrs, style, cls, id, "color", colour(false), true);
        if (ctx.sim && chance(group ? 0.2 : 0.45)) {
            stroked = true;
            property(attrs, style, cls, id, "stroke", chance(0.1) ? "currentColor" : colour(false), true);
            // Whole pixels: the layers' strokes are.
            const double px = uni(1, 6);
            // Undoes both scales between the element and the page. For 3 pixels at s = 2 under a
            // factor of 0.5 the width is 3 / (2 * 0.5) = 3 units, which comes back to 3 pixels.
            // This holds at the element itself; a child that scales further inherits the width in
            // units.
            property(attrs, style, cls, id, "stroke-width", fmt(px / (s * ctx.m.factor())), true);
            if (chance(0.3))
                property(attrs, style, cls, id, "stroke-opacity", fmt(real(0.3, 1)), true);
            // Our miter joins are cut at the limit where librsvg bevels
            // them: sharp corners are joined another way.
            if (sharp || chance(0.4))
                property(attrs, style, cls, id, "stroke-linejoin",
                         sharp ? pick<std::string>({"round", "bevel"})
                               : pick<std::string>({"miter", "round", "bevel"}),
                         true);
            if (chance(0.4))
                property(attrs, style, cls, id, "stroke-linecap",
                         pick<std::string>({"butt", "round", "square"}), true);
            if (chance(0.1))
                attrs.push_back("stroke-dasharray='" + fmt(real(3, 9)) + " " + fmt(real(2, 6)) + "'");
        }
    }

    // attrs holds complete name='value' texts, while style and cls are gathered apart so that each
    // becomes a single attribute however many properties went into it. Values go in unescaped, so
    // they must not contain a single quote.
    static std::string tag(const std::string& name, const std::vector<std::string>& attrs,
                           const std::string& style, const std::string& cls, const std::string& content)
    {
        std::string t = "<" + name;
        for (const std::string& a : attrs)
            t += " " + a;
        if (!style.empty())
            t += " style='" + style + "'";
        if (!cls.empty())
            t += " class='" + cls + "'";
        return content.empty() ? t + "/>" : t + ">" + content + "</" + name + ">";
    }

    std::string pathData(double cx, double cy, double size, bool closedOnly)
    {
        std::string d;
        // x and y follow the current point and sx and sy the start of the subpath, exactly as a
        // reader of the data would. Relative arguments are differences from them, so any new
        // command has to update them too.
        double x = 0, y = 0, sx = 0, sy = 0;
        // Points are rounded before use, so the tracked position is the one the file states. From
        // 10.125 to 12.5 the relative step is 2.375, again exact in three decimals, and errors do
        // not add up along the path.
        const auto point = [&](double& px, double& py) {
            px = cx + real(-0.5, 0.5) * size;
            py = cy + real(-0.5, 0.5) * size;
            px = std::stod(fmt(px));
            py = std::stod(fmt(py));
        };
        // Takes x and y as they are at the time of the call. They move only after a whole set of
        // arguments is written, so the control points of a relative curve all count from the start
        // of that curve, as SVG asks.
        const auto pair = [&](double px, double py, bool rel) {
            return num(rel ? px - x : px) + sep() + num(rel ? py - y : py);
        };
        double px, py;
        point(px, py);
        // At the start the current point is (0, 0), so a relative move has the same numbers as an
        // absolute one.
        const bool relM = chance(0.3);
        d += std::string(relM ? "m" : "M") + pair(px, py, relM);
        x = sx = px;
        y = sy = py;
        const int n = uni(2, 6);
        for (int i = 0; i < n; ++i) {
            const int k = uni(0, 8);
            const bool rel = chance(0.4);
            // A second set of arguments follows without its letter, which SVG reads as the same
            // command again.
            const int repeats = chance(0.25) ? 2 : 1;
            std::string part;
            for (int r = 0; r < repeats; ++r) {
                std::string args;
                if (k == 0) {
                    point(px, py);
                    args = pair(px, py, rel);
                } else if (k == 1) {
                    // point() draws both coordinates and the unused one is put back to the current
                    // value, so the tracked position moves along one axis only.
                    point(px, py);
                    py = y;
                    args = num(rel ? px - x : px);
                } else if (k == 2) {
                    point(px, py);
                    px = x;
                    args = num(rel ? py - y : py);
                } else if (k == 3) {
                    double ax, ay, bx, by;
                    point(ax, ay);
                    point(bx, by);
                    point(px, py);
                    args = pair(ax, ay, rel) + sep() + pair(bx, by, rel) + sep() + pair(px, py, rel);
                } else if (k == 4 || k == 5) {
                    double ax, ay;
                    point(ax, ay);
                    point(px, py);
                    args = pair(ax, ay, rel) + sep() + pair(px, py, rel);
                } else if (k == 6) {
                    point(px, py);
                    args = pair(px, py, rel);
                } else {
                    point(px, py);
                    const int kind = uni(0, 5);
                    // Kind 0 has a zero radius, which SVG draws as a straight line. Kind 1 is
                    // usually far too small to span its end points and has to be enlarged. The
                    // rest are ordinary, though some of them can also fall short of a distant end
                    // point.
                    const double rx = kind == 0 ? 0 : kind == 1 ? size * 0.02 : size * real(0.15, 0.7);
                    const double ry = kind == 1 ? size * 0.03 : size * real(0.15, 0.7);
                    // The flags are single characters, so "01" without a space between them is
                    // valid and means the same as "0 1".
                    const std::string flags =
                        std::to_string(uni(0, 1)) + (chance(0.3) ? "" : " ") + std::to_string(uni(0, 1));
                    args = num(rx) + sep() + num(ry) + " " + fmt(real(-90, 90)) + " " + flags + " " +
                           pair(px, py, rel);
                }
                // Indexed by k, so the order has to match the branches above: 4 and 5 share the
                // two-pair form, and the arc fills the last two places, 7 and 8.
                static const char letters[] = "LHVCQSTAA";
                const char letter = char(rel ? std::tolower(letters[k]) : letters[k]);
                part += (r == 0 ? std::string(1, letter) : sep()) + args;
                x = px;
                y = py;
            }
            d += pick<std::string>({"", " ", "\n"}) + part;
            if (chance(0.2) || (closedOnly && i == n - 1)) {
                d += chance(0.5) ? "z" : " Z";
                // Closing returns the current point to the start of the subpath. If no move
                // follows, the next command continues from there, and its relative numbers are
                // right only because of this reset.
                x = sx;
                y = sy;
                if (i < n - 1 && chance(0.5)) {
                    point(px, py);
                    const bool rel2 = chance(0.5);
                    d += std::string(rel2 ? " m" : " M") + pair(px, py, rel2);
                    x = sx = px;
                    y = sy = py;
                }
            }
        }
        return d;
    }

    std::string shape(const Ctx& parent, int depth)
    {
        (void)depth;
        // Cleared here so that the Target below tells about this shape alone, not about one drawn
        // before it.
        percentUsed = false;
        Ctx ctx = parent;
        std::vector<std::string> attrs;
        std::string style, cls, id;
        if (chance(0.3)) {
            Affine t;
            const bool similar = ctx.strokeIn || chance(0.5);
            attrs.push_back("transform='" + transform(similar, t) + "'");
            ctx.m = ctx.m * t;
            ctx.sim = ctx.sim && similar;
        }
        if (chance(0.3)) {
            id = "e" + std::to_string(ids++);
            attrs.push_back("id='" + id + "'");
        }
        // Somewhere on the page, in the shape's own coordinates.
        double cx, cy;
        // The point is chosen in the root's view and brought back through the inverse, so that the
        // shape lands on the page whatever transforms lie above it. Under scale(2), the root's
        // point (40, 20) becomes (20, 10) here.
        ctx.m.inverse().map(minx + real(0.2, 0.8) * vw, miny + real(0.2, 0.8) * vh, cx, cy);
        // Dividing by the factor makes the shape cover roughly a quarter to six tenths of the
        // smaller side of the view, however much its ancestors scale.
        const double size = real(0.25, 0.6) * std::min(vw, vh) / ctx.m.factor();
        cx = std::stod(fmt(cx));
        cy = std::stod(fmt(cy));
        const int kind = uni(0, 7);
        bool square = false;
        std::string name;
        switch (kind) {
        case 0:
        case 1: {
            name = "rect";
            // The exact comparison below works because rh is copied from rw when a square is
            // wanted. square is what allows paint() to choose a radial gradient.
            const double rw = size * real(0.5, 1), rh = chance(0.3) ? rw : size * real(0.5, 1);
            square = rw == rh;
            attrs.push_back("x='" + length(cx - rw / 2, 0) + "'");
            attrs.push_back("y='" + length(cy - rh / 2, 1) + "'");
            attrs.push_back("width='" + length(rw, 0) + "'");
            attrs.push_back("height='" + length(rh, 1) + "'");
            // Up to 0.7 of the width goes past the SVG limit of half of it, so some corners test
            // the clamping: a width of 20 can ask for 14 and gets 10. When just one of rx and ry
            // is written, the other takes its value.
            if (chance(0.3))
                attrs.push_back("rx='" + num(rw * real(0.05, 0.7)) + "'");
            if (chance(0.2))
                attrs.push_back("ry='" + num(rh * real(0.05, 0.7)) + "'");
            break;
        }
        case 2:
            name = "circle";
            square = true;
            attrs.push_back("cx='" + length(cx, 0) + "'");
            attrs.push_back("cy='" + length(cy, 1) + "'");
            attrs.push_back("r='" + length(size / 2, 2) + "'");
            break;
        case 3:
            name = "ellipse";
            attrs.push_back("cx='" + length(cx, 0) + "'");
            attrs.push_back("cy='" + length(cy, 1) + "'");
            attrs.push_back("rx='" + length(size / 2, 0) + "'");
            attrs.push_back("ry='" + length(size * real(0.2, 0.5), 1) + "'");
            break;
        case 4:
        case 5: {
            name = chance(0.5) ? "polygon" : "polyline";
            std::string points;
            const int n = uni(3, 6);
            for (int i = 0; i < n; ++i)
                points += (i ? pick<std::string>({" ", "  ", "\n"}) : "") + num(cx + real(-0.5, 0.5) * size) +
                          sep() + num(cy + real(-0.5, 0.5) * size);
            attrs.push_back("points='" + points + "'");
            break;
        }
        default:
            name = "path";
            attrs.push_back("d='" + pathData(cx, cy, size, false) + "'");
            break;
        }
        bool stroked = false, radial = false;
        // Polygons, polylines and paths can have corners of any sharpness and are reported as
        // sharp. A right-angled corner has a miter ratio of about 1.41, within the default limit
        // of 4, so a rect may keep its miter joins.
        paint(ctx, false, kind >= 4, square, cx, cy, size, attrs, style, cls, id, stroked, radial);
        if (chance(0.05))
            attrs.push_back(chance(0.5) ? "display='none'" : "visibility='hidden'");
        if (!id.empty())
            targets.push_back({id, stroked || radial || parent.strokeIn, ctx.sim, percentUsed});
        return tag(name, attrs, style, cls, chance(0.05) ? "<title>t</title>" : "");
    }

    std::string element(const Ctx& ctx, int depth)
    {
        // A kind that is not possible here falls through to a shape. Groups stop at depth 3, and
        // symbols and nested views at depth 2, which is what ends the recursion.
        const int k = uni(0, 9);
        if (depth < 3 && k < 3)
            return group(ctx, depth);
        if (k == 3 && !targets.empty())
            return use(ctx);
        if (k == 4 && depth < 2 && chance(0.4))
            return nested(ctx, depth);
        if (k == 5 && depth < 2 && chance(0.3))
            return symbol(ctx, depth);
        return shape(ctx, depth);
    }

    std::string group(const Ctx& parent, int depth)
    {
        Ctx ctx = parent;
        std::vector<std::string> attrs;
        std::string style, cls, id;
        if (chance(0.6)) {
            Affine t;
            const bool similar = ctx.strokeIn || chance(0.5);
            attrs.push_back("transform='" + transform(similar, t) + "'");
            ctx.m = ctx.m * t;
            ctx.sim = ctx.sim && similar;
        }
        if (chance(0.2)) {
            id = "e" + std::to_string(ids++);
            attrs.push_back("id='" + id + "'");
        }
        bool stroked = false, radial = false;
        // There is no shape of its own to describe, hence the zeros. Joins are treated as sharp
        // because the group cannot know what will inherit them.
        paint(ctx, true, true, false, 0, 0, 0, attrs, style, cls, id, stroked, radial);
        ctx.strokeIn = ctx.strokeIn || stroked;
        // Marks where the targets added by the content begin, so the loop below leaves earlier
        // siblings out. symbol() cuts the list back to its own start, which is never before this
        // one, so the index stays valid.
        const std::size_t before = targets.size();
        std::string content;
        const int n = uni(1, 3);
        for (int i = 0; i < n; ++i)
            content += element(ctx, depth + 1);
        if (!id.empty()) {
            Target t{id, stroked || parent.strokeIn, ctx.sim};
            for (std::size_t i = before; i < targets.size(); ++i) {
                t.needsSim = t.needsSim || targets[i].needsSim;
                t.allSim = t.allSim && targets[i].allSim;
                t.percent = t.percent || targets[i].percent;
            }
            targets.push_back(t);
        }
        return tag(chance(0.1) ? "a" : "g", attrs, style, cls, content.empty() ? " " : content);
    }

    std::string use(const Ctx& ctx)
    {
        // A reference into targets, which shape() may enlarge and so move in memory. That is why
        // the fallback below returns at once and t is not read after it.
        const Target& t = targets[std::size_t(uni(0, int(targets.size()) - 1))];
        std::vector<std::string> attrs{(chance(0.5) ? "xlink:href='#" : "href='#") + t.id + "'"};
        // Something that must stay similar may be used only if the transforms here and those of
        // the target are similarities too; the new transform is then held to the same rule.
        // Otherwise a plain shape is drawn in its place.
        const bool similar = t.needsSim || ctx.strokeIn;
        if ((similar && !(ctx.sim && t.allSim)) || (nestedView && t.percent))
            return shape(ctx, 0);
        if (chance(0.6))
            attrs.push_back("x='" + num(real(-10, 10)) + "'");
        if (chance(0.6))
            attrs.push_back("y='" + num(real(-10, 10)) + "'");
        if (chance(0.4)) {
            Affine m;
            attrs.push_back("transform='" + transform(similar, m) + "'");
        }
        // Inherited by the target, so it shows only where the target and its content set no fill
        // of their own.
        if (chance(0.4))
            attrs.push_back("fill='" + colour(false) + "'");
        if (chance(0.2))
            attrs.push_back("opacity='" + fmt(real(0.4, 1)) + "'");
        return tag("use", attrs, "", "", "");
    }

    // A box in the parent's view and a view box fitted into it, either
    // stretched or kept in proportion (centred, or at the corner given);
    // ctx takes the fitting transform.
    struct View {
        // x, y, bw and bh are the box in the parent's units; nx, ny, nvw and nvh are the view box
        // placed into it.
        double x, y, bw, bh, nx, ny, nvw, nvh;
        // Either empty, which means centred and in proportion, or a whole attribute with its
        // leading space.
        std::string aspect;
        std::string viewBox() const { return fmt(nx) + " " + fmt(ny) + " " + fmt(nvw) + " " + fmt(nvh); }
    };
    View fittedView(Ctx& ctx, double cornerX, double cornerY, const char* corner)
    {
        View v;
        v.bw = real(0.3, 0.9) * vw;
        v.bh = real(0.3, 0.9) * vh;
        v.x = minx + real(0, 0.3) * vw;
        v.y = miny + real(0, 0.3) * vh;
        v.nvw = real(10, 60);
        // Half the time the view box gets the proportions of its box: 40 by 20 with nvw = 30 gives
        // nvh = 15. Then there is no slack and the alignment makes no difference; otherwise it
        // does.
        v.nvh = chance(0.5) ? v.nvw * v.bh / v.bw : real(10, 60);
        v.nx = real(-5, 5);
        v.ny = real(-5, 5);
        const bool none = !ctx.strokeIn && chance(0.3);
        double sx = v.bw / v.nvw, sy = v.bh / v.nvh, ax = 0.5, ay = 0.5;
        if (none) {
            v.aspect = " preserveAspectRatio='none'";
            ax = ay = 0;
        } else {
            // The smaller scale on both axes is the "meet" rule: the whole view box fits, and the
            // slack on the other axis is shared out by ax and ay, with 0.5 for centred.
            sx = sy = std::min(sx, sy);
            if (chance(0.5)) {
                ax = cornerX;
                ay = cornerY;
                v.aspect = std::string(" preserveAspectRatio='") + corner + "'";
            }
        }
        // The shift is the box's corner, plus the share of the slack, minus the scaled origin of
        // the view box. With x = 10, bw = 40, nvw = 20, nx = -5, a scale of 1 and ax = 0.5 it is
        // 10 + 10 + 5 = 25, so the view box from -5 to 15 covers 20 to 40, the middle of the box.
        const Affine fit{sx, 0, 0, sy, v.x + (v.bw - v.nvw * sx) * ax - v.nx * sx,
                         v.y + (v.bh - v.nvh * sy) * ay - v.ny * sy};
        ctx.m = ctx.m * fit;
        ctx.sim = ctx.sim && !none;
        return v;
    }

    std::string viewContent(const Ctx& ctx, int depth)
    {
        std::string content;
        const int n = uni(1, 2);
        // The old value is kept and put back, so leaving a view inside another view does not allow
        // percentages again too early.
        const bool outer = std::exchange(nestedView, true);
        for (int i = 0; i < n; ++i)
            content += element(ctx, depth + 1);
        nestedView = outer;
        return content;
    }

    // A symbol of its own in the definitions, shown by a use whose box its
    // view box fits. Ours clips no symbol; librsvg clips one whose overflow
    // is visible and none that says nothing, so nothing is said.
    std::string symbol(const Ctx& parent, int depth)
    {
        Ctx ctx = parent;
        // The numbers and the name have to say the same: 1 and 0 are the right and top edges of
        // xMaxYMin. If they differ, the matrix no longer matches the file and the content is
        // placed wrongly.
        const View v = fittedView(ctx, 1, 0, "xMaxYMin");
        const std::size_t before = targets.size();
        const std::string content = viewContent(ctx, depth);
        // What the symbol holds shows only through this use.
        targets.resize(before);
        // The id is taken after the content is built, and the symbol is added to defs after the
        // gradients its content needed.
        const std::string id = "s" + std::to_string(ids++);
        defs += "<symbol id='" + id + "' viewBox='" + v.viewBox() + "'" + v.aspect + ">" + content + "</symbol>";
        return "<use xlink:href='#" + id + "' x='" + fmt(v.x) + "' y='" + fmt(v.y) + "' width='" + fmt(v.bw) +
               "' height='" + fmt(v.bh) + "'/>";
    }

    // A nested svg whose view box fits its box, drawn beyond it.
    std::string nested(const Ctx& parent, int depth)
    {
        Ctx ctx = parent;
        const View v = fittedView(ctx, 0, 1, "xMinYMax");
        // Unlike those of a symbol, the targets made here stay in the list, so uses elsewhere in
        // the drawing may name them.
        const std::string content = viewContent(ctx, depth);
        return "<svg x='" + fmt(v.x) + "' y='" + fmt(v.y) + "' width='" + fmt(v.bw) + "' height='" + fmt(v.bh) +
               "' viewBox='" + v.viewBox() + "' overflow='visible'" + v.aspect + ">" + content + "</svg>";
    }
};

// One drawing to compare. The seed labels it in failure messages and names the files that are
// kept.
struct Case {
    unsigned seed;
    std::string svg;
    int w, h;
};

Case makeCase(unsigned seed)
{
    Generator g(seed);
    Case c{seed, g.document(), 0, 0};
    c.w = g.w;
    c.h = g.h;
    return c;
}

// librsvg's renders of every case, from one shell (SvgRenderCompare.h).
std::vector<SvgTest::Rgba> librsvgAll(const std::vector<Case>& cases, const QTemporaryDir& dir)
{
    // The order is kept, since the caller matches render i to case i by index alone.
    std::vector<QByteArray> files;
    for (const Case& c : cases)
        files.emplace_back(c.svg.c_str());
    return SvgTest::librsvgEach(files, dir);
}

using SvgTest::worstBlock;
using SvgTest::writePng;

// Renders each case both ways and compares the pictures. One run of rsvg-convert serves the whole
// list before the loop starts. nameOf is optional: an empty function counts as false, and the
// label falls back to the seed. The label carries the full SVG text, so a failure can be
// reproduced from the message.
void expectCasesAsLibrsvg(const std::vector<Case>& cases,
                          const std::function<std::string(std::size_t)>& nameOf = {})
{
    QTemporaryDir dir;
    const std::vector<SvgTest::Rgba> theirs = librsvgAll(cases, dir);
    const QString keep = qEnvironmentVariable("SVG_RANDOM_KEEP");
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        const std::string label = (nameOf ? nameOf(i) : "seed " + std::to_string(c.seed)) + ":\n" + c.svg;
        // The number of results recorded before this case. Comparing it again afterwards tells
        // whether this case added a failure, not whether an earlier one in the same test did.
        const int failures =
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count();
        QBuffer device;
        device.setData(c.svg.c_str());
        FileFormatSVG format;
        Orvik::DataStorage::PixelPlane plane;
        if (!format.LoadPlane(&device, &plane, nullptr, nullptr, nullptr, nullptr)) {
            // A drawing that places nothing fails cleanly, and only then.
            EXPECT_EQ(format.m_LastError, "Read error!") << label;
            // Looks at every channel including alpha, so a drawing that librsvg painted in opaque
            // black does not pass as empty.
            const bool empty =
                std::all_of(theirs[i].px.begin(), theirs[i].px.end(), [](int v) { return v == 0; });
            EXPECT_TRUE(empty) << label << "\n: ours failed, librsvg drew";
            continue;
        }
        const SvgTest::Rgba ours = SvgTest::rgbaOf(plane);
        // The capital letter makes the search match linearGradient and radialGradient alike. Such
        // drawings get a tolerance of 8 in place of 3.
        const bool gradient = c.svg.find("Gradient") != std::string::npos;
        SvgTest::expectRendersAlike(ours, theirs[i], gradient ? 8 : 3, label);
        // Strokes have no pixels away from their edges: their coverage is
        // compared by blocks.
        const int block = worstBlock(ours, theirs[i]);
        EXPECT_LE(block, 64) << label;
        if (!keep.isEmpty() &&
            ::testing::UnitTest::GetInstance()->current_test_info()->result()->total_part_count() !=
                failures) {
            const QString base = QString("%1/%2").arg(keep).arg(c.seed);
            QFile f(base + ".svg");
            f.open(QIODevice::WriteOnly);
            f.write(c.svg.c_str());
            if (ours.w > 0)
                writePng(ours, base + "-ours.png");
            writePng(theirs[i], base + "-rsvg.png");
        }
    }
}

} // namespace

// What the seeds found, one row each, small enough to read.
TEST(SvgRandomRead, FoundRowsAsLibrsvgDoes)
{
    // In the last row the matrix has diagonal entries of opposite sign, 0.2 and -0.3, yet its
    // determinant is 0.2 * -0.3 + 1 * 1 = 0.94. Being positive, it mirrors nothing, which the
    // signs of the diagonal alone would not tell.
    const struct {
        const char* name;
        const char* body;
    } rows[] = {
        {"a currentColor stop takes the color where its gradient stands",
         "<defs><linearGradient id='d'><stop offset='0' stop-color='#800080'/><stop offset='1'"
         " stop-color='currentColor'/></linearGradient></defs><g style='color:#00a0a0'><linearGradient "
         "id='n'>"
         "<stop offset='0' stop-color='currentColor'/><stop offset='1' stop-color='#f00'/></linearGradient>"
         "<g color='#00f'><rect width='64' height='24' fill='url(#d)'/><rect y='32' width='64' height='24'"
         " fill='url(#n)'/></g></g>"},
        {"a used definition keeps what its style declares",
         "<defs><rect id='c' width='24' height='24' style='color:#00a000' fill='currentColor'/>"
         "<rect id='h' width='24' height='24' fill='#f00' style='visibility:hidden'/>"
         "<linearGradient id='g'><stop offset='0' stop-color='#800080'/><stop offset='1'"
         " style='color:#c0c000;stop-color:currentColor'/></linearGradient></defs>"
         "<use xlink:href='#c' x='4' y='4'/><use xlink:href='#h' x='36' y='4'/>"
         "<rect y='34' width='64' height='20' fill='url(#g)'/>"},
        {"a smooth curve after one of the other kind reflects no control point",
         "<path fill='#204080' d='M4 28 Q14 4 24 28 S44 4 44 28 Z'/>"
         "<path fill='#802040' d='M4 52 C4 36 24 36 24 52 T60 52 Z'/>"},
        {"a gradient under a turn past a right angle that mirrors nothing",
         "<defs><linearGradient id='g' gradientUnits='userSpaceOnUse' x1='10' y1='20' x2='50' y2='30'>"
         "<stop offset='0' stop-color='#f00'/><stop offset='1' stop-color='#00f'/></linearGradient></defs>"
         "<g transform='matrix(0.2 1 -1 -0.3 64 6)'><rect x='10' y='10' width='44' height='44' "
         "fill='url(#g)'/>"
         "</g>"},
    };
    // The wrapper gives the root a color of its own, #808000. In the first row the gradient in
    // defs has to take that one for its currentColor stop, although the rect using it stands under
    // #00f.
    std::vector<Case> cases;
    for (const auto& row : rows)
        cases.push_back(
            {0,
             std::string("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                         " width='64' height='56' color='#808000'>") +
                 row.body + "</svg>",
             64, 56});
    expectCasesAsLibrsvg(cases, [&](std::size_t i) { return std::string(rows[i].name); });
}

// Seeds that draw most of what the generator knows: uses, symbols and
// nested views, every kind of transform, sheets, gradients of both kinds
// with references and spreads, arcs and smooth curves, em and percentages.
TEST(SvgRandomRead, SeededDrawingsAsLibrsvgDoes)
{
    // These seeds were picked for what they draw, so after any change to the draws in Generator
    // they no longer stand for the same features and have to be chosen again.
    std::vector<Case> cases;
    for (unsigned seed : {7u, 16u, 62u, 68u, 81u, 95u, 282u})
        cases.push_back(makeCase(seed));
    expectCasesAsLibrsvg(cases);
}

// Local hunts: SVG_SEED_FROM, SVG_SEEDS and, for the failing files and
// both renders, SVG_RANDOM_KEEP.
TEST(SvgRandomRead, DISABLED_ManySeeds)
{
    // The DISABLED_ prefix makes GoogleTest skip this test unless disabled tests are asked for on
    // the command line.
    std::vector<Case> cases;
    for (unsigned seed : SvgTest::huntSeeds(500))
        cases.push_back(makeCase(seed));
    expectCasesAsLibrsvg(cases);
}

} // namespace SvgRandomRead
