// The official window driven through its widgets, offscreen: points typed in every accepted
// form give the command's digits, a point outside every operation is refused, the settings
// survive a restart, the file preview follows the file and its settings, and a conversion gives
// the command's bytes or leaves an older output as it was.
#include "official_window/official_window_fixture.h"

#include "official_ui/locator_widget.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>

#include <string>
#include <tuple>

namespace geodatum {
namespace {

using testing::CommandOutput;
using testing::Convert;
using testing::OfficialWindowTest;
using testing::ReadFile;
using testing::ScratchFolder;
using testing::Summary;
using testing::WriteFile;

const std::filesystem::path DataDir(GEODATUM_TEST_DATA_DIR);

// Types the text with key events; a tab, which the keyboard gives to focus, is pasted.
void TypePoint(TOfficialWindow& window, const QString& text) {
    auto* point = window.findChild<QLineEdit*>(QStringLiteral("point"));
    point->clear();
    if (text.contains(QLatin1Char('\t'))) {
        QApplication::clipboard()->setText(text);
        QTest::keyClick(point, Qt::Key_V, Qt::ControlModifier);
        ASSERT_EQ(point->text(), text);
        return;
    }
    QTest::keyClicks(point, text);
}

QString Text(TOfficialWindow& window, const char* name) {
    return window.findChild<QLineEdit*>(QString::fromLatin1(name))->text();
}

// The fields of the command's only output line, cut at its delimiter, with '.' for decimals.
std::pair<QString, QString> CommandFields(const std::string& line, char delimiter) {
    const QString text = QString::fromStdString(line).trimmed();
    const QStringList fields = text.split(QLatin1Char(delimiter), Qt::SkipEmptyParts);
    if (fields.size() != 2) {
        ADD_FAILURE() << "not two fields: " << line;
        return {};
    }
    return {QString(fields[0]).replace(QLatin1Char(','), QLatin1Char('.')),
            QString(fields[1]).replace(QLatin1Char(','), QLatin1Char('.'))};
}

TEST_F(OfficialWindowTest, AFirstRunConvertsFromSad69ToSirgasWithThePointFieldFocused) {
    const auto window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_EQ(Child<QComboBox>(*window, "fromSystem")->currentText(), "SAD69");
    EXPECT_EQ(Child<QComboBox>(*window, "toSystem")->currentText(), "SIRGAS2000");
    EXPECT_EQ(Child<QSpinBox>(*window, "decimals")->value(), 8);
    EXPECT_EQ(QApplication::focusWidget(), Child<QLineEdit>(*window, "point"));
    EXPECT_EQ(Child<QLabel>(*window, "fromStatus")->text(), "EPSG:4618 — SAD69");
    EXPECT_EQ(Child<QLabel>(*window, "toStatus")->text(), "EPSG:4674 — SIRGAS 2000");
}

// Each form typed with real key events, against the command on a file holding the same pair.
TEST_F(OfficialWindowTest, APointTypedInEachFormGivesTheCommandsDigits) {
    const auto window = OpenWindow();
    const struct {
        const char* Typed;
        const char* FileLine; // the same pair as a line of a file
        const char* Arguments;
        char Delimiter;
        char CopySeparator; // the copied line is the command's fields with the separator typed
        const char* Accuracy;
    } cases[] = {
        {"-23.55 -46.63", "-23.55 -46.63\n", "", ' ', ' ', "1 m"},
        {"-23,55; -46,63", "-23,55;-46,63\n", "--decimal-comma --delimiter ';'", ';', ';', "1 m"},
        {"-23.55, -46.63", "-23.55,-46.63\n", "--delimiter ,", ',', ',', "1 m"},
        {"-23,55 -46,63", "-23,55 -46,63\n", "--decimal-comma", ' ', ' ', "1 m"},
        {"23°33'S 46°38'W", "23°33'S 46°38'W\n", "", ' ', ' ', "1 m"},
        {"S 23 33 1.8 W 46 38 1.5", "S 23 33 1.8\tW 46 38 1.5\n", "--delimiter tab", '\t', ' ',
         "1 m"},
        {"-9.97\t-67.81", "-9.97\t-67.81\n", "", '\t', '\t', "5 m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        TypePoint(*window, QString::fromUtf8(c.Typed));
        const std::string line =
            CommandOutput("--from SAD69 --to SIRGAS2000 " + std::string(c.Arguments), c.FileLine);
        const auto [latitude, longitude] = CommandFields(line, c.Delimiter);
        EXPECT_EQ(Text(*window, "first"), latitude);
        EXPECT_EQ(Text(*window, "second"), longitude);
        EXPECT_TRUE(Text(*window, "operation").contains("SAD69 to SIRGAS 2000"));
        // proj.db's accuracy of the operation: select accuracy from grid_transformation where
        // code = '5528' gives 1.0; from helmert_transformation where code = '15485', 5.0 (Acre,
        // outside the grid).
        EXPECT_EQ(Text(*window, "accuracy"), c.Accuracy);
        EXPECT_TRUE(Text(*window, "table").startsWith("Difference from the legacy method"));
        ASSERT_TRUE(Child<QPushButton>(*window, "copyPoint")->isEnabled());
        QTest::mouseClick(Child<QPushButton>(*window, "copyPoint"), Qt::LeftButton);
        const QStringList fields = QString::fromStdString(line).trimmed().split(
            QLatin1Char(c.Delimiter), Qt::SkipEmptyParts);
        ASSERT_EQ(fields.size(), 2) << line;
        EXPECT_EQ(QApplication::clipboard()->text(),
                  fields[0] + QLatin1Char(c.CopySeparator) + fields[1]);
    }
    // The locator draws the last point where Qt puts it: x the longitude, y the latitude.
    const std::optional<QPointF> drawn = Child<TLocatorWidget>(*window, "locator")->Point();
    ASSERT_TRUE(drawn.has_value());
    EXPECT_NEAR(drawn->x(), Text(*window, "second").toDouble(), 1e-8);
    EXPECT_NEAR(drawn->y(), Text(*window, "first").toDouble(), 1e-8);

    // Fewer decimals, as --decimals: the digits follow at once; Enter converts again.
    Child<QSpinBox>(*window, "decimals")->setValue(3);
    TypePoint(*window, QStringLiteral("-23.55 -46.63"));
    QTest::keyClick(Child<QLineEdit>(*window, "point"), Qt::Key_Return);
    EXPECT_EQ(Text(*window, "first") + " " + Text(*window, "second") + "\n",
              QString::fromStdString(
                  CommandOutput("--from SAD69 --to SIRGAS2000 --decimals 3", "-23.55 -46.63\n")));
    EXPECT_EQ(Text(*window, "dms"), QString::fromUtf8("23°33'01.6081\"S 46°37'49.6447\"W"));
}

TEST_F(OfficialWindowTest, EastingAndNorthingInAndOut) {
    const auto window = OpenWindow();
    Child<QComboBox>(*window, "fromSystem")->setEditText(QStringLiteral("SAD69/UTM23S"));
    Child<QComboBox>(*window, "toSystem")->setEditText(QStringLiteral("SIRGAS2000/UTM23S"));
    WaitForSystems(*window);
    TypePoint(*window, QStringLiteral("333317,27 7394616,35"));
    const std::string line = CommandOutput(
        "--from SAD69/UTM23S --to SIRGAS2000/UTM23S --decimal-comma", "333317,27 7394616,35\n");
    const auto [easting, northing] = CommandFields(line, ' ');
    EXPECT_EQ(Text(*window, "first"), easting);
    EXPECT_EQ(Text(*window, "second"), northing);
    EXPECT_TRUE(Text(*window, "table").contains("no transformation"));
}

TEST_F(OfficialWindowTest, APointNoOperationCoversIsRefusedWithTheOperationsTried) {
    const auto window = OpenWindow();
    TypePoint(*window, QStringLiteral("-8.8 13.2")); // Luanda
    const QString message = Child<QLabel>(*window, "pointMessage")->text();
    EXPECT_TRUE(message.startsWith("No operation from SAD69 to SIRGAS2000 covers the point at "
                                   "latitude -8.8, longitude 13.2.\nOperations tried:\n1. "))
        << message.toStdString();
    EXPECT_TRUE(message.contains("SAD69 to SIRGAS 2000, published parameters: area of use: "
                                 "longitude -74.01° to -25.28°, latitude -35.71° to 7.04°"))
        << message.toStdString();
    EXPECT_TRUE(Text(*window, "first").isEmpty());
    EXPECT_TRUE(Text(*window, "second").isEmpty());
    EXPECT_FALSE(Child<QPushButton>(*window, "copyPoint")->isEnabled());

    TypePoint(*window, QStringLiteral("95 -46"));
    EXPECT_EQ(Child<QLabel>(*window, "pointMessage")->text(),
              "latitude out of range (-90 to 90): 95");
}

// Whether the label shows the text within a few seconds, the event loop running meanwhile.
bool ShowsSoon(QLabel* label, const QString& text) {
    if (!QTest::qWaitFor([&] { return label->text() == text; }, 5'000)) {
        ADD_FAILURE() << "shows " << label->text().toStdString() << "\nnot " << text.toStdString();
        return false;
    }
    return true;
}

// Each system box holding a name refused, unknown or partly typed, the event loop running between
// keys: the window stays up and says why, and a code is looked up once typing stops, not at each
// key.
TEST_F(OfficialWindowTest, RefusedAndPartlyTypedSystemsKeepTheWindowUpAndSayWhy) {
    const auto window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    const QString unknown =
        QStringLiteral("Unknown system: choose one of the list or type EPSG: and a code.");
    auto* message = Child<QLabel>(*window, "pointMessage");
    for (const auto& [boxName, statusName, name, nameStatus] :
         {std::tuple{"fromSystem", "fromStatus", "SAD69", "EPSG:4618 — SAD69"},
          std::tuple{"toSystem", "toStatus", "SIRGAS2000", "EPSG:4674 — SIRGAS 2000"}}) {
        SCOPED_TRACE(boxName);
        auto* box = Child<QComboBox>(*window, boxName);
        auto* status = Child<QLabel>(*window, statusName);
        const auto typeSlowly = [&](const QString& text) {
            box->lineEdit()->clear();
            QTest::keyClicks(box->lineEdit(), text, Qt::NoModifier, 20);
        };

        box->setEditText(QStringLiteral("Narnia"));
        QTest::qWait(500);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(status->text(), unknown);
        EXPECT_EQ(message->text(), "Choose two systems.");
        EXPECT_FALSE(window->SystemsReady());

        box->setEditText(QStringLiteral("EPSG:99999"));
        EXPECT_TRUE(ShowsSoon(
            status, "EPSG:99999 is not a coordinate reference system in PROJ's database"));
        QTest::qWait(500);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(message->text(), "Choose two systems.");

        // Letter by letter: "EPSG" and "EPSG:" are no names; the codes on the way are not looked
        // up while the keys come faster than the pause.
        typeSlowly(QStringLiteral("EPSG:31983"));
        EXPECT_EQ(status->text(), QString::fromUtf8("Preparing…"));
        EXPECT_TRUE(
            ShowsSoon(status, QString::fromUtf8("EPSG:31983 — SIRGAS 2000 / UTM zone 23S")));
        WaitForSystems(*window);
        EXPECT_TRUE(window->SystemsReady());

        // A backspace leaves "SAD6" (or "SIRGAS200"), then the last key comes back.
        const QString typed = QString::fromUtf8(name);
        typeSlowly(typed);
        QTest::keyClick(box->lineEdit(), Qt::Key_Backspace);
        QTest::qWait(500);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(box->currentText(), typed.chopped(1));
        EXPECT_EQ(status->text(), unknown);
        EXPECT_EQ(message->text(), "Choose two systems.");
        QTest::keyClicks(box->lineEdit(), typed.right(1));
        WaitForSystems(*window);
        EXPECT_TRUE(window->SystemsReady());
        EXPECT_EQ(status->text(), QString::fromUtf8(nameStatus));
    }
    EXPECT_TRUE(window->SystemsReady());
}

TEST_F(OfficialWindowTest, SystemsTypedAsCodesAreCheckedAsTheyAreTyped) {
    const auto window = OpenWindow();
    auto* from = Child<QComboBox>(*window, "fromSystem");
    // A code is looked up once typing stops.
    from->setEditText(QStringLiteral("EPSG:4326"));
    EXPECT_TRUE(ShowsSoon(Child<QLabel>(*window, "fromStatus"), "EPSG:4326 — WGS 84"));
    from->setEditText(QStringLiteral("EPSG:99999"));
    EXPECT_TRUE(ShowsSoon(Child<QLabel>(*window, "fromStatus"),
                          "EPSG:99999 is not a coordinate reference system in PROJ's database"));
    EXPECT_FALSE(window->SystemsReady());
    from->setEditText(QStringLiteral("Narnia"));
    EXPECT_TRUE(Child<QLabel>(*window, "fromStatus")->text().startsWith("Unknown system"));

    from->setEditText(QStringLiteral("WGS84"));
    QTest::mouseClick(Child<QWidget>(*window, "swapSystems"), Qt::LeftButton);
    WaitForSystems(*window);
    EXPECT_EQ(from->currentText(), "SIRGAS2000");
    EXPECT_EQ(Child<QComboBox>(*window, "toSystem")->currentText(), "WGS84");
}

TEST_F(OfficialWindowTest, ThePairAndTheDecimalsAreKeptBetweenRuns) {
    {
        const auto window = OpenWindow();
        Child<QComboBox>(*window, "fromSystem")->setEditText(QStringLiteral("CA1970-72"));
        WaitForSystems(*window);
        Child<QSpinBox>(*window, "decimals")->setValue(5);
    }
    const auto window = OpenWindow();
    EXPECT_EQ(Child<QComboBox>(*window, "fromSystem")->currentText(), "CA1970-72");
    EXPECT_EQ(Child<QComboBox>(*window, "toSystem")->currentText(), "SIRGAS2000");
    EXPECT_EQ(Child<QSpinBox>(*window, "decimals")->value(), 5);
}

QString HeaderText(TOfficialWindow& window, int section) {
    return window.findChild<QTableView*>(QStringLiteral("preview"))
        ->model()
        ->headerData(section, Qt::Horizontal)
        .toString();
}

TEST_F(OfficialWindowTest, ThePreviewFindsTheFilesSettingsAndFollowsAChange) {
    const auto window = OpenWindow();
    auto* browse = Child<QPushButton>(*window, "browseInput");
    // A spreadsheet export: "id;latitude;longitude;altitude", then "1;-19;-40,40311;2623,1".
    m_chooser.Expect("input", QString::fromStdString((DataDir / "columns_br_export.csv").string()));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_TRUE(Child<QCheckBox>(*window, "decimalComma")->isChecked());
    EXPECT_EQ(Child<QLabel>(*window, "detected")->text(),
              "Delimiter: semicolon; decimal mark: comma; data from line 2; coordinates in "
              "columns 2 and 3, height in column 4.");
    const QAbstractItemModel* model = Child<QTableView>(*window, "preview")->model();
    EXPECT_EQ(model->columnCount(), 4);
    EXPECT_EQ(HeaderText(*window, 0), "1");
    EXPECT_EQ(HeaderText(*window, 1), "2 Latitude");
    EXPECT_EQ(HeaderText(*window, 2), "3 Longitude");
    EXPECT_EQ(HeaderText(*window, 3), "4 Height");
    // The height column found on its own reads as automatic, not as none.
    EXPECT_EQ(Child<QSpinBox>(*window, "heightColumn")->text(), "automatic");
    EXPECT_EQ(model->data(model->index(1, 2)).toString(), "-40,40311");
    EXPECT_EQ(m_settings->value("folders/input").toString().toStdString(), DataDir.string());

    // A changed column reads the preview again.
    Child<QSpinBox>(*window, "latitudeColumn")->setValue(3);
    Child<QSpinBox>(*window, "longitudeColumn")->setValue(2);
    EXPECT_EQ(HeaderText(*window, 1), "2 Longitude");
    EXPECT_EQ(HeaderText(*window, 2), "3 Latitude");
    EXPECT_EQ(HeaderText(*window, 3), "4");
    EXPECT_EQ(Child<QSpinBox>(*window, "heightColumn")->text(), "none");
    Child<QSpinBox>(*window, "heightColumn")->setValue(4);
    EXPECT_EQ(HeaderText(*window, 3), "4 Height");

    // A DMS list: tab-separated "ponto latitude longitude altitude", "P1 1°00'00"S ...".
    m_chooser.Expect("input", QString::fromStdString((DataDir / "columns_dms.txt").string()));
    QTest::mouseClick(browse, Qt::LeftButton);
    EXPECT_FALSE(Child<QCheckBox>(*window, "decimalComma")->isChecked());
    EXPECT_EQ(Child<QSpinBox>(*window, "latitudeColumn")->value(), 0);
    EXPECT_EQ(Child<QLabel>(*window, "detected")->text(),
              "Delimiter: tab; decimal mark: point; data from line 2; coordinates in columns 2 "
              "and 3, height in column 4.");
    EXPECT_EQ(model->data(model->index(1, 1)).toString(), QString::fromUtf8("1°00'00\"S"));
}

TEST_F(OfficialWindowTest, AConversionWritesTheCommandsBytes) {
    const auto window = OpenWindow();
    ScratchFolder folder;
    const std::filesystem::path input = DataDir / "columns_br_export.csv";
    m_chooser.Expect("input", QString::fromStdString(input.string()));
    QTest::mouseClick(Child<QPushButton>(*window, "browseInput"), Qt::LeftButton);
    const std::filesystem::path output = folder.Path() / "window.csv";
    m_chooser.Expect("output", QString::fromStdString(output.string()));
    QTest::mouseClick(Child<QPushButton>(*window, "browseOutput"), Qt::LeftButton);
    Convert(*window);
    const std::filesystem::path byCommand = folder.Path() / "command.csv";
    testing::RunConvert("--from SAD69 --to SIRGAS2000 --decimal-comma --keep-going " +
                        input.string() + " " + byCommand.string());
    EXPECT_EQ(ReadFile(output), ReadFile(byCommand));
    EXPECT_FALSE(ReadFile(output).empty());
    // The counts by operation as the command reports them, each operation named in words with
    // its code: geodatum-convert -q --report --from SAD69 --to SIRGAS2000 --decimal-comma
    // --keep-going columns_br_export.csv out.csv
    EXPECT_EQ(
        testing::WithoutSeconds(Summary(*window)).toStdString(),
        "6 of 6 points converted into window.csv in _ s.\n"
        "Operations used:\n"
        "5 points by SAD69 to SIRGAS 2000, IBGE grid (DERIVED_FROM(EPSG):5528), accuracy 1 m\n"
        "1 point by SAD69 to SIRGAS 2000, published parameters (EPSG:15485), accuracy 5 m");
}

TEST_F(OfficialWindowTest, CancelAFailingLineOrARefusalLeaveTheOlderOutput) {
    const auto window = OpenWindow();
    ScratchFolder folder;
    const std::filesystem::path input = folder.Path() / "in.txt";
    const std::filesystem::path output = folder.Path() / "out.txt";
    const std::string older = "older output\n";
    WriteFile(output, older);
    std::string many;
    for (int i = 0; i < 300'000; ++i) {
        many += "-23.55 -46.63\n";
    }
    WriteFile(input, many);
    Child<QLineEdit>(*window, "inputFile")->setText(QString::fromStdString(input.string()));
    Child<QLineEdit>(*window, "outputFile")->setText(QString::fromStdString(output.string()));

    // Cancel at once: stopped at the next piece.
    m_chooser.Expect("replace", QStringLiteral("yes"));
    QSignalSpy finished(window.get(), &TOfficialWindow::ConversionFinished);
    QTest::mouseClick(Child<QPushButton>(*window, "convert"), Qt::LeftButton);
    ASSERT_TRUE(window->Converting());
    QTest::mouseClick(Child<QPushButton>(*window, "cancel"), Qt::LeftButton);
    ASSERT_TRUE(finished.wait(40'000));
    EXPECT_EQ(Summary(*window), "Cancelled: out.txt was left as it was.");
    EXPECT_EQ(ReadFile(output), older);
    EXPECT_EQ(m_chooser.ReplaceAsked().toStdString(), output.string());

    // A failing line, without leaving bad lines out.
    WriteFile(input, "-23.55 -46.63\n-23.55 -46.63\n95 -46\n");
    Child<QCheckBox>(*window, "keepGoing")->setChecked(false);
    m_chooser.Expect("replace", QStringLiteral("yes"));
    Convert(*window);
    EXPECT_EQ(Summary(*window), "The conversion failed: line 3, column 1: latitude out of range: "
                                "95\nout.txt was left as it was.");
    EXPECT_EQ(ReadFile(output), older);

    // Replacing refused: nothing converted.
    m_chooser.Expect("replace", QStringLiteral("no"));
    Convert(*window);
    EXPECT_FALSE(window->Converting());
    EXPECT_EQ(ReadFile(output), older);

    // The input as output, under another name.
    Child<QLineEdit>(*window, "outputFile")
        ->setText(QString::fromStdString((folder.Path() / "." / "in.txt").string()));
    Convert(*window);
    EXPECT_EQ(Summary(*window), "The output cannot be the input file.");

    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"in.txt", "out.txt"}));
}

} // namespace
} // namespace geodatum
