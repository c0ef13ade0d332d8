// The locator drawn with QPainter in a plate carrée of the extent around the areas and the point:
// the map on the left with its graticule, the legend on its right, the caption below both.
#include "official_ui/locator_widget.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <array>
#include <cmath>

namespace geodatum {

namespace {

// Brazil and its neighbours: the extent when nothing else is known, and the largest one drawn
// (an area of use may cover the world).
const QRectF BrazilBox(QPointF(-75.0, -35.0), QPointF(-28.0, 6.0));
const QRectF LargestBox(QPointF(-95.0, -60.0), QPointF(-20.0, 20.0));

// The graticule's spacings in degrees, the finest first; the finest whose lines lie at least
// MinimumLineGap pixels apart is drawn, so that a label fits between two lines.
constexpr std::array<double, 8> GraticuleSteps = {1.0, 2.0, 5.0, 10.0, 15.0, 20.0, 30.0, 45.0};
constexpr double MinimumLineGap = 42.0;

constexpr double Margin = 4.0;     // pixels around the map, the legend and the caption
constexpr double PointSize = 12.0; // the point's symbol on the map, pixels
// Around the point, a share of the extent's larger side: at any map size the locator is drawn
// (100 pixels or more) its symbol stays whole inside the map, whatever the areas around it.
constexpr double PointRoom = 0.08;
constexpr double SymbolWidth = 18.0; // a legend entry's symbol
constexpr int CaptionLines = 2;

const QColor UsedAreaColour(20, 80, 200);
const QColor CellColour(70, 140, 90, 150);
const QColor CellEdgeColour(40, 110, 60);
const QColor PointColour(200, 30, 30);

QRectF BoxOf(double west, double south, double east, double north) {
    return QRectF(QPointF(west, south), QPointF(east, north)).normalized();
}

// The outline read from its resource: "longitude latitude" lines under '#' comments.
QPolygonF ReadOutline() {
    QFile file(QStringLiteral(":/outline/brazil_outline.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    QPolygonF outline;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) {
            continue;
        }
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool longitudeRead = false;
        bool latitudeRead = false;
        const double longitude = fields.size() == 2 ? fields[0].toDouble(&longitudeRead) : 0.0;
        const double latitude = fields.size() == 2 ? fields[1].toDouble(&latitudeRead) : 0.0;
        if (!longitudeRead || !latitudeRead) {
            return {}; // a damaged outline is left out rather than drawn wrong
        }
        outline << QPointF(longitude, latitude);
    }
    return outline;
}

// The labels', the legend's and the caption's font: the widget's a little smaller, whether its
// size is set in points or in pixels.
QFont SmallFont(const QFont& font) {
    QFont small(font);
    if (font.pointSizeF() > 0.0) {
        small.setPointSizeF(font.pointSizeF() * 0.85);
    } else if (font.pixelSize() > 0) {
        small.setPixelSize(std::max(1, font.pixelSize() * 85 / 100));
    }
    return small;
}

// A symbol centred in the box; otherColour is that of the areas not used.
void DrawSymbol(QPainter& painter, const QRectF& box, TLocatorWidget::TSymbol symbol,
                const QColor& otherColour) {
    using TSymbol = TLocatorWidget::TSymbol;
    painter.save();
    if (symbol == TSymbol::Point) {
        const QPointF at = box.center();
        painter.setPen(QPen(PointColour, 2.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawLine(at - QPointF(6.0, 0.0), at + QPointF(6.0, 0.0));
        painter.drawLine(at - QPointF(0.0, 6.0), at + QPointF(0.0, 6.0));
        painter.drawEllipse(at, 3.0, 3.0);
    } else if (symbol == TSymbol::Cells) {
        painter.setPen(QPen(CellEdgeColour, 1.0));
        painter.setBrush(CellColour);
        painter.drawRect(box);
    } else {
        const bool used = symbol == TSymbol::UsedArea;
        QPen pen(used ? UsedAreaColour : otherColour, used ? 2.0 : 1.0);
        pen.setStyle(used ? Qt::SolidLine : Qt::DashLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    painter.restore();
}

// The text in at most CaptionLines lines of the box's width, the last cut with an ellipsis.
void DrawCaption(QPainter& painter, const QRectF& box, const QString& text) {
    const QFontMetricsF metrics(painter.font());
    QString rest = text;
    for (int line = 0; line < CaptionLines && !rest.isEmpty(); ++line) {
        const QPointF baseline(box.left(),
                               box.top() + line * metrics.lineSpacing() + metrics.ascent());
        if (line + 1 == CaptionLines) {
            painter.drawText(baseline, metrics.elidedText(rest, Qt::ElideRight, box.width()));
            return;
        }
        QTextLayout layout(rest, painter.font());
        layout.beginLayout();
        QTextLine first = layout.createLine();
        if (first.isValid()) {
            first.setLineWidth(box.width());
        }
        layout.endLayout();
        const qsizetype length = first.isValid() ? std::max(first.textLength(), 1) : rest.size();
        painter.drawText(baseline, rest.left(length).trimmed());
        rest = rest.mid(length).trimmed();
    }
}

} // namespace

const QPolygonF& BrazilOutline() {
    static const QPolygonF outline = ReadOutline();
    return outline;
}

// Where things go at the widget's size: the map's frame on screen, the degrees it shows, and the
// legend's and the caption's boxes.
struct TLocatorWidget::TLayout {
    QRectF Map;
    QRectF LegendBox;
    QRectF CaptionBox;
    double Scale = 1.0; // pixels per degree, the same on both axes
    QPointF Origin;     // where longitude 0, latitude 0 falls on screen
    double Step = 0.0;  // the graticule's spacing in degrees, 0 for none

    QPointF ToScreen(double longitude, double latitude) const {
        return {Origin.x() + longitude * Scale, Origin.y() - latitude * Scale};
    }
    QRectF ScreenBox(const QRectF& box) const {
        return QRectF(ToScreen(box.left(), box.bottom()), ToScreen(box.right(), box.top()))
            .normalized();
    }
    // The degrees the map's frame shows: x the longitude, y the latitude (top() the south).
    QRectF Shown() const {
        return QRectF(
            QPointF((Map.left() - Origin.x()) / Scale, (Origin.y() - Map.bottom()) / Scale),
            QPointF((Map.right() - Origin.x()) / Scale, (Origin.y() - Map.top()) / Scale));
    }
};

TLocatorWidget::TLocatorWidget(QWidget* parent) : QWidget(parent) {
    setMinimumSize(240, 150);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    UpdateToolTip();
}

QSize TLocatorWidget::sizeHint() const {
    return {340, 210};
}

void TLocatorWidget::SetAreas(std::vector<TArea> areas) {
    m_areas = std::move(areas);
    UpdateToolTip();
    update();
}

void TLocatorWidget::SetCoverage(const std::optional<TGridCoverage>& coverage) {
    if (!coverage) {
        m_cells = {};
        m_gridName.clear();
        UpdateToolTip();
        update();
        return;
    }
    m_gridName = QString::fromStdString(coverage->Name);
    m_gridBox = BoxOf(coverage->West, coverage->South, coverage->East, coverage->North);
    m_cells = QImage(coverage->Columns, coverage->Rows, QImage::Format_ARGB32);
    const QRgb filled = CellColour.rgba();
    for (int row = 0; row < coverage->Rows; ++row) {
        for (int column = 0; column < coverage->Columns; ++column) {
            m_cells.setPixel(column, row,
                             coverage->Covers(column, row) ? filled : qRgba(0, 0, 0, 0));
        }
    }
    UpdateToolTip();
    update();
}

void TLocatorWidget::SetPoint(std::optional<QPointF> longitudeLatitude, bool converted) {
    if (longitudeLatitude &&
        (!std::isfinite(longitudeLatitude->x()) || !std::isfinite(longitudeLatitude->y()))) {
        longitudeLatitude.reset();
    }
    m_point = longitudeLatitude;
    m_converted = converted;
    UpdateToolTip();
    update();
}

QRectF TLocatorWidget::PointBox(const TLayout& layout) const {
    const QPointF at = layout.ToScreen(m_point->x(), m_point->y());
    return {at - QPointF(PointSize / 2.0, PointSize / 2.0), QSizeF(PointSize, PointSize)};
}

bool TLocatorWidget::PointDrawnWhole() const {
    if (!m_point) {
        return false;
    }
    const TLayout layout = Layout();
    return layout.Map.contains(PointBox(layout));
}

QString TLocatorWidget::Caption() const {
    const auto used =
        std::find_if(m_areas.begin(), m_areas.end(), [](const TArea& area) { return area.Used; });
    if (used != m_areas.end()) {
        return tr("Area of use: %1").arg(used->Name);
    }
    if (m_converted) {
        return tr("Same datum: a conversion, exact wherever it computes");
    }
    if (m_point) {
        return tr("No operation converted the point");
    }
    if (m_areas.empty()) {
        return {};
    }
    return tr("The areas of use of the operations between the two systems");
}

std::vector<TLocatorWidget::TLegendEntry> TLocatorWidget::Legend() const {
    const bool anyUsed =
        std::any_of(m_areas.begin(), m_areas.end(), [](const TArea& area) { return area.Used; });
    const bool anyOther =
        std::any_of(m_areas.begin(), m_areas.end(), [](const TArea& area) { return !area.Used; });
    std::vector<TLegendEntry> entries;
    if (anyUsed) {
        entries.push_back({TSymbol::UsedArea, tr("Operation's area")});
    }
    if (anyOther) {
        entries.push_back({TSymbol::OtherAreas,
                           anyUsed ? tr("Other operations' areas") : tr("Operations' areas")});
    }
    if (!m_cells.isNull()) {
        entries.push_back({TSymbol::Cells, tr("Grid cells with data")});
    }
    if (m_point) {
        entries.push_back({TSymbol::Point, tr("Point")});
    }
    return entries;
}

QStringList TLocatorWidget::LegendTexts() const {
    QStringList texts;
    for (const TLegendEntry& entry : Legend()) {
        texts << entry.Text;
    }
    return texts;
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
        const double room = std::max(2.0, PointRoom * std::max(extent.width(), extent.height()));
        extent =
            extent.united(QRectF(*m_point - QPointF(room, room), QSizeF(2.0 * room, 2.0 * room)));
    }
    return extent;
}

TLocatorWidget::TLayout TLocatorWidget::Layout() const {
    TLayout layout;
    const QFontMetricsF small(SmallFont(font()));
    const QRectF inner = QRectF(rect()).adjusted(Margin, Margin, -Margin, -Margin);
    layout.CaptionBox = QRectF(inner.left(), inner.bottom() - CaptionLines * small.lineSpacing(),
                               inner.width(), CaptionLines * small.lineSpacing());
    // The map as wide as the extent at the height's scale, the legend in the width left over;
    // when both do not fit, the legend's texts are cut, but the map keeps at least half.
    const double mapBottom = layout.CaptionBox.top() - Margin;
    const double mapHeight = std::max(0.0, mapBottom - inner.top());
    const QRectF extent = Extent();
    double legendWidth = 0.0;
    for (const TLegendEntry& entry : Legend()) {
        legendWidth =
            std::max(legendWidth, SymbolWidth + Margin + small.horizontalAdvance(entry.Text));
    }
    const double natural = mapHeight * extent.width() / extent.height();
    const double mapWidth =
        std::max(std::min(natural, inner.width() - legendWidth - Margin), inner.width() / 2.0);
    layout.Map = QRectF(inner.left(), inner.top(), mapWidth, mapHeight);
    layout.LegendBox = QRectF(QPointF(layout.Map.right() + Margin, inner.top()),
                              QPointF(inner.right(), mapBottom));
    if (layout.Map.width() < 1.0 || layout.Map.height() < 1.0) {
        return layout;
    }
    // One scale on both axes, the extent centred.
    layout.Scale =
        std::min(layout.Map.width() / extent.width(), layout.Map.height() / extent.height());
    layout.Origin = QPointF(layout.Map.center().x() - extent.center().x() * layout.Scale,
                            layout.Map.center().y() + extent.center().y() * layout.Scale);
    for (const double step : GraticuleSteps) {
        if (step * layout.Scale >= MinimumLineGap) {
            layout.Step = step;
            break;
        }
    }
    return layout;
}

QString TLocatorWidget::DegreeText(double degrees, bool latitude) const {
    const long whole = std::lround(std::abs(degrees));
    const QString number = QString::number(whole);
    if (whole == 0) {
        return QString::fromUtf8("0°");
    }
    if (latitude) {
        return degrees < 0.0 ? tr("%1°S").arg(number) : tr("%1°N").arg(number);
    }
    return degrees < 0.0 ? tr("%1°W").arg(number) : tr("%1°E").arg(number);
}

// Longitudes along the map's top edge, latitudes along its left edge under them, each label
// inside the frame and clear of the one before.
std::vector<TLocatorWidget::TLabel> TLocatorWidget::Labels(const TLayout& layout) const {
    std::vector<TLabel> labels;
    if (layout.Step <= 0.0) {
        return labels;
    }
    const QFontMetricsF metrics(SmallFont(font()));
    const QRectF shown = layout.Shown();
    const double top = layout.Map.top() + 1.0;
    double nextFree = layout.Map.left();
    for (double longitude = std::ceil(shown.left() / layout.Step) * layout.Step;
         longitude <= shown.right() && longitude <= 180.0; longitude += layout.Step) {
        if (longitude < -180.0) {
            continue;
        }
        const QString text = DegreeText(longitude, false);
        const double width = metrics.horizontalAdvance(text);
        const double x = layout.ToScreen(longitude, 0.0).x() + 2.0;
        if (x >= nextFree && x + width <= layout.Map.right()) {
            labels.push_back({QPointF(x, top + metrics.ascent()), text});
            nextFree = x + width + Margin;
        }
    }
    const double belowTopRow = top + metrics.lineSpacing();
    for (double latitude = std::floor(shown.bottom() / layout.Step) * layout.Step;
         latitude >= shown.top() && latitude >= -90.0; latitude -= layout.Step) {
        if (latitude > 90.0) {
            continue;
        }
        const double y = layout.ToScreen(0.0, latitude).y() - 2.0;
        if (y - metrics.ascent() >= belowTopRow && y + metrics.descent() <= layout.Map.bottom()) {
            labels.push_back({QPointF(layout.Map.left() + 2.0, y), DegreeText(latitude, true)});
        }
    }
    return labels;
}

QStringList TLocatorWidget::GraticuleLabels() const {
    QStringList texts;
    for (const TLabel& label : Labels(Layout())) {
        texts << label.Text;
    }
    return texts;
}

void TLocatorWidget::UpdateToolTip() {
    QStringList lines;
    if (const QString caption = Caption(); !caption.isEmpty()) {
        lines << caption;
    }
    if (!m_gridName.isEmpty()) {
        lines << tr("Grid: %1").arg(m_gridName);
    }
    lines << tr("For orientation only: the areas are PROJ's bounding boxes of the operations, "
                "the outline of Brazil is Natural Earth's at 1:110 million.");
    setToolTip(lines.join(QLatin1Char('\n')));
}

void TLocatorWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), palette().window());
    const TLayout layout = Layout();
    if (layout.Map.width() < 1.0 || layout.Map.height() < 1.0) {
        return;
    }
    const QColor text = palette().color(QPalette::Text);
    const QColor mid = palette().color(QPalette::Mid);
    // The other operations' areas in the text's colour, lighter than the outline but clearer
    // than the frame.
    QColor other = text;
    other.setAlpha(150);
    QColor faint = palette().color(QPalette::Text);
    faint.setAlpha(40);

    painter.fillRect(layout.Map, palette().base());
    painter.save();
    painter.setClipRect(layout.Map);
    if (!m_cells.isNull()) {
        painter.drawImage(layout.ScreenBox(m_gridBox), m_cells);
        painter.setPen(QPen(CellEdgeColour, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(layout.ScreenBox(m_gridBox));
    }
    if (layout.Step > 0.0) {
        const QRectF shown = layout.Shown();
        painter.setPen(QPen(faint, 0.0));
        for (double longitude = std::ceil(shown.left() / layout.Step) * layout.Step;
             longitude <= shown.right(); longitude += layout.Step) {
            const double x = layout.ToScreen(longitude, 0.0).x();
            painter.drawLine(QPointF(x, layout.Map.top()), QPointF(x, layout.Map.bottom()));
        }
        for (double latitude = std::ceil(shown.top() / layout.Step) * layout.Step;
             latitude <= shown.bottom(); latitude += layout.Step) {
            const double y = layout.ToScreen(0.0, latitude).y();
            painter.drawLine(QPointF(layout.Map.left(), y), QPointF(layout.Map.right(), y));
        }
    }
    QPolygonF outline;
    for (const QPointF& vertex : BrazilOutline()) {
        outline << layout.ToScreen(vertex.x(), vertex.y());
    }
    painter.setPen(QPen(text, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawPolyline(outline);
    // The areas not used under the one used.
    for (const bool used : {false, true}) {
        for (const TArea& area : m_areas) {
            if (area.Used != used) {
                continue;
            }
            QPen pen(used ? UsedAreaColour : other, used ? 2.0 : 1.0);
            pen.setStyle(used ? Qt::SolidLine : Qt::DashLine);
            painter.setPen(pen);
            painter.drawRect(layout.ScreenBox(BoxOf(area.West, area.South, area.East, area.North)));
        }
    }
    if (m_point) {
        DrawSymbol(painter, PointBox(layout), TSymbol::Point, other);
    }
    painter.restore();

    painter.setFont(SmallFont(font()));
    const QFontMetricsF small(painter.font());
    QColor labelColour = text;
    labelColour.setAlpha(150);
    painter.setPen(labelColour);
    for (const TLabel& label : Labels(layout)) {
        painter.drawText(label.At, label.Text);
    }
    painter.setPen(QPen(mid, 1.0));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(layout.Map.adjusted(0.5, 0.5, -0.5, -0.5));

    // Each entry's text wrapped to the legend's width, the symbol beside its first line.
    double y = layout.LegendBox.top();
    for (const TLegendEntry& entry : Legend()) {
        const double line = std::max(small.lineSpacing(), 14.0);
        const QRectF symbol(layout.LegendBox.left(), y + (line - 10.0) / 2.0, SymbolWidth, 10.0);
        DrawSymbol(painter, symbol, entry.Symbol, other);
        painter.setPen(text);
        const QRectF textBox(QPointF(symbol.right() + Margin, y + (line - small.height()) / 2.0),
                             QPointF(layout.LegendBox.right(), layout.LegendBox.bottom()));
        QRectF used;
        painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, entry.Text,
                         &used);
        y += std::max(line, used.height()) + 2.0;
    }
    painter.setPen(text);
    DrawCaption(painter, layout.CaptionBox, Caption());
}

} // namespace geodatum
