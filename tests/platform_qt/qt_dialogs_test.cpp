// The Qt dialogs as real widgets under the offscreen platform: each is shown by its own exec()
// or event loop and answered by a ModalCloser while it shows.
#include "platform/qt/qt_dialogs.h"

#include "support/modal_closer.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>

namespace geodatum {
namespace {

using testing::ModalCloser;

// "IMPOSSÍVEL ABRIR ARQUIVO!" and "Erro abrindo arquivo" as the program keeps them.
constexpr std::string_view OpenErrorText = "IMPOSS\xCDVEL ABRIR ARQUIVO!";
constexpr std::string_view OpenErrorCaption = "Erro abrindo arquivo";

// Casts the widget a ModalCloser hands over to a message box. If another kind of dialog shows, it
// records a non-fatal failure and returns null, so each caller tests the result before answering.
QMessageBox* AsBox(QWidget* widget) {
    auto* box = qobject_cast<QMessageBox*>(widget);
    EXPECT_NE(box, nullptr) << "the dialog shown is not a message box";
    return box;
}

// If the box has no button of that kind, ASSERT_NE only returns from this helper. The test then
// goes on, and the box is not answered here.
void Click(QMessageBox* box, QMessageBox::StandardButton which) {
    QAbstractButton* button = box->button(which);
    ASSERT_NE(button, nullptr);
    button->click();
}

// One way of answering a message box. Flags go to MessageBoxA, Answer acts on the box while it
// shows, and Expected is the ID MessageBoxA must return.
struct AnswerCase {
    const char* Name;
    unsigned Flags;
    std::function<void(QMessageBox*)> Answer;
    int Expected;
};

// On Yes/No/Cancel, Enter gives Yes and both Esc and the close box give Cancel. On an OK-only box,
// every way of dismissing it gives IDOK.
TEST(QtMessageBox, ReturnsTheButtonPressedAndTheEscapeAnswer) {
    const AnswerCase cases[] = {
        {"Yes", MB_YESNOCANCEL, [](QMessageBox* b) { Click(b, QMessageBox::Yes); }, IDYES},
        {"No", MB_YESNOCANCEL, [](QMessageBox* b) { Click(b, QMessageBox::No); }, IDNO},
        {"Cancel", MB_YESNOCANCEL, [](QMessageBox* b) { Click(b, QMessageBox::Cancel); }, IDCANCEL},
        {"Enter on Yes/No/Cancel", MB_YESNOCANCEL,
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Return); }, IDYES},
        {"Esc on Yes/No/Cancel", MB_YESNOCANCEL,
         [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, IDCANCEL},
        {"close box on Yes/No/Cancel", MB_YESNOCANCEL, [](QMessageBox* b) { b->close(); },
         IDCANCEL},
        {"OK", MB_OK, [](QMessageBox* b) { Click(b, QMessageBox::Ok); }, IDOK},
        {"Esc on OK", MB_OK, [](QMessageBox* b) { QTest::keyClick(b, Qt::Key_Escape); }, IDOK},
        {"close box on OK", MB_OK, [](QMessageBox* b) { b->close(); }, IDOK},
    };
    // Each case gets a fresh TQtDialogs and ModalCloser, so what one case recorded is not read by
    // the next.
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TQtDialogs dialogs;
        // The buttons are copied while the box shows, so that after MessageBoxA returns the test
        // can count how many the flags produced.
        QList<QAbstractButton*> buttons;
        ModalCloser closer([&](QWidget* widget) {
            if (QMessageBox* box = AsBox(widget)) {
                buttons = box->buttons();
                c.Answer(box);
            }
        });
        // Each case's button set is combined with a question icon, and the returned ID is compared
        // with the case's expectation.
        EXPECT_EQ(dialogs.MessageBoxA(TBoxOwner::MainWindow, "Sobreescrever?", "Arquivo existente",
                                      c.Flags | MB_ICONQUESTION),
                  c.Expected);
        // Without this check, a call that returned without ever showing a box could still pass the
        // comparison above.
        EXPECT_TRUE(closer.Fired());
        // MB_TYPEMASK keeps only the button-set bits, so the icon bit does not affect the count.
        // Yes/No/Cancel must show exactly three buttons and OK exactly one.
        EXPECT_EQ(buttons.size(), (c.Flags & MB_TYPEMASK) == MB_YESNOCANCEL ? 3 : 1);
    }
}

TEST(QtMessageBox, ShowsTheIconOfTheFlagsAndItsTextsAsUnicode) {
    const std::pair<unsigned, QMessageBox::Icon> icons[] = {
        {MB_ICONERROR, QMessageBox::Critical},
        {MB_ICONQUESTION, QMessageBox::Question},
        {MB_ICONWARNING, QMessageBox::Warning},
        {MB_ICONINFORMATION, QMessageBox::Information},
    };
    for (const auto& [flag, icon] : icons) {
        SCOPED_TRACE(flag);
        TQtDialogs dialogs;
        // These start at values no case expects: NoIcon and AutoText. A closer that never fired
        // therefore fails the checks below.
        QMessageBox::Icon shownIcon = QMessageBox::NoIcon;
        QString text;
        QString title;
        Qt::TextFormat format = Qt::AutoText;
        ModalCloser closer([&](QWidget* widget) {
            if (QMessageBox* box = AsBox(widget)) {
                shownIcon = box->icon();
                text = box->text();
                title = box->windowTitle();
                format = box->textFormat();
                box->accept();
            }
        });
        // Text and caption are passed as bytes. The box must show them as the Unicode strings
        // below, including the accented letter.
        dialogs.MessageBoxA(TBoxOwner::MainWindow, OpenErrorText, OpenErrorCaption, MB_OK | flag);
        EXPECT_EQ(shownIcon, icon);
        EXPECT_EQ(text, QStringLiteral(u"IMPOSSÍVEL ABRIR ARQUIVO!"));
        EXPECT_EQ(title, QStringLiteral(u"Erro abrindo arquivo"));
        // PlainText keeps Qt from guessing that the message is rich text.
        EXPECT_EQ(format, Qt::PlainText);
    }
}

TEST(QtMessageBox, KeepsLineFeedsAndMarkupAsPlainCharacters) {
    TQtDialogs dialogs;
    QString labelText;
    ModalCloser closer([&](QWidget* widget) {
        // Every label is searched, because the check is on the text actually displayed. Only a
        // label holding '<' can be the message.
        for (QLabel* label : widget->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1Char('<'))) {
                labelText = label->text();
                EXPECT_EQ(label->textFormat(), Qt::PlainText);
            }
        }
        // Escape is sent to whatever widget showed, so the dialog closes even when no label
        // matched.
        QTest::keyClick(widget, Qt::Key_Escape);
    });
    dialogs.MessageBoxA(TBoxOwner::MainWindow, "Linha <b>1</b>\nLinha 2", "Sobre",
                        MB_OK | MB_ICONINFORMATION);
    // The label must hold the input unchanged: the tags are not rendered and the line feed stays
    // in the text.
    EXPECT_EQ(labelText, QStringLiteral("Linha <b>1</b>\nLinha 2"));
}

// A stand-in main window with a button whose clicks are counted; the clicks are sent through
// the window system, where a modal dialog blocks them.
class MainWindowFixture : public ::testing::Test {
protected:
    // A real, shown window is needed because ClickInMainWindow goes through the window system. The
    // wait for exposure comes before any click is sent.
    void SetUp() override {
        m_window = std::make_unique<QWidget>();
        m_window->resize(313, 153);
        auto* layout = new QVBoxLayout(m_window.get());
        m_button = new QPushButton(QStringLiteral("pick"), m_window.get());
        layout->addWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, [this] { ++m_clicks; });
        m_window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(m_window.get()));
        // Tells TQtDialogs which widget is the main window. A TBoxOwner::MainWindow box must then
        // have this widget as its parent.
        m_dialogs.SetMainWindow(m_window.get());
    }

    // The button's centre is mapped into window coordinates and the click is sent to the QWindow
    // rather than the widget, so Qt's modal blocking applies. The 20 ms wait lets the click be
    // delivered before m_clicks is read.
    void ClickInMainWindow() {
        const QPoint centre = m_button->mapTo(m_window.get(), m_button->rect().center());
        QTest::mouseClick(m_window->windowHandle(), Qt::LeftButton, {}, centre);
        QTest::qWait(20);
    }

    std::unique_ptr<QWidget> m_window;
    // The button is owned by m_window through its Qt parent and is deleted with it, not on its
    // own.
    QPushButton* m_button = nullptr;
    int m_clicks = 0;
    TQtDialogs m_dialogs;
};

// What the closer records while a box shows. The defaults are what a box that never fired would
// leave; ASSERT_TRUE on Fired rules that case out.
struct OwnerSeen {
    Qt::WindowModality Modality = Qt::NonModal;
    QWidget* Parent = nullptr;
    bool WasActiveModal = false;
    int ClicksWhileShown = 0;
};

// A control case: with no dialog open the click must count. A zero count in the owner test then
// means a modal box blocked the click.
TEST_F(MainWindowFixture, ClicksInTheMainWindowWork) {
    ClickInMainWindow();
    EXPECT_EQ(m_clicks, 1) << "the clicks of this fixture do not reach the window";
}

TEST_F(MainWindowFixture, OwnerDecidesWhatTheBoxBlocks) {
    const std::pair<TBoxOwner, const char*> owners[] = {
        {TBoxOwner::MainWindow, "main window"},
        {TBoxOwner::Application, "application"},
        {TBoxOwner::None, "none"},
    };
    for (const auto& [owner, name] : owners) {
        SCOPED_TRACE(name);
        OwnerSeen seen;
        // Taken anew for each owner, because m_clicks keeps growing across iterations; the None
        // case adds one.
        const int clicksBefore = m_clicks;
        // The first function returns whether the widget is a message box. The second records what
        // it sees and then answers with Escape.
        ModalCloser closer(
            [](QWidget* widget) { return qobject_cast<QMessageBox*>(widget) != nullptr; },
            [&](QWidget* widget) {
                seen.Modality = widget->windowModality();
                seen.Parent = widget->parentWidget();
                seen.WasActiveModal = QApplication::activeModalWidget() == widget;
                // While a modal box shows, this click is dropped and the count stays 0. With no
                // owner, the click gets through and the count becomes 1.
                ClickInMainWindow();
                seen.ClicksWhileShown = m_clicks - clicksBefore;
                QTest::keyClick(widget, Qt::Key_Escape);
            });
        EXPECT_EQ(
            m_dialogs.MessageBoxA(owner, OpenErrorText, OpenErrorCaption, MB_OK | MB_ICONERROR),
            IDOK);
        ASSERT_TRUE(closer.Fired());
        switch (owner) {
        case TBoxOwner::MainWindow:
            EXPECT_EQ(seen.Modality, Qt::WindowModal);
            EXPECT_EQ(seen.Parent, m_window.get());
            EXPECT_TRUE(seen.WasActiveModal);
            EXPECT_EQ(seen.ClicksWhileShown, 0);
            break;
        // Only modality and the blocked click are checked here; the box's parent is not.
        case TBoxOwner::Application:
            EXPECT_EQ(seen.Modality, Qt::ApplicationModal);
            EXPECT_TRUE(seen.WasActiveModal);
            EXPECT_EQ(seen.ClicksWhileShown, 0);
            break;
        // An owner-less box has no parent and is not the active modal widget, so the main window
        // keeps taking clicks.
        case TBoxOwner::None:
            EXPECT_EQ(seen.Modality, Qt::NonModal);
            EXPECT_EQ(seen.Parent, nullptr);
            EXPECT_FALSE(seen.WasActiveModal);
            EXPECT_EQ(seen.ClicksWhileShown, 1);
            break;
        }
    }
}

// The parts of the input box a user sees.
struct InputBoxParts {
    QLineEdit* Edit = nullptr;
    QLabel* Prompt = nullptr;
    QPushButton* Ok = nullptr;
    QPushButton* Cancel = nullptr;
};

// Finds the first line edit and the first label. Buttons are found by their texts "OK" and
// "Cancel". EXPECT rather than ASSERT lets partial parts come back, which is why callers test Edit
// before using it.
InputBoxParts PartsOf(QWidget* dialog) {
    InputBoxParts parts;
    parts.Edit = dialog->findChild<QLineEdit*>();
    parts.Prompt = dialog->findChild<QLabel*>();
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("OK")) {
            parts.Ok = button;
        } else if (button->text() == QStringLiteral("Cancel")) {
            parts.Cancel = button;
        }
    }
    EXPECT_TRUE(parts.Edit && parts.Prompt && parts.Ok && parts.Cancel);
    return parts;
}

// "Digite os dados da Latitude" / "Digite o número de graus:".
constexpr std::string_view LatitudeCaption = "Digite os dados da Latitude";
// Passed as bytes, like OpenErrorText. The dialog must show this prompt in Unicode, as the test
// below checks.
constexpr std::string_view DegreesPrompt = "Digite o n\xFAmero de graus:";

TEST(QtInputBox, ShowsTheDefaultSelectedAndReturnsWhatIsTypedOnEnter) {
    TQtDialogs dialogs;
    ModalCloser closer([](QWidget* dialog) {
        const InputBoxParts parts = PartsOf(dialog);
        if (!parts.Edit) {
            return;
        }
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Digite os dados da Latitude"));
        EXPECT_EQ(parts.Prompt->text(), QStringLiteral(u"Digite o número de graus:"));
        // The default blank is shown fully selected, with focus in the edit, so the first key
        // typed replaces it.
        EXPECT_EQ(parts.Edit->text(), QStringLiteral(" "));
        EXPECT_EQ(parts.Edit->selectedText(), QStringLiteral(" "));
        EXPECT_EQ(dialog->focusWidget(), parts.Edit);
        // 255 is the same limit TakesAtMost255Characters checks from the typing side.
        EXPECT_EQ(parts.Edit->maxLength(), 255);
        EXPECT_TRUE(parts.Ok->isDefault());
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        // The available geometry of the screen the dialog is on, excluding areas the system
        // reserves.
        const QRect screen = dialog->screen()->availableGeometry();
        // Centred before it shows, when the window frame (2 px a side here) is not known yet.
        const QPoint offCentre = dialog->geometry().center() - screen.center();
        EXPECT_LE(std::abs(offCentre.x()), 2) << offCentre.x();
        EXPECT_LE(std::abs(offCentre.y()), 2) << offCentre.y();
        // The decimal comma passes through untouched: the box returns text and does not check
        // numbers.
        QTest::keyClicks(parts.Edit, QStringLiteral("-30,5"));
        parts.Edit->insert(QStringLiteral(u"ç")); // QTest types ASCII only
        QTest::keyClick(parts.Edit, Qt::Key_Return);
    });
    // The typed text replaces the selected blank and comes back in Windows-1252.
    EXPECT_EQ(dialogs.InputBox(LatitudeCaption, DegreesPrompt, " "), "-30,5\xE7");
    EXPECT_TRUE(closer.Fired());
}

// Each way of dismissing the box returns the default, even after text was typed.
TEST(QtInputBox, CancelEscAndTheCloseBoxReturnTheDefault) {
    const std::pair<const char*, std::function<void(QWidget*, const InputBoxParts&)>> ways[] = {
        {"Esc", [](QWidget*, const InputBoxParts& p) { QTest::keyClick(p.Edit, Qt::Key_Escape); }},
        {"Cancel", [](QWidget*, const InputBoxParts& p) { p.Cancel->click(); }},
        {"close box", [](QWidget* dialog, const InputBoxParts&) { dialog->close(); }},
    };
    for (const auto& [name, cancel] : ways) {
        SCOPED_TRACE(name);
        TQtDialogs dialogs;
        // A C++17 structured binding cannot be captured by name, so it is bound through an
        // init-capture instead.
        ModalCloser closer([&cancel = cancel](QWidget* dialog) {
            const InputBoxParts parts = PartsOf(dialog);
            if (parts.Edit && parts.Cancel) {
                // "12" is typed first so the edit holds something other than the default; the
                // result must still be " ".
                QTest::keyClicks(parts.Edit, QStringLiteral("12"));
                cancel(dialog, parts);
            }
        });
        EXPECT_EQ(dialogs.InputBox(LatitudeCaption, DegreesPrompt, " "), " ");
        EXPECT_TRUE(closer.Fired());
    }
}

TEST(QtInputBox, TakesAtMost255Characters) {
    TQtDialogs dialogs;
    ModalCloser closer([](QWidget* dialog) {
        const InputBoxParts parts = PartsOf(dialog);
        if (parts.Edit) {
            // 300 characters are typed, but maxLength keeps only the first 255.
            QTest::keyClicks(parts.Edit, QString(300, QLatin1Char('7')));
            parts.Ok->click();
        }
    });
    EXPECT_EQ(dialogs.InputBox(LatitudeCaption, DegreesPrompt, " "), std::string(255, '7'));
}

// A folder with a file whose name has no dot and one whose name has one.
class FileDialogFixture : public ::testing::Test {
protected:
    // "pontos" has no dot, so it is listed only if the dialog's single filter lets every file
    // through.
    void SetUp() override {
        ASSERT_TRUE(m_folder.isValid());
        for (const char* name : {"pontos", "saida.txt"}) {
            QFile file(m_folder.filePath(QString::fromLatin1(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("-30 -51 0\r\n");
        }
    }

    // encodeName gives the file-system byte form of the path, the same form ExecuteFileDialog
    // returns as a std::string.
    std::string PathOf(const char* name) const {
        return QFile::encodeName(m_folder.filePath(QString::fromLatin1(name))).toStdString();
    }

    // Opens m_folder in the dialog and waits until its listing holds both files.
    QStringList ListFolder(QFileDialog* dialog) const {
        dialog->setDirectory(m_folder.path());
        auto* view = dialog->findChild<QListView*>(QStringLiteral("listView"));
        EXPECT_NE(view, nullptr);
        QStringList names;
        if (view == nullptr) {
            return names;
        }
        // The view's model reads the folder in the background, so rows appear over time. This
        // waits up to 3 s for at least the two files.
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) >= 2; }, 3000))
            << "the folder's listing did not load";
        for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row) {
            names << view->model()->index(row, 0, view->rootIndex()).data().toString();
        }
        return names;
    }

    static void TypeName(QFileDialog* dialog, const QString& name) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(edit, nullptr);
        // The edit must be empty on entry. That is how these tests check that the dialog clears
        // the name each time it shows.
        EXPECT_EQ(edit->text(), QString()) << "the file name was not cleared";
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
    }

    QTemporaryDir m_folder;
    TQtDialogs m_dialogs;
};

QFileDialog* AsFileDialog(QWidget* widget) {
    auto* dialog = qobject_cast<QFileDialog*>(widget);
    EXPECT_NE(dialog, nullptr) << "the dialog shown is not a file dialog";
    return dialog;
}

TEST_F(FileDialogFixture, ListsEveryFileUnderTheOneFilterAndReturnsTheChosenName) {
    for (const TFileDialogKind kind : {TFileDialogKind::Open, TFileDialogKind::Save}) {
        SCOPED_TRACE(kind == TFileDialogKind::Open ? "open" : "save");
        ModalCloser closer([&](QWidget* widget) {
            QFileDialog* dialog = AsFileDialog(widget);
            if (!dialog) {
                return;
            }
            EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
            EXPECT_TRUE(dialog->isSizeGripEnabled());
            auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            ASSERT_NE(types, nullptr);
            // Exactly one filter is offered, so no choice of type can hide a file.
            EXPECT_EQ(types->count(), 1);
            EXPECT_EQ(types->currentText(), QStringLiteral("Todos os arquivos(*.*)"));
            const QStringList names = ListFolder(dialog);
            EXPECT_TRUE(names.contains(QStringLiteral("pontos"))) << names.join(' ').toStdString();
            EXPECT_TRUE(names.contains(QStringLiteral("saida.txt")))
                << names.join(' ').toStdString();
            // An existing name in the save dialog: no overwrite prompt of the dialog's own.
            TypeName(dialog, QStringLiteral("pontos"));
        });
        EXPECT_EQ(m_dialogs.ExecuteFileDialog(kind), PathOf("pontos"));
        EXPECT_TRUE(closer.Fired());
    }
}

TEST_F(FileDialogFixture, OpenReturnsATypedNameOfNoFileAndClearsTheNameEachTime) {
    int opened = 0;
    for (const char* name : {"inexistente.txt", "outro"}) {
        SCOPED_TRACE(name);
        ModalCloser closer([&](QWidget* widget) {
            if (QFileDialog* dialog = AsFileDialog(widget)) {
                // From the second showing on, before the test moves it, the dialog must already be
                // in the folder used the time before.
                if (opened > 0) {
                    // Each showing opens in the folder of the one before.
                    EXPECT_EQ(dialog->directory().absolutePath(),
                              QDir(m_folder.path()).absolutePath());
                }
                // Still set on every showing, so that the first showing, which has no earlier
                // folder, types into the temporary folder.
                dialog->setDirectory(m_folder.path());
                TypeName(dialog, QString::fromLatin1(name));
                ++opened;
            }
        });
        // The returned path need not exist: the open dialog accepts a typed name of no file.
        EXPECT_EQ(m_dialogs.ExecuteFileDialog(TFileDialogKind::Open), PathOf(name));
    }
}

TEST_F(FileDialogFixture, ATypedFolderNameOpensThatFolderAndClearsTheName) {
    ASSERT_TRUE(QDir(m_folder.path()).mkdir(QStringLiteral("dados")));
    const QString inside = QDir(m_folder.filePath(QStringLiteral("dados"))).absolutePath();
    const struct {
        TFileDialogKind Kind;
        QString Typed;
    } cases[] = {
        {TFileDialogKind::Open, QStringLiteral("dados")},
        {TFileDialogKind::Save, QStringLiteral("dados")},
        {TFileDialogKind::Save, inside + QLatin1Char('/')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed.toStdString());
        ModalCloser closer([&](QWidget* widget) {
            QFileDialog* dialog = AsFileDialog(widget);
            if (!dialog) {
                return;
            }
            dialog->setDirectory(m_folder.path());
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(edit, nullptr);
            // Set rather than typed: typing would open the completion list, which takes the
            // Enter for itself.
            edit->setText(c.Typed);
            QTest::keyClick(edit, Qt::Key_Return);
            // Enter on a folder name must open the folder and keep the dialog showing, not return
            // the folder as the chosen file.
            EXPECT_TRUE(dialog->isVisible()) << "a folder was taken for a file";
            EXPECT_EQ(dialog->directory().absolutePath(), inside);
            TypeName(dialog, QStringLiteral("novo.txt")); // fails unless the name was cleared
            // If typing the name did not end the dialog, it is rejected so exec returns. The
            // nullopt that results then fails the EXPECT_EQ below instead of hanging the test.
            if (dialog->isVisible()) {
                dialog->reject();
            }
        });
        EXPECT_EQ(m_dialogs.ExecuteFileDialog(c.Kind), PathOf("dados/novo.txt"));
        EXPECT_TRUE(closer.Fired());
    }
}

TEST_F(FileDialogFixture, CancelGivesNoName) {
    for (const TFileDialogKind kind : {TFileDialogKind::Open, TFileDialogKind::Save}) {
        ModalCloser closer([&](QWidget* widget) {
            if (QFileDialog* dialog = AsFileDialog(widget)) {
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                ASSERT_NE(edit, nullptr);
                // A name is typed before Escape, so the test shows that cancelling discards it.
                QTest::keyClicks(edit, QStringLiteral("pontos"));
                QTest::keyClick(edit, Qt::Key_Escape);
            }
        });
        EXPECT_EQ(m_dialogs.ExecuteFileDialog(kind), std::nullopt);
        EXPECT_TRUE(closer.Fired());
    }
}

// The cursor the program shows over its windows: none of its own, or the override in force.
std::optional<Qt::CursorShape> OverrideShape() {
    const QCursor* cursor = QGuiApplication::overrideCursor();
    // Null from overrideCursor means no override is in force, and that becomes nullopt.
    return cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt;
}

TEST(QtDialogCursor, EveryDialogShowsTheOrdinaryCursorOverABusyProgram) {
    const std::pair<const char*, std::function<void(TQtDialogs&)>> shows[] = {
        {"message box",
         [](TQtDialogs& d) {
             d.MessageBoxA(TBoxOwner::MainWindow, OpenErrorText, OpenErrorCaption, MB_OK);
         }},
        {"owner-less message box",
         [](TQtDialogs& d) {
             d.MessageBoxA(TBoxOwner::None, "Sobreescrever?", "Arquivo existente",
                           MB_YESNOCANCEL | MB_ICONQUESTION);
         }},
        {"input box", [](TQtDialogs& d) { d.InputBox(LatitudeCaption, DegreesPrompt, " "); }},
        {"file dialog", [](TQtDialogs& d) { d.ExecuteFileDialog(TFileDialogKind::Save); }},
    };
    for (const auto& [name, show] : shows) {
        for (const bool busy : {false, true}) {
            SCOPED_TRACE(std::string(name) + (busy ? ", busy" : ", idle"));
            // The busy override lives until the end of the iteration. So it is still in force when
            // the dialog closes, and it is gone before the next case starts.
            std::optional<TOverrideCursor> busyCursor;
            if (busy) {
                busyCursor.emplace(Qt::WaitCursor);
            }
            std::optional<Qt::CursorShape> shown;
            ModalCloser closer(
                [](QWidget* widget) { return qobject_cast<QDialog*>(widget) != nullptr; },
                [&](QWidget* dialog) {
                    shown = OverrideShape();
                    QTest::keyClick(dialog, Qt::Key_Escape);
                });
            TQtDialogs dialogs;
            show(dialogs);
            ASSERT_TRUE(closer.Fired());
            // Over a busy program, each dialog must show the arrow as the override. When idle, the
            // dialog must add no override of its own.
            EXPECT_EQ(shown, busy ? std::optional(Qt::ArrowCursor) : std::nullopt);
            // Once the dialog returns, the override of before (wait, or none) must be back.
            EXPECT_EQ(OverrideShape(), busy ? std::optional(Qt::WaitCursor) : std::nullopt)
                << "not the cursor of before";
        }
    }
    // After every case, no override may be left behind. Dialogs and TOverrideCursor objects must
    // each have undone exactly what they set.
    EXPECT_EQ(OverrideShape(), std::nullopt);
}

} // namespace
} // namespace geodatum
