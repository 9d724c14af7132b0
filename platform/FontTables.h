#pragma once
// The installed fonts as the font matching of imported text sees them: how
// many fonts a face name enumerates, and the raw OpenType tables of the font
// created for a description. Replaceable for tests.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace Orvik::Platform {

// What a font is created from.
struct LogicalFont {
    QString faceName;
    // 0 any, 700 bold.
    int weight = 0;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    int charSet = 1;
    // The toolkit's style name of the request ("Condensed Bold"...). Windows
    // names such faces as families of their own; here it picks the face.
    QString styleName;
};

// One style of an installed family as the font database lists it.
struct FontStyle {
    QString style;
    // The toolkit's weight scale, 0 to 99.
    int weight = 50;
    bool italic = false;
    // The first size listed for it.
    int pointSize = 12;
};

class FontTables {
public:
    virtual ~FontTables();
    // Installed families in the database's order.
    virtual QStringList families() = 0;
    // The family's styles that list a point size, in order.
    virtual std::vector<FontStyle> styles(const QString& family) = 0;
    // The fonts enumerated for the face name (0: not installed).
    virtual int countFonts(const LogicalFont& font) = 0;
    // The table of tag (four letters, e.g. "name") of the font created for
    // the description; false when the font or the table is missing.
    virtual bool readTable(const LogicalFont& font, const char* tag, QByteArray& table) = 0;
    // The family and style of the first installed face (in fontconfig's
    // order) whose PostScript name is exactly name; false when none is.
    // Asks fontconfig unless replaced.
    virtual bool faceByPostScriptName(const QString& name, QString& family, QString& style);
};

// The installed fonts through the toolkit's font database; tables are read
// once per font and tag and kept.
FontTables& fontTables();
// Replaces the source (null: the installed fonts again). Not thread-safe.
void setFontTables(FontTables* tables);

} // namespace Orvik::Platform
