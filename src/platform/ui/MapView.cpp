/*
 * Runs a Web Mercator map view. Coordinates project to a world of 256 × 2^zoom points, and the
 * centre's world point sits at the middle of the bounds, so every placement is an offset from it.
 * A ground view paints a street grid that moves with the map, the polygon overlays and the user's
 * dot. Annotation views are made or dequeued when their point comes near the bounds, and recycled
 * into per-identifier queues when it leaves; the selected one is always kept. Centre and zoom
 * changes re-place the views, redraw the ground and schedule a delegate report on the main run
 * loop.
 */
#include "platform/ui/MapView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "platform/base/RunLoop.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"

namespace mulan::ui {

namespace {

// Latitudes are clamped to this so the tangent and logarithm below stay finite; at this latitude
// the projected y reaches the world's top edge.
constexpr double kMaxLatitude = 85.05112878;
// The fixed scale of mapPointForCoordinate: the world at zoom 20.
constexpr double kFixedWorldSize = MapView::kTileSize * 1048576.0;
// Views of annotations this far outside the map stay, so that a pin does not pop in at the edge.
constexpr double kSightMargin = 64;
// The town plan of the ground: a block and the streets around it, in points of the map's plane.
constexpr double kBlockStep = 80;
// A block is kBlockStep minus half of the road on each side, e.g. 80 − (12 + 6) / 2 = 71 beside
// one main road and one street.
constexpr double kStreet = 6;
constexpr double kMainRoad = 12;

// x grows linearly with longitude and y grows southward from the north edge; (0, 0) lands on
// (world / 2, world / 2), and longitude 90 in a 256-point world gives x = 270 / 360 × 256 = 192.
MapPoint project(Coordinate coordinate, double world) {
    const double latitude = std::clamp(coordinate.latitude, -kMaxLatitude, kMaxLatitude) * std::numbers::pi / 180;
    const double x = (coordinate.longitude + 180) / 360 * world;
    const double y = (1 - std::log(std::tan(latitude) + 1 / std::cos(latitude)) / std::numbers::pi) / 2 * world;
    return {x, y};
}

// Inverse of project at the same world size; y = world / 2 gives n = 0 and latitude 0. x is not
// wrapped, so points outside [0, world) give longitudes outside ±180.
Coordinate unproject(MapPoint point, double world) {
    const double longitude = point.x / world * 360 - 180;
    const double n = std::numbers::pi * (1 - 2 * point.y / world);
    const double latitude = std::atan(std::sinh(n)) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

// Fixed six decimals, e.g. 48.8566 becomes "48.856600".
std::string degrees(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", value);
    return text;
}

// "lat,lon" with no space, as used in the outline.
std::string coordinateText(Coordinate c) { return degrees(c.latitude) + "," + degrees(c.longitude); }

// The map's standard pin: a red drop with its tip on the point.
class PinAnnotationView : public AnnotationView {
public:
    // The 24 × 36 frame with its centre lifted by half its height puts the view's bottom edge on
    // the annotation's point. The needle is added before the head, so the 20-point round head
    // covers the needle's top end.
    PinAnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
        : AnnotationView(std::move(annotation), std::move(reuseIdentifier)) {
        setFrame({0, 0, kStandardPinWidth, kStandardPinHeight});
        setCenterOffset({0, -kStandardPinHeight / 2});
        setCanShowCallout(true);
        auto head = std::make_shared<View>(Rect{2, 0, kStandardPinWidth - 4, kStandardPinWidth - 4});
        head->setBackgroundColor(Color::rgb(230, 60, 50));
        head->setCornerRadius((kStandardPinWidth - 4) / 2);
        head->setUserInteractionEnabled(false);
        auto needle = std::make_shared<View>(Rect{kStandardPinWidth / 2 - 1, kStandardPinWidth - 6, 2, 12});
        needle->setBackgroundColor(Color::rgb(120, 30, 25));
        needle->setUserInteractionEnabled(false);
        addSubview(needle);
        addSubview(head);
    }
    std::string className() const override { return "PinAnnotationView"; }
};

// The ground of the map: a quiet town plan of blocks between streets that moves with the map, the polygons and the
// user's dot.
class MapGround : public DrawingView {
public:
    // Holds the map by reference and reads its centre, zoom, overlays and location at each draw;
    // it caches none of them.
    explicit MapGround(const MapView& map) : map_(map) { setUserInteractionEnabled(false); }
    std::string className() const override { return "MapGround"; }

protected:
    // Order sets the stacking: grid first, overlays in the order they were added, and the user's
    // dot on top. The dot is a blue 6-point disc over a white 8-point one, leaving a 2-point white
    // ring.
    void drawRect(GraphicsContext& context, const Rect& rect) override {
        streets(context, rect);
        for (std::size_t i = 0; i < map_.overlays().size(); ++i) polygon(context, i);
        if (const auto& you = map_.userLocation(); you && map_.showsUserLocation()) {
            const Point at = map_.convertCoordinateToPoint(you->coordinate, &map_);
            context.setFillColor(Color::whiteColor());
            context.addArc(at, 8, 0, 2 * std::numbers::pi, false);
            context.fillPath();
            context.setFillColor(Color::rgb(0, 122, 255));
            context.addArc(at, 6, 0, 2 * std::numbers::pi, false);
            context.fillPath();
        }
    }

private:
    // Blocks kBlockStep apart on the map's plane, so that they move with a drag: the streets between them are the
    // ground's colour, every fourth one a wider main road; here and there a block is a park.
    void streets(GraphicsContext& context, const Rect& rect) {
        // The centre's fixed-scale point times 2^(zoom − 20) is its point in the current zoom's
        // world, so left and top are the world coordinates of the rect's top-left corner; at zoom
        // 19 the scale is 0.5.
        const MapPoint centre = MapView::mapPointForCoordinate(map_.centerCoordinate());
        const double scale = std::pow(2.0, map_.zoomLevel() - 20);
        const double left = centre.x * scale - rect.width() / 2;
        const double top = centre.y * scale - rect.height() / 2;
        context.setFillColor(Color::mapGround());
        context.fillRect(rect);
        // A grid line is a main road when its index is a multiple of 4, negative ones included (−4
        // % 4 is 0, −1 % 4 is −1).
        const auto road = [](long line) { return line % 4 == 0 ? kMainRoad : kStreet; };
        // floor rather than truncation, so a negative left edge such as −10 starts at column −1
        // and no gap is left at the view's edge.
        const long firstColumn = static_cast<long>(std::floor(left / kBlockStep));
        const long firstRow = static_cast<long>(std::floor(top / kBlockStep));
        // Columns and rows run until a block's leading edge passes the far side of the rect.
        for (long column = firstColumn; (static_cast<double>(column) * kBlockStep) - left < rect.width(); ++column) {
            for (long row = firstRow; (static_cast<double>(row) * kBlockStep) - top < rect.height(); ++row) {
                const double x = static_cast<double>(column) * kBlockStep - left;
                const double y = static_cast<double>(row) * kBlockStep - top;
                // Each block is inset by half of the road on each of its sides; e.g. column 4 (a
                // main road) starts 6 points in, with width 80 − (12 + 6) / 2 = 71.
                const Rect block{x + road(column) / 2, y + road(row) / 2,
                                 kBlockStep - (road(column) + road(column + 1)) / 2,
                                 kBlockStep - (road(row) + road(row + 1)) / 2};
                // The mix depends only on the block's column and row, so the same blocks are parks
                // on every redraw and stay parks as the map moves.
                const auto mixed = static_cast<unsigned long>(column * 73856093L ^ row * 19349663L);
                context.setFillColor(mixed % 9 == 4 ? Color::mapPark() : Color::mapBlock());
                context.fillRect(block);
            }
        }
        // The main roads in their pale yellow, over the gaps they leave.
        context.setFillColor(Color::mapMainRoad());
        // The gap at a main road is 12 points (6 from each neighbouring block); the 10-point strip
        // centred on the line leaves one point of ground showing on each side.
        for (long column = firstColumn; (static_cast<double>(column) * kBlockStep) - left < rect.width(); ++column) {
            if (column % 4 != 0) continue;
            const double x = static_cast<double>(column) * kBlockStep - left;
            context.fillRect({x - kMainRoad / 2 + 1, 0, kMainRoad - 2, rect.height()});
        }
        for (long row = firstRow; (static_cast<double>(row) * kBlockStep) - top < rect.height(); ++row) {
            if (row % 4 != 0) continue;
            const double y = static_cast<double>(row) * kBlockStep - top;
            context.fillRect({0, y - kMainRoad / 2 + 1, rect.width(), kMainRoad - 2});
        }
    }

    // Without a style from the delegate the default applies: a 1-point blue outline with a clear
    // fill. Points are in the map's own coordinates, and the ground covers the map's bounds. The
    // same path is added twice, once for the fill and once for the outline.
    void polygon(GraphicsContext& context, std::size_t index) {
        const Polygon& shape = map_.overlays()[index];
        if (shape.coordinates.empty()) return;
        const PolygonStyle style = map_.styleForOverlay(index).value_or(PolygonStyle{});
        std::vector<Point> points;
        for (const auto& c : shape.coordinates) points.push_back(map_.convertCoordinateToPoint(c, &map_));
        context.setFillColor(style.fillColor);
        context.addLines(points);
        context.closePath();
        context.fillPath();
        context.setStrokeColor(style.strokeColor);
        context.setLineWidth(style.lineWidth);
        context.addLines(points);
        context.closePath();
        context.strokePath();
    }

    // Not owned: the map owns the ground.
    const MapView& map_;
};

}  // namespace

// --- Annotation views ---

AnnotationView::AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier)
    : annotation_(std::move(annotation)), reuseIdentifier_(std::move(reuseIdentifier)) {
    // Default size of the standard pin; subclasses and clients may set their own frame afterwards.
    setFrame({0, 0, kStandardPinWidth, kStandardPinHeight});
}

AnnotationView::~AnnotationView() = default;

// Builds e.g. `index=7 "Cafe" selected`, leaving out any part that is absent. Only a
// PointAnnotation can give an index.
std::string AnnotationView::outlineDescription() const {
    std::string out;
    if (auto* point = dynamic_cast<const PointAnnotation*>(annotation_.get()); point && point->index) {
        out = "index=" + *point->index;
    }
    if (annotation_ && !annotation_->title().empty()) {
        if (!out.empty()) out += " ";
        out += "\"" + annotation_->title() + "\"";
    }
    if (selected_) out += out.empty() ? "selected" : " selected";
    return out;
}

// Turning the callout off removes one shown now; turning it on shows nothing until the next
// selection.
void AnnotationView::setCanShowCallout(bool can) {
    canShowCallout_ = can;
    if (!can && standardCallout_) {
        standardCallout_->removeFromSuperview();
        standardCallout_.reset();
    }
}

// Each selection builds a new label and replaces any old one. The callout is the title's width
// plus 10 points on each side, centred over the view plus calloutOffset, 30 tall and ending 4
// points above the view's top. E.g. a 24-wide view and a 60-point title give a width of 80 at x =
// 12 − 40 = −28. The animated flag is ignored.
void AnnotationView::setSelected(bool selected, bool) {
    selected_ = selected;
    if (selected && canShowCallout_ && annotation_ && !annotation_->title().empty()) {
        auto label = std::make_shared<Label>();
        label->setText(annotation_->title());
        label->setFont(Font::system(14));
        label->setTextAlignment(TextAlignment::Center);
        label->setBackgroundColor(Color::whiteColor());
        label->setBorderWidth(0.5);
        label->setBorderColor(Color::lightGray());
        label->setCornerRadius(6);
        const double width = text::width(annotation_->title(), Font::system(14)) + 20;
        label->setFrame({frame().width() / 2 - width / 2 + calloutOffset_.x, -34 + calloutOffset_.y, width, 30});
        if (standardCallout_) standardCallout_->removeFromSuperview();
        standardCallout_ = label;
        addSubview(label);
    } else if (!selected && standardCallout_) {
        standardCallout_->removeFromSuperview();
        standardCallout_.reset();
    }
}

std::shared_ptr<View> AnnotationView::hitTest(Point point) {
    if (!enabled_) return nullptr;
    return View::hitTest(point);
}

// Any end of a touch counts as a tap, since moves are swallowed. After recycling, or once the map
// is gone, map_ is null and the tap does nothing.
void AnnotationView::touchesEnded(const Touch&) {
    if (map_ != nullptr) map_->annotationViewTapped(*this);
}

// True only for the map's own pin class; a client's view gives false whatever it draws.
bool AnnotationView::showsStandardPin() const { return dynamic_cast<const PinAnnotationView*>(this) != nullptr; }

// --- The map ---

class MapView::LocationRelay : public platform::LocationManagerDelegate {
public:
    // Forwards the location manager's callbacks to the map's private handlers; the previous
    // location is ignored.
    explicit LocationRelay(MapView& map) : map_(map) {}
    void didUpdateToLocation(platform::LocationManager&, const platform::Location& location,
                             const std::optional<platform::Location>&) override {
        map_.located(location);
    }
    void didFailWithError(platform::LocationManager&, const platform::LocationError& error) override {
        map_.failedToLocate(error);
    }

private:
    MapView& map_;  // the map owns the relay
};

// Clipping cuts off pins and ground beyond the edges. The ground is added first, so every
// annotation view added later stacks above it.
MapView::MapView(const Rect& frame) : View(frame) {
    setClipsToBounds(true);
    setBackgroundColor(Color::rgb(242, 239, 233));
    ground_ = std::make_shared<MapGround>(*this);
    ground_->setFrame(bounds());
    addSubview(ground_);
}

// Shown views may outlive the map through other holders; clearing their back-pointer makes later
// taps on them do nothing. Queued views were already detached by recycle.
MapView::~MapView() {
    // The location manager goes with the map: the location service keeps no hold on it.
    for (auto& [annotation, view] : shownViews_) view->map_ = nullptr;
}

// E.g. "centre=48.856600,2.352200 zoom=12 you=none overlays=0"; you is none while the location is
// unknown or hidden.
std::string MapView::outlineDescription() const {
    char zoom[16];
    std::snprintf(zoom, sizeof zoom, "%g", zoom_);
    std::string you = "none";
    if (userLocation_ && showsUserLocation_) you = coordinateText(userLocation_->coordinate);
    return "centre=" + coordinateText(center_) + " zoom=" + zoom + " you=" + you +
           " overlays=" + std::to_string(overlays_.size());
}

// 256 × 2^zoom, e.g. 2048 at zoom 3; fractional zooms give sizes between.
double MapView::worldSize() const { return kTileSize * std::pow(2.0, zoom_); }

MapPoint MapView::worldPoint(Coordinate coordinate) const { return project(coordinate, worldSize()); }

Coordinate MapView::coordinateAtWorldPoint(MapPoint point) const { return unproject(point, worldSize()); }

// Static and independent of the map's zoom, so tests can compare points across maps.
MapPoint MapView::mapPointForCoordinate(Coordinate coordinate) { return project(coordinate, kFixedWorldSize); }

// The centre's world point maps to the middle of the bounds, and others by their offset from it.
// E.g. at zoom 3 (world 2048), with centre.x 2000 and p.x 50, the difference of −1950 passes
// −1024, so p.x becomes 2098 and lands 98 points right of centre instead of 1950 left.
Point MapView::pointInBounds(Coordinate coordinate) const {
    const MapPoint centre = worldPoint(center_);
    MapPoint p = worldPoint(coordinate);
    // The nearer copy of the world across the date line.
    const double world = worldSize();
    if (p.x - centre.x > world / 2) p.x -= world;
    if (centre.x - p.x > world / 2) p.x += world;
    const Rect b = bounds();
    return {b.midX() + p.x - centre.x, b.midY() + p.y - centre.y};
}

// y is clamped into the world so the latitude stays in range. x wraps into [0, world) with two
// fmods, because fmod keeps the sign: −10 in a 2048 world gives −10, then 2038, then 2038.
Coordinate MapView::coordinateAtPointInBounds(Point point) const {
    const MapPoint centre = worldPoint(center_);
    const Rect b = bounds();
    const double world = worldSize();
    MapPoint p{centre.x + point.x - b.midX(), std::clamp(centre.y + point.y - b.midY(), 0.0, world)};
    p.x = std::fmod(std::fmod(p.x, world) + world, world);
    return coordinateAtWorldPoint(p);
}

Point MapView::convertCoordinateToPoint(Coordinate coordinate, const View* view) const {
    return convertPointTo(pointInBounds(coordinate), view);
}

Coordinate MapView::convertPointToCoordinate(Point point, const View* view) const {
    return coordinateAtPointInBounds(convertPointFrom(point, view));
}

// Top-left of the bounds; southEastCorner takes the opposite corner.
Coordinate MapView::northWestCorner() const { return coordinateAtPointInBounds(bounds().origin); }

Coordinate MapView::southEastCorner() const {
    const Rect b = bounds();
    return coordinateAtPointInBounds({b.maxX(), b.maxY()});
}

// Only latitude is clamped; an unchanged centre neither re-places the views nor reports.
void MapView::setCenterCoordinate(Coordinate center, bool animated) {
    center.latitude = std::clamp(center.latitude, -kMaxLatitude, kMaxLatitude);
    if (center == center_) return;
    center_ = center;
    changed(animated);
}

// Out-of-range zooms are clamped, e.g. 25 becomes 19; a zoom equal to the current one does
// nothing.
void MapView::setZoomLevel(double zoom, bool animated) {
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    if (zoom == zoom_) return;
    zoom_ = zoom;
    changed(animated);
}

void MapView::changed(bool animated) {
    placeAnnotationViews();
    ground_->setNeedsDisplay();
    scheduleReport(animated);
}

// weak_from_this is empty unless a shared pointer owns the map. The queued task holds only a weak
// pointer, so a pending report neither keeps the map alive nor runs after it is gone. Each call
// queues its own report, and the counter tracks them until they run.
void MapView::scheduleReport(bool animated) {
    // A map not owned by a shared pointer cannot be reached later: it reports nothing.
    auto weak = std::weak_ptr<View>(weak_from_this());
    if (weak.expired()) return;
    ++pendingReports_;
    auto report = [weak, animated] {
        if (auto self = std::static_pointer_cast<MapView>(weak.lock())) self->reportRegionChange(animated);
    };
    if (animated) {
        platform::RunLoop::main().after(kAnimationSeconds, report);
    } else {
        platform::RunLoop::main().post(report);
    }
}

// The count never drops below zero, and the delegate is told even with no count pending.
void MapView::reportRegionChange(bool animated) {
    if (pendingReports_ > 0) --pendingReports_;
    if (auto d = delegate()) d->mapViewRegionDidChangeAnimated(*this, animated);
}

void MapView::addAnnotation(const std::shared_ptr<Annotation>& annotation) { addAnnotations({annotation}); }

// Nulls and annotations already present (same pointer) are skipped, including repeats within the
// same list, since each one is appended before the next is checked. Views are placed once for the
// whole batch.
void MapView::addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    for (const auto& annotation : annotations) {
        if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) != annotations_.end()) {
            continue;
        }
        annotations_.push_back(annotation);
    }
    placeAnnotationViews();
}

void MapView::removeAnnotation(const std::shared_ptr<Annotation>& annotation) { removeAnnotations({annotation}); }

// An annotation not on the map is ignored: the erase and the lookup find nothing.
void MapView::removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations) {
    // A copy: the list may be the map's own (removeAnnotations(annotations())).
    const auto removed = annotations;
    for (const auto& annotation : removed) {
        if (!annotation) continue;
        // Deselecting first tells the delegate while the view is still shown.
        if (selected_.lock() == annotation) deselectAnnotation(annotation, false);
        std::erase(annotations_, annotation);
        if (auto it = shownViews_.find(annotation.get()); it != shownViews_.end()) {
            auto view = it->second;
            shownViews_.erase(it);
            recycle(view);
        }
    }
}

// Views are keyed by the annotation's address.
std::shared_ptr<AnnotationView> MapView::viewForAnnotation(const Annotation& annotation) const {
    auto it = shownViews_.find(&annotation);
    return it == shownViews_.end() ? nullptr : it->second;
}

// Last in, first out; prepareForReuse runs before the view is handed out. An emptied queue stays
// in the map.
std::shared_ptr<AnnotationView> MapView::dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier) {
    auto it = reuseQueue_.find(identifier);
    if (it == reuseQueue_.end() || it->second.empty()) return nullptr;
    auto view = it->second.back();
    it->second.pop_back();
    view->prepareForReuse();
    return view;
}

// The delegate's view comes first; otherwise a queued standard pin, else a new one. Setting the
// annotation matters for reused views, which still carry their previous annotation, and the map
// pointer lets taps reach this map.
std::shared_ptr<AnnotationView> MapView::makeView(const std::shared_ptr<Annotation>& annotation) {
    std::shared_ptr<AnnotationView> view;
    if (auto d = delegate()) view = d->mapViewViewForAnnotation(*this, annotation);
    if (!view) {
        static const std::string kStandard = "standard pin";
        view = dequeueReusableAnnotationViewWithIdentifier(kStandard);
        if (!view) view = std::make_shared<PinAnnotationView>(annotation, kStandard);
    }
    view->setAnnotation(annotation);
    view->map_ = this;
    return view;
}

// Deselects the view itself without telling the delegate, detaches it, and queues it only under a
// non-empty identifier; a view without one is just released here.
void MapView::recycle(const std::shared_ptr<AnnotationView>& view) {
    if (view->isSelected()) view->setSelected(false, false);
    view->removeFromSuperview();
    view->map_ = nullptr;
    if (!view->reuseIdentifier().empty()) reuseQueue_[view->reuseIdentifier()].push_back(view);
}

// With the pin's (0, −18) offset, the centre sits 18 points above the point, so the pin's bottom
// touches it.
void MapView::placeView(AnnotationView& view, Point at) const {
    view.setCenter({at.x + view.centerOffset().x, at.y + view.centerOffset().y});
}

// The sight area is the bounds grown by 64 on every side; e.g. 320 × 480 bounds give a 448 × 608
// area from (−64, −64). Views outside it are recycled unless selected, missing ones are made, and
// every shown view is re-centred on each pass.
void MapView::placeAnnotationViews() {
    const Rect sight = bounds().inset({-kSightMargin, -kSightMargin, -kSightMargin, -kSightMargin});
    const auto selected = selected_.lock();
    for (const auto& annotation : annotations_) {
        const Point at = pointInBounds(annotation->coordinate());
        auto it = shownViews_.find(annotation.get());
        if (!sight.contains(at) && annotation != selected) {
            if (it != shownViews_.end()) {
                auto view = it->second;
                shownViews_.erase(it);
                recycle(view);
            }
            continue;
        }
        if (it == shownViews_.end()) {
            auto view = makeView(annotation);
            it = shownViews_.emplace(annotation.get(), view).first;
            // Later annotations above earlier ones, and the selected one above all.
            if (selected && annotation != selected) {
                if (auto top = viewForAnnotation(*selected)) {
                    insertSubviewBelow(view, *top);
                } else {
                    addSubview(view);
                }
            } else {
                addSubview(view);
            }
        }
        placeView(*it->second, at);
    }
    ground_->setNeedsDisplay();
}

// Takes the bounding box on the fixed-scale plane; nulls are skipped, and an all-null list leaves
// the box inverted and returns.
void MapView::showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated) {
    if (annotations.empty()) return;
    MapPoint low{1e300, 1e300};
    MapPoint high{-1e300, -1e300};
    for (const auto& annotation : annotations) {
        if (!annotation) continue;
        const MapPoint p = mapPointForCoordinate(annotation->coordinate());
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
    }
    if (low.x > high.x) return;
    const double width = std::max(1.0, bounds().width() - 2 * kFitMargin);
    const double height = std::max(1.0, bounds().height() - 2 * kFitMargin);
    // At zoom z a span of s fixed-scale points is s × 2^(z − 20) points on screen.
    double zoom = kMaxZoom;
    const double spanX = high.x - low.x;
    const double spanY = high.y - low.y;
    // Each axis picks the zoom at which its span fills the room, and the tighter axis wins. E.g. a
    // 100,000-point span in 280 points gives 20 + log2(0.0028) ≈ 11.52. A zero span leaves the
    // zoom at 19.
    if (spanX > 0) zoom = std::min(zoom, 20 + std::log2(width / spanX));
    if (spanY > 0) zoom = std::min(zoom, 20 + std::log2(height / spanY));
    zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    // The centre is the box's midpoint on the Mercator plane, not the mean of the latitudes.
    const Coordinate centre = unproject({(low.x + high.x) / 2, (low.y + high.y) / 2}, kFixedWorldSize);
    const bool moves = !(centre == center_) || zoom != zoom_;
    center_ = centre;
    zoom_ = zoom;
    // Centre and zoom are set directly, so a fit that changes nothing neither re-places the views
    // nor reports.
    if (moves) changed(animated);
}

// Ignores null and annotations not on the map. Selecting the current one again rebuilds its
// callout but tells the delegate nothing.
void MapView::selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    if (!annotation || std::find(annotations_.begin(), annotations_.end(), annotation) == annotations_.end()) return;
    auto previous = selected_.lock();
    if (previous && previous != annotation) deselectAnnotation(previous, animated);
    // Set before placing, so an out-of-sight annotation still gets a view.
    selected_ = annotation;
    placeAnnotationViews();  // a selected annotation keeps its view even out of sight
    auto view = viewForAnnotation(*annotation);
    if (!view) return;
    bringSubviewToFront(*view);
    view->setSelected(true, animated);
    if (previous != annotation) {
        if (auto d = delegate()) d->mapViewDidSelectAnnotationView(*this, *view);
    }
}

// Acts only on the current selection. The delegate is told only when a view is shown, and the
// views are re-placed so an out-of-sight one now gets recycled.
void MapView::deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated) {
    if (!annotation || selected_.lock() != annotation) return;
    selected_.reset();
    if (auto view = viewForAnnotation(*annotation)) {
        view->setSelected(false, animated);
        if (auto d = delegate()) d->mapViewDidDeselectAnnotationView(*this, *view);
    }
    placeAnnotationViews();
}

bool MapView::tapAnnotation(const std::shared_ptr<Annotation>& annotation) {
    auto view = annotation ? viewForAnnotation(*annotation) : nullptr;
    if (!view) return false;
    annotationViewTapped(*view);
    return true;
}

// A tap on a disabled view deselects whatever is selected, not only this view's annotation.
void MapView::annotationViewTapped(AnnotationView& view) {
    if (!view.isEnabled()) {
        if (auto selected = selected_.lock()) deselectAnnotation(selected, true);
        return;
    }
    selectAnnotation(view.annotation(), true);
}

// Turning it on makes a fresh manager and relay each time; the map keeps the relay alive while the
// manager uses it. Turning it off also forgets the last location, so the dot and the outline's
// "you" go away.
void MapView::setShowsUserLocation(bool shows) {
    if (shows == showsUserLocation_) return;
    showsUserLocation_ = shows;
    if (shows) {
        locationRelay_ = std::make_shared<LocationRelay>(*this);
        locationManager_ = std::make_shared<platform::LocationManager>();
        locationManager_->setDelegate(locationRelay_);
        locationManager_->startUpdatingLocation();
    } else {
        if (locationManager_) locationManager_->stopUpdatingLocation();
        locationManager_.reset();
        locationRelay_.reset();
        userLocation_.reset();
    }
    ground_->setNeedsDisplay();
}

// Only a fix is kept; failedToLocate forwards the error and leaves the last location.
void MapView::located(const platform::Location& location) {
    userLocation_ = location;
    ground_->setNeedsDisplay();
    if (auto d = delegate()) d->mapViewDidUpdateUserLocation(*this, location);
}

void MapView::failedToLocate(const platform::LocationError& error) {
    if (auto d = delegate()) d->mapViewDidFailToLocateUserWithError(*this, error);
}

// Stored by copy; overlays draw in the order added, later over earlier.
void MapView::addOverlay(const Polygon& polygon) {
    overlays_.push_back(polygon);
    ground_->setNeedsDisplay();
}

void MapView::removeOverlays() {
    overlays_.clear();
    ground_->setNeedsDisplay();
}

std::optional<PolygonStyle> MapView::styleForOverlay(std::size_t index) const {
    if (index >= overlays_.size()) return std::nullopt;
    auto d = delegate();
    // Out-of-range indices and a missing delegate give none. The const_cast is there because the
    // delegate call takes a non-const map.
    return d ? d->mapViewStyleForPolygon(const_cast<MapView&>(*this), overlays_[index]) : std::nullopt;
}

// Unlike setCenterCoordinate, it has no equality check: the change is always reported, without
// animation.
void MapView::dragTo(Coordinate coordinate) {
    center_ = coordinate;
    center_.latitude = std::clamp(center_.latitude, -kMaxLatitude, kMaxLatitude);
    changed(false);
}

// The ground follows the bounds, and views are re-placed because the bounds' middle has moved.
void MapView::setFrame(const Rect& frame) {
    View::setFrame(frame);
    if (ground_) ground_->setFrame(bounds());
    placeAnnotationViews();
}

void MapView::layoutSubviews() {
    ground_->setFrame(bounds());
    ground_->setNeedsDisplay();
    placeAnnotationViews();
}

// Records where the finger is in the map's coordinates; nothing has moved yet.
void MapView::touchesBegan(const Touch& touch) {
    dragLast_ = touch.locationIn(this);
    dragMoved_ = false;
}

// The map follows the finger: moving it 10 points right centres the coordinate 10 points left of
// the middle, so the content shifts right. Moves without a start, or of zero length, are ignored,
// and nothing is reported during the drag.
void MapView::touchesMoved(const Touch& touch) {
    if (!dragLast_) return;
    const Point now = touch.locationIn(this);
    const Point delta = now - *dragLast_;
    dragLast_ = now;
    if (delta.x == 0 && delta.y == 0) return;
    const Rect b = bounds();
    center_ = coordinateAtPointInBounds({b.midX() - delta.x, b.midY() - delta.y});
    dragMoved_ = true;
    placeAnnotationViews();
    ground_->setNeedsDisplay();
}

// The last movement is applied before the drag ends; a touch that never moved is a tap on the
// ground, and it deselects.
void MapView::touchesEnded(const Touch& touch) {
    touchesMoved(touch);
    const bool moved = dragMoved_;
    dragLast_.reset();
    dragMoved_ = false;
    if (moved) {
        // The drag already moved the map; the change is reported once, now that it has ended.
        scheduleReport(false);
    } else if (auto selected = selected_.lock()) {
        deselectAnnotation(selected, true);
    }
}

// The map stays where the drag left it, and no report is scheduled.
void MapView::touchesCancelled(const Touch&) {
    dragLast_.reset();
    dragMoved_ = false;
}

}  // namespace mulan::ui
