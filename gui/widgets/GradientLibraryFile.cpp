/*
 * Turns gradients into XML and back with Qt's streaming reader and writer, so no document tree is
 * built. Reading only moves forward: readGradientLibrary stops on a start tag, takes the name and
 * id from it, then hands the same reader to readGradientXml, which consumes everything up to the
 * end tag so that the outer loop can go on to the next gradient. Malformed numbers fall back to
 * zero, whereas an XML error ends the reading and keeps the gradients completed before it.
 */
#include "gui/widgets/GradientLibraryFile.h"

#include <QColor>
#include <QIODevice>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace Orvik::GUI {

using DataStorage::GradientData;

namespace {

// Text that is not a whole number, such as "1.5", reads as 0, the same as a missing attribute.
int intAttribute(const QXmlStreamAttributes& attributes, const char* name)
{
    return attributes.value(QLatin1String(name)).toInt();
}

QColor colorAttribute(const QXmlStreamAttributes& attributes)
{
    const QStringList parts =
        attributes.value(QLatin1String("Color")).toString().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    // Channels the text does not supply stay 0 and the others are clamped: "300;-5" gives red 255,
    // green 0 and blue 0.
    int rgb[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        rgb[i] = std::min(std::max(parts[i].trimmed().toInt(), 0), 255);
    return QColor(rgb[0], rgb[1], rgb[2], 255);
}

} // namespace

GradientData readGradientXml(QXmlStreamReader& reader)
{
    GradientData gradient;
    gradient.stops.clear();
    const double smooth = reader.attributes().value(QLatin1String("Smooth")).toDouble();
    // Bounded before the cast, because converting a double outside the range of int is undefined;
    // "nan" and "inf" become 0. The call to sanitize() below narrows the range further.
    gradient.smoothness = std::isfinite(smooth) ? int(std::max(-1.0e6, std::min(smooth, 1.0e6))) : 0;
    bool tooMany = false;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::EndElement && reader.name() == QLatin1String("Gradient"))
            break;
        if (token != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Point"))
            continue;
        // Read on to the gradient's end, keeping nothing more.
        if (tooMany || int(gradient.stops.size()) == GradientData::kMaxStops) {
            tooMany = true;
            continue;
        }
        const QXmlStreamAttributes a = reader.attributes();
        GradientData::Stop stop;
        stop.position = a.value(QLatin1String("Position")).toFloat();
        stop.colorEnabled = intAttribute(a, "ColorEnabled") != 0;
        stop.opacityEnabled = intAttribute(a, "OpacityEnabled") != 0;
        stop.opacity = intAttribute(a, "Opacity");
        stop.color = DataStorage::ColorExchange(colorAttribute(a));
        gradient.stops.push_back(stop);
    }
    // Checked after the loop, when the reader has already passed the surplus points, so the caller
    // can still read the gradients that follow.
    if (tooMany) {
        qWarning("gradient refused at line %lld: more than %d stops", reader.lineNumber(), GradientData::kMaxStops);
        gradient.stops.clear();
        return gradient;
    }
    gradient.sanitize();
    return gradient;
}

void writeGradientXml(QXmlStreamWriter& writer, const GradientFileEntry& entry)
{
    writer.writeStartElement(QStringLiteral("Gradient"));
    writer.writeAttribute(QStringLiteral("Name"), entry.name);
    writer.writeAttribute(QStringLiteral("Id"), QString::number(entry.id));
    writer.writeAttribute(QStringLiteral("Smooth"), QString::number(entry.gradient.smoothness));
    for (const auto& stop : entry.gradient.stops) {
        const QColor c = stop.color.toQColor();
        // The attributes written next attach to this Point, which needs no end tag of its own.
        writer.writeEmptyElement(QStringLiteral("Point"));
        // Six significant digits are kept, so a position of 1/3 is stored as 0.333333 and comes
        // back slightly changed.
        writer.writeAttribute(QStringLiteral("Position"), QString::number(double(stop.position), 'g', 6));
        writer.writeAttribute(QStringLiteral("ColorEnabled"), stop.colorEnabled ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("OpacityEnabled"),
                              stop.opacityEnabled ? QStringLiteral("1") : QStringLiteral("0"));
        writer.writeAttribute(QStringLiteral("Opacity"), QString::number(stop.opacity));
        writer.writeAttribute(QStringLiteral("Color"),
                              QStringLiteral("%1;%2;%3").arg(c.red()).arg(c.green()).arg(c.blue()));
    }
    writer.writeEndElement();
}

std::vector<GradientFileEntry> readGradientLibrary(QIODevice& device)
{
    std::vector<GradientFileEntry> entries;
    QXmlStreamReader reader(&device);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() != QXmlStreamReader::StartElement || reader.name() != QLatin1String("Gradient"))
            continue;
        GradientFileEntry entry;
        const QXmlStreamAttributes a = reader.attributes();
        entry.name = a.value(QLatin1String("Name")).toString();
        bool ok = false;
        entry.id = a.value(QLatin1String("Id")).toInt(&ok);
        if (!ok)
            entry.id = 0;
        entry.gradient = readGradientXml(reader);
        // An error inside the gradient leaves it with just the points read so far, so it is
        // dropped rather than kept half complete.
        if (reader.hasError())
            break;
        if (entry.gradient.stops.size() >= 2)
            entries.push_back(entry);
    }
    return entries;
}

void writeGradientLibrary(QIODevice& device, const std::vector<GradientFileEntry>& entries)
{
    QXmlStreamWriter writer(&device);
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("GradientLibrary"));
    for (const auto& entry : entries)
        writeGradientXml(writer, entry);
    writer.writeEndElement();
    writer.writeEndDocument();
}

} // namespace Orvik::GUI
