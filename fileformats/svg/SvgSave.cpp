// The write side of the SVG format: save options, preparation (the layer
// visitor and the document's paths), conversion of the embedded pictures,
// and the layer writers that build the output tree.

#include "fileformats/svg/SvgSave.h"

#include "document/DocumentData.h"
#include "document/LayerGroup.h"
#include "document/RasterLayer.h"
#include "document/StorageFit.h"
#include "document/blending/LayerCombiner.h"
#include "document/layers/ShapesLayer.h"
#include "document/layers/TextLayer.h"
#include "document/layers/TextOnPathLayer.h"
#include "fileformats/DocumentList.h"
#include "fileformats/FileFormatError.h"
#include "fileformats/svg/FileFormatSVG.h"
#include "fileformats/svg/SvgOutput.h"
#include "storage/ColorHandles.h"
#include "storage/PixelPlane.h"
#include "storage/VPaths.h"

#include <QIODevice>

#include <algorithm>
#include <cmath>

namespace Orvik::Document::FileFormat {

namespace {
// 180 divided by pi. writeShapes divides a turn in degrees by it to get radians.
constexpr double kDegreesPerRadian = 57.29577951308232;
} // namespace

using DataStorage::ChannelSet;
using DataStorage::PixelPlane;

// ---------------------------------------------------------------- visitor

SvgLayerVisitor::SvgLayerVisitor(ISize documentSize, ChannelSet documentChannels, int documentType)
    : LayerVisitor(true, false), m_DocumentRect{0, 0, documentSize.width, documentSize.height},
      m_DocumentChannels(documentChannels), m_DocumentType(documentType)
{
}

SvgLayerVisitor::~SvgLayerVisitor() = default;

// Fills the fields common to all kinds and hangs the record under the innermost open group. The
// pointer returned is the one already in the tree, so what a visit method sets on it afterwards
// ends up there too. Siblings keep the order in which they are visited.
std::shared_ptr<SVGLayerStruct> SvgLayerVisitor::record(Layer* layer, int kind)
{
    auto r = std::make_shared<SVGLayerStruct>();
    r->layerId = int(layer->GetId());
    r->kind = kind;
    r->name = layer->GetName();
    r->position = Document::Detail::floorPoint(layer->GetOffset());
    r->bounds = layer->GetBounds();
    // A layer without a combiner counts as fully opaque.
    r->opacity = layer->GetCombiner() ? double(layer->GetCombiner()->opacity) : 1.0;
    // The group with id 0 is the root of the tree and is never hung under another group;
    // EnterGroup keeps it in root instead.
    if (!m_Open.empty() && !(kind == SVGLayerStruct::Group && layer->GetId() == 0))
        m_Open.back()->push_back(r);
    return r;
}

// The record is made before the group's own list is opened, so it lands in its parent's list and
// not in its own.
void SvgLayerVisitor::EnterGroup(LayerGroup* group)
{
    auto r = record(group, SVGLayerStruct::Group);
    if (group->GetId() == 0)
        root = r;
    // A plain pointer into the record. It stays valid because the record is held by root or by its
    // parent's list, so the root group has to be entered before any other.
    m_Open.push_back(&r->children);
}

void SvgLayerVisitor::LeaveGroup(LayerGroup*)
{
    if (!m_Open.empty())
        m_Open.pop_back();
}

// Cuts the picture down to the layer's bounds. The copied pixels start at 0,0 of the new plane, so
// the corner of the bounds moves into the position instead.
void SvgLayerVisitor::VisitRasterLayer(RasterLayer* layer)
{
    auto r = record(layer, SVGLayerStruct::Image);
    // Empty or inverted bounds would give a plane without a size; the document's rectangle stands
    // in for them.
    if (r->bounds.right <= r->bounds.left || r->bounds.bottom <= r->bounds.top)
        r->bounds = m_DocumentRect;
    // An offset of 10,20 with bounds starting at 5,-3 puts the picture at 15,17.
    r->position.x += r->bounds.left;
    r->position.y += r->bounds.top;
    const ISize size{r->bounds.right - r->bounds.left, r->bounds.bottom - r->bounds.top};
    const PlanePtr& pixels = layer->GetPixels();
    // A plane with no channel inside this mask is handled like a missing one. The copy below uses
    // the same mask, so what is tested is what is copied.
    if (pixels && !pixels->getChannels(ChannelSet(0x7FFFFFFEu)).isEmpty()) {
        const ChannelSet set = pixels->getChannels(ChannelSet(0x7FFFFFFEu));
        auto* image = new PixelPlane(set, pixels->defaultType(), size);
        // The record owns the plane from here on, before any pixel is copied; the plain pointer is
        // just for filling it.
        r->image = PlanePtr(image);
        DataStorage::copyChannels(*image, *pixels, set, r->bounds, {0, 0});
        // The picture's colours mean what the layer's mean: its conversion
        // for the file and the profile the file names start from there.
        image->setProfile(pixels->profile().get() ? pixels->profile() : documentProfile);
    } else {
        // A layer without pixels is a transparent picture of the document's format.
        const ChannelSet set((m_DocumentChannels & DataStorage::kColorGroupMask) | (1u << DataStorage::kChAlpha));
        auto* image = new PixelPlane(set, m_DocumentType, size);
        image->setProfile(documentProfile);
        r->image = PlanePtr(image);
    }
}

void SvgLayerVisitor::VisitShapesLayer(ShapesLayer* layer)
{
    auto r = record(layer, SVGLayerStruct::Shapes);
    // writeShapes takes the exact position from this data; the truncated one put into the record
    // is not what places the outline.
    r->shapesData = layer->shapeData;
    if (r->shapesData)
        r->position = Document::Detail::truncPoint(r->shapesData->position);
}

void SvgLayerVisitor::VisitTextLayer(TextLayer* layer)
{
    auto r = record(layer, SVGLayerStruct::Text);
    r->textData = layer->textData;
}

void SvgLayerVisitor::VisitTextOnPathLayer(TextOnPathLayer* layer)
{
    auto r = record(layer, SVGLayerStruct::TextOnPath);
    r->textOnPathData = layer->textData;
    // The path is kept aside by layer id, because its number is not known until
    // collectSvgSaveState has compared it with the document's own paths.
    textPaths[r->layerId] = layer->path;
}

// ---------------------------------------------------------------- preparation

void collectSvgSaveState(SvgSaveState& state, const DocumentData& document)
{
    // The document's paths go in first and in order: an index in state.paths is the number in the
    // path's element id, so entries must not be moved or removed later.
    for (const DocPath::ptr_t& p : document.Paths())
        state.paths.push_back(p);
    SvgLayerVisitor visitor(document.GetSize(), document.GetChannels(), document.GetElementType());
    visitor.documentProfile = document.GetProfile();
    if (Layer* root = document.Root().data())
        root->Accept(visitor);
    // layers is never null after this call. A document whose visit met no root group gets an empty
    // record, and the later steps then leave it alone instead of building a picture from the
    // plane.
    state.layers = visitor.root ? visitor.root : std::make_shared<SVGLayerStruct>();
    state.documentSize = document.GetSize();
    // Gives every text path a name to refer to. With two document paths, a text path that is
    // neither of them leaves the search with index 2, is appended at 2 and is named "SVG::Path2";
    // a second layer using that same path then finds it there and shares the name.
    for (const auto& [id, path] : visitor.textPaths) {
        if (!path)
            continue;
        int index = 0;
        bool found = false;
        for (const DocPath::ptr_t& p : state.paths) {
            // Paths are matched by identity, not by outline: two separate paths of equal shape
            // keep two definitions.
            if (p.data() == path.data()) {
                found = true;
                break;
            }
            ++index;
        }
        if (!found)
            state.paths.push_back(path);
        state.pathNames[id] = "SVG::Path" + QByteArray::number(index);
    }
}

// Builds a tree of one image that covers the whole plane, for saving without layers. Paths already
// in the state are not touched.
void planeSaveState(SvgSaveState& state, const PixelPlane& plane)
{
    state.layers = std::make_shared<SVGLayerStruct>();
    state.documentSize = plane.size();
    auto image = std::make_shared<SVGLayerStruct>();
    image->kind = SVGLayerStruct::Image;
    image->bounds = plane.rect();
    // The record gets a PixelPlane of its own, so it does not depend on how long the caller's
    // plane lives.
    image->image = PlanePtr(new PixelPlane(plane));
    state.layers->children.push_back(image);
}

// Walks the tree and gives each picture a new plane in the target format. Planes are replaced, not
// changed in place, so another holder of the old plane sees no difference. Shapes and text carry
// no pixels here and are passed over.
void convertSvgImages(SVGLayerStruct& tree, ChannelSet colours, int sampleType, bool profileKept)
{
    for (const auto& child : tree.children) {
        if (child->kind == SVGLayerStruct::Group) {
            convertSvgImages(*child, colours, sampleType, profileKept);
            continue;
        }
        if (child->kind != SVGLayerStruct::Image || !child->image)
            continue;
        // A reference into the plane the record still holds. It must not be used once child->image
        // is assigned at the end of the loop.
        const PixelPlane& old = *child->image;
        // Alpha by the picture itself: a layer keeps its transparency even
        // over an opaque composite.
        const bool alpha = old.hasChannel(DataStorage::kChAlpha);
        const ChannelSet target(alpha ? (colours | kAlphaBit) : (colours & ~kAlphaBit));
        auto* converted = new PixelPlane(target, sampleType, old.size());
        // Takes ownership before the profile and transform calls, so the new plane is freed if one
        // of them throws.
        const PlanePtr owner(converted);
        const ChannelSet colour(DataStorage::kColorGroupMask);
        const DataStorage::ProfileRef profile = old.profile();
        // The transform is asked for between the colour channels alone; alpha takes no part in it.
        const DataStorage::TransformRef xform = DataStorage::getColorXForm(
            old.getPixelFormat(colour), profile.get(), converted->getPixelFormat(colour), nullptr);
        // Two ways to fill the new plane. When the profile is not kept, the colours go through the
        // transform, and alpha has to be copied separately. When the profile is kept, or there is
        // no transform, the channels are copied across and the old profile goes with them, so the
        // numbers keep their meaning.
        if (xform && !profileKept) {
            DataStorage::copyData(*converted, old, *xform, old.rect(), {0, 0});
            if (alpha)
                DataStorage::copyChannels(*converted, old, ChannelSet::of(DataStorage::kChAlpha), old.rect(),
                                          {0, 0});
        } else {
            DataStorage::copyChannels(*converted, old, ChannelSet(DataStorage::kTrackedMask), old.rect(), {0, 0});
            converted->setProfile(profile);
        }
        // This may release the old plane, so it comes after the last use of old.
        child->image = owner;
    }
}

// ---------------------------------------------------------------- format entries

ORVIK_SAVE_OPTIONS_FACTORIES(FileFormatSVG, SvgSaveRequest)

void FileFormatSVG::PrepareSaveFromPlane(FileSaveOptionsBase* request, const PixelPlane& plane,
                                         const DataStorage::ProfileRef& profile, const MetaData::ptr_t& metadata)
{
    // The base call comes first, since the drawing is built from request->m_Plane and not from the
    // argument.
    FileFormatBase::PrepareSaveFromPlane(request, plane, profile, metadata);
    // Without a layer tree the plane itself is the drawing.
    if (auto* svg = dynamic_cast<SvgSaveRequest*>(request); svg && !svg->m_State.layers)
        planeSaveState(svg->m_State, request->m_Plane);
}

// The layer tree is collected before PrepareSaveFromPlane is called. That call builds a single
// picture when layers is empty, so the reverse order would first make a drawing of the flat plane.
void FileFormatSVG::PrepareSaveFromDocument(FileSaveOptionsBase* request, const DocumentList& documents,
                                            const PixelPlane& plane)
{
    const DocumentData* document = documents.current();
    auto* svg = dynamic_cast<SvgSaveRequest*>(request);
    if (svg && document) {
        // collectSvgSaveState appends to the path list, so a request prepared a second time has to
        // start from an empty state or its paths would be listed twice.
        svg->m_State = SvgSaveState();
        collectSvgSaveState(svg->m_State, *document);
    }
    PrepareSaveFromPlane(request, plane, document ? document->GetProfile() : DataStorage::ProfileRef(),
                         document ? document->GetMetaData() : MetaData::ptr_t());
}

// Converts the pictures inside the layer tree; request->m_Plane is read for its format but not
// changed. True is also the answer when there is nothing to convert.
bool FileFormatSVG::ConvertForSave(FileSaveOptionsBase* request)
{
    auto* svg = dynamic_cast<SvgSaveRequest*>(request);
    if (!svg)
        return FileFormatBase::ConvertForSave(request);
    const std::uint32_t lost = std::uint32_t(request->m_LostFeatures);
    const std::uint32_t source = std::uint32_t(request->m_SourceFeatures);
    const std::uint32_t used = std::uint32_t(request->m_UsedFeatures);
    // The source has a profile and the chosen options do not write it. The pictures then need
    // converting even if no loss flag is set, or their colours would be read without the profile
    // they rely on.
    const bool profileDropped = (source & FeatureProfile) && !(used & FeatureProfile);
    if (!(lost & (LostProfile | LostColorModel | LostSampleType)) && !profileDropped)
        return true;
    if (!svg->m_State.layers)
        return true;
    const PixelPlane& plane = request->m_Plane;
    // One colour format and one sample type, taken from the flat plane, serve all the pictures.
    // Alpha is masked out because convertSvgImages decides it for each picture.
    const ChannelSet colours(GetSupportedPixelFormat(plane.getChannels(ChannelSet(DataStorage::kTrackedMask))) &
                             ~kAlphaBit);
    const int type = GetSupportedSampleType(plane.getColorType());
    const bool profileKept = (source & used & FeatureProfile) != 0;
    return runGuarded("FileFormatSVG::ConvertForSave()", false, [&] {
        convertSvgImages(*svg->m_State.layers, colours, type, profileKept);
        return true;
    });
}

// Builds the whole output tree first and writes it to the device afterwards. A request of another
// type, or one without a device, fails with an error text before anything is built.
bool FileFormatSVG::Save(FileSaveOptionsBase* request, DataStorage::ProgressData* progress)
{
    auto* svg = dynamic_cast<SvgSaveRequest*>(request);
    if (!svg || !request->m_pDevice) {
        m_LastError = formatText("Write error!");
        return false;
    }
    return runGuarded("FileFormatSVG::Save()", true, [&] {
        // Covers a request that reaches this point without a layer tree: the plane becomes the
        // drawing.
        if (!svg->m_State.layers)
            planeSaveState(svg->m_State, request->m_Plane);
        SvgWriter writer;
        writer.writeDocument(svg->m_State);
        writer.write(request->m_pDevice, progress);
        return true;
    });
}

// ---------------------------------------------------------------- layer writers

SVG::Gradient svgGradientOf(const ShapeFill& fill, const DRect& box)
{
    const double w = box.right - box.left, h = box.bottom - box.top;
    const GradientLayout& layout = fill.layout;
    const double theta = layout.angle * 0.017453292519943295;
    const double c = std::cos(theta), s = std::sin(theta);
    // The extent the fill renders with: the box's width over the larger of
    // |cos| and |sin| scaled to the box's aspect (for both shapes, so a
    // wide box at 90 degrees spans its height).
    const double sw = std::fabs(s) * w / h;
    // For a box of 200 by 100 at 45 degrees, |cos| is 0.707 and sw is 1.414, so m is 1.414 and a
    // linear fill of scale 1 is 200 / 1.414 = 141.4 long.
    const double m = std::fabs(c) > sw ? std::fabs(c) : sw;
    SVG::Gradient gradient;
    gradient.angle = layout.angle;
    gradient.stops = QVector<DataStorage::GradientData::Stop>(fill.gradient.stops.begin(), fill.gradient.stops.end());
    // A reversed fill runs its ramp from the far end: SVG has no such flag,
    // so the stops are mirrored instead.
    if (layout.reverse) {
        // Both steps are needed: mirroring the positions alone would leave them in falling order.
        // Stops at 0, 0.3 and 1 come out at 0, 0.7 and 1 with their colours swapped end for end.
        std::reverse(gradient.stops.begin(), gradient.stops.end());
        for (auto& stop : gradient.stops)
            stop.position = 1.0f - stop.position;
    }
    if (layout.shape == GradientLayout::Linear) {
        const double length = layout.scale * w / m;
        gradient.kind = 0;
        // The field r has two meanings: the scale for a linear gradient, the radius for a radial
        // one.
        gradient.r = layout.scale;
        gradient.dx = length * c;
        // Angles run counter-clockwise while y grows downwards, hence the minus sign: at 90
        // degrees the ramp runs from bottom to top.
        gradient.dy = -length * s;
        // Chooses the start so that the middle of the ramp falls on the centre of the box, moved
        // by the offsets, which are fractions of the box's size. In the 200 by 100 box at 45
        // degrees, dx is 100 and dy is -100, so the ramp runs from 50,100 to 150,0 relative to the
        // box's corner.
        gradient.x = box.left + (w - gradient.dx) / 2 + w * layout.offsetX;
        gradient.y = box.top + (h - gradient.dy) / 2 + h * layout.offsetY;
    } else {
        gradient.kind = 1;
        // Half the extent: a 200 by 100 box at scale 1 gives a radius of 100 at 0 degrees and 50
        // at 90 degrees.
        gradient.r = w * layout.scale / m * 0.5;
        gradient.x = (box.left + box.right) / 2 + w * layout.offsetX;
        gradient.y = (box.top + box.bottom) / 2 + h * layout.offsetY;
    }
    return gradient;
}

// The root record stands for the document itself, so its children are written but not its name or
// opacity. The path definitions come ahead of the layers, and the closing endGroup pairs with
// beginDocument.
void SvgWriter::writeDocument(const SvgSaveState& state)
{
    SVG::GroupNode* root = beginDocument();
    root->setAttribute("width", state.documentSize.width);
    root->setAttribute("height", state.documentSize.height);
    writePathDefinitions(state);
    if (state.layers)
        for (const auto& child : state.layers->children)
            writeLayer(*child, state);
    endGroup();
}

void SvgWriter::writePathDefinitions(const SvgSaveState& state)
{
    if (state.paths.empty())
        return;
    beginDefs();
    int i = 0;
    for (const DocPath::ptr_t& path : state.paths) {
        // The number is taken before the path is checked, so a skipped path still uses one up. The
        // ids thus stay equal to the indices collectSvgSaveState put into pathNames.
        const int number = i++;
        if (!path || !path->data || !path->data->paths)
            continue;
        if (SVG::Node* e = addPathElement(*path->data->paths, {0, 0}))
            e->setAttribute("id", "SVG::Path" + QByteArray::number(number));
    }
    endGroup();
}

void SvgWriter::writeLayer(const SVGLayerStruct& record, const SvgSaveState& state)
{
    switch (record.kind) {
    case SVGLayerStruct::Group:
        writeGroup(record, state);
        break;
    case SVGLayerStruct::Shapes:
        writeShapes(record, state);
        break;
    case SVGLayerStruct::Image:
        writeImage(record);
        break;
    case SVGLayerStruct::Text:
        writeText(record);
        break;
    case SVGLayerStruct::TextOnPath:
        writeTextOnPath(record, state);
        break;
    default:
        break;
    }
}

void SvgWriter::writeGroup(const SVGLayerStruct& record, const SvgSaveState& state)
{
    // Layers written from here on go into this group until the matching endGroup, so the two calls
    // must stay paired around the loop.
    SVG::GroupNode* g = beginGroup();
    if (!record.name.isEmpty())
        g->setAttribute("id", record.name.toUtf8());
    g->setAttribute("opacity", record.opacity);
    for (const auto& child : record.children)
        writeLayer(*child, state);
    endGroup();
}

void SvgWriter::writeImage(const SVGLayerStruct& record)
{
    if (!record.image)
        return;
    SVG::Node* e = addImage(*record.image);
    if (!record.name.isEmpty())
        e->setAttribute("id", record.name.toUtf8());
    // For a raster layer this position already includes the corner of its bounds.
    e->setAttribute("x", record.position.x);
    e->setAttribute("y", record.position.y);
    // A picture shows through as its layer does (1, the default, is not written).
    e->setAttribute("opacity", record.opacity);
}

// Works in an order that matters: place the outline, lay out the fill in document coordinates, add
// the element, turn the fill back if the outline was recognised as rotated, then set the stroke
// and the remaining attributes. The translation for a radial centre goes on last. A layer without
// an outline writes nothing.
void SvgWriter::writeShapes(const SVGLayerStruct& record, const SvgSaveState& state)
{
    if (!record.shapesData || !record.shapesData->paths)
        return;
    const ShapesLayer::sDataHolder& data = *record.shapesData;
    // A transformed layer is written with its outline mapped into the
    // document: the curves stay curves, and a rotated rectangle or ellipse
    // is still recognised (with its rotation).
    const XFormUtils::sXForm placement = data.GetTransform();
    // A transform that is the identity, or whose size is not positive, is not applied; the outline
    // is then written as it is at the holder's position.
    const bool mapped = !placement.IsIdentityParams() && placement.size.x > 0 && placement.size.y > 0;
    SharedPtr<DataStorage::VPaths> placedPaths;
    if (mapped) {
        // Measured on the untouched outline and used for all its paths, so they keep their places
        // relative to each other. With the box starting at 30,10, a point at 35,12 becomes 5,2
        // before the matrix is applied.
        const DRect own = data.paths->boundingRect(true);
        // The layer's own outline must not change: the list is copied here, and each path is
        // detached before it is moved.
        placedPaths = SharedPtr<DataStorage::VPaths>(new DataStorage::VPaths(*data.paths));
        for (DataStorage::VPaths::PathPtr& p : placedPaths.detach()->paths()) {
            if (!p)
                continue;
            DataStorage::VPath* q = p.detach();
            q->translate(DPoint{-own.left, -own.top});
            q->transform(placement.matrix, false);
        }
    }
    const DataStorage::VPaths& paths = mapped ? *placedPaths : *data.paths;
    // A mapped outline is already in document coordinates; adding the position again would move it
    // twice.
    const DPoint origin = mapped ? DPoint{0, 0} : data.position;
    // An invalid colour stands for no fill. It also remains for gradient shapes other than linear
    // and radial.
    QVariant fill = QColor();
    bool translated = false;
    DPoint centre;
    if (data.fill.mode == ShapeFill::Solid) {
        fill = data.fill.color.toQColor();
    } else if (data.fill.mode == ShapeFill::Gradient &&
               (data.fill.layout.shape == GradientLayout::Linear || data.fill.layout.shape == GradientLayout::Radial)) {
        // The layer lays its gradient over what the fill covers, the
        // stroke not included.
        DRect box = paths.boundingRect(true);
        // The outline's box is in its own coordinates, while svgGradientOf and the document-wide
        // box below work in those of the document.
        box.left += origin.x;
        box.right += origin.x;
        box.top += origin.y;
        box.bottom += origin.y;
        // A gradient not aligned with the layer spans the whole document.
        if (!data.fill.alignWithLayer)
            box = DRect{0, 0, double(state.documentSize.width), double(state.documentSize.height)};
        SVG::Gradient gradient = svgGradientOf(data.fill, box);
        if (gradient.kind == 1) {
            // The centre goes into a translation of the element.
            centre = {gradient.x, gradient.y};
            gradient.x = gradient.y = 0;
            translated = std::fabs(centre.x) > 9.999999974752427e-7 || std::fabs(centre.y) > 9.999999974752427e-7;
        }
        fill = QVariant::fromValue(gradient);
    }
    const QColor stroke = data.stroke.mode == 1 ? data.stroke.color.toQColor() : QColor();
    // The holder's own position: the record's whole pixels would move the
    // outline by up to one pixel.
    DPoint offset = origin;
    // Takes back what the translation will add. An outline at 100,50 with its gradient centre at
    // 140,80 is written at -40,-30, and the translation by 140,80 returns it to 100,50.
    if (translated)
        offset = {offset.x - centre.x, offset.y - centre.y};
    // Receives the angle in degrees and the centre of the rotation when the outline is recognised
    // as a turned shape.
    Turn turn;
    SVG::Node* e = addPathElement(paths, offset, &turn);
    if (!e)
        return;
    if (!record.name.isEmpty())
        e->setAttribute("id", record.name.toUtf8());
    // A recognised outline turned about its centre turns its fill's user
    // space too: the layer's gradient stands still in the document, so it
    // is written turned back.
    if (fill.userType() == qMetaTypeId<SVG::Gradient>() && turn.angle != 0) {
        SVG::Gradient gradient = fill.value<SVG::Gradient>();
        const double a = -turn.angle / kDegreesPerRadian, c = std::cos(a), s = std::sin(a);
        // Maps a document point into the element's space before its rotation: take off the
        // translation, then rotate by the opposite angle about the turn's centre. For a turn of 90
        // degrees about 50,50 and no translation, 100,50 becomes 50,0, which the element's
        // rotation carries back to 100,50.
        const auto local = [&](double x, double y) {
            const double u = x - (translated ? centre.x : 0) - turn.cx;
            const double v = y - (translated ? centre.y : 0) - turn.cy;
            return DPoint{turn.cx + u * c - v * s, turn.cy + u * s + v * c};
        };
        if (gradient.kind == 0) {
            const DPoint from = local(gradient.x, gradient.y);
            // Both ends are mapped and the direction is taken from their difference, so the ramp
            // keeps its length.
            const DPoint to = local(gradient.x + gradient.dx, gradient.y + gradient.dy);
            gradient.x = from.x;
            gradient.y = from.y;
            gradient.dx = to.x - from.x;
            gradient.dy = to.y - from.y;
        } else {
            // A translated gradient had its x and y set to zero above, so its place in the
            // document has to come from centre.
            const DPoint at = local(translated ? centre.x : gradient.x, translated ? centre.y : gradient.y);
            gradient.x = at.x;
            gradient.y = at.y;
            // The gradient's angle counts counter-clockwise and the element's turn clockwise, so
            // adding the turn cancels it.
            gradient.angle += turn.angle;
        }
        fill = QVariant::fromValue(gradient);
    }
    e->setFill(fill);
    if (stroke.isValid())
        e->setStroke(stroke);
    e->setAttribute("opacity", record.opacity);
    // The layer strokes its outline under its transform: a scaled layer's
    // stroke is scaled alike.
    const ::Orvik::Detail::Matrix3x3& pm = placement.matrix;
    // The square root of the area scale, which is one factor even for uneven scaling: 2 by 8 gives
    // 4. A pure rotation gives 1.
    const double strokeScale =
        mapped ? std::sqrt(std::fabs(pm(0, 0) * pm(1, 1) - pm(0, 1) * pm(1, 0))) : 1.0;
    // The tolerance keeps rounding in a pure rotation from producing a fractional width. A width
    // of 3 at scale 4 is written as 12. Without scaling, a width of 1 is left out because it is
    // SVG's default.
    if (std::isfinite(strokeScale) && std::fabs(strokeScale - 1) > 1e-6 && data.stroke.width != 0)
        e->setAttribute("stroke-width", data.stroke.width * strokeScale);
    else if (data.stroke.width != 0 && data.stroke.width != 1)
        e->setAttribute("stroke-width", int(data.stroke.width));
    // The layer dashes its stroke with the toolkit's patterns, whose lengths
    // count in pen widths.
    if (data.stroke.mode == 1) {
        std::vector<double> pattern;
        switch (data.stroke.style) {
        case Qt::DashLine:
            pattern = {4, 2};
            break;
        case Qt::DotLine:
            pattern = {1, 2};
            break;
        case Qt::DashDotLine:
            pattern = {4, 2, 1, 2};
            break;
        case Qt::DashDotDotLine:
            pattern = {4, 2, 1, 2, 1, 2};
            break;
        case Qt::CustomDashLine:
            pattern.assign(data.stroke.dashes.begin(), data.stroke.dashes.end());
            // Dashes and gaps must pair up. SVG repeats an odd list as a whole, which would swap
            // dashes and gaps on every other round; 4,2,1 becomes 4,2,1,1 instead.
            if (pattern.size() % 2)
                pattern.push_back(pattern.back());
            break;
        default:
            break;
        }
        // SVG measures dashes in user units, so the pattern is multiplied by the width of the pen,
        // taken as at least 1 before scaling. A dashed line of width 3 at scale 2 has a pen of 6
        // and is written as 24,12.
        const double pen =
            std::max<std::uint32_t>(data.stroke.width, 1) * (std::isfinite(strokeScale) ? strokeScale : 1.0);
        QByteArray dashes;
        for (double length : pattern)
            dashes += (dashes.isEmpty() ? "" : ",") + SVG::numberText(length * pen);
        if (!dashes.isEmpty())
            e->setAttribute("stroke-dasharray", dashes);
    }
    // Percent, capped while still unsigned so that a huge value cannot turn negative in the cast.
    // 40 is written as 0.4; 100 is the default and is left out.
    const int strokeOpacity = int(std::min<std::uint32_t>(data.stroke.opacity, 100u));
    if (strokeOpacity < 100)
        e->setAttribute("stroke-opacity", strokeOpacity / 100.0);
    // The fill's percentage is limited at both ends, so a negative value counts as 0.
    const int fillOpacity = std::max(0, std::min(data.fill.opacity, 100));
    if (fillOpacity < 100)
        e->setAttribute("fill-opacity", fillOpacity / 100.0);
    // An element has a single fill rule, so the first path decides for all of them; an empty list
    // gives evenodd. The rule is written in either case because SVG's default is nonzero.
    const bool winding = !paths.paths().empty() && paths.paths().front()->testFlag(DataStorage::VPath::WindingFill);
    e->setAttribute("fill-rule", QByteArray(winding ? "nonzero" : "evenodd"));
    // Other caps, and other joins below, write no attribute and so fall to SVG's defaults, butt
    // and miter.
    if (data.stroke.cap == Qt::SquareCap)
        e->setAttribute("stroke-linecap", QByteArray("square"));
    else if (data.stroke.cap == Qt::RoundCap)
        e->setAttribute("stroke-linecap", QByteArray("round"));
    if (data.stroke.join == Qt::BevelJoin)
        e->setAttribute("stroke-linejoin", QByteArray("bevel"));
    else if (data.stroke.join == Qt::RoundJoin)
        e->setAttribute("stroke-linejoin", QByteArray("round"));
    // The translation goes first: a recognised outline's rotation turns
    // about its centre in the translated coordinates.
    if (translated)
        e->prependTranslate(centre.x, centre.y);
}


} // namespace Orvik::Document::FileFormat
