/*
 * Maps channel sets to colour models, translates channel ids to names and back, and registers
 * ChannelSet with Qt. The two name functions must stay in step: a changed table entry needs a
 * matching branch in the parser. Registration happens once, and later calls return the stored id.
 */
#include "storage/ElementTypes.h"

#include <QMetaType>

// Must stay at global scope and ahead of the qRegisterMetaType call that relies on it.
Q_DECLARE_METATYPE(Orvik::DataStorage::ChannelSet)

namespace Orvik::DataStorage {

int colorModelOf(ChannelSet set)
{
    // Only a complete group matches. Red, green, blue and alpha give 0x201C, which masks to 0x1C
    // and returns 2; red and green alone return 0.
    switch (set.bits() & kColorGroupMask) {
    case 0x2:
        return 1;
    case 0x1C:
        return 2;
    case 0x1E0:
        return 3;
    case 0xE00:
        return 4;
    case 0x1000:
        return 5;
    default:
        return 0;
    }
}

const char* channelIdName(unsigned id)
{
    static const char* const names[26] = {
        "(None)",      "Gray",        "Red",         "Green",       "Blue",        "Cyan",
        "Magenta",     "Yellow",      "Black",       "L",           "A",           "B",
        "Indexed",     "Alpha",       "Mask",        "Selection",   "Extra",       "VMask",
        "(UserType0)", "(UserType1)", "(UserType2)", "(UserType3)", "(UserType4)", "(UserType5)",
        "(UserType6)", "(UserType7)"};
    return id < 26 ? names[id] : "(wrong channel id)";
}

int channelIdFromName(const char* name)
{
    if (!name || !name[0])
        return 0;
    const char c0 = name[0];
    const bool longer = name[1] != 0;
    // Separates names that share an initial, such as Gray and Green or Black and Blue. The guard
    // keeps the read from passing the terminator.
    const char c2 = longer ? name[2] : 0;
    switch (c0) {
    case '(': {
        static const char prefix[] = "(UserType";
        // A short name fails at its terminator, so name[9] is read only after nine matches.
        // "(UserType3)" gives 18 + 3 = 21, and "(None)" gives 0.
        for (int i = 0; i < 9; ++i)
            if (name[i] != prefix[i])
                return 0;
        const char d = name[9];
        return (d >= '0' && d <= '7') ? 18 + (d - '0') : 0;
    }
    case 'A':
        return longer ? 13 : 10;
    case 'B':
        if (!longer)
            return 11;
        return c2 == 'a' ? 8 : 4;
    case 'C':
        return 5;
    case 'E':
        return 16;
    case 'G':
        return c2 == 'a' ? 1 : 3;
    case 'I':
        return 12;
    case 'L':
        return 9;
    case 'M':
        return c2 == 'g' ? 6 : 14;
    case 'R':
        return 2;
    case 'S':
        return 15;
    case 'V':
        return 17;
    case 'Y':
        return 7;
    default:
        return 0;
    }
}

int registerChannelSetMetaType()
{
    static const int id = qRegisterMetaType<ChannelSet>("Orvik::DataStorage::ChannelSet");
    return id;
}

namespace {
// Registered before main so queued signals can carry channel sets.
const int channelSetMetaTypeId = registerChannelSetMetaType();
} // namespace

} // namespace Orvik::DataStorage
