// The profile registry: built-in names, screen and description look-ups,
// imports from the user's folder and "external.db", working names from the
// settings, and screen profiles re-read into ProfileChanged / XFormChanged.

#include "app/Locations.h"
#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "app/SettingsXML.h"
#include "color/ColorFormatCodes.h"
#include "color/ProfileManager.h"
#include "color/XFormManager.h"
#include "support/LogCapture.h"

#include "ServiceTestSupport.h"

#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QSignalSpy>

#include <gtest/gtest.h>

using namespace Orvik;
using namespace Orvik::CMM;
using namespace Orvik::DataStorage;
using namespace ServiceTest;

namespace {

QString userProfileFolder()
{
    // The first user preset folder is where populate looks for the user's own profiles, as the
    // import test below relies on.
    const QString dir = Locations::dirs(Locations::Kind::UserPresets).first() + QStringLiteral("/Profiles");
    QDir().mkpath(dir);
    return dir;
}

QString copyOf(const char* source, const QString& to)
{
    // QFile::copy refuses to overwrite, so a file left by an earlier run has to go first.
    QFile::remove(to);
    EXPECT_TRUE(QFile::copy(QString::fromLatin1(source), to));
    return to;
}

// Restores an environment variable when the test ends.
struct EnvironmentOverride {
    explicit EnvironmentOverride(const char* name) : name_(name) {}
    // Doing this in the destructor also covers a failed ASSERT that returns early; otherwise the
    // screen profile would leak into later tests of the same process.
    ~EnvironmentOverride() { qunsetenv(name_); }
    void set(const QString& value) { qputenv(name_, value.toLocal8Bit()); }
    // Only the pointer is kept, so the name must outlive this object; a string literal does.
    const char* name_;
};

} // namespace

TEST(ProfileManager, NamesAliasesAndLookUps)
{
    cManagerCMM_Profile* m = cManagerCMM_Profile::instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(cManagerCMM_Profile::instance(), m);
    for (const char* name : {"*XYZ", "*sRGB", "*CMYK", "*Lab", "*LabD65", "*Gray_1.8", "*Gray_2.2", "*SCREEN0"})
        EXPECT_TRUE(m->getProfile(QString::fromLatin1(name))) << name;
    // QMetaType::type gives 0 for a name that is not registered, and queued signals need these
    // types registered by name.
    EXPECT_NE(QMetaType::type("Orvik::CMM::cXForm::ptr_t"), 0);
    EXPECT_NE(QMetaType::type("Orvik::CMM::cProfile::ptr_t"), 0);
    EXPECT_NE(QMetaType::type("Orvik::CMM::sCIELab"), 0);

    const cProfile::ptr_t screen0 = m->getProfile(QStringLiteral("*SCREEN0"));
    EXPECT_EQ(m->getProfile(QStringLiteral("*SCREEN3")), screen0); // one screen offscreen
    EXPECT_EQ(m->getProfile(QStringLiteral("*SCREEN")), screen0);
    // A leading ~ looks a profile up by its description and gives the same object as its
    // registered name.
    EXPECT_EQ(m->getProfile(QStringLiteral("~Gray Gamma 2.2")), m->getProfile(QStringLiteral("*Gray_2.2")));
    EXPECT_EQ(m->getProfile(QStringLiteral("*Gray_1.8"))->getDescription(), QStringLiteral("Gray Gamma 1.8"));
    EXPECT_EQ(m->getProfile(QStringLiteral("*Lab"))->colorSpace, makeSignature("Lab "));
    // getProfile answers for a screen that does not exist with the object of screen 0, but
    // hasProfile reports only names that are really registered.
    EXPECT_FALSE(m->hasProfile(QStringLiteral("*SCREEN3")));
    EXPECT_FALSE(m->hasProfile(QString()));
    EXPECT_EQ(cManagerCMM_Profile::screenProfileName(nullptr), QStringLiteral("*SCREEN0"));
    {
        Orvik::Test::CriticalLogCapture log;
        // An empty name and an unknown description are quiet misses; only an unknown plain name,
        // tried below, leaves a record.
        EXPECT_FALSE(m->getProfile(QString()));
        EXPECT_FALSE(m->getProfile(QStringLiteral("~No such description")));
        EXPECT_TRUE(log.records().isEmpty());
        EXPECT_FALSE(m->getProfile(QStringLiteral("Nowhere")));
        EXPECT_EQ(log.records(), QStringList{QStringLiteral("lib.cmm: Profile: Nowherenot found\n")});
    }

    struct Names {
        int space;
        const char* working;
        const char* builtin;
    };
    // Without settings the working names equal the built-in ones. Indexed shares the RGB profile,
    // and the two values that are not real spaces give an empty name.
    const Names names[] = {{ColorSpace_Unknown, "", ""},          {ColorSpace_Gray, "*Gray_2.2", "*Gray_2.2"},
                           {ColorSpace_RGB, "*sRGB", "*sRGB"},     {ColorSpace_CMYK, "*CMYK", "*CMYK"},
                           {ColorSpace_LAB, "*LabD65", "*LabD65"}, {ColorSpace_Indexed, "*sRGB", "*sRGB"},
                           {ColorSpace_Count, "", ""}};
    for (const Names& n : names) {
        EXPECT_EQ(m->workingProfileName(n.space), QString::fromLatin1(n.working)) << n.space;
        EXPECT_EQ(cManagerCMM_Profile::defaultProfileName(n.space), QString::fromLatin1(n.builtin)) << n.space;
    }
}

TEST(ProfileManager, ImportsTheUserFolderAndTheExternalList)
{
    const QString folder = userProfileFolder();
    const QString adobe = copyOf(kAdobeRgb, folder + QStringLiteral("/adobe.icc"));
    {
        // The inner scope destroys the list before populate runs, so the manager does not read the
        // file while this object still holds it.
        SettingsXML list(folder + QStringLiteral("/external.db"), false);
        list.setValue(QStringLiteral("profiles/printer"), QString::fromLatin1(kPrinterCmyk));
        list.setValue(QStringLiteral("profiles/missing"), folder + QStringLiteral("/gone.icc"));
        list.setValue(QStringLiteral("profiles/nested/deeper"), QString::fromLatin1(kAdobeRgb)); // not direct
    }
    cManagerCMM_Profile m;
    m.populate();
    // Registered names are built from the description inside the profile, not from the file name:
    // + marks the user's folder and : the external list.
    const QString adobeName = QLatin1Char('+') + fileProfile(kAdobeRgb)->getDescription();
    const QString printerDescription = fileProfile(kPrinterCmyk)->getDescription();
    ASSERT_TRUE(m.hasProfile(adobeName));
    EXPECT_EQ(m.sourcePath(adobeName), adobe);
    ASSERT_TRUE(m.hasProfile(QLatin1Char(':') + printerDescription));
    // The nested entry must not be imported. The entry whose file is gone does not stop the others
    // either.
    EXPECT_FALSE(m.hasProfile(QLatin1Char(':') + fileProfile(kAdobeRgb)->getDescription()));
    EXPECT_EQ(m.getProfile(QLatin1Char('~') + printerDescription),
              m.getProfile(QLatin1Char(':') + printerDescription));
    EXPECT_TRUE(m.sourcePath(QStringLiteral("*sRGB")).isEmpty());

    // The same file again keeps the first object; another file of that
    // description replaces it and says so.
    QSignalSpy changed(&m, &cManagerCMM_Profile::ProfileChanged);
    // Kept to tell later whether an import left the registered object alone or replaced it.
    const cProfile::ptr_t first = m.getProfile(adobeName);
    EXPECT_EQ(m.importProfile(adobe, QLatin1Char('+')), adobeName);
    EXPECT_EQ(m.getProfile(adobeName), first);
    EXPECT_EQ(changed.count(), 0);
    // The twin has the same bytes as the first file and differs only in its path, so it is the
    // path that decides whether an import counts as a repeat.
    const QString twin = copyOf(kAdobeRgb, folder + QStringLiteral("/twin.icc"));
    EXPECT_EQ(m.importProfile(twin, QLatin1Char('+')), adobeName);
    ASSERT_EQ(changed.count(), 1);
    // ProfileChanged carries the new profile first and the old one second.
    EXPECT_EQ(changed.at(0).at(1).value<cProfile::ptr_t>(), first);
    EXPECT_EQ(changed.at(0).at(0).value<cProfile::ptr_t>(), m.getProfile(adobeName));
    EXPECT_EQ(m.sourcePath(adobeName), twin);

    Orvik::Test::CriticalLogCapture log;
    EXPECT_TRUE(m.importProfile(folder + QStringLiteral("/external.db"), QLatin1Char('+')).isEmpty());
    EXPECT_TRUE(m.importProfile(QString(), QLatin1Char('+')).isEmpty());
    // The record about external.db is still the last one after the import of an empty path, so
    // that import adds none.
    EXPECT_TRUE(log.records().last().endsWith(QStringLiteral("external.dbnot found\n")));
    // Later tests call populate on the same folder and would import whatever is left here.
    QFile::remove(adobe);
    QFile::remove(twin);
    QFile::remove(folder + QStringLiteral("/external.db"));
}

TEST(ProfileManager, WorkingNamesFromTheSettings)
{
    cManagerCMM_Profile m;
    m.populate();
    SettingsMap store;
    // Each name is stored under Profiles/Working, in a group named after its colour space;
    // loadSettings gets the Profiles group above them.
    const SettingsGroupRW working(&store, QStringLiteral("Profiles/Working"));
    SettingsGroupRW(working, QStringLiteral("ColorSpace_Gray")).setValue(QStringLiteral("Key"), "*Gray_1.8");
    SettingsGroupRW(working, QStringLiteral("ColorSpace_CMYK")).setValue(QStringLiteral("Key"), "*SCREEN0");
    SettingsGroupRW(working, QStringLiteral("ColorSpace_LAB")).setValue(QStringLiteral("Key"), "*Lab");
    SettingsGroupRW(working, QStringLiteral("ColorSpace_RGB")).setValue(QStringLiteral("Key"), "*XYZ");
    SettingsGroupRW(working, QStringLiteral("ColorSpace_Indexed")).setValue(QStringLiteral("Key"), "Unknown");
    m.loadSettings(SettingsGroupRO(&store, QStringLiteral("Profiles")));
    EXPECT_EQ(m.workingProfileName(ColorSpace_Gray), QStringLiteral("*Gray_1.8"));
    // populate does not register screens, so *SCREEN0 is unknown at this point and the built-in
    // name stays.
    EXPECT_EQ(m.workingProfileName(ColorSpace_CMYK), QStringLiteral("*CMYK")); // screens come later
    // *Lab is a registered profile, yet the working name stays *LabD65, so for this space an
    // existing name is not enough.
    EXPECT_EQ(m.workingProfileName(ColorSpace_LAB), QStringLiteral("*LabD65"));
    EXPECT_EQ(m.workingProfileName(ColorSpace_RGB), QStringLiteral("*XYZ"));
    // Indexed takes the name just chosen for RGB, not the built-in *sRGB and not the unknown name
    // stored for it.
    EXPECT_EQ(m.workingProfileName(ColorSpace_Indexed), QStringLiteral("*XYZ"));
}

TEST(ProfileManager, ScreenProfilesComeFromTheDesktopAndReplaceCachedTransforms)
{
    EnvironmentOverride env("ORVIK_SCREEN_PROFILE0");
    cManagerCMM_Profile m;
    m.populate();
    // Screens appear only with NotifyDisplayChanged, which is called below.
    EXPECT_FALSE(m.hasProfile(QStringLiteral("*SCREEN0")));
    QSignalSpy profiles(&m, &cManagerCMM_Profile::ProfileChanged);
    QSignalSpy xforms(m.xformManager(), &cManagerCMM_XForm::XFormChanged);

    m.NotifyDisplayChanged(); // no profile set: the built-in sRGB object itself
    const cProfile::ptr_t srgb = m.getProfile(QStringLiteral("*sRGB"));
    EXPECT_EQ(m.getProfile(QStringLiteral("*SCREEN0")), srgb);
    // Asking for this transform puts it in the manager's cache, tied to the sRGB object that the
    // screen shares for now.
    const cXForm::ptr_t toScreen = m.xformManager()->getXForm(m.getProfile(QStringLiteral("*LabD65")), kLab16.value,
                                                               srgb, kRgb8.value, cheapOptions());
    ASSERT_TRUE(toScreen);
    m.NotifyDisplayChanged();
    // Neither the first registration of the screen nor a second pass that finds the same object
    // counts as a change.
    EXPECT_EQ(profiles.count(), 0);

    env.set(QString::fromLatin1(kAdobeRgb));
    m.NotifyDisplayChanged();
    ASSERT_EQ(profiles.count(), 1);
    const cProfile::ptr_t display = m.getProfile(QStringLiteral("*SCREEN0"));
    EXPECT_EQ(display->getDescription(), fileProfile(kAdobeRgb)->getDescription());
    EXPECT_EQ(profiles.at(0).at(1).value<cProfile::ptr_t>(), srgb);
    ASSERT_EQ(xforms.count(), 1); // the transform that used sRGB moves on
    // XFormChanged also passes the new object first and the old one second. The transform was
    // requested with the sRGB object, not by screen name, so it is the replaced object that
    // selects it.
    EXPECT_EQ(xforms.at(0).at(1).value<cXForm::ptr_t>(), toScreen);
    EXPECT_TRUE(xforms.at(0).at(0).value<cXForm::ptr_t>());

    m.NotifyDisplayChanged(); // files are read anew: another object
    // The path is unchanged, but the newly read profile is a new object and is announced as a
    // change.
    EXPECT_EQ(profiles.count(), 2);
    EXPECT_NE(m.getProfile(QStringLiteral("*SCREEN0")), display);

    struct Case {
        QString file;
        bool logs;
    };
    const Case fallbacks[] = {
        {QStringLiteral("/nowhere/sRGB Color Space Profile.icm"), false}, // named as sRGB: not even read
        {QStringLiteral("/nowhere/display.icc"), true},
    };
    for (const Case& c : fallbacks) {
        // The variable still names the Adobe RGB file here, so each case starts from a real
        // display profile and the return to sRGB is an actual change.
        m.NotifyDisplayChanged();
        env.set(c.file);
        // The capture starts after that first pass, so it sees only what the fallback itself logs.
        Orvik::Test::CriticalLogCapture log;
        m.NotifyDisplayChanged();
        EXPECT_EQ(m.getProfile(QStringLiteral("*SCREEN0")), srgb) << c.file.toStdString();
        EXPECT_EQ(!log.records().isEmpty(), c.logs) << c.file.toStdString();
        // Sets up the starting point for the next case.
        env.set(QString::fromLatin1(kAdobeRgb));
    }
}
