/*
 * Scores each pixel by its colour's distance from the Drop and Keep colours and multiplies that
 * score into the candidate mask. prepare has to run first: it fills the lists, ramps and pair
 * terms that the const methods then only read. computeTile cuts a rectangle into tiles, and
 * computePiece converts each one to 16-bit working colours, scores it through calculateValues or
 * value, and updates the candidate. Where decontaminate altered colours, writeColours puts them
 * back into the source in the image's own format.
 */
#include "tools/brush/MagicModel.h"

#include "storage/DataChannel.h"
#include "storage/ElementTypes.h"
#include "storage/ParallelFor.h"
#include "storage/PixelPlane.h"
#include "storage/PixelTransfer.h"
#include "tools/brush/SampleValues.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>

namespace Orvik {

using namespace DataStorage;

// Reduces the requested mode to one the lists can feed. With two Keep colours and no Drop colour,
// Calculate becomes Repair and Clean becomes none; with Drop colours alone, Calculate becomes
// Clean and Repair becomes none. Clean never looks at Keep colours, so their presence does not
// matter to it.
int magicEffectiveMode(int mode, int keep, int drop)
{
    if (mode != kMagicClean && mode != kMagicRepair && mode != kMagicCalculate)
        return kMagicNone;
    if (drop == 0 && (keep == 0 || mode == kMagicClean))
        return kMagicNone;
    if (keep == 0 && mode == kMagicRepair)
        return kMagicNone;
    // Both lists being empty is already ruled out above, so at most one of these two tests can
    // hold.
    if (mode == kMagicCalculate) {
        if (drop == 0)
            return kMagicRepair;
        if (keep == 0)
            return kMagicClean;
    }
    return mode;
}

// Rebuilds the per-stroke state in dependency order: the thresholds feed keepParams_, and
// keepParams_ and keepCount_ feed pairTerms_. Only the colour transforms survive from one call to
// the next.
void MagicModel::prepare(const MagicParams& params, const std::vector<MagicColour>& keep,
                         const std::vector<MagicColour>& drop, const std::array<float, 3>* recovery,
                         const PixelPlane& baseImage)
{
    useLab_ = params.useLab;
    useWeight_ = params.useWeight;

    const PixelFormat image = baseImage.getPixelFormat(ChannelSet(kColorGroupMask));
    const ProfileRef profile = baseImage.profile();
    const bool workIsLab = workFormat_.indexOf(kChL) >= 0;
    // A null transform is a valid result, meaning that no conversion is needed, so toWork_ cannot
    // show whether the formats were set up. formatsSet_ does that and forces the first pass.
    if (!formatsSet_ || useLab_ != workIsLab || image != imageFormat_ || profile.get() != imageProfile_.get()) {
        imageFormat_ = image;
        imageProfile_ = profile;
        static const int rgb[] = {kChRed, kChGreen, kChBlue, -1};
        static const int lab[] = {kChL, kChA, kChB, -1};
        workFormat_ = PixelFormat(useLab_ ? lab : rgb, kTypeUInt16);
        toWork_ = getColorXForm(imageFormat_, imageProfile_.get(), workFormat_, nullptr);
        toImage_ = getColorXForm(workFormat_, nullptr, imageFormat_, imageProfile_.get());
        formatsSet_ = true;
    }
    // Factors from a 16-bit working sample to the model scale: s1_ for the first component, s2_
    // for the other two. A full 65535 becomes 100 for L and 255 for the rest.
    s1_ = (useLab_ ? 100.0f : 255.0f) / 65535.0f;
    // Lab a and b as a + 128, neutral at 32896 as labFromQColor gives it.
    s2_ = 255.0f / 65535.0f;

    // The dual control keeps 0 <= threshold <= transition <= 100; values
    // that bypass it are brought back so the ramps stay ramps or steps.
    threshold_ = std::clamp(params.threshold, 0, 100);
    // Uses the threshold_ clamped just above, so the order matters: threshold 80 with transition
    // 50 ends as 80 and 80, which is a step.
    transition_ = std::clamp(params.transition, threshold_, 100);

    effectiveMode_ = magicEffectiveMode(params.mode, int(keep.size()), int(drop.size()));
    // Recovery works on the pair differences, which are built for Calculate alone, so it is
    // switched off when Calculate has fallen back to another mode.
    decont_ = params.decont && effectiveMode_ == kMagicCalculate;
    dropCount_ = int(drop.size());
    keepCount_ = int(keep.size());
    dropColours_.clear();
    keepColours_.clear();
    for (const MagicColour& c : drop)
        dropColours_.push_back(c.c);
    for (const MagicColour& c : keep)
        keepColours_.push_back(c.c);

    keepParams_.clear();
    if (useWeight_) {
        float largest = 0.0f;
        for (const MagicColour& c : keep) {
            const float w = float(c.weight) / 100.0f;
            // Each weighted Keep colour brings its own ramp end, held at least 10 above the
            // threshold so that its ramp is never a step.
            keepParams_.push_back({std::max(c.trans, threshold_ + 10), w});
            largest = std::max(largest, w);
        }
        // Scales the weights so that the strongest Keep colour can still reach a full mask: 0.25
        // and 0.5 become 0.5 and 1. All-zero weights are left alone, which avoids a division by
        // zero.
        if (largest > 0.0f && largest < 1.0f)
            for (KeepParam& k : keepParams_)
                k.weight /= largest;
    } else {
        keepParams_.assign(keep.size(), KeepParam{transition_, 1.0f});
    }

    pairDiff_.clear();
    pairLength2_.clear();
    pairDot_.clear();
    if (effectiveMode_ == kMagicCalculate)
        for (const auto& d : dropColours_)
            for (const auto& k : keepColours_) {
                // The vector from Drop to Keep. With its dot product with the Drop colour and its
                // squared length, a pixel can be projected onto the line between the two.
                const std::array<float, 3> diff{k[0] - d[0], k[1] - d[1], k[2] - d[2]};
                pairDiff_.push_back(diff);
                pairLength2_.push_back(diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2]);
                pairDot_.push_back(diff[0] * d[0] + diff[1] * d[1] + diff[2] * d[2]);
            }
    pairTerms_.clear();
    for (std::size_t k = 0; k < pairDiff_.size(); ++k) {
        // Pairs are stored Drop by Drop with the Keep index running fastest, so the remainder
        // recovers the Keep colour: with 3 Keep colours, pair 5 belongs to Keep 2 of Drop 1.
        const KeepParam& kp = keepParams_[k % std::size_t(keepCount_)];
        const float span = float(kp.trans - threshold_);
        pairTerms_.push_back({pairDiff_[k], pairDot_[k], pairLength2_[k] > 0.0f ? 1.0f / pairLength2_[k] : 0.0f,
                              float(kp.trans), span > 0.0f ? 1.0f / span : 0.0f, kp.weight, pairLength2_[k] > 0.0f});
    }

    // A power of 50 gives exponent 0.5, which lifts a value of 0.25 to 0.5; a power of -50 gives
    // 1.5 and lowers it to 0.125.
    alphaExponent_ = 1.0f - float(params.alphaPower) / 100.0f;
    recoveryFactor_ = float(params.recovery) / 100.0f;
    recoveryColourSet_ = recovery != nullptr;
    recoveryComponents_ = recovery ? *recovery : std::array<float, 3>{};
}

// 1 at or below threshold, 0 at or beyond trans, linear between; a step at
// trans when the two are equal, where "at or below threshold" wins, so that
// a colour on a Keep colour is kept even at threshold = transition = 0.
float MagicModel::ramp(float distance, float trans) const
{
    const float span = trans - float(threshold_);
    if (span <= 0.0f)
        return distance <= trans ? 1.0f : 0.0f;
    // With threshold 10 and trans 90, a distance of 30 gives 60 / 80 = 0.75.
    return std::clamp((trans - distance) / span, 0.0f, 1.0f);
}

// Clean and Repair measure plain distance to the listed colours, while Calculate measures the
// position between Drop and Keep. Only Calculate writes pairWeights and a nonzero pairSum.
float MagicModel::value(const float p[3], float* pairWeights, float& pairSum) const
{
    auto distance2 = [p](const std::array<float, 3>& c) {
        const float a = p[0] - c[0], b = p[1] - c[1], d = p[2] - c[2];
        return a * a + b * b + d * d;
    };
    pairSum = 0.0f;
    switch (effectiveMode_) {
    case kMagicClean: {
        // Lies above 3 * 255 * 255 = 195075, the largest squared distance between colours with
        // components in 0..255, so the first Drop colour replaces it.
        float m = 196608.0f;
        for (const auto& c : dropColours_)
            m = std::min(m, distance2(c));
        // The ramp is mirrored, because closeness to a Drop colour must lower the mask. Threshold
        // 10 and transition 90 give a = 10 and b = 90, so a distance of 50 yields 0.5.
        const float a = float(100 - transition_), b = float(100 - threshold_);
        const float d = std::sqrt(m);
        if (b <= a)
            return d < b ? 0.0f : 1.0f;
        return std::clamp((d - a) / (b - a), 0.0f, 1.0f);
    }
    case kMagicRepair: {
        float best = 0.0f;
        for (int j = 0; j < keepCount_; ++j)
            best = std::max(best, ramp(std::sqrt(distance2(keepColours_[std::size_t(j)])),
                                       float(keepParams_[std::size_t(j)].trans)) *
                                      keepParams_[std::size_t(j)].weight);
        // Weights above 100 percent are not scaled down in prepare, so the product can exceed 1
        // and is capped here.
        return std::min(best, 1.0f);
    }
    case kMagicCalculate: {
        // The best Keep counts for each Drop, then the worst Drop decides. Starting at 1.2, above
        // the final clamp, means that a pixel for which no pair is valid ends at 1.
        float result = 1.2f, sum = 0.0f;
        const PairTerm* t = pairTerms_.data();
        for (int i = 0; i < dropCount_; ++i) {
            float best = -0.2f;
            bool any = false;
            // The term and weight pointers advance in the loop header, so a skipped pair still
            // keeps both in step with the pair order.
            for (int j = 0; j < keepCount_; ++j, ++t, ++pairWeights) {
                // A Keep colour equal to this Drop colour spans no line: the
                // pair says nothing about the pixel.
                if (!t->valid) {
                    *pairWeights = 0.0f;
                    continue;
                }
                // g is the position along the line, 0 at Drop and 1 at Keep. For Drop 0, Keep 200
                // and a pixel of 50, all gray, g is 0.25 and the distance 75; a ramp from 10 to 90
                // then gives 15 / 80 = 0.1875.
                const float g = (p[0] * t->diff[0] + p[1] * t->diff[1] + p[2] * t->diff[2] - t->dot) * t->inverseLength2;
                const float distance = (1.0f - g) * 100.0f;
                float h = t->inverseSpan > 0.0f ? std::clamp((t->trans - distance) * t->inverseSpan, 0.0f, 1.0f)
                                                : (distance <= t->trans ? 1.0f : 0.0f);
                // The ends override the ramp. With threshold 95 a weighted Keep colour has a trans
                // of at least 105, whose ramp alone would still give 0.5 at the Drop colour
                // itself.
                h = g <= 0.0f ? 0.0f : g >= 1.0f ? 1.0f : h;
                h *= t->weight;
                *pairWeights = h;
                sum += h;
                best = std::max(best, h);
                any = true;
            }
            if (any)
                result = std::min(result, best);
        }
        pairSum = sum;
        return std::clamp(result, 0.0f, 1.0f);
    }
    default: return 1.0f;
    }
}

// Writes a 16-bit working colour to out and returns true, or returns false with out untouched. d
// is the mask value before the alpha power is applied.
bool MagicModel::decontaminate(const float p[3], float d, const float* pairWeights, float pairSum,
                               std::uint16_t out[3]) const
{
    const float s[3] = {s1_, s2_, s2_};
    auto store = [](float v) { return std::uint16_t(std::clamp(std::floor(v + 0.5f), 0.0f, 65535.0f)); };
    if (recoveryColourSet_) {
        // The more transparent the pixel, the more of the recovery colour it takes: d = 0.6 with a
        // factor of 0.25 mixes in 0.1 of it.
        const float f = (1.0f - d) * recoveryFactor_;
        for (int k = 0; k < 3; ++k)
            out[k] = store((f * recoveryComponents_[std::size_t(k)] + (1.0f - f) * p[k]) / s[k]);
        return true;
    }
    // Without any pair weight there is no direction to shift in, and the division below would be
    // by zero. The negated test also catches NaN.
    if (!(pairSum > 0.0f))
        return false;
    float x[3] = {};
    const std::size_t pairs = pairDiff_.size();
    for (std::size_t k = 0; k < pairs; ++k) {
        const float w = pairWeights[k] / pairSum;
        x[0] += w * pairDiff_[k][0];
        x[1] += w * pairDiff_[k][1];
        x[2] += w * pairDiff_[k][2];
    }
    // The pixel moves along the weighted mean of the Drop-to-Keep vectors. At d = 0 it moves by
    // the whole vector; at d = 0.5 with a recovery factor of 0.25 by 1 - 0.5 * 0.9375 = 0.53125 of
    // it.
    const float kk = 1.0f - d * (1.0f - 0.25f * recoveryFactor_);
    for (int k = 0; k < 3; ++k)
        out[k] = store((p[k] + kk * x[k]) / s[k]);
    return true;
}


void MagicModel::computeTile(const IRect& r0, PixelPlane& source, DataChannel& candidate) const
{
    if (effectiveMode_ == kMagicNone)
        return;
    IRect rect = r0;
    rect.intersect(candidate.rect());
    rect.intersect(source.rect());
    if (rect.isEmpty())
        return;
    // One piece per 64x64 tile: small buffers, tiles on the worker pool.
    const int c0 = rect.left / kTileSize, c1 = (rect.right - 1) / kTileSize;
    // The bottom and right edges are exclusive, hence the - 1: a bottom of 128 ends in tile row 1
    // and does not open row 2.
    const int r0t = rect.top / kTileSize, r1 = (rect.bottom - 1) / kTileSize;
    const int columns = c1 - c0 + 1;
    const auto count = std::uint32_t(columns * (r1 - r0t + 1));
    parallel_for(0, count, [&](std::uint64_t from, std::uint64_t to) {
        for (std::uint64_t k = from; k < to; ++k) {
            // Pieces are numbered row by row: with 3 columns, piece 5 is the third column of the
            // second row. The pieces do not overlap, so no two workers write the same pixel.
            const int column = c0 + int(k % std::uint64_t(columns)), row = r0t + int(k / std::uint64_t(columns));
            IRect piece(column * kTileSize, row * kTileSize, (column + 1) * kTileSize, (row + 1) * kTileSize);
            piece.intersect(rect);
            computePiece(piece, source, candidate);
        }
    });
}

// The Calculate rule of value() for n pixels at once (components in
// planes p, n apart): the same operations in the same order, so the same
// results. pairWeights, when given, receives pair k of pixel i at k * n + i.
void MagicModel::calculateValues(std::size_t n, const float* p, float* d, float* sums, float* pairWeights) const
{
    const float* p0 = p;
    const float* p1 = p + n;
    const float* p2 = p + 2 * n;
    std::vector<float> best(n);
    for (std::size_t i = 0; i < n; ++i) {
        d[i] = 1.2f;
        sums[i] = 0.0f;
    }
    // Runs on across both loops, and also past invalid pairs, to stay aligned with pairTerms_ and
    // the planes of pairWeights.
    std::size_t k = 0;
    for (int di = 0; di < dropCount_; ++di) {
        bool any = false;
        std::fill(best.begin(), best.end(), -0.2f);
        for (int j = 0; j < keepCount_; ++j, ++k) {
            const PairTerm& t = pairTerms_[k];
            float* out = pairWeights ? pairWeights + k * n : nullptr;
            if (!t.valid) {
                if (out)
                    std::fill(out, out + n, 0.0f);
                continue;
            }
            any = true;
            // Taking the ramp as a parameter settles ramp or step once per pair, outside the pixel
            // loop. The restrict pointers require that the component planes, sums and best do not
            // overlap.
            auto pass = [&](auto ramp) {
                const float* __restrict a = p0;
                const float* __restrict b = p1;
                const float* __restrict c = p2;
                float* __restrict sum = sums;
                float* __restrict top = best.data();
                const float dx = t.diff[0], dy = t.diff[1], dz = t.diff[2], dot = t.dot, inv = t.inverseLength2,
                            weight = t.weight;
                for (std::size_t i = 0; i < n; ++i) {
                    const float g = (a[i] * dx + b[i] * dy + c[i] * dz - dot) * inv;
                    float h = ramp((1.0f - g) * 100.0f);
                    h = g <= 0.0f ? 0.0f : g >= 1.0f ? 1.0f : h;
                    h *= weight;
                    sum[i] += h;
                    top[i] = top[i] < h ? h : top[i];
                }
                // The weights are computed again in a loop of their own, so the main loop stays
                // the same whether or not they are wanted. Both formulas must change together.
                if (out)
                    for (std::size_t i = 0; i < n; ++i) {
                        const float g = (a[i] * dx + b[i] * dy + c[i] * dz - dot) * inv;
                        const float h = ramp((1.0f - g) * 100.0f);
                        out[i] = (g <= 0.0f ? 0.0f : g >= 1.0f ? 1.0f : h) * weight;
                    }
            };
            const float trans = t.trans, inverseSpan = t.inverseSpan;
            if (inverseSpan > 0.0f)
                pass([trans, inverseSpan](float distance) {
                    const float r = (trans - distance) * inverseSpan;
                    return r < 0.0f ? 0.0f : (1.0f < r ? 1.0f : r);
                });
            else
                pass([trans](float distance) { return distance <= trans ? 1.0f : 0.0f; });
        }
        // A Drop colour without a valid pair must not take part, or its starting -0.2 would pull
        // the whole piece to 0.
        if (any)
            for (std::size_t i = 0; i < n; ++i)
                d[i] = best[i] < d[i] ? best[i] : d[i];
    }
    for (std::size_t i = 0; i < n; ++i)
        d[i] = d[i] < 0.0f ? 0.0f : (1.0f < d[i] ? 1.0f : d[i]);
}

// Scores one tile, with buffers local to the call. The candidate is written before the source
// colours, and the source only if some pixel's colour changed.
void MagicModel::computePiece(const IRect& rect, PixelPlane& source, DataChannel& candidate) const
{
    const std::size_t n = std::size_t(rect.width()) * std::size_t(rect.height());
    std::vector<std::uint16_t> work(n * 3);
    std::vector<std::uint8_t> image;
    if (toWork_) {
        image.resize(n * std::size_t(imageFormat_.pixelSize()));
        tGetData(source, rect, image.data(), 0, imageFormat_);
        toWork_->convert(image.data(), work.data(), int(n));
    } else {
        tGetData(source, rect, work.data(), 0, workFormat_);
    }

    std::vector<float> pairWeights(std::size_t(std::max(1, dropCount_ * keepCount_)));
    const float s[3] = {s1_, s2_, s2_};

    std::vector<std::uint8_t> changed(n, 0);
    // Calculate runs pair by pair over the whole piece (a loop the compiler
    // vectorises); the other modes pixel by pixel.
    const bool batched = effectiveMode_ == kMagicCalculate;
    const std::size_t pairs = pairTerms_.size();
    std::vector<float> batch;
    if (batched) {
        // Planes of n floats: components in 0 to 2, values in 3, sums in 4 and, with recovery on,
        // the pair weights from 6 onwards. Two Drop and three Keep colours then need 12 planes.
        batch.resize(n * (6 + (decont_ ? pairs : 0)));
        float* q = batch.data();
        for (std::size_t i = 0; i < n; ++i)
            for (std::size_t k = 0; k < 3; ++k)
                q[k * n + i] = float(work[i * 3 + k]) * s[k];
        calculateValues(n, q, q + 3 * n, q + 4 * n, decont_ ? q + 6 * n : nullptr);
    }
    auto run = [&](auto* mask) {
        using T = std::remove_pointer_t<decltype(mask)>;
        getData(candidate, rect, mask, 0);
        for (std::size_t i = 0; i < n; ++i) {
            // Pixels with an empty mask, or a NaN in a float mask, keep both their mask sample and
            // their colour.
            const float v = float(mask[i]) / BrushDetail::fullValue<T>();
            if (v == 0.0f || !(v == v))
                continue;
            std::uint16_t* w = &work[i * 3];
            const float p[3] = {float(w[0]) * s[0], float(w[1]) * s[1], float(w[2]) * s[2]};
            float sum = 0.0f;
            float d;
            if (batched) {
                d = batch[3 * n + i];
                sum = batch[4 * n + i];
                if (decont_)
                    for (std::size_t k = 0; k < pairs; ++k)
                        pairWeights[k] = batch[(6 + k) * n + i];
            } else {
                d = value(p, pairWeights.data(), sum);
            }
            // Has to precede the alpha power, as recovery needs the unbent value. p is a copy, so
            // writing the result over w does not disturb the input.
            if (decont_ && d < 1.0f && decontaminate(p, d, pairWeights.data(), sum, w))
                changed[i] = 1;
            if (alphaExponent_ != 1.0f && d > 0.0f && d < 1.0f)
                d = std::pow(d, alphaExponent_);
            // The score scales what the candidate already holds, so it can only lower it: 0.5 with
            // a score of 0.5 becomes 0.25.
            mask[i] = BrushDetail::storeSample<T>(v * d * BrushDetail::fullValue<T>());
        }
        setData(candidate, rect, mask, 0);
    };
    if (!BrushDetail::withMaskScratch(candidate.type(), n, run))
        return;
    if (std::find(changed.begin(), changed.end(), std::uint8_t(1)) == changed.end())
        return;
    writeColours(rect, source, work.data(), changed.data());
}

// Only the recovered (partly transparent) pixels take new colours; the
// others keep their samples exactly, whatever the working precision.
void MagicModel::writeColours(const IRect& rect, PixelPlane& source, const std::uint16_t* work,
                              const std::uint8_t* changed) const
{
    const std::size_t n = std::size_t(rect.width()) * std::size_t(rect.height());
    if (toImage_) {
        const std::size_t ps = std::size_t(imageFormat_.pixelSize());
        std::vector<std::uint8_t> image(n * ps);
        // The samples are read afresh in the image's format, so unchanged pixels go back exactly
        // as they came and only flagged ones pass through the transform.
        tGetData(source, rect, image.data(), 0, imageFormat_);
        for (std::size_t i = 0; i < n; ++i)
            if (changed[i])
                toImage_->convert(&work[i * 3], &image[i * ps], 1);
        tSetData(source, rect, image.data(), 0, imageFormat_);
        return;
    }
    // No transform: the source holds the working channels in its own types.
    PixelFormat native;
    for (int k = 0; k < 3; ++k) {
        const int id = workFormat_.entry(k).id;
        const int type = source.getChannelType(id);
        // The loop below can encode just these three types; with any other, the source keeps its
        // colours.
        if (type != kTypeUInt8 && type != kTypeUInt16 && type != kTypeFloat)
            return;
        native.append(id, type);
    }
    const std::size_t ps = std::size_t(native.pixelSize());
    std::vector<std::uint8_t> pixels(n * ps);
    tGetData(source, rect, pixels.data(), 0, native);
    for (std::size_t i = 0; i < n; ++i) {
        if (!changed[i])
            continue;
        for (int k = 0; k < 3; ++k) {
            // Channels may differ in type, so each is reached by its byte offset, and wider values
            // go through memcpy because the address need not be aligned.
            std::uint8_t* at = &pixels[i * ps + std::size_t(native.offset(k))];
            const std::uint16_t v = work[i * 3 + std::size_t(k)];
            switch (native.entry(k).type) {
            // Rounds to nearest, so 32896 gives 128. The largest intermediate, 65535 * 255 +
            // 32767, fits in 32 bits.
            case kTypeUInt8: *at = std::uint8_t((std::uint32_t(v) * 255u + 32767u) / 65535u); break;
            case kTypeUInt16: std::memcpy(at, &v, 2); break;
            default: {
                const float f = float(v) / 65535.0f;
                std::memcpy(at, &f, 4);
            }
            }
        }
    }
    tSetData(source, rect, pixels.data(), 0, native);
}

} // namespace Orvik
