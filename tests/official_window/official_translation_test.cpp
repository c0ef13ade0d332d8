// The window's language follows the system's locale: built into two executables, one run under
// pt_BR.UTF-8 and one under C (their test main sets the locale before the application starts),
// each installing the translations as the program does.
#include "official_ui/official_translation.h"
#include "official_window/official_window_fixture.h"
#include "support/modal_closer.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <string_view>

namespace geodatum {
namespace {

constexpr bool Portuguese = std::string_view(GEODATUM_TEST_LOCALE).starts_with("pt_BR");

using OfficialTranslationTest = testing::OfficialWindowTest;

// The label a widget is the buddy of.
QString LabelOf(QWidget& window, const char* buddy) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (label->buddy() != nullptr && label->buddy()->objectName() == buddy) {
            return label->text();
        }
    }
    return {};
}

TEST_F(OfficialTranslationTest, TheWindowSpeaksTheLocalesLanguage) {
    const TOfficialTranslation translation(QLocale::system());
    EXPECT_EQ(translation.Installed(), Portuguese);
    const auto window = OpenWindow();
    EXPECT_EQ(window->windowTitle(), Portuguese
                                         ? QString::fromUtf8("Geodatum — conversão oficial")
                                         : QString::fromUtf8("Geodatum — official conversion"));
    EXPECT_EQ(LabelOf(*window, "fromSystem"), Portuguese ? "&De:" : "&From:");
    EXPECT_EQ(LabelOf(*window, "toSystem"), Portuguese ? "&Para:" : "&To:");
    EXPECT_EQ(window->findChild<QPushButton*>(QStringLiteral("convert"))->text(),
              Portuguese ? "Converte&r" : "Con&vert");
}

// A refusal, the operations tried and a converted point's lines, in the locale's language and
// numbers: under pt_BR no English sentence is left (the systems' and operations' proper names
// aside). The Portuguese of the accuracy and distance follows the command's digits: 4.459 m is
// geodatum-convert --from SAD69 --to SIRGAS2000 --compare on -23.55,-46.63 with no height.
TEST_F(OfficialTranslationTest, APointsRefusalAndAnswerInTheLocalesWords) {
    const TOfficialTranslation translation(QLocale::system());
    QLocale::setDefault(QLocale::system());
    const auto window = OpenWindow();
    auto* point = window->findChild<QLineEdit*>(QStringLiteral("point"));
    auto* message = window->findChild<QLabel*>(QStringLiteral("pointMessage"));
    const auto field = [&](const char* name) {
        return window->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    };
    point->setText(QStringLiteral("-8.8 13.2"));
    const QString refusal = message->text();
    point->setText(QStringLiteral("95 -46"));
    const QString range = message->text();
    point->setText(QStringLiteral("-23.55"));
    const QString pair = message->text();
    point->setText(QStringLiteral("-23.55 -46.63"));
    if (Portuguese) {
        EXPECT_TRUE(refusal.startsWith(QString::fromUtf8(
            "Nenhuma operação de SAD69 para SIRGAS2000 cobre o ponto de latitude -8,8, "
            "longitude 13,2.\nOperações tentadas:\n1. SAD69 para SIRGAS 2000, ")))
            << refusal.toStdString();
        EXPECT_TRUE(refusal.contains(QString::fromUtf8("área de uso: longitude -74,01° a")));
        EXPECT_EQ(range, QString::fromUtf8("latitude fora do intervalo (-90 a 90): 95"));
        EXPECT_EQ(pair, QString::fromUtf8("Digite dois valores: latitude e longitude."));
        EXPECT_EQ(field("operation"),
                  QString::fromUtf8("SAD69 para SIRGAS 2000, grade do IBGE (exatidão 1 m)"));
        EXPECT_EQ(field("table"), QString::fromUtf8("Diferença para o método antigo (Molodensky "
                                                    "abreviado): 4,459 m"));
        // The coordinates keep the command's format.
        EXPECT_EQ(field("first"), QStringLiteral("-23.55044670"));
        for (const QString& text : {refusal, range, pair, field("operation"), field("table")}) {
            for (const char* english : {"operation", "covers", "tried", "area of use", "range",
                                        "Type", "accuracy", "legacy", "grid"}) {
                EXPECT_FALSE(text.contains(QLatin1String(english))) << text.toStdString();
            }
        }
    } else {
        EXPECT_EQ(range, QStringLiteral("latitude out of range (-90 to 90): 95"));
        EXPECT_EQ(field("operation"),
                  QStringLiteral("SAD69 to SIRGAS 2000, IBGE grid (accuracy 1 m)"));
        EXPECT_EQ(field("table"), QStringLiteral("Difference from the legacy method (abridged "
                                                 "Molodensky): 4.459 m"));
    }
    EXPECT_TRUE(window->findChild<QLineEdit*>(QStringLiteral("operation"))
                    ->toolTip()
                    .contains(QStringLiteral("DERIVED_FROM(EPSG):5528")));
    // Every field says what it holds.
    for (QLineEdit* edit : window->findChildren<QLineEdit*>()) {
        if (edit->isVisibleTo(window.get()) && edit->parentWidget() != nullptr &&
            qobject_cast<QComboBox*>(edit->parentWidget()) == nullptr &&
            qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) == nullptr) {
            EXPECT_FALSE(edit->toolTip().isEmpty()) << edit->objectName().toStdString();
        }
    }
    QLocale::setDefault(QLocale::c());
}

// Qt's own buttons in the question about replacing a file, which Escape answers with No.
TEST_F(OfficialTranslationTest, TheStandardDialogsSpeakItTooAndEscapeClosesThem) {
    const TOfficialTranslation translation(QLocale::system());
    TQtFileChooser chooser;
    QStringList buttons;
    QString text;
    testing::ModalCloser closer([&](QWidget* dialog) {
        if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
            for (QAbstractButton* button : box->buttons()) {
                buttons << button->text().remove(QLatin1Char('&'));
            }
        }
        if (auto* message = qobject_cast<QMessageBox*>(dialog)) {
            text = message->text();
        }
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
    EXPECT_FALSE(chooser.ConfirmReplace(nullptr, QStringLiteral("/tmp/out.csv")));
    EXPECT_TRUE(closer.Fired());
    buttons.sort();
    EXPECT_EQ(buttons.join(QLatin1Char('|')), Portuguese ? QString::fromUtf8("Não|Sim") : "No|Yes");
    EXPECT_EQ(text, Portuguese ? QString::fromUtf8("out.csv já existe. Substituí-lo pelo arquivo "
                                                   "convertido?")
                               : "out.csv already exists. Replace it with the converted file?");
}

} // namespace
} // namespace geodatum
