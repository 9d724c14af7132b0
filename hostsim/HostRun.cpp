/*
 * Plays the host's side of a run: it sends the request, then answers the worker's channel messages
 * one at a time until the run is done. serveImageRuns holds the loop and decides which image a
 * request works on, while serveGet and servePut move a single band each. Both go through readBand,
 * so no pixel is touched before the rectangle, the channel and the size have been checked.
 * Protocol errors and a lost link leave as exceptions, with the report keeping what was recorded
 * up to then.
 */
#include "hostsim/HostRun.h"

#include "app/oxb/RunRecord.h"

#include <cstring>
#include <optional>
#include <stdexcept>

namespace Orvik::HostSim {

namespace {

// Copied with memcpy because the message bytes need not be aligned for an int; the value is in the
// machine's own byte order.
std::int32_t readI32(const std::uint8_t* p)
{
    std::int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// A band the worker asked for, checked against the image.
struct Band {
    // right and bottom are exclusive. A band with left 10, top 0, right 30 and bottom 4 in 2-byte
    // samples has rows of 40 bytes and 160 bytes in all.
    int left, top, right, bottom, hostChannel;
    std::vector<std::uint8_t>* samples;
    std::size_t rowBytes() const { return std::size_t(right - left) * sampleSize; }
    std::size_t bytes() const { return rowBytes() * std::size_t(bottom - top); }
    int sampleSize;
};

Band readBand(OXB::Broker& broker, HostImage& image, const char* what)
{
    if (broker.msg_size() < 20)
        throw std::runtime_error(std::string(what) + ": band request of " + std::to_string(broker.msg_size()) +
                                 " bytes");
    const std::uint8_t* d = broker.data();
    Band band{readI32(d), readI32(d + 4), readI32(d + 8), readI32(d + 12), d[16], nullptr, image.sampleSize};
    // Empty and reversed bands are refused as well, so the differences in rowBytes and bytes are
    // always positive from here on and cannot wrap when made unsigned.
    if (band.left < 0 || band.top < 0 || band.left >= band.right || band.top >= band.bottom ||
        band.right > image.width || band.bottom > image.height)
        throw std::runtime_error(std::string(what) + ": band [" + std::to_string(band.left) + "," +
                                 std::to_string(band.top) + "," + std::to_string(band.right) + "," +
                                 std::to_string(band.bottom) + "] outside the image");
    band.samples = image.channel(band.hostChannel);
    if (!band.samples)
        throw std::runtime_error(std::string(what) + ": the image has no channel " + std::to_string(band.hostChannel));
    // Checked before the callers allocate a buffer of this size and pass it on as one data block.
    if (band.bytes() > OXB::OXBDataPad::MaxDataStreamSize)
        throw std::runtime_error(std::string(what) + ": band larger than one data stream");
    return band;
}

// y counts rows of the image, not of the band, and the stride is that of the whole plane. With a
// width of 100, left 10 and 2-byte samples, row 2 starts at byte (200 + 10) * 2 = 420.
std::uint8_t* bandRow(const Band& band, const HostImage& image, int y)
{
    return band.samples->data() + (std::size_t(y) * image.width + band.left) * image.sampleSize;
}

void serveGet(OXB::Broker& broker, HostImage& image, HostReport& report, bool breakIt)
{
    const Band band = readBand(broker, image, "S2M_GetChannel");
    // The band travels tightly packed: its rows follow each other without the rest of the image's
    // row between them.
    std::vector<std::uint8_t> buffer(band.bytes());
    for (int y = band.top; y < band.bottom; ++y)
        std::memcpy(buffer.data() + std::size_t(y - band.top) * band.rowBytes(), bandRow(band, image, y),
                    band.rowBytes());
    ++report.channelsSent;
    report.bandRows.push_back(band.bottom - band.top);
    // A broken transfer: one byte more than asked for.
    if (breakIt)
        buffer.push_back(0);
    if (!broker.send_data_block(buffer.data(), buffer.size()))
        throw std::runtime_error("the worker ended during a channel transfer");
}

void servePut(OXB::Broker& broker, HostImage& image, HostReport& report)
{
    const Band band = readBand(broker, image, "S2M_PutChannel");
    if (image.alphaLocked && (band.hostChannel == kHostAlpha || band.hostChannel == kHostMask))
        throw std::runtime_error("S2M_PutChannel: the alpha channel is locked");
    // The whole band is received here before a row is copied, so a transfer that breaks off leaves
    // the plane without half a band. The lock is tested earlier still, before the worker is told
    // to send.
    std::vector<std::uint8_t> buffer(band.bytes());
    if (!broker.send_message(OXB::M2S_ClearToSend) || !broker.receive_data_block(buffer.data(), buffer.size()))
        throw std::runtime_error("the worker ended during a channel transfer");
    for (int y = band.top; y < band.bottom; ++y)
        std::memcpy(bandRow(band, image, y), buffer.data() + std::size_t(y - band.top) * band.rowBytes(),
                    band.rowBytes());
    ++report.channelsReceived;
    // The answer to the last block; the worker ignores what it is.
    if (!broker.send_message(OXB::M2S_ClearToSend))
        throw std::runtime_error("the worker ended after a channel transfer");
}

} // namespace

// The three texts follow the record without separators or terminators, so the reader can split
// them only by the lengths in the record; their order must match. Texts of 12, 0 and 30 bytes add
// 42 bytes after the record.
std::vector<std::uint8_t> runPayload(const HostImage& image, const std::string& product, const std::string& fileName,
                                     const std::string& profile, const std::string& params)
{
    OXB::RunRecord record;
    record.width = image.width;
    record.height = image.height;
    record.fileNameLength = std::uint32_t(fileName.size());
    record.profileLength = std::uint32_t(profile.size());
    record.parameterLength = std::uint32_t(params.size());
    record.colorMode = std::int8_t(image.mode);
    record.sampleSize = std::int8_t(image.sampleSize);
    record.hasAlpha = image.hasAlpha();
    record.hasSelection = image.hasSelection();
    record.alphaLocked = image.alphaLocked;
    record.setProduct(product);
    std::vector<std::uint8_t> payload(sizeof record);
    std::memcpy(payload.data(), &record, sizeof record);
    payload.insert(payload.end(), fileName.begin(), fileName.end());
    payload.insert(payload.end(), profile.begin(), profile.end());
    payload.insert(payload.end(), params.begin(), params.end());
    return payload;
}

void serveImageRuns(OXB::Broker& broker, const HostOptions& options, HostImage& image, HostReport& report)
{
    // Spent by the first channel request of the whole session, not of each run.
    bool breakNext = options.breakFirstTransfer;
    for (int run = 0; run < options.runs; ++run) {
        // Built anew for each run, since an applied run may have replaced the image.
        const std::vector<std::uint8_t> payload =
            runPayload(image, options.product, options.inPath, options.profile, options.params);
        if (payload.size() > OXB::Broker::capacity())
            throw std::runtime_error("the run request does not fit the data area");
        if (!broker.send_message(OXB::M2S_Run, payload.data(), std::uint32_t(payload.size())))
            throw std::runtime_error("the worker ended during the run");
        // The run writes into a copy, made at its first put: a run that is
        // cancelled, fails or breaks off leaves the document as it was,
        // whatever it put first.
        std::optional<HostImage> working;
        for (;;) {
            // The loop has no receive of its own: each send leaves the worker's next message in
            // the broker, and its id is read here.
            const std::uint32_t id = broker.msg_id();
            if (id == OXB::S2M_Done) {
                report.runs.push_back(parseDone(broker.data(), broker.msg_size()));
                report.done = report.runs.back();
                if (report.done->resultCode == 0) {
                    if (working)
                        image = std::move(*working);
                    // Counted from 1, so 0 can mean that no run was applied. A run that succeeds
                    // without putting anything counts as applied too, with the image unchanged.
                    report.appliedRun = run + 1;
                    report.appliedImage = image;
                }
                break;
            }
            if (id == OXB::S2M_GetChannel) {
                // After the first put the worker reads from the copy, so it gets back its own
                // changes within the run.
                serveGet(broker, working ? *working : image, report, breakNext);
                breakNext = false;
            } else if (id == OXB::S2M_PutChannel) {
                if (!working)
                    working = image;
                servePut(broker, *working, report);
            } else if (id == OXB::S2M_Quit) {
                throw std::runtime_error("the worker ended the link during the run");
            } else {
                throw std::runtime_error("unexpected message " + std::to_string(id) + " during a run");
            }
        }
    }
}

} // namespace Orvik::HostSim
