/*
 * Turns sensor samples into finished 16-bit colour with small per-sample operations, which one
 * shared loop runs over a plane's colour channels. The plane-wide passes pick the parameter for
 * each channel and hand the loop an operation to run. Linearisation and gamma write into a fresh
 * plane and swap it with the caller's, while white balance, and the tone curve on an all-float
 * plane, work in place. The sensor's linearisation table has to be built before its plane is
 * linearised, because an empty table turns every colour sample into 0.
 */
#include "fileformats/raw/develop/RawSteps.h"

#include "fileformats/raw/CameraSensor.h"
#include "processing/ApplyProcessing.h"
#include "storage/DataChannel.h"
#include "storage/PixelPlane.h"
#include "storage/ProgressData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace Orvik::Document::FileFormat {

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;
using DataStorage::ProgressData;

namespace {

constexpr ChannelSet kRawColourIds = ChannelSet(0x1FFEu);
constexpr ChannelSet kRawAllIds = ChannelSet(0x7FFFFFFEu);

// Black and table entries share one unit, with white at 1. With black 0.2 and gain 1.25, an entry
// of 0.6 gives 0.5, and an entry of 0.1 would go negative and gives 0.
float linearEntry(const std::vector<float>& table, float black, float gain, std::size_t i)
{
    const float v = (table[i] - black) * gain;
    return v > 0.0f ? v : 0.0f;
}

// The two overloads let makeOp return either a fresh operation by value or a std::ref to a shared
// one; both end up as the base reference that applyProcessing is given.
DataStorage::BaseDataProcessing& asOperation(DataStorage::BaseDataProcessing& op)
{
    return op;
}
template <class T> DataStorage::BaseDataProcessing& asOperation(std::reference_wrapper<T> op)
{
    return op.get();
}

// Runs op from each colour channel of source into the same channel of
// target (or in place), each channel a phase of equal weight.
template <class MakeOp>
void runOverColourChannels(PixelPlane& source, PixelPlane* target, ProgressData* progress, MakeOp&& makeOp)
{
    const ChannelSet colour = source.getChannels(kRawColourIds);
    int count = 0;
    for (int id : colour) {
        (void)id;
        ++count;
    }
    if (progress)
        progress->pushStage();
    // k is the position among the colour channels present, not the channel id, so multipliers and
    // black levels are indexed from 0 whichever colour channels the plane has.
    int k = 0;
    for (int id : colour) {
        // With no colour channel the loop body never runs, so count is not 0 in this division.
        if (progress)
            progress->beginPhase(1.0 / count);
        auto op = makeOp(k++);
        DataStorage::DataChannel* dst = target ? target->getChannelForOverwrite(id) : source.getWritableChannel(id);
        // In place, source and destination are the same channel. That works because each operation
        // computes a sample from the sample at the same position alone.
        const DataStorage::DataChannel* src = target ? source.getChannel(id) : dst;
        DataStorage::DstArg arg;
        arg.channel = dst;
        arg.region = DataStorage::Region(source.rect());
        DataStorage::applyProcessing(asOperation(op), arg, DataStorage::SrcArg{src, 0, 0}, progress);
    }
    if (progress)
        progress->popStage();
}

// multipliers needs one entry for each colour channel, four at most. Removal multiplies by the
// reciprocal, so a multiplier of 2 is undone by a factor of 0.5.
void balanceColourChannels(PixelPlane& plane, const float* multipliers, ProgressData* progress, bool remove)
{
    int count = 0;
    for (int id : plane.getChannels(kRawColourIds)) {
        (void)id;
        ++count;
    }
    if (count > 4)
        return;
    runOverColourChannels(plane, nullptr, progress, [&](int k) {
        return ProcessingWhiteBalance(remove ? 1.0f / multipliers[k] : multipliers[k]);
    });
}

} // namespace

template <> void ProcessingLinearize<-2>::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<float*>(dst);
    const auto* s = static_cast<const std::uint16_t*>(s1);
    const std::vector<float>& t = *table;
    // Wraps to a huge value for an empty table; the loop tests for that before it uses last.
    const std::size_t last = t.size() - 1;
    // Tile rows are 64 samples apart even when size.width is smaller, so both pointers advance by
    // 64 and not by the width.
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c)
            d[c] = t.empty() ? 0.0f : linearEntry(t, black, gain, std::min<std::size_t>(s[c], last));
}

// Float samples are table indexes in sensor units, not fractions of white: 300.7 reads entry 300,
// and anything from the last index up reads the last entry.
template <> void ProcessingLinearize<-3>::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<float*>(dst);
    const auto* s = static_cast<const float*>(s1);
    const std::vector<float>& t = *table;
    const std::size_t last = t.size() - 1;
    const float top = float(last);
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c) {
            if (t.empty()) {
                d[c] = 0.0f;
                continue;
            }
            // Tested in float before truncating: NaN and negatives read entry 0.
            const float v = s[c];
            const std::size_t i = v >= top ? last : v >= 1.0f ? std::size_t(v) : 0;
            d[c] = linearEntry(t, black, gain, i);
        }
}

void ProcessingWhiteBalance::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<float*>(dst);
    const auto* s = static_cast<const float*>(s1);
    // Nothing is clamped here, so highlights pushed above 1 survive; SetToneCurve is the step that
    // limits them.
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c)
            d[c] = factor * s[c];
}

void ProcessingToneCurve::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<float*>(dst);
    const auto* s = static_cast<const float*>(s1);
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c) {
            const float x = s[c] > 1.0f ? 1.0f : s[c] < 0.0f ? 0.0f : s[c];
            d[c] = table->Interpolate(x);
        }
}

void ProcessingGamma::process2(void* dst, const void* s1, const ISize& size, int)
{
    auto* d = static_cast<std::uint16_t*>(dst);
    const auto* s = static_cast<const float*>(s1);
    for (int r = 0; r < size.height; ++r, d += 64, s += 64)
        for (int c = 0; c < size.width; ++c) {
            float y = table.Interpolate(s[c]);
            // Clamped before the conversion, since a float outside the 16-bit range has no defined
            // result there. The conversion truncates: 0.5 becomes 32767.
            y = y < 0.0f ? 0.0f : y > 1.0f ? 1.0f : y;
            d[c] = std::uint16_t(y * 65535.0f);
        }
}

// These must stay below the process2 specialisations, because a member may not be specialised once
// its class has been instantiated.
template class ProcessingLinearize<-2>;
template class ProcessingLinearize<-3>;

void SetToneCurve(PixelPlane& plane, const DataStorage::raw_1d_table& table, ProgressData* progress)
{
    // A float plane is curved in place: no second plane of the whole image.
    bool allFloat = plane.width() > 0;
    // A single channel of another type sends the whole plane down the second path, which writes
    // into a new float plane.
    for (int id : plane.getChannels(kRawAllIds))
        allFloat = allFloat && plane.getChannelType(id) == -3;
    if (allFloat) {
        runOverColourChannels(plane, nullptr, progress, [&](int) { return ProcessingToneCurve(&table); });
        if (plane.hasChannel(DataStorage::kChAlpha)) {
            const float one = 1.0f;
            plane.getChannelForOverwrite(DataStorage::kChAlpha)->fillRect(plane.rect(), &one);
        }
        return;
    }
    PixelPlane target(plane.getChannels(kRawAllIds), -3, plane.size());
    runOverColourChannels(plane, &target, progress, [&](int) { return ProcessingToneCurve(&table); });
    if (target.hasChannel(DataStorage::kChAlpha)) {
        const float one = 1.0f;
        target.getChannelForOverwrite(DataStorage::kChAlpha)->fillRect(target.rect(), &one);
    }
    // The caller's plane takes over the result, and the old samples go away with target on return.
    plane.swap(target);
}

void ApplyWhiteBalance(PixelPlane& plane, const float* multipliers, ProgressData* progress)
{
    balanceColourChannels(plane, multipliers, progress, false);
}

void RemoveWhiteBalance(PixelPlane& plane, const float* multipliers, ProgressData* progress)
{
    balanceColourChannels(plane, multipliers, progress, true);
}

void LinearizeRawPlane(const CameraSensor& sensor, PixelPlane& plane, ProgressData* progress)
{
    // Planes that are neither 16-bit integer nor float are left untouched, without an error.
    const int type = plane.getChannelType(0);
    if (type != -2 && type != -3)
        return;
    PixelPlane target(plane.getChannels(kRawAllIds), -3, plane.size());
    const float maximum = float(sensor.maximum);
    // Brings the black level into the table's unit by dividing by the white level. For maximum
    // 1000 and black 200 this gives 0.2, and gainOf then gives 1.25: sample 1000 becomes 1, 600
    // becomes 0.5 and 100 becomes 0.
    const auto blackOf = [&](int j) {
        // A colour without a black level has none to remove.
        const float b = std::size_t(j) < sensor.blackLevels.size() ? float(sensor.blackLevels[std::size_t(j)]) : 0.0f;
        return maximum > 0.0f ? b / maximum : 0.0f;
    };
    // The span from black to white is the unit, whatever the black.
    const auto gainOf = [&](int j) {
        const float b = blackOf(j);
        // A black level at or above white would make the divisor zero or negative, so the gain
        // stays 1 then.
        return b > 0.0f && b < 1.0f ? 1.0f / (1.0f - b) : 1.0f;
    };
    if (type == -2)
        runOverColourChannels(plane, &target, progress, [&](int j) {
            return ProcessingLinearize<-2>(&sensor.linearizationTable, blackOf(j), gainOf(j));
        });
    else
        runOverColourChannels(plane, &target, progress, [&](int j) {
            return ProcessingLinearize<-3>(&sensor.linearizationTable, blackOf(j), gainOf(j));
        });
    plane.swap(target);
}

void SetRawGamma(PixelPlane& plane, const DataStorage::raw_1d_function& function, ProgressData* progress)
{
    PixelPlane target(plane.getChannels(kRawAllIds), -2, plane.size());
    // Has to outlive the run below, since the channels hold only a reference to it.
    ProcessingGamma gamma(function);
    runOverColourChannels(plane, &target, progress, [&](int) {
        // The table is filled once; each channel's operation shares it.
        return std::ref(gamma);
    });
    if (target.hasChannel(DataStorage::kChAlpha))
        target.getChannelForOverwrite(DataStorage::kChAlpha)->fillRectMax(target.rect());
    plane.swap(target);
}

bool CameraSensor::BuildLinearizationTable()
{
    // A white level of 0 would make every entry infinite.
    if (maximum == 0)
        return false;
    // One entry for each 16-bit value, so integer samples need no clamping with this table.
    // Entries beyond the white level exceed 1: with maximum 1000, entry 2000 holds 2.
    linearizationTable.resize(65536);
    const float scale = 1.0f / float(maximum);
    for (std::size_t i = 0; i < linearizationTable.size(); ++i)
        linearizationTable[i] = float(i) * scale;
    return true;
}

// toneFunction must be set before this is called, as it is dereferenced unchecked.
void CameraSensor::FillToneTable()
{
    toneCurve.Fill(*toneFunction);
}

} // namespace Orvik::Document::FileFormat
