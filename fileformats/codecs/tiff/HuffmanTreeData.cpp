#include "fileformats/codecs/tiff/HuffmanTreeData.h"

namespace Orvik::Document::FileFormat {

namespace {

// Places a leaf at the leftmost free position of the given depth below
// node (bit 0 before bit 1, never below a leaf); false when none is free.
bool placeLeaf(std::vector<HuffmanTreeData::Node>& nodes, std::vector<bool>& leaf, int node, int depth,
               std::uint8_t symbol)
{
    for (int bit = 0; bit < 2; ++bit) {
        int child = nodes[std::size_t(node)].child[bit];
        if (child < 0) {
            child = int(nodes.size());
            nodes.emplace_back();
            leaf.push_back(false);
            nodes[std::size_t(node)].child[bit] = child;
            if (depth == 1) {
                leaf[std::size_t(child)] = true;
                nodes[std::size_t(child)].symbol = symbol;
                return true;
            }
        } else if (leaf[std::size_t(child)] || depth == 1) {
            continue;
        }
        if (placeLeaf(nodes, leaf, child, depth - 1, symbol))
            return true;
    }
    // Lengths only grow, so a subtree without room now never has room
    // again: it is treated as a leaf from here on.
    leaf[std::size_t(node)] = true;
    return false;
}

} // namespace

HuffmanTreeData::HuffmanTreeData(const std::uint8_t bits[16], const std::uint8_t* values, int valueCount)
{
    m_Nodes.emplace_back();
    std::vector<bool> leaf(1, false);
    int k = 0;
    for (int length = 1; length <= 16; ++length)
        for (int i = 0; i < bits[length - 1]; ++i) {
            if (k >= valueCount || !placeLeaf(m_Nodes, leaf, 0, length, values[k])) {
                m_Nodes.clear();
                return;
            }
            ++k;
        }
    for (int i = 0; i < 256; ++i) {
        int node = 0;
        Entry& e = m_Entries[i];
        for (int b = 0; b < 8; ++b) {
            node = m_Nodes[std::size_t(node)].child[(i >> (7 - b)) & 1];
            if (node < 0)
                break;
            if (isLeaf(m_Nodes[std::size_t(node)])) {
                e.length = std::uint8_t(b + 1);
                e.symbol = std::uint8_t(m_Nodes[std::size_t(node)].symbol);
                break;
            }
        }
        if (e.length == 0)
            e.node = node;
    }
}

} // namespace Orvik::Document::FileFormat
