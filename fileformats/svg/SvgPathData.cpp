/*
 * Turns SVG path data read from a byte source into a list of drawing commands with absolute
 * coordinates, reduced to the letters M, L, C, Q and Z. Characters become tokens, either a run of
 * letters or one number, and the command loop takes letters, numbers and arc flags off the current
 * token while it tracks the current point, the subpath start and the last control point. Relative,
 * horizontal, vertical and smooth forms are resolved against that state before a command is
 * stored. Elliptical arcs go through a centre computation and come out as cubic curves, at most a
 * quarter turn each.
 */
#include "fileformats/svg/SvgPathData.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/svg/XmlNode.h"

#include <cmath>
#include <cstring>

namespace Orvik::Document::FileFormat {

namespace {

bool isPathLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isPathDigit(char c)
{
    return c >= '0' && c <= '9';
}

QVariant commandValue(char letter, std::initializer_list<DPoint> points)
{
    SVG::Command c;
    c.command = letter;
    c.points.reserve(int(points.size()));
    for (const DPoint& p : points)
        c.points.append(p);
    return QVariant::fromValue(c);
}

// nextPathToken into a buffer that the caller keeps.
void readPathToken(DataSource* source, QByteArray& token)
{
    // Resizing keeps the reserved buffer. A token left empty on return tells the callers that the
    // source has ended.
    token.resize(0);
    char c = 0;
    for (;;) {
        // Everything that cannot start a token is skipped as a separator: blanks, commas and also
        // a leading '+'.
        if (!source->getChar(&c))
            return;
        if (isPathLetter(c) || isPathDigit(c) || c == '-' || c == '.')
            break;
    }
    token.append(c);
    // Adjacent letters form one token, so "zm" arrives whole and takeLetter splits it into its
    // commands.
    if (isPathLetter(c)) {
        while (source->getChar(&c)) {
            if (!isPathLetter(c)) {
                source->ungetChar(c);
                break;
            }
            token.append(c);
        }
        return;
    }
    // A number as the path grammar has it: an exponent of either case
    // after the mantissa's digits, signed either way, ends the fraction.
    bool dot = c == '.', digits = isPathDigit(c), exponent = false;
    while (source->getChar(&c)) {
        const char last = token.at(token.size() - 1);
        // A sign belongs to the number only right after the exponent letter; elsewhere it starts
        // the next one. "10-5" gives "10" and "-5", "1e-5" stays whole, and "1.5.5" gives "1.5"
        // and ".5" because a second dot also ends the number.
        const bool sign = (c == '-' || c == '+') && (last == 'e' || last == 'E');
        const bool e = (c == 'e' || c == 'E') && digits && !exponent;
        if (isPathDigit(c) || (c == '.' && !dot && !exponent) || sign || e) {
            dot = dot || c == '.';
            digits = digits || isPathDigit(c);
            exponent = exponent || e;
            token.append(c);
            continue;
        }
        // The character that ended the number is put back, as it may be the first of the next
        // token.
        source->ungetChar(c);
        break;
    }
}

// The token stream with the current token, as the command loop reads it.
class PathTokens {
public:
    // The first token is read here, so token() is valid before any call to advance().
    explicit PathTokens(DataSource* source) : m_Source(source)
    {
        // Reserved, so that every token reuses the buffer of the last.
        m_Token.reserve(32);
        readPathToken(m_Source, m_Token);
    }

    const QByteArray& token() const { return m_Token; }
    void advance() { readPathToken(m_Source, m_Token); }
    // Takes the first character of the token off.
    void takeLetter()
    {
        // Only an emptied token is replaced; the rest of a longer one stays current, so "01.5"
        // after two flags leaves ".5" to be read as a number.
        if (m_Token.size() == 1)
            advance();
        else
            m_Token.remove(0, 1);
    }
    // Converts the current token and moves on; false leaves it in place.
    bool number(double& out)
    {
        bool ok = false;
        const double v = m_Token.toDouble(&ok);
        if (!ok || !std::isfinite(v))
            return false;
        out = v;
        advance();
        return true;
    }
    // An arc flag is one character, 0 or 1: "100" is two flags and a 0.
    bool flag(bool& out)
    {
        if (m_Token.isEmpty() || (m_Token.at(0) != '0' && m_Token.at(0) != '1'))
            return false;
        out = m_Token.at(0) == '1';
        takeLetter();
        return true;
    }

private:
    DataSource* m_Source;
    QByteArray m_Token;
};

} // namespace

QByteArray nextPathToken(DataSource* source)
{
    QByteArray token;
    readPathToken(source, token);
    return token.isEmpty() ? QByteArray() : token;
}

// Reads until the tokens run out or one does not fit. A command that lacks a number adds nothing
// and ends the list, while the commands before it are kept; input whose first token is no command
// letter is a read error.
QVariantList readPathCommands(DataSource* source)
{
    static const char kLetters[] = "ACHLMQSTVZachlmqstvz";
    QVariantList out;
    PathTokens tokens(source);
    // The current point is cx, cy, the start of the open subpath sx, sy, and the last control
    // point px, py.
    double cx = 0, cy = 0, sx = 0, sy = 0, px = 0, py = 0;
    char previous = 0;
    while (!tokens.token().isEmpty()) {
        char command = 0;
        const char first = tokens.token().at(0);
        // The test for zero is needed because strchr also finds the terminator of the string.
        const bool explicitLetter = first != 0 && std::strchr(kLetters, first) != nullptr;
        if (explicitLetter) {
            command = first;
            tokens.takeLetter();
        } else if (previous == 0) {
            throwFileFormatError("Read error!");
        } else {
            // A close takes no numbers: repeating it would consume nothing.
            if (previous == 'Z')
                break;
            command = previous;
        }
        // Drawing on after a close starts a new subpath at the old start point, so the move is
        // written out. Setting previous to 'L' keeps this from happening again.
        if (previous == 'Z' && command != 'M' && command != 'm') {
            out.append(commandValue('M', {{sx, sy}}));
            previous = 'L';
            px = cx;
            py = cy;
        }
        // A smooth curve reflects the control point only of a curve of its
        // own kind right before it; after anything else its control point
        // is the current point.
        const bool smoothCubic = command == 'S' || command == 's',
                   smoothQuad = command == 'T' || command == 't';
        const bool reflects = (smoothCubic && previous != 0 && std::strchr("CcSs", previous)) ||
                              (smoothQuad && previous != 0 && std::strchr("QqTt", previous));
        // With the current point (10, 10) and the last control point (8, 6), the reflected one is
        // (12, 14).
        const double rx0 = reflects ? 2 * cx - px : cx, ry0 = reflects ? 2 * cy - py : cy;
        // In ASCII the lower-case letters, which mark relative commands, all follow the upper-case
        // ones.
        const bool relative = command >= 'a';
        const double ox = relative ? cx : 0, oy = relative ? cy : 0;
        double v[7] = {};
        const auto read = [&](int count) {
            for (int i = 0; i < count; ++i)
                if (!tokens.number(v[i]))
                    return false;
            return true;
        };
        bool ok = true;
        switch (command) {
        case 'M':
        case 'm':
            if (!(ok = read(2)))
                break;
            cx = sx = px = ox + v[0];
            cy = sy = py = oy + v[1];
            out.append(commandValue('M', {{cx, cy}}));
            // Further number pairs after a move are lines, relative if the move was. The continue
            // skips the assignment at the loop's end, which would make them moves again.
            previous = command == 'M' ? 'L' : 'l';
            continue;
        case 'L':
        case 'l':
        case 'H':
        case 'h':
        case 'V':
        case 'v': {
            const bool h = command == 'H' || command == 'h', vert = command == 'V' || command == 'v';
            if (!(ok = read(h || vert ? 1 : 2)))
                break;
            if (h)
                cx = ox + v[0];
            else if (vert)
                cy = oy + v[0];
            else {
                cx = ox + v[0];
                cy = oy + v[1];
            }
            px = cx;
            py = cy;
            out.append(commandValue('L', {{cx, cy}}));
            break;
        }
        case 'C':
        case 'c':
            if (!(ok = read(6)))
                break;
            out.append(commandValue(
                'C', {{ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}, {ox + v[4], oy + v[5]}}));
            px = ox + v[2];
            py = oy + v[3];
            cx = ox + v[4];
            cy = oy + v[5];
            break;
        case 'S':
        case 's':
            if (!(ok = read(4)))
                break;
            out.append(commandValue('C', {{rx0, ry0}, {ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}}));
            px = ox + v[0];
            py = oy + v[1];
            cx = ox + v[2];
            cy = oy + v[3];
            break;
        case 'Q':
        case 'q':
            if (!(ok = read(4)))
                break;
            out.append(commandValue('Q', {{ox + v[0], oy + v[1]}, {ox + v[2], oy + v[3]}}));
            px = ox + v[0];
            py = oy + v[1];
            cx = ox + v[2];
            cy = oy + v[3];
            break;
        case 'T':
        case 't':
            if (!(ok = read(2)))
                break;
            out.append(commandValue('Q', {{rx0, ry0}, {ox + v[0], oy + v[1]}}));
            // The reflected point becomes the control point for the next T, so a chain of them
            // keeps reflecting.
            px = rx0;
            py = ry0;
            cx = ox + v[0];
            cy = oy + v[1];
            break;
        case 'A':
        case 'a': {
            bool large = false, sweep = false;
            // The flags cannot go through read(), which would take "11" as eleven. Slots 3 and 4
            // stay unused, so the end point lands in v[5] and v[6].
            ok = read(3) && tokens.flag(large) && tokens.flag(sweep) && tokens.number(v[5]) &&
                 tokens.number(v[6]);
            if (!ok)
                break;
            const DPoint start{cx, cy}, end{ox + v[5], oy + v[6]};
            // An arc back to its own start draws nothing; it would also divide by zero in
            // arcCenter.
            if (end != start) {
                const double rx = std::abs(v[0]), ry = std::abs(v[1]);
                if (rx == 0 || ry == 0) {
                    out.append(commandValue('L', {end}));
                } else {
                    const std::vector<DPoint> pts = arcToCubics(start, end, v[2], rx, ry, large, sweep);
                    for (std::size_t i = 0; i + 2 < pts.size(); i += 3)
                        out.append(commandValue('C', {pts[i], pts[i + 1], pts[i + 2]}));
                }
            }
            cx = px = end.x;
            cy = py = end.y;
            break;
        }
        case 'Z':
        case 'z':
            out.append(commandValue('Z', {{sx, sy}}));
            cx = sx;
            cy = sy;
            // Stored in upper case for both forms, since the tests above look only for 'Z'.
            previous = 'Z';
            continue;
        default:
            ok = false;
        }
        if (!ok)
            break;
        previous = command;
    }
    return out;
}

// Finds the ellipse's centre from its end points: the half chord is turned into the ellipse's own
// axes, the centre is found there and turned back. Both radii must be non-zero and the points
// distinct. From (0, 0) to (10, 10) with radii 10, no rotation, small arc and sweep set, q is 1
// and the centre is (0, 10).
DPoint arcCenter(DPoint start, DPoint end, double angle, double rx, double ry, bool large, bool sweep)
{
    const double phi = angle * M_PI / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    const double dx = (start.x - end.x) / 2, dy = (start.y - end.y) / 2;
    const double x1 = c * dx + s * dy, y1 = -s * dx + c * dy;
    const double rx2 = rx * rx, ry2 = ry * ry;
    const double q = (rx2 * ry2 - rx2 * y1 * y1 - ry2 * x1 * x1) / (ry2 * x1 * x1 + rx2 * y1 * y1);
    // A negative q means the radii are too short to span the points; the centre is then the middle
    // of the chord.
    const double k = q > 0 ? std::sqrt(q) : 0.0;
    // Two ellipses of this size pass through both points; the pair of flags picks one.
    const double sign = large == sweep ? -1.0 : 1.0;
    const double ccx = sign * k * rx * y1 / ry, ccy = -sign * k * ry * x1 / rx;
    return {c * ccx - s * ccy + (start.x + end.x) / 2, s * ccx + c * ccy + (start.y + end.y) / 2};
}

// Returns three points for each cubic, two controls and an end, without the start point. Work is
// done in a frame where the ellipse is a circle about the origin. Radii that are too short grow by
// themselves: from (0, 0) to (10, 0) with radius 2, the start maps to (-2.5, 0), and turning that
// vector draws radius 5.
std::vector<DPoint> arcToCubics(DPoint start, DPoint end, double angle, double rx, double ry, bool large,
                                bool sweep)
{
    const DPoint centre = arcCenter(start, end, angle, rx, ry, large, sweep);
    const double phi = angle * M_PI / 180.0;
    const double c = std::cos(phi), s = std::sin(phi);
    const auto toUnit = [&](DPoint p) {
        const double x = p.x - centre.x, y = p.y - centre.y;
        return DPoint{(c * x + s * y) / rx, (-s * x + c * y) / ry};
    };
    const auto fromUnit = [&](DPoint u) {
        const double x = u.x * rx, y = u.y * ry;
        return DPoint{c * x - s * y + centre.x, s * x + c * y + centre.y};
    };
    const DPoint u1 = toUnit(start), u2 = toUnit(end);
    // The signed angle from start to end lies within half a turn; the sweep flag then decides
    // whether to go the other way round.
    double theta = std::atan2(u1.x * u2.y - u1.y * u2.x, u1.x * u2.x + u1.y * u2.y);
    // Values from a file may overflow on the way: a straight line is all
    // that can be drawn then.
    if (!std::isfinite(theta) || !std::isfinite(centre.x) || !std::isfinite(centre.y))
        return {start, end, end};
    if (sweep && theta < 0)
        theta += 2 * M_PI;
    else if (!sweep && theta > 0)
        theta -= 2 * M_PI;
    // The divisor is slightly above a quarter turn, so that an exact quarter gives one cubic and a
    // half turn two, despite rounding.
    const int n = std::min(4, 1 + int(std::floor(std::abs(theta) / 1.5708)));
    const double delta = theta / n;
    // The handle length for a quarter circle, scaled to the piece's angle. It takes the sign of
    // delta, so the handles point along the direction of travel.
    const double h = 0.5522847498307932 * delta / (M_PI / 2);
    const double cd = std::cos(delta), sd = std::sin(delta);
    std::vector<DPoint> out;
    out.reserve(std::size_t(n) * 3);
    DPoint q = u1;
    for (int k = 1; k <= n; ++k) {
        const DPoint next = k == n ? u2 : DPoint{q.x * cd - q.y * sd, q.x * sd + q.y * cd};
        out.push_back(fromUnit({q.x - h * q.y, q.y + h * q.x}));
        out.push_back(fromUnit({next.x + h * next.y, next.y - h * next.x}));
        // The last point is the caller's own end, not one mapped there and back, so rounding
        // leaves no gap before the next command.
        out.push_back(k == n ? end : fromUnit(next));
        q = next;
    }
    return out;
}

} // namespace Orvik::Document::FileFormat
