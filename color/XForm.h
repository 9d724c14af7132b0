#pragma once
// cXForm: a colour transform between two profiles (or through a device
// link). Built once on the caller's thread: the stages are copied out of
// the profiles, the connection space is bridged between them and, unless
// StageByStage is set, the whole chain is sampled into one grid. A
// finished transform is read-only and may convert pixels on any number of
// threads at once. A transform whose construction failed has no pixelFn;
// the reason is a critical record on "lib.cmm".

#include "color/CLut.h"
#include "color/ColorFormat.h"
#include "color/ShaperMatrix.h"
#include "color/ToneCurve.h"
#include "storage/ColorHandles.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orvik::CMM {

class cProfile;
class cXForm;
struct ByteLink;

using PixelFn = void (*)(const cXForm& t, const std::uint16_t* in, std::uint16_t* out);
using StageFn = void (*)(const cXForm& t, const std::uint16_t* in, std::uint16_t* out);

// One PCS-to-PCS conversion; no function passes the input through.
struct sPCSConversion {
    using Fn = void (*)(const sPCSConversion& c, const std::uint16_t in[3], std::uint16_t out[3]);
    Fn function = nullptr;
    sMatrix3Fixed matrix;
    std::int32_t offset[3] = {};
};

// The PCS kind at a connection point: 0 XYZ, 1 Lab, -1 none (device link).
int pcsPhase(const cProfile& profile);

// Fills c from the two ends' phases, points and adaptation matrices.
struct sPCSEnd {
    int phase = 0;
    sCIEXYZ white, black, illuminant;
    sMatrix3 adaptation;
};
void setupPCSConversion(sPCSConversion& c, const sPCSEnd& from, const sPCSEnd& to, bool absolute,
                        bool compensateBlack);

// Grid points per axis of a precalculated transform over a colour space.
int gridPointsFor(std::uint32_t colorSpace, std::uint32_t flags);

class cXForm : public DataStorage::ColorTransform {
public:
    using ptr_t = SharedPtr<cXForm, DataStorage::NoClone<cXForm>>;

    enum Flags : std::uint32_t {
        GamutAlarm = 0x1,
        ProofPreview = 0x2,
        CompensateBlack = 0x4,
        KeepPureBlack = 0x8,
        KeepBlackChannel = 0x10,
        InputShaperOnly = 0x20,
        OutputShaperOnly = 0x40,
        StageByStage = 0x80,
        FineGrid = 0x100,
        CoarseGrid = 0x200,
        KeepGridWhite = 0x400,
        NoGridCurves = 0x800,
    };

    std::uint32_t flags = 0;
    std::uint32_t inputFormat_ = 0;
    std::uint32_t outputFormat_ = 0;
    bool inputIsV4 = false;
    bool outputIsV4 = false;
    std::int32_t intent = -1;
    std::int32_t proofIntent = -1;
    // The output space's white, zero-padded (all zero for a space without one).
    std::uint16_t outputWhite[kWorkingSlots] = {};
    std::uint32_t inputSpace = 0xFFFFFFFFu;
    std::uint32_t outputSpace = 0xFFFFFFFFu;
    PixelFn pixelFn = nullptr;
    StageFn inputStage = nullptr;
    sPCSConversion conversion1;
    sPCSConversion conversion2;
    StageFn outputStage = nullptr;
    cLUT inputTable;
    cLUT outputTable;
    cLUT proofGamutTable;
    cLUT proofPreviewTable;
    cLUT linkTable;
    cLUT inputGamutTable;
    // The grid's axes per input byte, for 8-bit conversions (null: none).
    std::shared_ptr<const ByteLink> byteLink;
    sShaperMatrix inputShaperStage;
    sShaperMatrix outputShaperStage;
    sShaperMatrix smeltedStage;
    std::int32_t inputPhase = -1;
    std::int32_t proofPhase = -1;
    std::int32_t outputPhase = -1;
    float observerAdaptation = 0.0f;

    cXForm();
    cXForm(const cXForm& other);
    cXForm& operator=(const cXForm&) = delete;
    // Throws std::invalid_argument for an intent or proof intent above 3
    // and for a missing input profile (or a missing output profile where
    // one is needed). Every other failure leaves the transform without
    // pixelFn. The proof profile may be null; proofIntent is 3 where the
    // caller has none.
    cXForm(const cProfile* input, std::uint32_t inputFormat, const cProfile* output, std::uint32_t outputFormat,
           int intent, std::uint32_t flags, const cProfile* proof = nullptr, int proofIntent = 3);
    // A transform through an ordered list of profiles, sampled into one
    // grid; fewer than two usable profiles leave it without pixelFn.
    cXForm(const std::vector<const cProfile*>& profiles, std::uint32_t inputFormat, std::uint32_t outputFormat,
           int intent, std::uint32_t flags);
    ~cXForm() override;

    void swap(cXForm& other) noexcept;
    static cXForm& rebuild(cXForm& target, const cProfile* input, std::uint32_t inputFormat, const cProfile* output,
                           std::uint32_t outputFormat, int intent, std::uint32_t flags,
                           const cProfile* proof = nullptr, int proofIntent = 3);

    bool isValid() const { return pixelFn != nullptr; }
    void apply(const std::uint16_t* in, std::uint16_t* out) const { pixelFn(*this, in, out); }

    // ColorTransform: n pixels of inputFormat to outputFormat through
    // pixelFn; extra channels are copied. Does nothing on a failed transform.
    void convert(const void* src, void* dst, int n) const override;
    std::uint32_t inputColorFormat() const override { return inputFormat_; }
    std::uint32_t outputColorFormat() const override { return outputFormat_; }
    // The pixel formats of the two codes (empty for codes without one).
    DataStorage::PixelFormat inputFormat() const override;
    DataStorage::PixelFormat outputFormat() const override;

    // The stage chain, evaluated per pixel (StageByStage) or sampled.
    static void evalStages(const cXForm& t, const std::uint16_t* in, std::uint16_t* out);
    void selectPixelFn();
    // Samples the transform into grid (left empty on failure).
    static void precalculate(const cXForm& t, cLUT& grid, std::uint32_t flags);
    static bool fixWhite(cXForm& t, const cProfile* proof);
    // CMYK to CMYK keeping pure black (KeepPureBlack) or the black plane
    // (KeepBlackChannel); the grid stays empty when it cannot be built.
    static void buildBlackPreserving(const cXForm& t, cLUT& grid, const cProfile& input, const cProfile& output,
                                     const cProfile& lab, std::uint32_t flags);
    // Input K to output K at equal lightness; empty when not monotonic.
    static cToneCurve buildBlackToneCurve(const cXForm& t, const cProfile& input, const cProfile& output,
                                          const cProfile& lab, int points);

private:
    bool selectStages(const cProfile& input, std::uint32_t inputTag, const cProfile& output,
                      std::uint32_t outputTag, bool proofing);
    // May replace the output tag; drops the proof profile (sets it null)
    // when it can neither preview nor be previewed through a table.
    void setupProofing(const cProfile*& proof, std::uint32_t& outputTag, const cProfile& lab);
    void setupDeviceLink(const cProfile& link, const cProfile* output, const cProfile* proof);
    void setupConversions(const cProfile& input, const cProfile& output, const cProfile* proof,
                          bool compensateBlack);
    bool packersUsable() const;
    void setOutputWhite(std::uint32_t space);
};

// One output: 0 in gamut, growing with the round-trip error through the
// gamut profile. Without an input profile the grid is indexed by Lab.
void buildGamutTable(cLUT& target, const cProfile* input, const cProfile& gamut, int intent, const cProfile& lab);
// Lab to Lab through the proof device.
void buildPreviewTable(cLUT& target, const cProfile& proof, int intent, const cProfile& lab);

class cInternalProcessing;
// 8-bit pixels through the transform's grid with the grid axis of each byte
// looked up: the bytes of unpacking to 16 bits, pixelFn and packing, extras
// carried (255 where the input has none), output in any of the packers'
// sample orders. False, nothing written, unless the transform has such axes,
// both formats are 8-bit and not Lab, the input in plain order with 3
// colours and the output with the grid's outputs as colours. src and
// dst may be one buffer when output pixels are no wider than input pixels.
bool convertBytes(const cXForm& transform, std::uint32_t inputFormat, std::uint32_t outputFormat, const void* src,
                  void* dst, int n);
// The same for three planes of 8-bit colours (inputFormat: their pixel
// format without extras) into three planes of the grid's 3 outputs, where
// AVX2 serves; false, nothing written, otherwise. No plane may overlap
// another plane.
bool convertBytePlanes(const cXForm& transform, std::uint32_t inputFormat, const std::uint8_t* const in[3],
                       std::uint8_t* const out[3], int n);
// 16-bit pixels of 3 colours through the same grid in runs: the bytes of
// unpacking, pixelFn and packing, extras carried (0xFFFF where the input
// has none), either side in any of the packers' sample orders. False,
// nothing written, unless the transform has such a grid, both formats are
// 16-bit and not Lab, the output with the grid's outputs as colours, both
// buffers 2-byte aligned; src and dst may overlap only with dst not after
// src and output pixels no wider than input pixels.
bool convertWords(const cXForm& transform, std::uint32_t inputFormat, std::uint32_t outputFormat, const void* src,
                  void* dst, int n);
// Sets the grid's input curves (set 1) from converters that convert in turn.
void deriveGridInputCurves(cLUT& grid, const cInternalProcessing* const* converters, int count);

// Whether a profile can serve an intent: direction 0 input, 1 output, 2 proofing.
bool supportsIntent(const cProfile& profile, int intent, int direction);
bool hasMatrixShaperTags(const cProfile& profile);
// 0xFFFF - L* of pure K ramps through the profile; empty when unusable.
cToneCurve buildKLightnessCurve(const cProfile& profile, int points, int intent, std::uint32_t flags,
                                const cProfile& lab);

} // namespace Orvik::CMM
