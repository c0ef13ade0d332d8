// The official window's point: a point typed in the source system and its official answer in the
// target's, with the operation used, its accuracy, the legacy table's distance, the line to copy
// and a locator drawing where the point lies.
#pragma once

#include "official/grid_coverage.h"
#include "official/point_answer.h"
#include "official/proj_context.h"
#include "official_text/copy_forms.h"

#include <QFuture>
#include <QGroupBox>
#include <QList>
#include <QPointF>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace geodatum {

class TLocatorWidget;

class TPointPanel final : public QGroupBox {
    Q_OBJECT

public:
    // paths are where the grids drawn by the locator are found.
    explicit TPointPanel(TProjPaths paths, QWidget* parent = nullptr);
    // Waits for a grid being read.
    ~TPointPanel() override;

    // The operations between the pair, or none and why (the point area says it).
    void SetPair(std::shared_ptr<TPointAnswerer> answerer, const QString& problem);
    // The decimals of degrees; the point is answered again.
    void SetDecimals(int decimals);
    void FocusPoint();
    // The panel's widgets in their tab order.
    QList<QWidget*> TabOrder() const;
    // As high as its fields need, whatever the point or the message: the file below keeps its
    // place.
    QSize sizeHint() const override;

private:
    void BuildPoint();
    void OnPointChanged();
    void OnCopyPoint();
    void Copy(const std::string& text);
    void ClearPointResult(const QString& message);
    void ShowOperationsTried();
    // The areas of the operations, the grid of the one used, and the point (x the longitude, y
    // the latitude).
    void UpdateLocator(const std::optional<TPointAnswer>& answer,
                       std::optional<QPointF> longitudeLatitude);
    // Reads the coverage of a grid off the GUI thread; the locator gets it once read.
    void ReadCoverage(const std::string& grid);

    TProjPaths m_paths;
    std::shared_ptr<TPointAnswerer> m_answerer;
    int m_decimals = 0;

    QLineEdit* m_pointEdit = nullptr;
    QLabel* m_firstLabel = nullptr;
    QLabel* m_secondLabel = nullptr;
    QLineEdit* m_firstEdit = nullptr;
    QLineEdit* m_secondEdit = nullptr;
    QLabel* m_dmsLabel = nullptr;
    QLineEdit* m_dmsEdit = nullptr;
    QLineEdit* m_heightEdit = nullptr;
    QLineEdit* m_operationEdit = nullptr;
    QLineEdit* m_accuracyEdit = nullptr;
    QLineEdit* m_tableEdit = nullptr;
    QLabel* m_pointMessage = nullptr;
    // Holds the message in a fixed height: a long refusal scrolls, the window keeps its size.
    QScrollArea* m_messageArea = nullptr;
    QPushButton* m_copyButton = nullptr;
    QToolButton* m_copyFormsButton = nullptr; // the other forms to copy in
    QAction* m_copyDmsAction = nullptr;
    TLocatorWidget* m_locator = nullptr;
    QString m_copyLine;
    std::optional<TCopyPoint> m_copyPoint; // the converted point, while one is shown

    std::map<std::string, std::optional<TGridCoverage>> m_coverages; // by grid file name
    std::optional<std::string> m_wantedGrid; // the grid the locator should draw
    QFuture<std::optional<TGridCoverage>> m_coverageRead;
};

} // namespace geodatum
