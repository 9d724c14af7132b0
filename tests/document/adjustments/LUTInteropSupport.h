#pragma once
// LUT files in a scratch folder, and OpenColorIO's mapping of points through
// them, every file in one run.
//
// OpenColorIO maps the points of a file by baking it behind a probe: a
// lattice whose nodes are the points. The probe's grid points are exact in
// float (steps of a power of two), so the baked table holds the file's
// mapping of each point, all from one ociobakelut run per file. ociobakelut
// looks up --lut files with its "best" interpolation: tetrahedral for
// lattices, linear for curves, which is what mapRGB does with trilinear off.

#include "document/adjustments/LUTFile.h"
#include "support/FileBytes.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace LUTInteropSupport {

using Triple = std::array<float, 3>;

// A folder removed with its files at the end of the scope, unless kept.
class Scratch {
public:
    explicit Scratch(const char* name, bool keep = false) : dir_(QDir::tempPath() + "/" + name + "XXXXXX")
    {
        EXPECT_TRUE(dir_.isValid()) << dir_.errorString().toStdString();
        dir_.setAutoRemove(!keep);
    }
    std::string file(const std::string& name) const
    {
        return dir_.filePath(QString::fromStdString(name)).toStdString();
    }
    // The file's path as one word of a shell command.
    std::string arg(const std::string& name) const { return OrvikTest::shellArg(file(name)); }

private:
    QTemporaryDir dir_;
};

inline void writeText(const std::string& path, const std::string& text)
{
    OrvikTest::writeFileBytes(QString::fromStdString(path), QByteArray::fromStdString(text));
}

// One shell run of a list of commands, its messages in name.log.
inline void runScript(const Scratch& dir, const std::string& name, const std::string& commands)
{
    const std::string script = dir.file(name);
    writeText(script, commands);
    EXPECT_EQ(std::system(("sh " + OrvikTest::shellArg(script) + " >" + OrvikTest::shellArg(script + ".log") + " 2>&1").c_str()), 0)
        << OrvikTest::fileString(script + ".log");
}

inline bool isCube(const std::string& path)
{
    return path.size() > 5 && path.compare(path.size() - 5, 5, ".cube") == 0;
}

// A .cube or a .3dl file, by its name.
inline bool readLut(const std::string& path, Orvik::Document::LUTFile::sParams& p)
{
    QFile f(QString::fromStdString(path));
    p.lut = std::make_shared<Orvik::Document::cLUT_1D3_3D>();
    return isCube(path) ? Orvik::Document::LUTFile::readCube(f, p) : Orvik::Document::LUTFile::read3dl(f, p);
}

inline bool writeLut(const std::string& path, const Orvik::Document::LUTFile::sParams& p)
{
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::WriteOnly))
        return false;
    return isCube(path) ? Orvik::Document::LUTFile::writeCube(f, p)
                        : Orvik::Document::LUTFile::write3dl(f, p);
}

struct Points {
    std::string lut; // the file's path
    std::vector<Triple> in;
};

struct OcioOutputs {
    std::vector<std::vector<Triple>> out; // per file; empty where OpenColorIO refuses it
    std::string log;                      // the run's messages
};

// OpenColorIO's mapping of each file's points, all files in one run.
inline OcioOutputs ocioMap(const Scratch& dir, const std::vector<Points>& files)
{
    std::string checks;
    std::vector<std::size_t> grid(files.size(), 0);
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::vector<Triple>& in = files[i].in;
        if (in.empty())
            continue;
        // The smallest grid of exact steps that holds every point; the last
        // point fills the rest.
        int n = 2;
        while (std::size_t(n) * n * n < in.size())
            n = 2 * n - 1;
        grid[i] = std::size_t(n) * n * n;
        std::string probe = "LUT_3D_SIZE " + std::to_string(n) + "\n";
        for (std::size_t k = 0; k < grid[i]; ++k) {
            const Triple& t = in[std::min(k, in.size() - 1)];
            char line[96];
            std::snprintf(line, sizeof line, "%.9g %.9g %.9g\n", double(t[0]), double(t[1]), double(t[2]));
            probe += line;
        }
        const std::string p = dir.file("probe" + std::to_string(i) + ".cube");
        writeText(p, probe);
        checks += "ociobakelut --lut " + OrvikTest::shellArg(p) + " --lut " + OrvikTest::shellArg(files[i].lut) +
                  " --format iridas_cube --cubesize " + std::to_string(n) + " " +
                  dir.arg("out" + std::to_string(i) + ".cube") + " || true\n";
    }
    runScript(dir, "check.sh", checks);

    OcioOutputs r;
    r.log = OrvikTest::fileString(dir.file("check.sh.log"));
    r.out.resize(files.size());
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::istringstream out(OrvikTest::fileString(dir.file("out" + std::to_string(i) + ".cube")));
        std::string line;
        std::vector<Triple> theirs;
        while (std::getline(out, line)) {
            Triple t;
            if (std::sscanf(line.c_str(), "%f %f %f", &t[0], &t[1], &t[2]) == 3)
                theirs.push_back(t);
        }
        // The baked table lists its entries in the probe's order.
        if (grid[i] && theirs.size() == grid[i])
            r.out[i].assign(theirs.begin(), theirs.begin() + std::ptrdiff_t(files[i].in.size()));
    }
    return r;
}

} // namespace LUTInteropSupport
