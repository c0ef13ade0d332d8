// The unit datum: the main window, its components and its handlers.
#include "ui/datum.h"

#include "engine/transformation_table.h"
#include "fileconv/choose_file.h"
#include "manual/manual_entry.h"
#include "platform/cp1252.h"
#include "platform/qt/qt_dialogs.h"
#include "ui/accelerators.h"
#include "ui/icons.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QFontMetrics>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScreen>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionMenuItem>
#include <QStylePainter>

#include <array>
#include <span>
#include <vector>

namespace geodatum {

namespace {

// Geometry of the window at 96 pixels per inch.
constexpr QSize ClientSize(313, 153);
constexpr QRect Label1Rect(120, 48, 70, 13);
constexpr QRect ComboBox1Rect(32, 64, 249, 19);
constexpr int ComboBox1ItemHeight = 13;
// Where the item's text starts, from the item's left edge.
constexpr int ItemTextIndent = 2;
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

// One item of the list as the window draws it, in the enabled colours whatever the state of
// the list.
void PaintItem(QPainter& painter, const QRect& rect, const QString& text, bool selected,
               bool focused, const QPalette& palette) {
    constexpr QPalette::ColorGroup group = QPalette::Active;
    painter.save();
    painter.fillRect(rect, palette.color(group, selected ? QPalette::Highlight : QPalette::Base));
    painter.setPen(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    painter.drawText(rect.adjusted(ItemTextIndent, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    if (focused) {
        QPen dotted(palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        dotted.setStyle(Qt::DotLine);
        painter.setPen(dotted);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter.restore();
}

// Opens the list below the box, as a drop-down list does, instead of over the current item.
class TDropDownStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == SH_ComboBox_Popup) {
            return 0;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Draws a check mark beside a checked menu item and nothing beside an unchecked one, as the
// desktop's menus do; the default style would draw an empty box there.
class TMenuStyle : public QProxyStyle {
public:
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
        const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
        if (element == CE_MenuItem && item != nullptr &&
            item->checkType != QStyleOptionMenuItem::NotCheckable && !item->checked) {
            QStyleOptionMenuItem unchecked(*item);
            unchecked.checkType = QStyleOptionMenuItem::NotCheckable;
            QProxyStyle::drawControl(element, &unchecked, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// One style of each kind for every widget that uses it, owned by the application so that it
// outlives the widgets.
template <typename TStyle> QStyle* SharedStyle() {
    static QPointer<QStyle> style;
    if (style.isNull()) {
        style = new TStyle;
        style->setParent(QCoreApplication::instance());
    }
    return style.data();
}

} // namespace

std::string_view HintLine(std::string_view hint) noexcept {
    return hint.size() <= HintIndent ? std::string_view() : hint.substr(HintIndent);
}

TPanel::TPanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
}

void TPanel::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void TPanel::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    if (click && OnClick) {
        OnClick();
    }
}

void TLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void TLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void TLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

TOwnerDrawDelegate::TOwnerDrawDelegate(int itemHeight, QObject* parent)
    : QStyledItemDelegate(parent), m_itemHeight(itemHeight) {}

void TOwnerDrawDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    painter->setFont(option.font);
    PaintItem(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
              option.state.testFlag(QStyle::State_Selected),
              option.state.testFlag(QStyle::State_HasFocus), option.palette);
}

QSize TOwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    return {QStyledItemDelegate::sizeHint(option, index).width(), m_itemHeight};
}

TOwnerDrawComboBox::TOwnerDrawComboBox(QWidget* parent) : QComboBox(parent) {
    setStyle(SharedStyle<TDropDownStyle>());
    setEditable(false);
}

QRect TOwnerDrawComboBox::ItemRect() const {
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField,
                                   this);
}

void TOwnerDrawComboBox::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    if (currentIndex() >= 0) {
        painter.setFont(font());
        PaintItem(painter, ItemRect(), currentText(), hasFocus(), hasFocus(), palette());
    }
}

TForm1::TForm1(TDialogs& dialogs, std::function<void()> quit)
    : m_dialogs(dialogs), m_quit(std::move(quit)) {
    setWindowTitle(FromCp1252(FormCaption));
    setWindowIcon(WindowIcon());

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
    Panel1->OnClick = [this] { Panel1Click(); };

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
    connect(ComboBox1, &QComboBox::activated, this, [this](int) { ComboBox1Change(); });

    BuildMenu();
    // Not resizable: the window takes the size of the menu bar and the fixed client area.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

TForm1::~TForm1() = default;

void TForm1::BuildMenu() {
    QMenuBar* bar = menuBar();
    bar->setNativeMenuBar(false);
    bar->setFont(ClientArea->font());

    // Every level gets its accelerators from its own captions, in order.
    auto marked = [](std::span<const std::string_view> captions) {
        const std::vector<std::size_t> positions = ChooseAccelerators(captions);
        std::vector<QString> texts;
        for (std::size_t i = 0; i < captions.size(); ++i) {
            texts.push_back(FromCp1252(MarkAccelerator(captions[i], positions[i])));
        }
        return texts;
    };

    const std::array<std::string_view, 2> topCaptions{Opes1Caption, Sobre1Caption};
    const std::array<std::string_view, 3> opes1Captions{Arquivo1Caption, Manual1Caption,
                                                        Sair1Caption};
    const std::array<std::string_view, 1> sobre1Captions{Sobre2Caption};
    const std::vector<QString> top = marked(topCaptions);
    const std::vector<QString> opes1 = marked(opes1Captions);
    const std::vector<QString> sobre1 = marked(sobre1Captions);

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

    connect(Arquivo1, &QAction::triggered, this, [this] { Arquivo1Click(); });
    connect(Manual1, &QAction::triggered, this, [this] { Manual1Click(); });
    connect(Sair1, &QAction::triggered, this, [this] { Sair1Click(); });
    connect(Sobre2, &QAction::triggered, this, [this] { Sobre2Click(); });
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
            ConvertChosenFiles(m_dialogs, currentIndex);
        } else {
            ConvertManualPoint(m_dialogs, currentIndex);
        }
    });
}

} // namespace geodatum
