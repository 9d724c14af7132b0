// The host document's colour profile. The colour engine is not part of the
// worker yet: a profile is known by its ICC header (colour-space signature)
// and the working profiles are stand-ins of each space that the engine
// will replace with its own.
#include "mainwindow/HostImage.h"

#include "app/oxb/BridgeLog.h"
#include "app/oxb/RunRecord.h"

#include <cstring>
#include <string>

namespace Orvik::OXB {

using namespace DataStorage;

namespace {

class HostProfile : public ColorProfileHandle {
public:
    explicit HostProfile(std::uint32_t signature, std::string bytes = std::string())
        : signature_(signature), bytes_(std::move(bytes))
    {
    }
    std::uint32_t colorSpaceSignature() const override { return signature_; }

    // An ICC profile's header: its size, the "acsp" mark and the colour space.
    static bool readHeader(const std::string& bytes, std::uint32_t& signature)
    {
        if (bytes.size() < 128)
            return false;
        auto be32 = [&](std::size_t at) {
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data()) + at;
            return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
        };
        if (be32(36) != 0x61637370 || be32(0) > bytes.size())
            return false;
        signature = be32(16);
        return true;
    }

private:
    std::uint32_t signature_;
    std::string bytes_;
};

ProfileRef cache;

// The colour-space codes: 1 Gray, 2 RGB, 3 CMYK, 4 Lab.
int colorSpaceFromSignature(std::uint32_t signature)
{
    switch (signature) {
    case kSigGrayData: return 1;
    case kSigRgbData: return 2;
    case kSigCmykData: return 3;
    case kSigLabData: return 4;
    default: return 0;
    }
}

ProfileRef workingProfile(int space)
{
    static const std::uint32_t signatures[5] = {0, kSigGrayData, kSigRgbData, kSigCmykData, kSigLabData};
    static ProfileRef profiles[5];
    if (!profiles[space])
        profiles[space] = ProfileRef(new HostProfile(signatures[space]));
    return profiles[space];
}

} // namespace

ProfileRef DocumentProfile()
{
    rpc_log("DocumentProfile()\n");
    if (cache)
        return cache;
    const std::string& bytes = hostProfileBytes();
    if (!bytes.empty()) {
        std::uint32_t signature = 0;
        if (HostProfile::readHeader(bytes, signature))
            cache = ProfileRef(new HostProfile(signature, bytes));
    }
    int wanted = 0;
    switch (runRecord().colorMode) {
    case HostRGB: wanted = 2; break;
    case HostLab: wanted = 4; break;
    case HostGray: wanted = 1; break;
    case HostCMYK: wanted = 3; break;
    default: break;
    }
    if (!cache && wanted == 2)
        return ProfileRef();
    if (wanted != 0 && (!cache || colorSpaceFromSignature(cache->colorSpaceSignature()) != wanted))
        cache = workingProfile(wanted);
    return cache;
}

void clearDocumentProfile()
{
    cache = ProfileRef();
}

} // namespace Orvik::OXB
