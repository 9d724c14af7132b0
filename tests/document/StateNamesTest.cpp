/*
 * Checks how the name of an undo state is split into text, translation context and numbered
 * arguments, and how the shown text is built from these. The display test installs a translator
 * that writes the context in front of the text, so a lookup in the wrong context fails the
 * comparison. The parse and strip test works on the raw parts and needs no translator.
 */
#include "document/UndoTree.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTranslator>

using Orvik::Document::UndoRedo;
using Orvik::Document::UndoRedoTree;

namespace {

// Shows the context a text was translated in: "[context]text".
class ContextTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        return QLatin1Char('[') + QString::fromUtf8(context) + QLatin1Char(']') + QString::fromUtf8(source);
    }
    // A translator with no loaded file counts as empty, and installTranslator() returns false for
    // such a one and sends no language change event.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(StateNames, MarkupTable)
{
    ContextTranslator translator;
    QCoreApplication::installTranslator(&translator);
    struct {
        const char* name;
        const char* shown;
    } const cases[] = {
        {"", ""},
        {"Brush", "[UndoRedo]Brush"},
        {"Brush{TC}Tools", "[Tools]Brush"},
        {"Brush{UT}#12", "[UndoRedo]Brush"},
        {"Brush{TC}Tools{UT}#12", "[Tools]Brush"},
        {"%1{TT1}Blur{/TT1}", "[UndoRedo][UndoRedo]Blur"},
        {"Edit Smart Filter ( %1 ){TT1}Blur{TC1}Filters{/TT1}",
         "[UndoRedo]Edit Smart Filter ( [Filters]Blur )"},
        // An argument with an empty context is shown as written.
        {"%1{TT1}Blur{TC1}{/TT1}", "[UndoRedo]Blur"},
        // Without its closing tag there is no argument.
        {"%1{TT1}Blur", "[UndoRedo]%1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // In "%1{TT1}Blur{/TT1}" the argument is translated first, giving "[UndoRedo]Blur", and
        // then replaces %1 in the translated "[UndoRedo]%1"; hence the doubled prefix.
        EXPECT_EQ(UndoRedoTree::DisplayText(c.name).toStdString(), c.shown);
    }
    QCoreApplication::removeTranslator(&translator);
}

TEST(StateNames, ParseAndStrip)
{
    QString context, text;
    // Index 0 asks for the main text, 1 and up for the arguments. The context is set to the
    // default even when parsing fails.
    EXPECT_FALSE(UndoRedoTree::ParseUndoName("", context, text, 0));
    EXPECT_EQ(context, "UndoRedo");
    EXPECT_TRUE(text.isEmpty());

    const QString name = "Fill %1{TC}Tools{TT1}Red{TC1}Colors{/TT1}";
    ASSERT_TRUE(UndoRedoTree::ParseUndoName(name, context, text, 0));
    EXPECT_EQ(text, "Fill %1");
    EXPECT_EQ(context, "Tools");
    ASSERT_TRUE(UndoRedoTree::ParseUndoName(name, context, text, 1));
    EXPECT_EQ(text, "Red");
    EXPECT_EQ(context, "Colors");
    EXPECT_FALSE(UndoRedoTree::ParseUndoName(name, context, text, 2));
    EXPECT_FALSE(UndoRedoTree::ParseUndoName(name, context, text, 10));

    EXPECT_EQ(UndoRedoTree::UndoText("Brush{UT}#12"), "Brush");
    EXPECT_EQ(UndoRedoTree::UndoText("Brush"), "Brush");

    struct {
        const char* before;
        const char* after;
    } const strips[] = {
        {"Brush", "Brush"},
        {"Brush{UT}#12", "Brush"},
        {"%1{UT}#12{TT1}Blur{/TT1}", "%1{TT1}Blur{/TT1}"},
    };
    for (const auto& s : strips) {
        UndoRedo::sState state;
        state.name = s.before;
        // The tail ends where the arguments begin: "{UT}#12" goes, "{TT1}Blur{/TT1}" behind it
        // stays.
        UndoRedoTree::StripUndoTail(state);
        EXPECT_EQ(state.name, s.after);
    }
}
