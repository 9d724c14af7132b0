// Deterministic mutations of the test profiles (truncations, bit flips,
// huge counts, offsets and sizes): each either loads or is a load error
// with a log record, never a crash, a hang or a huge allocation. Loaded
// results are evaluated and saved again. Run under the sanitizers too.

#include "color/Profile.h"

#include "TestProfiles.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace Orvik::CMM;

namespace {

std::uint32_t be32(const QByteArray& b, int at)
{
    return std::uint32_t(std::uint8_t(b[at])) << 24 | std::uint32_t(std::uint8_t(b[at + 1])) << 16 |
           std::uint32_t(std::uint8_t(b[at + 2])) << 8 | std::uint8_t(b[at + 3]);
}

void put32(QByteArray& b, int at, std::uint32_t v)
{
    if (at < 0 || at + 4 > b.size())
        return;
    for (int i = 0; i < 4; ++i)
        b[at + i] = char(v >> (24 - 8 * i));
}

// Runs what a loaded profile offers: every LUT and curve evaluated at a
// few points, then a save.
void exercise(cProfile& p)
{
    for (const auto& [sig, value] : p.tags) {
        if (const cLUT* lut = std::get_if<cLUT>(&value)) {
            if (!lut->isValid())
                continue;
            std::uint16_t in[16], out[16];
            for (std::uint16_t v : {std::uint16_t(0), std::uint16_t(0x8000), std::uint16_t(0xFFFF),
                                    std::uint16_t(0x1234)}) {
                std::fill(in, in + 16, v);
                lut->Eval(in, out);
            }
        } else if (const cToneCurve* c = std::get_if<cToneCurve>(&value)) {
            if (!c->table.empty()) {
                c->eval(0x7777);
                c->evalReverse(0x7777);
            }
        }
    }
    QBuffer out;
    if (p.saveToDevice(&out)) {
        cProfile again;
        again.loadFromMemory(out.data().constData(), out.data().size());
    }
}

void tryLoad(const QByteArray& bytes, const std::string& what)
{
    Orvik::Test::CriticalLogCapture log;
    cProfile p;
    if (p.loadFromMemory(bytes.constData(), bytes.size()))
        exercise(p);
    else
        EXPECT_FALSE(log.records().isEmpty()) << what << ": a refused profile says why";
}

} // namespace

TEST(ProfileMutation, MutatedTestProfilesLoadOrFailCleanly)
{
    const QStringList files = Orvik::Test::debianTestProfiles();
    ASSERT_FALSE(files.isEmpty());
    std::mt19937 rng(20261217);
    const std::uint32_t huge[] = {0xFFFFFFFFu, 0x7FFFFFFFu, 0x80000000u, 0x15555556u, 0x00FFFFFFu, 127u, 0u};
    for (const QString& path : files) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray original = f.readAll();
        const std::string name = path.toStdString();
        ASSERT_GT(original.size(), 132);

        // Truncations, at fixed and random points.
        for (int cut : {0, 1, 127, 128, 131, 140, original.size() / 2, original.size() - 1})
            tryLoad(original.left(cut), name + " cut at " + std::to_string(cut));
        for (int i = 0; i < 4; ++i) {
            const int cut = int(rng() % std::uint32_t(original.size()));
            tryLoad(original.left(cut), name + " cut at " + std::to_string(cut));
        }

        // Bit flips anywhere, and in the header, directory and tag heads.
        for (int i = 0; i < 24; ++i) {
            QByteArray b = original;
            const int flips = 1 + int(rng() % 4);
            for (int k = 0; k < flips; ++k) {
                const std::uint32_t limit = i % 2 ? std::uint32_t(b.size()) : std::min<std::uint32_t>(b.size(), 400);
                const int at = int(rng() % limit);
                b[at] = char(b[at] ^ (1 << (rng() % 8)));
            }
            tryLoad(b, name + " bit flips " + std::to_string(i));
        }

        // Huge counts, offsets and sizes in the directory, and in the
        // first words of each tag (curve counts, LUT dimensions, element offsets).
        const std::uint32_t count = be32(original, 128);
        for (std::uint32_t h : huge) {
            QByteArray b = original;
            put32(b, 128, h);
            tryLoad(b, name + " tag count");
        }
        for (std::uint32_t e = 0; e < count && e < 10; ++e) {
            const int entry = 132 + 12 * int(e);
            if (entry + 12 > original.size())
                break;
            const std::uint32_t h = huge[rng() % std::size(huge)];
            QByteArray b = original;
            put32(b, entry + 4 + 4 * int(rng() % 2), h);
            tryLoad(b, name + " entry " + std::to_string(e));
            const std::uint32_t offset = be32(original, entry + 4);
            for (int word = 2; word < 6; ++word) {
                QByteArray t = original;
                put32(t, int(offset) + 4 * word, huge[rng() % std::size(huge)]);
                tryLoad(t, name + " tag word " + std::to_string(word));
                QByteArray u = original;
                if (int(offset) + 4 * word + 1 < u.size())
                    u[int(offset) + 4 * word + int(rng() % 4)] = char(rng());
                tryLoad(u, name + " tag byte " + std::to_string(word));
            }
        }
    }
}
