// Writes the built-in CMYK profile from a characterisation data file.
#include "color/CmykProfileMaker.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv)
{
    // Wrong usage exits with 2, failed work with 1, so a calling script can tell them apart.
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_cmyk_profile <patches.ti3> <out.icc>\n");
        return 2;
    }
    const auto patches = Orvik::CMM::readCmykPatches(QString::fromLocal8Bit(argv[1]));
    const QByteArray bytes = Orvik::CMM::makeCmykProfileBytes(patches);
    // Every failure to read or build shows up here as empty bytes. The output is not open yet, so
    // an existing profile survives.
    if (bytes.isEmpty()) {
        std::fprintf(stderr, "cannot build a profile from %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
