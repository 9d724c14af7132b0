/*
 * Writes a sensor's development values into the metadata tree, as named data nodes under TMP /
 * FILTER_Raw below the given root. The helpers find or create the two containers and pack scalars,
 * lists and matrices into nodes; WriteFilterRecord decides which keys appear. Optional keys are
 * left out when their source is empty or zero, and a group of colour and tone entries depends on
 * rawKept.
 */
#include "fileformats/raw/CameraSensor.h"

namespace Orvik::Document::FileFormat {

namespace {

// Relies on getChild returning a node even when the name is absent: the result is dereferenced at
// once, and a differing name is what marks the child as missing. An existing container is reused,
// so its other entries stay.
ContainerNode::ptr_t recordChild(ContainerNode& parent, const QByteArray& name)
{
    ContainerNode::ptr_t child = parent.getChild(name);
    if (child->name() != name) {
        child = makeContainerNode(name);
        parent.setChild(child);
    }
    return child;
}

// Each value keeps the QVariant type its argument had, so the casts at the call sites fix the
// stored type.
void putRecordValues(ContainerNode& record, const char* key, std::initializer_list<QVariant> values)
{
    DataNode::ptr_t node = makeDataNode(key);
    for (const QVariant& v : values)
        node->append(v);
    record.setData(node);
}

// Flattens the matrix in storage order, so a 3 x 4 matrix gives 12 values and no shape. Both sides
// must be positive, as a negative one would turn into a huge count; the callers test this first.
void putRecordMatrix(ContainerNode& record, const char* key, const MatrixDynamic<double>& m)
{
    DataNode::ptr_t node = makeDataNode(key);
    const std::size_t n = std::size_t(m.rows) * std::size_t(m.cols);
    for (std::size_t i = 0; i < n; ++i)
        node->append(m.data[i]);
    record.setData(node);
}

} // namespace

void CameraSensor::WriteFilterRecord(ContainerNode& root, bool rawKept) const
{
    ContainerNode::ptr_t tmp = recordChild(root, "TMP");
    ContainerNode::ptr_t record = recordChild(*tmp, "FILTER_Raw");
    ContainerNode& r = *record;
    putRecordValues(r, "Type", {QStringLiteral("Orvik::Document::Filters::PostProcessing")});
    putRecordValues(r, "Orientation", {std::int32_t(flip)});
    putRecordValues(r, "BitsPerSample", {rawBits});
    putRecordValues(r, "WhiteBalance0", {camMul[0]});
    putRecordValues(r, "WhiteBalance1", {camMul[1]});
    putRecordValues(r, "WhiteBalance2", {camMul[2]});
    if (isGMCY)
        putRecordValues(r, "WhiteBalance3", {camMul[3]});
    putRecordValues(r, "ExposureTime", {exposureTime});
    // Going through 16 unsigned bits keeps the result within 0 to 65535: a signed 16-bit -25536 is
    // recorded as 40000. Tint keeps its sign.
    putRecordValues(r, "ColorTempAsShot", {std::int32_t(std::uint16_t(asShotTemperature))});
    putRecordValues(r, "TintAsShot", {std::int32_t(asShotTint)});
    putRecordValues(r, "ISO", {std::uint32_t(isoSpeed)});
    putRecordValues(r, "FocalLength", {focalLength});
    putRecordValues(r, "ApertureValue", {aperture});
    putRecordValues(r, "FNumber", {fNumber});
    putRecordValues(r, "Make", {make});
    putRecordValues(r, "Model", {model});
    putRecordValues(r, "DefaultScaleH", {scaleX});
    putRecordValues(r, "DefaultScaleV", {scaleY});
    putRecordValues(r, "MosaicType", {mosaicType});
    if (mosaicType != 0) {
        putRecordValues(r, "CFAPattern", {cfaPattern});
        putRecordValues(r, "CFARepeatPatternDIM", {cfaRepeatDim[0], cfaRepeatDim[1]});
    }
    if (!lensInfo.empty()) {
        DataNode::ptr_t node = makeDataNode("LensInfo");
        for (float v : lensInfo)
            node->append(v);
        r.setData(node);
    }
    if (rawCount != 0)
        putRecordValues(r, "ShutterCount", {rawCount});
    if (defaultCropOrigin.size() >= 2)
        putRecordValues(r, "DefaultCropOrigin", {std::uint32_t(defaultCropOrigin[0]), std::uint32_t(defaultCropOrigin[1])});
    if (defaultCropSize.size() >= 2)
        putRecordValues(r, "DefaultCropSize", {std::uint32_t(defaultCropSize[0]), std::uint32_t(defaultCropSize[1])});
    if (rawKept) {
        DataNode::ptr_t node = makeDataNode("ToneCurve");
        // Takes the leading entries without resampling: a table of 65536 gives its first 4096, a
        // shorter one all it has.
        for (std::uint32_t i = 0; i < 4096 && i < toneCurve.table.size(); ++i)
            node->append(toneCurve.table[i]);
        r.setData(node);
        if (colorMatrix1.rows > 0 && colorMatrix1.cols > 0)
            putRecordMatrix(r, "ColorMatrix1", colorMatrix1);
        if (colorMatrix2.rows > 0 && colorMatrix2.cols > 0)
            putRecordMatrix(r, "ColorMatrix2", colorMatrix2);
        putRecordValues(r, "Temperature1", {temperature1});
        putRecordValues(r, "Temperature2", {temperature2});
        putRecordValues(r, "ColorTempAuto", {std::int32_t(std::uint16_t(autoTemperature))});
        putRecordValues(r, "TintAuto", {std::int32_t(autoTint)});
    }
    if (cameraToPCS.rows > 0 && cameraToPCS.cols > 0) {
        // The shape is stored beside the flattened values, and neither depends on rawKept.
        putRecordValues(r, "CameraToPCS_Size", {std::int32_t(cameraToPCS.rows), std::int32_t(cameraToPCS.cols)});
        putRecordMatrix(r, "CameraToPCS", cameraToPCS);
    }
}

} // namespace Orvik::Document::FileFormat
