// Path data into commands: no crash or hang, and finite commands written
// back with 17 significant digits read again to the same commands.

#include "FuzzSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/svg/SvgPathData.h"
#include "fileformats/svg/XmlNode.h"

#include <cmath>
#include <cstdio>

using namespace Orvik::Document::FileFormat;

namespace {

// False means the reader refused the text with a FileFormatError; out then keeps what it held,
// since it is assigned only once the reader has returned. An exception of another type passes
// through and ends the run.
bool readCommands(const QByteArray& text, QVariantList& out)
{
    DataSourceMem source(text);
    try {
        out = readPathCommands(&source);
        return true;
    } catch (const FileFormatError& e) {
        OrvikFuzz::check(!e.message().isEmpty(), "an empty error message");
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QVariantList commands;
    if (!readCommands(QByteArray(reinterpret_cast<const char*>(data), int(size)), commands))
        return 0;
    QByteArray written;
    for (const QVariant& v : commands) {
        const auto c = v.value<SVG::Command>();
        OrvikFuzz::check(c.command == 'M' || c.command == 'L' || c.command == 'C' || c.command == 'Q' ||
                             c.command == 'Z',
                         "a command letter outside the five");
        written += c.command;
        // A close carries its subpath's start, which the reader knows again.
        for (const Orvik::DPoint& p : c.command == 'Z' ? QVector<Orvik::DPoint>() : c.points) {
            // One infinite or NaN coordinate ends the check of the whole input, as its printed
            // form is no number that path data can hold.
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return 0;
            for (double d : {p.x, p.y}) {
                // The longest text is a space, a sign, 17 digits with a point and an exponent such
                // as e-308: 25 characters and the terminator.
                char buf[40];
                std::snprintf(buf, sizeof buf, " %.17g", d);
                // The reader takes no '+' in an exponent.
                written += QByteArray(buf).replace("e+", "e");
            }
        }
        written += ' ';
    }
    QVariantList again;
    // A refusal is accepted only when there was nothing to write; again is then still empty and
    // the counts below compare 0 with 0.
    OrvikFuzz::check(readCommands(written, again) || commands.isEmpty(), "written commands do not read");
    OrvikFuzz::check(again.size() == commands.size(), "written commands read to another count");
    for (int i = 0; i < commands.size(); ++i) {
        const auto a = commands[i].value<SVG::Command>(), b = again[i].value<SVG::Command>();
        // Points are compared exactly, without tolerance. For Z this also tests that the reader
        // found the subpath's start again, since its points were never written.
        OrvikFuzz::check(a.command == b.command && a.points == b.points, "written commands read differently");
    }
    return 0;
}
