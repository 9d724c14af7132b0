// The text form of settings values: any text decodes without fault, and the
// value it decodes to is written in a form that reads back as the same value
// and is written again as the same text.

#include "FuzzSupport.h"

#include "app/SettingsValueCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvikFuzz::quietQtMessages();
    Orvik::registerSettingsValueTypes();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QVariant value = SettingsValueCodec::decode(text);
    const QString written = SettingsValueCodec::encode(value);
    if (written.isEmpty() && value.userType() >= QMetaType::User)
        return 0; // a user type the text form does not hold
    const QVariant back = SettingsValueCodec::decode(written);
    OrvikFuzz::check(OrvikFuzz::sameValue(value, back),
                     "value does not read back: decoded " + OrvikFuzz::describe(value) + ", written \"" +
                         written.toStdString() + "\", read back " + OrvikFuzz::describe(back));
    const QString again = SettingsValueCodec::encode(back);
    OrvikFuzz::check(again == written, "value written twice differs: \"" + written.toStdString() + "\" then \"" +
                                           again.toStdString() + "\"");
    return 0;
}
