// The product's nine catalogues: every text the English catalogue holds
// exists in each other language, so no language shows a raw hint key.
#include <QFile>
#include <QSet>
#include <QTranslator>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initCatalogueResources()
{
    Q_INIT_RESOURCE(app_resources);
}

namespace CataloguesTest {

struct Entry {
    QString context;
    QString source;
    QString comment;
    bool translated = false; // a finished translation, compiled into the catalogue

    QString key() const { return context + QLatin1Char('|') + source + QLatin1Char('|') + comment; }
};

std::vector<Entry> entriesOf(const QString& path)
{
    std::vector<Entry> entries;
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name")) {
            context = xml.readElementText();
        } else if (xml.name() == QLatin1String("message")) {
            entries.push_back({context, QString(), QString()});
        } else if (!entries.empty()) {
            Entry& e = entries.back();
            if (xml.name() == QLatin1String("source"))
                e.source = xml.readElementText();
            else if (xml.name() == QLatin1String("comment"))
                e.comment = xml.readElementText();
            else if (xml.name() == QLatin1String("translation"))
                e.translated = xml.attributes().value(QLatin1String("type")).isEmpty() && !xml.readElementText().isEmpty();
        }
    }
    EXPECT_FALSE(xml.hasError()) << path.toStdString() << ": " << xml.errorString().toStdString();
    return entries;
}

QString cataloguePath(const QString& code)
{
    return qEnvironmentVariable("ORVIK_SOURCE_DIR") + QStringLiteral("/app/translations/quillmere_%1.ts").arg(code);
}

TEST(Catalogues, EveryLanguageHoldsEveryEnglishText)
{
    initCatalogueResources();
    const std::vector<Entry> english = entriesOf(cataloguePath(QStringLiteral("en")));
    ASSERT_FALSE(english.empty());
    for (const char* code : {"de", "fr", "es", "it", "pt", "jp", "cn", "ru"}) {
        SCOPED_TRACE(code);
        QSet<QString> keys;
        for (const Entry& e : entriesOf(cataloguePath(QLatin1String(code))))
            keys.insert(e.key());
        QTranslator compiled;
        ASSERT_TRUE(compiled.load(QStringLiteral(":/translate/Translations/quillmere_%1.qm").arg(QLatin1String(code))));
        for (const Entry& e : english) {
            EXPECT_TRUE(keys.contains(e.key())) << e.key().toStdString();
            // What English shows in place of its source, the language shows too.
            if (e.translated)
                EXPECT_FALSE(compiled
                                 .translate(e.context.toUtf8().constData(), e.source.toUtf8().constData(),
                                            e.comment.isEmpty() ? nullptr : e.comment.toUtf8().constData())
                                 .isEmpty())
                    << e.key().toStdString();
        }
    }
}

} // namespace CataloguesTest
