/*
 * Checks the fixed product texts, the web page address built for an interface language, and the
 * filter that decides which URLs are opened. The URL test installs a recording handler through
 * Platform::setUrlHandler, so a refused URL shows twice: as a false result and as a missing entry
 * in the recorded list. The handler and the application's language property outlive a single call,
 * so the tests that set them also reset them.
 */
#include "app/Locations.h"
#include "app/ProductInfo.h"
#include "platform/KnownFolders.h"
#include "platform/Registry.h"
#include "platform/UrlOpener.h"

#include "app/TestInstallFolder.h"
#include "app/TestRoot.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QUrl>
#include <QVariant>

using namespace Orvik;

TEST(ProductInfo, ConstantTexts)
{
    EXPECT_EQ(ProductInfo::builtinProductName(), QStringLiteral("Quillmere"));
    EXPECT_EQ(ProductInfo::productNameLower(), QStringLiteral("quillmere"));
    EXPECT_EQ(ProductInfo::fullVersion(), QStringLiteral("15.1.3019.30546 oxb (64bit)"));
    EXPECT_EQ(ProductInfo::shortVersion(), QStringLiteral("15.1"));
    EXPECT_EQ(ProductInfo::vendorName(), QStringLiteral("ORVIK"));
    EXPECT_EQ(ProductInfo::registryRoot(), QStringLiteral("SOFTWARE\\ORVIK\\Quillmere"));
    // No translation installed: the source texts come back.
    EXPECT_EQ(ProductInfo::productName(), QStringLiteral("Quillmere"));
    EXPECT_EQ(ProductInfo::vendorDisplayName(), QStringLiteral("ORVIK"));
}

TEST(ProductInfo, WebPageFollowsTheInterfaceLanguage)
{
    const QString de = ProductInfo::webPageUrl(QStringLiteral("de"));
    EXPECT_TRUE(de.contains(QLatin1String("/de/quillmere/index.php"))) << de.toStdString();
    EXPECT_TRUE(de.endsWith(QLatin1String("?utm_source=btn")));
    EXPECT_FALSE(de.contains(QLatin1String("/en/")));

    // Without an argument the language comes from the application object's "language" property.
    // Setting an invalid QVariant removes a dynamic property, and the English page is then the
    // fallback.
    QCoreApplication* app = QCoreApplication::instance();
    app->setProperty("language", QVariant());
    EXPECT_TRUE(ProductInfo::webPageUrl().contains(QLatin1String("/en/quillmere/")));
    app->setProperty("language", QStringLiteral("fr"));
    EXPECT_TRUE(ProductInfo::webPageUrl().contains(QLatin1String("/fr/quillmere/")));
    // Removes the property again so that French does not carry over into later tests of the same
    // process.
    app->setProperty("language", QVariant());
}

TEST(ProductInfo, OpenUrlOpensOnlyWebPagesAndHelpFiles)
{
    QList<QUrl> opened;
    // The handler reports success, so a true from openUrl below means that the URL was accepted
    // and handed on.
    Platform::setUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    ScopedTestRoot root;
    const QString help = Locations::dirs(Locations::Kind::Help).value(0);
    ASSERT_FALSE(help.isEmpty());
    // Remembers whether the help folder was there before, so that the cleanup removes it only if
    // it was made here.
    const bool madeHelp = !QDir(help).exists();
    QDir().mkpath(help);
    const QString page = help + QStringLiteral("/howto_en.html");
    QFile(page).open(QIODevice::WriteOnly);
    QFile outside(QDir::tempPath() + QStringLiteral("/orvik-outside.html"));
    outside.open(QIODevice::WriteOnly);

    EXPECT_TRUE(openUrl(QUrl(QStringLiteral("https://example.com/a?b=1"))));
    EXPECT_TRUE(openUrl(QUrl(QStringLiteral("http://example.com/"))));
    EXPECT_TRUE(openUrl(QUrl::fromLocalFile(page)));
    EXPECT_FALSE(openUrl(QUrl(QStringLiteral("ftp://example.com/x"))));
    EXPECT_FALSE(openUrl(QUrl(QStringLiteral("javascript:alert(1)"))));
    EXPECT_FALSE(openUrl(QUrl::fromLocalFile(outside.fileName())));
    // The path begins with the help folder's text, but its two ".." steps lead out again, so
    // comparing unresolved text would accept it.
    EXPECT_FALSE(openUrl(QUrl::fromLocalFile(help + QStringLiteral("/../../orvik-outside.html"))));
    EXPECT_FALSE(openUrl(QUrl::fromLocalFile(QStringLiteral("/usr/bin/env"))));
    EXPECT_FALSE(openUrl(QUrl(QStringLiteral("file:")))); // a local file without a path
    // A sibling folder whose name merely begins like the help folder's, and a link out of it.
    const QString sibling = help + QStringLiteral("x/page.html");
    QDir().mkpath(help + QStringLiteral("x"));
    QFile(sibling).open(QIODevice::WriteOnly);
    EXPECT_FALSE(openUrl(QUrl::fromLocalFile(sibling)));
    const QString link = help + QStringLiteral("/link.html");
    ASSERT_TRUE(QFile::link(outside.fileName(), link));
    // The link's own path lies inside the help folder and only its target lies outside, so the
    // path text alone cannot decide this case.
    EXPECT_FALSE(openUrl(QUrl::fromLocalFile(link)));
    Platform::setUrlHandler({});

    // The https page, the http page and the help page arrive in that order, so index 2 is the help
    // page. A refused URL that still reached the handler would raise the count.
    ASSERT_EQ(opened.size(), 3);
    EXPECT_EQ(opened[2], QUrl::fromLocalFile(page));
    outside.remove();
    QFile::remove(link);
    QDir(help + QStringLiteral("x")).removeRecursively();
    QFile::remove(page);
    if (madeHelp)
        QDir().rmdir(help);
}
