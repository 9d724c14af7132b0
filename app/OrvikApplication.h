#pragma once

#include "app/SettingsGroup.h"

#include <QApplication>
#include <QIcon>
#include <QMessageBox>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QStringList>
#include <QTranslator>

#include <functional>
#include <memory>
#include <thread>

class QComboBox;
class QNetworkReply;
class QSslError;
class QStyle;

namespace Orvik {
class ApplicationSettings;
class ISettings;
} // namespace Orvik

// The worker's only application object. Every layer reaches it by casting
// qApp; it owns the user settings store, the interface language and scale,
// and the services that let any thread show a message box or run code on the
// GUI thread. Widgets and styles come from higher layers through
// Orvik::ApplicationHooks, registered before construction.
class OrvikApplication : public QApplication {
    Q_OBJECT
    Q_PROPERTY(QString language READ language NOTIFY languageChanged)

public:
    // settingsApplication names the user store ("Merrowlight" for the worker).
    OrvikApplication(int& argc, char** argv, const QString& settingsApplication);
    ~OrvikApplication() override;

    // qApp as an OrvikApplication, or null when the application is of another kind.
    static OrvikApplication* instance();

    QString language() const { return m_language; }
    QString languageList() const { return m_languageList; }
    QString forcedLanguage() const { return m_forcedLanguage; }
    double styleScale() const { return m_styleScale; }
    bool networkIsReady() const { return m_networkReady; }
    bool noInternet() const { return m_noInternet; }
    const QStringList& commandArguments() const { return m_arguments; }
    const QStringList& pendingFiles() const { return m_pendingFiles; }
    QNetworkAccessManager& networkManager() { return m_networkManager; }
    void setFileOpenReceiver(QObject* receiver) { m_fileOpenReceiver = receiver; }

    Orvik::ApplicationSettings& appSettings() { return *m_settings; }
    Orvik::ISettings& settings();
    // A writable group under the current settings root.
    Orvik::SettingsGroupRW settingsGroup(const QString& subPath = QString());
    // main sets the root around each run.
    void setSettingsRoot(const QString& root);
    // The store's top level, where start-up reads "Style" and "UIScale":
    // choices made during a run must land there to outlive it.
    Orvik::SettingsGroupRW styleSettingsGroup();

    // Reads "ForceLang" from the machine store and sets the language list.
    void initLanguageList();
    // The system's interface language from the environment.
    static QString systemLanguage();
    // Fills a combo box with the selectable languages and selects the current one.
    void fillLanguageCombo(QComboBox* combo) const;

    // Runs fn on the GUI thread and returns after it ran; callers of other
    // threads are served one at a time. Never call it from a thread the GUI
    // thread is waiting for.
    void do_in_gui_thread(std::function<void()> fn);
    // The widest or tallest visible top-level widget, or null. Windows that
    // let all input through (the shadows of frameless dialogs) never count.
    static QWidget* find_dialog_parent();
    // The same choice among the given widgets, in their order.
    static QWidget* find_dialog_parent(const QList<QWidget*>& widgets);

    static Qt::MouseButtons mouseButtons();

    // The size an icon file "<base>_<w>x<h>.png" stands for, or an invalid
    // size when the base differs (ignoring case) or w and h are not one number.
    static QSize iconFileSize(const QString& fileName, const QString& base);

signals:
    void languageChanged(QString language);
    void styleScaleChanged(double scale);
    void styleChanged();
    void quitting();
    void networkReady();

public slots:
    void switchLanguage(QString arg);
    void setStyleScale(double scale);
    void quit();
    // A modal message box from any thread; the pressed button goes to *pRes.
    void show_dialog(QString title, QString msg, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                     QMessageBox::Icon ico = QMessageBox::NoIcon, int* pRes = nullptr);

protected:
    bool event(QEvent* e) override;

private slots:
    void OnNetInit();
    void do_in_gui_thread_internal();
    void runPendingCalls();

private:
    void buildIcon();
    void loadToolkitTranslation(const QString& code);
    void loadTranslation(QTranslator& translator, const QString& file);
    void onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors);
    void applyStartupStyle();
    // Runs fn on the GUI thread and waits until it ran (a blocking queued call).
    void runBlocking(std::function<void()> fn);
    void releasePendingCalls();

    QString m_languageList;
    QString m_forcedLanguage;
    QTranslator m_productTranslator;
    QTranslator m_libraryTranslator;
    QTranslator m_toolkitTranslator;
    std::unique_ptr<Orvik::ApplicationSettings> m_settings;
    QString m_language;
    QStringList m_arguments;
    QIcon m_icon;
    QStringList m_pendingFiles;
    double m_styleScale = 1.0;
    QPointer<QObject> m_fileOpenReceiver;
    bool m_networkReady = false;
    // Loads the TLS library off the GUI thread. Joined, not just waited for:
    // the library frees each thread's state at that thread's exit and again
    // in its own exit handler, so a thread still ending when the process
    // ends frees it twice.
    std::thread m_networkInit;
    QNetworkAccessManager m_networkManager;
    bool m_noInternet = false;
};
