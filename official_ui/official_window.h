// geodatum-official's window: the official answer for a typed point and for a file between two
// named systems. It holds no conversion logic: points go to official/'s point answer, column
// files to fileconv/'s conversion between systems and GIS datasets to the layers' module, the
// same code the batch command runs.
#pragma once

#include "fileconv/systems_file_conversion.h"
#include "layers/layer_job.h"
#include "layers/load_layers.h"
#include "official/grid_coverage.h"
#include "official/point_answer.h"
#include "official/proj_context.h"

#include <QFuture>
#include <QMainWindow>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <string>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QSpinBox;
class QTableView;
class QToolButton;

namespace geodatum {

class TFileChooser;
class TLocatorWidget;
class TPreviewModel;
class TSystemsBar;

class TOfficialWindow final : public QMainWindow {
    Q_OBJECT

public:
    // settings keeps the last pair of systems, the decimals and the last folders; chooser asks
    // the dialogs' questions; paths are where PROJ finds its database and the grids; layers gives
    // the module of GIS layers, loaded the first time a GIS dataset is converted.
    TOfficialWindow(QSettings& settings, TFileChooser& chooser, TProjPaths paths,
                    TLayersModuleSource layers = LayersModule, QWidget* parent = nullptr);
    // Stops a conversion in progress and waits for it: its output is left as it was.
    ~TOfficialWindow() override;

    // Whether the operations between the two systems are ready for points.
    bool SystemsReady() const noexcept { return m_answerer != nullptr; }
    bool Converting() const noexcept { return m_converting; }

signals:
    // The operations between the systems are ready, or could not be made (the point area says
    // why).
    void SystemsSettled();
    // A file conversion ended: converted, cancelled or failed (the summary says which).
    void ConversionFinished();

private:
    void BuildPoint();
    void BuildFile();
    void SetTabOrder();

    // Systems.
    void OnPairChanged();

    // One point.
    void OnPointChanged();
    void OnCopyPoint();
    void ClearPointResult(const QString& message);
    void ShowOperationsTried();
    void UpdateLocator(const std::optional<TPointAnswer>& answer,
                       std::optional<QPointF> longitudeLatitude);

    // A file.
    void OnBrowseInput();
    void OnBrowseOutput();
    void OnInputChanged();
    void OnFileSettingChanged();
    // The height column's zero reads "automatic" while the coordinate columns are found from the
    // file, and "none" once they are given.
    void ShowHeightColumnZero();
    void RefreshPreview();
    TColumnOptions FileColumnOptions() const;
    void OnConvert();
    void OnCancel();
    void OnConversionDone(const TSystemsFileSummary& summary);
    // The end of a file job that threw: nothing written, the summary says why.
    void OnJobFailed(const QString& problem);
    void EndJob();
    void OnProgress(quint64 bytesRead, quint64 inputSize, quint64 points);
    // A GIS dataset as input: the column settings and the preview do not apply.
    void SetLayerMode(bool layers);
    void ProposeLayerOutput();
    void StartLayers(const QString& input, const QString& output);
    void OnLayerProgress(qint64 done, qint64 total);
    void OnLayersDone(const TLayerJobSummary& summary);
    // Reads the coverage of a grid off the GUI thread; the locator gets it once read.
    void ReadCoverage(const std::string& grid);

    QSettings& m_settings;
    TFileChooser& m_chooser;
    TProjPaths m_paths;
    TLayersModuleSource m_layersSource;

    TSystemsBar* m_systems = nullptr;

    QLineEdit* m_pointEdit = nullptr;
    QLabel* m_firstLabel = nullptr;
    QLabel* m_secondLabel = nullptr;
    QLineEdit* m_firstEdit = nullptr;
    QLineEdit* m_secondEdit = nullptr;
    QLabel* m_dmsLabel = nullptr;
    QLineEdit* m_dmsEdit = nullptr;
    QLineEdit* m_operationEdit = nullptr;
    QLineEdit* m_accuracyEdit = nullptr;
    QLineEdit* m_tableEdit = nullptr;
    QLabel* m_pointMessage = nullptr;
    QPushButton* m_copyButton = nullptr;
    TLocatorWidget* m_locator = nullptr;
    QString m_copyLine;

    QLineEdit* m_inputEdit = nullptr;
    QPushButton* m_inputBrowse = nullptr;
    QComboBox* m_delimiterPicker = nullptr;
    QCheckBox* m_decimalCommaCheck = nullptr;
    QSpinBox* m_headerSpin = nullptr;
    QSpinBox* m_latitudeColumnSpin = nullptr;
    QSpinBox* m_longitudeColumnSpin = nullptr;
    QSpinBox* m_heightColumnSpin = nullptr;
    QCheckBox* m_keepGoingCheck = nullptr;
    QTableView* m_previewView = nullptr;
    TPreviewModel* m_previewModel = nullptr;
    QLabel* m_detectedLabel = nullptr;
    QLineEdit* m_outputEdit = nullptr;
    QPushButton* m_outputBrowse = nullptr;
    QPushButton* m_convertButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_summaryView = nullptr;

    std::shared_ptr<TPointAnswerer> m_answerer;
    std::map<std::string, std::optional<TGridCoverage>> m_coverages; // by grid file name
    std::optional<std::string> m_wantedGrid; // the grid the locator should draw
    QFuture<std::optional<TGridCoverage>> m_coverageRead;

    // The file job running, column file or GIS dataset; its end comes through its continuations.
    QFuture<TSystemsFileSummary> m_conversion;
    QFuture<TLayerJobSummary> m_layerRun;
    bool m_converting = false;
    std::atomic<int> m_stop{0};
    QString m_conversionOutput;

    bool m_layerMode = false;
    QString m_proposedOutput; // the output the window proposed, until the user changes it
};

} // namespace geodatum
