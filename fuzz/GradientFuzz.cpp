// Stored gradients: the same bytes are read as an XML settings document
// holding a gradient group and as a gradient library file. Either reader
// reads or refuses within bounded memory and time, whatever count the input
// claims; what it reads has 2 to kMaxStops stops in order, and the stored
// form is written as one that reads back the same.

#include "FuzzSupport.h"

#include "app/SettingsGroup.h"
#include "app/SettingsMap.h"
#include "app/SettingsXML.h"
#include "color/GradientData.h"
#include "gui/widgets/GradientLibraryFile.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

namespace {

using Orvik::DataStorage::GradientData;

void checkStops(const GradientData& g, const char* reader)
{
    const std::string where = std::string(reader) + ": ";
    OrvikFuzz::check(g.stops.size() >= 2 && g.stops.size() <= std::size_t(GradientData::kMaxStops),
                     where + std::to_string(g.stops.size()) + " stops");
    float last = 0.0f;
    for (const auto& s : g.stops) {
        OrvikFuzz::check(s.position >= last && s.position <= 1.0f, where + "position out of order or range");
        OrvikFuzz::check(s.opacity >= 0 && s.opacity <= 100, where + "opacity out of range");
        last = s.position;
    }
    OrvikFuzz::check(g.smoothness >= 0 && g.smoothness <= 100, where + "smoothness out of range");
}

void readSettingsGradient(const QByteArray& bytes)
{
    using namespace Orvik;
    QByteArray document = bytes;
    SettingsXML store(&document, true);
    if (store.status() != 0)
        return;
    GradientData g;
    if (!g.read(SettingsGroupRO(&store, QString())))
        return;
    checkStops(g, "settings");
    SettingsMap copy;
    SettingsGroupRW written(&copy, QStringLiteral("Copy"));
    g.write(written);
    GradientData back;
    OrvikFuzz::check(back.read(written), "settings: the written gradient is refused");
    OrvikFuzz::check(back.stops.size() == g.stops.size() && back.smoothness == g.smoothness,
                     "settings: the written gradient reads back otherwise");
    for (std::size_t i = 0; i < g.stops.size(); ++i)
        OrvikFuzz::check(back.stops[i].position == g.stops[i].position &&
                             back.stops[i].opacity == g.stops[i].opacity,
                         "settings: stop " + std::to_string(i) + " reads back otherwise");
}

void readLibrary(const QByteArray& bytes)
{
    QByteArray document = bytes;
    QBuffer device(&document);
    device.open(QIODevice::ReadOnly);
    for (const auto& entry : Orvik::GUI::readGradientLibrary(device))
        checkStops(entry.gradient, "library");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    Orvik::registerSettingsValueTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), int(size));
    readSettingsGradient(bytes);
    readLibrary(bytes);
    return 0;
}
