// The owner-drawn list: one way of drawing an item, used by the delegate for the opened list
// and by the closed box for its current item.
#include "ui/owner_draw_combo_box.h"

#include "ui/proxy_styles.h"

#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStylePainter>
#include <QWheelEvent>

namespace geodatum {

namespace {

// One item as the list draws it, in the enabled colours whatever the state of the list.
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

} // namespace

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

void TOwnerDrawComboBox::wheelEvent(QWheelEvent* event) {
    if (!hasFocus()) {
        // Left to the widgets beneath, so that turning the wheel over the window picks nothing.
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

} // namespace geodatum
