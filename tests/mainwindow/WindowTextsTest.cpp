// The texts of every window a user reaches, under each shipped language with
// the shipped catalogues: each text the code asks for is in a catalogue
// (under the context the code really uses), and none stays English.
#include "MainWindowFixture.h"
#include "gui/history/HistoryComponent.h"
#include "masking/chromakey/ChromaKeyUI.h"
#include "masking/refine/RefineEdgeUI.h"
#include "mainwindow/OptionsUI.h"
#include "gui/style/StyleServices.h"
#include "support/FileBytes.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>
#include <QTranslator>
#include <QTreeWidget>

#include <map>
#include <set>
#include <tuple>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void initWindowTextResources()
{
    Q_INIT_RESOURCE(app_resources);
    Q_INIT_RESOURCE(product_resources);
}

namespace WindowTextsTest {

using namespace Orvik;
using namespace MainWindowTest;

QStringList shippedLanguages()
{
    return QString::fromUtf8(OrvikTest::expectFileBytes(QStringLiteral(":/translate/Translations/lang.txt")))
        .simplified()
        .split(QLatin1Char(' '));
}

// The three catalogues of one language, the toolkit's, the library's and
// the product's, installed for as long as the object lives.
struct Catalogues {
    explicit Catalogues(const QString& code)
    {
        const QString toolkitFile = QStringLiteral(":/translate/Translations/qt_%1.qm").arg(code);
        if (code != QLatin1String("en")) {
            EXPECT_TRUE(toolkit.load(toolkitFile)) << toolkitFile.toStdString();
            QCoreApplication::installTranslator(&toolkit);
        }
        EXPECT_TRUE(product.load(QStringLiteral(":/translate/Translations/quillmere_%1.qm").arg(code))) << code.toStdString();
        EXPECT_TRUE(library.load(QStringLiteral(":/translate/Translations/orviklib_%1.qm").arg(code))) << code.toStdString();
        QCoreApplication::installTranslator(&library);
        QCoreApplication::installTranslator(&product);
    }
    ~Catalogues()
    {
        QCoreApplication::removeTranslator(&product);
        QCoreApplication::removeTranslator(&library);
        QCoreApplication::removeTranslator(&toolkit);
    }
    bool holds(const QString& context, const QString& source, const QString& disambiguation) const
    {
        const QByteArray c = context.toUtf8(), s = source.toUtf8(), d = disambiguation.toUtf8();
        const char* dis = d.isEmpty() ? nullptr : d.constData();
        return !product.translate(c, s, dis).isEmpty() || !library.translate(c, s, dis).isEmpty();
    }
    QTranslator toolkit;
    QTranslator product;
    QTranslator library;
};

// Asked first, it notes each lookup and answers nothing, so the real
// catalogues still answer.
struct Recorder : QTranslator {
    mutable std::set<std::tuple<QString, QString, QString>> seen;
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* source, const char* disambiguation, int) const override
    {
        seen.insert({QString::fromUtf8(context), QString::fromUtf8(source), QString::fromUtf8(disambiguation)});
        return QString();
    }
};

// The toolkit's own contexts are answered by its catalogue, not ours.
bool isToolkitContext(const QString& context)
{
    return context.size() > 1 && context[0] == QLatin1Char('Q') && context[1].isUpper();
}

// The windows under test, opened under the installed catalogues.
struct Windows {
    FakeHost host;
    std::unique_ptr<PluginUI> main;
    std::unique_ptr<OptionsUI> options;
    std::unique_ptr<RefineEdgeUI> refine;
    std::unique_ptr<ns_ChromaKey::ChromaKeyUI> chroma;
    std::unique_ptr<GUI::HistoryComponent> history;

    // Calls back with each tool selected in turn: a tool shows its panel
    // only while it is current.
    template <typename F>
    void open(const QString& code, F&& eachTool)
    {
        std::uint16_t status = 0;
        main = host.openShown(&status);
        ASSERT_TRUE(main);
        main->setLang(code);
        options = std::make_unique<OptionsUI>(nullptr);
        refine = std::make_unique<RefineEdgeUI>();
        chroma = std::make_unique<ns_ChromaKey::ChromaKeyUI>();
        history = std::make_unique<GUI::HistoryComponent>();
        refine->Retranslate();
        chroma->Retranslate();
        for (QWidget* w : std::initializer_list<QWidget*>{options.get(), refine.get(), chroma.get(), history.get()})
            w->show();
        for (int id = 0; id < 40; ++id) {
            main->selectToolById(id);
            QCoreApplication::processEvents();
            eachTool();
        }
    }
    std::vector<QWidget*> roots() const { return {main.get(), options.get(), refine.get(), chroma.get(), history.get()}; }
};

// Every text a user can read, keyed by where it is shown.
using Texts = std::map<QString, QString>;

QString plain(const QString& text)
{
    if (!Qt::mightBeRichText(text))
        return text;
    QTextDocument doc;
    doc.setHtml(text);
    return doc.toPlainText();
}

// Keyed by path and what: the key is built only for a text that shows.
void addText(Texts& texts, const QString& path, const QString& what, const QString& text)
{
    if (text.isEmpty())
        return;
    const QString shown = plain(text).remove(QLatin1Char('&')).trimmed();
    if (!shown.isEmpty())
        texts[path + what] = shown;
}

void collect(QObject* object, const QString& path, Texts& texts)
{
    auto* w = qobject_cast<QWidget*>(object);
    if (w && !w->isVisible())
        return;
    if (w) {
        addText(texts, path, QStringLiteral("/tip"), w->toolTip());
        addText(texts, path, QStringLiteral("/hint"), w->statusTip());
        if (w->isWindow())
            addText(texts, path, QStringLiteral("/title"), w->windowTitle());
    }
    if (auto* l = qobject_cast<QLabel*>(object))
        addText(texts, path, QStringLiteral("/text"), l->text());
    if (auto* b = qobject_cast<QAbstractButton*>(object))
        addText(texts, path, QStringLiteral("/text"), b->text());
    if (auto* g = qobject_cast<QGroupBox*>(object))
        addText(texts, path, QStringLiteral("/text"), g->title());
    if (auto* e = qobject_cast<QTextEdit*>(object))
        addText(texts, path, QStringLiteral("/text"), e->toPlainText());
    if (auto* c = qobject_cast<QComboBox*>(object)) {
        for (int i = 0; i < c->count(); ++i)
            addText(texts, path, QStringLiteral("/item%1").arg(i), c->itemText(i));
    }
    if (auto* t = qobject_cast<QTabBar*>(object)) {
        for (int i = 0; i < t->count(); ++i)
            addText(texts, path, QStringLiteral("/tab%1").arg(i), t->tabText(i));
    }
    if (auto* tree = qobject_cast<QTreeWidget*>(object)) {
        int n = 0;
        for (QTreeWidgetItemIterator it(tree); *it; ++it, ++n) {
            for (int col = 0; col < tree->columnCount(); ++col)
                addText(texts, path, QStringLiteral("/row%1.%2").arg(n).arg(col), (*it)->text(col));
        }
    }
    if (auto* a = qobject_cast<QAction*>(object); a && !a->associatedWidgets().isEmpty()) {
        addText(texts, path, QStringLiteral("/text"), a->text());
        addText(texts, path, QStringLiteral("/hint"), a->statusTip());
    }
    std::map<QString, int> seen;
    for (QObject* child : object->children()) {
        const QString name = QLatin1String(child->metaObject()->className()) + QLatin1Char(':') + child->objectName();
        const int n = seen[name]++;
        // A hidden widget shows no text, nor do its children: no path for it.
        if (const auto* hidden = qobject_cast<QWidget*>(child); hidden && !hidden->isVisible())
            continue;
        collect(child, path + QLatin1Char('/') + name + QLatin1Char('#') + QString::number(n), texts);
    }
}

Texts textsUnder(const QString& code)
{
    Catalogues catalogues(code);
    Windows windows;
    Texts texts;
    windows.open(code, [&] {
        int i = 0;
        for (QWidget* root : windows.roots())
            collect(root, QString::number(i++), texts);
    });
    return texts;
}

TEST(WindowTexts, EveryTextTheWindowsAskForIsInTheCatalogues)
{
    initWindowTextResources();
    for (const QString& code : shippedLanguages()) {
        SCOPED_TRACE(code.toStdString());
        Catalogues catalogues(code);
        Recorder recorder;
        QCoreApplication::installTranslator(&recorder);
        Windows().open(code, [] {});
        QCoreApplication::removeTranslator(&recorder);
        ASSERT_FALSE(recorder.seen.empty());
        for (const auto& [context, source, disambiguation] : recorder.seen) {
            if (!isToolkitContext(context))
                EXPECT_TRUE(catalogues.holds(context, source, disambiguation))
                    << context.toStdString() << " | " << source.toStdString() << " | " << disambiguation.toStdString();
        }
    }
}

// The texts of boxes the walk above never opens (a failed save, a host that
// is gone, an apply without a mask, a missing browser), taken from the
// window's sources: each literal handed to a translating call, under the
// context that call uses, is in every language's catalogues. The Q contexts
// count here: the toolkit's catalogue holds none of these texts.
TEST(WindowTexts, EveryTranslatedLiteralOfTheWindowIsInTheCatalogues)
{
    initWindowTextResources();
    const QByteArray root = qgetenv("ORVIK_SOURCE_DIR");
    ASSERT_FALSE(root.isEmpty());
    const QString literal = QStringLiteral(R"re(((?:"(?:[^"\\]|\\.)*"\s*)+))re");
    // The window's own helpers and the context each one passes on.
    const std::pair<const char*, const char*> helpers[] = {
        {"trWindow", "PluginUIClass"}, {"menuText", "MacMenu"}, {"failureText", "QObject"}};
    const QRegularExpression translate(QStringLiteral(R"re(translate\(\s*"([^"]+)"\s*,\s*)re") + literal +
                                       QStringLiteral(R"re((?:,\s*"([^"]*)")?)re"));
    const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    auto unquote = [&](const QString& pieces) {
        QString text;
        for (auto it = piece.globalMatch(pieces); it.hasNext();)
            text += it.next().captured(1);
        return text.replace(QLatin1String("\\n"), QLatin1String("\n"))
            .replace(QLatin1String("\\\""), QLatin1String("\""))
            .replace(QLatin1String("\\\\"), QLatin1String("\\"));
    };
    std::set<std::tuple<QString, QString, QString>> asked;
    for (const QFileInfo& file : QDir(QString::fromUtf8(root) + QStringLiteral("/mainwindow"))
                                     .entryInfoList({QStringLiteral("*.cpp")}, QDir::Files)) {
        QFile f(file.filePath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QString source = QString::fromUtf8(f.readAll());
        for (auto it = translate.globalMatch(source); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            asked.insert({m.captured(1), unquote(m.captured(2)), m.captured(3)});
        }
        for (const auto& [name, context] : helpers) {
            const QRegularExpression call(QStringLiteral("\\b") + QLatin1String(name) + QStringLiteral(R"re(\(\s*)re") +
                                          literal);
            for (auto it = call.globalMatch(source); it.hasNext();)
                asked.insert({QLatin1String(context), unquote(it.next().captured(1)), QString()});
        }
    }
    // The scan finds the box texts it is here for.
    ASSERT_TRUE(asked.count({QStringLiteral("PluginUIClass"), QStringLiteral("Close without saving"), QString()}));
    ASSERT_TRUE(asked.count({QStringLiteral("QObject"), QStringLiteral("Could not open %1:"), QString()}));
    ASSERT_TRUE(asked.count({QStringLiteral("QApplication"),
                             QStringLiteral("There is no mask, the result will be empty.\nDo you want to continue ?"),
                             QString()}));
    for (const QString& code : shippedLanguages()) {
        SCOPED_TRACE(code.toStdString());
        Catalogues catalogues(code);
        for (const auto& [context, text, disambiguation] : asked)
            EXPECT_TRUE(catalogues.holds(context, text, disambiguation))
                << context.toStdString() << " | " << text.toStdString() << " | " << disambiguation.toStdString();
    }
}

TEST(WindowTexts, NoTextStaysEnglishInAnotherLanguage)
{
    initWindowTextResources();
    // Names, numbers, units and the document's own description read the
    // same in every language; so do the words one language writes as
    // English does.
    const QRegularExpression same(QStringLiteral(
        "^(ORVIK|Quillmere|ORVIK Quillmere|RGB|Lab|HSL|CMYK|OK|Chroma Key|Trimap|Navigator|Original|"
        "(?s).*\\.png\\b.*|General|Style:?|Normal|Transition|Options|Radius|Anti-alias|"
        "[0-9%.,: ]*|[0-9]+ ?(px|%)|cm|mm|\\?\\?\\?|[A-Z]|F[0-9]+|[A-Za-z]+\\+.*|English|Deutsch|"
        "Français|Español|Italiano|Português|日本語|简体中文|Русский)$"));
    const QRegularExpression rawKey(QStringLiteral("_HINT|HINT_|^[A-Z]+_[A-Z_]+$"));

    const Texts english = textsUnder(QStringLiteral("en"));
    ASSERT_GT(english.size(), 100u);
    for (const auto& [where, text] : english)
        EXPECT_FALSE(rawKey.match(text).hasMatch()) << "en: " << where.toStdString() << " = " << text.toStdString();

    for (const QString& code : shippedLanguages()) {
        if (code == QLatin1String("en"))
            continue;
        SCOPED_TRACE(code.toStdString());
        for (const auto& [where, text] : textsUnder(code)) {
            EXPECT_FALSE(rawKey.match(text).hasMatch()) << where.toStdString() << " = " << text.toStdString();
            const auto it = english.find(where);
            if (it != english.end() && it->second == text)
                EXPECT_TRUE(same.match(text).hasMatch()) << where.toStdString() << " = " << text.toStdString();
        }
    }
}

// Labels and buttons narrower than their text, keyed by where they are.
std::map<QString, QString> clipped(QObject* object, const QString& path)
{
    std::map<QString, QString> found;
    auto* w = qobject_cast<QWidget*>(object);
    if (w && !w->isVisible())
        return found;
    const auto* label = qobject_cast<QLabel*>(object);
    const auto* button = qobject_cast<QAbstractButton*>(object);
    const QString text = label ? label->text() : button ? button->text() : QString();
    bool cut = false;
    if (label && !label->wordWrap() && !text.isEmpty() && !Qt::mightBeRichText(text))
        cut = w->width() < w->minimumSizeHint().width();
    else if (qobject_cast<const QPushButton*>(object) && !text.isEmpty())
        // A push button's hint adds the style's padding; the text itself must fit.
        cut = w->fontMetrics().horizontalAdvance(QString(text).remove(QLatin1Char('&'))) > w->width() - 2;
    else if (button && !qobject_cast<const QToolButton*>(object) && !text.isEmpty())
        cut = w->width() < w->minimumSizeHint().width();
    if (cut)
        found[path] = QStringLiteral("\"%1\" %2 < %3").arg(text).arg(w->width()).arg(w->minimumSizeHint().width());
    std::map<QString, int> seen;
    for (QObject* child : object->children()) {
        const QString name = QLatin1String(child->metaObject()->className()) + QLatin1Char(':') + child->objectName();
        const int n = seen[name]++;
        if (const auto* hidden = qobject_cast<QWidget*>(child); hidden && !hidden->isVisible())
            continue;
        found.merge(clipped(child, path + QLatin1Char('/') + name + QLatin1Char('#') + QString::number(n)));
    }
    return found;
}

// What the user sees first: the window with each tool's panel, the chroma
// key and refine panels inside it, and the options dialog.
std::map<QString, QString> clippedUnder(const QString& code)
{
    Catalogues catalogues(code);
    std::map<QString, QString> found;
    for (const char* panel : {"tools", "chroma", "refine"}) {
        FakeHost host;
        std::uint16_t status = 0;
        std::unique_ptr<PluginUI> window = host.openShown(&status);
        EXPECT_TRUE(window);
        if (!window)
            return found;
        window->setLang(code);
        if (panel == std::string("tools")) {
            for (int id = 0; id < 40; ++id) {
                window->selectToolById(id);
                QCoreApplication::processEvents();
                found.merge(clipped(window.get(), QStringLiteral("main")));
            }
            OptionsUI options(window.get());
            options.show();
            QCoreApplication::processEvents();
            found.merge(clipped(&options, QStringLiteral("options")));
        } else {
            (panel == std::string("chroma") ? window->btnChroma : window->btnRefine)->click();
            QCoreApplication::processEvents();
            found.merge(clipped(window.get(), QString::fromLatin1(panel)));
        }
    }
    return found;
}

TEST(WindowTexts, LongerTranslationsStillFitAtEachScale)
{
    initWindowTextResources();
    for (double scale : {1.0, 1.5}) {
        SCOPED_TRACE(scale);
        ScopedStyle style(Orvik::Style::defaultStyleName(), scale);
        const std::map<QString, QString> english = clippedUnder(QStringLiteral("en"));
        for (const QString& code : shippedLanguages()) {
            // English is the reference measured above.
            if (code == QLatin1String("en"))
                continue;
            SCOPED_TRACE(code.toStdString());
            for (const auto& [where, what] : clippedUnder(code))
                EXPECT_TRUE(english.count(where)) << where.toStdString() << ": " << what.toStdString();
        }
    }
}

} // namespace WindowTextsTest
