/*
 * Keeps a map from profile name to profile object and source path, and serves lookups from it
 * under the recursive colorManagersMutex(). instance() creates the manager and fills it through
 * populate(): built-in profiles, then the user's files, then the working names from the settings.
 * Screen profiles follow at the first call from the application's thread. When a name gets another
 * profile object, ProfileChanged carries the new and the old one to the transform cache, emitted
 * with the mutex held.
 */
#include "color/ProfileManager.h"

#include "app/Locations.h"
#include "app/OrvikApplication.h"
#include "app/SettingsGroup.h"
#include "app/SettingsXML.h"
#include "color/BuiltinProfiles.h"
#include "color/ColorExchange.h"
#include "color/CmmLog.h"
#include "color/ColorMath.h"
#include "color/ManagerLock.h"
#include "color/ToneCurve.h"
#include "color/XFormManager.h"
#include "platform/ScreenProfiles.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QThread>

#include <atomic>
#include <exception>
#include <memory>

namespace Orvik::DataStorage {

using CMM::cProfile;

namespace {

// ColorSpaceType values the working names are kept for.
constexpr int kSpaceGray = 1, kSpaceRGB = 2, kSpaceCMYK = 3, kSpaceLab = 4, kSpaceIndexed = 5;

// Never cleared once set. An atomic bool has no destructor work, so the flag can still be read
// after Holder is gone.
std::atomic<bool> g_destroyed{false};

struct Holder {
    std::unique_ptr<cManagerCMM_Profile> manager;
    ~Holder()
    {
        // The flag goes up first: reset() empties the pointer before it deletes the manager, so an
        // instance() call made during that deletion would otherwise find null and build a second
        // one.
        g_destroyed = true;
        manager.reset();
    }
};

cProfile::ptr_t grayProfile(const CMM::sCIExyY& white, float gamma, const char* description)
{
    CMM::cToneCurve curve;
    curve.BuildParametric(256, 1, &gamma);
    cProfile::ptr_t p = CMM::BuildGrayProfile(&white, &curve);
    if (p) {
        p.data()->setTag(CMM::makeSignature("desc"), QString::fromLatin1(description));
        // The description alone names it (no maker prefix).
        p.data()->removeTag(CMM::makeSignature("dmnd"));
    }
    return p;
}

} // namespace

// The static's initialiser runs once per process, so the repeated calls from instance() and the
// constructor do no further work. Qt needs these registrations to carry the types through queued
// signal connections.
void registerColorMetaTypes()
{
    static const bool once = [] {
        qRegisterMetaType<CMM::sCIELab>("Orvik::CMM::sCIELab");
        qRegisterMetaType<cProfile::ptr_t>("Orvik::CMM::cProfile::ptr_t");
        qRegisterMetaType<CMM::cXForm::ptr_t>("Orvik::CMM::cXForm::ptr_t");
        qRegisterMetaType<ColorExchange>("Orvik::DataStorage::ColorExchange");
        return true;
    }();
    (void)once;
}

cManagerCMM_Profile* cManagerCMM_Profile::instance()
{
    // The mutex first: statics are destroyed in reverse, so it outlives the manager.
    std::recursive_mutex& mutex = colorManagersMutex();
    static Holder holder;
    const std::lock_guard<std::recursive_mutex> lock(mutex);
    if (g_destroyed)
        return nullptr;
    // The manager is stored before populate() runs, so a nested instance() call, which the
    // recursive mutex lets through, gets this object and does not build another.
    if (!holder.manager) {
        registerColorMetaTypes();
        holder.manager = std::make_unique<cManagerCMM_Profile>();
        holder.manager->populate();
    }
    cManagerCMM_Profile* m = holder.manager.get();
    const QCoreApplication* app = QCoreApplication::instance();
    // A first call from a worker thread leaves the screens unread; the next call from the
    // application's thread catches up.
    if (app && QThread::currentThread() == app->thread() && !m->displaysRead_)
        m->NotifyDisplayChanged();
    return m;
}

// The slots of working_ are fixed by position: 0 is RGB, 1 CMYK and 2 gray. workingProfileName()
// and loadSettings() index them by these numbers, so the order here must not change.
cManagerCMM_Profile::cManagerCMM_Profile()
    : working_{{kSpaceRGB, QStringLiteral("*sRGB")},
               {kSpaceCMYK, QStringLiteral("*CMYK")},
               {kSpaceGray, QStringLiteral("*Gray_2.2")}},
      xform_(new cManagerCMM_XForm)
{
    registerColorMetaTypes();
    connect(this, &cManagerCMM_Profile::ProfileChanged, xform_, &cManagerCMM_XForm::ProfileChanged);
}

// xform_ is a plain owning pointer. Deleted in the body, the transform cache goes while registry_
// and its profiles still exist.
cManagerCMM_Profile::~cManagerCMM_Profile()
{
    delete xform_;
}

// loadSettings() has to come last, for a working name is taken only if it is registered: a setting
// that names a '+' or ':' profile would be dropped if read before the import.
void cManagerCMM_Profile::populate()
{
    registerBuiltins();
    importUserProfiles();
    loadSettings();
}

void cManagerCMM_Profile::registerBuiltins()
{
    CMM::registerColorResources();
    CMM::sCIExyY d65;
    // 6504 K is the colour temperature of D65, used for both gray profiles and "*LabD65"; "*Lab"
    // takes D50, the white of the ICC connection space.
    CMM::WhitePointFromTemp(6504, d65);
    const CMM::sCIExyY d50 = CMM::xyzToChromaticity(CMM::sCIEXYZ{0.9642f, 1.0f, 0.8249f});
    registerProfile(QStringLiteral("*XYZ"), CMM::BuildXYZIdentityProfile());
    registerProfile(QStringLiteral("*sRGB"), CMM::BuildSRGBProfile());
    registerProfile(QStringLiteral("*CMYK"), CMM::BuildCMYKProfile());
    registerProfile(QStringLiteral("*Lab"), CMM::BuildLabIdentityProfile(&d50));
    registerProfile(QStringLiteral("*LabD65"), CMM::BuildLabIdentityProfile(&d65));
    registerProfile(QStringLiteral("*Gray_1.8"), grayProfile(d65, 1.8f, "Gray Gamma 1.8"));
    registerProfile(QStringLiteral("*Gray_2.2"), grayProfile(d65, 2.2f, "Gray Gamma 2.2"));
}

void cManagerCMM_Profile::importUserProfiles()
{
    using Locations::Kind;
    for (const QString& file :
         Locations::files(Kind::UserPresets, QStringLiteral("Profiles/*.icc"), Locations::Duplicates::KeepFirst))
        importProfile(file, QLatin1Char('+'));
    // Read only: the list is never written back.
    SettingsXML list(Locations::dir(Kind::UserPresets, QStringLiteral("Profiles/external.db")), true);
    const SettingsGroupRO group(&list, QStringLiteral("profiles"));
    for (const QString& key : group.childKeys()) {
        const QString path = group.value(key).toString();
        // A listed file that no longer exists is passed over here, without the error line
        // importProfile() would log.
        if (!path.isEmpty() && QFileInfo(path).isFile())
            importProfile(path, QLatin1Char(':'));
    }
}

// Tries the exact name, then the screen fallback, then the '~' lookup. An unregistered "*SCREEN2"
// resolves to "*SCREEN0"; names with '0' as the eighth character are kept out of the fallback,
// which ends the recursion.
cProfile::ptr_t cManagerCMM_Profile::getProfile(const QString& name)
{
    if (name.isEmpty())
        return {};
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    const auto it = registry_.find(name);
    if (it != registry_.end())
        return it->second.profile;
    // A missing screen falls back to the first one.
    if (name.startsWith(QLatin1Char('*')) && name.contains(QLatin1String("*SCREEN")) &&
        (name.size() < 8 || name.at(7) != QLatin1Char('0')))
        return getProfile(QStringLiteral("*SCREEN0"));
    // For "~Foo" the key ":Foo" is tried first, then the '*' and '-' profiles are compared by
    // description in key order and the first match wins. A miss returns null without the error
    // line below.
    if (name.startsWith(QLatin1Char('~'))) {
        const QString description = name.mid(1);
        const auto ext = registry_.find(QLatin1Char(':') + description);
        if (ext != registry_.end())
            return ext->second.profile;
        for (const auto& [key, record] : registry_)
            if ((key.startsWith(QLatin1Char('*')) || key.startsWith(QLatin1Char('-'))) && record.profile &&
                record.profile->getDescription() == description)
                return record.profile;
        return {};
    }
    qCCritical(CMM::cmmLog, "Profile: %snot found\n", qUtf8Printable(name));
    return {};
}

// Looks for the exact key, with none of getProfile()'s fallbacks: "*SCREEN3" can be absent here
// while getProfile() still returns the first screen's profile.
bool cManagerCMM_Profile::hasProfile(const QString& name) const
{
    if (name.isEmpty())
        return false;
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    return registry_.count(name) != 0;
}

QString cManagerCMM_Profile::sourcePath(const QString& name) const
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    const auto it = registry_.find(name);
    return it == registry_.end() ? QString() : it->second.path;
}

void cManagerCMM_Profile::registerProfile(const QString& name, cProfile::ptr_t profile)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    const auto it = registry_.find(name);
    // A new name replaces nothing, so no signal is sent.
    if (it == registry_.end()) {
        registry_.emplace(name, Record{std::move(profile), QString()});
        return;
    }
    if (it->second.profile == profile)
        return;
    // The old pointer is held until the emit returns, so directly called receivers can still use
    // it. They run under the mutex and may call back in, as it is recursive.
    cProfile::ptr_t previous = std::exchange(it->second.profile, profile);
    emit ProfileChanged(profile, previous);
}

// The key is the prefix plus the profile's description, not the file name, so two files with the
// same description and prefix share one record and the later path replaces the earlier. The same
// path again keeps the registered profile and drops the one just read. A file that fails to load
// gives an empty string.
QString cManagerCMM_Profile::importProfile(const QString& path, QChar prefix)
{
    if (path.isEmpty())
        return QString();
    cProfile::ptr_t profile(new cProfile);
    if (!profile.data()->loadFromFile(path)) {
        qCCritical(CMM::cmmLog, "Profile: %snot found\n", qUtf8Printable(path));
        return QString();
    }
    const QString name = prefix + profile->getDescription();
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    const auto it = registry_.find(name);
    if (it == registry_.end()) {
        registry_.emplace(name, Record{profile, path});
    } else if (it->second.path != path) {
        cProfile::ptr_t previous = std::exchange(it->second.profile, profile);
        it->second.path = path;
        emit ProfileChanged(profile, previous);
    }
    return name;
}

// Indexed colour shares the RGB slot. Lab has no slot, so no setting changes its name.
QString cManagerCMM_Profile::workingProfileName(int colorSpace) const
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    switch (colorSpace) {
    case kSpaceGray: return working_[2].name;
    case kSpaceRGB:
    case kSpaceIndexed: return working_[0].name;
    case kSpaceCMYK: return working_[1].name;
    case kSpaceLab: return QStringLiteral("*LabD65");
    default: return QString();
    }
}

// These names equal the ones the constructor starts with; the two lists have to change together.
QString cManagerCMM_Profile::defaultProfileName(int colorSpace)
{
    switch (colorSpace) {
    case kSpaceGray: return QStringLiteral("*Gray_2.2");
    case kSpaceRGB:
    case kSpaceIndexed: return QStringLiteral("*sRGB");
    case kSpaceCMYK: return QStringLiteral("*CMYK");
    case kSpaceLab: return QStringLiteral("*LabD65");
    default: return QString();
    }
}

QString cManagerCMM_Profile::screenProfileName(const QWidget* widget)
{
    return QStringLiteral("*SCREEN%1").arg(Platform::screenNumberOf(widget));
}

void cManagerCMM_Profile::loadSettings()
{
    OrvikApplication* app = OrvikApplication::instance();
    // Without an application object the working names stay as the constructor set them.
    if (!app) {
        xform_->loadSettings();
        return;
    }
    const SettingsGroupRO profiles = app->settingsGroup(QStringLiteral("Profiles"));
    xform_->loadSettings();
    loadSettings(profiles);
}

void cManagerCMM_Profile::loadSettings(const SettingsGroupRO& profiles)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    const SettingsGroupRO group(profiles, QStringLiteral("Working"));
    for (const QString& space : group.childGroups()) {
        Working* target = nullptr;
        // RGB and Indexed write the same slot, so when both groups hold a registered name, the one
        // childGroups() lists later wins.
        if (space == QLatin1String("ColorSpace_Gray"))
            target = &working_[2];
        else if (space == QLatin1String("ColorSpace_RGB") || space == QLatin1String("ColorSpace_Indexed"))
            target = &working_[0];
        else if (space == QLatin1String("ColorSpace_CMYK"))
            target = &working_[1];
        if (!target)
            continue;
        const QString name = SettingsGroupRO(group, space).value(QStringLiteral("Key"), target->name).toString();
        if (hasProfile(name))
            target->name = name;
    }
}

// A missing or unreadable file, or one with the standard sRGB base name, makes the screen share
// the object registered as "*sRGB".
void cManagerCMM_Profile::registerScreen(int index, const QString& file)
{
    cProfile::ptr_t profile;
    if (!file.isEmpty() && QFileInfo(file).completeBaseName() != QLatin1String("sRGB Color Space Profile")) {
        cProfile::ptr_t loaded(new cProfile);
        if (loaded.data()->loadFromFile(file))
            profile = loaded;
    }
    if (!profile)
        profile = getProfile(QStringLiteral("*sRGB"));
    registerProfile(QStringLiteral("*SCREEN%1").arg(index), profile);
}

void cManagerCMM_Profile::NotifyDisplayChanged()
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    // Set before the reading, so that a failure is not retried at each instance() call and a
    // receiver that calls instance() does not start a second pass.
    displaysRead_ = true;
    const QStringList files = Platform::screenProfileFiles();
    for (int i = 0; i < files.size(); ++i) {
        // Caught per screen, so one failing profile does not keep the next screens from being
        // registered.
        try {
            registerScreen(i, files.at(i));
        } catch (const std::exception& e) {
            qCCritical(CMM::cmmLog, "fnCallbackDisplayMonitors() exception caught: %s", e.what());
        } catch (...) {
            qCCritical(CMM::cmmLog, "fnCallbackDisplayMonitors() unknown exception caught");
        }
    }
    // Reached when no screen was listed or the first one threw. getProfile() sends missing screens
    // to this name, so it has to exist.
    if (!hasProfile(QStringLiteral("*SCREEN0"))) {
        qCWarning(CMM::cmmLog, "Force Register *SCREEN0\n");
        registerProfile(QStringLiteral("*SCREEN0"), getProfile(QStringLiteral("*sRGB")));
    }
}

} // namespace Orvik::DataStorage
