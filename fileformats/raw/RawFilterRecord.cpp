#include "fileformats/raw/CameraSensor.h"

namespace Orvik::Document::FileFormat {

namespace {

ContainerNode::ptr_t childOf(ContainerNode& parent, const QByteArray& name)
{
    ContainerNode::ptr_t child = parent.getChild(name);
    if (child->name() != name) {
        child = makeContainerNode(name);
        parent.setChild(child);
    }
    return child;
}

void putValues(ContainerNode& record, const char* key, std::initializer_list<QVariant> values)
{
    DataNode::ptr_t node = makeDataNode(key);
    for (const QVariant& v : values)
        node->append(v);
    record.setData(node);
}

void putMatrix(ContainerNode& record, const char* key, const MatrixDynamic<double>& m)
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
    ContainerNode::ptr_t tmp = childOf(root, "TMP");
    ContainerNode::ptr_t record = childOf(*tmp, "FILTER_Raw");
    ContainerNode& r = *record;
    putValues(r, "Type", {QStringLiteral("Orvik::Document::Filters::PostProcessing")});
    putValues(r, "Orientation", {std::int32_t(flip)});
    putValues(r, "BitsPerSample", {rawBits});
    putValues(r, "WhiteBalance0", {camMul[0]});
    putValues(r, "WhiteBalance1", {camMul[1]});
    putValues(r, "WhiteBalance2", {camMul[2]});
    if (isGMCY)
        putValues(r, "WhiteBalance3", {camMul[3]});
    putValues(r, "ExposureTime", {exposureTime});
    putValues(r, "ColorTempAsShot", {std::int32_t(std::uint16_t(asShotTemperature))});
    putValues(r, "TintAsShot", {std::int32_t(asShotTint)});
    putValues(r, "ISO", {std::uint32_t(isoSpeed)});
    putValues(r, "FocalLength", {focalLength});
    putValues(r, "ApertureValue", {aperture});
    putValues(r, "FNumber", {fNumber});
    putValues(r, "Make", {make});
    putValues(r, "Model", {model});
    putValues(r, "DefaultScaleH", {scaleX});
    putValues(r, "DefaultScaleV", {scaleY});
    putValues(r, "MosaicType", {mosaicType});
    if (mosaicType != 0) {
        putValues(r, "CFAPattern", {cfaPattern});
        putValues(r, "CFARepeatPatternDIM", {cfaRepeatDim[0], cfaRepeatDim[1]});
    }
    if (!lensInfo.empty()) {
        DataNode::ptr_t node = makeDataNode("LensInfo");
        for (float v : lensInfo)
            node->append(v);
        r.setData(node);
    }
    if (rawCount != 0)
        putValues(r, "ShutterCount", {rawCount});
    if (defaultCropOrigin.size() >= 2)
        putValues(r, "DefaultCropOrigin", {std::uint32_t(defaultCropOrigin[0]), std::uint32_t(defaultCropOrigin[1])});
    if (defaultCropSize.size() >= 2)
        putValues(r, "DefaultCropSize", {std::uint32_t(defaultCropSize[0]), std::uint32_t(defaultCropSize[1])});
    if (rawKept) {
        DataNode::ptr_t node = makeDataNode("ToneCurve");
        for (std::uint32_t i = 0; i < 4096 && i < toneCurve.table.size(); ++i)
            node->append(toneCurve.table[i]);
        r.setData(node);
        if (colorMatrix1.rows > 0 && colorMatrix1.cols > 0)
            putMatrix(r, "ColorMatrix1", colorMatrix1);
        if (colorMatrix2.rows > 0 && colorMatrix2.cols > 0)
            putMatrix(r, "ColorMatrix2", colorMatrix2);
        putValues(r, "Temperature1", {temperature1});
        putValues(r, "Temperature2", {temperature2});
        putValues(r, "ColorTempAuto", {std::int32_t(std::uint16_t(autoTemperature))});
        putValues(r, "TintAuto", {std::int32_t(autoTint)});
    }
    if (cameraToPCS.rows > 0 && cameraToPCS.cols > 0) {
        putValues(r, "CameraToPCS_Size", {std::int32_t(cameraToPCS.rows), std::int32_t(cameraToPCS.cols)});
        putMatrix(r, "CameraToPCS", cameraToPCS);
    }
}

} // namespace Orvik::Document::FileFormat
