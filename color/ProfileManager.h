#pragma once
// cManagerCMM_Profile: the process-wide registry of colour profiles by name.
// "*" built-in and screen profiles ("*SCREEN0" always exists once the GUI
// thread asked), "+" the user's profile files, ":" files listed in
// "external.db", "~<description>" a lookup by description. It owns the
// transform cache and tells it when a name gets another profile object.

#include "color/Profile.h"

#include <QObject>
#include <QString>

#include <map>

class QWidget;

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::DataStorage {

class cManagerCMM_XForm;

class cManagerCMM_Profile : public QObject {
    Q_OBJECT

public:
    // The process-wide manager, created and filled at the first call; null
    // once it was destroyed at process exit.
    static cManagerCMM_Profile* instance();

    // A manager with the working names and the transform cache only;
    // populate() fills it as instance() does. For tests and instance().
    cManagerCMM_Profile();
    ~cManagerCMM_Profile() override;
    void populate();

    CMM::cProfile::ptr_t getProfile(const QString& name);
    bool hasProfile(const QString& name) const;
    void registerProfile(const QString& name, CMM::cProfile::ptr_t profile);
    QString importProfile(const QString& path, QChar prefix);

    // Working and built-in names of a ColorSpaceType value; empty for others.
    QString workingProfileName(int colorSpace) const;
    static QString defaultProfileName(int colorSpace);
    // "*SCREEN<n>" of the screen showing the widget.
    static QString screenProfileName(const QWidget* widget);

    cManagerCMM_XForm* xformManager() const { return xform_; }
    // The source file of a registered name; empty for built-in ones.
    QString sourcePath(const QString& name) const;

    // The transform defaults and the working names from the application's
    // settings ("Profiles"), or from the given group.
    void loadSettings();
    void loadSettings(const SettingsGroupRO& profiles);

public slots:
    // Reads each screen's profile again (GUI thread).
    void NotifyDisplayChanged();

signals:
    void ProfileChanged(Orvik::CMM::cProfile::ptr_t rNewProfile, Orvik::CMM::cProfile::ptr_t rOldProfile);

private:
    struct Record {
        CMM::cProfile::ptr_t profile;
        QString path;
    };
    void registerBuiltins();
    void importUserProfiles();
    void registerScreen(int index, const QString& file);

    std::map<QString, Record> registry_;
    struct Working {
        int colorSpace;
        QString name;
    };
    Working working_[3];
    cManagerCMM_XForm* xform_;
    bool displaysRead_ = false;
};

// Registers the counted-pointer and Lab value meta types once.
void registerColorMetaTypes();

} // namespace Orvik::DataStorage

Q_DECLARE_METATYPE(Orvik::CMM::cProfile::ptr_t)
