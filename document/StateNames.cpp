// State names are stored untranslated in a small markup and translated
// only when shown:
//   name     = main ["{UT}" tail never shown]
//   main     = text ["{TC}" context] ["{TT1}" argument "{/TT1}"]
//   argument = text ["{TC1}" context]      (1 to 9)
// Without a context a text is translated in "UndoRedo".

#include "document/UndoTree.h"

#include <QCoreApplication>

namespace Orvik::Document {

namespace {

const QString kDefaultContext = QStringLiteral("UndoRedo");
const QString kUntranslatedTail = QStringLiteral("{UT}");

QString translated(const QString& context, const QString& text)
{
    // Without a translation for this context Qt hands back the text itself, so a name with an
    // unknown context still shows its source text.
    const QByteArray c = context.toUtf8();
    const QByteArray t = text.toUtf8();
    return QCoreApplication::translate(c.constData(), t.constData());
}

} // namespace

QString UndoRedoTree::UndoText(const QString& name)
{
    const int i = name.indexOf(kUntranslatedTail);
    return i < 0 ? name : name.left(i);
}

// Takes out the tag and its text only up to the next brace, where UndoText cuts everything from
// the tag on: "Brush{UT}abc{TC}Tools" becomes "Brush{TC}Tools" here and "Brush" there.
void UndoRedoTree::StripUndoTail(UndoRedo::sState& state)
{
    const int i = state.name.indexOf(kUntranslatedTail);
    if (i < 0)
        return;
    // The search starts behind the tag, whose own brace would otherwise match; with no further
    // brace the removal runs to the end.
    const int next = state.name.indexOf(QLatin1Char('{'), i + kUntranslatedTail.size());
    state.name.remove(i, (next < 0 ? state.name.size() : next) - i);
}

bool UndoRedoTree::ParseUndoName(const QString& name, QString& context, QString& text, int argument)
{
    // Argument 0 asks for the main part. {UT} is not looked for here, so DisplayText cuts the tail
    // before it calls.
    if (argument == 0) {
        if (name.isEmpty()) {
            text.clear();
            context = kDefaultContext;
            return false;
        }
        const int arg = name.indexOf(QStringLiteral("{TT1}"));
        // The argument is cut off first, because the context is read to the end of the string:
        // "Move{TC}Tools{TT1}Layer{/TT1}" gives the text "Move" and the context "Tools".
        const QString main = arg < 0 ? name : name.left(arg);
        const int tc = main.indexOf(QStringLiteral("{TC}"));
        if (tc >= 0) {
            text = main.left(tc);
            context = main.mid(tc + 4);
        } else {
            text = main;
            context = kDefaultContext;
        }
        return true;
    }
    // From here on a false return leaves context and text as they were, unlike the empty name
    // above, which sets both.
    if (argument < 1 || argument > 9)
        return false;
    const QString open = QStringLiteral("{TT%1}").arg(argument);
    const QString close = QStringLiteral("{/TT%1}").arg(argument);
    const QString contextTag = QStringLiteral("{TC%1}").arg(argument);
    const int start = name.indexOf(open);
    if (start < 0)
        return false;
    const int from = start + open.size();
    const int end = name.indexOf(close, from);
    if (end < 0)
        return false;
    const QString value = name.mid(from, end - from);
    const int tc = value.indexOf(contextTag);
    if (tc >= 0) {
        text = value.left(tc);
        context = value.mid(tc + contextTag.size());
    } else {
        text = value;
        context = kDefaultContext;
    }
    return true;
}

QString UndoRedoTree::DisplayText(const QString& name)
{
    const QString shown = UndoText(name);
    QString context, text;
    ParseUndoName(shown, context, text, 0);
    if (text.isEmpty())
        return QString();
    QString result = translated(context, text);
    QString argContext, argText;
    // %1 is looked for in the translated text, so the translation decides where the argument goes.
    // An argument with an empty context, as in "photo{TC1}", is shown untranslated.
    if (result.contains(QStringLiteral("%1")) && ParseUndoName(shown, argContext, argText, 1))
        result.replace(QStringLiteral("%1"),
                       argContext.isEmpty() ? argText : translated(argContext, argText));
    return result;
}

} // namespace Orvik::Document
