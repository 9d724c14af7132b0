#pragma once
// The window's standard actions (apply, cancel, help, preferences and the
// usual application menu) and the slots that open the help and web pages and
// show the About box. Texts are translated in the context "MacMenu".
#include <QAction>
#include <QObject>
#include <QPointer>

class QToolButton;
class QUrl;

// An action of the set; it adds nothing to QAction.
class TActionWrapper : public QAction {
    Q_OBJECT

public:
    using QAction::QAction;
};

class TActionSet : public QObject {
    Q_OBJECT

public:
    // The maker's web site; every page the set opens lies below it.
    static const char* const kMakerSite;

    explicit TActionSet(QObject* parent);

    QAction* applyAction() const { return m_applyAction; }
    QAction* cancelAction() const { return m_cancelAction; }
    QAction* helpAction() const { return m_helpAction; }
    QAction* preferencesAction() const { return m_preferencesAction; }
    QAction* aboutAction() const { return m_aboutAction; }

    // The button keeps its icon, tooltip and hint; clicking it triggers the action.
    static void bindToButton(QAction* action, QToolButton* button);
    static void bindToButtonAndSlot(QAction* action, QToolButton* button, QObject* receiver, const char* slot);
    static void setActionEnabled(QAction* action, bool enabled);

    // The local help page for a language ("index_<code>.html", else
    // "index.html" in the help folder), else the online tutorial.
    static QUrl helpUrl(const QString& language);

public slots:
    void showHelp();
    void visitSite();
    void openProductWebPage();
    void showAbout();

private:
    TActionWrapper* makeAction(const QString& text);
    // Opens the address, or shows it in a box when it cannot be opened.
    void openOrShow(const QUrl& url);

    QPointer<QObject> m_parentWidget;
    TActionWrapper* m_openAction = nullptr;
    TActionWrapper* m_saveAction = nullptr;
    TActionWrapper* m_applyAction = nullptr;
    TActionWrapper* m_cancelAction = nullptr;
    TActionWrapper* m_helpAction = nullptr;
    TActionWrapper* m_siteAction = nullptr;
    TActionWrapper* m_aboutAction = nullptr;
    TActionWrapper* m_preferencesAction = nullptr;
    TActionWrapper* m_runAction = nullptr;
    TActionWrapper* m_productPageAction = nullptr;
};
