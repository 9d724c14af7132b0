// Font matching by PostScript name, over the installed test fonts and over
// a fake font source whose tables are built here.

#include "fileformats/SystemFonts.h"
#include "platform/FontTables.h"

#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

#include <map>

using namespace Orvik;
using namespace Orvik::Document::FileFormat;

namespace {

// One entry for nameTable(). The text is written byte for byte, so the caller picks its form:
// utf16() for two-byte units, or a plain QByteArray for one byte per character.
struct NameRecord {
    std::uint16_t platform;
    std::uint16_t nameId;
    QByteArray text;
    // Moves the record's offset past the table's end by this much.
    int pastEnd = 0;
};

// Appends the low 16 bits of v, high byte first, as font tables store numbers: 0x409 goes in as 04
// 09.
void putBe16(QByteArray& b, int v)
{
    b.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}

// Lays out a 6-byte header, one 12-byte entry per record, then the strings. A countOverride of 0
// or more changes only the count the header claims, not the entries written, which is how a
// damaged table is made.
QByteArray nameTable(const std::vector<NameRecord>& records, int countOverride = -1)
{
    QByteArray head, storage;
    putBe16(head, 0);
    putBe16(head, countOverride >= 0 ? countOverride : int(records.size()));
    // The strings start after the entries really written, at byte 30 for two records, whatever
    // count the header claims.
    putBe16(head, 6 + 12 * int(records.size()));
    for (const NameRecord& r : records) {
        putBe16(head, r.platform);
        putBe16(head, 1);
        putBe16(head, 0x409);
        putBe16(head, r.nameId);
        putBe16(head, r.text.size());
        // The offset counts from the start of the strings, so it has to be taken before this
        // record's text is appended. With "Past" as the only record and pastEnd 1, offset 1 plus
        // length 4 ends one byte beyond the 4 bytes stored.
        putBe16(head, storage.size() + r.pastEnd);
        storage.append(r.text);
    }
    return head + storage;
}

// Widens each character to one big-endian unit, "G" becoming 00 47. This holds for ASCII only; a
// byte above 0x7F would be sign-extended where char is signed.
QByteArray utf16(const char* s)
{
    QByteArray b;
    for (const char* p = s; *p; ++p)
        putBe16(b, *p);
    return b;
}

// A zeroed table of 54 bytes, the size of a "head" table. Byte 45 is the low byte of its macStyle
// field, where bit 0 means bold and bit 1 italic, so a bold italic face gets 3.
QByteArray headTable(bool bold, bool italic)
{
    QByteArray b(54, '\0');
    b[45] = char((bold ? 1 : 0) | (italic ? 2 : 0));
    return b;
}

struct FakeFace {
    QString family;
    bool bold;
    bool italic;
    QByteArray name;
};

// Faces by family; the font made for a description is the family's face of
// the requested weight and slant, else its first face (as a system would
// fall back to the regular face).
class FakeTables : public Platform::FontTables {
public:
    // Order matters: it sets the order of families() and which face readTable() falls back to.
    std::vector<FakeFace> faces;
    // Filled by countFonts() alone, in call order, so a test can see the face name that was really
    // looked up.
    QStringList askedFaces;

    QStringList families() override
    {
        QStringList out;
        for (const FakeFace& f : faces)
            if (!out.contains(f.family))
                out << f.family;
        return out;
    }
    // Weights here are on QFont's scale (50 normal, 75 bold), while readTable() compares a
    // LogicalFont weight with 700. The family must match in case too, unlike in the two lookups
    // below.
    std::vector<Platform::FontStyle> styles(const QString& family) override
    {
        std::vector<Platform::FontStyle> out;
        for (const FakeFace& f : faces)
            if (f.family == family)
                out.push_back({QString(), f.bold ? 75 : 50, f.italic, 12});
        return out;
    }
    int countFonts(const Platform::LogicalFont& lf) override
    {
        askedFaces << lf.faceName;
        int n = 0;
        for (const FakeFace& f : faces)
            n += f.family.compare(lf.faceName, Qt::CaseInsensitive) == 0;
        return n;
    }
    // Returns false and leaves the table alone when no face has the family. Any tag other than
    // "name" is answered with the head table.
    bool readTable(const Platform::LogicalFont& lf, const char* tag, QByteArray& table) override
    {
        const FakeFace* pick = nullptr;
        for (const FakeFace& f : faces) {
            if (f.family.compare(lf.faceName, Qt::CaseInsensitive) != 0)
                continue;
            if (!pick)
                pick = &f;
            // An exact match ends the search; otherwise the family's first face stays picked. A
            // bold request to a family with only a regular face thus gets a head table without the
            // bold bit, which shows that the style is missing.
            if (f.bold == (lf.weight >= 700) && f.italic == lf.italic) {
                pick = &f;
                break;
            }
        }
        if (!pick)
            return false;
        table = qstrcmp(tag, "name") == 0 ? pick->name : headTable(pick->bold, pick->italic);
        return true;
    }
};

// Puts the fake tables in place for the length of a test or loop pass and takes them out before
// they are destroyed. Scopes must not be nested, as the inner one's end would also remove the
// outer one's tables.
struct FakeScope {
    FakeTables tables;
    FakeScope() { Platform::setFontTables(&tables); }
    ~FakeScope() { Platform::setFontTables(nullptr); }
    void add(const char* family, bool bold, bool italic, const char* postScript)
    {
        tables.faces.push_back(
            {QString::fromLatin1(family), bold, italic, nameTable({{3, 6, utf16(postScript)}})});
    }
};

QFont request(const QString& family, int weight = 50, bool italic = false)
{
    QFont f(family);
    f.setWeight(weight);
    f.setItalic(italic);
    return f;
}

} // namespace

TEST(SystemFonts, NameRecordsGiveThePostScriptName)
{
    struct Case {
        const char* name;
        QByteArray table;
        bool found;
        const char* expected;
    };
    // Each record declares the same encoding, whether its text has one or two bytes per character,
    // so only the bytes tell them apart. In the 4000-count case the table is 19 bytes long (6 + 12
    // + 1), so a second entry at byte 18 would already run past the end.
    const Case cases[] = {
        {"utf-16", nameTable({{3, 6, utf16("GlossSans-Bold")}}), true, "GlossSans-Bold"},
        {"latin-1", nameTable({{3, 6, QByteArray("Gl\xf6ssSans")}}), true, "Gl\xc3\xb6ssSans"},
        {"first windows record wins", nameTable({{1, 6, "MacName"}, {3, 4, utf16("Full")}, {3, 6, "Win"}, {3, 6, "Late"}}),
         true, "Win"},
        {"no windows record", nameTable({{1, 6, "MacName"}}), false, ""},
        {"record past the end is skipped", nameTable({{3, 6, "Past", 5}, {3, 6, "Next"}}), true, "Next"},
        {"only a record past the end", nameTable({{3, 6, "Past", 1}}), false, ""},
        {"count beyond the table", nameTable({{1, 1, "x"}}, 4000), false, ""},
        {"table of 5 bytes", QByteArray(5, '\0'), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScope fake;
        fake.tables.faces.push_back({QStringLiteral("Face"), false, false, c.table});
        // The preset name and the 99 below show that a failed lookup leaves both outputs as they
        // were.
        QString name = QStringLiteral("untouched");
        std::uint32_t flags = 99;
        EXPECT_EQ(findSystemFont(request(QStringLiteral("Face")), name, &flags), c.found);
        EXPECT_EQ(name, c.found ? QString::fromUtf8(c.expected) : QStringLiteral("untouched"));
        EXPECT_EQ(flags, c.found ? 0u : 99u);
    }
}

TEST(SystemFonts, LongFamiliesAreLookedUpByTheirFirst31Units)
{
    FakeScope fake;
    // Cut to 31 units this is "An Extremely Long Family Name O", the only family the fake knows,
    // so the full name would find nothing.
    const QString longName = QStringLiteral("An Extremely Long Family Name Of Fonts");
    fake.tables.faces.push_back({longName.left(31), false, false, nameTable({{3, 6, utf16("Long-Regular")}})});
    QString name;
    EXPECT_TRUE(findSystemFont(request(longName), name));
    EXPECT_EQ(name, QStringLiteral("Long-Regular"));
    EXPECT_EQ(fake.tables.askedFaces.value(0), longName.left(31));
}

TEST(SystemFonts, MissingStylesAreFlagged)
{
    FakeScope fake;
    fake.add("Full", false, false, "Full-Regular");
    fake.add("Full", true, false, "Full-Bold");
    fake.add("Full", false, true, "Full-Italic");
    fake.add("Plain", false, false, "Plain-Regular");
    struct Case {
        const char* family;
        int weight;
        bool italic;
        std::uint32_t flags;
    };
    // Weights 57 and 58 lie on either side of the point where a request counts as bold. "Plain"
    // has just a regular face, so at 58 with italic both flags are due.
    const Case cases[] = {
        {"Full", 75, false, 0},  {"Plain", 75, false, SyntheticBold}, {"Full", 50, true, 0},
        {"Plain", 50, true, SyntheticItalic}, {"Plain", 58, true, SyntheticBold | SyntheticItalic},
        {"Plain", 57, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.family) + " " + std::to_string(c.weight) + (c.italic ? " italic" : ""));
        QString name;
        std::uint32_t flags = 99;
        ASSERT_TRUE(findSystemFont(request(QString::fromLatin1(c.family), c.weight, c.italic), name, &flags));
        EXPECT_EQ(flags, c.flags);
    }
    QString name;
    EXPECT_FALSE(findSystemFont(request(QStringLiteral("Missing")), name));
}

TEST(SystemFonts, PostScriptNamesPickExactThenRegularThenLongestStart)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> faces; // family, PostScript name
        const char* wanted;
        const char* family;
    };
    // Every face is added as regular, so the family alone tells which one was picked. The two
    // "GlossSans-Black" rows swap the faces to show that an exact name wins in either order.
    // "Xyz-Bold" shares only its ending with a face, which is not enough: a null family stands for
    // a default QFont.
    const Case cases[] = {
        {"GlossSans-Bold", {{"GlossSans", "GlossSans-Regular"}, {"GlossSans B", "GlossSans-Bold"}}, "", "GlossSans B"},
        {"GlossSans", {{"GlossSans MT", "GlossSansMT"}, {"GlossSans", "GlossSans-Regular"}}, "", "GlossSans"},
        {"GlossSans-Black", {{"GlossSans MT", "GlossSansMT"}, {"GlossSans K", "GlossSans-Black"}}, "", "GlossSans K"},
        {"GlossSans-Black", {{"GlossSans K", "GlossSans-Black"}, {"GlossSans MT", "GlossSansMT"}}, "", "GlossSans K"},
        {"GlossSans-Lighter", {{"GlossSans MT", "GlossSansMT"}, {"GlossSans L", "GlossSans-Light"}}, "", "GlossSans L"},
        // Equal starts: the first found.
        {"GlossSans-Heavy", {{"GlossSans MT", "GlossSansMT"}, {"GlossSans L", "GlossSans-Light"}}, "", "GlossSans MT"},
        {"Xyz-Bold", {{"GlossSans", "GlossSans-Bold"}}, "", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeScope fake;
        for (const auto& [family, ps] : c.faces)
            fake.add(family, false, false, ps);
        const QFont f = fontForPostScriptName(QString::fromLatin1(c.name));
        if (c.family)
            EXPECT_EQ(f.family(), QString::fromLatin1(c.family));
        else
            EXPECT_EQ(f, QFont());
    }
}

// Goes from name to font and back, so both lookups must agree on the same installed face. It fails
// rather than skips when these fonts are absent.
TEST(SystemFonts, InstalledTestFontsMatchByPostScriptName)
{
    struct Case {
        const char* name;
        const char* family;
        bool bold;
    };
    for (const Case& c : {Case{"LiberationSans", "Liberation Sans", false},
                          Case{"LiberationSans-Bold", "Liberation Sans", true},
                          Case{"DejaVuSans", "DejaVu Sans", false}}) {
        SCOPED_TRACE(c.name);
        const QFont f = fontForPostScriptName(QString::fromLatin1(c.name));
        EXPECT_EQ(f.family(), QString::fromLatin1(c.family));
        EXPECT_EQ(f.bold(), c.bold);
        QString back;
        ASSERT_TRUE(findSystemFont(f, back));
        EXPECT_EQ(back, QString::fromLatin1(c.name));
    }
    QString name;
    std::uint32_t flags = 0;
    ASSERT_TRUE(findSystemFont(request(QStringLiteral("DejaVu Sans"), 75), name, &flags));
    EXPECT_EQ(name, QStringLiteral("DejaVuSans-Bold"));
    EXPECT_EQ(flags & SyntheticBold, 0u);
}

TEST(SystemFonts, RobotoWhenInstalled)
{
    const QFont f = fontForPostScriptName(QStringLiteral("Roboto"));
    // An unmatched name can come back as another font, so the family has to be compared to know
    // whether Roboto is there.
    if (f.family() != QStringLiteral("Roboto"))
        GTEST_SKIP() << "Roboto is not installed";
    QString name;
    std::uint32_t flags = 99;
    ASSERT_TRUE(findSystemFont(f, name));
    EXPECT_EQ(name, QStringLiteral("Roboto-Regular"));
    ASSERT_TRUE(findSystemFont(request(QStringLiteral("Roboto"), 75), name, &flags));
    EXPECT_EQ(flags & SyntheticBold, 0u);
}

// Checks one direction: each name fc-list prints must be reached through some family and style.
// Extra names found here do not fail the test.
TEST(SystemFonts, EveryInstalledFaceAgreesWithFontconfig)
{
    QProcess fc;
    // The doubled backslash hands fc-list the two characters \n, which it turns into a line break
    // itself. Faces without a PostScript name give empty lines, dropped by the split below.
    fc.start(QStringLiteral("fc-list"), {QStringLiteral("--format"), QStringLiteral("%{postscriptname}\\n")});
    if (!fc.waitForFinished(20000) || fc.exitCode() != 0)
        GTEST_SKIP() << "fc-list is not available";
    const QStringList names =
        QString::fromUtf8(fc.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_FALSE(names.isEmpty());
    QSet<QString> found;
    for (const QString& family : Platform::fontTables().families())
        for (const Platform::FontStyle& st : Platform::fontTables().styles(family)) {
            QString ps;
            QFont f(family, st.pointSize, st.weight, st.italic);
            // The style name separates faces of a family that share weight and slant, such as
            // condensed ones.
            f.setStyleName(st.style);
            // A failed lookup is not reported here; it shows below as a name missing from the set.
            if (findSystemFont(f, ps))
                found.insert(ps);
        }
    for (const QString& n : names)
        EXPECT_TRUE(found.contains(n)) << n.toStdString();
}
