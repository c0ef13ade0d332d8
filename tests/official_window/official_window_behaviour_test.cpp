// The official window as people use it, offscreen: points pasted from a spreadsheet and with a
// height give the command's digits and copy in each form; a long message leaves the layout as it
// was; the window's size is kept; the file fields are locked while a conversion runs, and Escape
// or the Cancel button's letter stops it; a new input clears the last job's summary and gets an
// output name.
#include "official_window/official_window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>

#include <chrono>
#include <string>
#include <thread>

namespace geodatum {
namespace {

using testing::CommandOutput;
using testing::OfficialWindowTest;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::Summary;
using testing::WriteFile;

QString Text(TOfficialWindow& window, const char* name) {
    return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

// The text put in the point field as a paste does, line ends and all.
void PastePoint(TOfficialWindow& window, const QString& text) {
    auto* point = window.findChild<QLineEdit*>(QStringLiteral("point"));
    point->clear();
    QApplication::clipboard()->setText(text);
    point->paste();
}

// Each row's expected line is geodatum-convert's for the same row in a file (its line end
// removed), run by CommandOutput beside the check.
TEST_F(OfficialWindowTest, PastedRowsAndHeightsGiveTheCommandsLine) {
    const auto window = OpenWindow();
    const struct {
        const char* Pasted;
        const char* FileLine;
        const char* Arguments;
        const char* Height; // the converted height shown
    } cases[] = {
        {"-23,55\t-46,63\n", "-23,55\t-46,63\n", "--decimal-comma", ""},
        {"-23,55\t-46,63\r\n", "-23,55\t-46,63\n", "--decimal-comma", ""},
        {"-23.55 -46.63 760", "-23.55 -46.63 760\n", "", "760.000"},
        {"-23,55\t-46,63\t760,25\r\n", "-23,55\t-46,63\t760,25\n", "--decimal-comma", "760.250"},
        {"-23.55;-46.63;", "-23.55;-46.63\n", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Pasted);
        PastePoint(*window, QString::fromUtf8(c.Pasted));
        ASSERT_TRUE(Child<QPushButton>(*window, "copyPoint")->isEnabled())
            << Child<QLabel>(*window, "pointMessage")->text().toStdString();
        const std::string line =
            CommandOutput("--from SAD69 --to SIRGAS2000 " + std::string(c.Arguments), c.FileLine);
        QTest::mouseClick(Child<QPushButton>(*window, "copyPoint"), Qt::LeftButton);
        EXPECT_EQ(QApplication::clipboard()->text().toStdString() + "\n", line);
        EXPECT_EQ(Text(*window, "height"), c.Height);
    }

    // The other forms, through the menu's actions: a spreadsheet's row in the locale's mark
    // (this test's C locale: a point) and the DMS field's text, each with the height.
    PastePoint(*window, QStringLiteral("-23.55 -46.63 760"));
    auto* forms = Child<QToolButton>(*window, "copyForms");
    ASSERT_TRUE(forms->isEnabled());
    forms->menu()->findChild<QAction*>(QStringLiteral("copyRow"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(),
              Text(*window, "first") + "\t" + Text(*window, "second") + "\t760.000");
    forms->menu()->findChild<QAction*>(QStringLiteral("copyDms"))->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), Text(*window, "dms") + " 760.000");

    // A refused point leaves nothing to copy.
    PastePoint(*window, QStringLiteral("95 -46 760\n"));
    EXPECT_EQ(Child<QLabel>(*window, "pointMessage")->text(),
              "latitude out of range (-90 to 90): 95");
    EXPECT_FALSE(forms->isEnabled());
    EXPECT_TRUE(Text(*window, "height").isEmpty());
}

// The window fits a 1366×768 screen with a panel, and a refusal with every operation tried, or a
// long file name that cannot be read, changes neither its size nor the place of its parts.
TEST_F(OfficialWindowTest, ALongMessageLeavesTheLayoutAsItWas) {
    const auto window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_LE(window->height(), 720);
    EXPECT_LE(window->width(), 1366);
    EXPECT_LE(window->minimumSizeHint().height(), window->height());
    const QSize size = window->size();
    auto* filePanel = Child<QGroupBox>(*window, "filePanel");
    auto* pointPanel = Child<QGroupBox>(*window, "pointPanel");
    const QRect fileGeometry = filePanel->geometry();
    const QRect pointGeometry = pointPanel->geometry();
    const QRect preview = Child<QWidget>(*window, "preview")->geometry();

    auto* point = Child<QLineEdit>(*window, "point");
    point->clear();
    QTest::keyClicks(point, QStringLiteral("-8.8 13.2")); // Luanda: every operation tried
    ASSERT_TRUE(Child<QLabel>(*window, "pointMessage")->text().contains("Operations tried"));
    auto* input = Child<QLineEdit>(*window, "inputFile");
    input->setText(QStringLiteral("/no/such/folder/") + QString(300, QLatin1Char('x')) +
                   QStringLiteral(".csv"));
    emit input->editingFinished();
    ASSERT_TRUE(Child<QLabel>(*window, "detected")->text().startsWith("Cannot read"));
    QApplication::processEvents();

    EXPECT_EQ(window->size(), size);
    EXPECT_EQ(filePanel->geometry(), fileGeometry);
    EXPECT_EQ(pointPanel->geometry(), pointGeometry);
    // Nothing of either panel reaches out of it, over the other.
    for (QGroupBox* panel : {pointPanel, filePanel}) {
        for (QWidget* child : panel->findChildren<QWidget*>()) {
            if (child->isVisible() && child->parentWidget() == panel) {
                EXPECT_TRUE(panel->rect().contains(child->geometry()))
                    << child->metaObject()->className() << " " << child->objectName().toStdString();
            }
        }
    }
    EXPECT_EQ(Child<QWidget>(*window, "preview")->geometry(), preview);
}

TEST_F(OfficialWindowTest, TheWindowsSizeAndPlaceAreKeptBetweenRuns) {
    {
        const auto window = OpenWindow();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        window->setGeometry(QRect(40, 50, 1000, 700));
        QApplication::processEvents();
        window->close();
    }
    const auto window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_EQ(window->geometry(), QRect(40, 50, 1000, 700));
}

// A stand-in module whose conversion waits for the stop the window sets, and lists no layers.
const TLayersModule& WaitingForStop() {
    static constexpr TLayersModuleTable table{[](const std::string&, const std::string&,
                                                 const TLayerSettings& settings, const TProjPaths*,
                                                 TLayerRun& run) noexcept {
        return CatchModuleError([&] {
            const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (settings.Stop->load() == 0 && std::chrono::steady_clock::now() < give_up) {
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            }
            run.Interrupted = settings.Stop->load() != 0;
        });
    }};
    static constexpr TLayersModule module(table);
    return module;
}

// While a conversion runs the file fields and settings are locked and the keyboard is on
// Cancel: a Space typed never reaches the output's name. Escape stops it, and so does Alt with
// the Cancel button's letter (whose setting is locked meanwhile); a typed path is trimmed.
TEST_F(OfficialWindowTest, AConversionLocksTheFieldsAndEscapeOrTheLetterCancelsIt) {
    const auto window = OpenWindow(WaitingForStop);
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    ScratchFolder folder;
    const std::string input = (folder.Path() / "parcels.gpkg").string();
    WriteFile(input, "not read by the stand-in");
    auto* inputEdit = Child<QLineEdit>(*window, "inputFile");
    inputEdit->setText(QStringLiteral("  ") + QString::fromStdString(input) +
                       QStringLiteral(" \t"));
    emit inputEdit->editingFinished();
    EXPECT_EQ(inputEdit->text(), QString::fromStdString(input));
    auto* outputEdit = Child<QLineEdit>(*window, "outputFile");
    const QString output =
        QString::fromStdString((folder.Path() / "parcels-SIRGAS2000.gpkg").string());
    EXPECT_EQ(outputEdit->text(), output);

    const struct {
        const char* How;
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
    } cancels[] = {{"Escape", Qt::Key_Escape, Qt::NoModifier},
                   {"Alt+A", Qt::Key_A, Qt::AltModifier}};
    for (const auto& cancel : cancels) {
        SCOPED_TRACE(cancel.How);
        QSignalSpy finished(window.get(), &TOfficialWindow::ConversionFinished);
        QTest::mouseClick(Child<QPushButton>(*window, "convert"), Qt::LeftButton);
        ASSERT_TRUE(window->Converting());
        for (const char* name : {"inputFile", "browseInput", "delimiter", "latitudeColumn",
                                 "outputFile", "browseOutput", "keepGoing"}) {
            EXPECT_FALSE(Child<QWidget>(*window, name)->isEnabled()) << name;
        }
        EXPECT_EQ(QApplication::focusWidget(), Child<QPushButton>(*window, "cancel"));
        QTest::keyClick(QApplication::focusWidget(), cancel.Key, cancel.Modifiers);
        ASSERT_TRUE(finished.wait(30'000));
        EXPECT_EQ(Summary(*window), "Cancelled: parcels-SIRGAS2000.gpkg was left as it was.");
        EXPECT_EQ(outputEdit->text(), output);
        EXPECT_TRUE(inputEdit->isEnabled());
        EXPECT_TRUE(outputEdit->isEnabled());
    }
    // Escape with nothing running changes nothing.
    QTest::keyClick(inputEdit, Qt::Key_Escape);
    EXPECT_EQ(Summary(*window), "Cancelled: parcels-SIRGAS2000.gpkg was left as it was.");
}

// A new input clears the last job's summary and progress, and gets an output named after it
// and the target, a column file as a GIS dataset; an output the user typed is kept.
TEST_F(OfficialWindowTest, ANewInputClearsTheLastJobAndGetsAnOutputName) {
    const auto window = OpenWindow(WaitingForStop);
    ScratchFolder folder;
    const std::filesystem::path points = folder.Path() / "points.txt";
    WriteFile(points, "-23.55 -46.63\n");
    auto* inputEdit = Child<QLineEdit>(*window, "inputFile");
    auto* outputEdit = Child<QLineEdit>(*window, "outputFile");
    const auto choose = [&](const std::filesystem::path& path) {
        inputEdit->setText(QString::fromStdString(path.string()));
        emit inputEdit->editingFinished();
    };
    choose(folder.Path() / "parcels.gpkg");
    EXPECT_EQ(outputEdit->text().toStdString(),
              (folder.Path() / "parcels-SIRGAS2000.gpkg").string());
    choose(points);
    EXPECT_EQ(outputEdit->text().toStdString(), (folder.Path() / "points-SIRGAS2000.txt").string());
    testing::Convert(*window);
    EXPECT_TRUE(Summary(*window).startsWith("1 of 1 points converted into points-SIRGAS2000.txt"))
        << Summary(*window).toStdString();
    EXPECT_EQ(ReadFile(folder.Path() / "points-SIRGAS2000.txt"),
              CommandOutput("--from SAD69 --to SIRGAS2000", "-23.55 -46.63\n"));
    EXPECT_EQ(Child<QProgressBar>(*window, "progress")->value(), 1000);

    const std::filesystem::path more = folder.Path() / "more.csv";
    WriteFile(more, "-23.55;-46.63\n");
    choose(more);
    EXPECT_TRUE(Summary(*window).isEmpty());
    EXPECT_EQ(Child<QProgressBar>(*window, "progress")->value(), 0);
    EXPECT_EQ(outputEdit->text().toStdString(), (folder.Path() / "more-SIRGAS2000.csv").string());

    outputEdit->setText(QStringLiteral("/mine.csv"));
    choose(points);
    EXPECT_EQ(outputEdit->text(), "/mine.csv");
}

} // namespace
} // namespace geodatum
