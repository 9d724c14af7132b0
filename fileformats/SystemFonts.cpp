/*
 * Maps a QFont to the PostScript name of the installed font behind it, and a PostScript name back
 * to a QFont. The first direction reads the font's name table and can report which styles must be
 * synthesised because the font lacks them. The second has no direct lookup: it runs the first over
 * the styles of similarly named families and picks the best match.
 */
#include "fileformats/SystemFonts.h"

#include "platform/FontTables.h"

#include <vector>

namespace Orvik::Document::FileFormat {

namespace {

constexpr int kFaceNameUnits = 31;

// Big-endian; the caller must make sure that at + 1 lies inside the table. The unsigned casts stop
// bytes from 0x80 up from being sign-extended.
std::uint16_t be16(const QByteArray& t, int at)
{
    return std::uint16_t((std::uint8_t(t[at]) << 8) | std::uint8_t(t[at + 1]));
}

// The first Windows PostScript name record (platform 3, name id 6) whose
// text lies inside the table.
bool postScriptNameOf(const QByteArray& table, QString& name)
{
    const int size = table.size();
    if (size < 6)
        return false;
    const int count = be16(table, 2);
    const int storage = be16(table, 4);
    for (int i = 0; i < count; ++i) {
        // Records of 12 bytes follow the 6-byte table header.
        const int at = 6 + i * 12;
        if (at + 12 > size)
            return false;
        if (be16(table, at) != 3 || be16(table, at + 6) != 6)
            continue;
        const int length = be16(table, at + 8);
        const int pos = storage + be16(table, at + 10);
        // A record that reaches past the table is not read.
        if (pos >= size || pos + length > size)
            continue;
        // A leading zero byte marks big-endian UTF-16: 00 41 00 62 reads as "Ab", and so does 41
        // 62 through the Latin-1 branch. An odd last byte of UTF-16 is ignored.
        if (table[pos] != 0) {
            name = QString::fromLatin1(table.constData() + pos, length);
        } else {
            QString text;
            text.reserve(length / 2);
            for (int k = 0; k + 1 < length; k += 2)
                text.append(QChar(be16(table, pos + k)));
            name = text;
        }
        return true;
    }
    return false;
}

} // namespace

bool findSystemFont(const QFont& font, QString& postScriptName, std::uint32_t* synthetic)
{
    // Declared outside the try, so a name already read still counts if a later step throws.
    bool found = false;
    try {
        Platform::FontTables& tables = Platform::fontTables();
        Platform::LogicalFont lf;
        lf.faceName = font.family().left(kFaceNameUnits);
        lf.charSet = 1;
        if (tables.countFonts(lf) <= 0)
            return false;
        const bool bold = font.weight() >= 58;
        const bool italic = font.style() != QFont::StyleNormal;
        lf.weight = bold ? 700 : 0;
        lf.italic = italic;
        lf.underline = font.underline();
        lf.strikeOut = font.strikeOut();
        lf.styleName = font.styleName();
        QByteArray name;
        if (!tables.readTable(lf, "name", name))
            return false;
        QString text;
        found = postScriptNameOf(name, text);
        if (found)
            postScriptName = text;
        bool boldNeeded = bold;
        bool italicNeeded = italic;
        if (synthetic) {
            QByteArray head;
            // Byte 45 is the low byte of macStyle, bit 0 bold and bit 1 italic. A bold italic
            // request on a font that has just bit 0 set reports SyntheticItalic alone; without a
            // readable table, the requested styles are reported as synthetic.
            if (tables.readTable(lf, "head", head) && head.size() > 45) {
                const std::uint8_t style = std::uint8_t(head[45]);
                if (style & 1)
                    boldNeeded = false;
                if (style & 2)
                    italicNeeded = false;
            }
        }
        if (found && synthetic)
            *synthetic = (boldNeeded ? SyntheticBold : 0u) | (italicNeeded ? SyntheticItalic : 0u);
    } catch (...) {
    }
    return found;
}

QFont fontForPostScriptName(const QString& name)
{
    struct Candidate {
        int n;
        QString postScript;
        QFont font;
    };
    // Narrows the families to search: "Abcd-Bold" tries those starting with "Abc" in any case.
    const QString prefix = name.section(QLatin1Char('-'), 0, 0).left(3);
    std::vector<Candidate> candidates;
    Platform::FontTables& tables = Platform::fontTables();
    for (const QString& family : tables.families()) {
        if (!family.startsWith(prefix, Qt::CaseInsensitive))
            continue;
        for (const Platform::FontStyle& style : tables.styles(family)) {
            QFont font(family, style.pointSize, style.weight, style.italic);
            font.setStyleName(style.style);
            QString p;
            if (!findSystemFont(font, p))
                continue;
            // The style name serves the lookup alone; the returned font selects by family, weight
            // and italic.
            font.setStyleName(QString());
            // Counts the leading characters in common, hyphens left out: "Abcd-Bold" against
            // "Abcd-Book" gives 6. An empty name scores 0 everywhere and ends in a default QFont.
            int n = 0;
            for (int i = 0; i < std::min(p.size(), name.size()); ++i) {
                if (p[i] != name[i])
                    break;
                if (p[i] != QLatin1Char('-'))
                    ++n;
            }
            if (n > 0)
                candidates.push_back({n, p, font});
        }
    }
    for (const Candidate& c : candidates)
        if (c.postScript == name)
            return c.font;
    if (!name.contains(QLatin1Char('-'))) {
        const QString regular = name + QStringLiteral("-Regular");
        for (const Candidate& c : candidates)
            if (c.postScript == regular)
                return c.font;
    }
    // Reached when neither the exact name nor its "-Regular" form was found. The strict comparison
    // lets the earliest candidate win a tie.
    const Candidate* best = nullptr;
    for (const Candidate& c : candidates)
        if (!best || c.n > best->n)
            best = &c;
    return best ? best->font : QFont();
}

} // namespace Orvik::Document::FileFormat
