// Qt's own texts on a Portuguese desktop: this executable runs under LC_ALL=pt_BR.UTF-8 (its
// test main sets it) with the translation installed as the program installs it, and drives the
// real dialogs offscreen. The expected words are those a Portuguese desktop shows.
#include "platform/qt/qt_translations.h"

#include "fileconv/choose_file.h"
#include "platform/qt/qt_dialogs.h"
#include "support/modal_closer.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace geodatum {
namespace {

using testing::ModalCloser;

// A button's text as the user reads it, without the accelerator mark.
QString Shown(const QAbstractButton* button) {
    return button == nullptr ? QStringLiteral("(none)") : button->text().remove(QLatin1Char('&'));
}

// The texts of the buttons of a dialog's button box, sorted and joined by "|".
std::string ButtonTexts(QWidget* dialog) {
    QStringList texts;
    if (auto* box = dialog->findChild<QDialogButtonBox*>()) {
        for (QAbstractButton* button : box->buttons()) {
            texts << Shown(button);
        }
    }
    texts.sort();
    return texts.join(QLatin1Char('|')).toStdString();
}

template <typename Dialog> bool IsA(QWidget* widget) {
    return qobject_cast<Dialog*>(widget) != nullptr;
}

// Gives a file dialog opened in folder a name and presses Enter; set rather than typed, since
// typing the name of a file there would open the completion list, which takes the Enter.
void EnterName(QFileDialog* dialog, const QString& folder, const QString& name) {
    dialog->setDirectory(folder);
    auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "the name was not taken";
        dialog->reject();
    }
}

class PortugueseDesktop : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(QLocale::system().name(), QStringLiteral("pt_BR"));
        ASSERT_TRUE(m_translation.Installed()) << "no qtbase_pt_BR.qm among Qt's translations";
        ASSERT_TRUE(m_folder.isValid());
    }

    std::string PathOf(const char* name) const {
        return QFile::encodeName(m_folder.filePath(QString::fromLatin1(name))).toStdString();
    }

    TQtTranslation m_translation{QLocale::system()};
    QTemporaryDir m_folder;
    TQtDialogs m_dialogs;
};

// The save dialog, then the overwrite question of an existing file, answered "Sim".
TEST_F(PortugueseDesktop, OverwriteQuestionAnswersSimNaoCancelar) {
    const std::string existing = PathOf("saida.txt");
    {
        QFile file(QString::fromStdString(existing));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old content\r\n");
    }
    std::string saveButtons;
    ModalCloser save(IsA<QFileDialog>, [&](QWidget* dialog) {
        saveButtons = ButtonTexts(dialog);
        EnterName(qobject_cast<QFileDialog*>(dialog), m_folder.path(), QStringLiteral("saida.txt"));
    });
    QString question;
    QString title;
    std::string answers;
    ModalCloser overwrite(IsA<QMessageBox>, [&](QWidget* widget) {
        auto* box = qobject_cast<QMessageBox*>(widget);
        question = box->text();
        title = box->windowTitle();
        answers =
            (QStringList{Shown(box->button(QMessageBox::Yes)), Shown(box->button(QMessageBox::No)),
                         Shown(box->button(QMessageBox::Cancel))})
                .join(QLatin1Char('|'))
                .toStdString();
        box->button(QMessageBox::Yes)->click();
    });

    TTextFile output;
    EXPECT_TRUE(ChooseFile(m_dialogs, output, false));
    output.Close();
    ASSERT_TRUE(save.Fired());
    ASSERT_TRUE(overwrite.Fired());
    EXPECT_EQ(saveButtons, "Cancelar|Salvar");
    EXPECT_EQ(question, QStringLiteral("Sobreescrever?"));
    EXPECT_EQ(title, QStringLiteral("Arquivo existente"));
    EXPECT_EQ(answers, "Sim|Não|Cancelar");
    QFile replaced(QString::fromStdString(existing));
    EXPECT_EQ(replaced.size(), 0) << "Sim did not replace the file";
}

TEST_F(PortugueseDesktop, OpenDialogSpeaksPortuguese) {
    std::string buttons;
    ModalCloser closer([&](QWidget* widget) {
        buttons = ButtonTexts(widget);
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    EXPECT_EQ(m_dialogs.ExecuteFileDialog(TFileDialogKind::Open), std::nullopt);
    ASSERT_TRUE(closer.Fired());
    EXPECT_EQ(buttons, "Abrir|Cancelar");
}

// The input box keeps the platform's English buttons, whatever the desktop's language.
TEST_F(PortugueseDesktop, InputBoxKeepsOkAndCancel) {
    std::string buttons;
    ModalCloser closer([&](QWidget* widget) {
        buttons = ButtonTexts(widget);
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    EXPECT_EQ(
        m_dialogs.InputBox("Digite os dados da Latitude", "Digite o n\xFAmero de graus:", " "),
        " ");
    ASSERT_TRUE(closer.Fired());
    EXPECT_EQ(buttons, "Cancel|OK");
}

} // namespace
} // namespace geodatum
