// ICC profiles: any block is read or refused without fault and within
// bounded memory (counts and sizes are checked against the block before
// anything of their size is allocated); a profile read is written, and the
// written bytes of a profile with tags read back with the same tags.

#include "FuzzSupport.h"

#include "color/Profile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

QList<std::int32_t> signatures(const Orvik::CMM::cProfile& p)
{
    QList<std::int32_t> out;
    for (const auto& tag : p.tags)
        out << tag.first;
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool quiet = (OrvikFuzz::quietQtMessages(), true);
    (void)quiet;
    using Orvik::CMM::cProfile;
    cProfile read;
    if (!read.loadFromMemory(data, qint64(size)))
        return 0;
    QBuffer written;
    OrvikFuzz::check(read.saveToDevice(&written), "a profile read cannot be written");
    // A block cut short before its first tag loads without tags; written
    // out, a profile without tags is refused, as every such profile is.
    if (read.tags.empty())
        return 0;
    const QByteArray bytes = written.data();
    cProfile back;
    OrvikFuzz::check(back.loadFromMemory(bytes.constData(), bytes.size()), "the written profile is refused");
    OrvikFuzz::check(signatures(back) == signatures(read), "the written profile reads back with other tags");
    return 0;
}
