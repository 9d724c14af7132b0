// The window's texts: languages, hint panels and the learning page.
#include "MainWindowFixture.h"

#include "app/SettingsGroup.h"
#include "gui/style/StyleScaling.h"
#include "gui/style/StyleServices.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/OptionsUI.h"
#include "mainwindow/PluginUITexts.h"
#include "platform/UrlOpener.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QTextBlock>
#include <QTextCodec>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <QUrl>

#include <set>
#include <utility>

using namespace Orvik;
using namespace MainWindowTest;

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initTextResources()
{
    // Makes the resource files known to Qt at run time. Until this has been called, the paths
    // under ":/translate" may not resolve.
    Q_INIT_RESOURCE(app_resources);
    Q_INIT_RESOURCE(product_resources);
}

namespace {

// The tag that opens a hint's title in the catalogues. hintForStyle looks for exactly this text,
// so a change in its spelling must be made in the catalogues as well.
const char kPlaceholder[] = "<FONT COLOR=\"#18115A\">";

// Every hint key the window shows, with its context.
const std::pair<const char*, const char*> kTextsHintKeys[] = {
    {"CommonText", "LoadImage_HINT"},
    {"CommonText", "SaveImage_HINT"},
    {"CommonText", "Print_HINT"},
    {"CommonText", "Help_HINT"},
    {"CommonText", "Info_HINT"},
    {"CommonText", "Apply_HINT"},
    {"CommonText", "BTN_OPTION_HINT"},
    {"CommonText", "BTN_UNDO_HINT"},
    {"CommonText", "BTN_REDO_HINT"},
    {"Orvik::DataView::Navigator", "NAVIGATOR_HINT"},
    {"PluginUIClass", "NAVIGATOR_HINT"},
    {"HistoryComponent", "HistoryComponent_Tree_HINT"},
    {"HistoryComponent", "HistoryComponent_HINT"},
    {"HistoryComponent", "HistoryComponent_btnFlipState_HINT"},
    {"HistoryComponent", "HistoryComponent_btnEndGroup_HINT"},
    {"HistoryComponent", "HistoryComponent_btnNewDoc_HINT"},
    {"HistoryComponent", "HistoryComponent_btnCheckpoint_HINT"},
    {"HistoryComponent", "HistoryComponent_btnDelete_HINT"},
    {"HistoryComponent", "HistoryComponent_btnCollapse_HINT"},
    {"HistoryComponent", "HistoryComponent_Thumbnail_HINT"},
    {"HistoryComponent", "HistoryComponent_InfoLabel_HINT"},
    {"Tools", "SMART_COMMAND_MENU_HINT"},
    {"DocumentTools", "HandTool_HINT"},
    {"DocumentTools", "ZoomTool_HINT"},
    {"DocumentTools", "RectangleSelectionTool_HINT"},
    {"DocumentTools", "EllipseSelectionTool_HINT"},
    {"DocumentTools", "FreelinesSelectionTool_HINT"},
    {"DocumentTools", "PolylinesSelectionTool_HINT"},
    {"PluginUIClass", "BTN_LOADPROJECT_HINT"},
    {"PluginUIClass", "BTN_SAVEPROJECT_HINT"},
    {"PluginUIClass", "btnChroma_HINT"},
    {"PluginUIClass", "btnRefine_HINT"},
    {"PluginUIClass", "btnBackground_HINT"},
    {"PluginUIClass", "BTN_LEARNING_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_QUICKBRUSH_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_MAGICBRUSH_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_BLURBRUSH_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_ERASERBRUSH_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_DESATURBRUSH_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_RESTOREBRUSH_HINT"},
    {"PluginUIClass", "MAINVIEW_HINT"},
    {"PluginUIClass", "COMPLEX_KEEPCOLORS_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_BLUEEYEDROP_HINT"},
    {"PluginUIClass", "COMPLEX_BTN_KEEPDELETE_HINT"},
    {"PluginUIClass", "COMPLEX_DROPCOLORS_HINT"},
    {"PluginUIClass", "BTN_COMPLEX_REDEYEDROP_HINT"},
    {"PluginUIClass", "COMPLEX_BTN_DROPDELETE_HINT"},
    {"PluginUIClass", "COMPLEX_BTN_LOADCOLORS_HINT"},
    {"PluginUIClass", "COMPLEX_BTN_SAVECOLORS_HINT"},
    {"PluginUIClass", "COMPLEX_TRANSITION_HINT"},
    {"PluginUIClass", "COMPLEX_WEIGHT_HINT"},
    {"PluginUIClass", "VIEWMODE_MENU_HINT"},
    {"PluginUIClass", "VIEWMODE_ALPHA_HINT"},
    {"PluginUIClass", "VIEWMODE_COLOR_HINT"},
    {"PluginUIClass", "VIEWMODE_MASK_HINT"},
    {"PluginUIClass", "VIEWMODE_TRIMAP_HINT"},
};

using TextsStyle = ScopedStyle;

// Every tooltip and status tip of the window and its actions.
QStringList textsOfWindow(PluginUI& window)
{
    // Lists the texts in the order of the window's children, so two snapshots can be compared
    // entry by entry. The object name in front shows which control differs.
    QStringList texts;
    for (QWidget* w : window.findChildren<QWidget*>())
        texts << w->objectName() + QLatin1Char('|') + w->toolTip() + QLatin1Char('|') + w->statusTip();
    for (QAction* a : window.findChildren<QAction*>())
        texts << a->text() + QLatin1Char('|') + a->statusTip();
    // The hint panel, the learning page and a label hold their text as content and not as a tip,
    // so they are added separately.
    texts << window.PLtextInfo->toHtml() << window.learningText->toHtml() << window.labelKeep->text();
    return texts;
}

} // namespace

TEST(PluginUITexts, HintTitleIsBlackOnlyUnderTheLightStyle)
{
    struct Case {
        const char* style;
        const char* colour;
    };
    // Holds the tag twice, so replacing only the first one fails the count of 2 below.
    const QString hint = QString::fromLatin1(kPlaceholder) + QStringLiteral("<b>Zoom</b></FONT><br><br>Body ") +
                         QString::fromLatin1(kPlaceholder) + QStringLiteral("x</FONT>");
    // Only the one light style gives black. The other styles, and an empty style name, give white.
    for (const Case& c : {Case{"ModernLightShadow", "black"}, Case{"ModernDarkShadow", "white"},
                          Case{"ModernMidShadow", "white"}, Case{"ModernGray", "white"}, Case{"", "white"}}) {
        const QString shown = MainWindow::hintForStyle(hint, QString::fromLatin1(c.style));
        EXPECT_EQ(shown.count(QStringLiteral("<FONT COLOR=\"%1\">").arg(QLatin1String(c.colour))), 2) << c.style;
        EXPECT_FALSE(shown.contains(QLatin1String("#18115A"))) << c.style;
    }
    // The rule is exact: another spelling of the colour stays as written.
    const QString lower = QStringLiteral("<font color=\"#18115a\">x</font>");
    EXPECT_EQ(MainWindow::hintForStyle(lower, QStringLiteral("ModernLightShadow")), lower);
}

TEST(PluginUITexts, LearningPageFollowsTheScale)
{
    // A small page with each thing the conversion touches: a font size, a cell width of 260 and
    // one of 32, a height of 24, both placeholder pictures, an ordinary picture and a link rule in
    // the style sheet.
    const QByteArray page = "<style>td { font-size: 11px; } a:link { color: white; }</style>"
                            "<table><tr><td width=\"260\">&bull; <a href=\"https://x.example/\">A</a></td>"
                            "<td width=\"32\"><img src=\"book.png\"></td></tr>"
                            "<tr><td height=\"24\"><img src=\"video.png\"><img src=\"e.png\"></td></tr></table>";
    struct Case {
        double scale;
        const char* expected[6];
    };
    const QString res = QStringLiteral("qrc:/translate/Translations/");
    // At scale 1 the cells already change from 260 to 256 and from 32 to 28. Scale 1.5 multiplies
    // those results: 256 gives 384, 28 gives 42 and 24 gives 36. Halves round up, so 11 gives 16.5
    // and then 17, and 29 gives 43.5 and then 44.
    for (const Case& c :
         {Case{1.0,
               {"font-size: 11px;", "width=\"256\"", "width=\"28\"", "height=\"24\">",
                "learn_book.svg\" width=\"29\" height=\"24\">", "learn_move.svg\" width=\"29\" height=\"24\">"}},
          Case{1.5,
               {"font-size: 17px;", "width=\"384\"", "width=\"42\"", "height=\"36\">",
                "learn_book.svg\" width=\"44\" height=\"36\">", "learn_move.svg\" width=\"44\" height=\"36\">"}}}) {
        const QString html = MainWindow::learningPageHtml(page, c.scale);
        for (const char* part : c.expected)
            EXPECT_TRUE(html.contains(QLatin1String(part))) << c.scale << " " << part << "\n" << html.toStdString();
        // An ordinary picture keeps its name and gets only the resource path in front, while the
        // placeholder pictures are replaced by scalable ones.
        EXPECT_TRUE(html.contains(res + QStringLiteral("e.png"))) << c.scale;
        // The link rule must be gone from the style sheet altogether.
        EXPECT_FALSE(html.contains(QLatin1String("a:link"))) << c.scale;
        EXPECT_FALSE(html.contains(QLatin1String("\"book.png\""))) << c.scale;
        // The pattern begins with the opening bracket, so only the opening tag can match, and the
        // sample page has one.
        EXPECT_EQ(html.count(QLatin1String("<table valign=\"middle\">")), 1) << c.scale;
    }
    // Without placeholders only "table" changes, inside words too.
    EXPECT_EQ(MainWindow::learningPageHtml("<p>two tables</p>", 1.5),
              QStringLiteral("<p>two table valign=\"middle\"s</p>"));
}

TEST(PluginUITexts, LearningPageIsDecodedByItsDeclaredCharset)
{
    // The last character lies outside Latin-1, so a page wrongly decoded as Latin-1 cannot pass by
    // chance.
    const QString text = QStringLiteral("Gr\u00FC\u00DFe \u65E5");
    QTextCodec* utf16 = QTextCodec::codecForName("UTF-16LE");
    struct Case {
        const char* name;
        QByteArray bytes;
        QString expected;
    };
    const Case cases[] = {
        {"meta utf-8", "<meta charset=\"utf-8\"><p>" + text.toUtf8() + "</p>", text},
        {"byte order mark", QByteArray("\xFF\xFE", 2) + utf16->fromUnicode(QStringLiteral("<p>") + text),
         text},
        // Undeclared bytes are Latin-1: the two UTF-8 bytes of ü read as two letters.
        {"none", "<p>" + QStringLiteral("Gr\u00FC").toUtf8() + "</p>", QStringLiteral("Gr\u00C3\u00BC")},
    };
    // Looks for the text inside the result, since the conversion may change the markup around it.
    for (const Case& c : cases)
        EXPECT_TRUE(MainWindow::learningPageHtml(c.bytes, 1.0).contains(c.expected)) << c.name;
}

TEST(PluginUITexts, LearningLinksOpenOnlyWebPages)
{
    QList<QUrl> opened;
    // Catches the addresses, so that no browser is started while the test runs.
    Platform::setUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    struct Case {
        const char* url;
        bool opens;
    };
    // Covers an upper-case scheme, which must still count as a web page, other schemes, a relative
    // name without a scheme, and an empty address. The return value has to say whether the link
    // was opened.
    for (const Case& c : {Case{"https://www.orvik-software.com/en/quillmere/howto/a.php", true},
                          Case{"HTTP://example.com/", true}, Case{"file:///etc/passwd", false},
                          Case{"javascript:alert(1)", false}, Case{"ftp://example.com/x", false},
                          Case{"howto_en.html", false}, Case{"", false}})
        EXPECT_EQ(MainWindow::openLearningLink(QUrl(QString::fromLatin1(c.url))), c.opens) << c.url;
    // Removed before the list it refers to goes out of scope.
    Platform::setUrlHandler({});
    // Only the two web addresses may have reached the handler. A refused link that was passed on
    // anyway would show up here.
    EXPECT_EQ(opened.size(), 2);
}

TEST(PluginUITexts, EveryHintKeyIsTranslatedInEveryCatalogue)
{
    initTextResources();
    QFile list(QStringLiteral(":/translate/Translations/lang.txt"));
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The codes are separated by spaces. They are trimmed again where they are used, because
    // splitting at spaces leaves a line break attached to a code.
    const QStringList codes = QString::fromLatin1(list.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Fixes the number of languages. If the list were cut short, the loop would otherwise test
    // fewer catalogues and still pass.
    ASSERT_EQ(codes.size(), 9);
    for (const QString& code : codes) {
        SCOPED_TRACE(code.trimmed().toStdString());
        QTranslator translator;
        ASSERT_TRUE(translator.load(QStringLiteral(":/translate/Translations/quillmere_%1.qm").arg(code.trimmed())));
        for (const auto& [context, key] : kTextsHintKeys) {
            // Asks this catalogue directly and not through the application. A missing key gives an
            // empty text, which fails both checks below.
            const QString text = translator.translate(context, key);
            EXPECT_TRUE(text.startsWith(QLatin1String(kPlaceholder))) << key;
            // The double break separates the hint's title from its body.
            EXPECT_TRUE(text.contains(QLatin1String("<br><br>"))) << key;
        }
        EXPECT_TRUE(translator.translate("PluginUI", "startTEXT").startsWith(QLatin1String(kPlaceholder)));
        // Each language needs its own learning page besides its catalogue.
        EXPECT_TRUE(QFile::exists(QStringLiteral(":/translate/Translations/howto_%1.html").arg(code.trimmed())));
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translate/Translations/book.png")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translate/Translations/video.png")));
}

TEST(PluginUITexts, WindowHintKeysAreAllInTheCatalogues)
{
    // With no translator the keys show through: each must be one the
    // catalogues carry, so no control's help is left untranslated.
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->setLang(QStringLiteral("en"));
    // Only the key names are kept, because a status tip does not say which context it came from.
    std::set<QString> known;
    for (const auto& pair : kTextsHintKeys)
        known.insert(QString::fromLatin1(pair.second));
    QStringList tips;
    for (QWidget* w : window->findChildren<QWidget*>())
        tips << w->statusTip();
    for (QAction* a : window->findChildren<QAction*>())
        tips << a->statusTip();
    int hints = 0;
    for (const QString& tip : tips) {
        // Status tips that are not hint keys are passed over; the suffix is what marks a key.
        if (!tip.endsWith(QLatin1String("_HINT")))
            continue;
        ++hints;
        EXPECT_TRUE(known.count(tip)) << tip.toStdString();
    }
    // A lower bound, so the test cannot pass just because the window set no hint keys at all.
    EXPECT_GE(hints, 30);
}

TEST(PluginUITexts, EmptyLanguageChangesNothingAndALanguageRelabels)
{
    initTextResources();
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    // Taken before any language is set, so the comparison shows that an empty code changes no
    // text.
    const QStringList before = textsOfWindow(*window);
    window->setLang(QString());
    EXPECT_EQ(textsOfWindow(*window), before);

    QTranslator german;
    ASSERT_TRUE(german.load(QStringLiteral(":/translate/Translations/quillmere_de.qm")));
    // The translator has to be installed before setLang, which looks the texts up while it runs.
    QCoreApplication::installTranslator(&german);
    window->setLang(QStringLiteral("de"));
    // The texts have been set by now and stay German, so the translator can go before other tests
    // would see it.
    QCoreApplication::removeTranslator(&german);
    EXPECT_TRUE(window->btnQuickBrush->statusTip().contains(QLatin1String("Schnellauswahl")));
    EXPECT_EQ(window->btnOrvikLoad->toolTip(), QStringLiteral("Projekt laden"));
    EXPECT_EQ(window->labelKeep->text(), QStringLiteral("Behaltene Farben"));
    EXPECT_TRUE(window->PLtextInfo->toPlainText().contains(QLatin1String("Willkommen")));
    // Both hint panels must show the same text, whichever of them is visible.
    EXPECT_EQ(window->PLtextInfo->toHtml(), window->PLtextInfo2->toHtml());
    // The placeholder colour must have been replaced. The search ignores case because the document
    // writes colours in lower case.
    EXPECT_FALSE(window->PLtextInfo->toHtml().contains(QLatin1String("18115A"), Qt::CaseInsensitive));
    EXPECT_TRUE(window->learningText->toPlainText().contains(QLatin1String("Freistellung")));
    EXPECT_TRUE(window->learningText->toHtml().contains(QLatin1String("learn_book.svg")));

    // A language without a learning file keeps the page it had.
    const QString page = window->learningText->toHtml();
    window->setLang(QStringLiteral("xx"));
    EXPECT_EQ(window->learningText->toHtml(), page);
}

TEST(PluginUITexts, LearningPageInTheWindowAtScaleOneAndAHalf)
{
    initTextResources();
    // The scale must be in force before setLang builds the page. Declared before the window, the
    // style also outlives it.
    TextsStyle style("ModernDarkShadow", 1.5);
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->setLang(QStringLiteral("en"));
    const QString html = window->learningText->toHtml();
    // The same values as in the direct conversion at 1.5 (256 * 1.5 = 384), read back here from
    // the browser's document to show that they survive being loaded into it.
    EXPECT_TRUE(html.contains(QLatin1String("width=\"384\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("width=\"42\"")));
    EXPECT_TRUE(html.contains(QLatin1String("width=\"44\" height=\"36\"")));
    // With both settings off the browser does not follow links itself; a click is only reported,
    // and the window decides what to open.
    EXPECT_FALSE(window->learningText->openLinks());
    EXPECT_FALSE(window->learningText->openExternalLinks());
}

TEST(PluginUITexts, AcceptedOptionsWithAnotherScaleRedrawTheLearningPage)
{
    initTextResources();
    TextsStyle style("ModernDarkShadow", 1.0);
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->setLang(QStringLiteral("en"));
    window->show();
    // The options dialog does not open while the window is busy, so the test waits before it
    // presses the button.
    ASSERT_TRUE(waitInteractive(*window));
    // The width at scale 1, so that 384 further down can only come from the change of scale.
    ASSERT_TRUE(window->learningText->toHtml().contains(QLatin1String("width=\"256\"")));
    bool seen = false;
    // Runs inside the modal dialog's event loop, because the click on the options button does not
    // return before the dialog is closed.
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<OptionsUI*>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        const int index = dialog->scaleCombo->findData(1.5);
        ASSERT_GE(index, 0);
        dialog->scaleCombo->setCurrentIndex(index);
        // Set after the checks above, so it also tells that the scale was found and chosen.
        seen = true;
        dialog->btnOk->click();
    });
    window->btnOption->click();
    ASSERT_TRUE(seen);
    EXPECT_DOUBLE_EQ(Style::scale(), 1.5);
    // setLang is not called again, so the window must have rebuilt the page itself after the
    // dialog was accepted.
    const QString html = window->learningText->toHtml();
    EXPECT_TRUE(html.contains(QLatin1String("width=\"384\""))) << html.toStdString();
    EXPECT_TRUE(html.contains(QLatin1String("width=\"44\" height=\"36\"")));
    window->close();
}

TEST(PluginUITexts, StatusTipFillsBothPanelsInTheStyleColour)
{
    struct Case {
        const char* style;
        const char* colour;
    };
    for (const Case& c : {Case{"ModernLightShadow", "#000000"}, Case{"ModernDarkShadow", "#ffffff"}}) {
        SCOPED_TRACE(c.style);
        // Set up in each pass before the window is created, so that each window starts under the
        // style being tested.
        TextsStyle style(c.style, 1.0);
        FakeHost host;
        std::uint16_t code = 0;
        std::unique_ptr<PluginUI> window = host.open(&code);
        QStatusTipEvent tip(QString::fromLatin1(kPlaceholder) + QStringLiteral("<b>Zoom</b></FONT><br><br>Body"));
        // Sent to a control, the tip reaches the window, which shows it.
        EXPECT_TRUE(QApplication::sendEvent(window->btnZoomTool, &tip));
        const QString shown = window->PLtextInfo->toHtml();
        // The document turns the colour names black and white into hex values, so those are what
        // the test looks for.
        EXPECT_TRUE(shown.contains(QLatin1String(c.colour))) << shown.toStdString();
        EXPECT_EQ(window->PLtextInfo2->toHtml(), shown);
        // Leaving the control (an empty tip) keeps the hint.
        QStatusTipEvent leave{QString()};
        QApplication::sendEvent(window->btnZoomTool, &leave);
        EXPECT_EQ(window->PLtextInfo->toHtml(), shown);
    }
}

TEST(PluginUITexts, ShowHintsPlacesThePanels)
{
    struct Case {
        const char* value; // null: not set
        bool right;
        bool below;
    };
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    // The same window goes through all the values, so each placement must undo the previous one.
    // The match is exact: "Left" hides both panels, while an absent value works like "right".
    for (const Case& c : {Case{"left", false, true}, Case{"right", true, false}, Case{"hide", false, false},
                          Case{"Left", false, false}, Case{nullptr, true, false}}) {
        SCOPED_TRACE(c.value ? c.value : "(unset)");
        {
            // The block closes the settings group before the window reads the value.
            const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings();
            ASSERT_TRUE(root);
            if (c.value)
                root->setValue(QStringLiteral("showHints"), QString::fromLatin1(c.value));
            else
                root->remove(QStringLiteral("showHints"));
        }
        window->applyHintsPlacement();
        // Asks isHidden and not isVisible, because the window itself is not shown here and
        // isVisible would be false for each of its children.
        EXPECT_EQ(!window->PLtextInfo->isHidden(), c.right);
        EXPECT_EQ(!window->PLtextInfo2->isHidden(), c.below);
        // The separator line belongs to the lower panel and has to come and go with it.
        EXPECT_EQ(!window->line_12->isHidden(), c.below);
    }
}

TEST(PluginUITexts, LearningPageOpensAndReturnsToThePreviousPage)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    QWidget* first = window->stackedRight->currentWidget();
    // The test needs a start page other than the learning page, or a return to it could not be
    // told from staying.
    ASSERT_NE(first, window->pageLearning);
    window->showLearning(false); // nothing remembered: nothing happens
    EXPECT_EQ(window->stackedRight->currentWidget(), first);
    window->showLearning(true);
    EXPECT_EQ(window->stackedRight->currentWidget(), window->pageLearning);
    window->showLearning(true); // already there: the memory stays
    // If the second opening had remembered the learning page as the previous one, this call would
    // stay on it and not return to the first page.
    window->showLearning(false);
    EXPECT_EQ(window->stackedRight->currentWidget(), first);

    // The checkable button opens the page; the page's close button closes
    // it and unchecks the button.
    window->btnLearning->click();
    EXPECT_EQ(window->stackedRight->currentWidget(), window->pageLearning);
    window->btnLearnClose->click();
    EXPECT_EQ(window->stackedRight->currentWidget(), first);
    EXPECT_FALSE(window->btnLearning->isChecked());
    // Two clicks in a row check and uncheck the button, so it also closes the page without the
    // page's own close button.
    window->btnLearning->click();
    window->btnLearning->click();
    EXPECT_EQ(window->stackedRight->currentWidget(), first);
}

TEST(PluginUITexts, AClickOnALearningLinkOpensItsWebPage)
{
    initTextResources();
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->setLang(QStringLiteral("en"));
    window->show();
    ASSERT_TRUE(waitInteractive(*window));
    window->showLearning(true);
    QTextBrowser* page = window->learningText;
    // The click needs real positions on screen, so the window must be exposed and the page laid
    // out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));

    // The first link of the page, where it is drawn.
    QString href;
    QTextCursor cursor(page->document());
    // Goes through the blocks and, within each, the runs of equal format until the first link is
    // found. A filled href ends the outer loop.
    for (QTextBlock block = page->document()->begin(); block.isValid() && href.isEmpty(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (fragment.charFormat().isAnchor() && fragment.length() > 1) {
                href = fragment.charFormat().anchorHref();
                // One character into the link, so that the cursor stands between two of its
                // letters and a click there hits the link and not its edge. That is why links of a
                // single character are passed over.
                cursor.setPosition(fragment.position() + 1);
                break;
            }
        }
    }
    // Also stops the test when the page holds no link, since href is then empty.
    ASSERT_TRUE(href.startsWith(QLatin1String("https://"))) << href.toStdString();
    page->setTextCursor(cursor);
    page->ensureCursorVisible();
    // Must follow the scrolling, because cursorRect is given in coordinates of the visible part of
    // the page.
    const QPoint at = page->cursorRect(cursor).center();

    QList<QUrl> opened;
    Platform::setUrlHandler([&opened](const QUrl& url) {
        opened << url;
        return true;
    });
    // Sent to the viewport, which receives the browser's mouse events and whose coordinates the
    // position is in.
    QTest::mouseClick(page->viewport(), Qt::LeftButton, {}, at);
    Platform::setUrlHandler({});
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(href));
    // The page itself stays: the browser follows no link.
    EXPECT_EQ(window->stackedRight->currentWidget(), window->pageLearning);
}
