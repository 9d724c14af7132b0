/*
 * Builds the window's menu and button actions and carries out those that show help, web pages or
 * the About box. The constructor makes the actions as children of the set and connects only these;
 * the others have no effect until a receiver is connected, for instance through
 * bindToButtonAndSlot. The page slots each work out an address and hand it to openOrShow, which
 * falls back to a message box.
 */
#include "mainwindow/ActionSet.h"

#include "app/Locations.h"
#include "app/OrvikApplication.h"
#include "app/ProductInfo.h"
#include "mainwindow/WindowServices.h"

#include <QCoreApplication>
#include <QKeySequence>
#include <QToolButton>
#include <QUrl>
#include <QWidget>


const char* const TActionSet::kMakerSite = "https://www.orvik-software.com";

namespace {

QString menuText(const char* text)
{
    return QCoreApplication::translate("MacMenu", text);
}

QString vendorProduct()
{
    return QStringLiteral("ORVIK ") + Orvik::ProductInfo::productName();
}

QString interfaceLanguage()
{
    // With no application object or no language set this gives "en", so helpUrl never gets an
    // empty code from showHelp.
    const OrvikApplication* app = OrvikApplication::instance();
    const QString language = app ? app->language() : QString();
    return language.isEmpty() ? QStringLiteral("en") : language;
}

} // namespace

TActionSet::TActionSet(QObject* parent)
    : QObject(parent)
    , m_parentWidget(parent)
{
    // A shortcut set here works only once its action has been added to a widget.
    m_openAction = makeAction(menuText("&Open..."));
    m_openAction->setShortcut(QKeySequence::Open);
    m_saveAction = makeAction(menuText("&Save..."));
    m_saveAction->setShortcut(QKeySequence::Save);
    m_applyAction = makeAction(menuText("Apply"));
    m_applyAction->setShortcut(QKeySequence::Save);
    m_cancelAction = makeAction(menuText("Cancel"));
    m_helpAction = makeAction(vendorProduct() + QLatin1Char(' ') + menuText("&help..."));
    m_helpAction->setShortcut(QKeySequence::HelpContents);
    connect(m_helpAction, &QAction::triggered, this, &TActionSet::showHelp);
    m_siteAction = makeAction(menuText("ORVIK web-site"));
    connect(m_siteAction, &QAction::triggered, this, &TActionSet::visitSite);
    m_aboutAction = makeAction(menuText("About ORVIK") + QLatin1Char(' ') + Orvik::ProductInfo::productName() +
                               QStringLiteral("..."));
    m_aboutAction->setMenuRole(QAction::AboutRole);
    connect(m_aboutAction, &QAction::triggered, this, &TActionSet::showAbout);
    m_preferencesAction = makeAction(menuText("Preferences..."));
    m_runAction = makeAction(menuText("&Run"));
    m_runAction->setShortcut(QKeySequence(Qt::CTRL + Qt::Key_R));
    // The name goes in after translation, so a translated text can place %1 where its grammar
    // needs it.
    m_productPageAction = makeAction(menuText("%1 home page...").arg(vendorProduct()));
    connect(m_productPageAction, &QAction::triggered, this, &TActionSet::openProductWebPage);
}

TActionWrapper* TActionSet::makeAction(const QString& text)
{
    auto* action = new TActionWrapper(text, this);
    // bindToButton gives the action its button's icon, which menus would otherwise show too.
    action->setIconVisibleInMenu(false);
    return action;
}

void TActionSet::bindToButton(QAction* action, QToolButton* button)
{
    // Read these before setDefaultAction, which overwrites them with the action's own values. The
    // button's text is not kept: it becomes the action's.
    const QIcon icon = button->icon();
    const QString toolTip = button->toolTip();
    const QString statusTip = button->statusTip();
    button->setDefaultAction(action);
    // The button follows changes to its default action, so this restores its look. An action bound
    // to two buttons shows the second one's icon on both.
    action->setIcon(icon);
    action->setToolTip(toolTip);
    action->setStatusTip(statusTip);
}

void TActionSet::bindToButtonAndSlot(QAction* action, QToolButton* button, QObject* receiver, const char* slot)
{
    bindToButton(action, button);
    // The slot must come from the SLOT() macro, and a mismatch shows up only at run time. Binding
    // twice connects twice, so one click would then run the slot twice.
    connect(action, SIGNAL(triggered()), receiver, slot);
}

void TActionSet::setActionEnabled(QAction* action, bool enabled)
{
    action->setEnabled(enabled);
}

QUrl TActionSet::helpUrl(const QString& language)
{
    // For "de" this tries index_de.html, then index.html, then the online tutorial under /de/.
    QString page = Orvik::Locations::find(Orvik::Locations::Kind::Help, QStringLiteral("index_%1.html").arg(language));
    if (page.isEmpty())
        page = Orvik::Locations::find(Orvik::Locations::Kind::Help, QStringLiteral("index.html"));
    if (!page.isEmpty())
        return QUrl::fromLocalFile(page);
    return QUrl(QString::fromLatin1(kMakerSite) +
                QStringLiteral("/%1/%2-tutorial/howwork/index.php").arg(language, Orvik::ProductInfo::productNameLower()));
}

void TActionSet::openOrShow(const QUrl& url)
{
    if (Orvik::openUrl(url))
        return;
    // No browser, or none that started: the user still gets the address.
    Orvik::MainWindow::showMessageBox(
        QMessageBox::Information, qobject_cast<QWidget*>(m_parentWidget.data()), vendorProduct(),
        menuText("The page could not be opened. Copy its address into a web browser:\n\n%1").arg(url.toString()),
        int(QMessageBox::Ok));
}

void TActionSet::showHelp()
{
    openOrShow(helpUrl(interfaceLanguage()));
}

void TActionSet::visitSite()
{
    openOrShow(QUrl(QString::fromLatin1(kMakerSite) + QStringLiteral("/?utm_source=8bf")));
}

void TActionSet::openProductWebPage()
{
    openOrShow(QUrl(Orvik::ProductInfo::webPageUrl(), QUrl::TolerantMode));
}

void TActionSet::showAbout()
{
    // The window filters every event of the application; the box needs its own.
    QObject* parent = m_parentWidget.data();
    if (parent)
        qApp->removeEventFilter(parent);
    const QString title = menuText("About ORVIK") + QLatin1Char(' ') + Orvik::ProductInfo::productName();
    const QString text = vendorProduct() + QLatin1Char('\n') + Orvik::ProductInfo::fullVersion();
    Orvik::MainWindow::showMessageBox(QMessageBox::Information, qobject_cast<QWidget*>(parent), title, text,
                               int(QMessageBox::Ok));
    // Qt runs the filter installed last first, so the window's filter now precedes any others on
    // the application.
    if (parent)
        qApp->installEventFilter(parent);
}
