// The window's help, web-page and About actions: which address each opens.
#include "MainWindowFixture.h"

#include "app/Locations.h"
#include "app/ProductInfo.h"
#include "app/TestInstallFolder.h"
#include "app/TestRoot.h"
#include "mainwindow/ActionSet.h"
#include "platform/Registry.h"
#include "platform/UrlOpener.h"

#include <QDir>
#include <QFile>
#include <QToolButton>
#include <QTemporaryDir>
#include <QUrl>

using namespace Orvik;
using namespace MainWindowTest;

namespace {

// Records the addresses the desktop would have opened; a failing desktop
// records them and opens none.
class HelpOpenedUrls {
public:
    // The handler captures this object and the answer to give: each address is recorded first,
    // then reported as opened or not. It stays installed for as long as the object lives.
    explicit HelpOpenedUrls(bool opens = true)
    {
        Platform::setUrlHandler([this, opens](const QUrl& url) {
            urls << url;
            return opens;
        });
    }
    // Takes the handler out before the list goes away, as a later call would otherwise write into
    // a destroyed object.
    ~HelpOpenedUrls() { Platform::setUrlHandler({}); }
    // A copy would not be known to the handler, which keeps writing to the first object, yet the
    // copy's destructor would remove that handler.
    HelpOpenedUrls(const HelpOpenedUrls&) = delete;
    HelpOpenedUrls& operator=(const HelpOpenedUrls&) = delete;

    QList<QUrl> urls;
};

// The installation's help folder (in the test program's installation
// folder), made for the test and emptied after it.
class HelpTestFolder {
public:
    // With no help folder configured, value(0) gives an empty path instead of failing, so a test
    // that depends on the folder can check the path first.
    HelpTestFolder()
    {
        path = Locations::dirs(Locations::Kind::Help).value(0);
        QDir().mkpath(path);
    }
    // Removes just the files named in the list; the folder itself stays, along with anything the
    // test did not add.
    ~HelpTestFolder()
    {
        for (const QString& name : written)
            QFile::remove(path + QLatin1Char('/') + name);
    }
    // Makes an empty file, which is enough where only the presence of a page decides which address
    // is chosen.
    void add(const QString& name)
    {
        QFile file(path + QLatin1Char('/') + name);
        file.open(QIODevice::WriteOnly);
        written << name;
    }
    // A page as the build ships it beside the worker.
    void addShipped(const QString& name)
    {
        // QFile::copy does not overwrite, so a page left under this name would make the copy fail.
        QFile::remove(path + QLatin1Char('/') + name);
        // A failed ASSERT leaves only this helper, not the calling test, and the name is then not
        // listed for removal.
        ASSERT_TRUE(QFile::copy(shippedHelp() + name, path + QLatin1Char('/') + name));
        written << name;
    }
    // Read from the environment at each call. The variable has to name the build's output folder,
    // or the pages are looked for under /Help/ at the root.
    static QString shippedHelp() { return qEnvironmentVariable("ORVIK_BIN_DIR") + QStringLiteral("/Help/"); }

    QString path;
    QStringList written;
};

// The language code takes the place of %1, so each language has its own tutorial address.
const QString kHelpTutorial = QStringLiteral("https://www.orvik-software.com/%1/quillmere-tutorial/howwork/index.php");

} // namespace

TEST(HelpActions, HelpOpensTheLanguagesPageTheCommonPageOrTheTutorial)
{
    // Declared before the help folder and therefore destroyed after it, so the test root is still
    // in place while the pages are removed.
    ScopedTestRoot root;
    // The page in the asked language wins over index.html, which serves when there is no such
    // page. A page in another language is no substitute: "fr" with only index_de.html goes to the
    // French tutorial online.
    const struct {
        const char* language;
        QStringList files;
        QString page; // empty: the online tutorial
    } cases[] = {
        {"de", {QStringLiteral("index.html")}, QStringLiteral("index.html")},
        {"de", {QStringLiteral("index.html"), QStringLiteral("index_de.html")}, QStringLiteral("index_de.html")},
        {"fr", {QStringLiteral("index_de.html")}, QString()},
        {"de", {}, QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language + (" " + c.files.join(QLatin1Char(',')).toStdString()));
        // A new folder object for each case, so its destructor clears the pages before the next
        // one. An index_de.html left from the third case would be picked in the fourth, which
        // expects the online tutorial.
        HelpTestFolder help;
        ASSERT_FALSE(help.path.isEmpty());
        for (const QString& file : c.files)
            help.add(file);
        const QUrl url = TActionSet::helpUrl(QLatin1String(c.language));
        if (c.page.isEmpty())
            EXPECT_EQ(url, QUrl(kHelpTutorial.arg(QLatin1String(c.language))));
        else
            EXPECT_EQ(url, QUrl::fromLocalFile(help.path + QLatin1Char('/') + c.page));
    }
}

TEST(HelpActions, WindowButtonsOpenTheirPagesInEnglishOutsideTheProgramsApplication)
{
    ScopedTestRoot root;
    HelpTestFolder help;
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // Installed only once the window is shown, so the list holds just the addresses from the three
    // actions below.
    HelpOpenedUrls opened;
    // No page was added to the help folder, so Help has to fall back to the online tutorial.
    window->btnHelp->click();
    window->btnLink->click();
    window->actionSet().visitSite();
    // An ASSERT, because the lines below index into the list and would run past its end if an
    // address were missing.
    ASSERT_EQ(opened.urls.size(), 3);
    EXPECT_EQ(opened.urls[0], QUrl(kHelpTutorial.arg(QStringLiteral("en"))));
    // Compares only the host and the start of the path, which leaves the rest of the address free
    // to change.
    EXPECT_EQ(opened.urls[1].host(), QStringLiteral("www.orvik-software.com"));
    EXPECT_TRUE(opened.urls[1].path().startsWith(QStringLiteral("/en/quillmere")));
    EXPECT_EQ(opened.urls[2], QUrl(QStringLiteral("https://www.orvik-software.com/?utm_source=8bf")));
    for (const QUrl& url : opened.urls)
        EXPECT_EQ(url.scheme(), QStringLiteral("https"));
    window->close();
}

TEST(HelpActions, AboutBoxNamesTheProductAndVersion)
{
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.open(&code);
    window->actionSet().aboutAction()->trigger();
    ASSERT_EQ(host.boxes.size(), 1u);
    EXPECT_TRUE(host.boxes[0].title.contains(QStringLiteral("Quillmere")));
    EXPECT_TRUE(host.boxes[0].text.contains(ProductInfo::fullVersion()));
}

TEST(HelpActions, EveryLanguageHasItsOfflinePage)
{
    // Each page in its language, under the names its interface gives the tools and buttons.
    const std::pair<const char*, std::vector<const char*>> pages[] = {
        {"en", {"Quick Selection", "Magic Brush", "Keep and drop colours", "Chroma Key", "Refine Edges", "<b>Apply</b>"}},
        {"de", {"Schnellauswahl", "Zauberpinsel", "Behaltene und entfernte Farben", "Chroma Key", "Kanten verfeinern",
                "<b>Anwenden</b>"}},
        {"fr", {"Sélection rapide", "Pinceau magique", "Couleurs à garder et à retirer", "Incrustation",
                "Affiner les bords", "<b>Appliquer</b>"}},
        {"es", {"Selección rápida", "Pincel mágico", "Colores a conservar y a eliminar", "Croma", "Refinar bordes",
                "<b>Aplicar</b>"}},
        {"it", {"Selezione rapida", "Pennello magico", "Colori da mantenere e da rimuovere", "Chroma Key",
                "Rifinisci bordi", "<b>Applica</b>"}},
        {"pt", {"Seleção rápida", "Pincel mágico", "Cores a manter e a remover", "Chroma Key", "Refinar contornos",
                "<b>Aplicar</b>"}},
        {"jp", {"クイック選択", "マジックブラシ", "残す色と消す色", "クロマキー", "境界線を調整", "<b>適用</b>"}},
        {"cn", {"快速选择", "魔术画笔", "保留颜色和删除颜色", "色度键", "调整边缘", "<b>应用</b>"}},
        {"ru", {"Быстрое выделение", "Волшебная кисть", "Оставляемые и удаляемые цвета", "Хромакей", "Уточнить края",
                "<b>Применить</b>"}},
    };
    for (const auto& [code, topics] : pages) {
        // Looks in the build's own help folder, not the installation folder the other tests fill,
        // so the pages checked are the ones shipped.
        QFile page(HelpTestFolder::shippedHelp() + QStringLiteral("index_%1.html").arg(QLatin1String(code)));
        // A page that cannot be opened ends the whole test, so later languages go unchecked; a
        // missing topic below is reported and the loop goes on.
        ASSERT_TRUE(page.open(QIODevice::ReadOnly)) << page.fileName().toStdString();
        // The search runs over the raw HTML, with case and tags counting. A page must be stored as
        // UTF-8 and spell accented letters directly, since an entity such as &eacute; would not
        // match.
        const QString text = QString::fromUtf8(page.readAll());
        for (const char* topic : topics)
            EXPECT_TRUE(text.contains(QString::fromUtf8(topic))) << code << ": " << topic;
    }
}

TEST(HelpActions, HelpOpensTheLocalPageOrShowsItsAddress)
{
    ScopedTestRoot root;
    HelpTestFolder help;
    // The window asks for help in English here, so this is the page that keeps it from going
    // online.
    help.addShipped(QStringLiteral("index_en.html"));
    const QUrl local = QUrl::fromLocalFile(help.path + QStringLiteral("/index_en.html"));
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    // Both passes hand the same local address to the desktop. Only the desktop's answer differs,
    // and a refusal must bring up a box with the address in it.
    for (const bool desktopOpens : {true, false}) {
        SCOPED_TRACE(desktopOpens ? "the desktop opens it" : "no browser");
        // The host outlives both passes, so boxes from an earlier one must not be counted again.
        host.boxes.clear();
        HelpOpenedUrls opened(desktopOpens);
        window->btnHelp->click();
        ASSERT_EQ(opened.urls.size(), 1);
        EXPECT_EQ(opened.urls[0], local);
        if (desktopOpens) {
            EXPECT_TRUE(host.boxes.empty());
        } else {
            ASSERT_EQ(host.boxes.size(), 1u); // answered by the fake host
            EXPECT_TRUE(host.boxes[0].text.contains(local.toString()));
        }
    }
    window->close();
}

TEST(HelpActions, AnOpenerThatFindsNoBrowserLeavesTheAddressInABox)
{
    QTemporaryDir dir;
    FakeHost host;
    std::uint16_t code = 0;
    std::unique_ptr<PluginUI> window = host.openShown(&code);
    ASSERT_TRUE(window);
    const QString seen = dir.filePath(QStringLiteral("seen"));
    for (const bool browser : {true, false}) {
        SCOPED_TRACE(browser ? "a browser opens it" : "no browser");
        host.boxes.clear();
        // Removes the record of the first pass; otherwise the second could read an old address
        // although the opener never ran.
        QFile::remove(seen);
        // The desktop's opener: it records the address and fails without a browser.
        const QString opener = dir.filePath(QStringLiteral("opener"));
        QFile f(opener);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes its first argument to the file with no newline added, then exits with
        // 0 for the pass with a browser and 4 for the one without. The path stands in single
        // quotes, so spaces in it do no harm.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > '" + seen.toUtf8() + "'\nexit " + (browser ? "0" : "4") + "\n");
        // Closing writes out the buffered text, so the script is complete before it is run.
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        Platform::setUrlOpenerCommand(opener, std::chrono::seconds(60));
        window->btnHelp->click();
        // Set back straight after the click, before an ASSERT can leave the test, because the
        // script disappears with the temporary folder.
        Platform::setUrlOpenerCommand(QString());
        QFile address(seen);
        ASSERT_TRUE(address.open(QIODevice::ReadOnly));
        const QString opened = QString::fromUtf8(address.readAll());
        // No help page is set up here, so the address may be local or online; it only has to be
        // there and, without a browser, match the one in the box.
        EXPECT_FALSE(opened.isEmpty());
        if (browser) {
            EXPECT_TRUE(host.boxes.empty());
        } else {
            ASSERT_EQ(host.boxes.size(), 1u);
            // The opener may receive the address percent-encoded while the box shows it in
            // readable form, so it goes through QUrl before the comparison.
            EXPECT_TRUE(host.boxes[0].text.contains(QUrl::fromEncoded(opened.toUtf8()).toString()))
                << host.boxes[0].text.toStdString() << " | " << opened.toStdString();
        }
    }
    window->close();
}
