// The locator in the window and alone, in the locale's language (built into the C and the pt_BR
// executables): a projected point placed through PROJ, the caption naming the area of the
// operation used, the legend following what is drawn, the graticule's labels, and the outline.
#include "official_ui/locator_widget.h"
#include "official_ui/official_translation.h"
#include "official_window/official_window_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

#include <algorithm>
#include <string_view>

namespace geodatum {
namespace {

constexpr bool Portuguese = std::string_view(GEODATUM_TEST_LOCALE).starts_with("pt_BR");

QString Say(const char* english, const char* portuguese) {
    return Portuguese ? QString::fromUtf8(portuguese) : QString::fromUtf8(english);
}

using LocatorTest = testing::OfficialWindowTest;

// The area of use of operation (2), the grid's, as PROJ describes it for the pair and for its
// UTM zones:
// PROJ_DATA=grids:/usr/share/proj /usr/bin/python3 -c "from pyproj.transformer import
//     TransformerGroup; [print(t.description, t.area_of_use.name) for t in
//     TransformerGroup('EPSG:29193', 'EPSG:31983').transformers]"
constexpr const char* GridArea =
    "Brazil - onshore southeast of a line beginning at the intersection of the 53°W meridian "
    "with the northern national boundary then running southwards to 14°S, then westwards to the "
    "national boundary.";
// The same in Brazilian Portuguese: the window translates PROJ's fixed descriptions.
constexpr const char* GridAreaPortuguese =
    "Brasil - em terra, a sudeste de uma linha que começa na interseção do meridiano de 53°W com "
    "a fronteira norte do país, segue para o sul até 14°S e depois para oeste até a fronteira do "
    "país.";

// A projected point is drawn where it lies in its own system's geographic coordinates, a point
// converted to a geographic system where it lands. The positions from GDAL's gdaltransform
// (longitude first), e.g.
// echo '333317.27 7394616.35' | gdaltransform -s_srs EPSG:29193 -t_srs EPSG:4618 -output_xy
// and for the converted point, with the bundled grids:
// echo '333317.27 7394616.35' | PROJ_DATA=grids:/usr/share/proj PROJ_NETWORK=OFF
//     gdaltransform -s_srs EPSG:29193 -t_srs EPSG:4674 -output_xy
TEST_F(LocatorTest, DrawsAUtmPointWhereItLiesConvertedOrRefused) {
    const TOfficialTranslation translation(QLocale::system());
    const auto window = OpenWindow();
    auto* locator = Child<TLocatorWidget>(*window, "locator");
    auto* point = Child<QLineEdit>(*window, "point");
    const struct {
        const char* From;
        const char* To;
        const char* Typed;
        double Longitude;
        double Latitude;
        bool Converted;
    } cases[] = {
        {"SAD69/UTM23S", "SIRGAS2000/UTM23S", "333317,27 7394616,35", -46.6330024569744,
         -23.5501686726608, true},
        {"SAD69/UTM23S", "SIRGAS2000", "333317.27 7394616.35", -46.6334593570125, -23.5506153628321,
         true},
        // Near the South Pole: no operation covers it, and it is still drawn.
        {"SAD69/UTM23S", "SIRGAS2000", "500000 1000000", -45.0, -81.0605945720127, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        Child<QComboBox>(*window, "fromSystem")->setEditText(QString::fromLatin1(c.From));
        Child<QComboBox>(*window, "toSystem")->setEditText(QString::fromLatin1(c.To));
        WaitForSystems(*window);
        point->clear();
        QTest::keyClicks(point, QString::fromLatin1(c.Typed));
        const std::optional<QPointF> drawn = locator->Point();
        ASSERT_TRUE(drawn.has_value());
        EXPECT_NEAR(drawn->x(), c.Longitude, 1e-9);
        EXPECT_NEAR(drawn->y(), c.Latitude, 1e-9);
        if (c.Converted) {
            EXPECT_EQ(locator->Caption(),
                      Say("Area of use: ", "Área de uso: ") + Say(GridArea, GridAreaPortuguese));
            // The grid is read off the GUI thread: its cells join the legend once read.
            EXPECT_TRUE(QTest::qWaitFor([&] { return !locator->GridName().isEmpty(); }, 10'000));
            EXPECT_EQ(locator->GridName(), "br_ibge_SAD69_003.tif");
            EXPECT_EQ(locator->LegendTexts(),
                      QStringList({Say("Operation's area", "Área da operação"),
                                   Say("Other operations' areas", "Áreas das outras operações"),
                                   Say("Grid cells with data", "Células da grade com dados"),
                                   Say("Point", "Ponto")}));
        } else {
            EXPECT_EQ(locator->Caption(), Say("No operation converted the point",
                                              "Nenhuma operação converteu o ponto"));
            EXPECT_TRUE(
                locator->LegendTexts().startsWith(Say("Operations' areas", "Áreas das operações")));
            EXPECT_TRUE(locator->LegendTexts().endsWith(Say("Point", "Ponto")));
        }
        EXPECT_TRUE(locator->toolTip().startsWith(locator->Caption() + QLatin1Char('\n')));
    }

    // A projection of the same datum: a conversion, which has no area of use to name.
    Child<QComboBox>(*window, "fromSystem")->setEditText(QStringLiteral("SIRGAS2000"));
    Child<QComboBox>(*window, "toSystem")->setEditText(QStringLiteral("SIRGAS2000/UTM23S"));
    WaitForSystems(*window);
    point->clear();
    QTest::keyClicks(point, QStringLiteral("-23.55 -46.63"));
    ASSERT_TRUE(locator->Point().has_value());
    EXPECT_EQ(*locator->Point(), QPointF(-46.63, -23.55));
    EXPECT_EQ(locator->Caption(),
              Say("Same datum: a conversion, exact wherever it computes",
                  "Mesmo datum: uma conversão, exata onde quer que se aplique"));
    EXPECT_EQ(locator->LegendTexts(), QStringList(Say("Point", "Ponto")));

    // A point that is not one: nothing drawn for it, and the areas said to be the pair's.
    Child<QComboBox>(*window, "toSystem")->setEditText(QStringLiteral("SAD69"));
    WaitForSystems(*window);
    point->clear();
    QTest::keyClicks(point, QStringLiteral("abc"));
    EXPECT_FALSE(locator->Point().has_value());
    EXPECT_EQ(locator->Caption(), Say("The areas of use of the operations between the two systems",
                                      "As áreas de uso das operações entre os dois sistemas"));
    EXPECT_FALSE(locator->LegendTexts().contains(Say("Point", "Ponto")));
}

// The labels at whole degrees, with the hemisphere's letter in the locale's language; only the
// equator and the prime meridian have none.
TEST(Locator, LabelsTheGraticuleInWholeDegreesWithTheHemisphere) {
    const TOfficialTranslation translation(QLocale::system());
    TLocatorWidget locator;
    locator.resize(locator.sizeHint());
    locator.SetPoint(QPointF(-46.63, -23.55), true);
    const QStringList labels = locator.GraticuleLabels();
    ASSERT_FALSE(labels.isEmpty());
    const QRegularExpression form(Portuguese ? QString::fromUtf8("^(0°|[1-9][0-9]*°[SO])$")
                                             : QString::fromUtf8("^(0°|[1-9][0-9]*°[SW])$"));
    for (const QString& label : labels) {
        EXPECT_TRUE(form.match(label).hasMatch()) << label.toStdString();
    }
    // Lines every 10° or 15° at this size, as the font allows.
    EXPECT_TRUE(labels.contains(QString::fromUtf8(Portuguese ? "60°O" : "60°W")))
        << labels.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(labels.contains(QString::fromUtf8("30°S")));

    // North and east of the prime meridian and the equator (Lake Chad, across the Atlantic), in a
    // larger drawing.
    locator.resize(800, 600);
    locator.SetPoint(QPointF(14.0, 13.0), false);
    const QStringList east = locator.GraticuleLabels();
    EXPECT_TRUE(east.contains(QString::fromUtf8("0°")))
        << east.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(east.contains(QString::fromUtf8(Portuguese ? "10°L" : "10°E")));
    EXPECT_TRUE(east.contains(QString::fromUtf8("10°N")));
}

// A point near or beyond the areas' edges is drawn whole, the map widened around it: the point
// 5 -30 typed for SAD69 → SIRGAS 2000 lies in the corner of the box of EPSG:15485 (west -74.01,
// south -35.71, east -25.28, north 7.04: geodatum-convert --operations SAD69 SIRGAS2000), and
// one far off the boxes is still drawn.
TEST(Locator, DrawsAPointAtTheAreasCornerWhole) {
    TLocatorWidget locator;
    locator.resize(locator.sizeHint());
    locator.SetAreas({{-74.01, -35.71, -25.28, 7.04, true, QStringLiteral("Brazil")},
                      {-60.58, -33.78, -34.74, 4.43, false, QStringLiteral("the grid's")}});
    for (const QPointF& point : {QPointF(-30.0, 5.0), QPointF(-25.28, 7.04),
                                 QPointF(-74.01, -35.71), QPointF(-10.0, 15.0)}) {
        locator.SetPoint(point, true);
        EXPECT_TRUE(locator.PointDrawnWhole()) << point.x() << " " << point.y();
    }
    for (const QSize size : {QSize(180, 120), QSize(400, 300)}) {
        locator.resize(size);
        locator.SetPoint(QPointF(-25.28, 7.04), true);
        EXPECT_TRUE(locator.PointDrawnWhole()) << size.width() << "x" << size.height();
    }
}

// The outline as official_ui/outline/make_outline.py wrote it: Natural Earth's 203 vertices of
// Brazil, the ring closed, within the polygon's bounds as geopandas gives them:
// /usr/bin/python3 -c "import geopandas as g; d = g.read_file('/usr/lib/python3/dist-packages/
//     geopandas/datasets/naturalearth_lowres/naturalearth_lowres.shp');
//     print(d[d.name == 'Brazil'].total_bounds, len(d[d.name == 'Brazil'].geometry.iloc[0]
//     .exterior.coords))"
// gives [-73.98723548 -33.76837778 -34.72999346 5.2444864] 203.
TEST(Locator, DrawsNaturalEarthsOutlineOfBrazil) {
    const QPolygonF& outline = BrazilOutline();
    ASSERT_EQ(outline.size(), 203);
    EXPECT_EQ(outline.first(), outline.last());
    const QRectF bounds = outline.boundingRect();
    EXPECT_NEAR(bounds.left(), -73.98723548, 1e-6);
    EXPECT_NEAR(bounds.top(), -33.76837778, 1e-6);
    EXPECT_NEAR(bounds.right(), -34.72999346, 1e-6);
    EXPECT_NEAR(bounds.bottom(), 5.2444864, 1e-6);
}

} // namespace
} // namespace geodatum
