// The base64 device of SVG pictures and the picture loading behind it: bytes
// as a data URL's payload, decoded from memory and from the reader's stream,
// read in pieces of sizes the input chooses, with seeks back and forth.

#include "FuzzSupport.h"

#include "document/layers/RenderSupport.h"
#include "fileformats/BaseBehaviours.h"
#include "fileformats/svg/SvgFileStruct.h"
#include "fileformats/svg/SvgImage.h"
#include "storage/PixelPlane.h"

#include <QBuffer>
#include <QGuiApplication>

#include <algorithm>

using namespace Orvik::Document::FileFormat;

namespace {

struct Harness : OrvikFuzz::QtApp<QCoreApplication> {
    Harness()
    {
        OrvikFuzz::quietQtMessages();
        setImageSizeLimits({4096, std::uint64_t(1) << 22});
    }
};

// Alphabet characters, then at most two pads that complete the last group
// (or none, and no lone character in it): what every decoder agrees on.
bool validBase64(const QByteArray& text)
{
    int i = 0;
    const auto inAlphabet = [](char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
    };
    while (i < text.size() && inAlphabet(text[i]))
        ++i;
    const int letters = i;
    while (i < text.size() && text[i] == '=')
        ++i;
    const int pads = i - letters;
    if (i != text.size() || pads > 2)
        return false;
    return pads == 0 ? letters % 4 != 1 : (letters + pads) % 4 == 0;
}

QByteArray readAll(ImageData& device, const std::uint8_t* steer, std::size_t steerSize)
{
    QByteArray out;
    char buffer[512];
    for (std::size_t k = 0;; ++k) {
        const qint64 want = steerSize ? 1 + steer[k % steerSize] % 512 : 512;
        const qint64 n = device.read(buffer, want);
        OrvikFuzz::check(n <= want, "a read past its request");
        if (n <= 0)
            break;
        out.append(buffer, int(n));
        OrvikFuzz::check(out.size() <= device.size(), "more bytes than the device's size");
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static Harness harness;
    if (size < 2)
        return 0;
    const std::uint8_t* steer = data;
    const std::size_t steerSize = std::min<std::size_t>(data[0] % 8, size - 1);
    const QByteArray payload(reinterpret_cast<const char*>(data + 1 + steerSize), int(size - 1 - steerSize));

    ImageData memory(std::make_unique<ImageLoaderMemory>(payload.constData(), payload.size()));
    memory.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    const QByteArray decoded = readAll(memory, steer + 1, steerSize);
    if (validBase64(payload)) {
        const auto reference = QByteArray::fromBase64Encoding(payload, QByteArray::AbortOnBase64DecodingErrors);
        if (reference)
            OrvikFuzz::check(decoded == *reference, "decodes unlike the reference decoder");
    }
    // Seeks land where a read from the start would.
    if (!decoded.isEmpty() && payload.size() > 0) {
        const qint64 at = qint64(steer[0]) % decoded.size();
        if (memory.seek(at))
            OrvikFuzz::check(memory.read(8) == decoded.mid(int(at), 8), "a seek that lands elsewhere");
        if (memory.seek(0))
            OrvikFuzz::check(memory.read(8) == decoded.left(8), "a seek back that lands elsewhere");
    }

    // The same payload lying in the reader's stream decodes the same.
    const QByteArray svg = "<svg width='4' height='4'/>" + payload;
    QBuffer input;
    input.setData(svg);
    input.open(QIODevice::ReadOnly);
    SvgFileStruct reader(&input);
    const qint64 first = svg.size() - payload.size();
    ImageData inFile(std::make_unique<ImageLoaderFile>(reader, first, payload.size()));
    inFile.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    OrvikFuzz::check(readAll(inFile, steer + 1, steerSize) == decoded, "the stream decodes unlike memory");

    // As a picture: one or none, never an error.
    auto node = std::make_shared<SvgNodeData>(QByteArrayLiteral("image"));
    node->attributes["xlink:href"] = QVariant(QByteArray("data:image/png;base64,") + payload);
    Orvik::Document::PlanePtr slot;
    try {
        reader.loadImagePlane(slot, node);
    } catch (...) {
        OrvikFuzz::finding("a picture that fails with an error");
    }
    if (slot)
        OrvikFuzz::check(slot->width() > 0 && slot->height() > 0, "an empty picture");
    return 0;
}
