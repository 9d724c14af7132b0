#pragma once
// Known-alpha scenes for measuring cut-out quality: a foreground and a
// background image, the true alpha and a trimap, all drawn from seeded
// procedural content. The composite is fg * alpha + bg * (1 - alpha) on the
// 8-bit sRGB values. Plain C++ (no product code), so tests and benchmarks
// share it.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace QualityScenes {

enum class Kind {
    HardDisc,   // opaque disc over a background split into two flat colours
    SoftEdge,   // a straight edge with a linear ramp of alpha
    Strand,     // a one-pixel strand of full alpha across a flat background
    HairBokeh,  // anti-aliased strands over blurred bright discs
    Smoke,      // soft smoke gradients over a coloured gradient
    Feathers,   // semi-transparent feathers over checkers
    Grass,      // blades of grass against a sky
    Leaves,     // motion-blurred leaves
    GreenScreen // a wrinkled key-colour screen with grain and spill
};

// Trimap codes.
constexpr std::uint8_t kTrimapBackground = 0;
constexpr std::uint8_t kTrimapUnknown = 128;
constexpr std::uint8_t kTrimapForeground = 255;

struct Scene {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> foreground; // RGB, interleaved
    std::vector<std::uint8_t> background; // RGB, interleaved
    std::vector<std::uint8_t> composite;  // RGB, interleaved
    std::vector<double> alpha;            // true alpha, 0..1
    std::vector<std::uint8_t> trimap;
    // The key colour behind the subject, where the scene has one (RGB).
    bool hasKey = false;
    std::uint8_t key[3] = {0, 0, 0};

    std::size_t pixels() const { return std::size_t(width) * height; }
    // Pixels whose trimap is unknown.
    std::size_t bandPixels() const;
};

const char* kindName(Kind kind);
std::vector<Kind> allKinds();
std::vector<Kind> photoKinds(); // the generated (non-fixture) scenes

// The scene of that kind at width x height from the seed. The trimap's
// unknown band reaches bandRadius pixels (0: about width / 80, at least 3)
// from every pixel whose alpha is not 0 or 1 and from every edge between 0
// and 1.
Scene makeScene(Kind kind, int width, int height, std::uint32_t seed = 1, int bandRadius = 0);

// The most common colours of the pixels whose trimap code is `code`
// (mean colour of the fullest cells of a 16-level RGB grid), most common
// first: the Keep or Drop colours a user would pick there.
std::vector<std::array<std::uint8_t, 3>> dominantColours(const Scene& scene, std::uint8_t code, int count);

// Quality of an estimated alpha (0..1 per pixel) against the scene's truth.
struct Scores {
    double sad = 0.0;     // sum |a - truth| / 1000
    double mse = 0.0;     // mean (a - truth)^2
    double bandSad = 0.0; // sad over the unknown band only
    std::size_t definiteChanged = 0; // definite pixels moved by more than 0.5 / 255
    double bandBackground = 0.0; // mean estimate over band pixels whose true alpha is 0
    double bandForeground = 0.0; // mean estimate over band pixels whose true alpha is 1
};
Scores score(const Scene& scene, const std::vector<double>& estimate);

} // namespace QualityScenes
