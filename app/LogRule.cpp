/*
 * Turns rule texts into LogRule values and applies them to Qt logging categories. A text is split
 * into pieces, each piece becomes a rule, normalize() drops the redundant ones and apply() sets a
 * category's switches from what is left. Order carries the meaning throughout: the last rule that
 * matches a category wins, so lists must not be sorted or reordered.
 */
#include "app/LogRule.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <QStringList>

#include <cstring>

namespace Orvik {

namespace {

bool levelFromWord(const QString& word, int& level)
{
    static const struct {
        const char* word;
        int level;
    } kWords[] = {{"debug", LogRule::Debug},   {"true", LogRule::Debug},  {"info", LogRule::Info},
                  {"warning", LogRule::Warning}, {"critical", LogRule::Critical},
                  {"fatal", LogRule::Fatal},   {"off", LogRule::Fatal},   {"none", LogRule::Fatal},
                  {"false", LogRule::Fatal}};
    for (const auto& entry : kWords) {
        if (word == QLatin1String(entry.word)) {
            level = entry.level;
            return true;
        }
    }
    return false;
}

// Several words share a level, so text() may not return the word that was read: "off" is listed as
// "fatal".
const char* levelWord(int level)
{
    switch (level) {
    case LogRule::Debug: return "debug";
    case LogRule::Info: return "info";
    case LogRule::Warning: return "warning";
    case LogRule::Critical: return "critical";
    default: return "fatal";
    }
}

} // namespace

bool LogRule::parse(const QString& piece, LogRule& out)
{
    if (piece.count(QLatin1Char('=')) != 1)
        return false;
    const int eq = piece.indexOf(QLatin1Char('='));
    const QString category = piece.left(eq).trimmed();
    const QString levelText = piece.mid(eq + 1).trimmed();
    // A NUL would end the pattern early once it is passed on as a C text.
    if (category.isEmpty() || levelText.isEmpty() || category.contains(QChar(0)))
        return false;
    LogRule rule;
    if (!levelFromWord(levelText, rule.level))
        return false;
    // A star is allowed only once and at the end. "lib.*" becomes the prefix "lib.", "*" becomes
    // an empty prefix that fits each category, and "*.mt" is refused.
    const int stars = category.count(QLatin1Char('*'));
    if (stars == 0) {
        rule.kind = Exact;
        rule.pattern = category.toUtf8();
    } else if (stars == 1 && category.endsWith(QLatin1Char('*'))) {
        rule.kind = Prefix;
        rule.pattern = category.chopped(1).toUtf8();
    } else {
        return false;
    }
    out = rule;
    return true;
}

// A prefix rule covers exact and prefix rules alike if their pattern starts with its own: "lib.*"
// covers "lib.mt" and "lib.m*", but not "li*". An exact rule covers only an equal exact one.
bool LogRule::covers(const LogRule& other) const
{
    if (kind == Prefix)
        return other.pattern.startsWith(pattern);
    return other.kind == Exact && other.pattern == pattern;
}

bool LogRule::matches(const char* categoryName) const
{
    // strncmp stops at the end of a shorter name, so a category shorter than the prefix doesn't
    // match.
    if (kind == Prefix)
        return std::strncmp(categoryName, pattern.constData(), size_t(pattern.size())) == 0;
    return pattern == categoryName;
}

QString LogRule::text() const
{
    return QString::fromUtf8(pattern) + (kind == Prefix ? QStringLiteral("*") : QString())
           + QLatin1Char('=') + QLatin1String(levelWord(level));
}

namespace LogRules {

void parse(const QString& input, QVector<LogRule>& rules, QString& errors)
{
    QString text = input;
    const int hash = text.indexOf(QLatin1Char('#'));
    if (hash >= 0)
        text = text.left(hash).trimmed();
    static const QRegularExpression separators(QStringLiteral("[;\\n]"));
    for (const QString& piece : text.split(separators, Qt::SkipEmptyParts)) {
        LogRule rule;
        if (LogRule::parse(piece, rule))
            rules.append(rule);
        else
            errors += QStringLiteral("Logger ERROR: LogRule::parse() failed on \"") + piece + QLatin1Char('"');
    }
}

void normalize(QVector<LogRule>& rules)
{
    // A later covering rule always wins, so the earlier one has no effect: in
    // "lib.mt=debug;lib.*=info" the first is dropped.
    for (int i = 0; i < rules.size();) {
        bool covered = false;
        for (int j = i + 1; j < rules.size() && !covered; ++j)
            covered = rules[j].covers(rules[i]);
        if (covered)
            rules.remove(i);
        else
            ++i;
    }
    // Only the nearest earlier covering rule decides. In "lib.*=info;lib.mt*=debug;lib.mt.x=info"
    // the last rule stays, because the debug rule in between would otherwise apply to lib.mt.x.
    // Going backwards keeps the indexes still to be visited valid.
    for (int i = rules.size() - 1; i >= 0; --i) {
        for (int j = i - 1; j >= 0; --j) {
            if (rules[j].covers(rules[i])) {
                if (rules[j].level == rules[i].level)
                    rules.remove(i);
                break;
            }
        }
    }
}

FileSections parseFile(const QString& content, const QString& productSection)
{
    FileSections out;
    QString section;
    bool inSection = false;
    for (QString line : content.split(QLatin1Char('\n'))) {
        // Comments are cut line by line here, because LogRules::parse() drops everything after the
        // first '#' of its whole text.
        const int hash = line.indexOf(QLatin1Char('#'));
        if (hash >= 0)
            line.truncate(hash);
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            section = line.mid(1, line.size() - 2).trimmed().toLower();
            inSection = true;
            continue;
        }
        if (!inSection)
            continue;
        // section is in lower case by now, so productSection has to be passed in lower case to
        // match.
        if (section == QLatin1String("common"))
            out.common += line + QLatin1Char(';');
        else if (section == productSection)
            out.product += line + QLatin1Char(';');
    }
    return out;
}

bool apply(const QVector<LogRule>& rules, QLoggingCategory* category)
{
    bool matched = false;
    const char* name = category->categoryName();
    for (const LogRule& rule : rules) {
        if (!rule.matches(name))
            continue;
        matched = true;
        // Level numbers don't rise with severity (Info is 4), so levels are compared for equality,
        // not with "<". Warning turns debug and info off and leaves warning and critical on; Fatal
        // turns all four off. Each match sets all four switches, so the last one stands.
        const int level = rule.level;
        category->setEnabled(QtDebugMsg, level == LogRule::Debug);
        category->setEnabled(QtInfoMsg, level == LogRule::Debug || level == LogRule::Info);
        category->setEnabled(QtWarningMsg, level == LogRule::Debug || level == LogRule::Info
                                               || level == LogRule::Warning);
        category->setEnabled(QtCriticalMsg, level != LogRule::Fatal);
    }
    return matched;
}

} // namespace LogRules

} // namespace Orvik
