#pragma once

#include <cstdint>
#include <functional>
#include <optional>

// The colour of one screen pixel, for the colour dialog's eyedropper.
namespace Orvik::Platform {

// 0xAARRGGBB of the primary screen's pixel at the global point (x, y);
// none when there is no screen to grab.
using ScreenPixelGrab = std::function<std::optional<std::uint32_t>(int x, int y)>;

std::optional<std::uint32_t> grabScreenPixel(int x, int y);
// Replaces the grab (tests); an empty function restores the real one.
void setScreenPixelGrab(ScreenPixelGrab grab);

} // namespace Orvik::Platform
