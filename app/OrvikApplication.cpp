/*
 * Builds the application object and connects every thread to the GUI thread. The constructor runs
 * in a fixed order: resources, log, translators, language, identity, icon, network, then style, as
 * later steps read what earlier ones set up. Work from other threads goes through one process-wide
 * queue: the caller adds its call, posts an empty event and sleeps until runPendingCalls on the
 * GUI thread marks the call finished. do_in_gui_thread adds a single parked function and a lock
 * that admits one caller at a time, while show_dialog uses the queue directly. The destructor
 * joins the network thread and wakes remaining callers before it takes the rest down.
 */
#include "app/OrvikApplication.h"

#include "app/ApplicationHooks.h"
#include "app/ApplicationSettings.h"
#include "app/InterfaceLanguage.h"
#include "app/LogCategories.h"
#include "app/Logger.h"
#include "app/ProductInfo.h"
#include "platform/Registry.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileOpenEvent>
#include <QNetworkReply>
#include <QSettings>
#include <QSslConfiguration>
#include <QSslError>
#include <QStyle>
#include <QStyleFactory>
#include <QThread>

#include <cmath>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>

// Outside any namespace, as Q_INIT_RESOURCE requires.
static void registerProductResources()
{
    static std::once_flag once;
    std::call_once(once, [] {
        Q_INIT_RESOURCE(app_resources);
        Q_INIT_RESOURCE(product_resources);
    });
}

namespace {

using Orvik::lcKernel;

// The maker's web domain, used as the organisation domain.
constexpr const char* kOrganisationDomain = "orvik.example";

// Held by do_in_gui_thread for the whole hand-over, so a second thread cannot replace the parked
// function before the first one's has run.
std::mutex& guiCallMutex()
{
    static std::mutex m;
    return m;
}

// The one parked function of do_in_gui_thread, guarded by guiCallMutex.
std::function<void()>& parkedFunction()
{
    static std::function<void()> fn;
    return fn;
}

// Held only while the parked function is read or written. It must be separate from guiCallMutex:
// the GUI thread reads the function while the waiting caller still holds that one, so a single
// mutex would deadlock.
std::mutex& parkedMutex()
{
    static std::mutex m;
    return m;
}

// Calls handed to the GUI thread and waited for. The hand-over uses standard
// primitives only, so whatever the GUI thread did is visible to the caller
// when it wakes (and race checkers can follow it); the queued event itself
// carries no data.
struct PendingCall {
    std::function<void()> fn;
    // Guarded by PendingCalls::mutex. Also set for a call that is released without having run.
    bool finished = false;
};

// One condition variable serves all waiting callers, so each wakes on every notification and tests
// its own call's flag.
struct PendingCalls {
    std::mutex mutex;
    std::condition_variable done;
    std::deque<std::shared_ptr<PendingCall>> queue;
};

PendingCalls& pendingCalls()
{
    static PendingCalls calls;
    return calls;
}

QString readLanguageListResource()
{
    QFile file(QString::fromLatin1(Orvik::Language::kLanguageListResource));
    if (!file.exists() || !file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray data = file.readAll();
    // The text ends at the first zero byte, if there is one: "abc\0def" gives "abc".
    const int zero = data.indexOf('\0');
    if (zero >= 0)
        data.truncate(zero);
    return QString::fromUtf8(data);
}

} // namespace

OrvikApplication::OrvikApplication(int& argc, char** argv, const QString& settingsApplication)
    : QApplication(argc, argv),
      m_languageList(QString::fromLatin1(Orvik::Language::kBuiltinLanguageList)),
      m_settings(std::make_unique<Orvik::ApplicationSettings>(settingsApplication))
{
    // Has to come before the first read of a ":/" path, such as the icon folder in buildIcon.
    registerProductResources();
    const QByteArray version = Orvik::ProductInfo::fullVersion().toUtf8();
    qCDebug(lcKernel(), "OrvikApplication ctor %s", version.constData());

    qCDebug(lcKernel(), "OrvikApplication ctor: init logger\n");
    Orvik::Logger::init();
    qCDebug(lcKernel(), "OrvikApplication ctor: logger done\n");

    const Orvik::ApplicationHooks& hooks = Orvik::applicationHooks();
    qCDebug(lcKernel(), "OrvikApplication ctor: init qrc\n");
    if (hooks.initLibraryResources)
        hooks.initLibraryResources();
    qCDebug(lcKernel(), "OrvikApplication ctor: qrc done\n");

    qCDebug(lcKernel(), "OrvikApplication ctor: init translations\n");
    // Installed while still empty; switchLanguage fills them later. Qt searches the translator
    // installed last first, so product texts win over library texts, and those over the toolkit's.
    installTranslator(&m_toolkitTranslator);
    installTranslator(&m_libraryTranslator);
    installTranslator(&m_productTranslator);
    qCDebug(lcKernel(), "OrvikApplication ctor: translations done\n");

    qCDebug(lcKernel(), "OrvikApplication ctor: set lang\n");
    initLanguageList();
    // The environment is consulted only when no language is stored. switchLanguage writes the
    // resolved code back under the same key, so the next start finds it here.
    const QString stored = m_settings->store().value(QStringLiteral("LangNo"), QString()).toString();
    switchLanguage(Orvik::Language::startupLanguage(stored, stored.isEmpty() ? systemLanguage() : QString()));
    qCDebug(lcKernel(), "OrvikApplication ctor: lang done\n");

    setOrganizationName(Orvik::ProductInfo::vendorName());
    setOrganizationDomain(QString::fromLatin1(kOrganisationDomain));
    setApplicationName(Orvik::ProductInfo::builtinProductName());
    // Closing the last window does not end the event loop; something has to call quit().
    setQuitOnLastWindowClosed(false);

    buildIcon();
    setWindowIcon(m_icon);
    qCDebug(lcKernel(), "OrvikApplication ctor: icon done\n");

    m_noInternet = m_settings->settings().value(QStringLiteral("NoInternet"), false).toBool();

    // The argument vector is already split by the shell on this system.
    m_arguments = QCoreApplication::arguments();
    qCDebug(lcKernel(), "OrvikApplication ctor: params done\n");

    qCDebug(lcKernel(), "OrvikApplication ctor: async ssl\n");
    // With "NoInternet" set the thread is not started, OnNetInit is not called and
    // networkIsReady() stays false.
    if (!m_noInternet) {
        m_networkInit = std::thread([this] {
            qCDebug(lcKernel(), "OrvikApplication ctor: ssl init\n");
            (void)QSslConfiguration::defaultConfiguration();
            qCDebug(lcKernel(), "OrvikApplication ctor: ssl done\n");
            // Queued, so m_networkReady is written on the GUI thread and needs no lock.
            QMetaObject::invokeMethod(this, &OrvikApplication::OnNetInit, Qt::QueuedConnection);
        });
    }
    // The handler only logs. It does not call ignoreSslErrors, so it lets no failed connection
    // continue.
    connect(&m_networkManager, &QNetworkAccessManager::sslErrors, &m_networkManager,
            [this](QNetworkReply* reply, const QList<QSslError>& errors) { onSslErrors(reply, errors); },
            Qt::DirectConnection);
    qCDebug(lcKernel(), "OrvikApplication ctor: done\n");

    applyStartupStyle();
}

OrvikApplication::~OrvikApplication()
{
    qCDebug(lcKernel(), "OrvikApplication dtor.0\n");
    // The TLS task must not outlive the object it reports to, nor its
    // thread the process's exit handlers.
    if (m_networkInit.joinable())
        m_networkInit.join();
    // Callers still waiting for the GUI thread are let go; their work is not run.
    releasePendingCalls();
    // Uninstalled in reverse order while the translator members still exist and before the library
    // resources are cleaned up.
    removeTranslator(&m_productTranslator);
    removeTranslator(&m_libraryTranslator);
    removeTranslator(&m_toolkitTranslator);
    m_settings->store().sync();
    if (const auto cleanup = Orvik::applicationHooks().cleanupLibraryResources)
        cleanup();
    qCDebug(lcKernel(), "OrvikApplication dtor.+\n");
}

OrvikApplication* OrvikApplication::instance()
{
    return qobject_cast<OrvikApplication*>(QCoreApplication::instance());
}

Orvik::ISettings& OrvikApplication::settings()
{
    return m_settings->settings();
}

Orvik::SettingsGroupRW OrvikApplication::styleSettingsGroup()
{
    return Orvik::SettingsGroupRW(&m_settings->settings(), QString());
}

Orvik::SettingsGroupRW OrvikApplication::settingsGroup(const QString& subPath)
{
    return m_settings->settingsGroup(subPath);
}

void OrvikApplication::setSettingsRoot(const QString& root)
{
    m_settings->setSettingsRoot(root);
}

void OrvikApplication::applyStartupStyle()
{
    // Each hook has a fallback. With no hooks and nothing stored, the style is Fusion and the
    // scale 1.0; that equals the initial m_styleScale, so setStyleScale emits nothing, but
    // styleChanged is still emitted.
    const Orvik::ApplicationHooks& hooks = Orvik::applicationHooks();
    const QString stored = styleSettingsGroup().value(QStringLiteral("Style"), QString()).toString();
    const QString name = hooks.resolveStyleName ? hooks.resolveStyleName(stored) : stored;
    QStyle* style = hooks.createStyle ? hooks.createStyle(name) : QStyleFactory::create(QStringLiteral("Fusion"));

    const double automatic = hooks.autoScale ? hooks.autoScale() : 1.0;
    // A stored "UIScale" overrides the automatic scale, which serves only as the default.
    const double scale = styleSettingsGroup().value(QStringLiteral("UIScale"), automatic).toDouble();
    if (hooks.applyStyleScale) {
        // The hook takes over both style and scale: neither setStyle, setStyleScale nor
        // styleChanged is called here in that case.
        hooks.applyStyleScale(style, scale);
    } else {
        if (style)
            setStyle(style); // the application takes ownership
        setStyleScale(scale);
        emit styleChanged();
    }
}

// ---- language -------------------------------------------------------------

void OrvikApplication::initLanguageList()
{
    const std::unique_ptr<QSettings> machine = Orvik::Platform::openRegistryStore(
        Orvik::Platform::RegistryScope::Machine, Orvik::ProductInfo::vendorName(),
        Orvik::ProductInfo::builtinProductName());
    // A forced language becomes the whole language list, so fillLanguageCombo can offer nothing
    // else and disables the box. The resource list is then not read.
    m_forcedLanguage = machine->value(QStringLiteral("ForceLang"), QString()).toString().toLower();
    if (!m_forcedLanguage.isEmpty()) {
        m_languageList = m_forcedLanguage;
        return;
    }
    const QString fromResource = readLanguageListResource();
    if (!fromResource.isEmpty())
        m_languageList = fromResource;
}

QString OrvikApplication::systemLanguage()
{
    // No desktop-wide preferred UI language here beyond the locale variables.
    return Orvik::Language::systemLanguage(QString(), [](const char* name) { return qgetenv(name); });
}

void OrvikApplication::loadToolkitTranslation(const QString& code)
{
    QString file = Orvik::Language::toolkitTranslationFile(code);
    bool ok = m_toolkitTranslator.load(file);
    if (!ok) {
        // Second attempt under the fallback name; from here on the log message names this file,
        // not the first.
        file = Orvik::Language::toolkitFallbackTranslationFile(code);
        ok = m_toolkitTranslator.load(file);
    }
    if (!ok && code != QLatin1String("en"))
        qCInfo(lcKernel()).noquote() << QStringLiteral("Error loading translation: ") + file;
    else
        qCDebug(lcKernel()).noquote() << QStringLiteral("Loaded translation: ") + file;
}

void OrvikApplication::loadTranslation(QTranslator& translator, const QString& file)
{
    // QTranslator::load discards the old contents even when it fails, so a missing file leaves the
    // source texts showing, not those of the previous language.
    if (translator.load(file))
        qCDebug(lcKernel()).noquote() << QStringLiteral("Loaded translation: ") + file;
    else
        qCInfo(lcKernel()).noquote() << QStringLiteral("Error loading translation: ") + file;
}

void OrvikApplication::switchLanguage(QString arg)
{
    // Compares the argument before it is resolved: a different text that resolves to the current
    // code still reloads the files and emits the signal.
    if (arg == m_language)
        return;
    const QString code = Orvik::Language::resolveLanguage(arg, m_forcedLanguage, m_languageList);
    loadToolkitTranslation(code);
    loadTranslation(m_libraryTranslator, Orvik::Language::libraryTranslationFile(code));
    loadTranslation(m_productTranslator, Orvik::Language::productTranslationFile(code));
    m_settings->store().setValue(QStringLiteral("LangNo"), code);
    // Set after the translators are loaded and before the signal, so slots see the new texts and
    // the new "language" property.
    m_language = code;
    emit languageChanged(code);
}

void OrvikApplication::fillLanguageCombo(QComboBox* combo) const
{
    if (!combo)
        return;
    // The box's signals are not blocked: a slot already connected to currentIndexChanged runs
    // during the fill.
    combo->clear();
    combo->setIconSize(QSize(0, 0));
    int count = 0;
    const Orvik::Language::LanguageEntry* entries = Orvik::Language::languages(&count);
    for (int i = 0; i < count; ++i) {
        const QString code = QString::fromLatin1(entries[i].code);
        if (Orvik::Language::listContains(m_languageList, code))
            combo->addItem(QString::fromUtf8(entries[i].shownName), code);
    }
    // findData gives -1 when the current language is not in the list; the first entry is selected
    // then.
    const int current = combo->findData(m_language, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
    combo->setCurrentIndex(current >= 0 ? current : 0);
    combo->setEnabled(m_forcedLanguage.isEmpty());
}

// ---- scale, quit, network ------------------------------------------------------

void OrvikApplication::setStyleScale(double scale)
{
    // Stops a slot of styleScaleChanged that sets the same scale again from looping.
    if (scale == m_styleScale)
        return;
    m_styleScale = scale;
    emit styleScaleChanged(scale);
}

void OrvikApplication::quit()
{
    // Emitted before the event loop is told to end, so directly connected slots finish their work
    // first. Calling QCoreApplication::quit() itself skips this signal.
    emit quitting();
    QCoreApplication::quit();
}

void OrvikApplication::OnNetInit()
{
    m_networkReady = true;
    emit networkReady();
}

void OrvikApplication::onSslErrors(QNetworkReply* reply, const QList<QSslError>& errors)
{
    if (errors.isEmpty() || !lcKernel().isInfoEnabled())
        return;
    const QSslError& first = errors.first();
    qCInfo(lcKernel()) << "SSL error:" << int(first.error()) << first.errorString() << "on URL"
                       << (reply ? reply->url() : QUrl());
}

// ---- icon and file-open requests ---------------------------------------------

void OrvikApplication::buildIcon()
{
    QString base = Orvik::ProductInfo::builtinProductName();
    base.remove(QLatin1Char(' '));
    const QDir folder(QStringLiteral(":/appicon/Resources"));
    // A coarse filter only; iconFileSize decides. The filter ignores case, whereas iconFileSize
    // accepts just a lower-case ".png".
    const QStringList files = folder.entryList({QStringLiteral("*_*x*.png")}, QDir::Files);
    for (const QString& name : files) {
        const QSize size = iconFileSize(name, base);
        if (size.isValid())
            m_icon.addFile(folder.filePath(name), size, QIcon::Normal, QIcon::Off);
    }
}

QSize OrvikApplication::iconFileSize(const QString& fileName, const QString& base)
{
    const int underscore = fileName.indexOf(QLatin1Char('_'));
    if (underscore < 0 || !fileName.endsWith(QLatin1String(".png")) ||
        fileName.left(underscore).compare(base, Qt::CaseInsensitive) != 0)
        return QSize();
    // The 4 is the length of ".png". For "quillmere_32x32.png" the underscore is at 9 and the
    // length 19, so 19 - 9 - 1 - 4 = 5 characters remain: "32x32".
    const QString size = fileName.mid(underscore + 1, fileName.size() - underscore - 1 - 4);
    const int x = size.indexOf(QLatin1Char('x'));
    if (x < 0)
        return QSize();
    bool okW = false, okH = false;
    const int w = size.left(x).toInt(&okW);
    const int h = size.mid(x + 1).toInt(&okH);
    if (!okW || !okH || w != h || w <= 0)
        return QSize();
    return QSize(w, h);
}

bool OrvikApplication::event(QEvent* e)
{
    if (e->type() == QEvent::FileOpen) {
        const QString file = static_cast<QFileOpenEvent*>(e)->file();
        const bool exists = QFileInfo::exists(file);
        // The QPointer turns null when the receiver is destroyed, and files are then collected
        // again. Setting a receiver later does not deliver collected files; they have to be read
        // through pendingFiles(). A path that does not exist goes only to the base class.
        if (m_fileOpenReceiver) {
            if (exists) {
                QCoreApplication::postEvent(m_fileOpenReceiver, new QFileOpenEvent(file));
                return true;
            }
        } else if (exists) {
            m_pendingFiles.append(file);
        }
    }
    return QApplication::event(e);
}

// ---- services for every thread --------------------------------------------------

void OrvikApplication::do_in_gui_thread(std::function<void()> fn)
{
    if (!fn)
        return;
    // On the GUI thread the function runs at once: queuing it would wait for an event that this
    // same thread must process. This also lets a function run here call do_in_gui_thread again.
    if (QThread::currentThread() == thread()) {
        fn();
        return;
    }
    std::lock_guard<std::mutex> lock(guiCallMutex());
    {
        std::lock_guard<std::mutex> park(parkedMutex());
        parkedFunction() = std::move(fn);
    }
    runBlocking([this] { do_in_gui_thread_internal(); });
    std::lock_guard<std::mutex> park(parkedMutex());
    // Cleared while guiCallMutex is still held, so whatever the function captured is not kept
    // alive until the next call.
    parkedFunction() = nullptr;
}

void OrvikApplication::runBlocking(std::function<void()> fn)
{
    // Must not be called on the GUI thread, which would then wait for itself; both callers test
    // the thread first.
    PendingCalls& calls = pendingCalls();
    auto call = std::make_shared<PendingCall>();
    call->fn = std::move(fn);
    {
        std::lock_guard<std::mutex> lock(calls.mutex);
        // Queued before the event is posted, so the event cannot miss it. If an earlier event
        // already took the call, the later one finds an empty queue and returns.
        calls.queue.push_back(call);
    }
    QMetaObject::invokeMethod(this, "runPendingCalls", Qt::QueuedConnection);
    std::unique_lock<std::mutex> lock(calls.mutex);
    // The flag test covers a call that finished before the wait began and wake-ups meant for other
    // callers.
    calls.done.wait(lock, [&] { return call->finished; });
}

void OrvikApplication::runPendingCalls()
{
    PendingCalls& calls = pendingCalls();
    for (;;) {
        std::shared_ptr<PendingCall> call;
        {
            std::lock_guard<std::mutex> lock(calls.mutex);
            if (calls.queue.empty())
                return;
            call = calls.queue.front();
            calls.queue.pop_front();
        }
        // Runs without the mutex, so other threads can queue more meanwhile. If the function opens
        // a message box, the box's own event loop can enter runPendingCalls again, and a later
        // call may finish before this one.
        call->fn();
        std::lock_guard<std::mutex> lock(calls.mutex);
        // Set under the mutex; otherwise a caller could test the flag, miss the notification and
        // sleep on.
        call->finished = true;
        calls.done.notify_all();
    }
}

void OrvikApplication::releasePendingCalls()
{
    // Callers wake as if their call had finished, so one waiting in show_dialog finds *pRes as it
    // left it.
    PendingCalls& calls = pendingCalls();
    std::lock_guard<std::mutex> lock(calls.mutex);
    for (const auto& call : calls.queue)
        call->finished = true;
    calls.queue.clear();
    calls.done.notify_all();
}

void OrvikApplication::do_in_gui_thread_internal()
{
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> park(parkedMutex());
        // Copied out so that the function runs with parkedMutex released.
        fn = parkedFunction();
    }
    if (fn)
        fn();
}

QWidget* OrvikApplication::find_dialog_parent()
{
    return find_dialog_parent(QApplication::topLevelWidgets());
}

QWidget* OrvikApplication::find_dialog_parent(const QList<QWidget*>& widgets)
{
    QWidget* candidate = nullptr;
    int maxWidth = 0;
    int maxHeight = 0;
    for (QWidget* w : widgets) {
        // A shadow is larger than its dialog but cannot take a box's input.
        if (!w->isVisible() || w->windowFlags().testFlag(Qt::WindowTransparentForInput))
            continue;
        // Width and height maxima are kept apart. With 800x600, 400x700 and 700x650 in this order,
        // the second wins by height and the limits become 800x700, which the third does not
        // exceed. On a tie the earlier widget stays.
        if (w->width() > maxWidth || w->height() > maxHeight) {
            candidate = w;
            maxWidth = std::max(maxWidth, w->width());
            maxHeight = std::max(maxHeight, w->height());
        }
    }
    return candidate;
}

void OrvikApplication::show_dialog(QString title, QString msg, QMessageBox::StandardButtons buttons,
                                   QMessageBox::Icon ico, int* pRes)
{
    if (QThread::currentThread() != thread()) {
        // Copies the texts and the pointer. *pRes may be a local variable of the caller, as the
        // caller stays blocked until the box is closed.
        runBlocking([=] { show_dialog(title, msg, buttons, ico, pRes); });
        return;
    }
    QWidget* parent = find_dialog_parent();
    int result;
    if (const auto run = Orvik::applicationHooks().runMessageBox) {
        result = run(ico, title, msg, buttons, parent);
    } else {
        QMessageBox box(ico, title, msg, buttons, parent);
        result = box.exec();
    }
    if (pRes)
        *pRes = result;
}

Qt::MouseButtons OrvikApplication::mouseButtons()
{
    // Left, right, middle and the two extra buttons share the system's bit values.
    return QGuiApplication::mouseButtons() &
           (Qt::LeftButton | Qt::RightButton | Qt::MiddleButton | Qt::BackButton | Qt::ForwardButton);
}
