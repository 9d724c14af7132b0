#include "platform/FontTables.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>

#include <fontconfig/fontconfig.h>

namespace Orvik::Platform {

FontTables::~FontTables() = default;

bool FontTables::faceByPostScriptName(const QString& name, QString& family, QString& style)
{
    const QByteArray wanted = name.toUtf8();
    if (wanted.isEmpty() || wanted.contains('\0'))
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_POSTSCRIPT_NAME, nullptr);
    if (!pattern || !objects) {
        if (pattern)
            FcPatternDestroy(pattern);
        if (objects)
            FcObjectSetDestroy(objects);
        return false;
    }
    FcPatternAddString(pattern, FC_POSTSCRIPT_NAME, reinterpret_cast<const FcChar8*>(wanted.constData()));
    FcFontSet* set = FcFontList(nullptr, pattern, objects);
    bool found = false;
    for (int i = 0; set && i < set->nfont && !found; ++i) {
        FcChar8* ps = nullptr;
        FcChar8* fam = nullptr;
        FcChar8* sty = nullptr;
        // The listing compares without case; the name must match exactly.
        if (FcPatternGetString(set->fonts[i], FC_POSTSCRIPT_NAME, 0, &ps) != FcResultMatch ||
            wanted != reinterpret_cast<const char*>(ps))
            continue;
        if (FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &fam) != FcResultMatch)
            continue;
        family = QString::fromUtf8(reinterpret_cast<const char*>(fam));
        style = FcPatternGetString(set->fonts[i], FC_STYLE, 0, &sty) == FcResultMatch
                    ? QString::fromUtf8(reinterpret_cast<const char*>(sty))
                    : QString();
        found = true;
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return found;
}

namespace {

// The database is read once per family and the tables once per font: the
// installed fonts do not change while a file is read.
class InstalledFonts final : public FontTables {
public:
    QStringList families() override
    {
        QMutexLocker lock(&m_Lock);
        if (!m_HaveFamilies) {
            m_Families = QFontDatabase().families();
            m_HaveFamilies = true;
        }
        return m_Families;
    }

    std::vector<FontStyle> styles(const QString& family) override
    {
        QMutexLocker lock(&m_Lock);
        auto it = m_Styles.constFind(family);
        if (it != m_Styles.constEnd())
            return *it;
        QFontDatabase db;
        std::vector<FontStyle> out;
        for (const QString& style : db.styles(family)) {
            const QList<int> sizes = db.pointSizes(family, style);
            if (sizes.isEmpty())
                continue;
            // The database's italic() leaves oblique faces out; its font does not.
            const bool slanted = db.font(family, style, sizes.first()).style() != QFont::StyleNormal;
            out.push_back({style, db.weight(family, style), slanted, sizes.first()});
        }
        m_Styles.insert(family, out);
        return out;
    }

    int countFonts(const LogicalFont& font) override
    {
        QMutexLocker lock(&m_Lock);
        const QString key = font.faceName.toCaseFolded();
        auto it = m_Counts.constFind(key);
        if (it != m_Counts.constEnd())
            return *it;
        int n = 0;
        QFontDatabase db;
        for (const QString& family : db.families()) {
            if (family.compare(font.faceName, Qt::CaseInsensitive) == 0) {
                n = std::max(1, int(db.styles(family).size()));
                break;
            }
        }
        m_Counts.insert(key, n);
        return n;
    }

    bool readTable(const LogicalFont& font, const char* tag, QByteArray& table) override
    {
        QString key = font.faceName;
        key += QLatin1Char('|');
        key += QChar(font.weight >= 700 ? 'b' : 'n');
        key += QChar(font.italic ? 'i' : 'r');
        key += QLatin1Char('|');
        key += font.styleName;
        key += QLatin1Char('|');
        key += QLatin1String(tag);
        QMutexLocker lock(&m_Lock);
        auto it = m_Tables.constFind(key);
        if (it == m_Tables.constEnd()) {
            QFont f(font.faceName);
            f.setWeight(font.weight >= 700 ? QFont::Bold : QFont::Normal);
            f.setItalic(font.italic);
            f.setUnderline(font.underline);
            f.setStrikeOut(font.strikeOut);
            if (!font.styleName.isEmpty())
                f.setStyleName(font.styleName);
            const QRawFont raw = QRawFont::fromFont(f);
            it = m_Tables.insert(key, raw.isValid() ? raw.fontTable(tag) : QByteArray());
        }
        table = *it;
        return !table.isEmpty();
    }

private:
    QMutex m_Lock;
    bool m_HaveFamilies = false;
    QStringList m_Families;
    QHash<QString, std::vector<FontStyle>> m_Styles;
    QHash<QString, int> m_Counts;
    QHash<QString, QByteArray> m_Tables;
};

FontTables* g_Override = nullptr;

} // namespace

FontTables& fontTables()
{
    static InstalledFonts installed;
    return g_Override ? *g_Override : installed;
}

void setFontTables(FontTables* tables)
{
    g_Override = tables;
}

} // namespace Orvik::Platform
