// Outside readers and writers as oracles: psd-tools and ImageMagick read
// our files, we read theirs; the registry made with the PSD flag saves a
// translucent cut-out and loads it back.
#include "PsdTestSupport.h"

#include <gtest/gtest.h>
