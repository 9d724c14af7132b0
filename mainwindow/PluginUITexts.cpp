// The window's texts: re-labelling on a language change, the hint panels
// (which one shows, what they show) and the learning page.
#include "mainwindow/PluginUI.h"

#include "mainwindow/Hotkeys.h"
#include "mainwindow/PluginUITexts.h"

#include "app/OrvikApplication.h"
#include "app/ProductInfo.h"
#include "app/SettingsGroup.h"
#include "gui/style/StyleScaling.h"
#include "gui/widgets/CommonButtons.h"
#include "gui/widgets/RollupBox.h"
#include "mainwindow/EvalProgressBar.h"
#include "mainwindow/ToolRegistry.h"
#include "mainwindow/WindowServices.h"
#include "tools/base/MyAbstractTool.h"

#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QFile>
#include <QFrame>
#include <QMenu>
#include <QStackedWidget>
#include <QStatusTipEvent>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTextEdit>
#include <QToolButton>
#include <QUrl>

#include <cmath>

using namespace Orvik;

namespace Orvik::MainWindow {

namespace {

// Turns translated strings and a bundled HTML page into what the window shows, adapted to the
// style and the display scale. The free functions do the text work and touch no widgets; the
// PluginUI methods feed them and place the results. setLang is the central path: it lets the
// generated form reset its texts, overrides them in a fixed order, reloads the learning page and
// finishes with the hot keys. Status tips pass through the same colouring as the welcome text, and
// m_pageBeforeLearning tells whether the learning page has to be closed again.
const QString kPlaceholder = QStringLiteral("<FONT COLOR=\"#18115A\">");
const QString kResources = QStringLiteral("qrc:/translate/Translations/");

QString rounded(double x)
{
    return QString::number(std::lround(x));
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

} // namespace

// Swaps the placeholder font colour for one readable on the style's background: black for
// ModernLightShadow, white for any other name. The match is exact, so a hint whose tag is written
// differently keeps its own colour.
QString hintForStyle(QString html, const QString& styleName)
{
    const bool light = styleName == QLatin1String("ModernLightShadow");
    return html.replace(kPlaceholder, light ? QStringLiteral("<FONT COLOR=\"black\">")
                                            : QStringLiteral("<FONT COLOR=\"white\">"));
}

// Scales the page by plain text replacement, so the order of the steps matters. With s = 1.5, 11px
// becomes 17px (16.5 rounds away from zero), "260" becomes "384" and "32" becomes "42".
QString learningPageHtml(const QByteArray& bytes, double s)
{
    QTextCodec* fallback = QTextCodec::codecForName("ISO-8859-1");
    // A charset declared in the page's own header wins; ISO-8859-1 is used only when none is
    // detected.
    QString html = QTextCodec::codecForHtml(bytes, fallback)->toUnicode(bytes);
    const auto picture = [s](const char* name) {
        return QStringLiteral("src=\"%1\" width=\"%2\" height=\"%3\">")
            .arg(kResources + QLatin1String(name), rounded(29 * s), rounded(24 * s));
    };
    html.replace(QStringLiteral("11px"), rounded(11 * s) + QStringLiteral("px"));
    html.replace(quoted(QStringLiteral("260")), quoted(rounded(256 * s)));
    html.replace(quoted(QStringLiteral("32")), quoted(rounded(28 * s)));
    html.replace(quoted(QStringLiteral("24")), quoted(rounded(24 * s)));
    // The pictures go in after the quoted sizes were replaced, as their height is already scaled:
    // at s = 1.5 they get 44 by 36, and at s = 1 a height of "24" that must not be scaled again.
    html.replace(QStringLiteral("src=\"video.png\">"), picture("learn_move.svg"));
    html.replace(QStringLiteral("src=\"book.png\">"), picture("learn_book.svg"));
    html.replace(QStringLiteral("e.png"), kResources + QStringLiteral("e.png"));
    html.replace(QStringLiteral("table"), QStringLiteral("table valign=\"middle\""));
    html.remove(QStringLiteral("a:link { color: white; }"));
    return html;
}

// Accepts only valid http and https addresses and returns false for everything else, such as file
// or mailto links. Otherwise the result is that of openUrl.
bool openLearningLink(const QUrl& url)
{
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return false;
    return Orvik::openUrl(url);
}

} // namespace Orvik::MainWindow

namespace {

QString translated(const char* context, const char* text)
{
    return QCoreApplication::translate(context, text);
}

// A QLatin1String need not end in a zero byte, which translate expects, so both texts are copied
// into byte arrays that live until the call returns.
QString translated(QLatin1String context, QLatin1String text)
{
    const QByteArray c = QString(context).toLatin1();
    const QByteArray t = QString(text).toLatin1();
    return QCoreApplication::translate(c.constData(), t.constData());
}

} // namespace

void PluginUI::setLang(const QString& language)
{
    if (language.isEmpty())
        return;
    m_language = language;
    // This resets the form's texts, so everything set by hand has to come after it.
    retranslateUi(this);

    const std::pair<QToolButton*, int> common[] = {
        {btnLink, 12}, {btnFileLoad, 1}, {btnFileSave, 2}, {btnPrint, 3}, {btnUndo, 10},
        {btnRedo, 11}, {btnOK, 6},       {btnInfo, 5},     {btnHelp, 4},  {btnOption, 7},
    };
    for (const auto& [button, kind] : common)
        GUI::setupCommonButton(button, kind);

    const QString welcome = MainWindow::hintForStyle(translated("PluginUI", "startTEXT"), style()->objectName());
    PLtextInfo->setHtml(welcome);
    PLtextInfo2->setHtml(welcome);

    boxNavigator->setText(translated("Orvik::DataView::Navigator", "Navigator"));
    boxNavigator->setStatusTip(translated("Orvik::DataView::Navigator", "NAVIGATOR_HINT"));
    boxHistory->setText(translated("PluginUIClass", "History"));
    boxHistory->setStatusTip(translated("HistoryComponent", "HistoryComponent_Tree_HINT"));

    if (m_viewModeButton) {
        m_viewModeButton->setToolTip(translated("PluginUIClass", "Change view mode..."));
        m_viewModeButton->setStatusTip(translated("PluginUIClass", "VIEWMODE_MENU_HINT"));
    }
    // The row number is the button's id in m_viewButtons. QT_TRANSLATE_NOOP only marks a text for
    // extraction; the lookup happens in the loop below.
    static const char* const modeTips[4][2] = {
        {QT_TRANSLATE_NOOP("PluginUIClass", "Show Transparent Background"), "VIEWMODE_ALPHA_HINT"},
        {QT_TRANSLATE_NOOP("PluginUIClass", "Show Color Background"), "VIEWMODE_COLOR_HINT"},
        {QT_TRANSLATE_NOOP("PluginUIClass", "Show halftone mask map"), "VIEWMODE_MASK_HINT"},
        {QT_TRANSLATE_NOOP("PluginUIClass", "Show tricolor mask map"), "VIEWMODE_TRIMAP_HINT"},
    };
    // Without a button group the condition ends the loop at once, and an id with no button is
    // skipped.
    for (int mode = 0; mode < 4 && m_viewButtons; ++mode) {
        if (QAbstractButton* button = m_viewButtons->button(mode)) {
            button->setToolTip(translated("PluginUIClass", modeTips[mode][0]));
            button->setStatusTip(translated("PluginUIClass", modeTips[mode][1]));
        }
    }

    btnSelectApply->setStatusTip(translated("Tools", "SMART_COMMAND_MENU_HINT"));
    btnHandTool->setToolTip(translated("UndoRedo", "Hand Tool"));
    btnHandTool->setStatusTip(translated("DocumentTools", "HandTool_HINT"));
    btnZoomTool->setToolTip(translated("UndoRedo", "Zoom Tool"));
    btnZoomTool->setStatusTip(translated("DocumentTools", "ZoomTool_HINT"));

    if (m_registry) {
        for (MainWindow::ToolList& list : m_registry->modes) {
            for (MainWindow::ToolEntry& entry : list) {
                // Only the selection tools, ids 14 to 17, were given an action at registration;
                // the other entries are skipped.
                if (!entry.action || !entry.tool)
                    continue;
                entry.action->setText(translated(entry.tool->toolContext(), entry.tool->toolTitle()));
                entry.action->setToolTip(entry.action->text());
                entry.action->setStatusTip(translated(QLatin1String("DocumentTools"), entry.tool->toolHint()));
            }
        }
    }
    // Runs after the loop above, since the button copies the texts the default action has just
    // received.
    if (QMenu* menu = btnSelectMenu->menu()) {
        if (QAction* action = menu->defaultAction()) {
            btnSelectMenu->setToolTip(action->text());
            btnSelectMenu->setStatusTip(action->statusTip());
        }
    }

    // The box title is taken from the active button's tooltip, so it has to wait until the
    // tooltips are in the new language.
    if (QToolButton* button = activeToolButton())
        boxToolParams->setText(MainWindow::hotkeyToolTip(button->toolTip(), {}));
    if (m_progressBar)
        m_progressBar->retranslateUi();
    setLearningText();
    // The tooltips above lost their shortcut suffixes: the hot keys put them back.
    MainWindow::retranslateHotkeys();
}

void PluginUI::setLearningText()
{
    const OrvikApplication* app = OrvikApplication::instance();
    // The application's language takes precedence over the one given to setLang. A code of "en"
    // reads howto_en.html; with no code or no such page the browser keeps its present content.
    const QString code = app && !app->language().isEmpty() ? app->language() : m_language;
    QFile file(QStringLiteral(":/translate/Translations/howto_%1.html").arg(code));
    if (code.isEmpty() || !file.open(QIODevice::ReadOnly))
        return;
    learningText->setHtml(MainWindow::learningPageHtml(file.readAll(), Style::scale()));
}

void PluginUI::wireLearningPage()
{
    // Links leave the program only through the desktop, and only for the web.
    learningText->setOpenLinks(false);
    // With both switches off the browser neither navigates nor launches anything itself, but still
    // emits anchorClicked, which leads to the scheme check in openLearningLink.
    learningText->setOpenExternalLinks(false);
    connect(learningText, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { MainWindow::openLearningLink(url); });
    // The checkable top-bar button opens and closes the page; the page's
    // own close button closes it (and unchecks that button).
    connect(btnLearning, &QToolButton::toggled, this, &PluginUI::showLearning);
    connect(btnLearnClose, &QToolButton::clicked, this, [this] { showLearning(false); });
}

void PluginUI::showLearning(bool isShow)
{
    // Opening twice must not store the learning page as its own predecessor, or closing could
    // never leave it.
    if (isShow && stackedRight->currentWidget() != pageLearning) {
        m_pageBeforeLearning = stackedRight->currentWidget();
        stackedRight->setCurrentWidget(pageLearning);
    } else if (!isShow && m_pageBeforeLearning) {
        stackedRight->setCurrentWidget(m_pageBeforeLearning);
        // Cleared before the button is unchecked: setChecked(false) emits toggled, which calls
        // this method again, and the null pointer makes that second call do nothing.
        m_pageBeforeLearning = nullptr;
        if (btnLearning->isChecked())
            btnLearning->setChecked(false);
    }
}

// "right" shows PLtextInfo, "left" shows PLtextInfo2 with its line, and any other value hides
// both. "right" also applies when the store or the key is absent.
void PluginUI::applyHintsPlacement()
{
    QString where = QStringLiteral("right");
    if (const std::unique_ptr<SettingsGroupRW> root = MainWindow::openRootSettings())
        where = root->value(QStringLiteral("showHints"), where).toString();
    PLtextInfo->setVisible(where == QLatin1String("right"));
    const bool below = where == QLatin1String("left");
    PLtextInfo2->setVisible(below);
    line_12->setVisible(below);
}

// The cast is unchecked, so callers must pass a status tip event. Both panels are filled whichever
// is visible, so a change of placement shows the current hint.
bool PluginUI::showStatusTip(QEvent* event)
{
    const QString tip = static_cast<QStatusTipEvent*>(event)->tip();
    // Qt sends an empty tip when the pointer leaves a widget; ignoring it keeps the last hint
    // readable.
    if (!tip.isEmpty()) {
        const QString html = MainWindow::hintForStyle(tip, style()->objectName());
        PLtextInfo->setHtml(html);
        PLtextInfo2->setHtml(html);
    }
    return true;
}
