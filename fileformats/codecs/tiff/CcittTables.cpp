/*
 * Builds the lookup tables for decoding CCITT fax data: one for white runs, one for black runs and
 * one for the two-dimensional modes. The codes are kept as readable bit strings, and put spreads
 * each over all the slots whose low bits match it. A decoder can thus index a table with the next
 * bits of input and get state, code width and value in one step. The tables are filled during
 * static initialisation and are constant from then on.
 */
#include "fileformats/codecs/tiff/CcittTables.h"

#include <cstring>
#include <vector>

namespace Orvik::Document::FileFormat::Codecs::Ccitt {

namespace {

// Codes as written in the recommendation: first bit on the left.
struct Code {
    const char* bits;
    std::uint32_t value;
};

// The position is the run length: entry 2, 0111, is a white run of 2. Longer runs put make-up
// codes in front, so 70 white pixels are 11011 for 64 and then 1110 for 6. Moving an entry changes
// the length it decodes to.
const char* const kWhiteTerminating[64] = {
    "00110101", "000111",   "0111",     "1000",     "1011",     "1100",     "1110",     "1111",
    "10011",    "10100",    "00111",    "01000",    "001000",   "000011",   "110100",   "110101",
    "101010",   "101011",   "0100111",  "0001100",  "0001000",  "0010111",  "0000011",  "0000100",
    "0101000",  "0101011",  "0010011",  "0100100",  "0011000",  "00000010", "00000011", "00011010",
    "00011011", "00010010", "00010011", "00010100", "00010101", "00010110", "00010111", "00101000",
    "00101001", "00101010", "00101011", "00101100", "00101101", "00000100", "00000101", "00001010",
    "00001011", "01010010", "01010011", "01010100", "01010101", "00100100", "00100101", "01011000",
    "01011001", "01011010", "01011011", "01001010", "01001011", "00110010", "00110011", "00110100",
};

// Make-up codes for 64, 128, ..., 1728.
const char* const kWhiteMakeUp[27] = {
    "11011",     "10010",     "010111",    "0110111",   "00110110",  "00110111",  "01100100",
    "01100101",  "01101000",  "01100111",  "011001100", "011001101", "011010010", "011010011",
    "011010100", "011010101", "011010110", "011010111", "011011000", "011011001", "011011010",
    "011011011", "010011000", "010011001", "010011010", "011000",    "010011011",
};

// Also indexed by run length, with the shortest codes at 2 and 3 pixels.
const char* const kBlackTerminating[64] = {
    "0000110111",   "010",          "11",           "10",           "011",          "0011",
    "0010",         "00011",        "000101",       "000100",       "0000100",      "0000101",
    "0000111",      "00000100",     "00000111",     "000011000",    "0000010111",   "0000011000",
    "0000001000",   "00001100111",  "00001101000",  "00001101100",  "00000110111",  "00000101000",
    "00000010111",  "00000011000",  "000011001010", "000011001011", "000011001100", "000011001101",
    "000001101000", "000001101001", "000001101010", "000001101011", "000011010010", "000011010011",
    "000011010100", "000011010101", "000011010110", "000011010111", "000001101100", "000001101101",
    "000011011010", "000011011011", "000001010100", "000001010101", "000001010110", "000001010111",
    "000001100100", "000001100101", "000001010010", "000001010011", "000000100100", "000000110111",
    "000000111000", "000000100111", "000000101000", "000001011000", "000001011001", "000000101011",
    "000000101100", "000001011010", "000001100110", "000001100111",
};

// Entry i stands for 64 * (i + 1) black pixels. The longest codes here have 13 bits, which sets
// the least index width of the black table.
const char* const kBlackMakeUp[27] = {
    "0000001111",    "000011001000",  "000011001001",  "000001011011",  "000000110011",
    "000000110100",  "000000110101",  "0000001101100", "0000001101101", "0000001001010",
    "0000001001011", "0000001001100", "0000001001101", "0000001110010", "0000001110011",
    "0000001110100", "0000001110101", "0000001110110", "0000001110111", "0000001010010",
    "0000001010011", "0000001010100", "0000001010101", "0000001011010", "0000001011011",
    "0000001100100", "0000001100101",
};

// Shared by both colours: 1792, 1856, ..., 2560.
const char* const kExtendedMakeUp[13] = {
    "00000001000",  "00000001100",  "00000001101",  "000000010010", "000000010011",
    "000000010100", "000000010101", "000000010110", "000000010111", "000000011100",
    "000000011101", "000000011110", "000000011111",
};

// Enters one code. The first bit of the code becomes the lowest bit of the index, so the input has
// to be gathered in that order. With 7 index bits, 011 has width 3 and low value 6, and fills the
// 16 slots 6, 14, 22 up to 126. The width must not exceed indexBits, or the shift count below
// turns negative.
void put(std::vector<Entry>& table, int indexBits, const char* bits, std::uint8_t state, std::uint32_t value)
{
    const int width = int(std::strlen(bits));
    std::uint32_t low = 0;
    for (int i = 0; i < width; ++i)
        if (bits[i] == '1')
            low |= 1u << i;
    // The bits above the code belong to whatever follows in the input, so each of their values
    // leads to the same entry.
    for (std::uint32_t high = 0; high < (1u << (indexBits - width)); ++high)
        table[(high << width) | low] = Entry{state, std::uint8_t(width), value};
}

// Builds the table of one colour. No code is the start of another, so no put overwrites the slots
// of an earlier one and their order is free. Slots that no code reaches stay Invalid with width 0,
// so a decoder must test the state before it moves on by the width.
std::vector<Entry> runTable(int indexBits, const char* const* terminating, const char* const* makeUp,
                            std::uint8_t terminatingState, std::uint8_t makeUpState)
{
    std::vector<Entry> table(std::size_t(1) << indexBits, Entry{Invalid, 0, 0});
    for (int run = 0; run < 64; ++run)
        put(table, indexBits, terminating[run], terminatingState, std::uint32_t(run));
    for (int i = 0; i < 27; ++i)
        put(table, indexBits, makeUp[i], makeUpState, std::uint32_t(64 * (i + 1)));
    // Reaches 1792 + 64 * 12 = 2560 with the last entry.
    for (int i = 0; i < 13; ++i)
        put(table, indexBits, kExtendedMakeUp[i], ExtendedMakeUp, std::uint32_t(1792 + 64 * i));
    // Eleven zeros begin no run code; the longest row of leading zeros among those is seven. The
    // entry covers only these zeros, not the 1 that ends an end-of-line code.
    put(table, indexBits, "00000000000", EndOfLine, 0);
    return table;
}

// For the vertical modes the state gives the direction and the value the distance of 1 to 3
// pixels. Together the codes cover every pattern of 7 bits, so unlike in the run tables no slot
// stays Invalid.
std::vector<Entry> makeModeTable()
{
    std::vector<Entry> table(std::size_t(1) << kModeBits, Entry{Invalid, 0, 0});
    put(table, kModeBits, "0001", Pass, 0);
    put(table, kModeBits, "001", Horizontal, 0);
    put(table, kModeBits, "1", Vertical0, 0);
    put(table, kModeBits, "011", VerticalRight, 1);
    put(table, kModeBits, "000011", VerticalRight, 2);
    put(table, kModeBits, "0000011", VerticalRight, 3);
    put(table, kModeBits, "010", VerticalLeft, 1);
    put(table, kModeBits, "000010", VerticalLeft, 2);
    put(table, kModeBits, "0000010", VerticalLeft, 3);
    put(table, kModeBits, "0000001", Extension, 0);
    put(table, kModeBits, "0000000", EndOfLine, 0);
    return table;
}

// The index needs at least 12 bits, the length of the longest shared make-up codes.
const std::vector<Entry> whiteStorage =
    runTable(kWhiteBits, kWhiteTerminating, kWhiteMakeUp, WhiteTerminating, WhiteMakeUp);
const std::vector<Entry> blackStorage =
    runTable(kBlackBits, kBlackTerminating, kBlackMakeUp, BlackTerminating, BlackMakeUp);
// These vectors have to stand above the pointers below, because objects within one file are
// initialised in the order of their definition.
const std::vector<Entry> modeStorage = makeModeTable();

} // namespace

// Points into the vector's memory, so the storage must never be resized. The pointer is set during
// program start, and static initialisers in other files cannot rely on it being set before they
// run.
const Entry* const whiteTable = whiteStorage.data();
const Entry* const blackTable = blackStorage.data();
const Entry* const modeTable = modeStorage.data();

} // namespace Orvik::Document::FileFormat::Codecs::Ccitt
