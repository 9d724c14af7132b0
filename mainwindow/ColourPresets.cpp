// Reading and writing colour-preset files over Qt's XML stream classes.

#include "mainwindow/ColourPresets.h"

#include "app/ProductInfo.h"
#include "mainwindow/WindowServices.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QPoint>
#include <QPointF>
#include <QRegularExpression>
#include <QSize>
#include <QSizeF>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <QtDebug>

#include <algorithm>

namespace Orvik::MainWindow {

namespace {

// The reader and the writer share these element names. A changed root name makes readPreset reject
// existing files, while a changed group or value name makes it pass over those elements without an
// error.
const QString kRoot = QStringLiteral("Quillmere_Preset");
const QString kGroup = QStringLiteral("group_def");
const QString kParam = QStringLiteral("param_def");

// Accepts either separator for every value, although writeValue uses ';' for points and '/' for
// colours. Empty parts are dropped, so "1;;2" gives two parts and an empty text gives none;
// callers must check the count.
QStringList splitPair(const QString& text)
{
    static const QRegularExpression separators(QStringLiteral("[;/]"));
    return text.split(separators, Qt::SkipEmptyParts);
}

// The most bytes n codes of 9 or more bits can decode to: the k-th code's
// string is at most k bytes long (and never longer than the table).
std::int64_t lzwYieldBound(std::int64_t packedBytes)
{
    // Whole codes only: 9 bytes hold 72 bits, so 8 codes, and the bound is 8 * 9 = 72 bytes. Past
    // 4095 codes the factor stays at 4096, so the bound then grows linearly with the input.
    const std::int64_t codes = packedBytes * 8 / 9;
    return codes * std::min<std::int64_t>(codes + 1, 4096);
}

// Falls back to the bytes as they stand after base64 whenever they are not marked as packed, the
// size is unusable or unpacking fails. The caller gets a byte array in each case and no sign of
// which path was taken.
QVariant readByteArray(const QXmlStreamAttributes& attrs)
{
    const QByteArray bytes = QByteArray::fromBase64(attrs.value(QLatin1String("base64")).toLatin1());
    if (attrs.value(QLatin1String("packed")) != QLatin1String("LZW") || !attrs.hasAttribute(QLatin1String("size")))
        return bytes;
    bool ok = false;
    // Parsed as 64 bits so that a huge number can still be compared with the limits. The cast to
    // int below is sound only because the 64 MiB limit has been checked by then, and the lower
    // limit also rules out zero and negative sizes.
    const qint64 size = attrs.value(QLatin1String("size")).toLongLong(&ok);
    // The buffer is allocated before decoding: refuse what no packed stream
    // of this length could fill, and what no preset needs.
    if (!ok || size <= bytes.size() || size > kMaxUnpackedPresetBytes || size > lzwYieldBound(bytes.size()))
        return bytes;
    QByteArray packed = bytes;
    QBuffer source(&packed);
    source.open(QIODevice::ReadOnly);
    // Left unfilled because the array is returned only when the decoder has written exactly this
    // many bytes; a shorter result or a fault drops it.
    QByteArray unpacked(int(size), Qt::Uninitialized);
    if (unpackLZW(source, unpacked.data(), unpacked.size()) != unpacked.size())
        return bytes;
    return unpacked;
}

// Only PNG, and no image larger than the cap: the size is read from the
// header before any pixel is allocated.
QImage readImage(const QXmlStreamAttributes& attrs)
{
    const QString format = attrs.value(QLatin1String("format")).toString();
    if (format.compare(QLatin1String("PNG"), Qt::CaseInsensitive) != 0)
        return {};
    // Must outlive the buffer and the reader, since QBuffer works on this array directly and does
    // not copy it.
    QByteArray bytes = QByteArray::fromBase64(attrs.value(QLatin1String("base64")).toLatin1());
    if (bytes.isEmpty())
        return {};
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    reader.setDecideFormatFromContent(false);
    const QSize size = reader.size();
    // Widened before multiplying, because 65536 * 65536 does not fit in a 32-bit int. The cap
    // counts pixels, not sides: 4096 x 4096 and 8192 x 2048 both pass, 4097 x 4096 does not.
    if (!size.isValid() || std::int64_t(size.width()) * size.height() > kMaxPresetImagePixels)
        return {};
    return reader.read();
}

// Takes three or four parts. A wrong count gives transparent, which is a valid colour, while a
// component outside 0 to 255 gives an invalid one, so callers can tell the two apart.
QColor readColor(const QString& text)
{
    const QStringList parts = splitPair(text);
    if (parts.size() != 3 && parts.size() != 4)
        return QColor(Qt::transparent);
    // Alpha starts opaque and is replaced only by a fourth part: "10/20/30" gives 10, 20, 30, 255.
    int c[4] = {0, 0, 0, 255};
    for (int i = 0; i < parts.size(); ++i) {
        // Text that is not a number converts to 0 and passes the range check.
        c[i] = parts[i].toInt();
        // Out of range is no colour (Qt would warn and give the same).
        if (c[i] < 0 || c[i] > 255)
            return QColor();
    }
    return QColor(c[0], c[1], c[2], c[3]);
}

// Turns the attributes of one value element into a variant of the given metatype id. Scalars that
// do not parse become 0, but a pair with the wrong count, an unreadable image or an unsupported
// type gives an invalid variant.
QVariant readValue(int type, const QXmlStreamAttributes& attrs)
{
    const QString text = attrs.value(QLatin1String("value")).toString();
    switch (type) {
    case QMetaType::Bool:
        // The comparison is exact, so "True" and "1" both read as false.
        return text == QLatin1String("true");
    case QMetaType::Int:
        return text.toInt();
    case QMetaType::Double:
        return text.toDouble();
    case QMetaType::QString:
        return text;
    case QMetaType::QByteArray:
        return readByteArray(attrs);
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QPoint:
    // The four types share one text form, two numbers in x, y or width, height order. Of these
    // writeValue encodes only QPointF; the other three are accepted on reading alone.
    case QMetaType::QPointF: {
        const QStringList parts = splitPair(text);
        if (parts.size() != 2)
            return {};
        if (type == QMetaType::QSize)
            return QSize(parts[0].toInt(), parts[1].toInt());
        if (type == QMetaType::QSizeF)
            return QSizeF(parts[0].toDouble(), parts[1].toDouble());
        if (type == QMetaType::QPoint)
            return QPoint(parts[0].toInt(), parts[1].toInt());
        return QPointF(parts[0].toDouble(), parts[1].toDouble());
    }
    case QMetaType::QPixmap:
    case QMetaType::QImage: {
        const QImage image = readImage(attrs);
        // An invalid variant is returned in place of a null image, so a caller can test isValid()
        // for both picture types.
        if (image.isNull())
            return {};
        if (type == QMetaType::QImage)
            return image;
        // A pixmap needs a running QGuiApplication, so a file with such a value cannot be read in
        // a plain console process.
        return QPixmap::fromImage(image);
    }
    case QMetaType::QColor:
        return readColor(text);
    default:
        return {};
    }
}

// A non-zero type number wins even if the type name disagrees. The name is looked up only when the
// number is absent, malformed or 0; an unknown name gives 0, which readValue answers with an
// invalid variant.
int typeOf(const QXmlStreamAttributes& attrs)
{
    bool ok = false;
    const int type = attrs.value(QLatin1String("type")).toInt(&ok);
    if (ok && type != 0)
        return type;
    return QMetaType::type(attrs.value(QLatin1String("typeName")).toLatin1().constData());
}

QString number(double value)
{
    return QString::number(value, 'g', 6);
}

// A null image writes nothing, so the result is empty and readImage turns it back into a null
// image.
QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds only attributes, so it must run while the element's start tag is still open, before any
// text or child element is written.
void writeValue(QXmlStreamWriter& writer, const QVariant& v)
{
    switch (v.userType()) {
    case QMetaType::Bool:
        writer.writeAttribute(QStringLiteral("value"), v.toBool() ? QStringLiteral("true") : QStringLiteral("false"));
        break;
    case QMetaType::Int:
        writer.writeAttribute(QStringLiteral("value"), QString::number(v.toInt()));
        break;
    case QMetaType::Double:
        writer.writeAttribute(QStringLiteral("value"), number(v.toDouble()));
        break;
    case QMetaType::QString:
        writer.writeAttribute(QStringLiteral("value"), v.toString());
        break;
    case QMetaType::QByteArray:
        // Written without the "packed" attribute, so readByteArray returns these bytes directly
        // and no unpacking takes place.
        writer.writeAttribute(QStringLiteral("base64"), QString::fromLatin1(v.toByteArray().toBase64()));
        break;
    case QMetaType::QPointF: {
        const QPointF p = v.toPointF();
        writer.writeAttribute(QStringLiteral("value"), QStringLiteral("%1;%2").arg(number(p.x()), number(p.y())));
        break;
    }
    case QMetaType::QPixmap:
    case QMetaType::QImage: {
        // A pixmap goes through QImage so that both types share the same PNG encoding; the type
        // attribute tells the reader which one to rebuild.
        const QImage image = v.userType() == QMetaType::QImage ? v.value<QImage>() : v.value<QPixmap>().toImage();
        writer.writeAttribute(QStringLiteral("format"), QStringLiteral("PNG"));
        writer.writeAttribute(QStringLiteral("base64"), QString::fromLatin1(pngBytes(image).toBase64()));
        break;
    }
    case QMetaType::QColor: {
        const QColor c = v.value<QColor>();
        writer.writeAttribute(QStringLiteral("value"), QStringLiteral("%1/%2/%3/%4")
                                                           .arg(c.red())
                                                           .arg(c.green())
                                                           .arg(c.blue())
                                                           .arg(c.alpha()));
        break;
    }
    default:
        break;
    }
}

void showOpenError(const QFile& file)
{
    showMessageBox(QMessageBox::Critical, nullptr, ProductInfo::productName(),
                   QCoreApplication::translate("PluginUI", "Error opening %1:\n%2")
                       .arg(file.fileName(), file.errorString()),
                   QMessageBox::Ok);
}

} // namespace

// Finds and checks the root element, then walks the remaining tokens in one flat loop. Depth is
// not tracked: a value belongs to the group started last, even if that group's end tag has already
// passed.
bool readPreset(QXmlStreamReader& reader, QIODevice* device, QStringList& groups, PresetNames& names,
                PresetValues& values)
{
    // Setting the device also resets the reader, so an error or position left from an earlier
    // document does not carry over.
    reader.setDevice(device);
    // Steps over the declaration, comments and white space up to the first element. A parse error
    // also ends the loop, since atEnd() is then true.
    while (!reader.atEnd() && !reader.isStartElement())
        reader.readNext();
    if (!reader.isStartElement() || reader.name() != kRoot ||
        reader.attributes().value(QLatin1String("version")) != QLatin1String("1.0")) {
        // A syntax error found by the parser is more precise than the general message, so it is
        // kept.
        if (!reader.hasError())
            reader.raiseError(QStringLiteral("The file is not an 'Quillmere preset' file."));
        return false;
    }
    // Cleared only once the root has been accepted; from here the caller's earlier preset is lost
    // even if the XML breaks further on.
    groups.clear();
    names.clear();
    values.clear();
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        qDebug("tokenType = %d, tokenString = %s\n", int(token), qPrintable(reader.tokenString()));
        qDebug("name = %s\n", qPrintable(reader.name().toString()));
        // Reading stops at the root's end tag, so whatever follows it in the file is not parsed
        // and cannot raise an error.
        if (token == QXmlStreamReader::EndElement && reader.name() == kRoot)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attrs = reader.attributes();
        // All three lists grow together, which keeps one index valid for all of them. A repeated
        // group name starts a new group and is not merged.
        if (reader.name() == kGroup) {
            groups.append(attrs.value(QLatin1String("name")).toString());
            names.append(QStringList());
            values.append(QVariantList());
        } else if (reader.name() == kParam && !groups.isEmpty()) {
            // A value before any group has no group to go to: skipped.
            names.last().append(attrs.value(QLatin1String("name")).toString());
            // An unreadable value is still appended, as an invalid variant, so that names and
            // values keep the same positions.
            values.last().append(readValue(typeOf(attrs), attrs));
        }
    }
    return !reader.hasError();
}

bool writePreset(QXmlStreamWriter& writer, QIODevice* device, const QStringList& groups, const PresetNames& names,
                 const PresetValues& values)
{
    writer.setDevice(device);
    // This is the XML version. The attribute on the root below is the preset format's own version,
    // which readPreset compares as exact text.
    writer.writeStartDocument(QStringLiteral("1.0"));
    writer.writeStartElement(kRoot);
    writer.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    for (int i = 0; i < groups.size(); ++i) {
        writer.writeStartElement(kGroup);
        writer.writeAttribute(QStringLiteral("name"), groups[i]);
        // The group list decides what is written. Missing lists count as empty and a missing value
        // as an invalid variant: with two names and one value, the second name is written without
        // a value.
        const QStringList groupNames = i < names.size() ? names[i] : QStringList();
        const QVariantList groupValues = i < values.size() ? values[i] : QVariantList();
        for (int j = 0; j < groupNames.size(); ++j) {
            const QVariant v = j < groupValues.size() ? groupValues[j] : QVariant();
            // The tag stays open for the attributes that follow and closes itself at the next
            // write, so the end element after the loop closes the group.
            writer.writeEmptyElement(kParam);
            writer.writeAttribute(QStringLiteral("typeName"), QString::fromLatin1(v.typeName()));
            writer.writeAttribute(QStringLiteral("type"), QString::number(v.userType()));
            writer.writeAttribute(QStringLiteral("name"), groupNames[j]);
            writeValue(writer, v);
        }
        writer.writeEndElement();
    }
    writer.writeEndElement();
    writer.writeEndDocument();
    return true;
}

bool loadPresetFile(const QString& fileName, QStringList& groups, PresetNames& names, PresetValues& values)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        showOpenError(file);
        return false;
    }
    QXmlStreamReader reader;
    // The reader is local, so its error text ends here: unlike a failed open, bad content shows no
    // box and the caller learns of it only through the result.
    return readPreset(reader, &file, groups, names, values);
}

bool savePresetFile(const QString& fileName, const QStringList& groups, const PresetNames& names,
                    const PresetValues& values)
{
    QFile file(fileName);
    // Opening already empties an existing file, before anything new has been written.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        showOpenError(file);
        return false;
    }
    QXmlStreamWriter writer;
    // The added line breaks and indents do not affect loading, because readPreset acts only on
    // elements and their attributes.
    writer.setAutoFormatting(true);
    writer.setAutoFormattingIndent(4);
    return writePreset(writer, &file, groups, names, values);
}

} // namespace Orvik::MainWindow
