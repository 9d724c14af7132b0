// The LUT editor's node-grid text: any bytes parse or are refused with a
// status; a parsed grid is within the sizes and offsets allowed, and written
// and parsed again it gives the same model and grid.

#include "FuzzSupport.h"

#include "panels/lut/GridText.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

// Qt 5.15's JSON parser loses the value of a key repeated inside an object
// when that value is an object or array ({"a":{},"a":{}}); its stacks are two
// frames deep inside QtCore, so only this program ignores QtCore's leaks.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libQt5Core.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace Orvik::LutGrid;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    int model = 0;
    Grid grid;
    const int status = parseGridText(text, model, grid);
    OrvikFuzz::check(status >= 0 && status <= 9, "status " + std::to_string(status));
    if (status != GridTextOk) {
        OrvikFuzz::check(model == 0 && grid.cols == 0, "refused text changed the outputs");
        return 0;
    }
    OrvikFuzz::check(model >= 1 && model <= 7, "model " + std::to_string(model));
    OrvikFuzz::check(grid.cols >= 4 && grid.cols <= 32 && grid.rows >= 4 && grid.rows <= 12, "grid size");
    const std::size_t n = std::size_t(grid.cols) * std::size_t(grid.rows);
    for (std::size_t i = 0; i < n; ++i) {
        const GridPoint& p = grid.data[i];
        for (float v : {p.xoff, p.yoff, p.zoff})
            OrvikFuzz::check(std::isfinite(v) && std::fabs(v) <= 3, "offset out of range");
    }
    int model2 = 0;
    Grid again;
    OrvikFuzz::check(parseGridText(makeGridText(model, grid), model2, again) == GridTextOk,
                     "written text refused");
    OrvikFuzz::check(model2 == model && again.cols == grid.cols && again.rows == grid.rows, "size changed");
    for (std::size_t i = 0; i < n; ++i)
        OrvikFuzz::check(again.data[i] == grid.data[i], "node changed");
    return 0;
}
