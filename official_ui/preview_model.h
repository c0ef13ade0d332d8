// The first lines of the chosen file as a table: one row a line, one column a field, the
// coordinate columns named in the header and the lines before the data greyed.
#pragma once

#include "columns/file_preview.h"

#include <QAbstractTableModel>

namespace geodatum {

class TPreviewModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    explicit TPreviewModel(QObject* parent = nullptr);

    // Shows a new preview; the unit names the coordinate columns (latitude and longitude, or
    // easting and northing).
    void SetPreview(TFilePreview preview, TCoordinateUnit unit);
    const TFilePreview& Preview() const noexcept { return m_preview; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    TFilePreview m_preview;
    TCoordinateUnit m_unit = TCoordinateUnit::Degrees;
};

} // namespace geodatum
