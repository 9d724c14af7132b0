#pragma once
// A JPEG Huffman table for decoding: a 256-entry lookahead over the next
// 8 bits (most significant first) and a code tree for the longer codes.

#include <cstdint>
#include <vector>

namespace Orvik::Document::FileFormat {

class HuffmanTreeData {
public:
    struct Node {
        std::int32_t child[2] = {-1, -1};
        std::uint16_t symbol = 0;
    };
    struct Entry {
        std::int32_t node = -1;   // tree node after the 8 bits, when length is 0
        std::uint8_t length = 0;  // code length when the code fits in the 8 bits
        std::uint8_t symbol = 0;
    };

    // Canonical codes from the 16 counts per length and the symbols in
    // order; a set of codes that does not fit gives an empty table.
    HuffmanTreeData(const std::uint8_t bits[16], const std::uint8_t* values, int valueCount);

    bool empty() const { return m_Nodes.empty(); }
    const Entry& entry(int index) const { return m_Entries[index]; }
    const Node& node(int index) const { return m_Nodes[std::size_t(index)]; }
    static bool isLeaf(const Node& n) { return n.child[0] < 0; }

private:
    std::vector<Node> m_Nodes;
    Entry m_Entries[256];
};

} // namespace Orvik::Document::FileFormat
