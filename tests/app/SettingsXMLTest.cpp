/*
 * Tests an in-memory settings map, its XML-backed form, and the codec that turns a value into
 * attribute text and back. The document tests write through one SettingsXML, let sync or its
 * destructor store the document, and read it with a second instance, so the inner scopes mark the
 * point where the bytes are complete. The codec tests compare text and value directly; typed text
 * that cannot be decoded comes back as the same string. Failures show in status(), with a message
 * per thread for reads and a kept modified flag for writes.
 */
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "app/SettingsValueCodec.h"
#include "app/SettingsXML.h"

#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QColor>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QDateTime>
#include <QKeySequence>
#include <QPointF>
#include <QRect>
#include <QSizePolicy>
#include <QUrl>
#include <QUuid>

#include <climits>
#include <csignal>
#include <cmath>
#include <limits>
#include <thread>

#include <sys/resource.h>

using namespace Orvik;

namespace {

// Writes the values into a fresh document and returns its bytes. The store's destructor does the
// writing, so the bytes are complete only after the inner scope has ended; returning from inside
// it would copy them too early.
QByteArray documentOf(const QMap<QString, QVariant>& values)
{
    QByteArray bytes;
    {
        // With false the store starts empty and does not read the target first.
        SettingsXML xml(&bytes, false);
        for (auto it = values.begin(); it != values.end(); ++it)
            xml.setValue(it.key(), it.value());
    }
    return bytes;
}

// Files may not grow beyond bytes while it lives; a write past the limit
// fails (EFBIG) instead of raising SIGXFSZ.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        // The signal is ignored before the limit is lowered, so no write can meet the limit while
        // the default action, which ends the process, is still in force.
        previous_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        // Only the soft limit changes. The hard limit stays as it was, so the destructor can raise
        // the soft one again without special rights.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Undoes the steps in reverse: the old limit returns first, and only then does the signal get
    // its former handler back.
    ~FileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previous_);
    }
    // A copy would restore the limit and the handler a second time, at the end of its own life.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previous_)(int) = nullptr;
};

// Loads a document that must fail and returns the message. The message is fetched right after the
// load because the next load on the same thread can replace it.
QString loadError(const QByteArray& document)
{
    // The store takes a pointer to writable bytes, so it works on a copy of the const argument.
    QByteArray bytes = document;
    SettingsXML xml(&bytes, true);
    EXPECT_EQ(xml.status(), 1);
    return SettingsXML::lastError();
}

} // namespace

TEST(SettingsMap, RemoveAndContainsWorkOnWholePathComponents)
{
    SettingsMap map;
    map.setValue("A/B", 1);
    map.setValue("A/B/C", 2);
    map.setValue("A/BC", 3);
    // "A" has no value of its own, but keys below it are enough for contains.
    EXPECT_TRUE(map.contains("A"));
    // A trailing slash asks for something below the path: A/B/C answers for "A/B/", while A/BC is
    // a value with nothing under it.
    EXPECT_TRUE(map.contains("A/B/"));
    EXPECT_FALSE(map.contains("A/BC/"));
    EXPECT_FALSE(map.contains("A/X"));
    // Takes A/B and A/B/C away together; A/BC merely begins with the same characters and stays.
    map.remove("A/B");
    EXPECT_EQ(map.allKeys(), QStringList({"A/BC"}));
    map.remove("A/");
    EXPECT_FALSE(map.hasKeys());

    SettingsMap only;
    only.setValue("A/B", 1);
    EXPECT_FALSE(only.contains("A/BC"));
    // Lookup minds the case, so "A/b" misses "A/B" and the default comes back.
    EXPECT_EQ(only.value("A/b", 9).toInt(), 9);
    EXPECT_TRUE(only.isModified());
    EXPECT_EQ(only.status(), 0);
}

// Emptied after a load, the store writes the emptying back.
TEST(SettingsXML, ClearedStoreSyncsAnEmptyDocument)
{
    QByteArray doc("<Orvik><group name=\"G\"><item a=\"1\"/></group></Orvik>");
    SettingsXML xml(&doc, true);
    ASSERT_EQ(xml.status(), 0);
    ASSERT_FALSE(xml.isModified());
    // Clearing has to count as a change. Otherwise sync would find nothing to write, and G/a would
    // still be there on the next load.
    xml.clear();
    xml.sync();
    SettingsXML back(&doc, true);
    EXPECT_EQ(back.status(), 0);
    EXPECT_FALSE(back.hasKeys()) << doc.toStdString();
}

TEST(SettingsXML, DocumentFormat)
{
    // Each component but the last becomes a nested group, and the last becomes an item's attribute
    // name. Values come out in the sorted order of their full keys, so both Brush items precede
    // Top.
    const QByteArray doc = documentOf({{"Tools/Brush/Size", 12}, {"Tools/Brush/Soft", true}, {"Top", 0.5}});
    EXPECT_EQ(doc, QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                              "<Orvik>\n"
                              "    <group name=\"Tools\">\n"
                              "        <group name=\"Brush\">\n"
                              "            <item Size=\"12\"/>\n"
                              "            <item Soft=\"true\"/>\n"
                              "        </group>\n"
                              "    </group>\n"
                              "    <item Top=\"0.5\"/>\n"
                              "</Orvik>\n"));
    QByteArray bytes = doc;
    SettingsXML back(&bytes, true);
    EXPECT_EQ(back.status(), 0);
    EXPECT_FALSE(back.isModified());
    // The document names no types, so the codec finds them from the text: 12 is an integer, true a
    // boolean and 0.5 a double.
    EXPECT_EQ(back.value("Tools/Brush/Size"), QVariant(12));
    EXPECT_EQ(back.value("Tools/Brush/Soft"), QVariant(true));
    EXPECT_EQ(back.value("Top"), QVariant(0.5));
    EXPECT_EQ(back.allKeys().size(), 3);
}

TEST(SettingsXML, EmptyGroupsSurviveARoundTrip)
{
    QByteArray bytes;
    {
        SettingsXML xml(&bytes, false);
        // The map holds only full keys and so cannot hold an empty group by itself. This key name
        // marks one: the writer turns it into an empty group element, and the reader puts the
        // marker back for such an element.
        xml.setValue("A/Empty/@{nil}@", QString());
        xml.setValue("A/Value", 1);
    }
    EXPECT_TRUE(bytes.contains("<group name=\"Empty\"/>"));
    SettingsXML back(&bytes, true);
    EXPECT_TRUE(back.contains("A/Empty/@{nil}@"));
    EXPECT_TRUE(SettingsGroupRO(&back, "A/Empty").exists());
    EXPECT_EQ(back.value("A/Value").toInt(), 1);
}

TEST(SettingsXML, ValueEncodingTable)
{
    // A whole double keeps its ".0" so that it does not read back as an integer, and a leading "@"
    // is doubled because a single one opens a typed form. Codes written in hex are the bytes of
    // their characters: "Clr " gives 43 6C 72 20.
    const struct {
        QVariant value;
        const char* text;
    } cases[] = {
        {QVariant(2.0), "2.0"},
        {QVariant(2), "2"},
        {QVariant(0.25), "0.25"},
        {QVariant(-7), "-7"},
        {QVariant(false), "false"},
        {QVariant(QStringLiteral("@home")), "@@home"},
        {QVariant(QStringLiteral("plain text")), "plain text"},
        {QVariant(QRect(10, 20, 30, 40)), "@Rect(10 20 30 40)"},
        {QVariant(QSize(3, 4)), "@Size(3 4)"},
        {QVariant(QPoint(-1, 2)), "@Point(-1 2)"},
        {QVariant(), "@Invalid()"},
        {QVariant::fromValue(AdobeEnumerated(packFourCC("Ornt"), packFourCC("Hrzn"))), "@Enum(Ornt Hrzn)"},
        {QVariant::fromValue(AdobeUntF(packFourCC("#Prc"), 12.5)), "@UntF(#Prc 12.5)"},
        // Codes the plain text cannot carry (a trailing blank, a bracket, an early zero).
        {QVariant::fromValue(AdobeEnumerated(packFourCC("Clr "), packFourCC("Grn "))), "@Enum(#436C7220 #47726E20)"},
        {QVariant::fromValue(AdobeEnumerated(0x00610000u, packFourCC("a)b"))), "@Enum(#00610000 #61296200)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SettingsValueCodec::encode(c.value), QString::fromUtf8(c.text)) << c.text;
    // A colour has no readable form in this codec, so it is stored as the Base64 of its data
    // stream bytes.
    EXPECT_TRUE(SettingsValueCodec::encode(QColor(1, 2, 3)).startsWith("@Variant("));
}

TEST(SettingsXML, EveryStoredValueReadsBackEqual)
{
    // Beside plain values the list holds texts that look like other types and numbers at the ends
    // of their ranges. A QRect keeps its corners, and its width is right - left + 1: from INT_MIN
    // to INT_MAX that is 4294967296, which no int holds, so such a rectangle cannot be stored by
    // width and height.
    const QVariant values[] = {
        QVariant(2.0), QVariant(2), QVariant(true), QVariant(QStringLiteral("@home")),
        QVariant(QRect(10, 20, 30, 40)), QVariant(QSize(3, 4)), QVariant(QPoint(5, -6)),
        QVariant(QColor(10, 20, 30, 40)), QVariant(QStringList({"a", "b"})),
        QVariant(QVariantMap({{"k", 1}, {"l", QVariantList({QStringLiteral("x"), 2.5})}})),
        QVariant(QByteArray("\x00\x01zz", 4)), QVariant(QRectF(0.5, 1, 2, 3)),
        QVariant::fromValue(AdobeEnumerated(packFourCC("Ornt"), packFourCC("Hrzn"))),
        QVariant::fromValue(AdobeUntF(packFourCC("#Ang"), 0.1 + 0.2)),
        QVariant::fromValue(AdobeEnumerated(packFourCC("Clr "), 0)), QVariant::fromValue(AdobeUntF(0x00610000u, 9.5)),
        // Texts that would read as another type, big integers and exact doubles.
        QVariant(QStringLiteral("a@b@c")), QVariant(QStringLiteral("@a@b")), QVariant(QStringLiteral("t")),
        QVariant(QStringLiteral("true")), QVariant(QStringLiteral("f")), QVariant(QStringLiteral("007")),
        QVariant(QStringLiteral("1.5")), QVariant(QStringLiteral("@Rect(1 2 3 4)")),
        QVariant(QStringLiteral("@@ize(1 2)")), QVariant(QStringLiteral("")), QVariant(QStringLiteral("-")),
        QVariant(QStringLiteral("1-2")), QVariant(QStringLiteral("99999999999999999999999")),
        QVariant(qlonglong(1) << 40), QVariant(std::numeric_limits<qlonglong>::min()),
        QVariant(std::numeric_limits<qulonglong>::max()), QVariant(uint(4000000000u)),
        QVariant(0.1 + 0.2), QVariant(1e-7), QVariant(-1e300), QVariant(1.0 / 3.0), QVariant(5e-324),
        QVariant(std::numeric_limits<double>::infinity()), QVariant(float(0.1f)),
        QVariant::fromValue(short(-3)), QVariant::fromValue(quint8(200)), QVariant(QUuid(QStringLiteral("{67c8770b-44f1-410a-ab9a-f9b5446f13ee}"))),
        QVariant(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58), Qt::UTC)), QVariant(QUrl("https://example.com/a b")),
        QVariant(QPointF(0.5, -1.25)), QVariant(QChar(0x263A)), QVariant(QVariantList({QVariant(1.5f)})),
        // Corners at the ends of the integer range: width and height beyond it.
        QVariant(QRect(QPoint(INT_MIN, INT_MIN), QPoint(INT_MAX, INT_MAX))),
        QVariant(QRect(QPoint(INT_MAX, 0), QPoint(INT_MAX, 0))), QVariant(QRect(INT_MIN, 0, 5, 5)),
        QVariant(QVariantList({QVariant(QRect(QPoint(-1, INT_MIN), QPoint(INT_MAX, 2)))})), QVariant(),
        // One side alone beyond the range, and negative sides at and past its end.
        QVariant(QRect(QPoint(-1, 0), QPoint(INT_MAX, 5))), QVariant(QRect(QPoint(0, -1), QPoint(5, INT_MAX))),
        QVariant(QRect(QPoint(INT_MAX, 0), QPoint(-2, 0))), QVariant(QRect(QPoint(INT_MAX, 0), QPoint(-3, 0))),
        QVariant(QRect(QPoint(0, INT_MAX), QPoint(0, -2))), QVariant(QRect(QPoint(0, INT_MAX), QPoint(0, -3))),
    };
    for (const QVariant& v : values) {
        // In the length check below, 10 is the nine characters of "@Variant(" plus the closing
        // bracket.
        const QString text = SettingsValueCodec::encode(v);
        const QVariant back = SettingsValueCodec::decode(text);
        // Padded Base64 comes in groups of four characters.
        if (text.startsWith(QLatin1String("@Variant(")))
            EXPECT_EQ((text.size() - 10) % 4, 0) << text.toStdString();
        // A float is stored like a double and returns as one. Widening it is exact, so the two
        // sides can be compared without a tolerance.
        if (v.userType() == QMetaType::Double || v.userType() == QMetaType::Float) {
            EXPECT_EQ(back.userType(), int(QMetaType::Double)) << text.toStdString();
            EXPECT_EQ(back.toDouble(), v.toDouble()) << text.toStdString();
        } else if (v.userType() == qMetaTypeId<AdobeUntF>()) {
            // The descriptor types are taken out of the variant and compared as themselves, not
            // through QVariant's own comparison.
            EXPECT_EQ(back.value<AdobeUntF>(), v.value<AdobeUntF>()) << text.toStdString();
        } else if (v.userType() == qMetaTypeId<AdobeEnumerated>()) {
            EXPECT_EQ(back.value<AdobeEnumerated>(), v.value<AdobeEnumerated>()) << text.toStdString();
        } else if (v.userType() == QMetaType::QString) {
            // The type needs its own check: if the string "1.5" came back as a number, toString()
            // would still give "1.5" and hide the change.
            EXPECT_EQ(back.userType(), int(QMetaType::QString)) << text.toStdString();
            EXPECT_EQ(back.toString(), v.toString()) << text.toStdString();
        } else {
            EXPECT_EQ(back.isValid(), v.isValid()) << text.toStdString();
            EXPECT_EQ(back, v) << text.toStdString();
        }
    }
    // A whole document keeps them too.
    QMap<QString, QVariant> map;
    // Gives each value a key of its own, numbered by its place in the list from zero.
    int i = 0;
    for (const QVariant& v : values)
        map.insert(QStringLiteral("G/v%1").arg(i++), v);
    QByteArray bytes = documentOf(map);
    SettingsXML back(&bytes, true);
    ASSERT_EQ(back.status(), 0);
    // Equal counts mean that the writer skipped none of the values, the empty string and the
    // invalid value included.
    EXPECT_EQ(back.allKeys().size(), map.size());
    // v16 is the seventeenth entry of the list. Inserting a value before it moves this string to
    // another key.
    EXPECT_EQ(back.value("G/v16").toString(), "a@b@c");
}

namespace {
// Has neither a text form nor stream operators, which leaves the codec nothing to write it with.
struct UnstorableValue {
    int n = 0;
};
} // namespace
// The macro specializes a Qt template, so it stands at global scope, after the type and before its
// first use in a QVariant.
Q_DECLARE_METATYPE(UnstorableValue)

// A type of our own that has no text form gives no text, the first user type included.
TEST(SettingsXML, UserTypesWithoutATextFormGiveNoText)
{
    registerSettingsValueTypes();
    EXPECT_EQ(SettingsValueCodec::encode(QVariant::fromValue(UnstorableValue{3})), QString());
    // User type ids start here and are given out in order of registration, so which type comes
    // first depends on what was registered earlier. If it is one of the two descriptor types the
    // check is skipped, because those do have a text form.
    const int first = QMetaType::User;
    ASSERT_TRUE(QMetaType::isRegistered(first));
    if (first != qMetaTypeId<AdobeEnumerated>() && first != qMetaTypeId<AdobeUntF>())
        EXPECT_EQ(SettingsValueCodec::encode(QVariant(first, nullptr)), QString()) << QMetaType::typeName(first);
}

TEST(SettingsXML, KeySequencesAreStoredAsTheirText)
{
    const QString text = SettingsValueCodec::encode(QVariant(QKeySequence(QStringLiteral("Ctrl+S"))));
    EXPECT_EQ(text, QStringLiteral("Ctrl+S"));
    // The text says nothing of its type, so decode gives a string, and value<QKeySequence>()
    // converts it.
    EXPECT_EQ(SettingsValueCodec::decode(text).value<QKeySequence>(), QKeySequence(QStringLiteral("Ctrl+S")));
}

TEST(SettingsXML, DecodingTable)
{
    EXPECT_FALSE(SettingsValueCodec::decode("@Invalid()").isValid());
    // Two "@" stand for one literal character, so this is the text "@Invalid()" and not an invalid
    // value.
    EXPECT_EQ(SettingsValueCodec::decode("@@Invalid()"), QVariant(QStringLiteral("@Invalid()")));
    EXPECT_EQ(SettingsValueCodec::decode("-2147483648").userType(), int(QMetaType::Int));
    EXPECT_EQ(SettingsValueCodec::decode("-2147483648"), QVariant(INT_MIN));
    EXPECT_EQ(SettingsValueCodec::decode("2147483647").userType(), int(QMetaType::Int));
    EXPECT_EQ(SettingsValueCodec::decode("2147483647"), QVariant(INT_MAX));
    EXPECT_EQ(SettingsValueCodec::decode("9").userType(), int(QMetaType::Int)); // a text "9" would compare equal
    EXPECT_EQ(SettingsValueCodec::decode("9"), QVariant(9));
    // One more than the largest int: the number moves to the 64-bit type instead of wrapping or
    // staying text.
    EXPECT_EQ(SettingsValueCodec::decode("2147483648"), QVariant(qlonglong(2147483648LL)));
    // The far corner is x + width - 1, here 2147483647 + 1 - 1, which just fits. With a width of
    // 10, as in the first text below, it would be 2147483656, so that text stays a string.
    EXPECT_EQ(SettingsValueCodec::decode("@Rect(2147483647 0 1 1)"),
              QVariant(QRect(QPoint(INT_MAX, 0), QPoint(INT_MAX, 0))));
    // Integers a rectangle, size or point cannot hold keep the text as it is.
    for (const char* text : {"@Rect(2147483647 0 10 10)", "@Rect(0 2147483647 10 10)", "@Rect(0 -2147483648 1 -1)",
                             "@Rect(-2147483648 0 -1 1)", "@Rect(0 -2147483648 1 0)", "@Rect(0 0 2147483648 1)",
                             "@Rect(0 0 x 1)", "@Size(99999999999 1)", "@Point(1 -2147483649)", "@Point(1 y)",
                             "@Enum(Ornt)", "@Enum(Ornt Hrzn x)", "@UntF(#Prc)", "@UntF(#Prc 1 2)"})
        EXPECT_EQ(SettingsValueCodec::decode(text), QVariant(QString::fromLatin1(text))) << text;
    // Sides at the ends of the range, the corners inside it.
    const struct {
        // A corner at the end of the range allows a side that is negative to the limit: 2147483647
        // + (-2147483648) - 1 is -2, which fits.
        const char* text;
        QRect rect;
    } limits[] = {
        {"@Rect(2147483647 0 -2147483648 1)", QRect(QPoint(INT_MAX, 0), QPoint(-2, 0))},
        {"@Rect(0 2147483647 1 -2147483648)", QRect(QPoint(0, INT_MAX), QPoint(0, -2))},
        {"@Rect(-2147483648 0 1 1)", QRect(QPoint(INT_MIN, 0), QPoint(INT_MIN, 0))},
        {"@Rect(0 -2147483648 1 1)", QRect(QPoint(0, INT_MIN), QPoint(0, INT_MIN))},
        {"@Rect(0 2147483647 1 1)", QRect(QPoint(0, INT_MAX), QPoint(0, INT_MAX))},
    };
    // Both directions are checked, so each of these rectangles keeps its short text and does not
    // fall back to the stream form.
    for (const auto& l : limits) {
        EXPECT_EQ(SettingsValueCodec::decode(l.text), QVariant(l.rect)) << l.text;
        EXPECT_EQ(SettingsValueCodec::encode(QVariant(l.rect)), QString::fromLatin1(l.text)) << l.text;
    }
    EXPECT_EQ(SettingsValueCodec::decode("true"), QVariant(true));
    // The word counts only when it is the whole text; a longer word that begins with it stays a
    // string.
    EXPECT_EQ(SettingsValueCodec::decode("trueish"), QVariant(QStringLiteral("trueish")));
    EXPECT_EQ(SettingsValueCodec::decode("-12"), QVariant(-12));
    EXPECT_EQ(SettingsValueCodec::decode("1.25"), QVariant(1.25));
    EXPECT_EQ(SettingsValueCodec::decode("1.2.3"), QVariant(QStringLiteral("1.2.3")));
    EXPECT_EQ(SettingsValueCodec::decode("@Rect(1 2 3)"), QVariant(QStringLiteral("@Rect(1 2 3)")));
    EXPECT_EQ(SettingsValueCodec::decode("@Size(1 2)"), QVariant(QSize(1, 2)));
    // The codec does not look for colours in plain text, so this stays a string too.
    EXPECT_EQ(SettingsValueCodec::decode("#fff"), QVariant(QStringLiteral("#fff")));
}

TEST(SettingsXML, DataStreamFormReadsOnlyPlainValues)
{
    // Wraps raw bytes in the text form, so that decode can be given streams put together by hand.
    const auto streamText = [](const QByteArray& bytes) {
        return QStringLiteral("@Variant(") + QString::fromLatin1(bytes.toBase64()) + ')';
    };
    // A picture is not a settings value: the text is kept as it is.
    QByteArray image;
    {
        QDataStream out(&image, QIODevice::WriteOnly);
        // Type ids and layout depend on the stream version, so it is set before anything is
        // written.
        out.setVersion(QDataStream::Qt_4_0);
        out << QVariant(QImage(4, 4, QImage::Format_RGB32));
    }
    // A refused stream is recognized by its type: decode hands the input text back as a string.
    EXPECT_EQ(SettingsValueCodec::decode(streamText(image)).userType(), int(QMetaType::QString));
    // A list claiming four billion elements is refused without allocating them.
    QByteArray list;
    {
        QDataStream out(&list, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        // Only a type id and a count are written, eight bytes in all, so nothing stands behind the
        // claimed number of elements.
        out << quint32(QMetaType::QVariantList) << quint32(0xfffffff0u);
    }
    EXPECT_EQ(SettingsValueCodec::decode(streamText(list)).userType(), int(QMetaType::QString));
    // A user type by name is refused too.
    QByteArray user;
    {
        QDataStream out(&user, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        // The id 127 announces that a type name follows. The codec has a text form for this type,
        // but does not accept it by way of the stream.
        out << quint32(127) << QByteArray("AdobeUntF");
    }
    EXPECT_EQ(SettingsValueCodec::decode(streamText(user)).userType(), int(QMetaType::QString));
    // Truncated data is refused.
    QByteArray cut = QByteArray::fromBase64(SettingsValueCodec::encode(QColor(1, 2, 3)).mid(9).toLatin1());
    // Dropping nine characters above removes "@Variant(", and fromBase64 skips the closing bracket
    // because it is no Base64 character. Without its last three bytes the colour is incomplete.
    cut.chop(3);
    EXPECT_EQ(SettingsValueCodec::decode(streamText(cut)).userType(), int(QMetaType::QString));
    // Lists nested deeper than the limit are refused; the limit itself is read.
    const auto nested = [](int depth) {
        // Builds lists of one element inside each other around the number 7. In this stream
        // version no null flag follows the type id, so an id and a count make up a whole level:
        // nested(2) is list, 1, list, 1, and then the integer.
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        for (int i = 0; i < depth; ++i)
            out << quint32(QMetaType::QVariantList) << quint32(1);
        out << QVariant(7);
        return bytes;
    };
    EXPECT_EQ(SettingsValueCodec::decode(streamText(nested(16))).userType(), int(QMetaType::QVariantList));
    // One level more than is read. The whole text is refused, not just the innermost list.
    EXPECT_EQ(SettingsValueCodec::decode(streamText(nested(17))).userType(), int(QMetaType::QString));
    // Oversized text is not decoded.
    const QString huge = "@Variant(" + QString(SettingsValueCodec::kMaxStreamBytes / 3 * 4 + 100, 'A') + ')';
    // Four Base64 characters stand for three bytes, so the computed length reaches about the
    // limit, and the extra 100 characters add some 75 bytes and pass it.
    EXPECT_EQ(SettingsValueCodec::decode(huge).userType(), int(QMetaType::QString));
}

TEST(SettingsXML, DataStreamFormOfOtherWritersAndDamagedOnes)
{
    const auto streamText = [](const QByteArray& bytes) {
        return QStringLiteral("@Variant(") + QString::fromLatin1(bytes.toBase64()) + ')';
    };
    // Lets Qt write the value itself, so the type id in front is Qt's own and not one assumed by
    // the test.
    const auto qt4Stream = [](const QVariant& value) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        out.setVersion(QDataStream::Qt_4_0);
        out << value;
        return bytes;
    };
    // Widget-era ids of that stream version sit one above today's: a key
    // sequence arrives as 76 and reads back; 75, a size policy, is no value.
    const QByteArray keys = qt4Stream(QVariant(QKeySequence(QStringLiteral("Ctrl+S"))));
    // The id is the first four bytes, highest byte first, and 0x4c is 76. The test stops if Qt
    // writes another id, since the decoding below would then no longer cover the shifted one.
    ASSERT_EQ(keys.left(4), QByteArray("\0\0\0\x4c", 4));
    EXPECT_EQ(SettingsValueCodec::decode(streamText(keys)).value<QKeySequence>(), QKeySequence(QStringLiteral("Ctrl+S")));
    const QByteArray policy = qt4Stream(QVariant(QSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed)));
    ASSERT_EQ(policy.left(4), QByteArray("\0\0\0\x4b", 4));
    EXPECT_EQ(SettingsValueCodec::decode(streamText(policy)).userType(), int(QMetaType::QString));

    // Damaged streams, written out field by field: kept as their text.
    const auto raw = [](std::initializer_list<quint32> words, const QByteArray& tail = QByteArray()) {
        QByteArray bytes;
        QDataStream out(&bytes, QIODevice::WriteOnly);
        for (quint32 w : words)
            out << w;
        return bytes + tail;
    };
    // Tails with zero bytes are given with their length, because a QByteArray made from a plain
    // literal would end at the first zero.
    const QByteArray damaged[] = {
        QByteArray("\0\0", 2),                   // not even a type id
        raw({11, 3}, QByteArray("\0\0\0\2\0a", 6)), // a string list counting more than it holds
        raw({11, 1, 100}, "ab"),                  // its one string cut short
        raw({8, 4}, QByteArray("\0\0\0\2\0k", 6)), // a map counting more than it holds
        raw({8, 1, 200, 0}),                      // its one key cut short
        raw({8, 1, 2}, QByteArray("\0k\0\0", 4)),  // its value cut short
        raw({127, 100}, QByteArray(100, 'Q')),     // a type name no type has
        raw({127, 10}, "NoSuchType"),
    };
    for (const QByteArray& bytes : damaged)
        EXPECT_EQ(SettingsValueCodec::decode(streamText(bytes)), QVariant(streamText(bytes))) << bytes.toHex().constData();
}

TEST(SettingsXML, ReadErrors)
{
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"<aitem idx=\"1\" v=\"2\"/>", "Invalid Array item"},
        {"<array name=\"L\" size=\"1\"><aitem idx=\"1\" v=\"2\" w=\"3\"/></array>", "Invalid Array item"},
        {"<array name=\"L\" size=\"0\"/>", "Invalid Array Size"},
        {"<array size=\"2\"/>", "Expectied Array Name"},
        {"<group/>", "Expectied Attributes"},
        {"<group other=\"x\"/>", "Expectied Group Name"},
        {"<array name=\"L\" size=\"2\"><aitem idx=\"1\" v=\"2\"/></array><array name=\"M\" size=\"1\"/>",
         "Invalid Array Size"},
    };
    for (const auto& c : cases) {
        // The line break puts the root element and the body on the second line, hence the "L: 2"
        // expected in every message.
        const QByteArray doc = QByteArray("<?xml version=\"1.0\"?>\n<Orvik>") + c.body + "</Orvik>";
        const QString error = loadError(doc);
        // The comparison ends before the column number, so a case need not state where in its line
        // the reader stopped.
        EXPECT_TRUE(error.startsWith("Error[2]: " + QString::fromLatin1(c.message) + " (L: 2, C: "))
            << error.toStdString();
    }
    EXPECT_TRUE(loadError("<Orvik><item a=\"1\"></Orvik>").startsWith("Error[")) << "malformed XML";

    // Values read before the error stay; arrays give numbered keys.
    QByteArray doc("<Orvik><array name=\"L\" size=\"2\"><aitem idx=\"1\" v=\"7\"/><aitem idx=\"2\" v=\"8\"/>"
                   "</array><group/></Orvik>");
    // The array is complete before the empty group raises the error. Its idx becomes the middle
    // component of the key, so the first element's v is found under L/1/v.
    SettingsXML xml(&doc, true);
    EXPECT_EQ(xml.status(), 1);
    EXPECT_EQ(xml.value("L/1/v").toInt(), 7);
    EXPECT_EQ(xml.value("L/2/v").toInt(), 8);
    // Values from a load that broke off do not count as changes, so sync has nothing to write over
    // the document that was read only in part.
    EXPECT_FALSE(xml.isModified());

    QByteArray good("<Orvik><item a=\"1\"/></Orvik>");
    // A successful load also empties the message left by the failed loads before it on this
    // thread.
    SettingsXML ok(&good, true);
    EXPECT_EQ(ok.status(), 0);
    EXPECT_TRUE(SettingsXML::lastError().isEmpty());
    // The last error belongs to the thread that read.
    std::thread([] { EXPECT_TRUE(SettingsXML::lastError().isEmpty()); }).join();
}

TEST(SettingsXML, SyncWritesOnlyChangesAndReplacesTheWholeTarget)
{
    // The old content is longer than the new document, so leftover bytes would show if the target
    // were only overwritten from the start.
    QByteArray bytes(4096, 'x');
    {
        SettingsXML xml(&bytes, false);
        xml.sync(); // nothing changed: nothing written
        EXPECT_EQ(bytes, QByteArray(4096, 'x'));
        xml.setValue("K", 1);
        xml.sync();
        EXPECT_FALSE(xml.isModified());
    }
    // documentOf writes the same value to an empty target, so equal bytes mean that nothing of the
    // old content is left.
    EXPECT_EQ(bytes, documentOf({{"K", 1}}));
}

TEST(SettingsXML, FileWritesAreAtomicAndFailuresReported)
{
    ScopedTestRoot root;
    const QString path = root.path() + "/deep/folder/params.xml";
    {
        SettingsXML xml(path, true); // missing file: status 1, nothing else
        EXPECT_EQ(xml.status(), 1);
        // The failed load does not prevent saving: at the end of this scope the destructor creates
        // the missing folders and writes the file.
        xml.setValue("A/B", QStringLiteral("t"));
    }
    {
        SettingsXML back(path, true);
        EXPECT_EQ(back.status(), 0);
        EXPECT_EQ(back.value("A/B"), QVariant(QStringLiteral("t")));
    }
    // A target that cannot be written: the failure shows in the status and the
    // store still knows it has unsaved changes.
    const QString blocked = root.path() + "/blocked.xml";
    // A folder under the target's name stops the write for root too, whom missing permissions
    // would not hold back.
    ASSERT_TRUE(QDir().mkpath(blocked));
    {
        SettingsXML xml(blocked, false);
        xml.setValue("A/C", 2);
        xml.sync();
        EXPECT_EQ(xml.status(), 1);
        EXPECT_TRUE(xml.isModified());
        ASSERT_TRUE(QDir(blocked).removeRecursively());
        // With the folder out of the way the same store can save the change it kept, and its
        // status returns to 0.
        xml.sync();
        EXPECT_EQ(xml.status(), 0);
        EXPECT_FALSE(xml.isModified());
    }
    SettingsXML back(blocked, true);
    EXPECT_EQ(back.value("A/C").toInt(), 2);

    // A write that fails part-way leaves the previous document whole. A file
    // size limit stops the write for every user, root included.
    QFile before(path);
    ASSERT_TRUE(before.open(QIODevice::ReadOnly));
    // These bytes are the measure for the comparison after the failed write, and their size sets
    // the limit.
    const QByteArray good = before.readAll();
    before.close();
    {
        SettingsXML xml(path, true);
        // The value alone is longer than the 16 bytes of room that the limit leaves above the old
        // size, so the new document cannot fit.
        xml.setValue("A/D", QString(4096, 'd'));
        {
            // Held around sync only, because the limit applies to every file the process writes.
            FileSizeLimit limit(good.size() + 16);
            xml.sync();
        }
        EXPECT_EQ(xml.status(), 1);
        EXPECT_TRUE(xml.isModified());
        // The file is read while xml still exists, because its destructor writes pending changes
        // and would alter what is checked here.
        QFile after(path);
        ASSERT_TRUE(after.open(QIODevice::ReadOnly));
        EXPECT_EQ(after.readAll(), good);
        // Finding params.xml alone also means that the broken write left no temporary file beside
        // it.
        EXPECT_EQ(QDir(root.path() + "/deep/folder").entryList(QDir::Files), QStringList({"params.xml"}));
    }
}

TEST(SettingsXML, ValueNamesThatAreNoXmlNamesDoNotSpoilTheDocument)
{
    QByteArray bytes;
    {
        SettingsXML xml(&bytes, false);
        // The last component becomes an attribute name, and an XML name cannot begin with a digit,
        // contain a blank or be empty. That rules out this key, "G/bad name" and "G/".
        xml.setValue("G/1", 1);
        xml.setValue("G/bad name", 2);
        xml.setValue("G/good", 3);
        // An empty component, in the middle or in front, would call for a group without a name, so
        // this key and "/lead" are dropped as well.
        xml.setValue("G//empty", 4);
        xml.setValue("/lead", 5);
        xml.setValue("G/", 6);
    }
    SettingsXML back(&bytes, true);
    EXPECT_EQ(back.status(), 0);
    EXPECT_EQ(back.value("G/good").toInt(), 3);
    // The full list is compared, so a dropped key that was stored under some changed name would
    // show too.
    EXPECT_EQ(back.allKeys(), QStringList({"G/good"}));
}

// Found by fuzzing: a lone surrogate in a value made the stream writer stop,
// leaving end tags without names and a document that reads back as nothing.
TEST(SettingsXML, TextXmlCannotHoldIsSkippedNotWritten)
{
    QByteArray bytes;
    {
        SettingsXML xml(&bytes, false);
        // 0xD800 is the first half of a surrogate pair. Alone, or followed by an ordinary letter
        // as in the next value, it is no character and has no UTF-8 form.
        xml.setValue("G/lone", QString(QChar(0xD800)));
        xml.setValue("G/unpaired", QString(QChar(0xD800)) + QStringLiteral("x"));
        // XML 1.0 admits no other control characters below 0x20 than tab, line feed and carriage
        // return, not even as character references.
        xml.setValue("G/control", QStringLiteral("a\x01b"));
        xml.setValue("G/unit", QStringLiteral("a\x1f" "b"));
        xml.setValue("G/nonchar", QStringLiteral("a") + QChar(0xFFFE));
        xml.setValue("G/space", QStringLiteral("a\tb\nc\rd")); // the three controls XML keeps
        // Here the stray half is in the group name, so the check has to cover the path as well as
        // the value.
        xml.setValue(QString(QChar(0xDC00)) + QStringLiteral("/x"), 1);
        // Both halves together form one character beyond the 16-bit range, which XML can hold.
        xml.setValue("G/pair", QString::fromUcs4(U"\U0001F600"));
        xml.setValue("G/good", 3);
    }
    SettingsXML back(&bytes, true);
    EXPECT_EQ(back.status(), 0);
    EXPECT_EQ(back.allKeys(), QStringList({"G/good", "G/pair", "G/space"}));
    // An XML reader turns a raw tab or line break inside an attribute into a blank, so an exact
    // match needs them written as character references.
    EXPECT_EQ(back.value("G/space").toString(), QStringLiteral("a\tb\nc\rd"));
    EXPECT_EQ(back.value("G/pair").toString(), QString::fromUcs4(U"\U0001F600"));
}

TEST(SettingsXML, DescriptorTypesAreRegisteredAsPairs)
{
    // A lookup by name finds registered types only, so this comes before the calls below.
    registerSettingsValueTypes();
    EXPECT_EQ(QMetaType::type("AdobeEnumerated"), qMetaTypeId<AdobeEnumerated>());
    EXPECT_EQ(QMetaType::type("AdobeUntF"), qMetaTypeId<AdobeUntF>());
    const QVariant e = QVariant::fromValue(AdobeEnumerated(packFourCC("Ornt"), packFourCC("Hrzn")));
    // The outer parentheses keep the macro from splitting its argument at the comma between the
    // template arguments. Without a conversion, value() would give an empty pair, so the test
    // stops here.
    ASSERT_TRUE((e.canConvert<QPair<QVariant, QVariant>>()));
    const QPair<QVariant, QVariant> pair = e.value<QPair<QVariant, QVariant>>();
    EXPECT_EQ(pair.first.toUInt(), packFourCC("Ornt"));
    EXPECT_EQ(unpackFourCC(pair.second.toUInt()), QStringLiteral("Hrzn"));
    const QPair<QVariant, QVariant> unit = QVariant::fromValue(AdobeUntF(packFourCC("#Pxl"), 2.5)).value<QPair<QVariant, QVariant>>();
    EXPECT_EQ(unit.second.toDouble(), 2.5);
    // Characters fill the number from the highest byte down: 'a' is 0x61, 'b' is 0x62, and a short
    // text leaves zeros in the low bytes.
    EXPECT_EQ(packFourCC("ab"), 0x61620000u);
    EXPECT_EQ(packFourCC("Orntx"), 0x4F726E74u); // the first four characters of a longer text
    // The zero bytes at the end are dropped again, so the text gets its length of two back.
    EXPECT_EQ(unpackFourCC(0x61620000u), QStringLiteral("ab"));
}

TEST(SettingsXML, SkippedValueNamesLeaveNoEmptyGroupBehind)
{
    QByteArray bytes;
    {
        SettingsXML xml(&bytes, false);
        // The control character 0x0b makes this name unusable, and it is the only value in
        // Recent/0. If the group were opened before the name is checked, an empty group would
        // remain and read back as a marker key.
        xml.setValue("Recent/0/bad\x0bname", 1);
        xml.setValue("Recent/1/file", 2);
    }
    SettingsXML back(&bytes, true);
    EXPECT_EQ(back.status(), 0);
    EXPECT_EQ(back.allKeys(), QStringList({"Recent/1/file"}));
}

// An integer has no negative zero, so a text that decoded as an integer would lose the sign. The
// number must therefore stay a floating one, both alone and inside a descriptor pair.
TEST(SettingsXML, NegativeZeroKeepsItsSign)
{
    const QVariant values[] = {QVariant(-0.0), QVariant::fromValue(AdobeUntF(packFourCC("#Ang"), -0.0))};
    for (const QVariant& v : values) {
        const QString text = SettingsValueCodec::encode(v);
        const QVariant back = SettingsValueCodec::decode(text);
        const double d = back.userType() == qMetaTypeId<AdobeUntF>() ? back.value<AdobeUntF>().second : back.toDouble();
        EXPECT_EQ(d, 0.0) << text.toStdString();
        // Zero and negative zero compare equal, so the comparison above would pass for either, and
        // only the sign bit tells them apart.
        EXPECT_TRUE(std::signbit(d)) << text.toStdString();
    }
}
