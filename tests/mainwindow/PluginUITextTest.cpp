#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

// The product's resources live in a static library: register them here as
// the application object does.
static void initProductResources()
{
    Q_INIT_RESOURCE(app_resources);
}

// The window's texts in the languages the product ships.
TEST(PluginUIText, ButtonsAndTheSaveErrorAreTranslated)
{
    struct Case {
        const char* code;
        const char* apply;
        const char* error;
    };
    initProductResources();
    for (const Case& c : {Case{"de", "Anwenden", "Fehler beim Zurückschreiben der Bilddaten an die Host-Anwendung"},
                          Case{"jp", "適用", nullptr}, Case{"ru", "Применить", nullptr}}) {
        SCOPED_TRACE(c.code);
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/quillmere_%1.qm").arg(c.code)));
        EXPECT_EQ(translator.translate("PluginUI", "Apply"), QString::fromUtf8(c.apply));
        if (c.error) {
            EXPECT_EQ(translator.translate("PluginUI", "Error saving image data back to host application"),
                      QString::fromUtf8(c.error));
        }
    }
}
