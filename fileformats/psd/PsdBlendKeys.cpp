/*
 * Converts blend mode codes to layer keys and descriptor values and back by scanning one constant
 * table from the top. The first row that matches wins, and a miss falls back to Normal, which is
 * code 2, "norm" or "Nrml" depending on the direction. The four functions keep no state, so they
 * can be called in any order.
 */
#include "fileformats/psd/PsdBlendKeys.h"

#include "fileformats/psd/PsdLayerRecord.h"

namespace Orvik::Document::FileFormat {

namespace {

// A null key or read value takes the row out of that lookup, so a row can be written in one
// vocabulary without being readable in it.
struct BlendRow {
    std::int32_t code;
    const char* key;     // layer key read and written; null: none
    const char* read;    // descriptor value read; null: none
    const char* written; // descriptor value written
    const char* alias;   // a second descriptor value read
};

constexpr BlendRow kBlendRows[] = {
    {1, "pass", nullptr, "Nrml", nullptr},
    {2, "norm", "Nrml", "Nrml", nullptr},
    {3, "diss", "Dslv", "Dslv", nullptr},
    {10, "dark", "Drkn", "Drkn", nullptr},
    {11, "mul ", "Mltp", "Mltp", nullptr},
    {12, "idiv", "CBrn", "CBrn", nullptr},
    {13, "lbrn", "LBrn", "LBrn", "linearBurn"},
    {14, "dkCl", "dkCl", "dkCl", nullptr},
    {20, "lite", "Lghn", "Lghn", nullptr},
    {21, "scrn", "Scrn", "Scrn", nullptr},
    {22, "div ", "CDdg", "CDdg", nullptr},
    {23, "lddg", "linearDodge", "linearDodge", nullptr},
    {24, "lgCl", "lighterColor", "lighterColor", nullptr},
    {30, "over", "Ovrl", "Ovrl", nullptr},
    {31, "sLit", "SftL", "SftL", nullptr},
    {32, "hLit", "HrdL", "HrdL", nullptr},
    {33, "lLit", "linearLight", "linearLight", nullptr},
    {34, "vLit", "vividLight", "vividLight", nullptr},
    {35, "pLit", "pinLight", "pinLight", nullptr},
    {36, "hMix", "hardMix", "hardMix", nullptr},
    {40, "diff", "Dfrn", "Dfrn", nullptr},
    {41, "smud", "Xclu", "Xclu", nullptr},
    {42, "fsub", "Sbtr", "blendSubtraction", "blendSubtraction"},
    {43, "fdiv", "blendDivid", "blendDivid", nullptr},
    {51, "hue ", "H   ", "H   ", nullptr},
    {52, "sat ", "Strt", "Strt", nullptr},
    {53, "colr", "Clr ", "Clr ", nullptr},
    {54, "lum ", "Lmns", "Lmns", nullptr},
    {61, nullptr, "linearHeight", "linearHeight", nullptr},
    {62, nullptr, "Hght", "Hght", nullptr},
};

// Packs the first character into the top byte, so "norm" becomes 0x6E6F726D. The casts through
// uint8_t stop a signed char from spreading its sign bit.
std::uint32_t keyValue(const char* k)
{
    return (std::uint32_t(std::uint8_t(k[0])) << 24) | (std::uint32_t(std::uint8_t(k[1])) << 16) |
           (std::uint32_t(std::uint8_t(k[2])) << 8) | std::uint32_t(std::uint8_t(k[3]));
}

} // namespace

std::int32_t blendModeFromKey(std::uint32_t key)
{
    for (const BlendRow& row : kBlendRows)
        if (row.key && keyValue(row.key) == key)
            return row.code;
    return 2;
}

std::uint32_t blendModeToKey(std::int32_t code)
{
    // Codes 61 and 62 match a row but have no key, so the scan runs on to the fallback and they
    // read back as 2.
    for (const BlendRow& row : kBlendRows)
        if (row.code == code && row.key)
            return keyValue(row.key);
    return psdCode("norm");
}

std::int32_t blendModeFromDescriptor(const QByteArray& value)
{
    // Whole values are compared, padding blanks included. Code 42 is read from two spellings but
    // written with one.
    for (const BlendRow& row : kBlendRows)
        if ((row.read && value == row.read) || (row.alias && value == row.alias))
            return row.code;
    return 2;
}

QByteArray blendModeToDescriptor(std::int32_t code)
{
    for (const BlendRow& row : kBlendRows)
        if (row.code == code)
            return QByteArray(row.written);
    return QByteArrayLiteral("Nrml");
}

} // namespace Orvik::Document::FileFormat
