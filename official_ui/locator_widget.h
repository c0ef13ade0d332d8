// A small map of where a point lies: the areas of use of the operations between the two systems,
// the cells of the chosen grid that hold data, the point, Brazil's outline and a graticule, with
// a legend and a caption naming the area of the operation used.
#pragma once

#include "official/grid_coverage.h"

#include <QImage>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <vector>

namespace geodatum {

// Brazil's outline (longitude, latitude in degrees, the ring closed) from the resource
// :/outline/brazil_outline.txt (official_ui/outline/, Natural Earth 1:110m, public domain); empty
// when the resource is missing or a line of it is not two numbers.
const QPolygonF& BrazilOutline();

class TLocatorWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TLocatorWidget(QWidget* parent = nullptr);

    // An operation's area of use: its bounding box in degrees and its description.
    struct TArea {
        double West;
        double South;
        double East;
        double North;
        bool Used;    // the operation that converted the point
        QString Name; // PROJ's description of the area ("Brazil - onshore and offshore. ...")
    };
    void SetAreas(std::vector<TArea> areas);
    // The grid drawn, or none.
    void SetCoverage(const std::optional<TGridCoverage>& coverage);
    // The point in degrees as Qt draws it, x the longitude and y the latitude, or none; converted
    // whether an operation converted it (when none of the areas is marked Used, the operation
    // was a conversion, which has no area drawn).
    void SetPoint(std::optional<QPointF> longitudeLatitude, bool converted);

    const std::optional<QPointF>& Point() const noexcept { return m_point; }
    // Whether the point's symbol lies whole inside the map at the widget's present size.
    bool PointDrawnWhole() const;
    // The grid file's name, shown in the tooltip; empty when no grid is drawn.
    const QString& GridName() const noexcept { return m_gridName; }
    // The caption under the map: the area of use of the operation that converted the point,
    // that a conversion without change of datum did, that no operation converted it, or what the
    // areas drawn are; empty with no point and no area.
    QString Caption() const;
    // The legend's entries in the order shown, one for each kind of thing drawn.
    QStringList LegendTexts() const;
    // The graticule's labels at the widget's present size, longitudes then latitudes, west to
    // east and north to south ("50°W", "20°S", "0°").
    QStringList GraticuleLabels() const;

    QSize sizeHint() const override;

    // What a legend entry's symbol stands for.
    enum class TSymbol { UsedArea, OtherAreas, Cells, Point };

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct TLegendEntry {
        TSymbol Symbol;
        QString Text;
    };
    struct TLayout;
    struct TLabel {
        QPointF At; // the text's baseline start
        QString Text;
    };

    // The extent shown, in degrees: x the longitude, y the latitude.
    QRectF Extent() const;
    std::vector<TLegendEntry> Legend() const;
    TLayout Layout() const;
    QRectF PointBox(const TLayout& layout) const; // the point's symbol; m_point set
    std::vector<TLabel> Labels(const TLayout& layout) const;
    QString DegreeText(double degrees, bool latitude) const;
    void UpdateToolTip();

    std::vector<TArea> m_areas;
    QImage m_cells; // one pixel a grid cell, transparent where the grid has no data
    QRectF m_gridBox;
    QString m_gridName;
    std::optional<QPointF> m_point; // x the longitude, y the latitude
    bool m_converted = false;
};

} // namespace geodatum
