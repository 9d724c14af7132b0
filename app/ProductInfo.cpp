/*
 * Supplies the product's identifying texts and opens addresses on the desktop. Names exist in a
 * fixed form, for paths and keys, and a translated form for display, which needs an application
 * object. The web page address is derived from the fixed name and a language code. openUrl admits
 * an address by scheme, or by its real location in the help folder, before handing it to the
 * platform.
 */
#include "app/ProductInfo.h"

#include "app/LogCategories.h"
#include "app/Locations.h"
#include "platform/UrlOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>
#include <QVariant>
#include <QWidget>

namespace Orvik {

namespace ProductInfo {

namespace {
// Source text for the translation lookup. builtinProductName repeats it, so the two must change
// together.
const char kProductName[] = "Quillmere";
const char kVendorName[] = "ORVIK";
// Has to contain kLanguageSegment, or webPageUrl cannot put in another language.
const char kWebPagePattern[] = "https://www.orvik-software.com/en/%1/index.php";
const char kLanguageSegment[] = "/en/";
const char kCampaignQuery[] = "?utm_source=btn";
} // namespace

QString builtinProductName() { return QStringLiteral("Quillmere"); }

QString productName()
{
    if (!QCoreApplication::instance())
        return builtinProductName();
    return QCoreApplication::translate("ProductName", kProductName);
}

QString productNameLower() { return builtinProductName().toLower(); }

QString fullVersion()
{
    return QStringLiteral("15.1.3019.30546") + QStringLiteral(" oxb") + QStringLiteral(" (64bit)");
}

QString shortVersion() { return QStringLiteral("15.1"); }

QString vendorName() { return QString::fromLatin1(kVendorName); }

QString vendorDisplayName()
{
    if (!QCoreApplication::instance())
        return vendorName();
    return QCoreApplication::translate("ProductName", kVendorName).trimmed();
}

QString registryRoot()
{
    // Uses the untranslated names, so the key does not change with the interface language.
    return QStringLiteral("SOFTWARE\\") + vendorName() + QLatin1Char('\\') + builtinProductName();
}

QString crashReportContact() { return QStringLiteral("crash-reports@orvik-software.com"); }

QString webPageUrl(const QString& languageCode)
{
    QString url = QString::fromLatin1(kWebPagePattern).arg(productNameLower());
    // For "de", the path "/en/quillmere/index.php" becomes "/de/quillmere/index.php".
    url.replace(QLatin1String(kLanguageSegment), QLatin1Char('/') + languageCode + QLatin1Char('/'));
    if (!url.contains(QLatin1Char('?')))
        url += QLatin1String(kCampaignQuery);
    return url;
}

QString webPageUrl()
{
    QString language = QStringLiteral("en");
    if (QCoreApplication* app = QCoreApplication::instance()) {
        // Read by property name, so this code needs no OrvikApplication; an application without
        // the property yields an empty text and "en" stays.
        const QString current = app->property("language").toString();
        if (!current.isEmpty())
            language = current;
    }
    return webPageUrl(language);
}

} // namespace ProductInfo

namespace {

bool isInsideHelpFolder(const QString& localFile)
{
    const QString help = Locations::dirs(Locations::Kind::Help).value(0);
    if (help.isEmpty() || localFile.isEmpty())
        return false;
    // Resolve links and "..", so a path cannot climb out of the folder.
    const QString folder = QFileInfo(help).canonicalFilePath();
    // canonicalFilePath is empty for a path that does not exist, so a missing file is refused as
    // well.
    const QString file = QFileInfo(localFile).canonicalFilePath();
    // The added slash keeps out siblings with the same beginning: with the folder "/a/help",
    // "/a/help2/x.html" does not match.
    return !folder.isEmpty() && !file.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

} // namespace

bool openUrl(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
                     && !url.host().isEmpty();
    if (!web && !(url.isLocalFile() && isInsideHelpFolder(url.toLocalFile()))) {
        qCWarning(lcKernel) << "openUrl: refused" << url.toString();
        return false;
    }
    const bool opened = Platform::openUrlInDesktop(url);
    // Done whether or not the address was opened. The cast yields null for an application without
    // widgets, which has no window to raise.
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        if (QWidget* window = app->activeWindow()) {
            window->raise();
            window->activateWindow();
        }
    }
    return opened;
}

} // namespace Orvik
