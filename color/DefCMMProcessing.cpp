/*
 * Converts runs of pixels between two formats known only at run time. Each format code is resolved
 * once, at construction, through nested template overloads that reduce sample kind, sample order
 * and Lab or plain encoding to one function pointer. The constructor refuses a null transform or a
 * pair too wide for the working slots, and run sizes its loops on that promise as it unpacks,
 * transforms and packs pixel by pixel. A sample kind without a step is logged and leaves a null
 * pointer, which makes process return without writing.
 */
#include "color/DefCMMProcessing.h"

#include "color/CmmLog.h"
#include "color/LabSamples.h"

#include <stdexcept>
#include <string>

namespace Orvik::DataStorage {

namespace Detail {

namespace {

// Every colour space but Lab: plain conversions; one colour channel fills
// slots 0..2 and moves the extras up by two.
template <class T, SampleOrder O, bool OneColor>
const std::uint8_t* unpackPlain(const std::uint8_t* src, std::uint16_t* w, int n)
{
    for (int k = 0; k < n; ++k) {
        const std::uint16_t v = InputConvDo::plain(loadSample<T>(src, storedIndex<O>(k, n)));
        if constexpr (OneColor) {
            // With one colour, sample k goes to slot k + 2: for grey plus alpha, sample 0 fills
            // slots 0 to 2 and sample 1 lands in slot 3, the P from which run reads the extras.
            if (k == 0)
                w[0] = w[1] = w[2] = v;
            else
                w[k + 2] = v;
        } else {
            w[k] = v;
        }
    }
    return src + std::size_t(n) * sizeof(T);
}

// Needs no one-colour case: output colours start at slot 0 and the extras follow directly, so grey
// plus alpha is just w[0] and w[1].
template <class T, SampleOrder O> std::uint8_t* packPlain(const std::uint16_t* w, std::uint8_t* dst, int n)
{
    for (int k = 0; k < n; ++k)
        storeSample<T>(dst, storedIndex<O>(k, n), OutputConvDo::plain<T>(w[k]));
    return dst + std::size_t(n) * sizeof(T);
}

template <class T, SampleOrder O> CMM::Unpacker unpackerFor(bool lab, bool oneColor)
{
    if (lab)
        return &CMM::unpackLab<T, O>;
    return oneColor ? &unpackPlain<T, O, true> : &unpackPlain<T, O, false>;
}

template <class T> CMM::Unpacker unpackerFor(SampleOrder order, bool lab, bool oneColor)
{
    switch (order) {
    case SampleOrder::Reversed: return unpackerFor<T, SampleOrder::Reversed>(lab, oneColor);
    case SampleOrder::LastFirst: return unpackerFor<T, SampleOrder::LastFirst>(lab, oneColor);
    case SampleOrder::Both: return unpackerFor<T, SampleOrder::Both>(lab, oneColor);
    default: return unpackerFor<T, SampleOrder::Plain>(lab, oneColor);
    }
}

template <class T, SampleOrder O> CMM::Packer packerFor(bool lab)
{
    return lab ? &CMM::packLab<T, O> : &packPlain<T, O>;
}

template <class T> CMM::Packer packerFor(SampleOrder order, bool lab)
{
    switch (order) {
    case SampleOrder::Reversed: return packerFor<T, SampleOrder::Reversed>(lab);
    case SampleOrder::LastFirst: return packerFor<T, SampleOrder::LastFirst>(lab);
    case SampleOrder::Both: return packerFor<T, SampleOrder::Both>(lab);
    default: return packerFor<T, SampleOrder::Plain>(lab);
    }
}

bool isLab(const CMM::cColorFormat& f)
{
    return f.space() == 4;
}

void logUnsupportedKind(const CMM::cColorFormat& f)
{
    // The two texts differ by a blank, as the records always have.
    if (isLab(f))
        qCCritical(CMM::cmmLog, "Unsupported bytes size:  %u", unsigned(f.kind()));
    else
        qCCritical(CMM::cmmLog, "Unsupported bytes size: %u", unsigned(f.kind()));
}

} // namespace

bool fitsWorkingSlots(std::uint32_t in, std::uint32_t out)
{
    const CMM::cColorFormat i(in), o(out);
    // The input side counts the larger of the two extra counts, because run also fills slots up to
    // P + eOut when the output has more extras. An input of 15 colours and 1 extra needs 16 slots
    // and fits; with 2 output extras it would need 17 and is refused.
    return std::max(i.channels(), 3) + std::max(i.extra(), o.extra()) <= CMM::kWorkingSlots &&
           o.channels() + o.extra() <= CMM::kWorkingSlots;
}

CMM::Unpacker sInputConv::selectStep(std::uint32_t code)
{
    const CMM::cColorFormat f(code);
    const SampleOrder order = sampleOrderOf(code);
    const bool oneColor = f.channels() == 1;
    switch (f.kind()) {
    case 0: return unpackerFor<float>(order, isLab(f), oneColor);
    case 1: return unpackerFor<std::uint8_t>(order, isLab(f), oneColor);
    case 2: return unpackerFor<std::uint16_t>(order, isLab(f), oneColor);
    default: logUnsupportedKind(f); return nullptr;
    }
}

CMM::Packer sOutputConv::selectStep(std::uint32_t code)
{
    const CMM::cColorFormat f(code);
    const SampleOrder order = sampleOrderOf(code);
    switch (f.kind()) {
    case 0: return packerFor<float>(order, isLab(f));
    case 1: return packerFor<std::uint8_t>(order, isLab(f));
    case 2: return packerFor<std::uint16_t>(order, isLab(f));
    default: logUnsupportedKind(f); return nullptr;
    }
}

} // namespace Detail

namespace {

// One of the transform's codes, once the pair is known to fit the slots
// (either may be asked first).
std::uint32_t checkedCode(const CMM::cProcessing::xform_ptr& t, bool input)
{
    if (!t)
        throw std::invalid_argument("A run converter needs a transform");
    if (!Detail::fitsWorkingSlots(t->inputColorFormat(), t->outputColorFormat()))
        throw std::invalid_argument("Colour formats need more than 16 working slots: " +
                                    std::to_string(t->inputColorFormat()) + " -> " +
                                    std::to_string(t->outputColorFormat()));
    return input ? t->inputColorFormat() : t->outputColorFormat();
}

} // namespace

cDefCMMProcessing::cDefCMMProcessing(const xform_ptr& transform)
    : cProcessing(transform), tDynamicProcessor(checkedCode(transform, true), checkedCode(transform, false))
{
}

void cDefCMMProcessing::process(const void* src, void* dst, std::int32_t count) const
{
    run(*owned_, src, dst, count);
}

} // namespace Orvik::DataStorage

namespace Orvik::CMM {

template <class In, class Out>
void tDynamicProcessor<In, Out>::run(const cXForm& t, const void* src, void* dst, std::int32_t count) const
{
    const int nIn = input_.channels(), eIn = input_.extra();
    const int nOut = output_.channels(), eOut = output_.extra();
    const int P = std::max(nIn, 3);
    std::uint16_t in[kWorkingSlots] = {};
    std::uint16_t out[kWorkingSlots] = {};
    // Set once, ahead of the loop. From RGB to RGBA, P is 3, eIn 0 and eOut 1, so in[3] holds
    // 0xFFFF and alpha comes out opaque; unpackPlain writes only slots 0 to 2 there and leaves it
    // alone.
    for (int i = P + eIn; i < P + eOut; ++i)
        in[i] = 0xFFFF;
    const PixelFn fn = t.pixelFn;
    const Unpacker unpack = input_.step;
    const Packer pack = output_.step;
    if (count <= 0 || !fn || !unpack || !pack)
        return;
    // True means the whole run is already converted; on false the general loop below starts again
    // from the first pixel.
    if (convertBytes(t, input_.code(), output_.code(), src, dst, count) ||
        convertWords(t, input_.code(), output_.code(), src, dst, count))
        return;
    const int inSamples = nIn + eIn, outSamples = nOut + eOut;
    const auto* s = static_cast<const std::uint8_t*>(src);
    auto* d = static_cast<std::uint8_t*>(dst);
    for (std::int32_t p = 0; p < count; ++p) {
        // Each step returns the pointer past the pixel it handled, so pixels must be tightly
        // packed, with no padding between them.
        s = unpack(s, in, inSamples);
        fn(t, in, out);
        // Copied after fn, so its output cannot replace them. Input extras beyond eOut are
        // dropped: RGBA to RGB loses its alpha.
        for (int e = 0; e < eOut; ++e)
            out[nOut + e] = in[P + e];
        d = pack(out, d, outSamples);
    }
}

// The header only declares run, so other translation units link against this instantiation;
// another In and Out pair needs its own.
template class tDynamicProcessor<DataStorage::Detail::sInputConv, DataStorage::Detail::sOutputConv>;

} // namespace Orvik::CMM
