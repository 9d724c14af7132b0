// .cube (iridas, resolve) and .3dl (flame, lustre) files baked by
// OpenColorIO's ociobakelut read and agree with OpenColorIO; files we write
// agree with OpenColorIO on the same inputs.
#include "LUTInteropSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

using namespace Orvik::Document;
namespace lis = LUTInteropSupport;

namespace {

// A few chosen points and random ones, the same on every run.
std::vector<lis::Triple> ocioInputs()
{
    std::vector<lis::Triple> in = {{0.3f, 0.5f, 0.7f}, {0.05f, 0.9f, 0.2f}, {1, 1, 1}, {0, 0, 0},
                                   {0.61f, 0.13f, 0.42f}, {0.99f, 0.01f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < 16; ++i)
        in.push_back({unit(rng), unit(rng), unit(rng)});
    return in;
}

// A file and our reading of it, compared at its first count inputs.
struct Reading {
    std::string path;
    std::shared_ptr<const cLUT_1D3_3D> lut;
    std::size_t count = std::size_t(-1);
};

// OpenColorIO looks these lattices up with its "best" interpolation, tetrahedral: so do we here.
// Both read the same numbers and agree to float rounding; trilinear lookups are off by 6e-5 and
// more wherever the table is not a sum of one-channel curves.
void agree(const lis::Scratch& dir, const std::vector<Reading>& files)
{
    const double tolerance = 1e-5;
    const auto inputs = ocioInputs();
    std::vector<lis::Points> points;
    for (const Reading& f : files)
        points.push_back(
            {f.path, {inputs.begin(), inputs.begin() + std::ptrdiff_t(std::min(f.count, inputs.size()))}});
    const lis::OcioOutputs theirs = lis::ocioMap(dir, points);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::vector<lis::Triple>& in = points[i].in;
        if (theirs.out[i].size() != in.size()) {
            ADD_FAILURE() << files[i].path << " is refused by OpenColorIO: " << theirs.log;
            continue;
        }
        for (std::size_t k = 0; k < in.size(); ++k) {
            char args[128];
            std::snprintf(args, sizeof args, " %.9g %.9g %.9g", double(in[k][0]), double(in[k][1]),
                          double(in[k][2]));
            float ours[3];
            files[i].lut->mapRGB(in[k].data(), ours, false);
            for (int c = 0; c < 3; ++c)
                EXPECT_NEAR(ours[c], theirs.out[i][k][std::size_t(c)], tolerance)
                    << files[i].path << " at " << args << " channel " << c;
        }
    }
}

} // namespace

TEST(LUTInterop, BakedFilesReadAndAgreeWithOcio)
{
    const lis::Scratch dir("lutinterop");
    struct Row {
        const char* format;
        const char* name;
        int size;
    };
    const Row rows[] = {{"iridas_cube", "a.cube", 4}, {"resolve_cube", "b.cube", 17}, {"flame", "c.3dl", 17},
                        {"lustre", "d.3dl", 33}};
    std::string bakes = "set -e\n"; // every bake must succeed
    for (const Row& r : rows)
        bakes += "ociobakelut --power 1.5 1.2 0.8 --sat 0.7 --offset 0.02 0.0 -0.01 --format " +
                 std::string(r.format) + " --cubesize " + std::to_string(r.size) + " " + dir.arg(r.name) +
                 "\n";
    lis::runScript(dir, "bake.sh", bakes);
    std::vector<Reading> files;
    for (const Row& r : rows) {
        const std::string path = dir.file(r.name);
        LUTFile::sParams p;
        ASSERT_TRUE(lis::readLut(path, p)) << r.format << " " << p.lut->error.toStdString();
        EXPECT_TRUE(p.lut->has3D) << r.format;
        files.push_back({path, p.lut});

        // What we write back agrees as well.
        for (const char* ext : {".cube", ".3dl"}) {
            const std::string mine = dir.file(std::string("mine_") + r.format + ext);
            ASSERT_TRUE(lis::writeLut(mine, p));
            LUTFile::sParams back;
            ASSERT_TRUE(lis::readLut(mine, back));
            files.push_back({mine, back.lut});
        }
    }
    agree(dir, files);
}

TEST(LUTInterop, ShaperAndLatticeCubeReadsInOcio)
{
    // A 1D shaper before a 3D table: both blocks in one .cube.
    const lis::Scratch dir("lutinterop");
    LUTFile::sParams p;
    p.lut = std::make_shared<cLUT_1D3_3D>();
    cLUT_1D3_3D& l = *p.lut;
    l.format = 3; // the input-range dialect carries both blocks
    l.set1DSize(16);
    for (auto& curve : l.curves)
        for (std::size_t i = 0; i < curve.size(); ++i)
            curve[i] = std::pow(float(i) / 15, 0.7f);
    l.has1D = true;
    l.set3DSize(5);
    for (std::size_t i = 0; i < l.lattice.nodes.size(); i += 3) {
        float* n = &l.lattice.nodes[i];
        const float r = n[0], g = n[1], b = n[2];
        n[0] = 0.8f * r + 0.2f * g;
        n[1] = g * g;
        n[2] = 0.5f * (b + r * g);
    }
    l.has3D = true;
    const std::string path = dir.file("shaper.cube");
    ASSERT_TRUE(lis::writeLut(path, p));
    LUTFile::sParams back;
    ASSERT_TRUE(lis::readLut(path, back)) << back.lut->error.toStdString();
    ASSERT_TRUE(back.lut->has1D && back.lut->has3D);
    agree(dir, {{path, back.lut}});
}

TEST(LUTInterop, RangesAndDomainsAgreeWithOcio)
{
    // Ranges that start off 0 and end off 1, per channel in the domain
    // dialect, for a 1D table, a 3D table, and a shaper before a lattice.
    const lis::Scratch dir("lutinterop");
    const char* rows1D = "0 0.1 0.2\n0.3 0.2 0.1\n0.4 0.6 0.5\n0.8 0.7 0.9\n1 0.95 1\n";
    const char* rows3D = "0 0 0\n1 0.2 0\n0 0.9 0.1\n0.7 1 0\n0 0 1\n1 0 0.6\n0.1 1 1\n1 0.8 1\n";
    struct Row {
        const char* name;
        std::string text;
        const char* written; // a line our writer gives back, numbers as the file has them
    } rows[] = {
        {"d1.cube", std::string("LUT_1D_SIZE 5\nDOMAIN_MIN 0.1 0.2 -0.1\nDOMAIN_MAX 1.1 0.9 1.3\n") + rows1D,
         "\nDOMAIN_MIN 0.1 0.2 -0.1\nDOMAIN_MAX 1.1 0.9 1.3\n"},
        {"d3.cube", std::string("DOMAIN_MIN 0.05 0.1 0\nDOMAIN_MAX 0.912345 1.23456 1.5\nLUT_3D_SIZE 2\n") + rows3D,
         "\nDOMAIN_MIN 0.05 0.1 0\nDOMAIN_MAX 0.912345 1.23456 1.5\n"},
        {"r13.cube",
         std::string("LUT_1D_SIZE 3\nLUT_1D_INPUT_RANGE 0.1 1.4\nLUT_3D_SIZE 2\nLUT_3D_INPUT_RANGE -0.05 1.2\n"
                     "0 0 0\n0.6 0.5 0.4\n1 1 1\n") +
             rows3D,
         "\nLUT_1D_INPUT_RANGE 0.1 1.4\nLUT_3D_SIZE 2\nLUT_3D_INPUT_RANGE -0.05 1.2\n"},
    };
    std::vector<Reading> files;
    for (const Row& r : rows) {
        const std::string path = dir.file(r.name);
        lis::writeText(path, r.text);
        LUTFile::sParams p;
        ASSERT_TRUE(lis::readLut(path, p)) << r.name << " " << p.lut->error.toStdString();
        files.push_back({path, p.lut, 7});
        const std::string mine = dir.file(std::string("mine_") + r.name);
        ASSERT_TRUE(lis::writeLut(mine, p));
        EXPECT_NE(OrvikTest::fileString(mine).find(r.written), std::string::npos) << r.name;
        LUTFile::sParams back;
        ASSERT_TRUE(lis::readLut(mine, back)) << r.name;
        files.push_back({mine, back.lut, 7});
    }
    agree(dir, files);
}
