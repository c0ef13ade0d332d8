// The official window's file: a column file or a GIS dataset converted between the pair of the
// systems bar by the code the batch command runs, off the GUI thread, with its progress, a
// cancel and a summary.
#pragma once

#include "fileconv/systems_file_conversion.h"
#include "layers/layer_job.h"
#include "layers/load_layers.h"
#include "official/proj_context.h"
#include "official_text/job_summary.h"

#include <QFuture>
#include <QGroupBox>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSettings;
class QSpinBox;
class QStackedWidget;
class QStandardItemModel;
class QTableView;

namespace geodatum {

class TFileChooser;
class TPreviewModel;
class TSystemsBar;

class TFilePanel final : public QGroupBox {
    Q_OBJECT

public:
    // systems gives the pair and the decimals; settings keeps the last folders; chooser asks the
    // dialogs' questions; layers gives the module of GIS layers, loaded the first time a GIS
    // dataset is converted.
    TFilePanel(const TSystemsBar& systems, QSettings& settings, TFileChooser& chooser,
               TProjPaths paths, TLayersModuleSource layers, QWidget* parent = nullptr);
    // Stops a conversion in progress and waits for it: its output is left as it was.
    ~TFilePanel() override;

    bool Converting() const noexcept { return m_converting; }
    // The pair changed: the preview's units and the proposed output follow.
    void OnPairChanged();
    // The panel's widgets in their tab order.
    QList<QWidget*> TabOrder() const;

signals:
    // A file conversion ended: converted, cancelled or failed (the summary says which).
    void ConversionFinished();

private:
    void BuildFile();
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
    void OnProgress(quint64 bytesRead, quint64 inputSize, quint64 points);
    // Runs a job, column file or GIS dataset, into output off the GUI thread.
    void Run(const QString& output, std::function<TFileJobSummary()> work);
    void OnJobDone(const TFileJobSummary& summary);
    // A GIS dataset as input: the column settings and the preview do not apply.
    void SetLayerMode(bool layers);
    // Lists the layers of a GIS input off the GUI thread, shown where a column file's preview is.
    void ListLayers(const QString& input);
    void ShowLayers(const TLayerListing& listing);
    // An output beside the input named after the target system, while the output is empty or
    // still the window's last proposal.
    void ProposeOutput();
    // The input's or the output's field trimmed of blanks around the path (written back).
    static QString TrimmedPath(QLineEdit* edit);
    // The file fields and settings locked while a conversion runs: a key meant for Cancel
    // never changes them.
    void LockFields(bool locked);
    void StartLayers(const QString& input, const QString& output);
    void OnLayerProgress(qint64 done, qint64 total);

    const TSystemsBar& m_systems;
    QSettings& m_settings;
    TFileChooser& m_chooser;
    TProjPaths m_paths;
    TLayersModuleSource m_layersSource;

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
    QTableView* m_layersView = nullptr; // a GIS input's layers, in the preview's place
    QStandardItemModel* m_layersModel = nullptr;
    QStackedWidget* m_previewStack = nullptr;
    QLabel* m_detectedLabel = nullptr;
    QLineEdit* m_outputEdit = nullptr;
    QPushButton* m_outputBrowse = nullptr;
    QPushButton* m_convertButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QProgressBar* m_progressBar = nullptr;
    QPlainTextEdit* m_summaryView = nullptr;
    QList<QWidget*> m_lockedWhileRunning; // the fields, settings and their labels

    QFuture<TLayerListing> m_listing; // the layers of the GIS input being listed
    QString m_listedInput;            // the input whose layers are wanted

    // The file job running, column file or GIS dataset; its end comes through its continuations.
    QFuture<TFileJobSummary> m_job;
    bool m_converting = false;
    std::atomic<int> m_stop{0};
    QString m_conversionOutput;

    bool m_layerMode = false;
    QString m_proposedOutput; // the output the window proposed, until the user changes it
};

} // namespace geodatum
