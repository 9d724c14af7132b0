#pragma once
// The per-channel parameters of the levels and curves adjustments and the
// tests that tell whether they change anything. The records live with the
// tables built from them.

#include "processing/CurvesLUT.h"
#include "processing/LevelsLUT.h"

namespace Orvik::Document {

using CurvesParams = DataStorage::CurvesLUT_Base::Curve;

} // namespace Orvik::Document
