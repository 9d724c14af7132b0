#include "platform/FontTables.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QRawFont>

namespace Orvik::Platform {

FontTables::~FontTables() = default;

namespace {

class InstalledFonts final : public FontTables {
public:
    QStringList families() override { return QFontDatabase().families(); }

    std::vector<FontStyle> styles(const QString& family) override
    {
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
        return out;
    }

    int countFonts(const LogicalFont& font) override
    {
        QFontDatabase db;
        for (const QString& family : db.families()) {
            if (family.compare(font.faceName, Qt::CaseInsensitive) == 0)
                return std::max(1, int(db.styles(family).size()));
        }
        return 0;
    }

    bool readTable(const LogicalFont& font, const char* tag, QByteArray& table) override
    {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5")
                                .arg(font.faceName)
                                .arg(font.weight)
                                .arg(int(font.italic))
                                .arg(font.styleName, QLatin1String(tag));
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
