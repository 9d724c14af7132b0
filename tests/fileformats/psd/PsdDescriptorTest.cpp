// Descriptor and text engine data codecs: tree shapes of the item types,
// keys, limits on hostile counts and nesting, the writers' bytes, and
// psd-tools reading what we write.

#include "PsdTestSupport.h"

#include "fileformats/FileFormatError.h"
#include "fileformats/MetaDataTree.h"
#include "fileformats/psd/PsdDescriptor.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace PsdTest;

namespace {

// A key in the file is a length and then its bytes. Length 0 stands for the usual four-byte key,
// so k must have four characters, padded with spaces if needed.
QByteArray key4(const char* k)
{
    QByteArray b;
    be32(b, 0);
    b.append(k, 4);
    return b;
}

// The count in front is in 16-bit units, not bytes, and includes the terminator if there is one:
// "Hi" with its terminator has a count of 3.
QByteArray unicode(const QString& s, bool terminator = false)
{
    QByteArray b;
    be32(b, std::uint32_t(s.size() + (terminator ? 1 : 0)));
    for (QChar c : s)
        be16(b, c.unicode());
    if (terminator)
        be16(b, 0);
    return b;
}

// An object of class cls with the given keyed items (key and typed value bytes).
QByteArray object(const char* cls, const std::vector<QByteArray>& items)
{
    // An object starts with a name, left empty here, followed by its class key, the number of
    // items and the items themselves.
    QByteArray b = unicode(QString());
    b.append(key4(cls));
    be32(b, std::uint32_t(items.size()));
    for (const QByteArray& i : items)
        b.append(i);
    return b;
}

// The type is four bare characters, with no length in front as the key has.
QByteArray item(const char* key, const char* type, const QByteArray& value)
{
    return key4(key) + QByteArray(type, 4) + value;
}

// The outcome of one read. After a success error is empty and unknown is false, and the object
// read hangs under root by its class key.
struct Parsed {
    QString error;
    bool unknown = false;
    ContainerNode::ptr_t root = makeContainerNode("root");
};

// Keeps the reader's two ways of failing apart: damage is reported with its message, and an item
// type the reader does not know sets a flag.
Parsed parseObject(const QByteArray& bytes)
{
    Parsed p;
    try {
        DescriptorReader r(bytes.constData(), std::size_t(bytes.size()));
        r.readObject(*p.root);
    } catch (const FileFormatError& e) {
        p.error = e.message();
    } catch (const PsdUnknownItem&) {
        p.unknown = true;
    }
    return p;
}

// The parser stores its result in holder under the name passed to it, here "E", and that child is
// what the tests look at.
ContainerNode::ptr_t parseEngine(const QByteArray& text)
{
    ContainerNode::ptr_t holder = makeContainerNode();
    EngineDataReader::parse(text.constData(), std::size_t(text.size()), "E", *holder);
    return holder->getChild(QByteArray("E"));
}

bool hasData(const ContainerNode& c, const char* name)
{
    for (const DataNode::ptr_t& d : c.dataNodes())
        if (d->name() == name)
            return true;
    return false;
}

// Walks the children by name, because getChild answers a missing name with a fresh node and so
// cannot show that a child is absent.
bool hasChild(const ContainerNode& c, const char* name)
{
    for (const ContainerNode::ptr_t& d : c.children())
        if (d->name() == name)
            return true;
    return false;
}

// A failed run gives empty output, which then fails the caller's text comparison. The arguments
// arrive in the script from sys.argv[1] on.
QByteArray runPython(const QString& script, const QStringList& args)
{
    return OrvikTest::runOutput("/usr/bin/python3", QStringList{"-c", script} + args, 60000).value_or(QByteArray());
}

} // namespace

TEST(PsdDescriptor, ItemTypesGiveTheirTreeShapes)
{
    QByteArray longs;
    be32(longs, 0xFFFFFFFFu);
    QByteArray list3;
    // List items have no keys, just a type and a value. The reader names them by position, so the
    // third is found as "2".
    be32(list3, 3);
    for (double d : {1.0, 2.0, 3.0})
        list3.append("doub").append(dbl(d));
    QByteArray listObjects;
    be32(listObjects, 2);
    for (int i = 0; i < 2; ++i)
        listObjects.append("Objc").append(object("Clrt", {}));
    // This type is a unit, a count and then that many doubles. They end up as values of a single
    // data node named after the unit.
    QByteArray unfl("#Pxl");
    be32(unfl, 2);
    unfl.append(dbl(1.5)).append(dbl(2.5));
    QByteArray tdta = "<< /A 1 >>";
    QByteArray tdtaItem;
    be32(tdtaItem, std::uint32_t(tdta.size()));
    tdtaItem.append(tdta);
    // A length other than 0 gives the key's size directly. The zero byte inside the five is
    // dropped, so the key reads as "abcd".
    QByteArray longKey;
    be32(longKey, 5);
    longKey.append("abc\0d", 5);
    // The bool byte is 2, so that a value other than 1 is seen to count as true. The key "long"
    // comes twice, first as 0xFFFFFFFF and at the end as 0.
    const QByteArray bytes =
        object("null", {item("Nm  ", "TEXT", unicode("Hi", true)), item("bool", "bool", QByteArray(1, '\x02')),
                        item("doub", "doub", dbl(0.25)), item("long", "long", longs),
                        item("Md  ", "enum", key4("BlnM") + key4("Nrml")), item("Scl ", "UntF", "#Prc" + dbl(50)),
                        item("UnFl", "UnFl", unfl), item("List", "VlLs", list3), item("Clrs", "VlLs", listObjects),
                        item("Obj ", "Objc", object("Rd  ", {})), item("EngD", "tdta", tdtaItem),
                        longKey + "long" + longs, item("long", "long", QByteArray(4, '\0'))});
    const Parsed p = parseObject(bytes);
    ASSERT_TRUE(p.error.isEmpty()) << p.error.toStdString();
    const ContainerNode::ptr_t cls = p.root->getChild(QByteArray("null"));
    ASSERT_TRUE(cls);
    // The terminator is part of the count in the file but must not show up in the string.
    EXPECT_EQ(cls->getData(QByteArray("Nm  "))->valueAt(0).toString(), "Hi");
    EXPECT_EQ(cls->getData(QByteArray("bool"))->valueAt(0), QVariant(true));
    EXPECT_EQ(cls->getData(QByteArray("doub"))->valueAt(0).toDouble(), 0.25);
    // Duplicate keys: the later wins and ends last.
    EXPECT_EQ(cls->getData(QByteArray("long"))->valueAt(0).toUInt(), 0u);
    EXPECT_EQ(cls->dataNodes().back()->name(), "long");
    EXPECT_EQ(cls->getData(QByteArray("abcd"))->valueAt(0).toUInt(), 4294967295u);
    // Enumerations and unit values become a container named by the key, holding one data node
    // named by the enumeration type or the unit.
    EXPECT_EQ(cls->getChild(QByteArray("Md  "))->getData(QByteArray("BlnM"))->valueAt(0).toByteArray(), "Nrml");
    EXPECT_EQ(cls->getChild(QByteArray("Scl "))->getData(QByteArray("#Prc"))->valueAt(0).toDouble(), 50.0);
    EXPECT_EQ(cls->getChild(QByteArray("UnFl"))->getData(QByteArray("#Pxl"))->values().size(), 2u);
    const ContainerNode::ptr_t list = cls->getChild(QByteArray("List"));
    ASSERT_EQ(list->dataNodes().size(), 3u);
    EXPECT_EQ(list->getData(QByteArray("2"))->valueAt(0).toDouble(), 3.0);
    const ContainerNode::ptr_t clrs = cls->getChild(QByteArray("Clrs"));
    ASSERT_EQ(clrs->children().size(), 2u);
    // A missing child comes back as a fresh node without a name.
    EXPECT_EQ(clrs->getChild(QByteArray("1"))->getChild(QByteArray("Clrt"))->name(), "Clrt");
    EXPECT_EQ(cls->getChild(QByteArray("Obj "))->getChild(QByteArray("Rd  "))->name(), "Rd  ");
    // The raw bytes are parsed as engine data, and their entries land directly under the item's
    // key.
    EXPECT_EQ(cls->getChild(QByteArray("EngD"))->getData(QByteArray("A"))->valueAt(0), QVariant(1));
}

TEST(PsdDescriptor, SkippedLayoutsUnknownTypesAndHostileInput)
{
    // A reference, a class and a 64-bit integer are skipped; the item after them is read.
    QByteArray ref;
    // The reference holds two items of different layout: "Enmr" with a name and three keys, and
    // "Idnt" with a plain four-byte number.
    be32(ref, 2);
    ref.append("Enmr").append(unicode("x")).append(key4("Lyr ")).append(key4("Ordn")).append(key4("Trgt"));
    ref.append("Idnt");
    be32(ref, 7);
    // Skipping must use up exactly the bytes of each layout. One byte too many or too few, and
    // "last" would be read from the wrong place.
    const Parsed skipped = parseObject(object(
        "null", {item("null", "obj ", ref), item("cls ", "type", unicode("c") + key4("Clss")),
                 item("comp", "comp", QByteArray(8, '\1')), item("last", "doub", dbl(9))}));
    ASSERT_TRUE(skipped.error.isEmpty()) << skipped.error.toStdString();
    EXPECT_EQ(skipped.root->getChild(QByteArray("null"))->getData(QByteArray("last"))->valueAt(0).toDouble(), 9.0);

    // The length of an unknown type cannot be told, so the reader cannot step over it. It reports
    // this separately from damage.
    EXPECT_TRUE(parseObject(object("null", {item("what", "Xyz!", QByteArray(8, '\0'))})).unknown);

    // Counts and lengths of 2^32 - 1 in a small block, and deep nesting.
    QByteArray huge;
    be32(huge, 0xFFFFFFFFu);
    // The first six rows put the huge number in turn into a list count, a text length, a count of
    // unit values, a raw data length, an item count and the length of the class name.
    const std::vector<QByteArray> hostile = {
        object("null", {item("list", "VlLs", huge)}), object("null", {item("text", "TEXT", huge)}),
        object("null", {item("unfl", "UnFl", "#Pxl" + huge)}), object("null", {item("tdta", "tdta", huge)}),
        unicode(QString()) + key4("null") + huge, huge + key4("null"),
        [] {
            QByteArray deep = object("leaf", {});
            for (int i = 0; i < 10000; ++i)
                deep = object("null", {item("in  ", "Objc", deep)});
            return deep;
        }(),
        [] {
            // Lists can nest without an object between them, so the depth limit has to count them
            // as well.
            QByteArray list("VlLs");
            be32(list, 0);
            for (int i = 0; i < 10000; ++i) {
                QByteArray outer("VlLs");
                be32(outer, 1);
                list = outer + list;
            }
            return object("null", {key4("deep") + list});
        }()};
    for (std::size_t i = 0; i < hostile.size(); ++i) {
        const Parsed p = parseObject(hostile[i]);
        EXPECT_EQ(p.error, "Damaged file!") << i;
    }
}

TEST(PsdDescriptor, WriterPutsScalarsFirstAndUsesTypes)
{
    // psdCode takes a reference to an array of five characters, a size the literal loses when it
    // is passed as a pointer. The cast restores it, so type must point to four characters and a
    // terminator.
    const auto typed = [](auto node, const char* type) {
        node->setAttribute("Type", psdCode(*reinterpret_cast<const char(*)[5]>(type)));
        return node;
    };
    ContainerNode::ptr_t cls = makeContainerNode("null");
    // The unit container is added before the text but expected after it in the bytes, since plain
    // values are written before containers.
    ContainerNode::ptr_t unit = typed(makeContainerNode("Scl"), "UntF");
    DataNode::ptr_t pct = makeDataNode("#Prc");
    pct->setValue(75.0);
    unit->setData(pct);
    cls->setChild(unit);
    DataNode::ptr_t text = typed(makeDataNode("Nm  "), "TEXT");
    text->setValue(QStringLiteral("ab"));
    cls->setData(text);
    cls->setChild(typed(makeContainerNode("Empt"), "VlLs"));
    // A node without a type is still written and counted, with four zero bytes as its type and no
    // value.
    DataNode::ptr_t untyped = makeDataNode("none");
    untyped->setValue(5);
    cls->setData(untyped);
    QByteArray out;
    const std::size_t n = writeDescriptorObject(out, *cls);
    EXPECT_EQ(n, std::size_t(out.size()));
    // The writer gives the empty name a terminator: a count of 1 and one zero unit. The "TEXT"
    // value further down has none, so "ab" is counted as 2.
    QByteArray expected = QByteArray::fromHex("000000010000") + key4("null");
    be32(expected, 4);
    expected += key4("Nm  ") + "TEXT" + unicode("ab");
    expected += key4("none") + QByteArray(4, '\0');
    expected += key4("Scl ") + "UntF#Prc" + dbl(75);
    expected += key4("Empt") + "VlLs" + QByteArray(4, '\0');
    EXPECT_EQ(out.toHex().toStdString(), expected.toHex().toStdString());

    // psd-tools reads our bytes (it refuses type code 0: the untyped node goes).
    cls->setData(text);
    ContainerNode::ptr_t readable = makeContainerNode("null");
    readable->setData(text);
    readable->setChild(unit);
    readable->setChild(typed(makeContainerNode("Empt"), "VlLs"));
    out.clear();
    writeDescriptorObject(out, *readable);
    QTemporaryDir dir;
    const QString path = dir.filePath("d.bin");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray block;
    // psd-tools expects a version number of 16 ahead of the descriptor, which the writer itself
    // does not put there.
    be32(block, 16);
    f.write(block + out);
    f.close();
    const QByteArray json = runPython(R"(
import sys
from psd_tools.psd.descriptor import DescriptorBlock
d = DescriptorBlock.frombytes(open(sys.argv[1], 'rb').read())
print(d.classID, d[b'Nm  '].value.strip('\x00'), float(d[b'Scl '].value), d[b'Scl '].unit, len(d[b'Empt']))
)",
                                      {path});
    EXPECT_EQ(json.trimmed(), "b'null' ab 75.0 Unit.Percent 0");
}

TEST(PsdEngineData, WordsArraysAndStrings)
{
    const ContainerNode::ptr_t e = parseEngine(
        "<< /A 12 /B 1.5 /C true /D false /E abc /F 4294967296 /R [ 1 2 3 ] /S [ << /x 1 >> << /x 2 >> ] "
        "/U [ [ 1 2 ] [ 3 ] ] /V [ ] /P (a\\(b\\)c) /Q (a(b)c) " + QByteArray("/W (\xFE\xFF\x00H\x00\\)) >>", 14));
    ASSERT_TRUE(e);
    EXPECT_EQ(e->getData(QByteArray("A"))->valueAt(0), QVariant(12));
    EXPECT_EQ(e->getData(QByteArray("B"))->valueAt(0), QVariant(1.5));
    EXPECT_EQ(e->getData(QByteArray("C"))->valueAt(0), QVariant(true));
    EXPECT_EQ(e->getData(QByteArray("D"))->valueAt(0), QVariant(false));
    EXPECT_EQ(e->getData(QByteArray("E"))->valueAt(0), QVariant(QByteArray("abc")));
    // 4294967296 is 2^32, too large for a 32-bit integer, so it is held as a double.
    EXPECT_EQ(e->getData(QByteArray("F"))->valueAt(0).type(), QVariant::Double);
    EXPECT_EQ(e->getData(QByteArray("R"))->values().size(), 3u);
    // An array of dictionaries becomes a container whose children are named by position in
    // brackets, whereas an array of plain words is one data node with several values.
    ASSERT_TRUE(e->getChild(QByteArray("S")));
    EXPECT_EQ(e->getChild(QByteArray("S"))->getChild(QByteArray("[1]"))->name(), "[1]");
    ASSERT_TRUE(e->getData(QByteArray("U")));
    // Nested arrays are not joined: the later [ 3 ] replaces the earlier [ 1 2 ], leaving the one
    // value 3.
    EXPECT_EQ(e->getData(QByteArray("U"))->values().size(), 1u);
    EXPECT_EQ(e->getData(QByteArray("U"))->valueAt(0), QVariant(3));
    // An empty array leaves no trace, neither as data nor as a container.
    EXPECT_FALSE(hasData(*e, "V"));
    EXPECT_FALSE(hasChild(*e, "V"));
    EXPECT_EQ(e->getData(QByteArray("P"))->valueAt(0).toString(), "a(b)c");
    // Balanced parentheses need no backslash, so both spellings give the same string.
    EXPECT_EQ(e->getData(QByteArray("Q"))->valueAt(0).toString(), "a(b)c");
    // After the byte order mark the units are 0x0048 and 0x0029. The second one's low byte is a
    // closing parenthesis, escaped in the text so that it does not end the string.
    EXPECT_EQ(e->getData(QByteArray("W"))->valueAt(0).toString(), "H)");

    // Cut inside an array: the items before it stay, the array goes.
    const ContainerNode::ptr_t cut = parseEngine("<< /A 1 /L [ 1 2");
    ASSERT_TRUE(cut);
    EXPECT_TRUE(hasData(*cut, "A"));
    EXPECT_FALSE(hasData(*cut, "L"));

    // Nesting past the cap.
    QByteArray deep;
    for (int i = 0; i < 10000; ++i)
        deep += "<< /a ";
    ContainerNode::ptr_t holder = makeContainerNode();
    EXPECT_THROW(EngineDataReader::parse(deep.constData(), std::size_t(deep.size()), "E", *holder),
                 FileFormatError);
}

TEST(PsdEngineData, WriterValuesExampleAndRoundTrips)
{
    // At most four decimals are kept and at least one. The leading zero is dropped from 0.5 but
    // not from -0.5, the sign survives rounding to zero, and a value that is not a number is
    // written as 0.0.
    for (auto [v, text] : std::vector<std::pair<double, const char*>>{
             {0.5, ".5"}, {2.0, "2.0"}, {0.0, "0.0"}, {12.25, "12.25"}, {1.23456, "1.2346"}, {-0.5, "-0.5"},
             {0.00004, "0.0"}, {-0.00004, "-0.0"}, {-0.0, "-0.0"}, {NAN, "0.0"}})
        EXPECT_EQ(EngineDataWriter::formatDouble(v), QByteArray(text)) << v;

    ContainerNode::ptr_t top = makeContainerNode("top");
    DataNode::ptr_t t = makeDataNode("T");
    t->setValue(QStringLiteral("Hi"));
    top->setData(t);
    ContainerNode::ptr_t child = makeContainerNode("E");
    DataNode::ptr_t s = makeDataNode("S");
    s->setValue(12);
    child->setData(s);
    top->setChild(child);
    QByteArray out;
    EngineDataWriter writer;
    EXPECT_EQ(writer.writeDictionary(out, *top), std::size_t(out.size()));
    // Strings go out as big-endian UTF-16 behind a byte order mark. The zero bytes in them are why
    // the length, 39, is given.
    EXPECT_EQ(out, QByteArray("<<\n\t/T (\xFE\xFF\x00H\x00i)\n\t/E\n\t<<\n\t\t/S 12\n\t>>\n>>\n", 39));

    // Units holding a byte 0x5C, 0x28 or 0x29 read back whole.
    const QString tricky = QString::fromUtf16(u"\u5C0F)(\\\u2829\u295C x");
    // U+5C0F is written as the bytes 5C 0F and U+2829 as 28 29. Escapes therefore have to match
    // byte by byte on both sides, or the string would end early or lose a byte.
    DataNode::ptr_t text = makeDataNode("Txt");
    text->setValue(tricky);
    DataNode::ptr_t arr = makeDataNode("Arr");
    // The attribute marks the node's values as an array for the writer. Both values have to come
    // back, the integer and the fraction.
    arr->setAttribute("Type", QStringLiteral("Array"));
    arr->append(1);
    arr->append(2.5);
    ContainerNode::ptr_t round = makeContainerNode("r");
    round->setData(text);
    round->setData(arr);
    QByteArray bytes;
    EngineDataWriter().writeDictionary(bytes, *round);
    const ContainerNode::ptr_t back = parseEngine(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getData(QByteArray("Txt"))->valueAt(0).toString(), tricky);
    EXPECT_EQ(back->getData(QByteArray("Arr"))->values().size(), 2u);

    // psd-tools reads our output to the same values.
    QTemporaryDir dir;
    const QString path = dir.filePath("e.txt");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    // The original string is passed as an argument and compared inside Python, so no console
    // encoding can change it. The numbers are turned into floats because the first was written as
    // an integer.
    const QByteArray json = runPython(R"(
import sys
from psd_tools.psd.engine_data import EngineData
e = EngineData.frombytes(open(sys.argv[1], 'rb').read())
print(repr(e['Txt'].value == sys.argv[2]), [float(x) for x in e['Arr']])
)",
                                      {path, tricky});
    EXPECT_EQ(json.trimmed(), "True [1.0, 2.5]");
}

// Nesting is counted for objects too: an empty object one level too deep
// (reached through lists, which hold it as their only item) is damage; one
// level less reads.
TEST(PsdDescriptor, AnEmptyObjectTooDeepIsDamage)
{
    // The outer object and the leaf count as levels too: 1 + 62 + 1 = 64 levels still read, and 63
    // lists make 65, which is one too many.
    for (int lists : {62, 63}) {
        SCOPED_TRACE(lists);
        QByteArray inner = QByteArray("Objc") + object("leaf", {});
        for (int i = 0; i < lists; ++i) {
            QByteArray outer("VlLs");
            be32(outer, 1);
            inner = outer + inner;
        }
        const Parsed p = parseObject(object("null", {key4("deep") + inner}));
        EXPECT_EQ(p.error, lists == 63 ? "Damaged file!" : "") << lists;
    }
}
