#pragma once
// Small pieces the refinement passes share: the neighbour order of their
// waves and the stop test of their progress records.

#include "storage/ProgressData.h"

namespace Orvik::ns_RefineEdge {

// Up, left, right, down: the order in which every wave visits neighbours.
constexpr int kNeighbourDx[4] = {0, -1, 1, 0};
constexpr int kNeighbourDy[4] = {-1, 0, 0, 1};

// A cancel or a restart request stops a pass.
inline bool stopRequested(const DataStorage::ProgressData* progress)
{
    return progress && (progress->isCancelled() || progress->isInterrupted());
}

} // namespace Orvik::ns_RefineEdge
