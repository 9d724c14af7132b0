#pragma once
// cManagerCMM_XForm: the cache of colour transforms. Every caller asking for
// the same conversion (profiles by identity, formats, resolved options) gets
// the same transform; cached transforms are never changed once published:
// a replaced profile gives the entry a new transform and XFormChanged tells
// holders of the old one to move over. Idle entries are dropped.

#include "color/XFormOptions.h"
#include "color/XForm.h"

#include <QObject>

#include <cstdint>
#include <functional>
#include <vector>

namespace Orvik {
class SettingsGroupRO;
}

namespace Orvik::DataStorage {

class cManagerCMM_XForm : public QObject {
    Q_OBJECT

public:
    // Milliseconds since local midnight.
    using Clock = std::function<int()>;

    static constexpr int kCleanupAbove = 25;         // entries before cleanup acts
    static constexpr int kIdleLimitMs = 600000;      // 10 minutes
    static constexpr int kDayMs = 86400000;

    struct sEntry {
        CMM::cXForm::ptr_t transform; // null: failed build or incompatible replacement
        std::vector<CMM::cProfile::ptr_t> profiles; // source, destination
        std::int32_t srcFormat = 0;
        std::int32_t dstFormat = 0;
        std::int32_t intent = 0;
        std::int32_t flags = 0;
        CMM::cProfile::ptr_t proofProfile;
        std::int32_t proofIntent = 0;
        std::uint32_t defaulted = 0; // 1 intent, 2 flags, 4 proof profile, 8 proof intent
        std::int32_t lastUse = -1;
    };

    explicit cManagerCMM_XForm(QObject* parent = nullptr);
    ~cManagerCMM_XForm() override;

    // Both profiles must be non-null. Null when the transform is not usable.
    // Any thread.
    CMM::cXForm::ptr_t getXForm(CMM::cProfile::ptr_t srcProfile, std::int32_t srcFormat,
                                CMM::cProfile::ptr_t dstProfile, std::int32_t dstFormat, XFormOptions options);

    // Reads "Profiles/XFrom" of the application's settings (nothing without
    // an application object), or the given group.
    void loadSettings();
    void loadSettings(const SettingsGroupRO& group);

    XFormOptions defaultOptions() const;
    void setDefaultOptions(const XFormOptions& options);
    void setClock(Clock clock);
    // A copy of the cache, for inspection.
    std::vector<sEntry> entries() const;
    // Transforms built since construction (cache misses that built one).
    int builds() const;

public slots:
    void Cleanup();
    void ProfileChanged(Orvik::CMM::cProfile::ptr_t rNewProfile, Orvik::CMM::cProfile::ptr_t rOldProfile);

signals:
    void XFormChanged(Orvik::CMM::cXForm::ptr_t rNewXForm, Orvik::CMM::cXForm::ptr_t rOldXForm);

private:
    int now() const;
    CMM::cXForm::ptr_t build(const sEntry& e);

    std::vector<sEntry> cache_;
    XFormOptions defaults_;
    Clock clock_;
    int builds_ = 0;
};

} // namespace Orvik::DataStorage

Q_DECLARE_METATYPE(Orvik::CMM::cXForm::ptr_t)
