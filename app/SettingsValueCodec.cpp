/*
 * Translates setting values to text and back. encode picks a readable form where one exists and
 * wraps other built-in types in a base64 data stream; for strings it runs decode on its own result
 * to see whether the text would be mistaken for another type. decode classifies the text in one
 * pass over its characters and passes it on to decodePrefixed or decodeNumber, and text that
 * matches no form stays a string. The two directions depend on each other, so a change to one has
 * to be matched in the other.
 */
#include "app/SettingsValueCodec.h"

#include "app/LogCategories.h"

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QKeySequence>
#include <QLocale>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <climits>
#include <cmath>
#include <cstring>
#include <mutex>

namespace Orvik {

// Reads the '#' and eight hex digits form too (see fourCCText).
quint32 packFourCC(const QString& text)
{
    if (text.size() == 9 && text[0] == QLatin1Char('#')) {
        bool ok = false;
        const quint32 code = text.mid(1).toUInt(&ok, 16);
        // Nine characters that are no hex number fall through and are packed by their first four.
        if (ok)
            return code;
    }
    const QByteArray bytes = text.toLatin1();
    quint32 code = 0;
    // The first character lands in the top byte and missing ones leave zero bytes: "Rd" gives
    // 0x52640000.
    for (int i = 0; i < 4 && i < bytes.size(); ++i)
        code |= quint32(quint8(bytes[i])) << (24 - 8 * i);
    return code;
}

// Stops at the first zero byte, so a short code padded by packFourCC comes back without its
// padding.
QString unpackFourCC(quint32 code)
{
    QString out;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = char((code >> shift) & 0xff);
        if (c == 0)
            break;
        out += QLatin1Char(c);
    }
    return out;
}

// A code whose characters would not survive the text form (a blank, a
// bracket, a control byte, an early zero) is written as '#' and eight hex
// digits; no text form of a real code is that long, so reading is unambiguous.
QString fourCCText(quint32 code)
{
    const QString text = unpackFourCC(code);
    // The round trip catches codes such as 0x52006400, where the text ends at the zero byte and
    // the rest would be lost.
    bool plain = !text.isEmpty() && packFourCC(text) == code;
    for (const QChar c : text)
        plain = plain && c.unicode() > 0x20 && c.unicode() < 0x7f && c != QLatin1Char('(') && c != QLatin1Char(')');
    return plain ? text : QStringLiteral("#%1").arg(code, 8, 16, QLatin1Char('0')).toUpper();
}

void registerSettingsValueTypes()
{
    static std::once_flag once;
    // Concurrent first calls register once, and the others wait until that is done. The type id
    // helpers below call this function, so encode and its callers need no setup.
    std::call_once(once, [] {
        qRegisterMetaType<AdobeEnumerated>("AdobeEnumerated");
        qRegisterMetaType<AdobeUntF>("AdobeUntF");
        // The converters let generic QVariant code view either type as a pair of its two members.
        QMetaType::registerConverter<AdobeEnumerated, QtMetaTypePrivate::QPairVariantInterfaceImpl>(
            QtMetaTypePrivate::QPairVariantInterfaceConvertFunctor<std::pair<quint32, quint32>>());
        QMetaType::registerConverter<AdobeUntF, QtMetaTypePrivate::QPairVariantInterfaceImpl>(
            QtMetaTypePrivate::QPairVariantInterfaceConvertFunctor<std::pair<quint32, double>>());
    });
}

namespace SettingsValueCodec {

namespace {

// Doubles are written with 6 decimals, trailing zeros dropped down to one.
QString shortDouble(double d)
{
    QString text = QString::number(d, 'f', 6);
    // "2.500000" becomes "2.5", while "3.000000" stops at "3.0": the dot that remains is what
    // makes decode see a double.
    while (text.endsWith(QLatin1Char('0')) && !text.endsWith(QLatin1String(".0")))
        text.chop(1);
    return text;
}

// Fixed-point digits that read back as exactly d.
// Equal and of the same sign: a negative zero must read back negative.
bool sameDouble(double a, double b)
{
    return a == b && std::signbit(a) == std::signbit(b);
}

QString exactDouble(double d)
{
    if (d == 0 && std::signbit(d))
        return QStringLiteral("-0.0"); // the number formatter drops the sign of zero
    QString text = shortDouble(d);
    if (sameDouble(text.toDouble(), d))
        return text;
    // Six decimals lose small values: 0.0000001 would shrink to "0.0", so the shortest exact
    // digits are taken instead. Exponent form is no option, because its letter would make decode
    // treat the number as text.
    text = QString::number(d, 'f', QLocale::FloatingPointShortest);
    // Whole numbers can come without a dot here and would read back as integers.
    if (!text.contains(QLatin1Char('.')))
        text += QStringLiteral(".0");
    return text;
}

QString streamForm(const QVariant& value)
{
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        // The version is fixed because currentTypeId and readPlainVariant rely on its type ids and
        // layout. Reading and writing must name the same one, or stored values no longer decode.
        out.setVersion(QDataStream::Qt_4_0);
        out << value;
    }
    return QStringLiteral("@Variant(") + QString::fromLatin1(bytes.toBase64()) + QLatin1Char(')');
}

int userTypeEnumerated()
{
    registerSettingsValueTypes();
    return qMetaTypeId<AdobeEnumerated>();
}

int userTypeUntF()
{
    registerSettingsValueTypes();
    return qMetaTypeId<AdobeUntF>();
}

// ---- reading the data-stream form: plain value types only ----

// The type ids a stream of version Qt 4.0 uses, mapped to today's ids.
int currentTypeId(quint32 typeId)
{
    if (typeId == 127)
        return QMetaType::User;
    // Ids from 128 up moved down by 97, so 135 becomes 38.
    if (typeId >= 128)
        return int(typeId - 97);
    if (typeId == 75)
        return QMetaType::QSizePolicy;
    if (typeId > 75 && typeId <= 86)
        return int(typeId - 1);
    return int(typeId);
}

// Types whose payload is left to QVariant's own reader. Lists and maps are absent, so
// readPlainVariant walks them itself and applies this test to each nested value.
bool isPlainType(int id)
{
    switch (id) {
    case QMetaType::UnknownType:
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::QChar:
    case QMetaType::QString:
    case QMetaType::QByteArray:
    case QMetaType::QDate:
    case QMetaType::QTime:
    case QMetaType::QDateTime:
    case QMetaType::QUrl:
    case QMetaType::QUuid:
    case QMetaType::QRect:
    case QMetaType::QRectF:
    case QMetaType::QSize:
    case QMetaType::QSizeF:
    case QMetaType::QLine:
    case QMetaType::QLineF:
    case QMetaType::QPoint:
    case QMetaType::QPointF:
    case QMetaType::QColor:
    case QMetaType::QKeySequence:
        return true;
    default:
        return false;
    }
}

bool readCount(QDataStream& in, quint32& count)
{
    in >> count;
    // Every element takes at least four bytes: a count beyond that is corrupt.
    const qint64 left = in.device()->bytesAvailable();
    return in.status() == QDataStream::Ok && qint64(count) <= left / 4;
}

// Looks at the type id first, then either rewinds and lets QVariant read the whole value or reads
// a container element by element. False means damaged data or a type that is not accepted; the
// stream may then stand anywhere, so the caller has to give up the whole value.
bool readPlainVariant(QDataStream& in, QVariant& out, int depth)
{
    // Bounds the recursion: the outermost value has depth 0, so 17 values nested in each other
    // pass and an eighteenth is refused.
    if (depth > 16)
        return false;
    QIODevice* device = in.device();
    const qint64 start = device->pos();
    quint32 rawId = 0;
    in >> rawId;
    if (in.status() != QDataStream::Ok)
        return false;
    int id = currentTypeId(rawId);
    if (id == QMetaType::User) {
        // Types newer than the stream version travel by name; only plain ones are read.
        QByteArray name;
        in >> name;
        if (in.status() != QDataStream::Ok || name.size() > 64)
            return false;
        id = QMetaType::type(name.constData());
        // A name that is not registered gives UnknownType, which isPlainType accepts as the
        // invalid value, hence the separate test.
        if (id == QMetaType::UnknownType || !isPlainType(id))
            return false;
    }
    if (isPlainType(id)) {
        // QVariant's reader expects the type id itself, so the stream goes back to where the id
        // began.
        device->seek(start);
        in >> out;
        return in.status() == QDataStream::Ok;
    }
    quint32 count = 0;
    switch (id) {
    case QMetaType::QStringList: {
        if (!readCount(in, count))
            return false;
        // Elements collect in a local list, so a failure half way leaves out untouched; the other
        // containers work the same way.
        QStringList list;
        for (quint32 i = 0; i < count; ++i) {
            QString s;
            in >> s;
            if (in.status() != QDataStream::Ok)
                return false;
            list << s;
        }
        out = list;
        return true;
    }
    case QMetaType::QVariantList: {
        if (!readCount(in, count))
            return false;
        QVariantList list;
        for (quint32 i = 0; i < count; ++i) {
            QVariant v;
            if (!readPlainVariant(in, v, depth + 1))
                return false;
            list << v;
        }
        out = list;
        return true;
    }
    case QMetaType::QVariantMap: {
        if (!readCount(in, count))
            return false;
        QVariantMap map;
        for (quint32 i = 0; i < count; ++i) {
            QString key;
            in >> key;
            QVariant v;
            if (in.status() != QDataStream::Ok || !readPlainVariant(in, v, depth + 1))
                return false;
            // A repeated key keeps the value read last.
            map.insert(key, v);
        }
        out = map;
        return true;
    }
    default:
        return false;
    }
}

QVariant decodeStream(const QString& text)
{
    const QString payload = text.mid(9); // after "@Variant("
    // Base64 packs three bytes into four characters, so the size can be checked on the text before
    // anything is decoded. With the 16 MiB limit this is 5592405 * 4 + 8 = 22369628 characters,
    // the 8 leaving room for rounding and the closing bracket.
    if (payload.size() > kMaxStreamBytes / 3 * 4 + 8) {
        qCWarning(lcKernel) << "Settings value in data-stream form is too large; kept as text";
        return text;
    }
    // The payload still ends in the closing bracket, which fromBase64 skips as a character outside
    // its alphabet.
    const QByteArray bytes = QByteArray::fromBase64(payload.toLatin1());
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QDataStream in(&buffer);
    in.setVersion(QDataStream::Qt_4_0);
    QVariant value;
    if (!readPlainVariant(in, value, 0)) {
        qCWarning(lcKernel) << "Settings value in data-stream form not read; kept as text";
        return text;
    }
    return value;
}

QStringList tokens(const QString& text)
{
    const int open = text.indexOf(QLatin1Char('('));
    // Takes what lies between the first bracket and the last character: in "@Size(3 4)" the
    // bracket is at 5, and 10 - 5 - 2 = 3 characters give "3 4".
    return text.mid(open + 1, text.size() - open - 2).split(QLatin1Char(' '));
}

// The integers of a rectangle, size or point; false when one is no int.
bool readInts(const QStringList& t, int count, int* out)
{
    if (t.size() != count)
        return false;
    for (int i = 0; i < count; ++i) {
        bool ok = false;
        out[i] = t[i].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// The number which is the index into kPrefixes in decode. A wrong count of tokens, or a part of a
// rectangle, size or point that is no int, leaves the switch and returns the text unchanged.
QVariant decodePrefixed(int which, const QString& text)
{
    const QStringList t = tokens(text);
    int v[4];
    switch (which) {
    case 0:
        if (readInts(t, 4, v)) {
            // The right and bottom corners must be ints too; QRect's own
            // (x, y, w, h) form overflows on the way even when they are.
            const qint64 right = qint64(v[0]) + v[2] - 1;
            const qint64 bottom = qint64(v[1]) + v[3] - 1;
            // "@Rect(10 20 30 40)" gives right = 10 + 30 - 1 = 39 and bottom = 20 + 40 - 1 = 59.
            if (right >= INT_MIN && right <= INT_MAX && bottom >= INT_MIN && bottom <= INT_MAX)
                return QRect(QPoint(v[0], v[1]), QPoint(int(right), int(bottom)));
        }
        break;
    case 1:
        if (readInts(t, 2, v))
            return QSize(v[0], v[1]);
        break;
    case 2:
        if (readInts(t, 2, v))
            return QPoint(v[0], v[1]);
        break;
    case 3:
        if (t.size() == 2)
            return QVariant::fromValue(AdobeEnumerated(packFourCC(t[0]), packFourCC(t[1])));
        break;
    case 4:
        if (t.size() == 2)
            return QVariant::fromValue(AdobeUntF(packFourCC(t[0]), t[1].toDouble()));
        break;
    case 5: return decodeStream(text);
    }
    return text;
}

// Also gets texts that merely contain digits, such as "12:30"; the conversion fails on them and
// they stay text.
QVariant decodeNumber(const QString& text, bool hasDot)
{
    bool ok = false;
    if (hasDot) {
        const double d = text.toDouble(&ok);
        return ok ? QVariant(d) : QVariant(text);
    }
    // Picks the first of int, qlonglong and qulonglong that holds the number: 7 becomes an int,
    // 3000000000 a qlonglong, and 18446744073709551615 fits only the last.
    const qlonglong v = text.toLongLong(&ok);
    if (ok)
        return v >= INT_MIN && v <= INT_MAX ? QVariant(int(v)) : QVariant(v);
    const qulonglong u = text.toULongLong(&ok);
    return ok ? QVariant(u) : QVariant(text);
}

} // namespace

QString encode(const QVariant& value)
{
    const int type = value.userType();
    if (!value.isValid())
        return QStringLiteral("@Invalid()");
    switch (type) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        // The text does not record the integer type: an unsigned 5 reads back as the int 5, equal
        // in value only.
        return value.toString();
    case QMetaType::QString:
    case QMetaType::QKeySequence: {
        const QString original = value.toString();
        QString text = original;
        if (text.startsWith(QLatin1Char('@')))
            text.prepend(QLatin1Char('@'));
        // The string "12" would come back as an int and "true" as a bool, so both fail the test
        // below and go into the stream form.
        const QVariant back = decode(text);
        if (back.userType() == QMetaType::QString && back.toString() == original)
            return text;
        // This text would read back as another type: keep it exactly.
        return streamForm(QVariant(original));
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        // Infinity and NaN have no digits that decodeNumber could read.
        if (!std::isfinite(d))
            return streamForm(QVariant(d));
        return exactDouble(d);
    }
    case QMetaType::QRect: {
        // QRect's width and height overflow for far-apart corners: work from
        // the corners, and keep a rectangle whose sides are no int exactly.
        const QRect r = value.toRect();
        // Both edges count as part of the rectangle: left 10 and right 39 give 39 - 10 + 1 = 30.
        const qint64 w = qint64(r.right()) - r.left() + 1;
        const qint64 h = qint64(r.bottom()) - r.top() + 1;
        if (w < INT_MIN || w > INT_MAX || h < INT_MIN || h > INT_MAX)
            return streamForm(value);
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.left()).arg(r.top()).arg(w).arg(h);
    }
    case QMetaType::QSize: {
        const QSize s = value.toSize();
        return QStringLiteral("@Size(%1 %2)").arg(s.width()).arg(s.height());
    }
    case QMetaType::QPoint: {
        const QPoint p = value.toPoint();
        return QStringLiteral("@Point(%1 %2)").arg(p.x()).arg(p.y());
    }
    default: break;
    }
    // These ids are assigned at run time and so cannot be case labels above.
    if (type == userTypeEnumerated()) {
        const auto e = value.value<AdobeEnumerated>();
        return QStringLiteral("@Enum(") + fourCCText(e.first) + QLatin1Char(' ') + fourCCText(e.second)
               + QLatin1Char(')');
    }
    if (type == userTypeUntF()) {
        const auto u = value.value<AdobeUntF>();
        // 12 is written as "12.0". 12.25 would be rounded to one decimal, fails the comparison and
        // is written in full by exactDouble.
        QString number = QString::number(u.second, 'f', 1);
        if (!sameDouble(number.toDouble(), u.second))
            number = exactDouble(u.second);
        return QStringLiteral("@UntF(") + fourCCText(u.first) + QLatin1Char(' ') + number + QLatin1Char(')');
    }
    // Other types registered at run time get an empty text; built-in ones go on to the stream
    // form.
    if (type >= QMetaType::User)
        return QString();
    return streamForm(value);
}

QVariant decode(const QString& text)
{
    // A doubled '@' marks a text that began with '@'.
    if (text.startsWith(QLatin1String("@@")))
        return text.mid(1);
    if (text == QLatin1String("@Invalid()"))
        return QVariant();

    // The order is the numbering that decodePrefixed switches on, so a new prefix needs its place
    // in both and a higher kPrefixCount.
    static const char* const kPrefixes[] = {"@Rect(", "@Size(", "@Point(", "@Enum(", "@UntF(", "@Variant("};
    constexpr int kPrefixCount = 6;
    bool prefix[kPrefixCount] = {};
    bool isTrue = false;
    bool isFalse = false;
    int words = 0, digits = 0, minus = 0, dots = 0;
    const int n = text.size();
    // One pass gathers what the decisions below need: which prefixes are still possible, whether
    // the text may be a truth value, and the character counts for the number test.
    for (int p = 0; p < n; ++p) {
        const QChar c = text[p];
        const ushort u = c.unicode();
        if (p == 0) {
            if (u == '@')
                std::fill(prefix, prefix + kPrefixCount, true);
            isTrue = u == 't';
            isFalse = u == 'f';
        }
        const bool letter = c.isLetter();
        // A single letter is enough to rule out a number, so "1e5" and "0x10" stay text.
        if (letter || u == '#' || u == '%' || u == '_')
            ++words;
        else if (u >= '0' && u <= '9')
            ++digits;
        else if (u == '-')
            ++minus;
        else if (u == '.')
            ++dots;
        // The longest prefix, "@Variant(", has its bracket at index 8, so letters after that no
        // longer matter to a prefix.
        if (!letter || p < 1 || p > 8)
            continue;
        for (int k = 0; k < kPrefixCount; ++k) {
            const char* word = kPrefixes[k];
            const int length = int(strlen(word));
            const int paren = length - 1;
            // A letter has to match the prefix at its place, and one where the bracket belongs
            // rules the prefix out, as in "@Sizes(".
            if (p < paren && u != ushort(word[p]))
                prefix[k] = false;
            else if (p == paren)
                prefix[k] = false;
        }
        static const char kTrue[] = "true";
        static const char kFalse[] = "false";
        // The length test comes first so that the literal is not indexed beyond its end; "truer"
        // fails on it at index 4.
        if (p >= 4 || u != ushort(kTrue[p]))
            isTrue = false;
        if (p >= 5 || u != ushort(kFalse[p]))
            isFalse = false;
    }
    if (n > 0 && text.endsWith(QLatin1Char(')'))) {
        for (int k = 0; k < kPrefixCount; ++k) {
            if (prefix[k])
                return decodePrefixed(k, text);
        }
    }
    if (isTrue)
        return true;
    if (isFalse)
        return false;
    // "2024-01-02" has two minus signs and stays text without a conversion attempt.
    if (digits > 0 && words == 0 && minus <= 1 && dots <= 1)
        return decodeNumber(text, dots == 1);
    return text;
}

} // namespace SettingsValueCodec

} // namespace Orvik
