#pragma once
// Runs process4 / process6 of an operation on one row of raw blocks.

#include "OperationHarness.h"

#include <initializer_list>
#include <vector>

namespace Orvik::DataStorage::TestHelpers {

// Sources filled with one value each; the first result of a row of width elements.
inline double runSources(BaseDataProcessing& op, int width, std::initializer_list<double> values)
{
    const int n = int(values.size());
    Block d(op.getArgType(0));
    std::vector<Block> s;
    int k = 1;
    for (double v : values) {
        s.emplace_back(op.getArgType(k++));
        s.back().setAll(v);
    }
    const ISize size{width, 1};
    if (n == 3)
        op.process4(d.data(), s[0].data(), s[1].data(), s[2].data(), size, 0);
    else
        op.process6(d.data(), s[0].data(), s[1].data(), s[2].data(), s[3].data(), s[4].data(), size, 0);
    return d.get(0);
}

} // namespace Orvik::DataStorage::TestHelpers
