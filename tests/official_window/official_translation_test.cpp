// The window's language follows the system's locale: built into two executables, one run under
// pt_BR.UTF-8 and one under C (their test main sets the locale before the application starts),
// each installing the translations as the program does.
#include "official_ui/official_translation.h"
#include "official_window/official_window_fixture.h"
#include "support/modal_closer.h"

#include <QDialogButtonBox>
#include <QLabel>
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
