// Any bytes as base64 text through the SVG writer's base64 device, read in
// pieces whose sizes the first byte chooses: it never hands out more than
// the text holds and always comes to an end; text that is valid base64
// decodes as QByteArray::fromBase64 decodes it, and reads the same again
// after a seek back. The same bytes encoded by the device are
// QByteArray::toBase64 of them.

#include "FuzzSupport.h"

#include "fileformats/svg/Base64Device.h"

#include <QBuffer>

using Orvik::Document::FileFormat::Base64Device;

namespace {

QByteArray readAllIn(Base64Device& device, qint64 piece)
{
    QByteArray out;
    char buffer[97];
    // Each read that gives something consumes at least one character.
    for (;;) {
        const qint64 n = device.read(buffer, piece);
        if (n <= 0)
            break;
        out.append(buffer, int(n));
    }
    return out;
}

bool isAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const qint64 piece = 1 + data[0] % 96;
    const QByteArray text(reinterpret_cast<const char*>(data + 1), int(size - 1));
    QBuffer inner;
    inner.setData(text);
    inner.open(QIODevice::ReadOnly);
    Base64Device device(&inner, 0);
    OrvikFuzz::check(device.open(QIODevice::ReadOnly | QIODevice::Unbuffered), "the device does not open");
    const QByteArray decoded = readAllIn(device, piece);
    int alphabet = 0;
    for (const char c : text)
        alphabet += isAlphabet(c);
    OrvikFuzz::check(decoded.size() <= alphabet * 3 / 4, "more bytes decoded than the text holds");
    OrvikFuzz::check(device.atEnd(), "a decoder that has stopped is not at its end");

    // Valid text: the alphabet, the five skipped characters, padding at the end only.
    QByteArray compact;
    bool valid = true;
    for (const char c : text) {
        if (c == '\b' || c == '\t' || c == '\n' || c == '\r' || c == ' ')
            continue;
        if (!isAlphabet(c) && c != '=')
            valid = false;
        compact += c;
    }
    const int firstPad = compact.indexOf('=');
    valid = valid && compact.size() % 4 == 0 &&
            (firstPad < 0 || (firstPad >= compact.size() - 2 && compact.count('=') == compact.size() - firstPad));
    if (valid)
        OrvikFuzz::check(decoded == QByteArray::fromBase64(compact), "valid text decodes differently");

    OrvikFuzz::check(device.seek(0), "a seek back fails");
    OrvikFuzz::check(readAllIn(device, piece) == decoded, "the text reads differently after a seek back");

    // Encoding, in pieces of the same size.
    QBuffer target;
    target.open(QIODevice::WriteOnly);
    Base64Device encoder(&target, 0);
    OrvikFuzz::check(encoder.open(QIODevice::WriteOnly | QIODevice::Unbuffered), "the encoder does not open");
    for (int i = 0; i < text.size(); i += int(piece))
        encoder.write(text.constData() + i, std::min<qint64>(piece, text.size() - i));
    encoder.close();
    OrvikFuzz::check(target.data() == text.toBase64(), "the device encodes differently");
    return 0;
}
