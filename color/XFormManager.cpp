/*
 * Hands out colour transforms from a cache. getXForm completes the caller's options from the
 * defaults, looks for an entry with the same key and otherwise builds a transform and stores it,
 * failures included. ProfileChanged replaces the transforms in existing entries, and Cleanup drops
 * those that have been idle too long and that nobody else holds. The cache, the defaults, the
 * clock and the build count are guarded by the one mutex from colorManagersMutex.
 */
#include "color/XFormManager.h"

#include "app/SettingsGroup.h"
#include "app/OrvikApplication.h"
#include "color/CmmLog.h"
#include "color/ManagerLock.h"

#include <QDateTime>

#include <atomic>
#include <chrono>
#include <exception>
#include <limits>

namespace Orvik::DataStorage {

using CMM::cProfile;
using CMM::cXForm;

// Recursive because getXForm and ProfileChanged call Cleanup, which locks again, while they hold
// it. As a function-local static it is constructed on first use, whichever thread comes first.
std::recursive_mutex& colorManagersMutex()
{
    static std::recursive_mutex mutex;
    return mutex;
}

namespace {

// An intent of -1 can get here from the defaults, since the setting icMaxEnumIntent stores it.
bool buildableIntents(std::int32_t intent, std::int32_t proofIntent)
{
    return intent >= 0 && intent <= 3 && proofIntent >= 0 && proofIntent <= 3;
}

// Profiles are compared by pointer handle as well as every option, including which options were
// defaulted: a request naming intent 0 and one that left it unset get separate entries even when
// the default is 0.
bool sameKey(const cManagerCMM_XForm::sEntry& a, const cManagerCMM_XForm::sEntry& b)
{
    return a.srcFormat == b.srcFormat && a.dstFormat == b.dstFormat && a.intent == b.intent &&
           a.flags == b.flags && a.proofProfile == b.proofProfile && a.proofIntent == b.proofIntent &&
           a.defaulted == b.defaulted && a.profiles == b.profiles;
}

// Whether a cached transform may serve the new profile in place of the old.
bool interchangeable(const cProfile& a, const cProfile& b)
{
    return a.deviceClass == b.deviceClass && a.colorSpace == b.colorSpace;
}

// Local time of day from the system clock and the local UTC offset. The
// offset is read again at most once a minute: reading it goes through the
// time-zone files, far too slow for every cache hit.
int wallClockMs()
{
    using namespace std::chrono;
    static std::atomic<long long> offsetMs{0};
    static std::atomic<long long> offsetReadAt{std::numeric_limits<long long>::min()};
    const long long utc = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    const long long readAt = offsetReadAt.load(std::memory_order_relaxed);
    // The sentinel is tested first, because subtracting the smallest long long from utc would
    // overflow. A clock that was set back also forces a new reading.
    if (readAt == std::numeric_limits<long long>::min() || utc - readAt > 60000 || utc < readAt) {
        offsetMs.store(QDateTime::currentDateTime().offsetFromUtc() * 1000LL, std::memory_order_relaxed);
        offsetReadAt.store(utc, std::memory_order_relaxed);
    }
    const long long day = cManagerCMM_XForm::kDayMs;
    // The second modulo keeps the result from 0 up to a day when the sum is negative. With utc at
    // 3,600,000 and an offset of -5 hours the sum is -14,400,000; adding a day gives 72,000,000,
    // which is 20:00.
    return int(((utc + offsetMs.load(std::memory_order_relaxed)) % day + day) % day);
}

} // namespace

cManagerCMM_XForm::cManagerCMM_XForm(QObject* parent) : QObject(parent), clock_(wallClockMs)
{
    defaults_.intent = 0;
    defaults_.flags = cXForm::CompensateBlack;
    defaults_.proofIntent = 3;
}

cManagerCMM_XForm::~cManagerCMM_XForm() = default;

int cManagerCMM_XForm::now() const
{
    return clock_();
}

// Expects the lock to be held and two profiles in e. The result is null or a valid transform,
// never one without pixelFn. builds_ counts attempts, so builds that fail are included, but
// refused intents are not.
cXForm::ptr_t cManagerCMM_XForm::build(const sEntry& e)
{
    if (!buildableIntents(e.intent, e.proofIntent))
        return {};
    ++builds_;
    try {
        cXForm::ptr_t t(new cXForm(e.profiles[0].get(), std::uint32_t(e.srcFormat), e.profiles[1].get(),
                                   std::uint32_t(e.dstFormat), e.intent, std::uint32_t(e.flags),
                                   e.proofProfile.get(), e.proofIntent));
        return t->isValid() ? t : cXForm::ptr_t();
    } catch (const std::exception& ex) {
        // Bad formats or profiles: the entry caches the failure like any other.
        qCCritical(CMM::cmmLog, "CreateTransform: %s\n", ex.what());
        return {};
    }
}

cXForm::ptr_t cManagerCMM_XForm::getXForm(cProfile::ptr_t srcProfile, std::int32_t srcFormat,
                                          cProfile::ptr_t dstProfile, std::int32_t dstFormat, XFormOptions options)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    sEntry key;
    key.profiles = {std::move(srcProfile), std::move(dstProfile)};
    key.srcFormat = srcFormat;
    key.dstFormat = dstFormat;
    // An option left unset takes the default; the bit marks it so the entry
    // can be told from one that named the same value.
    const auto orDefault = [&key](auto& field, const auto& given, bool unset, const auto& fallback,
                                  std::uint32_t bit) {
        field = unset ? fallback : given;
        if (unset)
            key.defaulted |= bit;
    };
    // The bits add up: a request with all four options unset ends with defaulted = 1 + 2 + 4 + 8 =
    // 15.
    orDefault(key.intent, options.intent, options.intent == -1, defaults_.intent, 1);
    orDefault(key.flags, options.flags, options.flags == -1, defaults_.flags, 2);
    orDefault(key.proofProfile, options.proofProfile, !options.proofProfile, defaults_.proofProfile, 4);
    orDefault(key.proofIntent, options.proofIntent, options.proofIntent == -1, defaults_.proofIntent, 8);
    // A hit may carry a null transform from an earlier failure; returning it avoids repeating a
    // build that failed.
    for (sEntry& e : cache_)
        if (sameKey(e, key)) {
            e.lastUse = now();
            return e.transform;
        }
    if (!key.profiles[0] || !key.profiles[1])
        return {}; // callers always pass both; nothing to build or cache
    key.transform = build(key);
    // The new entry is not in cache_ yet, so this pass cannot remove it.
    if (int(cache_.size()) > kCleanupAbove)
        Cleanup();
    key.lastUse = now();
    cache_.push_back(key);
    return key.transform;
}

void cManagerCMM_XForm::Cleanup()
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    if (int(cache_.size()) <= kCleanupAbove)
        return;
    const int t = now();
    auto idle = [&](const sEntry& e) {
        // A count of 1 means the cache is the sole holder. A transform still held elsewhere is
        // kept however long ago it was requested.
        if (!e.transform || e.transform->refCount() != 1)
            return false;
        int elapsed = t - e.lastUse;
        // lastUse is a time of day. Used at 86,399,000 and checked at 1,000, the difference is
        // -86,398,000; adding a day gives the true 2,000 ms.
        if (elapsed < 0)
            elapsed += kDayMs; // used before midnight
        return elapsed > kIdleLimitMs;
    };
    std::vector<sEntry> kept;
    kept.reserve(cache_.size());
    for (sEntry& e : cache_)
        if (!idle(e))
            kept.push_back(std::move(e));
    cache_.swap(kept);
}

void cManagerCMM_XForm::ProfileChanged(cProfile::ptr_t rNewProfile, cProfile::ptr_t rOldProfile)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    for (sEntry& e : cache_) {
        bool touched = false;
        bool compatible = true;
        // The replacement works on copies, so an entry hit by an incompatible profile keeps its
        // key unchanged and loses just its transform.
        std::vector<cProfile::ptr_t> profiles = e.profiles;
        cProfile::ptr_t proof = e.proofProfile;
        if (rNewProfile) {
            auto replace = [&](cProfile::ptr_t& p) {
                if (!p || p != rOldProfile)
                    return;
                touched = true;
                if (interchangeable(*rNewProfile, *p)) {
                    p = rNewProfile;
                } else {
                    p = cProfile::ptr_t();
                    compatible = false;
                }
            };
            for (cProfile::ptr_t& p : profiles)
                replace(p);
            replace(proof);
            if (!touched)
                continue;
        } else {
            // A null new profile drops the transform of every entry, whichever profiles it was
            // built from.
            touched = true;
            compatible = false;
        }
        const cXForm::ptr_t before = e.transform;
        if (compatible) {
            // Stored before build, which reads the profiles from the entry.
            e.profiles = std::move(profiles);
            e.proofProfile = std::move(proof);
            // A new transform, never the old one rebuilt: other threads may be
            // converting through the old one right now. They keep it until
            // they ask again.
            e.transform = build(e);
        } else {
            e.transform = cXForm::ptr_t();
        }
        emit XFormChanged(e.transform, before);
    }
    Cleanup();
}

void cManagerCMM_XForm::loadSettings()
{
    OrvikApplication* app = OrvikApplication::instance();
    if (!app)
        return;
    const SettingsGroupRO group = app->settingsGroup(QStringLiteral("Profiles/XFrom"));
    loadSettings(group);
}

// Changes the defaults and no entry. Cached keys hold the values they were resolved to, so a later
// request with a changed default looks for a different key.
void cManagerCMM_XForm::loadSettings(const SettingsGroupRO& group)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    static const char* const intents[] = {"icMaxEnumIntent", "icPerceptual", "icRelativeColorimetric",
                                          "icSaturation", "icAbsoluteColorimetric"};
    const QString intent = group.value(QStringLiteral("Intent")).toString();
    // The list starts one below the first real intent: icSaturation is at index 3 and gives intent
    // 2. An unknown or missing name leaves the default alone.
    for (int i = 0; i < 5; ++i)
        if (intent == QLatin1String(intents[i]))
            defaults_.intent = i - 1;
    // Clears the whole group of bits before setting one, so choices that exclude each other cannot
    // both remain.
    auto setBits = [&](std::int32_t clear, std::int32_t set) { defaults_.flags = (defaults_.flags & ~clear) | set; };
    if (group.contains(QStringLiteral("UseBBC")))
        setBits(cXForm::CompensateBlack,
                group.value(QStringLiteral("UseBBC")).toBool() ? std::int32_t(cXForm::CompensateBlack) : 0);
    if (group.contains(QStringLiteral("PreserveBlack"))) {
        // The stored number is the flag itself: 8 is KeepPureBlack, 16 is KeepBlackChannel, and
        // other values switch both off.
        const int v = group.value(QStringLiteral("PreserveBlack")).toInt();
        setBits(cXForm::KeepPureBlack | cXForm::KeepBlackChannel, v == 8 || v == 16 ? v : 0);
    }
    if (group.contains(QStringLiteral("Precalc"))) {
        // Here 128 is StageByStage and 256 is FineGrid; other values clear both, which leaves the
        // normal sampled grid.
        const int v = group.value(QStringLiteral("Precalc")).toInt();
        setBits(cXForm::StageByStage | cXForm::FineGrid, v == 128 || v == 256 ? v : 0);
    }
}

XFormOptions cManagerCMM_XForm::defaultOptions() const
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    return defaults_;
}

void cManagerCMM_XForm::setDefaultOptions(const XFormOptions& options)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    defaults_ = options;
}

// A clock has to return milliseconds within the day, below kDayMs, because Cleanup corrects for a
// single midnight. An empty function restores the wall clock.
void cManagerCMM_XForm::setClock(Clock clock)
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    clock_ = clock ? std::move(clock) : Clock(wallClockMs);
}

// Returns a copy, whose handles raise the reference counts: while the caller keeps it, Cleanup
// treats these transforms as in use.
std::vector<cManagerCMM_XForm::sEntry> cManagerCMM_XForm::entries() const
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    return cache_;
}

int cManagerCMM_XForm::builds() const
{
    const std::lock_guard<std::recursive_mutex> lock(colorManagersMutex());
    return builds_;
}

} // namespace Orvik::DataStorage
