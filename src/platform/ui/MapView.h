#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/outside/Location.h"
#include "platform/ui/Drawing.h"
#include "platform/ui/View.h"

namespace mulan::ui {

using platform::Coordinate;

// A point of the flat map plane (Web Mercator), in points of a world drawn at a fixed scale.
struct MapPoint {
    double x = 0;
    double y = 0;
};

// Something shown on a map at a coordinate, with a title.
class Annotation {
public:
    virtual ~Annotation() = default;
    virtual Coordinate coordinate() const = 0;
    virtual std::string title() const { return {}; }
    virtual std::string subtitle() const { return {}; }
};

// The map's plain annotation: a coordinate, a title and a text `index` by which a screen finds the record behind it
// (none until set).
class PointAnnotation : public Annotation {
public:
    PointAnnotation() = default;
    explicit PointAnnotation(Coordinate at, std::string title_ = {}) : position(at), titleText(std::move(title_)) {}
    Coordinate coordinate() const override { return position; }
    std::string title() const override { return titleText; }
    std::string subtitle() const override { return subtitleText; }

    Coordinate position;
    std::string titleText;
    std::string subtitleText;
    std::optional<std::string> index;
};

class MapView;

// The view of one annotation, centred (plus `centerOffset`) on the annotation's point of the map. Without a look of
// its own (no image, no subviews) it draws the map's standard pin. A tap selects it while it is enabled; with
// `canShowCallout` the selected view shows the map's own callout with the annotation's title.
class AnnotationView : public View {
public:
    static constexpr double kStandardPinWidth = 24;
    static constexpr double kStandardPinHeight = 36;

    AnnotationView(std::shared_ptr<Annotation> annotation, std::string reuseIdentifier);
    ~AnnotationView() override;
    std::string className() const override { return "AnnotationView"; }
    // `index=N "title"` for the outline.
    std::string outlineDescription() const override;

    const std::shared_ptr<Annotation>& annotation() const { return annotation_; }
    void setAnnotation(std::shared_ptr<Annotation> annotation) { annotation_ = std::move(annotation); }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool canShowCallout() const { return canShowCallout_; }
    void setCanShowCallout(bool can);
    bool isDraggable() const { return draggable_; }
    void setDraggable(bool draggable) { draggable_ = draggable; }
    Point centerOffset() const { return centerOffset_; }
    void setCenterOffset(Point offset) { centerOffset_ = offset; }
    Point calloutOffset() const { return calloutOffset_; }
    void setCalloutOffset(Point offset) { calloutOffset_ = offset; }

    bool isSelected() const { return selected_; }
    // Records the state and shows or hides the map's own callout; pins of the client add their own look first.
    virtual void setSelected(bool selected, bool animated);
    void setSelected(bool selected) { setSelected(selected, false); }

    // A disabled view takes no touches: they reach the map under it.
    std::shared_ptr<View> hitTest(Point point) override;
    // A pin keeps its touches: a finger on it selects it and never drags the map.
    void touchesBegan(const Touch&) override {}
    void touchesMoved(const Touch&) override {}
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch&) override {}

    // Called by the map when it hands the view out again.
    virtual void prepareForReuse() {}
    // Whether the view shows the map's standard pin (nothing of its own was given).
    bool showsStandardPin() const;

private:
    friend class MapView;
    std::shared_ptr<Annotation> annotation_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> standardCallout_;
    MapView* map_ = nullptr;  // the map that shows it, cleared when it leaves
    Point centerOffset_;
    Point calloutOffset_;
    bool enabled_ = true;
    bool canShowCallout_ = false;
    bool draggable_ = false;
    bool selected_ = false;
};

// A closed area drawn over the map.
struct Polygon {
    std::vector<Coordinate> coordinates;
};


// How a delegate wants a polygon drawn.
struct PolygonStyle {
    Color strokeColor = Color::rgb(0, 0, 255);
    Color fillColor = Color::clear();
    double lineWidth = 1;
    LineJoin lineJoin = LineJoin::Round;
};

// What a map asks of the screen that shows it, and what it tells. Every call is optional.
class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // The view of an annotation; none: the map's standard pin.
    virtual std::shared_ptr<AnnotationView> mapViewViewForAnnotation(MapView&, const std::shared_ptr<Annotation>&) {
        return nullptr;
    }
    // After every change of the centre or zoom: once, after its animation or on the next turn of the run loop.
    virtual void mapViewRegionDidChangeAnimated(MapView&, bool animated) { (void)animated; }
    virtual void mapViewDidSelectAnnotationView(MapView&, AnnotationView&) {}
    virtual void mapViewDidDeselectAnnotationView(MapView&, AnnotationView&) {}
    virtual void mapViewDidUpdateUserLocation(MapView&, const platform::Location&) {}
    virtual void mapViewDidFailToLocateUserWithError(MapView&, const platform::LocationError&) {}
    virtual std::optional<PolygonStyle> mapViewStyleForPolygon(MapView&, const Polygon&) { return std::nullopt; }
};

// A map on the Web Mercator plane, 256 points a tile, zoom 3 to 19. The screen sets its centre and zoom, adds
// annotations (their views are asked of the delegate when they come into sight and go to a reuse queue when they
// leave it), polygon overlays and the user's own position (its own location manager; a blue dot). A drag moves it,
// a tap on a pin selects the pin and a tap on the ground deselects it. Main thread only.
class MapView : public View {
public:
    static constexpr double kTileSize = 256;
    static constexpr double kMinZoom = 3;
    static constexpr double kMaxZoom = 19;
    static constexpr double kAnimationSeconds = 0.25;
    static constexpr double kFitMargin = 20;

    explicit MapView(const Rect& frame = {});
    ~MapView() override;
    std::string className() const override { return "MapView"; }
    // `centre=LAT,LON zoom=Z you=LAT,LON overlays=N`.
    std::string outlineDescription() const override;

    void setDelegate(std::weak_ptr<MapViewDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<MapViewDelegate> delegate() const { return delegate_.lock(); }

    // Centre and zoom; each change is reported to the delegate once, never inside the call.
    Coordinate centerCoordinate() const { return center_; }
    void setCenterCoordinate(Coordinate center, bool animated);
    double zoomLevel() const { return zoom_; }
    void setZoomLevel(double zoom, bool animated);
    bool isZoomEnabled() const { return zoomEnabled_; }
    void setZoomEnabled(bool enabled) { zoomEnabled_ = enabled; }
    bool showsScale() const { return showsScale_; }
    void setShowsScale(bool shows) { showsScale_ = shows; }
    bool showsCompass() const { return showsCompass_; }
    void setShowsCompass(bool shows) { showsCompass_ = shows; }

    // Between coordinates and points of a view (null: the window), at the current centre and zoom.
    Point convertCoordinateToPoint(Coordinate coordinate, const View* view) const;
    Coordinate convertPointToCoordinate(Point point, const View* view) const;
    // The coordinates of the visible region's corners: top left and bottom right.
    Coordinate northWestCorner() const;
    Coordinate southEastCorner() const;
    // The fixed-scale projection (a world of 256 × 2^20 points), for tests on the flat plane.
    static MapPoint mapPointForCoordinate(Coordinate coordinate);

    // Annotations, in the order they were added.
    void addAnnotation(const std::shared_ptr<Annotation>& annotation);
    void addAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    void removeAnnotation(const std::shared_ptr<Annotation>& annotation);
    void removeAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations);
    const std::vector<std::shared_ptr<Annotation>>& annotations() const { return annotations_; }
    // The view shown for the annotation now; null while it is out of sight.
    std::shared_ptr<AnnotationView> viewForAnnotation(const Annotation& annotation) const;
    // An idle view put aside under that identifier, else null.
    std::shared_ptr<AnnotationView> dequeueReusableAnnotationViewWithIdentifier(const std::string& identifier);
    // Centres and zooms so that every annotation lies at least 20 points inside the map.
    void showAnnotations(const std::vector<std::shared_ptr<Annotation>>& annotations, bool animated);

    // Selection: one annotation at a time.
    void selectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
    void deselectAnnotation(const std::shared_ptr<Annotation>& annotation, bool animated);
    std::shared_ptr<Annotation> selectedAnnotation() const { return selected_.lock(); }
    // What a tap on the annotation's view does: selects it when it is enabled. False when it has no view now.
    bool tapAnnotation(const std::shared_ptr<Annotation>& annotation);

    // The user's own position, located by the map's own location manager while shown.
    bool showsUserLocation() const { return showsUserLocation_; }
    void setShowsUserLocation(bool shows);
    const std::optional<platform::Location>& userLocation() const { return userLocation_; }

    // Overlays.
    void addOverlay(const Polygon& polygon);
    void removeOverlays();
    const std::vector<Polygon>& overlays() const { return overlays_; }
    std::optional<PolygonStyle> styleForOverlay(std::size_t index) const;

    // Moves the map so that the coordinate comes to its centre, as a drag does (reported once, not animated).
    void dragTo(Coordinate coordinate);

    void setFrame(const Rect& frame) override;
    void layoutSubviews() override;
    void touchesBegan(const Touch& touch) override;
    void touchesMoved(const Touch& touch) override;
    void touchesEnded(const Touch& touch) override;
    void touchesCancelled(const Touch& touch) override;

    // How many region reports are still to come.
    std::size_t pendingRegionReports() const { return pendingReports_; }

private:
    friend class AnnotationView;
    class LocationRelay;

    double worldSize() const;
    MapPoint worldPoint(Coordinate coordinate) const;
    Coordinate coordinateAtWorldPoint(MapPoint point) const;
    Point pointInBounds(Coordinate coordinate) const;
    Coordinate coordinateAtPointInBounds(Point point) const;
    void changed(bool animated);
    void scheduleReport(bool animated);
    void reportRegionChange(bool animated);
    void placeAnnotationViews();
    void placeView(AnnotationView& view, Point at) const;
    void recycle(const std::shared_ptr<AnnotationView>& view);
    std::shared_ptr<AnnotationView> makeView(const std::shared_ptr<Annotation>& annotation);
    void annotationViewTapped(AnnotationView& view);
    void located(const platform::Location& location);
    void failedToLocate(const platform::LocationError& error);

    std::weak_ptr<MapViewDelegate> delegate_;
    Coordinate center_;
    double zoom_ = kMinZoom;
    std::vector<std::shared_ptr<Annotation>> annotations_;
    std::map<const Annotation*, std::shared_ptr<AnnotationView>> shownViews_;
    std::map<std::string, std::vector<std::shared_ptr<AnnotationView>>> reuseQueue_;
    std::weak_ptr<Annotation> selected_;
    std::vector<Polygon> overlays_;
    std::shared_ptr<DrawingView> ground_;
    std::shared_ptr<View> pinLayer_;
    std::shared_ptr<platform::LocationManager> locationManager_;
    std::shared_ptr<LocationRelay> locationRelay_;
    std::optional<platform::Location> userLocation_;
    std::size_t pendingReports_ = 0;
    std::optional<Point> dragLast_;
    bool dragMoved_ = false;
    bool showsUserLocation_ = false;
    bool zoomEnabled_ = true;
    bool showsScale_ = true;
    bool showsCompass_ = true;
};

}  // namespace mulan::ui
