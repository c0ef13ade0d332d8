// The unit datum: the main window built from its components, its menu wired to the handlers,
// and the handlers.
#include "ui/datum.h"

#include "engine/transformation_table.h"
#include "fileconv/choose_file.h"
#include "manual/manual_entry.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/accelerators.h"
#include "ui/icons.h"
#include "ui/label.h"
#include "ui/owner_draw_combo_box.h"
#include "ui/panel.h"
#include "ui/proxy_styles.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QSignalBlocker>

#include <array>
#include <functional>
#include <span>
#include <vector>

namespace geodatum {

namespace {

// Geometry of the window at 96 pixels per inch.
constexpr QSize ClientSize(313, 153);
constexpr QRect Label1Rect(120, 48, 70, 13);
constexpr QRect ComboBox1Rect(32, 64, 249, 19);
constexpr int ComboBox1ItemHeight = 13;
// Character height of the 8-point fonts at 96 pixels per inch.
constexpr int EightPointPixels = 11;

std::string Hint(std::string_view line) {
    return std::string(HintIndent, ' ').append(line);
}

// The first of families installed, at the largest character height up to 11 pixels at which
// every text fits width x height. Where the named font is missing a metric-compatible one
// takes its place, and a wider substitute is made smaller rather than clipped.
QFont FittingFont(const QStringList& families, QFont::StyleHint styleHint, const QStringList& texts,
                  int width, int height) {
    QFont font;
    font.setFamilies(families);
    font.setStyleHint(styleHint);
    for (int pixels = EightPointPixels; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        bool fits = metrics.height() <= height;
        for (const QString& text : texts) {
            fits = fits && metrics.horizontalAdvance(text) <= width;
        }
        if (fits) {
            break;
        }
    }
    return font;
}

// The captions of one menu level with their accelerators marked; every level chooses its own,
// from its captions in order.
std::vector<QString> MarkedCaptions(std::span<const std::string_view> captions) {
    const std::vector<std::size_t> positions = ChooseAccelerators(captions);
    std::vector<QString> texts;
    for (std::size_t i = 0; i < captions.size(); ++i) {
        texts.push_back(FromCp1252(MarkAccelerator(captions[i], positions[i])));
    }
    return texts;
}

} // namespace

std::string_view HintLine(std::string_view hint) noexcept {
    return hint.size() <= HintIndent ? std::string_view() : hint.substr(HintIndent);
}

TForm1::TForm1(TDialogs& dialogs, std::function<void()> quit)
    : m_dialogs(dialogs), m_quit(std::move(quit)) {
    setWindowTitle(FromCp1252(FormCaption));
    setWindowIcon(WindowIcon());
    BuildClientArea();
    BuildMenu();
    // Not resizable: the window takes the size of the menu bar and the fixed client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);

    Panel1->OnClick = std::bind_front(&TForm1::Panel1Click, this);
    connect(ComboBox1, &QComboBox::activated, this, &TForm1::ComboBox1Change);
    connect(Arquivo1, &QAction::triggered, this, &TForm1::Arquivo1Click);
    connect(Manual1, &QAction::triggered, this, &TForm1::Manual1Click);
    connect(Sair1, &QAction::triggered, this, &TForm1::Sair1Click);
    connect(Sobre2, &QAction::triggered, this, &TForm1::Sobre2Click);
}

TForm1::~TForm1() = default;

void TForm1::BuildClientArea() {
    ClientArea = new QWidget(this);
    ClientArea->setFixedSize(ClientSize);
    ClientArea->setBackgroundRole(QPalette::Button);
    ClientArea->setAutoFillBackground(true);
    setCentralWidget(ClientArea);

    const QString label1Caption = FromCp1252(Label1Caption);
    ClientArea->setFont(FittingFont({"MS Sans Serif", "Liberation Sans", "Arial"}, QFont::SansSerif,
                                    {label1Caption}, Label1Rect.width(), Label1Rect.height()));

    Panel1 = new TPanel(ClientArea);
    Panel1->setGeometry(QRect(QPoint(0, 0), ClientSize));
    Panel1->setFocusPolicy(Qt::NoFocus);

    Label1 = new TLabel(label1Caption, Panel1);
    Label1->setGeometry(Label1Rect);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // A child of the window, drawn above the panel.
    ComboBox1 = new TOwnerDrawComboBox(ClientArea);
    ComboBox1->setGeometry(ComboBox1Rect);
    ComboBox1->setFixedSize(ComboBox1Rect.size());
    ComboBox1->setFocusPolicy(Qt::StrongFocus);
    ComboBox1->setItemDelegate(new TOwnerDrawDelegate(ComboBox1ItemHeight, ComboBox1));
    ComboBox1->setToolTip(FromCp1252(ComboBox1Tip));
    QStringList captions;
    for (std::string_view caption : TransformationCaptions()) {
        captions.append(FromCp1252(caption));
    }
    ComboBox1->addItems(captions);
    ComboBox1->setFont(FittingFont({"Times New Roman", "Liberation Serif"}, QFont::Serif, captions,
                                   ComboBox1->ItemRect().width() - ItemTextIndent,
                                   ComboBox1ItemHeight + 1));
    ComboBox1->view()->setFont(ComboBox1->font());
    ComboBox1->setEnabled(false);
    ComboBox1->raise();
}

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(ClientArea->font());

    const std::vector<QString> top = MarkedCaptions(std::array{Opes1Caption, Sobre1Caption});
    const std::vector<QString> opes1 =
        MarkedCaptions(std::array{Arquivo1Caption, Manual1Caption, Sair1Caption});
    const std::vector<QString> sobre1 = MarkedCaptions(std::array{Sobre2Caption});

    Opes1 = bar->addMenu(top[0]);
    Arquivo1 = Opes1->addAction(opes1[0]);
    Manual1 = Opes1->addAction(opes1[1]);
    Sair1 = Opes1->addAction(opes1[2]);
    Sobre1 = bar->addMenu(top[1]);
    Sobre2 = Sobre1->addAction(sobre1[0]);
    // The opened menus in the same font as the bar.
    Opes1->setFont(bar->font());
    Sobre1->setFont(bar->font());
    Opes1->setStyle(SharedStyle<TMenuStyle>());

    Arquivo1->setCheckable(true);
    Manual1->setCheckable(true);

    m_hints.Opes1 = Hint(AboutTitleLine);
    m_hints.Arquivo1 = Hint(AboutCourseLine);
    m_hints.Manual1 = Hint(AboutAuthorLine);
    m_hints.Sair1 = Hint(AboutDegreeLine);
    m_hints.Sobre1 = Hint(AboutContactLine);
}

bool TForm1::event(QEvent* event) {
    const bool handled = QMainWindow::event(event);
    // Activation comes again after every modal box and every switch between programs; the
    // handler runs for the first one only.
    if (event->type() == QEvent::WindowActivate && !m_activated) {
        m_activated = true;
        FormActivate();
    }
    return handled;
}

void TForm1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_shown) {
        m_shown = true;
        CentreOnScreen(*this);
    }
}

void TForm1::FormActivate() {
    RunHandler(m_dialogs, [this] {
        m_hints.Sobre2 = HintLine(m_hints.Opes1);
        // The decimal separator needs no setting here: every conversion between text and
        // numbers (platform/conversions.h) uses "." whatever the locale of the process.
        {
            // Selecting from code fires no user pick; blocked all the same, so that no signal
            // of the list can start a conversion here.
            const QSignalBlocker quiet(ComboBox1);
            ComboBox1->setCurrentIndex(0);
        }
        m_hints.Sobre2.append(1, '\n').append(HintLine(m_hints.Arquivo1));
    });
}

void TForm1::Arquivo1Click() {
    RunHandler(m_dialogs, [this] {
        ComboBox1->setEnabled(true);
        Arquivo1->setChecked(true);
        Manual1->setChecked(false);
    });
}

void TForm1::Manual1Click() {
    RunHandler(m_dialogs, [this] {
        ComboBox1->setEnabled(true);
        Manual1->setChecked(true);
        Arquivo1->setChecked(false);
    });
}

void TForm1::Sair1Click() {
    RunHandler(m_dialogs, [this] { m_quit(); });
}

void TForm1::Panel1Click() {
    RunHandler(m_dialogs, [this] {
        if (!ComboBox1->isEnabled()) {
            m_dialogs.MessageBoxA(TBoxOwner::MainWindow, HelpText, HelpCaption,
                                  MB_OK | MB_ICONINFORMATION);
        }
    });
}

void TForm1::Sobre2Click() {
    RunHandler(m_dialogs, [this] {
        std::string& about = m_hints.Sobre2;
        about.append("\n\n").append(HintLine(m_hints.Manual1));
        about.append("\n").append(HintLine(m_hints.Sair1));
        about.append("\n\n").append(HintLine(m_hints.Sobre1));
        m_dialogs.MessageBoxA(TBoxOwner::MainWindow, about, AboutCaption,
                              MB_OK | MB_ICONINFORMATION);
        // Back to the two-line seed of FormActivate.
        const std::size_t seed =
            HintLine(m_hints.Opes1).size() + 1 + HintLine(m_hints.Arquivo1).size();
        about.resize(seed);
    });
}

void TForm1::ComboBox1Change() {
    RunHandler(m_dialogs, [this] {
        // Each mode reads the selection when it needs it, not when the pick was made.
        const TIndexReader currentIndex = [this] { return ComboBox1->currentIndex(); };
        if (Arquivo1->isChecked()) {
            // The busy cursor until the conversion has ended; the dialogs before it show the
            // ordinary one. An error restores it before the error box shows.
            const TOverrideCursor busy(Qt::WaitCursor);
            ConvertChosenFiles(m_dialogs, currentIndex);
        } else {
            ConvertManualPoint(m_dialogs, currentIndex);
        }
    });
}

} // namespace geodatum
