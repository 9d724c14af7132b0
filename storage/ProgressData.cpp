/*
 * Turns the step counts of nested stages into one overall fraction. step and advance bump an
 * atomic counter and publish the fraction without the mutex, while phases and stages change
 * offset, base, weight and scale under it. A pushed stage maps its own 0 to 1 onto the share of
 * the current phase, and the pop restores the saved values. Nested work runs in the order
 * beginPhase, pushStage, setStepCount, steps, popStage. Flat records skip the nesting and report
 * steps over count.
 */
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <climits>

namespace Orvik::DataStorage {

void BaseProgressData::step()
{
    m_stepsDone.fetch_add(1);
}

void BaseProgressData::advance(int n)
{
    m_stepsDone.fetch_add(n);
}

BaseProgressData::~BaseProgressData() = default;

ProgressData::ProgressData(bool flat) : m_flat(flat) {}

ProgressData::~ProgressData() = default;

void ProgressData::step()
{
    BaseProgressData::step();
    updateFraction();
}

void ProgressData::advance(int n)
{
    BaseProgressData::advance(n);
    updateFraction();
}

// With 1 of 4 steps done, weight 0.5, base 0.5, scale 0.5 and offset 0.25, d is 0.625 and the
// result 0.5625. Cutting d to 1 keeps surplus steps from running past the stage's end.
void ProgressData::updateFraction()
{
    const int count = m_stepCount;
    const double s = count > 0 ? double(m_stepsDone.load()) / count : 0.0;
    if (m_flat) {
        m_fraction.exchange(s);
        return;
    }
    double old = m_fraction.load();
    const double d = s * m_weight + m_base;
    const double value = std::min(d, 1.0) * m_scale + m_offset;
    // One attempt only: a failed exchange means another thread has just
    // stored a fraction, and that one stays.
    m_fraction.compare_exchange_strong(old, value);
}

void BaseProgressData::setStepCount(int n)
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_stepCount = n;
    m_stepsDone.store(0);
}

// The caller holds the mutex. Zeroing the counter keeps the folded steps from counting again in
// the next phase.
void ProgressData::foldFinishedSteps()
{
    const int done = m_stepsDone.load();
    if (done > 0 && m_stepCount > 0) {
        m_base += m_weight * std::min(double(done) / m_stepCount, 1.0);
        m_stepsDone.store(0);
    }
}

void ProgressData::beginPhase(double w)
{
    if (m_flat)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    foldFinishedSteps();
    // With 0.75 of the stage complete, a request for 0.5 gets 0.25.
    m_weight = m_base + w > 1.0 ? 1.0 - m_base : w;
}

void ProgressData::pushStage()
{
    if (m_flat)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    foldFinishedSteps();
    // Folding came first, so the saved base already includes the steps finished before this stage.
    m_stages.push_back({m_stepCount, m_offset, m_base, m_weight, m_scale, m_stageFlag});
    m_scale *= m_weight;
    // Starting from the last published fraction means that opening a stage moves nothing on
    // display.
    m_offset = m_fraction.load();
    m_base = 0.0;
    m_weight = 1.0;
    m_stepsDone.store(0);
}

void ProgressData::popStage()
{
    if (m_flat)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    if (m_stages.empty())
        return;
    const Stage& saved = m_stages.back();
    m_stepsDone.store(0);
    m_stepCount = saved.stepCount;
    m_offset = saved.offset;
    m_scale = saved.scale;
    m_weight = saved.weight;
    // A phase of weight 0.5 begun at base 0 leaves the base at 0.5, whether or not all nested
    // steps were made.
    m_base = saved.base + saved.weight;
    m_stageFlag = saved.stageFlag;
    // A stage that spanned its whole enclosing stage leaves it fresh rather
    // than complete.
    if (m_base == 1.0 && m_weight == 1.0)
        m_base = 0.0;
    // saved refers into the vector, so the pop has to come last.
    m_stages.pop_back();
}

int ProgressData::stageDepth()
{
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    return int(m_stages.size());
}

void ProgressData::reset()
{
    if (m_flat)
        return;
    std::lock_guard<std::recursive_mutex> lock(m_mutex);
    m_stepCount = 0;
    m_stepsDone.store(0);
    m_cancelled.exchange(false);
    m_interrupted.exchange(false);
    m_fraction.store(0.0);
    m_offset = 0.0;
    m_base = 0.0;
    m_weight = 1.0;
    m_scale = 1.0;
    m_stages.clear();
}

int ProgressData::displayValue() const
{
    return int(std::lround(double(displayRange()) * fraction())) + displayOffset();
}

ProgressStageGuard ProgressData::scopedStage(ProgressData* progress)
{
    if (progress)
        progress->pushStage();
    return ProgressStageGuard(progress);
}

ProgressStageGuard::~ProgressStageGuard()
{
    if (m_progress)
        m_progress->popStage();
}

namespace {

// Tiles touched along one axis: ceil(hi / 64) - floor(lo / 64), and at least
// one so that an empty or inverted span still counts as a single step.
std::int64_t tileSpan(int lo, int hi)
{
    // Integer division truncates towards zero, so negative edges are negated to round outwards: -1
    // to 65 gives first -1 and last 2, three tiles.
    const std::int64_t first = lo >= 0 ? lo / 64 : -((std::int64_t(-lo) + 63) / 64);
    const std::int64_t last = hi >= 0 ? (std::int64_t(hi) + 63) / 64 : -(std::int64_t(-hi) / 64);
    return std::max<std::int64_t>(last - first, 1);
}

} // namespace

int ProgressData::tileCount(int left, int top, int right, int bottom)
{
    const std::int64_t count = tileSpan(left, right) * tileSpan(top, bottom);
    return int(std::min<std::int64_t>(count, INT_MAX));
}

void ProgressData::pushTileStage(ProgressData* progress, int left, int top, int right, int bottom)
{
    if (!progress)
        return;
    progress->pushStage();
    std::lock_guard<std::recursive_mutex> lock(progress->m_mutex);
    // Set after the push, which has to save the enclosing stage's count first.
    progress->m_stepCount = tileCount(left, top, right, bottom);
    progress->m_stepsDone.store(0);
}

void ProgressData::popTileStage(ProgressData* progress)
{
    if (progress)
        progress->popStage();
}

} // namespace Orvik::DataStorage
