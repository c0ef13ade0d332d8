// The official window given a GIS dataset, offscreen: the column settings step aside, an output
// with the input's extension is proposed, and a GeoPackage made here with GDAL's API converts to
// the vertices geodatum-convert gives for it; a refusal and a cancel leave an older output.
#include "official_window/layers_fixture.h"
#include "official_window/official_window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace geodatum {
namespace {

using testing::BuildTreeLayers;
using testing::Convert;
using testing::MakeGeoPackage;
using testing::OfficialWindowTest;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::Summary;
using testing::WriteFile;

void CollectVertices(const OGRGeometry* geometry, std::vector<std::array<double, 3>>& out) {
    if (const auto* collection = dynamic_cast<const OGRGeometryCollection*>(geometry)) {
        for (const OGRGeometry* part : collection) {
            CollectVertices(part, out);
        }
    } else if (const auto* polygon = dynamic_cast<const OGRCurvePolygon*>(geometry)) {
        for (const OGRCurve* ring : polygon) {
            CollectVertices(ring, out);
        }
    } else if (const auto* line = dynamic_cast<const OGRSimpleCurve*>(geometry)) {
        for (int i = 0; i < line->getNumPoints(); ++i) {
            out.push_back({line->getX(i), line->getY(i), line->getZ(i)});
        }
    } else if (const auto* point = dynamic_cast<const OGRPoint*>(geometry)) {
        out.push_back({point->getX(), point->getY(), point->getZ()});
    }
}

// Every vertex of every feature of every layer, in order, read with GDAL's API.
std::vector<std::array<double, 3>> Vertices(const std::string& path) {
    std::vector<std::array<double, 3>> vertices;
    GDALDataset* dataset =
        GDALDataset::Open(path.c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr);
    EXPECT_NE(dataset, nullptr) << path;
    if (dataset == nullptr) {
        return vertices;
    }
    for (OGRLayer* layer : dataset->GetLayers()) {
        for (const auto& feature : *layer) {
            CollectVertices(feature->GetGeometryRef(), vertices);
        }
    }
    GDALClose(dataset);
    return vertices;
}

// Three features in SAD69 around São Paulo: a point, a line with heights, a polygon with a hole.
const std::vector<std::string> Parcels = {
    "POINT (-46.63 -23.55)",
    "LINESTRING Z (-46.7 -23.6 700,-46.65 -23.5 760.25,-46.6 -23.45 812.5)",
    "POLYGON ((-46.8 -23.7,-46.5 -23.7,-46.5 -23.4,-46.8 -23.4,-46.8 -23.7),"
    "(-46.7 -23.6,-46.6 -23.6,-46.6 -23.5,-46.7 -23.6))",
};

TEST_F(OfficialWindowTest, AGeoPackageConvertsToTheCommandsVertices) {
    const auto window = OpenWindow(BuildTreeLayers);
    ScratchFolder folder;
    const std::string input = (folder.Path() / "parcels.gpkg").string();
    MakeGeoPackage(input, 4618, "parcels", Parcels);
    m_chooser.Expect("input", QString::fromStdString(input));
    QTest::mouseClick(Child<QPushButton>(*window, "browseInput"), Qt::LeftButton);

    // The column settings and the preview do not apply to layers.
    for (const char* name : {"delimiter", "decimalComma", "headerLines", "latitudeColumn",
                             "longitudeColumn", "heightColumn", "preview"}) {
        EXPECT_FALSE(Child<QWidget>(*window, name)->isEnabled()) << name;
    }
    const std::string output = (folder.Path() / "parcels-SIRGAS2000.gpkg").string();
    EXPECT_EQ(Child<QLineEdit>(*window, "outputFile")->text().toStdString(), output);

    Convert(*window);
    EXPECT_EQ(
        testing::WithoutSeconds(Summary(*window)).toStdString(),
        "3 of 3 features converted into parcels-SIRGAS2000.gpkg in _ s.\n"
        "Vertices by layer and operation:\n"
        "layer 'parcels': 13 vertices\n"
        "  13 points by SAD69 to SIRGAS 2000, IBGE grid (DERIVED_FROM(EPSG):5528), accuracy 1 m");
    EXPECT_EQ(Child<QProgressBar>(*window, "progress")->value(), 1000);

    // geodatum-convert --from SAD69 --to SIRGAS2000 parcels.gpkg command.gpkg
    const std::string byCommand = (folder.Path() / "command.gpkg").string();
    ASSERT_EQ(testing::RunConvert("--from SAD69 --to SIRGAS2000 " + input + " " + byCommand), 0);
    const auto converted = Vertices(output);
    EXPECT_EQ(converted.size(), 1u + 3u + 5u + 4u);
    EXPECT_EQ(converted, Vertices(byCommand));
    EXPECT_NE(converted, Vertices(input));

    // Back to a column file: its settings and preview apply again.
    const std::string columns = (folder.Path() / "points.txt").string();
    WriteFile(columns, "-23.55 -46.63\n");
    m_chooser.Expect("input", QString::fromStdString(columns));
    QTest::mouseClick(Child<QPushButton>(*window, "browseInput"), Qt::LeftButton);
    for (const char* name : {"delimiter", "latitudeColumn", "preview"}) {
        EXPECT_TRUE(Child<QWidget>(*window, name)->isEnabled()) << name;
    }
}

// A layer declaring another system than From fails in the summary, a feature no operation
// converts is left out and named when bad features may be left out, and an older output stays
// untouched by the failure.
TEST_F(OfficialWindowTest, ARefusalOrAFeatureLeftOutIsShown) {
    const auto window = OpenWindow(BuildTreeLayers);
    ScratchFolder folder;
    const std::string wgs84 = (folder.Path() / "wgs84.gpkg").string();
    MakeGeoPackage(wgs84, 4326, "roads", {"POINT (-46.63 -23.55)"});
    const std::string south = (folder.Path() / "south.gpkg").string();
    MakeGeoPackage(south, 4618, "marks", {"POINT (-46.63 -23.55)", "POINT (-46.63 -81)"});
    const std::string output = (folder.Path() / "out.gpkg").string();
    const std::string older = "older output";
    WriteFile(output, older);

    auto* input = Child<QLineEdit>(*window, "inputFile");
    input->setText(QString::fromStdString(wgs84));
    emit input->editingFinished();
    Child<QLineEdit>(*window, "outputFile")->setText(QString::fromStdString(output));
    m_chooser.Expect("replace", QStringLiteral("yes"));
    Convert(*window);
    EXPECT_EQ(Summary(*window).toStdString(),
              "The conversion failed: layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 "
              "(EPSG:4618) chosen in From\nout.gpkg was left as it was.");
    EXPECT_EQ(ReadFile(output), older);

    input->setText(QString::fromStdString(south));
    emit input->editingFinished();
    ASSERT_TRUE(Child<QCheckBox>(*window, "keepGoing")->isChecked());
    m_chooser.Expect("replace", QStringLiteral("yes"));
    Convert(*window);
    EXPECT_EQ(
        testing::WithoutSeconds(Summary(*window)).toStdString(),
        "1 of 2 features converted into out.gpkg in _ s.\n"
        "Vertices by layer and operation:\n"
        "layer 'marks': 1 vertex\n"
        "  1 point by SAD69 to SIRGAS 2000, IBGE grid (DERIVED_FROM(EPSG):5528), accuracy 1 m\n"
        "1 feature left out:\n"
        "layer 'marks', feature 2: No operation from SAD69 to SIRGAS2000 covers the point at "
        "latitude -81, longitude -46.63.");
    EXPECT_EQ(Vertices(output).size(), 1u);
}

// A GIS input shows its layers where a column file shows its preview, listed off the GUI thread
// through the module: what the GeoPackage made here holds (ogrinfo -so parcels.gpkg parcels
// reads "Geometry: Unknown (any)", "Feature Count: 3", and the SAD69 system, EPSG:4618); a column
// file chosen next shows its preview again.
TEST_F(OfficialWindowTest, AGisInputShowsItsLayersWhereThePreviewWas) {
    const auto window = OpenWindow(BuildTreeLayers);
    ScratchFolder folder;
    const std::string input = (folder.Path() / "parcels.gpkg").string();
    MakeGeoPackage(input, 4618, "parcels", Parcels);
    auto* inputEdit = Child<QLineEdit>(*window, "inputFile");
    inputEdit->setText(QString::fromStdString(input));
    emit inputEdit->editingFinished();
    auto* layers = Child<QTableView>(*window, "layers");
    ASSERT_TRUE(QTest::qWaitFor([&] { return layers->model()->rowCount() == 1; }, 20'000));
    EXPECT_TRUE(layers->isVisibleTo(window.get()));
    EXPECT_FALSE(Child<QTableView>(*window, "preview")->isVisibleTo(window.get()));
    const auto cell = [&](int column) {
        return layers->model()->index(0, column).data().toString().toStdString();
    };
    EXPECT_EQ(cell(0), "parcels");
    EXPECT_EQ(cell(1), "any geometry");
    EXPECT_EQ(cell(2), "3");
    EXPECT_EQ(cell(3), "EPSG:4618 (SAD69)");

    const std::filesystem::path points = folder.Path() / "points.txt";
    WriteFile(points, "-23.55 -46.63\n");
    inputEdit->setText(QString::fromStdString(points.string()));
    emit inputEdit->editingFinished();
    EXPECT_TRUE(Child<QTableView>(*window, "preview")->isVisibleTo(window.get()));
    EXPECT_FALSE(layers->isVisibleTo(window.get()));
}

// A stand-in module that reports a quarter done, then waits for the stop the window's Cancel
// sets: the progress bar follows, and the summary says nothing was written.
const TLayersModule& WaitingForStop() {
    static constexpr TLayersModuleTable table{[](const std::string&, const std::string&,
                                                 const TLayerSettings& settings, const TProjPaths*,
                                                 TLayerRun& run) noexcept {
        return CatchModuleError([&] {
            settings.Progress(1, 4);
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (settings.Stop->load() == 0 && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            run.Features = 1;
            run.Interrupted = settings.Stop->load() != 0;
        });
    }};
    static constexpr TLayersModule module(table);
    return module;
}

TEST_F(OfficialWindowTest, CancelStopsALayerConversion) {
    const auto window = OpenWindow(WaitingForStop);
    ScratchFolder folder;
    const std::string input = (folder.Path() / "parcels.gpkg").string();
    MakeGeoPackage(input, 4618, "parcels", Parcels);
    auto* inputEdit = Child<QLineEdit>(*window, "inputFile");
    inputEdit->setText(QString::fromStdString(input));
    emit inputEdit->editingFinished();
    QSignalSpy finished(window.get(), &TOfficialWindow::ConversionFinished);
    QTest::mouseClick(Child<QPushButton>(*window, "convert"), Qt::LeftButton);
    ASSERT_TRUE(window->Converting());
    auto* progress = Child<QProgressBar>(*window, "progress");
    EXPECT_TRUE(QTest::qWaitFor([&] { return progress->value() == 250; }, 30'000));
    QTest::mouseClick(Child<QPushButton>(*window, "cancel"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(30'000));
    EXPECT_EQ(Summary(*window), "Cancelled: parcels-SIRGAS2000.gpkg was left as it was.");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "parcels-SIRGAS2000.gpkg"));
}

// A stand-in module whose conversion runs out of memory: the caller's side throws
// std::bad_alloc again, and the job ends with its summary, never in a slot; the window says so
// and takes the next conversion.
const TLayersModule& RunningOutOfMemory() {
    static constexpr TLayersModuleTable table{[](const std::string&, const std::string&,
                                                 const TLayerSettings&, const TProjPaths*,
                                                 TLayerRun&) noexcept {
        return TModuleError{TModuleStatus::OutOfMemory, "std::bad_alloc"};
    }};
    static constexpr TLayersModule module(table);
    return module;
}

TEST_F(OfficialWindowTest, AJobThatFailsEndsWithItsSummaryAndTheWindowUp) {
    const auto window = OpenWindow(RunningOutOfMemory);
    window->show();
    ScratchFolder folder;
    const std::string input = (folder.Path() / "parcels.gpkg").string();
    MakeGeoPackage(input, 4618, "parcels", Parcels);
    auto* inputEdit = Child<QLineEdit>(*window, "inputFile");
    inputEdit->setText(QString::fromStdString(input));
    emit inputEdit->editingFinished();
    for (int run = 0; run < 2; ++run) {
        if (run > 0) {
            m_chooser.Expect("replace", QStringLiteral("yes"));
            WriteFile(folder.Path() / "parcels-SIRGAS2000.gpkg", "older");
        }
        Convert(*window);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->Converting());
        EXPECT_EQ(Summary(*window), "The conversion failed: out of memory\n"
                                    "parcels-SIRGAS2000.gpkg was left as it was.");
        EXPECT_EQ(Child<QProgressBar>(*window, "progress")->value(), 0);
        EXPECT_TRUE(Child<QPushButton>(*window, "convert")->isEnabled());
    }
    EXPECT_EQ(ReadFile(folder.Path() / "parcels-SIRGAS2000.gpkg"), "older");
}

} // namespace
} // namespace geodatum
