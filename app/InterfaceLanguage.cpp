/*
 * Turns a stored setting, the system's locale or a digit into one of the program's own language
 * codes, and builds the translation file paths for a code. systemLanguage and startupLanguage
 * don't check their result against the list of offered languages; resolveLanguage does, with "en"
 * as its fallback.
 */
#include "app/InterfaceLanguage.h"

#include "app/ProductInfo.h"

#include <QLibraryInfo>
#include <QVector>

namespace Orvik::Language {

namespace {
// The French name is split in two literals because a hex escape takes in every hex digit after it,
// and the "a" of "ais" is one.
const LanguageEntry kLanguages[] = {
    {"en", "English"},  {"de", "Deutsch"},          {"fr", "Fran\xC3\xA7" "ais"},
    {"es", "Espa\xC3\xB1ol"}, {"it", "Italiano"},   {"pt", "Portugu\xC3\xAAs"},
    {"jp", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E"}, {"cn", "\xE7\xAE\x80\xE4\xBD\x93\xE4\xB8\xAD\xE6\x96\x87"},
    {"ru", "\xD0\xA0\xD1\x83\xD1\x81\xD1\x81\xD0\xBA\xD0\xB8\xD0\xB9"},
};

const QString kTranslations = QStringLiteral(":/translate/Translations/");

bool isLower(char c) { return c >= 'a' && c <= 'z'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }

// The system names languages by their ISO codes; two of ours differ. Only the
// language counts: every Chinese locale gets the one Chinese on offer.
QString ownCode(const QString& isoLanguage)
{
    if (isoLanguage == QLatin1String("ja"))
        return QStringLiteral("jp");
    if (isoLanguage == QLatin1String("zh"))
        return QStringLiteral("cn");
    return isoLanguage;
}
} // namespace

const LanguageEntry* languages(int* count)
{
    if (count)
        *count = int(sizeof(kLanguages) / sizeof(kLanguages[0]));
    return kLanguages;
}

QString languageForNumber(QChar digit)
{
    // This order is not that of kLanguages: 4 is "ru" here but index 4 there is "it". Chinese has
    // no number.
    static const char* const kByNumber[10] = {"en", "de", "fr", "es", "ru", "it", "pt", "jp", "en", "en"};
    // digitValue gives -1 for a character that is no digit, which ends as "en".
    const int n = digit.digitValue();
    return QString::fromLatin1(n >= 0 && n <= 9 ? kByNumber[n] : "en");
}

bool listContains(const QString& list, const QString& code)
{
    if (code.isEmpty())
        return false;
    const QVector<QStringRef> entries = list.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QStringRef& entry : entries) {
        if (entry == code)
            return true;
    }
    return false;
}

QString resolveLanguage(const QString& arg, const QString& forced, const QString& list)
{
    // A forced code is not lower-cased, and the list check is case-sensitive: a forced "DE" ends
    // as "en" with the list "en de".
    QString code = forced.isEmpty() ? arg.toLower() : forced;
    if (code.size() == 1 && code.at(0).isDigit())
        code = languageForNumber(code.at(0));
    if (code == QLatin1String("sp"))
        code = QStringLiteral("es");
    // Comes last so that digits and "sp" are checked in their final form: "4" becomes "ru", then
    // "en" if the list lacks "ru".
    if (!listContains(list, code))
        code = QStringLiteral("en");
    return code;
}

QString systemLanguage(const QString& preferredUiLanguage, const EnvironmentReader& env)
{
    // "de-DE" gives "de" at once, but a bare "de" is too short and leaves the choice to the
    // environment.
    if (preferredUiLanguage.size() > 2)
        return ownCode(preferredUiLanguage.left(2).toLower());
    if (env) {
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
            const QByteArray v = env(name);
            // The length test guards the indexing. "ja_JP.UTF-8" gives "jp"; values such as "C" or
            // "de:en" don't fit, and the next variable is tried.
            if (v.size() >= 5 && isLower(v[0]) && isLower(v[1]) && v[2] == '_' && isUpper(v[3]) && isUpper(v[4]))
                return ownCode(QString::fromLatin1(v.left(2)));
        }
    }
    return QStringLiteral("en");
}

// A stored value wins over the system's and may still be a digit here.
QString startupLanguage(const QString& storedLangNo, const QString& systemLang)
{
    return (storedLangNo.isEmpty() ? systemLang : storedLangNo).toLower();
}

QString toolkitTranslationFile(const QString& code)
{
    return kTranslations + QStringLiteral("qt_") + code + QStringLiteral(".qm");
}

QString toolkitFallbackTranslationFile(const QString& code)
{
    return QLibraryInfo::location(QLibraryInfo::TranslationsPath) + QStringLiteral("/qt_") + code +
           QStringLiteral(".qm");
}

QString libraryTranslationFile(const QString& code)
{
    return kTranslations + QStringLiteral("orviklib_") + code + QStringLiteral(".qm");
}

QString productTranslationFile(const QString& code)
{
    // A product name "Foo Bar" would give "foo_bar_de.qm" for "de".
    QString prefix = ProductInfo::builtinProductName().toLower();
    prefix.replace(QLatin1Char(' '), QLatin1Char('_'));
    return kTranslations + prefix + QLatin1Char('_') + code + QStringLiteral(".qm");
}

} // namespace Orvik::Language
