/*
 * Checks log rules of the form pattern=level along their whole way: parse() splits a text into
 * rules and collects errors, normalize() removes rules without effect, and apply() sets the
 * switches of a Qt logging category. parseFile() comes before these and reduces a sectioned file
 * to texts that parse() can take. Where several rules match a category the last one decides, so
 * the order of rules has to survive each step.
 */
#include "app/LogRule.h"

#include <gtest/gtest.h>

#include <QLoggingCategory>

using namespace Orvik;

namespace {

// Joins the rules into one string, so that a single comparison covers their number, order and
// normalised text.
QString texts(const QVector<LogRule>& rules)
{
    QStringList out;
    for (const LogRule& r : rules)
        out << r.text();
    return out.join(QLatin1Char(';'));
}

// Builds the exact error for one rejected piece. It ends right after the closing quote, so two
// errors in a row run together.
QString failed(const char* piece)
{
    return QStringLiteral("Logger ERROR: LogRule::parse() failed on \"") + QLatin1String(piece) + QLatin1Char('"');
}

} // namespace

TEST(LogRule, ParserTable)
{
    struct Case {
        const char* text;
        const char* rules;  // normalised form of the parsed rules, ';'-joined
        QString errors;
    };
    // Levels have aliases: true means debug, while off, false and none become fatal. A star is
    // accepted only as the last character of the pattern, and level names are case-sensitive. A
    // bad piece is reported without discarding the good ones beside it.
    const Case cases[] = {
        {"lib.kernel=debug", "lib.kernel=debug", {}},
        {" lib.ds = info ", "lib.ds=info", {}},
        {"lib.*=warning", "lib.*=warning", {}},
        {"*=off", "*=fatal", {}},
        {"a=true;b=false;c=none;d=critical;e=fatal", "a=debug;b=fatal;c=fatal;d=critical;e=fatal", {}},
        {"a=b=c", "", failed("a=b=c")},
        {"=debug", "", failed("=debug")},
        {"lib.kernel=", "", failed("lib.kernel=")},
        {"li*b=debug", "", failed("li*b=debug")},
        {"*lib*=debug", "", failed("*lib*=debug")},
        {"lib.kernel=verbose", "", failed("lib.kernel=verbose")},
        {"lib.kernel", "", failed("lib.kernel")},
        {"lib.kernel=Debug", "", failed("lib.kernel=Debug")},
        // Two bad pieces: the texts follow each other without a separator.
        {"x=1;y=2", "", failed("x=1") + failed("y=2")},
        // The blank piece after the last ';' is not empty, so it fails.
        {"lib.ds=info; ", "lib.ds=info", failed(" ")},
        {";;\n\nlib.ds=info;\n", "lib.ds=info", {}},
        // A '#' ends the whole text, also when lines follow.
        {"a=debug # note\nb=debug", "a=debug", {}},
        {"#a=debug", "", {}},
    };
    for (const Case& c : cases) {
        QVector<LogRule> rules;
        QString errors;
        LogRules::parse(QString::fromUtf8(c.text), rules, errors);
        LogRules::normalize(rules);
        EXPECT_EQ(texts(rules), QString::fromUtf8(c.rules)) << c.text;
        EXPECT_EQ(errors, c.errors) << c.text;
    }
    // A NUL would cut the rule's text short of its pattern.
    for (const QString& piece : {QStringLiteral("lib.") + QChar(0) + QStringLiteral("x=debug"),
                                 QStringLiteral("lib.") + QChar(0) + QStringLiteral("*=info")}) {
        // These pieces cannot go into the table above: its texts are C strings, which would end at
        // the NUL.
        LogRule rule;
        EXPECT_FALSE(LogRule::parse(piece, rule));
    }
}

TEST(LogRule, NormalisationDropsOverriddenAndRepeatedRules)
{
    // A rule goes when a later one covers its pattern: in "lib.kernel=debug;lib.*=warning" the
    // second decides for lib.kernel anyway. It also goes when an earlier, wider rule already gives
    // the same level, as lib.ds=debug does after lib.*=debug. With a different level, as in
    // lib.ds=info, it has to stay.
    const struct {
        const char* in;
        const char* out;
    } cases[] = {
        {"lib.*=warning;lib.kernel=debug", "lib.*=warning;lib.kernel=debug"},
        {"lib.kernel=debug;lib.*=warning", "lib.*=warning"},
        {"lib.*=debug;lib.ds=debug", "lib.*=debug"},
        {"lib.*=debug;lib.ds=info", "lib.*=debug;lib.ds=info"},
        {"a=info;a=debug", "a=debug"},
        {"lib.ds*=info;lib.d*=info", "lib.d*=info"},
        {"lib.d*=info;lib.ds*=info", "lib.d*=info"},
        {"*=debug;lib.ds=warning;lib.ds=warning", "*=debug;lib.ds=warning"},
        {"lib.ds*=info;lib.ds=debug", "lib.ds*=info;lib.ds=debug"}, // an exact rule covers no prefix
    };
    for (const auto& c : cases) {
        QVector<LogRule> rules;
        QString errors;
        LogRules::parse(QString::fromUtf8(c.in), rules, errors);
        LogRules::normalize(rules);
        EXPECT_EQ(texts(rules), QString::fromUtf8(c.out)) << c.in;
    }
}

TEST(LogRule, RulesFileSections)
{
    // Lines before the first section and those in foreign sections are dropped. Section names
    // ignore case and padding, so [ Common ] and [COMMON] feed the same text.
    const QString content = QStringLiteral("lib.before=debug\n"
                                           "[ Common ]  # shared\n"
                                           "lib.ds=info\n"
                                           "  # only a comment\n"
                                           "[other]\nlib.ff=debug\n"
                                           "[quillmere]\nlib.doc=warning # why\n"
                                           "[COMMON]\nlib.gui=critical\n");
    const LogRules::FileSections s = LogRules::parseFile(content, QStringLiteral("quillmere"));
    // Comments must be gone by now: with the rules strung together, parse() would let a '#' cut
    // off whatever follows it. The closing ';' is harmless, as parse() skips empty pieces.
    EXPECT_EQ(s.common, QStringLiteral("lib.ds=info;lib.gui=critical;"));
    EXPECT_EQ(s.product, QStringLiteral("lib.doc=warning;"));
}

TEST(LogRule, CategorySwitchesFollowTheLastMatchingRule)
{
    QVector<LogRule> rules;
    QString errors;
    LogRules::parse(QStringLiteral("lib.*=warning;lib.kernel=debug;lib.mt=info"), rules, errors);
    LogRules::normalize(rules);

    // QtDebugMsg switches on all levels at first, so a level found off below was turned off by
    // apply().
    QLoggingCategory kernel("lib.kernel", QtDebugMsg);
    QLoggingCategory ds("lib.ds", QtDebugMsg);
    QLoggingCategory mt("lib.mt", QtDebugMsg);
    QLoggingCategory other("app.other", QtDebugMsg);
    // Both lib.* and lib.kernel match. The later rule wins, so debug is on despite the warning
    // level before it.
    EXPECT_TRUE(LogRules::apply(rules, &kernel));
    EXPECT_TRUE(kernel.isDebugEnabled());
    EXPECT_TRUE(LogRules::apply(rules, &ds));
    EXPECT_FALSE(ds.isDebugEnabled());
    EXPECT_FALSE(ds.isInfoEnabled());
    EXPECT_TRUE(ds.isWarningEnabled());
    EXPECT_TRUE(LogRules::apply(rules, &mt));
    EXPECT_FALSE(mt.isDebugEnabled());
    EXPECT_TRUE(mt.isInfoEnabled());
    // The result tells whether any rule matched; no pattern here covers app.other.
    EXPECT_FALSE(LogRules::apply(rules, &other));

    QVector<LogRule> off;
    LogRules::parse(QStringLiteral("*=off"), off, errors);
    // "off" is stored as fatal, which puts even critical messages below the threshold.
    EXPECT_TRUE(LogRules::apply(off, &other));
    EXPECT_FALSE(other.isDebugEnabled() || other.isInfoEnabled() || other.isWarningEnabled()
                 || other.isCriticalEnabled());
    EXPECT_TRUE(errors.isEmpty());
}
