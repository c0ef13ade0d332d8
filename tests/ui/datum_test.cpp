// The main window: its handlers through scripted dialogs, and the real widgets under the
// offscreen platform (start state, modes, keyboard, accelerators, geometry, drawing).
#include "ui/datum.h"

#include "engine/transformation_table.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_dialogs.h"
#include "support/modal_closer.h"
#include "support/scripted_dialogs.h"
#include "ui/label.h"
#include "ui/owner_draw_combo_box.h"
#include "ui/panel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace geodatum {
namespace {

using testing::ScriptedDialogs;

// Texts as the user sees them, Windows-1252.
constexpr std::string_view HelpBoxText = "Escolha antes uma op\xE7\xE3o de trabalho em Op\xE7\xF5"
                                         "es"; // opção, Opções
// The whole About text: the two seed lines, a blank line, two more lines, a blank line and the
// contact line, in the order Sobre2Click joins them.
constexpr std::string_view AboutText =
    "Transforma\xE7\xE3o entre Sistemas Geod\xE9sicos de Refer\xEAncia\n" // Transformação,
                                                                          // Geodésicos, Referência
    "Trabalho de Conclus\xE3o do Curso Eng. Cart. - ZOLVEK\n" // Conclusão
    "\n"
    "Por: Brenquil\n"
    "Acad\xEAmico de Engenharia Cartogr\xE1"
    "fica - ZOLVEK\n" // Acadêmico, Cartográfica
    "\n"
    "E-mail: suporte@example.org";
// The first two lines only: what FormActivate puts in the Sobre2 hint and what Sobre2Click cuts it
// back to after each box.
constexpr std::string_view AboutSeed =
    "Transforma\xE7\xE3o entre Sistemas Geod\xE9sicos de Refer\xEAncia\n"
    "Trabalho de Conclus\xE3o do Curso Eng. Cart. - ZOLVEK";
constexpr std::string_view LatitudeCaption = "Digite os dados da Latitude";
constexpr std::string_view LongitudeCaption = "Digite os dados da Longitude";
constexpr std::string_view DegreesPrompt = "Digite o n\xFAmero de graus:";    // número
constexpr std::string_view MinutesPrompt = "Digite o n\xFAmero de minutos:";  // número
constexpr std::string_view SecondsPrompt = "Digite o n\xFAmero de segundos:"; // número
constexpr unsigned InformationBox = MB_OK | MB_ICONINFORMATION;

// Every text of the window against its Windows-1252 bytes.
TEST(WindowTexts, AreStoredAsWindows1252Bytes) {
    // Each constant of the window against its expected bytes; comparing string_views compares
    // contents, not addresses.
    const std::pair<std::string_view, std::string_view> texts[] = {
        {FormCaption, "Transforma\xE7\xE3o entre Sistemas Geod\xE9sicos"},
        {Label1Caption, "Menu Principal"},
        {ComboBox1Tip, "Escolha uma op\xE7\xE3o"},
        {Opes1Caption, "Op\xE7\xF5"
                       "es"},
        {Arquivo1Caption, "Arquivo"},
        {Manual1Caption, "Manual"},
        {Sair1Caption, "Sair"},
        {Sobre1Caption, "Ajuda"},
        {Sobre2Caption, "Sobre"},
        {HelpText, HelpBoxText},
        {HelpCaption, "Ajuda"},
        {AboutCaption, "Sobre"},
    };
    for (const auto& [text, bytes] : texts) {
        EXPECT_EQ(text, bytes);
    }
}

// A window with scripted dialogs and a counted quit; not shown.
class MainWindowTest : public ::testing::Test {
protected:
    ScriptedDialogs m_dialogs; // declared first: checks its script after the window is gone
    int m_quits = 0;
    // Built after m_dialogs and m_quits, since its initialiser uses both. The quit callback only
    // counts, so Sair never ends the test program.
    TForm1 m_form{m_dialogs, [this] { ++m_quits; }};

    // The first question of manual mode, cancelled.
    void ExpectCancelledManualEntry(ScriptedDialogs::Action onShow = {}) {
        // The answer is the same single blank the box is expected to get as its default. The tests
        // treat this as cancelling the first question.
        m_dialogs.ExpectInput(std::string(LatitudeCaption), std::string(DegreesPrompt), " ",
                              std::move(onShow));
    }
};

TEST_F(MainWindowTest, HelpBoxShowsOnlyWhileNoModeIsChosen) {
    // No mode is chosen yet, so the list is disabled and Panel1Click shows the help box.
    m_dialogs.ExpectBox(TBoxOwner::MainWindow, std::string(HelpBoxText), "Ajuda", InformationBox);
    m_form.Panel1Click();
    EXPECT_TRUE(m_dialogs.Done());

    // Either mode enables the list. From then on Panel1Click shows nothing, and the empty script
    // would fail the test if a box came.
    m_form.Manual1Click();
    m_form.Panel1Click();
    m_form.Arquivo1Click();
    m_form.Panel1Click(); // the script is used up: a box here fails the test
}

TEST_F(MainWindowTest, AboutShowsTheSameSevenLinesEveryTime) {
    // Called directly: the window is never shown here, so no activation runs it.
    m_form.FormActivate();
    EXPECT_EQ(m_form.Hints().Sobre2, AboutSeed);
    // Three rounds check that Sobre2Click cuts the hint back to the seed each time. Without that,
    // every About box would repeat the appended lines.
    for (int time = 0; time < 3; ++time) {
        m_dialogs.ExpectBox(TBoxOwner::MainWindow, std::string(AboutText), "Sobre", InformationBox);
        m_form.Sobre2Click();
        EXPECT_EQ(m_form.Hints().Sobre2, AboutSeed) << "after About number " << time + 1;
    }
}

TEST_F(MainWindowTest, HintsAre49BlanksAndTheirLine) {
    // The hint indent is 49 blanks; HintLine strips exactly that many to get a line back.
    const std::string blanks(49, ' ');
    const TMenuHints& hints = m_form.Hints();
    EXPECT_EQ(hints.Opes1, blanks + "Transforma\xE7\xE3o entre Sistemas Geod\xE9sicos de "
                                    "Refer\xEAncia");
    EXPECT_EQ(hints.Arquivo1, blanks + "Trabalho de Conclus\xE3o do Curso Eng. Cart. - ZOLVEK");
    EXPECT_EQ(hints.Manual1, blanks + "Por: Brenquil");
    EXPECT_EQ(hints.Sair1, blanks + "Acad\xEAmico de Engenharia Cartogr\xE1"
                                    "fica - ZOLVEK");
    EXPECT_EQ(hints.Sobre1, blanks + "E-mail: suporte@example.org");
    EXPECT_EQ(hints.Sobre2, "") << "filled at the first activation";
}

TEST_F(MainWindowTest, FormActivateSelectsItemZeroWithoutAConversion) {
    m_form.Manual1Click();
    m_form.FormActivate(); // a conversion here would show an unexpected input box
    // FormActivate sets index 0 under a QSignalBlocker. The script is empty, so any conversion
    // started here would fail at its first dialog.
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 0);
}

TEST_F(MainWindowTest, PickInManualModeRunsTheManualEntry) {
    m_form.FormActivate();
    m_form.Manual1Click();
    // Arquivo1 is unchecked, so ComboBox1Change takes the manual path.
    ExpectCancelledManualEntry();
    m_form.ComboBox1Change();
}

TEST_F(MainWindowTest, PickInFileModeAsksForTheInputFile) {
    m_form.FormActivate();
    m_form.Arquivo1Click();
    // The open dialog is cancelled, so the file path ends there.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, std::nullopt);
    m_form.ComboBox1Change();
}

TEST_F(MainWindowTest, ModeReadsTheSelectionWhenItNeedsIt) {
    m_form.FormActivate();
    m_form.Manual1Click();
    m_form.ComboBox1->setCurrentIndex(0);
    const std::string lat(LatitudeCaption);
    const std::string lon(LongitudeCaption);
    // The action of the last answer moves the selection from 0 to 2 after all six questions. The
    // expected result is the one the test takes for entry 2, so it checks that the conversion
    // reads the index after the questions, not at the pick.
    m_dialogs.ExpectInput(lat, std::string(DegreesPrompt), "-30")
        .ExpectInput(lat, std::string(MinutesPrompt), "0")
        .ExpectInput(lat, std::string(SecondsPrompt), "0")
        .ExpectInput(lon, std::string(DegreesPrompt), "-51")
        .ExpectInput(lon, std::string(MinutesPrompt), "0")
        .ExpectInput(lon, std::string(SecondsPrompt), "0",
                     [this] { m_form.ComboBox1->setCurrentIndex(2); })
        .ExpectBox(TBoxOwner::MainWindow, "Latitude:    -30.0005\nLongitude: -51.0005",
                   "Resultados obtidos", InformationBox);
    m_form.ComboBox1Change();
}

TEST_F(MainWindowTest, ErrorInAHandlerShowsTheDefaultErrorBoxAndTheWindowGoesOn) {
    m_form.FormActivate();
    m_form.Arquivo1Click();
    m_form.ComboBox1->setCurrentIndex(4);
    // The action throws from inside ExecuteFileDialog. The handler shows the error box with the
    // message and a final full stop, and the mode and selection stay as they were.
    m_dialogs
        .ExpectFileDialog(TFileDialogKind::Open, std::nullopt,
                          [] { throw std::runtime_error("Disk full"); })
        .ExpectBox(TBoxOwner::Application, "Disk full.", "geodatum", MB_OK | MB_ICONERROR);
    m_form.ComboBox1Change();
    EXPECT_TRUE(m_dialogs.Done());
    EXPECT_TRUE(m_form.Arquivo1->isChecked());
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 4);

    // A floating-point error of the engine, on the manual path: 1e500 degrees overflow when
    // turned into radians.
    m_form.Manual1Click();
    const std::string lat(LatitudeCaption);
    const std::string lon(LongitudeCaption);
    // ExpectErrorBox builds the box from the message, so this checks that the engine error reaches
    // the default error box.
    m_dialogs.ExpectInput(lat, std::string(DegreesPrompt), "1e500")
        .ExpectInput(lat, std::string(MinutesPrompt), "0")
        .ExpectInput(lat, std::string(SecondsPrompt), "0")
        .ExpectInput(lon, std::string(DegreesPrompt), "0")
        .ExpectInput(lon, std::string(MinutesPrompt), "0")
        .ExpectInput(lon, std::string(SecondsPrompt), "0")
        .ExpectErrorBox("Floating point overflow");
    m_form.ComboBox1Change();
    EXPECT_TRUE(m_dialogs.Done());

    // After two errors the window still answers a pick with the first question.
    ExpectCancelledManualEntry();
    m_form.ComboBox1Change();
}

// The cursor over the program's windows: none of its own, or the override in force.
std::optional<Qt::CursorShape> OverrideShape() {
    // overrideCursor() is null while no override is in force.
    const QCursor* cursor = QGuiApplication::overrideCursor();
    return cursor != nullptr ? std::optional(cursor->shape()) : std::nullopt;
}

TEST_F(MainWindowTest, FileModeShowsTheBusyCursorUntilItsConversionHasEnded) {
    // The folder and its files are removed when folder is destroyed at the end of the test.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each call writes bytes to a new file and returns its path in the local 8-bit file-name
    // encoding, as the dialogs take std::string. The file is closed, and its bytes flushed, when
    // file goes out of scope at the end of the call.
    auto write = [&folder](const char* name, const char* bytes) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return QFile::encodeName(file.fileName()).toStdString();
    };
    const std::string input = write("in.txt", "-30.5 -51.25 100\r\n");
    // The comma is not a decimal separator in any conversion here, so this line cannot be read and
    // the conversion fails.
    const std::string unreadable = write("bad.txt", "-30 -51,5 0\r\n");
    // Only a name: the file is not created, so the conversion writes it.
    auto path = [&folder](const char* name) {
        return QFile::encodeName(folder.filePath(QString::fromLatin1(name))).toStdString();
    };
    const std::string output = path("out.txt");
    // Used as OnShow actions: each checks the cursor at the moment its dialog shows.
    auto busy = [] { EXPECT_EQ(OverrideShape(), Qt::WaitCursor); };
    auto idle = [] { EXPECT_EQ(OverrideShape(), std::nullopt); };
    m_form.FormActivate();
    m_form.Arquivo1Click();
    m_form.ComboBox1->setCurrentIndex(2);

    // Busy from the pick on; when the handler returns the output is whole and the cursor back.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, input, busy)
        .ExpectFileDialog(TFileDialogKind::Save, output, busy);
    m_form.ComboBox1Change();
    idle();
    QFile converted(QString::fromStdString(output));
    ASSERT_TRUE(converted.open(QIODevice::ReadOnly));
    // One line per point, with the CRLF ending kept. The input -30.5 -51.25 100 through entry 2
    // gives -30.5005 -51.2505 103.397.
    EXPECT_EQ(converted.readAll(), "-30.5005 -51.2505 103.397\r\n");

    // A failed conversion gives the cursor back before its error box shows.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, unreadable, busy)
        .ExpectFileDialog(TFileDialogKind::Save, path("failed.txt"), busy)
        .ExpectBox(TBoxOwner::Application, "Invalid numeric input.", "geodatum",
                   MB_OK | MB_ICONERROR, IDOK, idle);
    m_form.ComboBox1Change();
    idle();

    // A cancelled open dialog also ends with the cursor restored.
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, std::nullopt, busy);
    m_form.ComboBox1Change();
    idle();

    // Manual mode converts one point, with the ordinary cursor.
    m_form.Manual1Click();
    // No override in manual mode, so the first question shows with the ordinary cursor.
    ExpectCancelledManualEntry(idle);
    m_form.ComboBox1Change();
}

TEST_F(MainWindowTest, ModeSwitchingMovesTheCheckMark) {
    EXPECT_FALSE(m_form.Arquivo1->isChecked());
    EXPECT_FALSE(m_form.Manual1->isChecked());
    EXPECT_FALSE(m_form.ComboBox1->isEnabled());

    // Through the menu items themselves: Qt flips a checkable item before the handler runs.
    m_form.Arquivo1->trigger();
    EXPECT_TRUE(m_form.Arquivo1->isChecked());
    EXPECT_FALSE(m_form.Manual1->isChecked());
    EXPECT_TRUE(m_form.ComboBox1->isEnabled());

    // Triggering a checked checkable action unchecks it first; the handler then checks it again.
    m_form.Arquivo1->trigger(); // choosing the mode in force keeps it
    EXPECT_TRUE(m_form.Arquivo1->isChecked());

    m_form.Manual1->trigger();
    EXPECT_TRUE(m_form.Manual1->isChecked());
    EXPECT_FALSE(m_form.Arquivo1->isChecked());
    EXPECT_TRUE(m_form.ComboBox1->isEnabled());

    // Sair1Click calls the quit callback, which only counts here.
    m_form.Sair1->trigger();
    EXPECT_EQ(m_quits, 1);
}

// The window shown and active under the offscreen platform.
class ShownMainWindowTest : public MainWindowTest {
protected:
    // The first WindowActivate runs FormActivate through event(), so every shown test starts with
    // index 0 selected and the seed in the Sobre2 hint.
    void SetUp() override {
        m_form.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    }

    // Alt+key on the window, then key in the menu it opened.
    void ChooseFromMenu(Qt::Key menu, Qt::Key item) {
        // Alt with a marked letter opens that menu; the opened menu is the active popup, which
        // gets the item key.
        QTest::keyClick(&m_form, menu, Qt::AltModifier);
        QWidget* popup = QApplication::activePopupWidget();
        ASSERT_NE(popup, nullptr) << "no menu opened";
        QTest::keyClick(popup, item);
    }
};

TEST_F(ShownMainWindowTest, StartsWithItemZeroShownAndTheListDisabled) {
    EXPECT_TRUE(m_form.Activated());
    EXPECT_FALSE(m_form.ComboBox1->isEnabled());
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 0);
    EXPECT_EQ(m_form.Hints().Sobre2, AboutSeed);
    EXPECT_EQ(m_form.windowTitle(), QString::fromUtf8("Transformação entre Sistemas Geodésicos"));
    EXPECT_EQ(m_form.ComboBox1->toolTip(), QString::fromUtf8("Escolha uma opção"));
    EXPECT_EQ(m_form.Label1->text(), "Menu Principal");

    // ASSERT, so the loop below never reads past the list if the count differs.
    ASSERT_EQ(m_form.ComboBox1->count(), TransformationCount);
    EXPECT_EQ(m_form.ComboBox1->itemText(0), QString::fromUtf8("SAD/69 ——› CÓRREGO ALEGRE"));
    for (int i = 0; i < TransformationCount; ++i) {
        EXPECT_EQ(m_form.ComboBox1->itemText(i).toStdString(),
                  Cp1252ToUtf8(TransformationCaptions()[static_cast<std::size_t>(i)]));
    }
}

TEST_F(ShownMainWindowTest, FormActivateRunsAtTheFirstActivationOnly) {
    {
        // Blocked, and unblocked before the switch below, so that only a second FormActivate could
        // change the index.
        const QSignalBlocker quiet(m_form.ComboBox1);
        m_form.ComboBox1->setCurrentIndex(3);
    }
    // Another window takes the activation, then the form gets it back. A second WindowActivate
    // arrives, but the flag already set keeps the index at 3.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    m_form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 3) << "FormActivate ran again";
}

TEST_F(ShownMainWindowTest, PanelClickShowsHelpButALabelClickDoesNot) {
    // Inside Label1, a child of the panel. No box is scripted, so a help box here would fail the
    // test.
    QTest::mouseClick(m_form.Label1, Qt::LeftButton, {}, QPoint(5, 5));
    m_dialogs.ExpectBox(TBoxOwner::MainWindow, std::string(HelpBoxText), "Ajuda", InformationBox);
    // A point on the panel below the list and clear of the label.
    QTest::mouseClick(m_form.Panel1, Qt::LeftButton, {}, QPoint(10, 140));
    EXPECT_TRUE(m_dialogs.Done());

    // With a mode chosen, the same click shows nothing.
    m_form.Arquivo1->trigger();
    QTest::mouseClick(m_form.Panel1, Qt::LeftButton, {}, QPoint(10, 140));
}

TEST_F(ShownMainWindowTest, AcceleratorsChooseTheMenuItems) {
    // Each level chooses on its own, and every first letter is free. The two menus take O and A,
    // and the items take A, M and S.
    EXPECT_EQ(m_form.Opes1->title(), QString::fromUtf8("&Opções"));
    EXPECT_EQ(m_form.Sobre1->title(), "&Ajuda");
    EXPECT_EQ(m_form.Arquivo1->text(), "&Arquivo");
    EXPECT_EQ(m_form.Manual1->text(), "&Manual");
    EXPECT_EQ(m_form.Sair1->text(), "&Sair");
    EXPECT_EQ(m_form.Sobre2->text(), "&Sobre");

    ChooseFromMenu(Qt::Key_O, Qt::Key_A);
    EXPECT_TRUE(m_form.Arquivo1->isChecked());
    EXPECT_TRUE(m_form.ComboBox1->isEnabled());

    ChooseFromMenu(Qt::Key_O, Qt::Key_M);
    EXPECT_TRUE(m_form.Manual1->isChecked());
    EXPECT_FALSE(m_form.Arquivo1->isChecked());

    m_dialogs.ExpectBox(TBoxOwner::MainWindow, std::string(AboutText), "Sobre", InformationBox);
    // Alt+A opens the help menu and S chooses its only item, which shows the About box.
    ChooseFromMenu(Qt::Key_A, Qt::Key_S);
    EXPECT_TRUE(m_dialogs.Done());

    // S in the options menu is Sair, not Sobre, because each menu has its own accelerators.
    ChooseFromMenu(Qt::Key_O, Qt::Key_S);
    EXPECT_EQ(m_quits, 1);
}

TEST_F(ShownMainWindowTest, EachKeyboardMoveOfTheFocusedListStartsOneConversion) {
    // Manual mode, so each conversion asks its first question, which is then cancelled.
    m_form.Manual1->trigger();
    m_form.ComboBox1->setFocus();
    // Waiting again for the window to be active, so that the focus is in place before any key is
    // sent.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));

    // The moved-to entry stays selected while its conversion runs.
    auto selected = [this](int index) {
        return [this, index] { EXPECT_EQ(m_form.ComboBox1->currentIndex(), index); };
    };
    // One step for each move: Down 0→1, Down 1→2, Up 2→1, End 1→5. Down at the last entry does not
    // move, so no fifth step is scripted.
    ExpectCancelledManualEntry(selected(1));
    ExpectCancelledManualEntry(selected(2));
    ExpectCancelledManualEntry(selected(1));
    ExpectCancelledManualEntry(selected(5));
    QTest::keyClick(m_form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(m_form.ComboBox1, Qt::Key_Down);
    QTest::keyClick(m_form.ComboBox1, Qt::Key_Up);
    QTest::keyClick(m_form.ComboBox1, Qt::Key_End);
    QTest::keyClick(m_form.ComboBox1, Qt::Key_Down); // at the end: no move, no conversion
    EXPECT_TRUE(m_dialogs.Done());

    // setCurrentIndex from code emits no activated signal. The script is used up, so a conversion
    // here would fail.
    m_form.ComboBox1->setCurrentIndex(3); // from code: nothing runs
}

TEST_F(ShownMainWindowTest, TheWheelPicksOnlyWhileTheListHasTheFocus) {
    m_form.Manual1->trigger();
    // One notch towards the user moves the selection down, away from the user up.
    auto turn = [this](int notches) {
        const QPointF centre = m_form.ComboBox1->rect().center();
        QWheelEvent wheel(centre, m_form.ComboBox1->mapToGlobal(centre), QPoint(),
                          QPoint(0, -120 * notches), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(m_form.ComboBox1, &wheel);
    };

    m_form.setFocus();
    ASSERT_FALSE(m_form.ComboBox1->hasFocus());
    // The script is empty and the list lacks the focus, so both turns must leave the selection at
    // 0.
    turn(1); // no conversion may start: the script is empty
    turn(-1);
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 0);

    m_form.ComboBox1->setFocus();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_form));
    ASSERT_TRUE(m_form.ComboBox1->hasFocus());
    ExpectCancelledManualEntry([this] { EXPECT_EQ(m_form.ComboBox1->currentIndex(), 1); });
    turn(1);
    EXPECT_TRUE(m_dialogs.Done());
    ExpectCancelledManualEntry([this] { EXPECT_EQ(m_form.ComboBox1->currentIndex(), 0); });
    turn(-1);
    EXPECT_TRUE(m_dialogs.Done());
}

TEST_F(ShownMainWindowTest, PickInTheOpenedListRunsTheModeEvenForTheSelectedEntry) {
    m_form.Arquivo1->trigger();
    m_dialogs.ExpectFileDialog(TFileDialogKind::Open, std::nullopt);
    // activated comes even for the entry already selected, so Return on entry 0 still runs the
    // file mode.
    m_form.ComboBox1->showPopup();
    QAbstractItemView* list = m_form.ComboBox1->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list->window()));
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_TRUE(m_dialogs.Done());
    EXPECT_EQ(m_form.ComboBox1->currentIndex(), 0);
}

TEST_F(ShownMainWindowTest, GeometryIsFixedAndCentred) {
    const int menuHeight = m_form.menuBar()->height();
    EXPECT_GT(menuHeight, 0);
    // The client area starts right under the menu bar, whatever height the bar has.
    EXPECT_EQ(m_form.ClientArea->geometry(), QRect(0, menuHeight, 313, 153));
    EXPECT_EQ(m_form.size(), QSize(313, menuHeight + 153));
    // Equal minimum and maximum come from the SetFixedSize constraint of the layout.
    EXPECT_EQ(m_form.minimumSize(), m_form.maximumSize()) << "resizable";
    EXPECT_EQ(m_form.Panel1->geometry(), QRect(0, 0, 313, 153));
    EXPECT_EQ(m_form.Label1->geometry(), QRect(120, 48, 70, 13));
    EXPECT_EQ(m_form.ComboBox1->geometry(), QRect(32, 64, 249, 19));
    EXPECT_EQ(m_form.ComboBox1->parentWidget(), m_form.ClientArea);
    // Each row of the opened list is as high as the owner-draw delegate is given.
    EXPECT_EQ(m_form.ComboBox1->view()->sizeHintForRow(0), 13);

    const QRect screen = m_form.screen()->geometry();
    const QPoint offset = m_form.frameGeometry().center() - screen.center();
    // Up to two pixels off in all, for rounding of the frame and screen centres.
    EXPECT_LE(offset.manhattanLength(), 2) << "not centred on the screen";
}

TEST_F(ShownMainWindowTest, EveryTextFitsItsBox) {
    const QFontMetrics label(m_form.Label1->font());
    EXPECT_LE(label.horizontalAdvance(m_form.Label1->text()), m_form.Label1->width());
    EXPECT_LE(label.height(), m_form.Label1->height());

    const QFontMetrics list(m_form.ComboBox1->font());
    // Two pixels of the item rectangle are kept clear on the left of the text.
    const int room = m_form.ComboBox1->ItemRect().width() - 2;
    for (int i = 0; i < m_form.ComboBox1->count(); ++i) {
        EXPECT_LE(list.horizontalAdvance(m_form.ComboBox1->itemText(i)), room) << i;
    }
}

TEST_F(ShownMainWindowTest, ListItemLooksTheSameWhenDisabled) {
    const QRect item = m_form.ComboBox1->ItemRect();
    // Grabbed while the list is still disabled; after the mode is chosen the same rectangle must
    // match it pixel for pixel.
    const QImage disabled = m_form.ComboBox1->grab(item).toImage();
    m_form.Manual1->trigger();
    const QImage enabled = m_form.ComboBox1->grab(item).toImage();
    EXPECT_EQ(disabled, enabled);

    // Focused, the closed box shows its item selected.
    m_form.ComboBox1->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(m_form.ComboBox1->hasFocus());
    const QImage focused = m_form.ComboBox1->grab(item).toImage();
    // A pixel near the right edge at mid height must have the active highlight colour of the
    // window.
    EXPECT_EQ(focused.pixelColor(item.width() - 3, item.height() / 2),
              m_form.palette().color(QPalette::Active, QPalette::Highlight));
}

// The real message box of the help panel: owned by the window, closed during its exec().
TEST(MainWindowWithQtDialogs, HelpBoxIsARealBoxOwnedByTheWindow) {
    // Real Qt dialogs: SetMainWindow lets a box owned by the main window get the form as its
    // parent.
    TQtDialogs dialogs;
    TForm1 form(dialogs, [] {});
    dialogs.SetMainWindow(&form);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    QString text;
    QString title;
    QWidget* owner = nullptr;
    // Runs during the exec() of the modal box: it records the box, then accepts it so that exec()
    // returns and the click handler ends.
    testing::ModalCloser closer([&](QWidget* dialog) {
        auto* box = qobject_cast<QMessageBox*>(dialog);
        ASSERT_NE(box, nullptr);
        text = box->text();
        title = box->windowTitle();
        owner = box->parentWidget();
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        box->accept();
    });
    // A point on the panel, away from the label and the list. No mode is chosen, so the help box
    // opens.
    QTest::mouseClick(form.Panel1, Qt::LeftButton, {}, QPoint(300, 10));
    ASSERT_TRUE(closer.Fired());
    EXPECT_EQ(text, QString::fromUtf8("Escolha antes uma opção de trabalho em Opções"));
    EXPECT_EQ(title, "Ajuda");
    EXPECT_EQ(owner, &form);
}

} // namespace
} // namespace geodatum
