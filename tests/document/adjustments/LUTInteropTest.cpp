// .cube (iridas, resolve) and .3dl (flame, lustre) files baked by
// OpenColorIO's ociobakelut read and agree with ociochecklut; files we write
// agree with ociochecklut on the same inputs.
#include "document/adjustments/LUTFile.h"

#include <gtest/gtest.h>

#include <QFile>

#include <array>
#include <cstdio>
#include <random>
#include <vector>
#include <cmath>
#include <cstdlib>
#include <string>
#include <unistd.h>

using namespace Orvik::Document;

namespace {

// Scratch files without Qt objects on this thread (see LUTDataTest.cpp).
struct InteropDir {
    InteropDir()
    {
        char t[] = "/tmp/lutinteropXXXXXX";
        path = mkdtemp(t) ? t : "/tmp";
    }
    ~InteropDir() { std::system(("rm -rf " + path).c_str()); }
    std::string file(const std::string& name) const { return path + "/" + name; }
    std::string path;
};

std::string commandOutput(const std::string& cmd)
{
    std::string out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char buf[256];
        while (fgets(buf, sizeof buf, p))
            out += buf;
        EXPECT_EQ(pclose(p), 0) << cmd;
    }
    return out;
}

bool readLutFile(const std::string& path, LUTFile::sParams& p)
{
    QFile f(QString::fromStdString(path));
    p.lut = std::make_shared<cLUT_1D3_3D>();
    const bool cube = path.size() > 5 && path.substr(path.size() - 5) == ".cube";
    return cube ? LUTFile::readCube(f, p) : LUTFile::read3dl(f, p);
}

// A few chosen points and random ones, the same on every run.
std::vector<std::array<float, 3>> ocioInputs()
{
    std::vector<std::array<float, 3>> in = {{0.3f, 0.5f, 0.7f}, {0.05f, 0.9f, 0.2f}, {1, 1, 1}, {0, 0, 0},
                                            {0.61f, 0.13f, 0.42f}, {0.99f, 0.01f, 0.5f}, {0.5f, 0.5f, 0.5f}};
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> unit(0.f, 1.f);
    for (int i = 0; i < 16; ++i)
        in.push_back({unit(rng), unit(rng), unit(rng)});
    return in;
}

// OpenColorIO looks these lattices up with its "best" interpolation (ociochecklut -v), tetrahedral: so
// do we here. Both read the same numbers and agree to float rounding; trilinear lookups are off by
// 6e-5 and more wherever the table is not a sum of one-channel curves.
void agree(const std::string& path, const LUTFile::sParams& p, std::size_t count = std::size_t(-1))
{
    const double tolerance = 1e-5;
    const auto inputs = ocioInputs();
    for (const auto& in : inputs) {
        if (std::size_t(&in - inputs.data()) >= count)
            break;
        char args[128];
        std::snprintf(args, sizeof args, " %.9g %.9g %.9g", double(in[0]), double(in[1]), double(in[2]));
        const std::string text = commandOutput("ociochecklut " + path + args + " 2>/dev/null");
        float theirs[3] = {};
        ASSERT_EQ(std::sscanf(text.c_str(), "%f %f %f", &theirs[0], &theirs[1], &theirs[2]), 3) << text;
        float ours[3];
        p.lut->mapRGB(in.data(), ours, false);
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ours[c], theirs[c], tolerance) << path << " at " << args << " channel " << c;
    }
}

} // namespace

TEST(LUTInterop, BakedFilesReadAndAgreeWithOcio)
{
    const InteropDir dir;
    struct Row {
        const char* format;
        const char* name;
        int size;
    };
    for (const Row& r : {Row{"iridas_cube", "a.cube", 4}, Row{"resolve_cube", "b.cube", 17},
                         Row{"flame", "c.3dl", 17}, Row{"lustre", "d.3dl", 33}}) {
        const std::string path = dir.file(r.name);
        commandOutput("ociobakelut --power 1.5 1.2 0.8 --sat 0.7 --offset 0.02 0.0 -0.01 --format " + std::string(r.format) +
               " --cubesize " + std::to_string(r.size) + " " + path + " 2>&1");
        LUTFile::sParams p;
        ASSERT_TRUE(readLutFile(path, p)) << r.format << " " << p.lut->error.toStdString();
        EXPECT_TRUE(p.lut->has3D) << r.format;
        agree(path, p);

        // What we write back agrees as well.
        for (const char* ext : {".cube", ".3dl"}) {
            const std::string mine = dir.file(std::string("mine_") + r.format + ext);
            {
                QFile f(QString::fromStdString(mine));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_TRUE(std::string(ext) == ".cube" ? LUTFile::writeCube(f, p) : LUTFile::write3dl(f, p));
            }
            LUTFile::sParams back;
            ASSERT_TRUE(readLutFile(mine, back));
            agree(mine, back);
        }
    }
}

TEST(LUTInterop, ShaperAndLatticeCubeReadsInOcio)
{
    // A 1D shaper before a 3D table: both blocks in one .cube.
    const InteropDir dir;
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
    {
        QFile f(QString::fromStdString(path));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(LUTFile::writeCube(f, p));
    }
    LUTFile::sParams back;
    ASSERT_TRUE(readLutFile(path, back)) << back.lut->error.toStdString();
    ASSERT_TRUE(back.lut->has1D && back.lut->has3D);
    agree(path, back);
}

TEST(LUTInterop, RangesAndDomainsAgreeWithOcio)
{
    // Ranges that start off 0 and end off 1, per channel in the domain
    // dialect, for a 1D table, a 3D table, and a shaper before a lattice.
    const InteropDir dir;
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
    for (const Row& r : rows) {
        const std::string path = dir.file(r.name);
        {
            QFile f(QString::fromStdString(path));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(r.text.c_str());
        }
        LUTFile::sParams p;
        ASSERT_TRUE(readLutFile(path, p)) << r.name << " " << p.lut->error.toStdString();
        agree(path, p, 7);
        const std::string mine = dir.file(std::string("mine_") + r.name);
        {
            QFile f(QString::fromStdString(mine));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_TRUE(LUTFile::writeCube(f, p));
        }
        QFile written(QString::fromStdString(mine));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_TRUE(written.readAll().contains(r.written)) << r.name;
        LUTFile::sParams back;
        ASSERT_TRUE(readLutFile(mine, back)) << r.name;
        agree(mine, back, 7);
    }
}
