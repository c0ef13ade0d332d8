// The locator drawn with QPainter in a plate carrée of the extent around the areas and the point.
#include "official_ui/locator_widget.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include <algorithm>
#include <cmath>

namespace geodatum {

namespace {

// Brazil and its neighbours: the extent when nothing else is known, and the largest one drawn
// (an area of use may cover the world).
const QRectF BrazilBox(QPointF(-75.0, -35.0), QPointF(-28.0, 6.0));
const QRectF LargestBox(QPointF(-95.0, -60.0), QPointF(-20.0, 20.0));

// A rough sketch of Brazil's border (longitude, latitude), a few dozen vertices for orientation
// only: no computation uses it.
constexpr double BrazilSketch[][2] = {
    {-73.9, -7.4},  {-72.9, -9.4},  {-70.5, -11.0}, {-69.5, -11.0}, {-65.4, -10.0}, {-65.0, -12.5},
    {-61.0, -13.5}, {-60.2, -15.1}, {-58.2, -16.3}, {-57.7, -19.0}, {-58.1, -20.2}, {-55.8, -22.3},
    {-54.6, -25.6}, {-53.8, -27.1}, {-57.6, -30.2}, {-53.4, -33.7}, {-52.1, -32.2}, {-50.7, -30.5},
    {-48.6, -28.0}, {-48.4, -25.9}, {-46.6, -24.0}, {-44.2, -23.0}, {-41.0, -22.0}, {-40.0, -19.8},
    {-39.2, -17.7}, {-39.0, -13.5}, {-37.2, -11.0}, {-35.2, -9.0},  {-34.8, -7.1},  {-35.5, -5.1},
    {-37.5, -4.6},  {-39.0, -3.3},  {-41.5, -2.9},  {-44.4, -2.4},  {-48.5, -1.2},  {-50.0, 0.0},
    {-50.9, 2.0},   {-51.6, 4.2},   {-54.0, 2.2},   {-56.5, 2.0},   {-58.6, 1.3},   {-60.0, 5.2},
    {-61.3, 4.5},   {-64.0, 4.1},   {-64.7, 2.0},   {-67.1, 1.2},   {-69.8, 1.7},   {-69.4, -1.1},
    {-70.0, -4.2},  {-72.9, -5.1},
};

QRectF BoxOf(double west, double south, double east, double north) {
    return QRectF(QPointF(west, south), QPointF(east, north)).normalized();
}

} // namespace

TLocatorWidget::TLocatorWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(160, 140);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QSize TLocatorWidget::sizeHint() const {
    return {220, 200};
}

void TLocatorWidget::SetAreas(std::vector<TArea> areas) {
    m_areas = std::move(areas);
    update();
}

void TLocatorWidget::SetCoverage(const std::optional<TGridCoverage>& coverage) {
    if (!coverage) {
        m_cells = {};
        m_gridName.clear();
        update();
        return;
    }
    m_gridName = QString::fromStdString(coverage->Name);
    m_gridBox = BoxOf(coverage->West, coverage->South, coverage->East, coverage->North);
    m_cells = QImage(coverage->Columns, coverage->Rows, QImage::Format_ARGB32);
    const QRgb filled = qRgba(70, 140, 90, 150);
    for (int row = 0; row < coverage->Rows; ++row) {
        for (int column = 0; column < coverage->Columns; ++column) {
            m_cells.setPixel(column, row,
                             coverage->Covers(column, row) ? filled : qRgba(0, 0, 0, 0));
        }
    }
    update();
}

void TLocatorWidget::SetPoint(std::optional<QPointF> longitudeLatitude) {
    m_point = longitudeLatitude;
    update();
}

QRectF TLocatorWidget::Extent() const {
    QRectF extent = BrazilBox;
    for (const TArea& area : m_areas) {
        extent = extent.united(BoxOf(area.West, area.South, area.East, area.North));
    }
    if (!m_cells.isNull()) {
        extent = extent.united(m_gridBox);
    }
    extent = extent.intersected(LargestBox);
    if (m_point) {
        extent = extent.united(QRectF(*m_point - QPointF(2.0, 2.0), QSizeF(4.0, 4.0)));
    }
    return extent;
}

void TLocatorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(rect()).adjusted(4.0, 4.0, -4.0, -4.0);
    painter.fillRect(rect(), palette().base());
    const QRectF extent = Extent();
    // One scale on both axes, the extent centred.
    const double scale = std::min(frame.width() / extent.width(), frame.height() / extent.height());
    const QPointF origin(frame.center().x() - extent.center().x() * scale,
                         frame.center().y() + extent.center().y() * scale);
    const auto toScreen = [&](double longitude, double latitude) {
        return QPointF(origin.x() + longitude * scale, origin.y() - latitude * scale);
    };
    const auto screenBox = [&](const QRectF& box) {
        return QRectF(toScreen(box.left(), box.bottom()), toScreen(box.right(), box.top()))
            .normalized();
    };

    if (!m_cells.isNull()) {
        painter.drawImage(screenBox(m_gridBox), m_cells);
        painter.setPen(QPen(QColor(40, 110, 60), 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(screenBox(m_gridBox));
    }
    QPolygonF border;
    for (const auto& vertex : BrazilSketch) {
        border << toScreen(vertex[0], vertex[1]);
    }
    painter.setPen(QPen(palette().color(QPalette::Text), 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolygon(border);
    for (const TArea& area : m_areas) {
        QPen pen(area.Used ? QColor(20, 80, 200) : palette().color(QPalette::Mid),
                 area.Used ? 2.0 : 1.0);
        pen.setStyle(area.Used ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(screenBox(BoxOf(area.West, area.South, area.East, area.North)));
    }
    if (m_point && std::isfinite(m_point->x()) && std::isfinite(m_point->y())) {
        const QPointF at = toScreen(m_point->x(), m_point->y());
        painter.setPen(QPen(QColor(200, 30, 30), 2.0));
        painter.drawLine(at - QPointF(6.0, 0.0), at + QPointF(6.0, 0.0));
        painter.drawLine(at - QPointF(0.0, 6.0), at + QPointF(0.0, 6.0));
        painter.drawEllipse(at, 3.0, 3.0);
    }
    if (!m_gridName.isEmpty()) {
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(frame, Qt::AlignBottom | Qt::AlignLeft, m_gridName);
    }
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace geodatum
