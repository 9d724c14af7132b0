#pragma once

#include "hostsim/HostSession.h"

namespace Orvik::HostSim {

// Sends M2S_Run for the image and serves the worker's channel requests
// until its S2M_Done, options.runs times. Only a run answered with result 0
// changes image: the bands any other run put are dropped. Throws
// std::runtime_error when the worker breaks the protocol or the link fails.
void serveImageRuns(OXB::Broker& broker, const HostOptions& options, HostImage& image, HostReport& report);

// The M2S_Run payload for an image: the record, the file name, the profile
// and the parameter text.
std::vector<std::uint8_t> runPayload(const HostImage& image, const std::string& product, const std::string& fileName,
                                     const std::string& profile, const std::string& params);

} // namespace Orvik::HostSim
