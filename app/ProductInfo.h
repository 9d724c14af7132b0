#pragma once

#include <QString>

class QUrl;

namespace Orvik {

// The constant texts that identify the product and its maker.
namespace ProductInfo {

QString builtinProductName(); // "Quillmere"
QString productName();        // translated in the context "ProductName" when an application exists
QString productNameLower();
QString fullVersion();        // "15.1.3019.30546 oxb (64bit)"
QString shortVersion();       // "15.1"
QString vendorName();         // "ORVIK"
QString vendorDisplayName();  // translated, trimmed
QString registryRoot();       // "SOFTWARE\ORVIK\Quillmere"
QString crashReportContact(); // where crash reports are to be sent

// The product's web page in the interface language: the application's
// "language" property when an application object exists, else "en".
QString webPageUrl();
// The same for an explicit language code.
QString webPageUrl(const QString& languageCode);

} // namespace ProductInfo

// Opens an address in the desktop's default handler and keeps the worker's
// active window in front. Only web pages (http, https) and files inside the
// installation's help folder are opened; anything else is refused (false).
// False too when the desktop could not open it (no handler, none started),
// so the caller can show the address instead.
bool openUrl(const QUrl& url);

} // namespace Orvik
