/*
 * Tables that translate four-character ICC colour-space signatures into the engine's space
 * numbers, channel counts and constant white and black working samples. The functions keep no
 * changing state, so they can be called in any order. The channel count falls back on the space
 * number for signatures it does not list itself, which ties the two numberings together.
 */
#include "color/ColorFormat.h"

#include "color/CmmLog.h"
#include "color/ColorTypes.h"

namespace Orvik::CMM {

int colorSpaceFromSignature(std::uint32_t sig)
{
    switch (sig) {
    case makeSignature("XYZ "):
        return 3;
    case makeSignature("Lab "):
        return 4;
    case makeSignature("GRAY"):
        return 5;
    case makeSignature("RGB "):
        return 6;
    case makeSignature("CMY "):
        return 7;
    case makeSignature("CMYK"):
        return 8;
    case makeSignature("YCbr"):
        return 9;
    case makeSignature("Luv "):
        return 10;
    case makeSignature("LuvK"):
        return 11;
    case makeSignature("HSV "):
        return 12;
    case makeSignature("HLS "):
        return 13;
    case makeSignature("Yxy "):
        return 14;
    default:
        break;
    }
    // "6CLR".."FCLR" and "MCH6".."MCHF": 15..24.
    const std::uint32_t digitOf = (sig & 0xFFFFFF) == (makeSignature("0CLR") & 0xFFFFFF) ? sig >> 24
                                  : (sig & 0xFFFFFF00) == (makeSignature("MCH0") & 0xFFFFFF00) ? sig & 0xFF
                                                                                               : 0;
    int n = 0;
    if (digitOf >= '6' && digitOf <= '9')
        n = int(digitOf - '0');
    else if (digitOf >= 'A' && digitOf <= 'F')
        n = int(digitOf - 'A' + 10);
    // The digit is hexadecimal: "FCLR" gives n = 15 and number 24, "6CLR" gives 15. Digits below 6
    // give 0.
    return n >= 6 ? n + 9 : 0;
}

int channelCountOfSpace(std::uint32_t sig)
{
    switch (sig) {
    case makeSignature("GRAY"):
        return 1;
    case makeSignature("2CLR"):
        return 2;
    case makeSignature("CMYK"):
    case makeSignature("LuvK"):
    case makeSignature("4CLR"):
        return 4;
    case makeSignature("5CLR"):
    case makeSignature("MCH5"):
        return 5;
    default:
        break;
    }
    const int space = colorSpaceFromSignature(sig);
    // Undoes the n + 9 above, so number 24 means 15 channels. Lower numbers, and 0 for an
    // unrecognised signature, count as three.
    return space >= 15 ? space - 9 : 3;
}

int spaceWhiteAndBlack(std::uint32_t sig, const std::uint16_t** white, const std::uint16_t** black)
{
    static const std::uint16_t rgbW[3] = {0xFFFF, 0xFFFF, 0xFFFF}, rgbB[3] = {0, 0, 0};
    // In the 16-bit Lab encoding L* 100 is 100 x 652.8 = 0xFF00, and a* = b* = 0 is 0x8000.
    static const std::uint16_t labW[3] = {0xFF00, 0x8000, 0x8000}, labB[3] = {0, 0x8000, 0x8000};
    static const std::uint16_t grayW[1] = {0xFFFF}, grayB[1] = {0};
    // Inks run the other way from light: no ink is white.
    static const std::uint16_t cmykW[4] = {0, 0, 0, 0}, cmykB[4] = {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    const std::uint16_t *w = nullptr, *b = nullptr;
    int n = 0;
    switch (sig) {
    case makeSignature("RGB "):
        w = rgbW, b = rgbB, n = 3;
        break;
    case makeSignature("Lab "):
        w = labW, b = labB, n = 3;
        break;
    case makeSignature("GRAY"):
        w = grayW, b = grayB, n = 1;
        break;
    case makeSignature("CMYK"):
        w = cmykW, b = cmykB, n = 4;
        break;
    case makeSignature("CMY "):
        // CMY borrows the first three CMYK samples. The arrays are static, so the pointers handed
        // out stay valid after the return.
        w = cmykW, b = cmykB, n = 3;
        break;
    default:
        return 0;
    }
    if (white)
        *white = w;
    if (black)
        *black = b;
    return n;
}

} // namespace Orvik::CMM
