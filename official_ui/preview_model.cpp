// The preview's lines and fields as a read-only table model.
#include "official_ui/preview_model.h"

#include <QBrush>
#include <QFont>
#include <QPalette>

namespace geodatum {

// Rows are the preview's lines and columns its FieldCount, so a line with fewer fields shows blank
// cells at its end. Preamble lines are drawn in the disabled text brush and in italics. The
// vertical header shows each line's own Number. The horizontal header numbers columns from 1 and
// adds the coordinate names only once the layout is Ready.
TPreviewModel::TPreviewModel(QObject* parent) : QAbstractTableModel(parent) {}

void TPreviewModel::SetPreview(TFilePreview preview, TCoordinateUnit unit) {
    // The reset brackets the swap, so attached views drop their indexes into the old lines before
    // the lines change.
    beginResetModel();
    m_preview = std::move(preview);
    m_unit = unit;
    endResetModel();
}

int TPreviewModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(m_preview.Lines.size());
}

int TPreviewModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : m_preview.FieldCount;
}

QVariant TPreviewModel::data(const QModelIndex& index, int role) const {
    // A row past the lines, or an invalid index, gets no data.
    if (!index.isValid() || index.row() >= rowCount()) {
        return {};
    }
    const TPreviewLine& line = m_preview.Lines[static_cast<std::size_t>(index.row())];
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::ToolTipRole:
        // A column past the line's fields gives an empty text: column 3 of a line with 3 fields
        // shows "".
        return column < line.Fields.size() ? QString::fromUtf8(line.Fields[column]) : QString();
    case Qt::ForegroundRole:
        if (line.Kind == TPreviewLineKind::Preamble) {
            return QPalette().brush(QPalette::Disabled, QPalette::Text);
        }
        return {};
    case Qt::FontRole:
        if (line.Kind == TPreviewLineKind::Preamble) {
            QFont font;
            font.setItalic(true);
            return font;
        }
        return {};
    default:
        return {};
    }
}

QVariant TPreviewModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= rowCount()) {
            return {};
        }
        // The label is the line's own Number, not the row index.
        return QString::number(m_preview.Lines[static_cast<std::size_t>(section)].Number);
    }
    const QString number = QString::number(section + 1);
    if (m_preview.Layout.Status != TPreviewStatus::Ready) {
        return number;
    }
    const TColumnSelection& columns = m_preview.Layout.Layout.Columns;
    const bool metres = m_unit == TCoordinateUnit::Metres;
    // The column selection counts from 1: with Latitude 2, section 1 reads "2 Latitude", or "2
    // Easting" in metres.
    if (section + 1 == columns.Latitude) {
        return number + " " + (metres ? tr("Easting") : tr("Latitude"));
    }
    if (section + 1 == columns.Longitude) {
        return number + " " + (metres ? tr("Northing") : tr("Longitude"));
    }
    if (section + 1 == columns.Height) {
        return number + " " + tr("Height");
    }
    return number;
}

} // namespace geodatum
