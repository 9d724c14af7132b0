// The nine catalogues of the product and of the widget library: each
// language holds exactly the English key set, every entry finished, so no
// language shows a raw hint key or an English stand-in.
#include "support/FileBytes.h"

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

    // The comment is part of the key, so equal sources in one context stay apart when their
    // comments differ.
    QString key() const { return context + QLatin1Char('|') + source + QLatin1Char('|') + comment; }
};

// A name element sets the context for the messages after it, each message element opens an entry,
// and the elements inside it fill the last entry. A file that cannot be opened or parsed records a
// failure and returns what was read so far, possibly nothing, so the caller goes on.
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
            // A type attribute, as on an unfinished text, or an empty text leaves translated
            // false. readElementText raises an error on a nested element, which the check after
            // the loop reports.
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

// The language code replaces %1 in file. The folder comes from ORVIK_SOURCE_DIR, which has to be
// set for the test run.
QString cataloguePath(const QString& code, const char* file = "app/translations/quillmere_%1.ts")
{
    return qEnvironmentVariable("ORVIK_SOURCE_DIR") + QLatin1Char('/') + QString::fromLatin1(file).arg(code);
}

TEST(Catalogues, EveryLanguageHoldsEveryEnglishText)
{
    // The compiled catalogues are loaded from resource paths further down, so the resources must
    // be registered first.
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
        // Only this direction is checked here, so surplus keys in a language pass. An empty result
        // means that the compiled catalogue holds no text for the key.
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

TEST(Catalogues, EveryLanguageHoldsTheEnglishKeysAllTranslated)
{
    for (const char* file : {"app/translations/quillmere_%1.ts", "gui/translations/orviklib_%1.ts"}) {
        SCOPED_TRACE(file);
        QSet<QString> englishKeys;
        for (const Entry& e : entriesOf(cataloguePath(QStringLiteral("en"), file)))
            englishKeys.insert(e.key());
        ASSERT_FALSE(englishKeys.isEmpty());
        // English is in the list too, so its own entries must be finished as well.
        for (const char* code : {"en", "de", "fr", "es", "it", "pt", "jp", "cn", "ru"}) {
            SCOPED_TRACE(code);
            QSet<QString> keys;
            for (const Entry& e : entriesOf(cataloguePath(QLatin1String(code), file))) {
                keys.insert(e.key());
                EXPECT_TRUE(e.translated) << e.key().toStdString();
            }
            // A key changed only in English shows up twice: its old form as not in English, its
            // new form as missing.
            for (const QString& key : keys - englishKeys)
                ADD_FAILURE() << "not in English: " << key.toStdString();
            for (const QString& key : englishKeys - keys)
                ADD_FAILURE() << "missing: " << key.toStdString();
        }
    }
}

// The help page of each language is written in that language: its declared
// language matches and none of the English page's headings is left.
TEST(Catalogues, EveryLanguageHasItsOwnHelpPage)
{
    const QString folder = qEnvironmentVariable("ORVIK_BIN_DIR") + QStringLiteral("/Help/index_%1.html");
    auto read = [&](const char* code) {
        return QString::fromUtf8(OrvikTest::expectFileBytes(folder.arg(QLatin1String(code))));
    };
    const QString english = read("en");
    QStringList headings;
    // Each part begins right after the h of an opening tag, so html, head and h3 fail the test for
    // 1 or 2. mid(2) drops the level and the closing bracket, which takes headings without
    // attributes. For a title of 5 letters the end tag is found at 7, and 7 - 2 gives its length.
    for (const QString& part : english.split(QStringLiteral("<h")).mid(1))
        if (part.startsWith(QLatin1Char('1')) || part.startsWith(QLatin1Char('2')))
            headings << part.mid(2, part.indexOf(QLatin1String("</h")) - 2);
    // With no headings found, the search below would pass on any page.
    ASSERT_FALSE(headings.isEmpty());
    struct Case {
        const char* code;
        const char* html;
    };
    // The file codes jp and cn differ from the language tags ja and zh-CN that the pages declare.
    for (const Case& c : {Case{"de", "de"}, Case{"fr", "fr"}, Case{"es", "es"}, Case{"it", "it"}, Case{"pt", "pt"},
                          Case{"jp", "ja"}, Case{"cn", "zh-CN"}, Case{"ru", "ru"}}) {
        SCOPED_TRACE(c.code);
        const QString page = read(c.code);
        EXPECT_TRUE(page.contains(QStringLiteral("<html lang=\"%1\">").arg(QLatin1String(c.html))));
        for (const QString& heading : headings)
            EXPECT_FALSE(page.contains(heading)) << heading.toStdString();
    }
}

} // namespace CataloguesTest
