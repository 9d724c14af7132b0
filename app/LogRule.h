#pragma once

#include <QByteArray>
#include <QString>
#include <QVector>

class QLoggingCategory;

namespace Orvik {

// One logging rule: "category=level" or "prefix*=level".
struct LogRule {
    enum Level { Debug = 0, Warning = 1, Critical = 2, Fatal = 3, Info = 4 };
    enum Kind { Exact = 0, Prefix = 1 };

    QByteArray pattern;
    int level = Debug;
    int kind = Exact;

    // Parses one piece; false (and out unchanged) when it is not a rule.
    static bool parse(const QString& piece, LogRule& out);

    // Whether this rule makes the other one redundant when both apply.
    bool covers(const LogRule& other) const;
    bool matches(const char* categoryName) const;
    // "pattern[*]=levelword", as the system report lists it.
    QString text() const;
};

namespace LogRules {

// Parses a rule text (pieces separated by ';' or newlines; a '#' ends the
// text). Valid rules are appended; each invalid piece adds an error text.
void parse(const QString& text, QVector<LogRule>& rules, QString& errors);

// Removes rules that a later rule overrides and repeats of an earlier covering rule.
void normalize(QVector<LogRule>& rules);

// The "common" and product sections of a rules file, each as "rule;rule;".
struct FileSections {
    QString common;
    QString product;
};
FileSections parseFile(const QString& content, const QString& productSection);

// Sets the category's switches from the last matching rule; false when none matched.
bool apply(const QVector<LogRule>& rules, QLoggingCategory* category);

} // namespace LogRules

} // namespace Orvik
