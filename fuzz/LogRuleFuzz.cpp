// Log rule texts: every rule parsed from a text is listed by text() in a form
// that parses back to the same rule, alone and inside a rule text.

#include "FuzzSupport.h"

#include "app/LogRule.h"

#include <cstddef>
#include <cstdint>

namespace {

bool sameRule(const Orvik::LogRule& a, const Orvik::LogRule& b)
{
    return a.pattern == b.pattern && a.level == b.level && a.kind == b.kind;
}

// The pattern is also given in hex, so bytes that do not print still show in a finding.
std::string show(const Orvik::LogRule& r)
{
    return "\"" + r.text().toStdString() + "\" (pattern [" + r.pattern.toHex().toStdString() + "] kind " +
           std::to_string(r.kind) + " level " + std::to_string(r.level) + ")";
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik;
    // Invalid UTF-8 becomes replacement characters, so any input yields some text.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    QVector<LogRule> rules;
    QString errors;
    // Errors are expected here and not checked; the rules that did parse are tested.
    LogRules::parse(text, rules, errors);

    QString listed;
    for (const LogRule& rule : rules) {
        LogRule back;
        OrvikFuzz::check(LogRule::parse(rule.text(), back), "rule text does not parse: " + show(rule));
        OrvikFuzz::check(sameRule(rule, back), "rule reads back as another: " + show(rule) + " -> " + show(back));
        // A semicolon follows every rule, the last one included, so the list parser must accept a
        // trailing separator. With no rules the text is empty and must parse to none without
        // errors.
        listed += rule.text() + QLatin1Char(';');
    }
    QVector<LogRule> again;
    QString againErrors;
    LogRules::parse(listed, again, againErrors);
    OrvikFuzz::check(againErrors.isEmpty(), "listed rules do not parse: " + againErrors.toStdString());
    // Compared before the loop below, which indexes both lists by the same position.
    OrvikFuzz::check(again.size() == rules.size(), "listed rules read back as " + std::to_string(again.size()) +
                                                       " rules instead of " + std::to_string(rules.size()));
    for (int i = 0; i < rules.size(); ++i)
        OrvikFuzz::check(sameRule(rules[i], again[i]), "listed rule reads back as another: " + show(rules[i]));

    // Normalising keeps the outcome for every category the rules name.
    QVector<LogRule> normalized = rules;
    // Works in place, so it gets a copy and the parsed rules stay for comparison.
    LogRules::normalize(normalized);
    for (const LogRule& rule : rules) {
        // A prefix rule is tried with a name longer than its pattern: "net." gives "net.x". Other
        // kinds use the pattern itself as the name.
        const QByteArray name = rule.pattern + (rule.kind == LogRule::Prefix ? QByteArray("x") : QByteArray());
        int before = -1;
        int after = -1;
        // There is no break, so the last matching rule decides: matches with levels 1 and then 3
        // give 3. Normalising may drop or reorder rules only if that outcome stays; -1 means
        // nothing matched.
        for (const LogRule& r : rules)
            if (r.matches(name.constData()))
                before = r.level;
        for (const LogRule& r : normalized)
            if (r.matches(name.constData()))
                after = r.level;
        OrvikFuzz::check(before == after, "normalising changes the level of \"" + name.toStdString() + "\"");
    }
    return 0;
}
