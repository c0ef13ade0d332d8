// The window's list of transformations: a drop-down list whose items the program draws itself,
// the same in the opened list and in the closed box.
#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>

namespace geodatum {

// Where an item's text starts, in pixels from the item's left edge.
inline constexpr int ItemTextIndent = 2;

// Draws the items of the list: the text ItemTextIndent pixels from the item's left edge on a
// filled background, in the highlight colours when selected, a focus rectangle when focused,
// the enabled colours even when the list is disabled. Every item is itemHeight pixels high.
class TOwnerDrawDelegate : public QStyledItemDelegate {
public:
    TOwnerDrawDelegate(int itemHeight, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    int m_itemHeight;
};

// A drop-down list, not editable, whose closed box shows its current item drawn like the items
// of the opened list (selected and focused while the list has the focus). The mouse wheel moves
// the selection only while the list has the keyboard focus, as a native list does; a move
// counts as a pick (activated).
class TOwnerDrawComboBox : public QComboBox {
public:
    explicit TOwnerDrawComboBox(QWidget* parent);
    // The rectangle the current item is drawn in within the closed box.
    QRect ItemRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
};

} // namespace geodatum
