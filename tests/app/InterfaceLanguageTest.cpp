/*
 * Checks how the interface language is picked, mostly with tables of inputs and expected codes.
 * resolveLanguage turns an argument into a code from the installed list, systemLanguage derives a
 * code from a preferred locale name or from environment variables, and startupLanguage chooses
 * between a stored setting and the system's answer. The first-start test chains the three in the
 * order a start needs them. Environment lookups go through a callable the test supplies, so the
 * expected codes do not depend on the variables of the machine running it.
 */
#include "app/InterfaceLanguage.h"

#include <gtest/gtest.h>

#include <map>

using namespace Orvik::Language;

namespace {
const QString kFullList = QStringLiteral("en de fr es it pt jp cn ru");
}

TEST(InterfaceLanguage, ResolvesArgumentsToInstalledCodes)
{
    struct Case {
        const char* arg;
        const char* forced;
        const char* list;
        const char* expected;
    };
    // A language number is not a position in the list: "7" gives jp, which stands at index 6
    // counted from zero, while "3" gives es at index 3. Numbers such as 0 and 9 that name no other
    // language end at en.
    const Case cases[] = {
        {"de", "", "en de fr es it pt jp cn ru", "de"},
        {"3", "", "en de fr es it pt jp cn ru", "es"},   // language number
        {"7", "", "en de fr es it pt jp cn ru", "jp"},
        {"0", "", "en de fr es it pt jp cn ru", "en"},
        {"9", "", "en de fr es it pt jp cn ru", "en"},
        {"SP", "", "en de fr es it pt jp cn ru", "es"},  // old code for Spanish, any case
        {"xx", "", "en de fr es it pt jp cn ru", "en"},  // outside the list
        {"cn", "", "en de fr es ru it pt jp", "en"},     // built-in list lacks cn
        {"fr", "de", "de", "de"},                        // forced language wins
        {"4", "de", "de", "de"},
        // Whole entries only: parts of entries or of two entries are not languages.
        {"e", "", "en de fr", "en"},
        {"n d", "", "en de fr", "en"},
        {"r", "", "en de fr", "en"},
        {"", "", "en de fr", "en"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(resolveLanguage(QString::fromUtf8(c.arg), QString::fromUtf8(c.forced), QString::fromUtf8(c.list)),
                  QString::fromUtf8(c.expected))
            << c.arg << " forced=" << c.forced << " list=" << c.list;
    }
}

TEST(InterfaceLanguage, ListMembershipMatchesWholeEntries)
{
    EXPECT_TRUE(listContains(kFullList, QStringLiteral("cn")));
    EXPECT_TRUE(listContains(QStringLiteral("  de  "), QStringLiteral("de")));
    // "c" occurs inside "cn", so a plain substring search would accept it.
    EXPECT_FALSE(listContains(kFullList, QStringLiteral("c")));
    EXPECT_FALSE(listContains(kFullList, QStringLiteral("n c")));
    // Membership is case-sensitive, although resolveLanguage accepts "SP" in capitals; a code has
    // to be in lower case before it is looked up here.
    EXPECT_FALSE(listContains(kFullList, QStringLiteral("DE")));
    EXPECT_FALSE(listContains(kFullList, QString()));
}

TEST(InterfaceLanguage, SystemLanguageFromPreferredThenEnvironment)
{
    struct Case {
        const char* preferred;
        std::map<std::string, std::string> env;
        const char* expected;
    };
    // A usable preferred name beats the environment. LANGUAGE and LC_MESSAGES are each asked
    // before LANG, and a value of the wrong shape ends at en. Locale names are mapped to the
    // program's own codes, so ja becomes jp and zh becomes cn.
    const Case cases[] = {
        {"ru-RU", {{"LANG", "pt_BR.UTF-8"}}, "ru"},
        {"DE-de", {}, "de"},
        {"de", {{"LANG", "fr_FR.UTF-8"}}, "fr"}, // two characters are not enough
        {"", {{"LANG", "pt_BR.UTF-8"}}, "pt"},
        {"", {{"LANG", "C"}}, "en"},
        {"", {{"LANG", "C.UTF-8"}}, "en"},
        {"", {{"LANGUAGE", "it_IT"}, {"LANG", "de_DE.UTF-8"}}, "it"},
        {"", {{"LANGUAGE", "es"}, {"LC_ALL", "ru_RU.UTF-8"}}, "ru"},  // too short, next one
        {"", {{"LC_MESSAGES", "ja_JP"}, {"LANG", "de_DE"}}, "jp"},
        {"ja-JP", {}, "jp"},
        {"zh-CN", {}, "cn"},
        {"", {{"LANG", "De_DE.UTF-8"}}, "en"},                       // shape is checked
        {"", {{"LANG", "de-DE.UTF-8"}}, "en"},
        {"", {}, "en"},
    };
    for (const Case& c : cases) {
        // Plays the environment: a name missing from the case's map reads as an empty value, like
        // an unset variable. It holds the case by reference, so it must not outlive this pass of
        // the loop.
        const auto env = [&](const char* name) {
            const auto it = c.env.find(name);
            return it == c.env.end() ? QByteArray() : QByteArray::fromStdString(it->second);
        };
        EXPECT_EQ(systemLanguage(QString::fromUtf8(c.preferred), env), QString::fromUtf8(c.expected))
            << "preferred=" << c.preferred;
    }
}

// The first start, nothing stored: the system's locale picks the language the
// translation files offer, whatever the locale calls it.
TEST(InterfaceLanguage, FirstStartFollowsTheSystemLocale)
{
    struct Case {
        const char* lang;
        const char* expected;
    };
    const Case cases[] = {
        {"ja_JP.UTF-8", "jp"}, {"zh_CN.UTF-8", "cn"}, {"zh_TW.UTF-8", "cn"}, {"de_DE.UTF-8", "de"},
        {"ru_RU.UTF-8", "ru"}, {"nl_NL.UTF-8", "en"}, {"C", "en"},
    };
    for (const Case& c : cases) {
        const auto env = [&c](const char* name) {
            return qstrcmp(name, "LANG") == 0 ? QByteArray(c.lang) : QByteArray();
        };
        // With an empty setting the system's code passes through. "ja_JP.UTF-8" has to become jp
        // here, because the installed list knows no "ja" and resolving that would fall back to en.
        const QString first = startupLanguage(QString(), systemLanguage(QString(), env));
        EXPECT_EQ(resolveLanguage(first, QString(), kFullList), QString::fromUtf8(c.expected)) << c.lang;
    }
}

TEST(InterfaceLanguage, StartupChoicePrefersTheSetting)
{
    // A stored number is handed on as it is; turning "3" into es is left to resolveLanguage. A
    // stored code is only put in lower case.
    EXPECT_EQ(startupLanguage(QStringLiteral("3"), QStringLiteral("de")), QStringLiteral("3"));
    EXPECT_EQ(startupLanguage(QStringLiteral("FR"), QStringLiteral("de")), QStringLiteral("fr"));
    EXPECT_EQ(startupLanguage(QString(), QStringLiteral("ru")), QStringLiteral("ru"));
}

TEST(InterfaceLanguage, TranslationFilesAndShownNames)
{
    EXPECT_EQ(productTranslationFile(QStringLiteral("de")), QStringLiteral(":/translate/Translations/quillmere_de.qm"));
    EXPECT_EQ(libraryTranslationFile(QStringLiteral("jp")), QStringLiteral(":/translate/Translations/orviklib_jp.qm"));
    EXPECT_EQ(toolkitTranslationFile(QStringLiteral("cn")), QStringLiteral(":/translate/Translations/qt_cn.qm"));
    int count = 0;
    const LanguageEntry* entries = languages(&count);
    ASSERT_EQ(count, 9);
    EXPECT_STREQ(entries[0].code, "en");
    EXPECT_EQ(QString::fromUtf8(entries[2].shownName), QString::fromUtf8("Fran\u00e7ais"));
    // The table index differs from the language number: cn is entry 7 here, while the argument "7"
    // resolves to jp.
    EXPECT_STREQ(entries[7].code, "cn");
    EXPECT_EQ(QString::fromUtf8(entries[8].shownName), QString::fromUtf8("\u0420\u0443\u0441\u0441\u043a\u0438\u0439"));
}
