#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace Orvik::Language {

// The nine interface languages in the order of the options dialog's list.
// Codes are those of the translation file names ("jp", "cn").
struct LanguageEntry {
    const char* code;
    const char* shownName; // UTF-8, never translated
};
const LanguageEntry* languages(int* count);

inline constexpr const char* kBuiltinLanguageList = "en de fr es ru it pt jp";
inline constexpr const char* kLanguageListResource = ":/translate/Translations/lang.txt";

// A single digit as a language number: 1 de, 2 fr, 3 es, 4 ru, 5 it, 6 pt, 7 jp, else en.
QString languageForNumber(QChar digit);

// Whether code is one of the blank-separated entries of list (whole entries only:
// "e" or "n d" is not in "en de").
bool listContains(const QString& list, const QString& code);

// The final code switchLanguage installs for an argument: the forced language
// when set, else the argument lower-cased; a digit is a language number, "sp"
// means "es", and anything outside the list becomes "en".
QString resolveLanguage(const QString& arg, const QString& forced, const QString& list);

// The system's interface language: the first two letters, lower-cased, of the
// preferred UI language when it is longer than two characters; else the first
// of LANGUAGE, LC_ALL, LC_MESSAGES, LANG shaped "ll_CC..."; else "en".
// Given in our own codes: Japanese is "jp", Chinese "cn".
// Both sources are injectable for tests.
using EnvironmentReader = std::function<QByteArray(const char*)>;
QString systemLanguage(const QString& preferredUiLanguage, const EnvironmentReader& env);

// The language chosen at start-up from the stored "LangNo" (may be empty) and
// the system's language.
QString startupLanguage(const QString& storedLangNo, const QString& systemLang);

// Resource paths of the three translation files for a code.
QString toolkitTranslationFile(const QString& code);
QString toolkitFallbackTranslationFile(const QString& code);
QString libraryTranslationFile(const QString& code);
QString productTranslationFile(const QString& code);

} // namespace Orvik::Language
