/*
 * Exercises the one application object that the test program builds before any test runs: its
 * start-up state, languages, embedded resources, style scale, choice of dialog parent, opened
 * files and network state. The tests share that object and its stores, so whatever one changes,
 * such as a forced language or the scale, it has to put back for the next. A listener selects "es"
 * before each test of this suite, which is the language the start-up test expects to find. The
 * start-up order is read from the log that the hook wrappers filled while the constructor ran.
 */
#include "AppTestMain.h"

#include "app/ApplicationSettings.h"
#include "app/OrvikApplication.h"
#include "app/ProductInfo.h"
#include "gui/FileOptionsDialog.h"
#include "gui/style/OrvikStyle.h"
#include "gui/style/StyleScaling.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QFile>
#include <QFileOpenEvent>
#include <QImage>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryFile>
#include <QTranslator>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Throws when there is no application, so a test fails with a message instead of dereferencing
// null.
OrvikApplication& app()
{
    OrvikApplication* a = OrvikApplication::instance();
    if (!a)
        throw std::logic_error("no OrvikApplication");
    return *a;
}

// Reads the stored value itself rather than language(), so a test can tell what the next start
// would find from what is in use now.
QString storedLangNo()
{
    return app().appSettings().store().value(QStringLiteral("LangNo")).toString();
}

// Sets or clears "ForceLang" in the machine store and re-reads the language list.
void forceLanguage(const QString& code)
{
    {
        // The inner block syncs and releases the machine store before initLanguageList reads the
        // setting again. Without that order the application could still see the old value.
        const auto machine = Orvik::Platform::openRegistryStore(
            Orvik::Platform::RegistryScope::Machine, Orvik::ProductInfo::vendorName(),
            Orvik::ProductInfo::builtinProductName());
        // Lifting the lock removes the key rather than storing an empty string, so the store ends
        // up as if no language had ever been forced.
        if (code.isEmpty())
            machine->remove(QStringLiteral("ForceLang"));
        else
            machine->setValue(QStringLiteral("ForceLang"), code);
        machine->sync();
    }
    app().initLanguageList();
}

} // namespace

TEST(OrvikApplication, StartupOrderAndState)
{
    const QStringList log = startupHookLog();
    // The size is asserted, not just expected, because the lines below index the log. The text
    // shown on failure is the whole log, one call per line.
    ASSERT_EQ(log.size(), 5) << log.join(QLatin1Char('\n')).toStdString();
    // Resources before the language is chosen; the style after it, resolved
    // before creation, its automatic scale before it is applied.
    EXPECT_EQ(log[0], QStringLiteral("initLibraryResources lang="));
    // The stored language number 3 was installed as "es" before the style was made.
    EXPECT_EQ(log[1], QStringLiteral("resolveStyleName lang=es"));
    EXPECT_EQ(log[2], QStringLiteral("createStyle ModernMidShadow lang=es"));
    EXPECT_TRUE(log[3].startsWith(QStringLiteral("autoScale ")));
    EXPECT_TRUE(log[4].startsWith(QStringLiteral("applyStyleScale ")));

    EXPECT_EQ(QCoreApplication::organizationName(), QStringLiteral("ORVIK"));
    EXPECT_EQ(QCoreApplication::applicationName(), QStringLiteral("Quillmere"));
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_EQ(app().languageList(), QStringLiteral("en de fr es it pt jp cn ru")); // from lang.txt
    EXPECT_EQ(app().property("language").toString(), app().language());
    EXPECT_EQ(app().language(), QStringLiteral("es"));
    // The program stored "3" before building the application, so finding "es" here shows that the
    // old form was converted in the store too.
    EXPECT_EQ(storedLangNo(), QStringLiteral("es")); // the number is rewritten as a code

    // The stored "MidStyle" was installed as its Modern successor, with its
    // palette, at the stored scale (the test desktop allows up to 2).
    auto* style = qobject_cast<Orvik::Style::OrvikStyle*>(QApplication::style());
    // A style of another class makes the cast null, and the checks below would then dereference
    // it, so the test stops here.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->objectName(), QStringLiteral("ModernMidShadow"));
    EXPECT_EQ(app().styleScale(), 1.5);
    EXPECT_EQ(app().styleScale(), style->scaleFactor());
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(65, 65, 65));
    EXPECT_EQ(QApplication::font().pixelSize(), 18);
    // The whole command line, as the process was started.
    ASSERT_FALSE(app().commandArguments().isEmpty());
    EXPECT_EQ(app().commandArguments().first(), QCoreApplication::arguments().first());
}

TEST(OrvikApplication, SwitchLanguageTable)
{
    // The listener has already selected "es", yet the test counts a signal for "3" as well. The
    // three expected signals belong to "3", "xx" and "SP", and index 2 is the last of them.
    QSignalSpy changed(&app(), &OrvikApplication::languageChanged);
    app().switchLanguage(QStringLiteral("3"));
    EXPECT_EQ(app().language(), QStringLiteral("es"));
    EXPECT_EQ(storedLangNo(), QStringLiteral("es"));

    app().switchLanguage(QStringLiteral("xx"));
    // An unknown code falls back to English instead of keeping the language in use, which was
    // "es".
    EXPECT_EQ(app().language(), QStringLiteral("en"));
    app().switchLanguage(QStringLiteral("SP"));
    EXPECT_EQ(app().language(), QStringLiteral("es"));
    ASSERT_EQ(changed.count(), 3);
    EXPECT_EQ(changed[2][0].toString(), QStringLiteral("es"));

    // The current code again changes nothing and emits nothing.
    app().switchLanguage(QStringLiteral("es"));
    EXPECT_EQ(changed.count(), 3);
}

TEST(OrvikApplication, TheProductsPicturesAreEmbedded)
{
    // An empty size is an invalid QSize, so for the two SVG entries only the existence of the file
    // is checked; their pictures have no fixed pixel size to compare.
    const struct {
        const char* path;
        QSize size;
    } pictures[] = {
        {":/images/Resources/about.png", {480, 240}},
        {":/images/Resources/product_name.png", {240, 48}},
        {":/png/Resources/click_me-normal.png", {120, 32}},
        {":/png/Resources/click_me-normal-hovered.png", {120, 32}},
        {":/png/Resources/click_me-normal-clicked.png", {120, 32}},
        {":/cursors/Resources/EyeDropInner_32x32.png", {32, 32}},
        {":/translate/Translations/e.png", {1, 1}},
        {":/translate/Translations/video.png", {29, 24}},
        {":/translate/Translations/learn_move.svg", {}},
        {":/translate/Translations/learn_book.svg", {}},
    };
    for (const auto& p : pictures) {
        const QString path = QLatin1String(p.path);
        ASSERT_TRUE(QFile::exists(path)) << p.path;
        if (p.size.isValid()) {
            EXPECT_EQ(QImage(path).size(), p.size) << p.path;
        }
    }
    // The splash is WebP, whose reader is a plug-in the machine may lack: check its header.
    QFile splash(QStringLiteral(":/images/Resources/product_splash.webp"));
    ASSERT_TRUE(splash.open(QIODevice::ReadOnly));
    const QByteArray head = splash.read(16);
    // A WebP file starts with "RIFF" in bytes 0 to 3, a length in bytes 4 to 7 and "WEBP" in bytes
    // 8 to 11, so the 16 bytes read cover the whole signature.
    EXPECT_TRUE(head.startsWith("RIFF") && head.mid(8, 4) == "WEBP");

    // The application icon has every size the product carries, each file square.
    const QList<QSize> sizes = app().windowIcon().availableSizes();
    for (int side : {16, 24, 32, 48, 64, 96, 128, 256, 512}) {
        // One arg() call fills both places, so 16 gives "Quillmere_16x16.png".
        const QString path = QStringLiteral(":/appicon/Resources/Quillmere_%1x%1.png").arg(side);
        EXPECT_EQ(QImage(path).size(), QSize(side, side)) << path.toStdString();
        EXPECT_TRUE(sizes.contains(QSize(side, side))) << side;
    }
    // Together with the loop this rules out extra sizes: a tenth one would pass the checks above
    // but fail here.
    EXPECT_EQ(sizes.size(), 9);
}

TEST(OrvikApplication, TranslationsAreEmbeddedAndInstalled)
{
    for (const char* code : {"cn", "de", "en", "es", "fr", "it", "jp", "pt", "ru"}) {
        for (const char* prefix : {"quillmere_", "orviklib_"}) {
            const QString file = QStringLiteral(":/translate/Translations/") + QLatin1String(prefix) +
                                 QLatin1String(code) + QStringLiteral(".qm");
            // This translator is only loaded, never installed, so trying all 18 catalogues leaves
            // the language of the application alone.
            QTranslator t;
            EXPECT_TRUE(t.load(file)) << file.toStdString();
        }
    }
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/translate/Translations/qt_en.qm")));
    if (!QFile::exists(QStringLiteral(":/translate/Translations/qt_de.qm")))
        GTEST_SKIP() << "the system has no German toolkit translation";
    // The text belongs to the toolkit's own catalogue, so it shows that switching installs that
    // one as well as the product's. Going back to English must also take the German text away
    // again.
    app().switchLanguage(QStringLiteral("de"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Ja"));
    app().switchLanguage(QStringLiteral("en"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "&Yes"), QStringLiteral("&Yes"));
}

TEST(OrvikApplication, ForcedLanguageWinsAndLocksTheCombo)
{
    // The code is stored in capitals on purpose: the application has to report it in lower case
    // and reduce the language list to this single entry.
    forceLanguage(QStringLiteral("DE"));
    EXPECT_EQ(app().forcedLanguage(), QStringLiteral("de"));
    EXPECT_EQ(app().languageList(), QStringLiteral("de"));
    app().switchLanguage(QStringLiteral("fr"));
    EXPECT_EQ(app().language(), QStringLiteral("de"));
    // The lock holds for a language given by number just as for one given by code.
    app().switchLanguage(QStringLiteral("2"));
    EXPECT_EQ(app().language(), QStringLiteral("de"));

    QComboBox combo;
    app().fillLanguageCombo(&combo);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("Deutsch"));
    EXPECT_FALSE(combo.isEnabled());

    // The forced language lives in the machine store that the other tests also use, so it has to
    // be cleared here. The rest of the test then shows that switching works again.
    forceLanguage(QString());
    EXPECT_TRUE(app().forcedLanguage().isEmpty());
    app().switchLanguage(QStringLiteral("cn"));
    EXPECT_EQ(app().language(), QStringLiteral("cn"));
    app().fillLanguageCombo(&combo);
    // The same combo is filled a second time. Nine entries rather than ten show that the old
    // "Deutsch" entry was dropped first, and the combo has to be enabled again too.
    ASSERT_EQ(combo.count(), 9);
    EXPECT_EQ(combo.itemText(0), QStringLiteral("English"));
    EXPECT_EQ(combo.itemData(combo.currentIndex()).toString(), QStringLiteral("cn"));
    EXPECT_TRUE(combo.isEnabled());
}

TEST(OrvikApplication, StyleScaleEmitsOnlyOnChange)
{
    QSignalSpy spy(&app(), &OrvikApplication::styleScaleChanged);
    // Two values are saved because the application's figure and the scale installed in the style
    // can be changed separately, as the setStyleScale calls below do.
    const double current = app().styleScale();
    const double installed = Orvik::Style::scale();
    app().setStyleScale(current);
    EXPECT_EQ(spy.count(), 0);
    app().setStyleScale(current + 0.5);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy[0][0].toDouble(), current + 0.5);

    // Installing a scale reports to the application and emits styleChanged.
    QSignalSpy styleSpy(&app(), &OrvikApplication::styleChanged);
    Orvik::Style::setScale(QApplication::style(), 1.25);
    EXPECT_EQ(app().styleScale(), 1.25);
    EXPECT_EQ(styleSpy.count(), 1);
    Orvik::Style::setScale(QApplication::style(), 100.0);
    // A request of 100 is far above the limit, so it has to be cut to the maximum instead of being
    // refused or taken as it is.
    EXPECT_EQ(app().styleScale(), Orvik::Style::maxScale());
    // The scale the application started with, for the tests after this one.
    Orvik::Style::setScale(QApplication::style(), installed);
    // Installing a scale also writes the application's figure, so that figure is restored last; in
    // the other order it could be overwritten.
    app().setStyleScale(current);
}

TEST(OrvikApplication, DialogParentIsTheWidestOrTallestVisibleWindow)
{
    // This needs every earlier test to have closed its windows: with nothing visible there is no
    // parent to offer.
    EXPECT_EQ(OrvikApplication::find_dialog_parent(), nullptr);
    struct Case {
        std::vector<QSize> sizes;
        int expected;
    };
    // In the first case the third window (700 wide) is wider than the chosen second one (600) but
    // not wider than the first (800), and the second has to stay chosen. In the last case the
    // later window is smaller both ways, so the first one stays.
    const Case cases[] = {
        {{{800, 600}, {600, 900}, {700, 500}}, 1}, // taller than the first
        {{{800, 600}, {900, 500}}, 1},             // wider
        {{{800, 600}, {700, 500}}, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::unique_ptr<QWidget>> windows;
        QList<QWidget*> order;
        for (const QSize& s : c.sizes) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->resize(s);
            windows.back()->show();
            order << windows.back().get();
        }
        // Larger than all the others and put first in the list, this window would win if
        // visibility were not checked.
        QWidget hidden;
        hidden.resize(2000, 2000);
        order.prepend(&hidden);
        EXPECT_EQ(OrvikApplication::find_dialog_parent(order), windows[size_t(c.expected)].get());
        // The application's own list holds the same widgets.
        EXPECT_NE(OrvikApplication::find_dialog_parent(), nullptr);
    }
}

TEST(OrvikApplication, DialogParentIsNeverTheShadowOfAFramelessDialog)
{
    {
        QWidget main;
        main.resize(400, 300);
        main.show();
        Orvik::GUI::FileOptionsDialog dialog(&main, Orvik::GUI::FileOptionsDialog::DefaultOptions);
        dialog.resize(500, 200);
        dialog.show();
        QCoreApplication::processEvents();
        QWidget* shadow = dialog.shadow();
        // These checks make sure the trap is real: if the shadow were hidden, not a window of its
        // own or no wider than the dialog, the choice below would prove nothing.
        ASSERT_TRUE(shadow && shadow->isVisible() && shadow->isWindow());
        ASSERT_GT(shadow->width(), dialog.width());
        // The shadow comes before its dialog and is wider than it: the dialog is chosen all the same.
        EXPECT_EQ(OrvikApplication::find_dialog_parent({&main, shadow, &dialog}), &dialog);
        EXPECT_NE(OrvikApplication::find_dialog_parent(), shadow);
    }
    // The dialog hands its shadow over for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(OrvikApplication, FileOpenRequestsAreKeptOnlyForExistingFiles)
{
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    // Requests stay in the list, so the test compares with the count at its start rather than with
    // zero.
    const int before = app().pendingFiles().size();
    QFileOpenEvent missing(QStringLiteral("/nonexistent/file.png"));
    QCoreApplication::sendEvent(&app(), &missing);
    EXPECT_EQ(app().pendingFiles().size(), before);
    QFileOpenEvent existing(file.fileName());
    QCoreApplication::sendEvent(&app(), &existing);
    ASSERT_EQ(app().pendingFiles().size(), before + 1);
    EXPECT_EQ(app().pendingFiles().last(), file.fileName());
}

TEST(OrvikApplication, NetworkBecomesReady)
{
    if (app().noInternet())
        GTEST_SKIP();
    // The state is asked first because a signal sent before the spy existed would never arrive,
    // and the wait would run its full 60 seconds.
    if (!app().networkIsReady()) {
        QSignalSpy ready(&app(), &OrvikApplication::networkReady);
        EXPECT_TRUE(ready.wait(60000));
    }
    EXPECT_TRUE(app().networkIsReady());
}

TEST(OrvikApplication, IconFileSizes)
{
    const QString base = QStringLiteral("Quillmere");
    // The base name is matched without regard to case. The names skipped below fail for one reason
    // each: sides that differ, a side that is no number, a missing second side, another base name
    // and no size at all.
    EXPECT_EQ(OrvikApplication::iconFileSize(QStringLiteral("Quillmere_16x16.png"), base), QSize(16, 16));
    EXPECT_EQ(OrvikApplication::iconFileSize(QStringLiteral("quillmere_512x512.png"), base), QSize(512, 512));
    for (const char* skipped : {"Quillmere_16x24.png", "Quillmere_ax16.png", "Quillmere_16.png",
                                "Other_16x16.png", "Quillmere_x.png"})
        EXPECT_FALSE(OrvikApplication::iconFileSize(QString::fromLatin1(skipped), base).isValid()) << skipped;
}
