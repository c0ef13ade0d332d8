// The texts from below the window in the locale's language: a GIS dataset refused and converted,
// a pair of systems refused and a column file's header refused. Built into the C and the pt_BR
// executables; the Portuguese expected here is the translation's, typed from the .ts's wording.
#include "official_text/proj_areas.h"
#include "official_ui/official_translation.h"
#include "official_ui/qt_words.h"
#include "official_window/layers_fixture.h"
#include "official_window/official_window_fixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStyle>

#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <string_view>

namespace geodatum {
namespace {

constexpr bool Portuguese = std::string_view(GEODATUM_TEST_LOCALE).starts_with("pt_BR");

QString Say(const char* english, const char* portuguese) {
    return QString::fromUtf8(Portuguese ? portuguese : english);
}

using OfficialTranslationFilesTest = testing::OfficialWindowTest;
using testing::BuildTreeLayers;
using testing::MakeGeoPackage;
using testing::ScratchFolder;

// English words none of the Portuguese texts below may hold.
constexpr const char* EnglishWords[] = {
    "layer",    "feature",    "vertex",   "vertices", "point ",   "points", "left out",
    "declares", "given",      "chosen",   "covers",   "header",   "column", "cannot",
    "database", "operation ", "accuracy", "ballpark", "was left", " to ",   "grid"};

void ExpectNoEnglish(const QString& text) {
    if (!Portuguese) {
        return;
    }
    for (const char* english : EnglishWords) {
        EXPECT_FALSE(text.contains(QLatin1String(english))) << english << " in\n"
                                                            << text.toStdString();
    }
}

// The summary with its seconds, which vary from run to run, as "_".
QString WithoutSeconds(const QString& summary) {
    QString text = summary;
    return text.replace(QRegularExpression(QStringLiteral(" (in|em) [0-9.,]+ s\\.")),
                        QStringLiteral(" \\1 _ s."));
}

// A layer declaring another system than From is refused, and a point no operation converts is
// left out: both summaries in the locale's words, Portuguese with no English sentence left. The
// point at 81° S lies south of every SAD69 → SIRGAS 2000 operation's area (geodatum-convert
// --operations SAD69 SIRGAS2000: the southernmost box ends at 35.71° S).
TEST_F(OfficialTranslationFilesTest, AGisRefusalAndSummaryInTheLocalesWords) {
    QLocale::setDefault(QLocale::system());
    const auto window = OpenWindow(BuildTreeLayers);
    ScratchFolder folder;
    const std::string wgs84 = (folder.Path() / "wgs84.gpkg").string();
    MakeGeoPackage(wgs84, 4326, "roads", {"POINT (-46.63 -23.55)"});
    const std::string south = (folder.Path() / "south.gpkg").string();
    MakeGeoPackage(south, 4618, "marks", {"POINT (-46.63 -23.55)", "POINT (-46.63 -81)"});
    auto* input = Child<QLineEdit>(*window, "inputFile");
    auto* output = Child<QLineEdit>(*window, "outputFile");

    input->setText(QString::fromStdString(wgs84));
    emit input->editingFinished();
    output->setText(QString::fromStdString((folder.Path() / "roads.gpkg").string()));
    testing::Convert(*window);
    const QString refusal = testing::Summary(*window);
    EXPECT_EQ(refusal,
              Say("The conversion failed: layer 'roads' declares EPSG:4326 (WGS 84), not SAD69 "
                  "(EPSG:4618) chosen in From\nroads.gpkg was left as it was.",
                  "A conversão falhou: a camada 'roads' declara EPSG:4326 (WGS 84), e não SAD69 "
                  "(EPSG:4618) escolhido em De\nroads.gpkg ficou como estava."));
    ExpectNoEnglish(refusal);

    input->setText(QString::fromStdString(south));
    emit input->editingFinished();
    output->setText(QString::fromStdString((folder.Path() / "marks.gpkg").string()));
    testing::Convert(*window);
    const QString summary = WithoutSeconds(testing::Summary(*window));
    EXPECT_EQ(
        summary,
        Say("1 of 2 features converted into marks.gpkg in _ s.\n"
            "Vertices by layer and operation:\n"
            "layer 'marks': 1 vertex\n"
            "  1 point by SAD69 to SIRGAS 2000, IBGE grid (DERIVED_FROM(EPSG):5528), accuracy 1 m\n"
            "1 feature left out:\n"
            "layer 'marks', feature 2: No operation from SAD69 to SIRGAS2000 covers the "
            "point at latitude -81, longitude -46.63.",
            "1 de 2 feições convertidas em marks.gpkg em _ s.\n"
            "Vértices por camada e operação:\n"
            "camada 'marks': 1 vértice\n"
            "  1 ponto por SAD69 para SIRGAS 2000, grade do IBGE (DERIVED_FROM(EPSG):5528), "
            "exatidão 1 m\n"
            "1 feição deixada de fora:\n"
            "camada 'marks', feição 2: Nenhuma operação de SAD69 para SIRGAS2000 cobre o "
            "ponto de latitude -81, longitude -46,63."));
    ExpectNoEnglish(summary);
    QLocale::setDefault(QLocale::c());
}

// A code PROJ's database does not hold, and a pair PROJ joins only by a ballpark (geodatum-convert
// --from SAD69 --to EPSG:4283 says "no operation from SAD69 to EPSG:4283 other than a ballpark
// one"), told in the locale's words.
TEST_F(OfficialTranslationFilesTest, APairRefusedInTheLocalesWords) {
    const auto window = OpenWindow();
    auto* from = Child<QComboBox>(*window, "fromSystem");
    auto* to = Child<QComboBox>(*window, "toSystem");
    auto* status = Child<QLabel>(*window, "toStatus");
    auto* message = Child<QLabel>(*window, "pointMessage");

    to->setEditText(QStringLiteral("EPSG:99999"));
    const QString notSystem =
        Say("EPSG:99999 is not a coordinate reference system in PROJ's database",
            "EPSG:99999 não é um sistema de referência de coordenadas no banco de dados do PROJ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return status->text() == notSystem; }, 5'000))
        << status->text().toStdString();
    ExpectNoEnglish(status->text());

    from->setEditText(QStringLiteral("SAD69"));
    to->setEditText(QStringLiteral("EPSG:4283"));
    const QString ballpark = Say("no official operation from SAD69 to EPSG:4283, only a rough "
                                 "approximation, which is not offered",
                                 "nenhuma operação oficial de SAD69 para EPSG:4283, apenas uma "
                                 "aproximação grosseira, que não é oferecida");
    EXPECT_TRUE(QTest::qWaitFor([&] { return message->text() == ballpark; }, 20'000))
        << message->text().toStdString();
    ExpectNoEnglish(message->text());
    EXPECT_FALSE(window->SystemsReady());
}

// A header that names a latitude but no longitude: the file panel says so in the locale's words,
// without the command's --columns advice (geodatum-convert on the same file says "line 1: the
// header names no longitude column; give the columns with --columns LAT,LON[,H]").
TEST_F(OfficialTranslationFilesTest, AColumnHeaderRefusedInTheLocalesWords) {
    const auto window = OpenWindow();
    ScratchFolder folder;
    const std::filesystem::path file = folder.Path() / "marks.csv";
    testing::WriteFile(file, "nome,lat,cota\np1,-23.5,760\n");
    auto* input = Child<QLineEdit>(*window, "inputFile");
    input->setText(QString::fromStdString(file.string()));
    emit input->editingFinished();
    const QString detected = Child<QLabel>(*window, "detected")->text();
    EXPECT_EQ(detected,
              Say("Line 1: the header names no longitude column: choose the columns",
                  "Linha 1: o cabeçalho não nomeia nenhuma coluna de longitude: escolha as "
                  "colunas"));
    ExpectNoEnglish(detected);
}

// At the window's first size, in either language, the legacy method's difference and the
// degrees, minutes and seconds show whole, each field from its start.
TEST_F(OfficialTranslationFilesTest, TheLongFieldsShowWholeInTheLocalesWords) {
    QLocale::setDefault(QLocale::system());
    const auto window = OpenWindow();
    window->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_LE(window->height(), 720);
    Child<QLineEdit>(*window, "point")->setText(QStringLiteral("-23.55 -46.63"));
    for (const char* name : {"first", "second", "dms", "operation", "table"}) {
        auto* field = Child<QLineEdit>(*window, name);
        EXPECT_EQ(field->cursorPosition(), 0) << name;
        // The text's width within the field's room for text (its frame and margins aside).
        const int room =
            field->width() -
            2 * field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, field) -
            field->textMargins().left() - field->textMargins().right() - 4;
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), room)
            << name << ": " << field->text().toStdString();
    }
    EXPECT_EQ(Child<QLineEdit>(*window, "table")->text(),
              Say("Difference from the legacy method (abridged Molodensky): 4.459 m",
                  "Diferença para o método antigo (Molodensky abreviado): 4,459 m"));
    QLocale::setDefault(QLocale::c());
}

// PROJ's descriptions of the operations' areas, listed for translation, each translated under
// pt_BR (the grid's as the .ts words it) and as PROJ gives it otherwise; a text not listed stays
// as it is.
TEST_F(OfficialTranslationFilesTest, PROJsAreaDescriptionsInTheLocalesWords) {
    ASSERT_FALSE(KnownProjAreas().empty());
    for (const char* area : KnownProjAreas()) {
        const std::string worded = WordProjArea(area, TQtWords());
        EXPECT_EQ(worded != area, Portuguese) << area;
    }
    EXPECT_EQ(QString::fromStdString(WordProjArea("Bolivia.", TQtWords())),
              Say("Bolivia.", "Bolívia."));
    EXPECT_EQ(WordProjArea("Narnia - onshore.", TQtWords()), "Narnia - onshore.");
    // A target's area as the official code writes it: the description and its box.
    EXPECT_EQ(QString::fromStdString(
                  WordTargetArea("Bolivia. (bounding box west -69.66, south -22.91, east -57.52, "
                                 "north -9.67)",
                                 TQtWords())),
              Say("Bolivia. (bounding box: west -69.66°, south -22.91°, east -57.52°, north "
                  "-9.67°)",
                  "Bolívia. (retângulo envolvente: oeste -69,66°, sul -22,91°, leste -57,52°, "
                  "norte -9,67°)"));
}

} // namespace
} // namespace geodatum
