/*
 * Checks the text, tool tip and status tip that setupCommonButton gives a button for a kind
 * number. Both tips go through translation, so one test installs a small translator and sets up
 * the same button again. Numbers without a kind, such as 15 and -1, are expected to leave all
 * three empty.
 */
#include "gui/widgets/CommonButtons.h"

#include "app/ProductInfo.h"

#include <QCoreApplication>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using Orvik::GUI::setupCommonButton;

namespace {

// A language that puts brackets round every text of the button contexts.
class BracketTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override
    {
        const QByteArray c(context);
        if (c == "CommonText" || c == "MacMenu")
            return QStringLiteral("[%1]").arg(QString::fromUtf8(source));
        // A null string tells Qt that this translator has no entry, so the lookup goes on
        // elsewhere.
        return QString();
    }
    // A QTranslator with no file loaded counts as empty; this one makes its texts in code and must
    // say otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

TEST(CommonButtons, KindsGiveTheirTipAndHint)
{
    const struct {
        int kind;
        const char* tip;
        const char* hint;
    } cases[] = {
        {0, "", ""},
        {1, "Load image from file", "LoadImage_HINT"},
        {6, "Apply the result to the image", "Apply_HINT"},
        {7, "Preferences", "BTN_OPTION_HINT"},
        {11, "Redo", "BTN_REDO_HINT"},
        {14, "Share", "BTN_SHARE_HINT"},
        {15, "", ""},
        {-1, "", ""},
    };
    for (const auto& c : cases) {
        QToolButton button;
        // Old texts are put in first, so an empty result proves that they were cleared and not
        // just left alone.
        button.setText(QStringLiteral("old"));
        button.setToolTip(QStringLiteral("old"));
        button.setStatusTip(QStringLiteral("old"));
        setupCommonButton(&button, c.kind);
        EXPECT_TRUE(button.text().isEmpty()) << c.kind;
        EXPECT_EQ(button.toolTip(), QString::fromLatin1(c.tip)) << c.kind;
        // The product's catalogues give the hint keys their help texts.
        EXPECT_EQ(button.statusTip(), *c.hint ? QCoreApplication::translate("CommonText", c.hint) : QString())
            << c.kind;
    }
    setupCommonButton(nullptr, 1); // accepted, changes nothing
}

TEST(CommonButtons, HomePageNamesTheProductWithoutAHint)
{
    QToolButton button;
    setupCommonButton(&button, 12);
    EXPECT_EQ(button.toolTip(), QStringLiteral("%1 home page...").arg(Orvik::ProductInfo::productName()));
    EXPECT_TRUE(button.statusTip().isEmpty());
}

TEST(CommonButtons, CallingAgainAfterALanguageSwitchRewordsTheTips)
{
    QToolButton button;
    setupCommonButton(&button, 10);
    EXPECT_EQ(button.toolTip(), QStringLiteral("Undo"));
    BracketTranslator language;
    QCoreApplication::installTranslator(&language);
    setupCommonButton(&button, 10);
    // The button keeps the strings it was given, so the brackets are still there after the
    // translator has gone, and later tests get the usual texts.
    QCoreApplication::removeTranslator(&language);
    EXPECT_EQ(button.toolTip(), QStringLiteral("[Undo]"));
    EXPECT_EQ(button.statusTip(), QStringLiteral("[BTN_UNDO_HINT]"));
}
