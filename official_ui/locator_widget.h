// A small drawing of where a point lies: the areas of use of the operations between the two
// systems, the cells of the chosen grid that hold data, and the point.
#pragma once

#include "official/grid_coverage.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <optional>
#include <vector>

namespace geodatum {

class TLocatorWidget final : public QWidget {
    Q_OBJECT

public:
    explicit TLocatorWidget(QWidget* parent = nullptr);

    // An operation's area of use: its bounding box in degrees (west, south, east, north).
    struct TArea {
        double West;
        double South;
        double East;
        double North;
        bool Used; // the operation that converted the point
    };
    void SetAreas(std::vector<TArea> areas);
    // The grid drawn, or none.
    void SetCoverage(const std::optional<TGridCoverage>& coverage);
    // The point in degrees as Qt draws it, x the longitude and y the latitude, or none.
    void SetPoint(std::optional<QPointF> longitudeLatitude);

    const std::optional<QPointF>& Point() const noexcept { return m_point; }
    const QString& GridName() const noexcept { return m_gridName; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The extent shown, in degrees: x the longitude, y the latitude.
    QRectF Extent() const;

    std::vector<TArea> m_areas;
    QImage m_cells; // one pixel a grid cell, transparent where the grid has no data
    QRectF m_gridBox;
    QString m_gridName;
    std::optional<QPointF> m_point; // x the longitude, y the latitude
};

} // namespace geodatum
