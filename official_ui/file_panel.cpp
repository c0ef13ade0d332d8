// The official window's file: a column file or a GIS dataset converted between the pair, with
// the column settings, the preview, the progress and the summary of the job.
#include "official_ui/file_panel.h"

#include "columns/coordinate_text.h"
#include "columns/file_preview.h"
#include "layers/vector_dataset.h"
#include "official/systems.h"
#include "official_text/job_summary.h"
#include "official_ui/file_chooser.h"
#include "official_ui/future_wait.h"
#include "official_ui/preview_model.h"
#include "official_ui/qt_words.h"
#include "official_ui/systems_bar.h"
#include "platform/safe_output.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QUnhandledException>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>

namespace geodatum {

namespace {

// The summary's text, as high as its minimum until the window has room to spare: a short window
// takes its lines from the summary, which scrolls, never from the preview's.
class TSummaryView final : public QPlainTextEdit {
public:
    using QPlainTextEdit::QPlainTextEdit;
    // Keeps the base class's width but asks only for the minimum height set in BuildFile, so the
    // layout starts the summary at three lines.
    QSize sizeHint() const override {
        return {QPlainTextEdit::sizeHint().width(), minimumHeight()};
    }
};

// The keys of the settings kept between runs.
const QString InputFolderKey = QStringLiteral("folders/input");
// When no output folder has been saved yet, OnBrowseOutput starts in the input's folder instead.
const QString OutputFolderKey = QStringLiteral("folders/output");

// For the systems' names and the summary's file name; file paths go through QFile::encodeName,
// which gives the local 8-bit form of the name instead.
std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// A projected system's coordinates are in metres; every other kind is read as degrees.
TCoordinateUnit UnitOf(const TSystemInfo& system) {
    return system.Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                 : TCoordinateUnit::Degrees;
}

} // namespace

TFilePanel::TFilePanel(const TSystemsBar& systems, QSettings& settings, TFileChooser& chooser,
                       TProjPaths paths, TLayersModuleSource layers, QWidget* parent)
    : QGroupBox(tr("A file"), parent), m_systems(systems), m_settings(settings), m_chooser(chooser),
      m_paths(std::move(paths)), m_layersSource(std::move(layers)) {
    // Must run first: the layouts below place, and add to the lock list, the widget pointers it
    // sets.
    BuildFile();
    auto* fileLayout = new QVBoxLayout(this);
    fileLayout->setSpacing(4);
    auto* inputRow = new QHBoxLayout;
    auto* inputLabel = new QLabel(tr("&Input file:"), this);
    inputLabel->setBuddy(m_inputEdit);
    // Every label joins its field in the list that LockFields disables while a conversion runs.
    m_lockedWhileRunning << inputLabel << m_inputEdit << m_inputBrowse;
    inputRow->addWidget(inputLabel);
    inputRow->addWidget(m_inputEdit, 1);
    inputRow->addWidget(m_inputBrowse);
    fileLayout->addLayout(inputRow);
    auto* settingsGrid = new QGridLayout;
    settingsGrid->setVerticalSpacing(4);
    int settingAt = 0;
    // Places settings three to a row: setting n goes in row n / 3, with its label in column 2 * (n
    // % 3) and its field just right of it. The fifth setting (n = 4), for example, lands in row 1,
    // columns 2 and 3.
    const auto addSetting = [&](const QString& text, QWidget* widget) {
        auto* label = new QLabel(text, this);
        label->setBuddy(widget);
        m_lockedWhileRunning << label << widget;
        settingsGrid->addWidget(label, settingAt / 3, 2 * (settingAt % 3));
        settingsGrid->addWidget(widget, settingAt / 3, 2 * (settingAt % 3) + 1);
        ++settingAt;
    };
    addSetting(tr("De&limiter:"), m_delimiterPicker);
    addSetting(tr("&Header lines:"), m_headerSpin);
    // The decimal-comma check fills the third slot of row 0, spanning columns 4 and 5.
    settingsGrid->addWidget(m_decimalCommaCheck, 0, 4, 1, 2);
    m_lockedWhileRunning << m_decimalCommaCheck << m_keepGoingCheck;
    // Skips the slot the check took, so the column settings fill row 1.
    settingAt = 3;
    addSetting(tr("L&atitude column:"), m_latitudeColumnSpin);
    addSetting(tr("Lo&ngitude column:"), m_longitudeColumnSpin);
    addSetting(tr("H&eight column:"), m_heightColumnSpin);
    // The empty column after the last field takes the spare width, which keeps the settings packed
    // to the left.
    settingsGrid->setColumnStretch(6, 1);
    fileLayout->addLayout(settingsGrid);
    fileLayout->addWidget(m_detectedLabel);
    // The preview's stretch of 2 against the summary's 1 gives the preview most of any extra
    // height.
    fileLayout->addWidget(m_previewStack, 2);
    auto* outputRow = new QHBoxLayout;
    auto* outputLabel = new QLabel(tr("&Output file:"), this);
    outputLabel->setBuddy(m_outputEdit);
    m_lockedWhileRunning << outputLabel << m_outputEdit << m_outputBrowse;
    outputRow->addWidget(outputLabel);
    outputRow->addWidget(m_outputEdit, 1);
    outputRow->addWidget(m_outputBrowse);
    fileLayout->addLayout(outputRow);
    auto* convertRow = new QHBoxLayout;
    convertRow->addWidget(m_keepGoingCheck);
    convertRow->addWidget(m_progressBar, 1);
    convertRow->addWidget(m_convertButton);
    convertRow->addWidget(m_cancelButton);
    fileLayout->addLayout(convertRow);
    fileLayout->addWidget(m_summaryView, 1);
}

TFilePanel::~TFilePanel() {
    // The running job holds a pointer to m_stop, so the flag is raised before waiting. Both
    // futures are then waited for, because their continuations refer to this panel.
    m_stop.store(1);
    WaitQuietly(m_job);
    WaitQuietly(m_listing);
}

// Both the preview and the layers table are listed, although the stack shows only one of them at a
// time.
QList<QWidget*> TFilePanel::TabOrder() const {
    return {m_inputEdit,         m_inputBrowse,        m_delimiterPicker,     m_headerSpin,
            m_decimalCommaCheck, m_latitudeColumnSpin, m_longitudeColumnSpin, m_heightColumnSpin,
            m_previewView,       m_layersView,         m_outputEdit,          m_outputBrowse,
            m_keepGoingCheck,    m_convertButton,      m_cancelButton,        m_summaryView};
}

// The pair decides the units the preview reads and the name ProposeOutput builds, so both are
// redone.
void TFilePanel::OnPairChanged() {
    RefreshPreview();
    ProposeOutput();
}

void TFilePanel::BuildFile() {
    m_inputEdit = new QLineEdit(this);
    m_inputEdit->setToolTip(tr("The file to convert: a column file of coordinates, or a GIS "
                               "dataset"));
    m_inputEdit->setObjectName(QStringLiteral("inputFile"));
    // The input is read when the user leaves the field or presses Enter, not on each key typed.
    connect(m_inputEdit, &QLineEdit::editingFinished, this, &TFilePanel::OnInputChanged);
    m_inputBrowse = new QPushButton(tr("&Browse…"), this);
    m_inputBrowse->setObjectName(QStringLiteral("browseInput"));
    connect(m_inputBrowse, &QPushButton::clicked, this, &TFilePanel::OnBrowseInput);

    m_delimiterPicker = new QComboBox(this);
    m_delimiterPicker->setObjectName(QStringLiteral("delimiter"));
    // Each item's data holds its TDelimiter value, which FileColumnOptions reads back. The words
    // follow the same order as the table RefreshPreview indexes by that value.
    m_delimiterPicker->addItem(tr("automatic"), static_cast<int>(TDelimiter::Auto));
    m_delimiterPicker->addItem(tr("comma"), static_cast<int>(TDelimiter::Comma));
    m_delimiterPicker->addItem(tr("semicolon"), static_cast<int>(TDelimiter::Semicolon));
    m_delimiterPicker->addItem(tr("tab"), static_cast<int>(TDelimiter::Tab));
    m_delimiterPicker->addItem(tr("blanks"), static_cast<int>(TDelimiter::Blanks));
    m_decimalCommaCheck = new QCheckBox(tr("&Decimal comma"), this);
    m_decimalCommaCheck->setObjectName(QStringLiteral("decimalComma"));
    m_headerSpin = new QSpinBox(this);
    m_headerSpin->setObjectName(QStringLiteral("headerLines"));
    // At -1 the box shows "automatic", and FileColumnOptions then leaves the header count unset.
    m_headerSpin->setRange(-1, 1000);
    m_headerSpin->setSpecialValueText(tr("automatic"));
    m_headerSpin->setValue(-1);
    const auto columnSpin = [this](const char* name, const QString& none) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QString::fromLatin1(name));
        // Columns are counted from 1; 0 shows the special text and means no column given.
        spin->setRange(0, MaxColumn);
        spin->setSpecialValueText(none);
        return spin;
    };
    m_latitudeColumnSpin = columnSpin("latitudeColumn", tr("automatic"));
    m_longitudeColumnSpin = columnSpin("longitudeColumn", tr("automatic"));
    m_heightColumnSpin = columnSpin("heightColumn", tr("automatic"));
    // Any change to a column setting redoes the preview at once through OnFileSettingChanged.
    connect(m_delimiterPicker, &QComboBox::currentIndexChanged, this,
            &TFilePanel::OnFileSettingChanged);
    connect(m_decimalCommaCheck, &QCheckBox::toggled, this, &TFilePanel::OnFileSettingChanged);
    for (QSpinBox* spin :
         {m_headerSpin, m_latitudeColumnSpin, m_longitudeColumnSpin, m_heightColumnSpin}) {
        connect(spin, &QSpinBox::valueChanged, this, &TFilePanel::OnFileSettingChanged);
    }
    m_keepGoingCheck = new QCheckBox(tr("Leave bad lines out and &go on"), this);
    m_keepGoingCheck->setObjectName(QStringLiteral("keepGoing"));
    m_keepGoingCheck->setChecked(true);

    m_previewModel = new TPreviewModel(this);
    m_previewView = new QTableView(this);
    m_previewView->setObjectName(QStringLiteral("preview"));
    m_previewView->setModel(m_previewModel);
    m_previewView->setSelectionMode(QAbstractItemView::ContiguousSelection);
    m_previewView->horizontalHeader()->setStretchLastSection(true);
    // Each preview row is one line of the font plus 4 pixels; the minimum height below is counted
    // in these rows.
    m_previewView->verticalHeader()->setDefaultSectionSize(m_previewView->fontMetrics().height() +
                                                           4);
    // The header and three lines at least (the header sized as its font asks, before it has
    // any section), so that the window's first size fits a laptop's screen.
    m_previewView->setMinimumHeight(m_previewView->fontMetrics().height() + 8 +
                                    3 * m_previewView->verticalHeader()->defaultSectionSize() +
                                    2 * m_previewView->frameWidth() + 2);
    // Four columns, matching the four items ShowLayers appends for each layer.
    m_layersModel = new QStandardItemModel(0, 4, this);
    m_layersModel->setHorizontalHeaderLabels(
        {tr("Layer"), tr("Geometry"), tr("Features"), tr("Declared system")});
    m_layersView = new QTableView(this);
    m_layersView->setObjectName(QStringLiteral("layers"));
    m_layersView->setModel(m_layersModel);
    m_layersView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_layersView->horizontalHeader()->setStretchLastSection(true);
    m_layersView->verticalHeader()->hide();
    m_layersView->setToolTip(tr("The layers of the GIS dataset: each is converted, with its "
                                "fields, into a layer of the same name"));
    // Page 0 is the column preview and page 1 the layer list; SetLayerMode switches between them.
    m_previewStack = new QStackedWidget(this);
    m_previewStack->addWidget(m_previewView);
    m_previewStack->addWidget(m_layersView);
    m_detectedLabel = new QLabel(this);
    m_detectedLabel->setObjectName(QStringLiteral("detected"));
    m_detectedLabel->setWordWrap(true);
    m_detectedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Two lines at most, whatever the warnings: the window keeps its size.
    m_detectedLabel->setFixedHeight(2 * m_detectedLabel->fontMetrics().lineSpacing() + 2);
    m_detectedLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    m_outputEdit = new QLineEdit(this);
    m_outputEdit->setToolTip(tr("The converted file; its extension picks a GIS dataset's "
                                "format"));
    m_outputEdit->setObjectName(QStringLiteral("outputFile"));
    m_outputBrowse = new QPushButton(tr("B&rowse…"), this);
    m_outputBrowse->setObjectName(QStringLiteral("browseOutput"));
    connect(m_outputBrowse, &QPushButton::clicked, this, &TFilePanel::OnBrowseOutput);
    m_convertButton = new QPushButton(tr("Con&vert"), this);
    m_convertButton->setObjectName(QStringLiteral("convert"));
    connect(m_convertButton, &QPushButton::clicked, this, &TFilePanel::OnConvert);
    // Its letter belongs to a setting locked while the conversion runs, and so is free then.
    m_cancelButton = new QPushButton(tr("C&ancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_cancelButton->setToolTip(tr("Stop the conversion (Esc): the output is left as it was"));
    m_cancelButton->setEnabled(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &TFilePanel::OnCancel);
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setObjectName(QStringLiteral("cancelShortcut"));
    // Esc does nothing unless a conversion is running.
    connect(escape, &QShortcut::activated, this, [this] {
        if (Converting()) {
            OnCancel();
        }
    });
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progress"));
    // The range 0 to 1000 gives steps of a tenth of a percent; OnProgress and OnLayerProgress
    // scale to it.
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_summaryView = new TSummaryView(this);
    m_summaryView->setToolTip(tr("What the last conversion did: the points converted, the "
                                 "operations used and the lines left out"));
    m_summaryView->setObjectName(QStringLiteral("summary"));
    m_summaryView->setReadOnly(true);
    // Three lines at least, more in a taller window.
    m_summaryView->setMinimumHeight(3 * m_summaryView->fontMetrics().lineSpacing() + 4);
    // The summary never grows past 120 pixels, however tall the window is.
    m_summaryView->setMaximumHeight(120);
    m_summaryView->setPlaceholderText(tr("The summary of a conversion appears here."));
}

void TFilePanel::OnBrowseInput() {
    const QString file = m_chooser.ChooseInput(this, m_settings.value(InputFolderKey).toString());
    // A cancelled dialog leaves the input, the settings and the saved folder as they were.
    if (file.isEmpty()) {
        return;
    }
    m_settings.setValue(InputFolderKey, QFileInfo(file).absolutePath());
    m_inputEdit->setText(file);
    // setText emits no editingFinished, so the new file is read here instead.
    OnInputChanged();
}

void TFilePanel::OnBrowseOutput() {
    const QString folder =
        m_settings.value(OutputFolderKey, m_settings.value(InputFolderKey).toString()).toString();
    const QString file = m_chooser.ChooseOutput(this, folder);
    if (file.isEmpty()) {
        return;
    }
    m_settings.setValue(OutputFolderKey, QFileInfo(file).absolutePath());
    // A chosen name differs from the last proposal, so ProposeOutput will not replace it later.
    m_outputEdit->setText(file);
}

// A new file: every setting back to automatic, the decimal mark judged on its data; a GIS
// dataset has no column settings, and an output with its extension is proposed.
void TFilePanel::OnInputChanged() {
    // Trimming also writes the cleaned path back into the field, so the file opened below is the
    // trimmed name.
    const QString input = TrimmedPath(m_inputEdit);
    // What was shown of the last input's conversion is no longer about this one.
    if (!Converting()) {
        m_summaryView->clear();
        m_progressBar->setValue(0);
    }
    // The mode is chosen from the file's name alone, through IsVectorDatasetName, without opening
    // the file.
    SetLayerMode(!input.isEmpty() && IsVectorDatasetName(QFile::encodeName(input).toStdString()));
    ProposeOutput();
    // A GIS dataset's layers are listed in the background, and its column settings are not reset.
    if (m_layerMode) {
        ListLayers(input);
        return;
    }
    {
        // Without these blockers, each reset below would call OnFileSettingChanged and redo the
        // preview; instead the preview is redone once at the end.
        const QSignalBlocker delimiterBlocker(m_delimiterPicker);
        const QSignalBlocker commaBlocker(m_decimalCommaCheck);
        const QSignalBlocker headerBlocker(m_headerSpin);
        const QSignalBlocker latitudeBlocker(m_latitudeColumnSpin);
        const QSignalBlocker longitudeBlocker(m_longitudeColumnSpin);
        const QSignalBlocker heightBlocker(m_heightColumnSpin);
        m_delimiterPicker->setCurrentIndex(0);
        m_headerSpin->setValue(-1);
        m_latitudeColumnSpin->setValue(0);
        m_longitudeColumnSpin->setValue(0);
        m_heightColumnSpin->setValue(0);
        QFile file(m_inputEdit->text());
        // Only the first PreviewBytes are read, and atEnd tells the judge whether they were the
        // whole file. If the file cannot be opened, the check keeps its last state and
        // RefreshPreview reports the error.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray start = file.read(static_cast<qint64>(PreviewBytes));
            TColumnOptions options = FileColumnOptions();
            m_decimalCommaCheck->setChecked(JudgeDecimalComma(
                std::string_view(start.constData(), static_cast<std::size_t>(start.size())),
                file.atEnd(), options));
        }
    }
    // The blocked signals did not run OnFileSettingChanged, so its two steps are done here by
    // hand.
    ShowHeightColumnZero();
    RefreshPreview();
}

void TFilePanel::OnFileSettingChanged() {
    ShowHeightColumnZero();
    RefreshPreview();
}

void TFilePanel::ShowHeightColumnZero() {
    // Matches FileColumnOptions: once both coordinate columns are given, a height column of 0 is
    // passed on as no height rather than left to detection.
    const bool given = m_latitudeColumnSpin->value() > 0 && m_longitudeColumnSpin->value() > 0;
    m_heightColumnSpin->setSpecialValueText(given ? tr("none") : tr("automatic"));
}

// Builds the options from the widgets. The header count and the column selection are set only when
// the user gave them. Without a pair, the units keep TColumnOptions' own defaults.
TColumnOptions TFilePanel::FileColumnOptions() const {
    TColumnOptions options;
    options.Delimiter = static_cast<TDelimiter>(m_delimiterPicker->currentData().toInt());
    options.DecimalComma = m_decimalCommaCheck->isChecked();
    if (m_headerSpin->value() >= 0) {
        options.HeaderLines = m_headerSpin->value();
    }
    if (m_latitudeColumnSpin->value() > 0 && m_longitudeColumnSpin->value() > 0) {
        options.Columns =
            TColumnSelection{m_latitudeColumnSpin->value(), m_longitudeColumnSpin->value(),
                             m_heightColumnSpin->value()};
    }
    options.DegreeDecimals = m_systems.Decimals();
    options.KeepGoing = m_keepGoingCheck->isChecked();
    if (m_systems.Answerer()) {
        options.SourceUnit = UnitOf(m_systems.Answerer()->Source());
        options.TargetUnit = UnitOf(m_systems.Answerer()->Target());
    }
    return options;
}

void TFilePanel::RefreshPreview() {
    // In layer mode the column preview is hidden, and the detected label holds the dataset's text
    // instead.
    if (m_layerMode) {
        return;
    }
    const QString name = m_inputEdit->text();
    if (name.isEmpty()) {
        m_previewModel->SetPreview({}, TCoordinateUnit::Degrees);
        m_detectedLabel->clear();
        return;
    }
    QFile file(name);
    if (!file.open(QIODevice::ReadOnly)) {
        m_previewModel->SetPreview({}, TCoordinateUnit::Degrees);
        m_detectedLabel->setText(tr("Cannot read %1: %2").arg(name, file.errorString()));
        return;
    }
    // Reads the same prefix as OnInputChanged, so the judge and the preview see the same lines.
    const QByteArray start = file.read(static_cast<qint64>(PreviewBytes));
    const TColumnOptions options = FileColumnOptions();
    TFilePreview preview = PreviewColumnFile(
        std::string_view(start.constData(), static_cast<std::size_t>(start.size())), file.atEnd(),
        options);
    // Copied out before the preview is moved into the model.
    const TPreviewLayout layout = preview.Layout;
    m_previewModel->SetPreview(std::move(preview), options.SourceUnit);
    switch (layout.Status) {
    case TPreviewStatus::Ready: {
        // Indexed by the detected TDelimiter value, so the entries must follow that enum's order.
        // QT_TR_NOOP only lists them for translation; tr below translates them.
        static const char* const delimiters[] = {
            QT_TR_NOOP("automatic"), QT_TR_NOOP("comma"),  QT_TR_NOOP("semicolon"),
            QT_TR_NOOP("tab"),       QT_TR_NOOP("blanks"),
        };
        const TColumnSelection& columns = layout.Layout.Columns;
        QString text = tr("Delimiter: %1; decimal mark: %2; data from line %3; coordinates in "
                          "columns %4 and %5")
                           .arg(tr(delimiters[static_cast<int>(layout.Layout.Delimiter)]),
                                options.DecimalComma ? tr("comma") : tr("point"))
                           .arg(layout.FirstLine)
                           .arg(columns.Latitude)
                           .arg(columns.Longitude);
        // A height column of 0 means none, so nothing is added for it.
        if (columns.Height > 0) {
            text += tr(", height in column %1").arg(columns.Height);
        }
        text += QLatin1Char('.');
        for (const TLineError& warning : layout.Layout.Warnings) {
            text +=
                QLatin1Char(' ') + QString::fromStdString(WordMessage(warning.Message, TQtWords()));
        }
        m_detectedLabel->setText(text);
        break;
    }
    // Whether more input was needed or none held coordinates, the preview's prefix showed no
    // coordinate line.
    case TPreviewStatus::NeedMore:
    case TPreviewStatus::NoData:
        m_detectedLabel->setText(tr("No line of coordinates in the first lines."));
        break;
    case TPreviewStatus::Failed:
        // The line number is written in the user's locale.
        m_detectedLabel->setText(
            tr("Line %1: %2")
                .arg(QLocale().toString(layout.Error.Line))
                .arg(QString::fromStdString(WordMessage(layout.Error.Message, TQtWords()))));
        break;
    }
}

QString TFilePanel::TrimmedPath(QLineEdit* edit) {
    const QString trimmed = edit->text().trimmed();
    // Only a changed text is written back, which leaves an unchanged field and its cursor alone.
    if (trimmed != edit->text()) {
        edit->setText(trimmed);
    }
    return trimmed;
}

void TFilePanel::OnConvert() {
    // A second click during a conversion is ignored.
    if (Converting()) {
        return;
    }
    const QString input = TrimmedPath(m_inputEdit);
    const QString output = TrimmedPath(m_outputEdit);
    // Each check below stops with a message in the summary before anything is started or
    // overwritten.
    if (input.isEmpty() || output.isEmpty()) {
        m_summaryView->setPlainText(tr("Choose the input file and the output file."));
        return;
    }
    if (!QFileInfo::exists(input)) {
        m_summaryView->setPlainText(tr("%1 does not exist.").arg(input));
        return;
    }
    const QFileInfo outputInfo(output);
    // canonicalFilePath is empty for a file that does not exist, so the same-file test runs only
    // when the output exists. IsSameFile gives a second way to match the two paths.
    if (outputInfo.exists() &&
        (IsSameFile(ToUtf8(input), ToUtf8(output)) ||
         QFileInfo(input).canonicalFilePath() == outputInfo.canonicalFilePath())) {
        m_summaryView->setPlainText(tr("The output cannot be the input file."));
        return;
    }
    // Declining the replacement returns silently, leaving the previous summary in place.
    if (outputInfo.exists() && !m_chooser.ConfirmReplace(this, output)) {
        return;
    }
    if (!m_systems.Answerer()) {
        m_summaryView->setPlainText(tr("Choose two systems."));
        return;
    }
    // A GIS dataset is converted layer by layer in StartLayers, not as a column file.
    if (m_layerMode) {
        StartLayers(input, output);
        return;
    }
    TSystemsFileJob job;
    job.Input = QFile::encodeName(input).toStdString();
    job.Output = QFile::encodeName(output).toStdString();
    job.Systems.From = ToUtf8(m_systems.From());
    job.Systems.To = ToUtf8(m_systems.To());
    job.Columns = FileColumnOptions();
    // The units are the systems' own, set by the conversion as the command sets them.
    job.Columns.SourceUnit = TCoordinateUnit::Degrees;
    job.Columns.TargetUnit = TCoordinateUnit::Degrees;
    job.Paths = m_paths;
    // The flag is cleared before each job, so an earlier Cancel does not stop this one.
    m_stop.store(0);
    job.Stop = &m_stop;
    // Called on the job's thread; the queued call passes a copy of the progress to the panel's
    // thread, where the widgets can be touched.
    job.Progress = [this](const TConvertProgress& progress) {
        QMetaObject::invokeMethod(
            this,
            [this, progress] {
                OnProgress(progress.BytesRead, progress.InputSize, progress.Points);
            },
            Qt::QueuedConnection);
    };
    const std::string name = ToUtf8(QFileInfo(output).fileName());
    // The pair's operations, read only, name the operations of the report in words.
    Run(output, [job, name, pair = m_systems.Answerer()] {
        return SummarizeColumnJob(ConvertSystemsFile(job), name, TQtWords(), pair.get());
    });
}

// The job's summary is written on its thread (the words' translation and locale are safe
// there); whatever it throws ends it as a failure, through the same continuation.
void TFilePanel::Run(const QString& output, std::function<TFileJobSummary()> work) {
    // The controls are locked before the job starts, and they stay locked until OnJobDone undoes
    // each of these steps.
    m_conversionOutput = output;
    m_progressBar->setValue(0);
    m_summaryView->setPlainText(tr("Converting…"));
    m_convertButton->setEnabled(false);
    m_cancelButton->setEnabled(true);
    LockFields(true);
    // A key pressed now goes to Cancel, never into a field.
    m_cancelButton->setFocus(Qt::OtherFocusReason);
    m_converting = true;
    const std::string name = ToUtf8(QFileInfo(output).fileName());
    // Runs on Qt's thread pool; m_job is kept so the destructor can wait for it.
    m_job = QtConcurrent::run(std::move(work));
    // What QtConcurrent wraps (anything not a QException) says nothing of its own.
    m_job.then(this, [this](const TFileJobSummary& summary) { OnJobDone(summary); })
        .onFailed(this,
                  [this, name](const QUnhandledException&) {
                      // This handler must come before the std::exception one, because
                      // QUnhandledException is itself a std::exception through QException, and
                      // only the first handler that matches runs.
                      OnJobDone(SummarizeFailure("unexpected failure", name, TQtWords()));
                  })
        .onFailed(this,
                  [this, name](const std::exception& error) {
                      OnJobDone(SummarizeFailure(MessageOf(error), name, TQtWords()));
                  })
        .onFailed(this, [this, name] {
            // Catches whatever the two handlers above did not match, so every job ends through
            // OnJobDone.
            OnJobDone(SummarizeFailure("unexpected failure", name, TQtWords()));
        });
}

void TFilePanel::OnProgress(quint64 bytesRead, quint64 inputSize, quint64 points) {
    // Queued progress can arrive after OnJobDone has run, and is ignored then.
    if (!Converting()) {
        return;
    }
    if (inputSize > 0) {
        // Scaled to the bar's 0 to 1000 range: 250 of 1000 bytes gives 250, a quarter of the bar.
        // An unknown size of 0 leaves the bar where it is.
        m_progressBar->setValue(static_cast<int>(
            std::min<quint64>(1000, bytesRead * 1000 / std::max<quint64>(inputSize, 1))));
    }
    m_summaryView->setPlainText(tr("Converting… %1 points").arg(QLocale().toString(points)));
}

void TFilePanel::OnCancel() {
    // Only raises the flag the job polls; the controls come back when the job ends and calls
    // OnJobDone.
    m_stop.store(1);
    m_cancelButton->setEnabled(false);
}

void TFilePanel::OnJobDone(const TFileJobSummary& summary) {
    m_converting = false;
    // Read before Cancel is disabled, since disabling it takes its focus away.
    const bool cancelHadFocus = m_cancelButton->hasFocus();
    m_convertButton->setEnabled(true);
    m_cancelButton->setEnabled(false);
    LockFields(false);
    if (cancelHadFocus || focusWidget() == nullptr) {
        m_convertButton->setFocus(Qt::OtherFocusReason);
    }
    // The bar is full only for a finished conversion; a cancelled or failed one returns it to
    // empty.
    m_progressBar->setValue(summary.Outcome == TFileJobOutcome::Converted ? 1000 : 0);
    m_summaryView->setPlainText(QString::fromStdString(summary.Text));
    emit ConversionFinished();
}

void TFilePanel::LockFields(bool locked) {
    for (QWidget* widget : m_lockedWhileRunning) {
        widget->setEnabled(!locked);
    }
    if (!locked) {
        SetLayerMode(m_layerMode); // a GIS dataset's column settings stay off
    }
}

// --- A GIS dataset --------------------------------------------------------------------------

void TFilePanel::SetLayerMode(bool layers) {
    m_layerMode = layers;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_delimiterPicker, m_decimalCommaCheck, m_headerSpin, m_latitudeColumnSpin,
             m_longitudeColumnSpin, m_heightColumnSpin, m_previewView}) {
        // The settings also stay off while converting, which matters when a conversion has started
        // after the mode was last set.
        widget->setEnabled(!layers && !m_converting);
    }
    m_keepGoingCheck->setText(layers ? tr("Leave features no operation converts out and &go on")
                                     : tr("Leave bad lines out and &go on"));
    // The casts give both arms of the conditional the same type.
    m_previewStack->setCurrentWidget(layers ? static_cast<QWidget*>(m_layersView)
                                            : static_cast<QWidget*>(m_previewView));
    if (layers) {
        // An empty preview, so no earlier column file's rows stay in the model.
        m_previewModel->SetPreview({}, TCoordinateUnit::Degrees);
        m_detectedLabel->setText(tr("A GIS dataset: every vertex of its layers is converted, "
                                    "fields and layers kept; the output's extension picks the "
                                    "format (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb)."));
    }
}

void TFilePanel::ListLayers(const QString& input) {
    // Cleared at once, so an earlier dataset's layers are not shown while the new listing runs.
    m_layersModel->removeRows(0, m_layersModel->rowCount());
    m_listedInput = input;
    const std::string name = QFile::encodeName(input).toStdString();
    // Replacing m_listing does not stop an earlier listing; that listing's continuation still
    // runs, but its input no longer matches m_listedInput.
    m_listing =
        QtConcurrent::run([name, source = m_layersSource] { return ListLayerJob(name, source); });
    // Shown only if still the input wanted: a later choice lists its own.
    m_listing
        .then(this,
              [this, input](const TLayerListing& listing) {
                  // Shown only if this is still the input wanted and the panel is still in layer
                  // mode.
                  if (input == m_listedInput && m_layerMode) {
                      ShowLayers(listing);
                  }
              })
        .onFailed(this, [] {
            // ListLayerJob throws nothing; the listing is only a help before converting.
        });
}

void TFilePanel::ShowLayers(const TLayerListing& listing) {
    // Indexed by the TLayerGeometry value, so the entries must follow that enum's order.
    static const char* const geometries[] = {
        QT_TR_NOOP("none (a table)"), QT_TR_NOOP("point"),      QT_TR_NOOP("line"),
        QT_TR_NOOP("polygon"),        QT_TR_NOOP("multipoint"), QT_TR_NOOP("multiline"),
        QT_TR_NOOP("multipolygon"),   QT_TR_NOOP("collection"), QT_TR_NOOP("any geometry"),
    };
    m_layersModel->removeRows(0, m_layersModel->rowCount());
    // A listing with a problem shows that problem in place of the rows.
    if (!listing.Problem.empty()) {
        m_detectedLabel->setText(QString::fromStdString(WordMessage(listing.Problem, TQtWords())));
        return;
    }
    for (const TLayerInfo& layer : listing.Layers) {
        QString geometry = tr(geometries[static_cast<int>(layer.Geometry)]);
        if (layer.HasZ) {
            geometry = tr("%1 with heights").arg(geometry);
        }
        QString system;
        // A positive code is an EPSG code, and a negative one marks a system declared without a
        // code. A zero code on a table (no geometry) leaves the cell empty.
        if (layer.DeclaredCode > 0) {
            system = QStringLiteral("EPSG:%1 (%2)")
                         .arg(layer.DeclaredCode)
                         .arg(QString::fromStdString(layer.DeclaredName));
        } else if (layer.DeclaredCode < 0) {
            system = tr("%1 (no EPSG code)").arg(QString::fromStdString(layer.DeclaredName));
        } else if (layer.Geometry != TLayerGeometry::None) {
            system = tr("none declared");
        }
        auto* features = new QStandardItem(
            layer.Features < 0 ? tr("unknown") : QLocale().toString(qint64{layer.Features}));
        features->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_layersModel->appendRow({new QStandardItem(QString::fromStdString(layer.Name)),
                                  new QStandardItem(geometry), features,
                                  new QStandardItem(system)});
    }
    m_layersView->resizeColumnsToContents();
}

// Proposed while the output is empty or still the window's last proposal: a name the user typed
// stays.
void TFilePanel::ProposeOutput() {
    // With no input there is nothing to build a name from, so the output is left as it is.
    if (m_inputEdit->text().isEmpty()) {
        return;
    }
    const QString current = m_outputEdit->text();
    if (!current.isEmpty() && current != m_proposedOutput) {
        return;
    }
    // The name comes from the input's path and the target system, converted back from the local
    // 8-bit form. It is kept so that a later pair change can replace it.
    m_proposedOutput = QFile::decodeName(QByteArray::fromStdString(ProposedLayerOutput(
        QFile::encodeName(m_inputEdit->text()).toStdString(), ToUtf8(m_systems.To()))));
    m_outputEdit->setText(m_proposedOutput);
}

void TFilePanel::StartLayers(const QString& input, const QString& output) {
    TLayerJob job;
    job.Input = QFile::encodeName(input).toStdString();
    job.Output = QFile::encodeName(output).toStdString();
    job.From = ToUtf8(m_systems.From());
    job.To = ToUtf8(m_systems.To());
    // For layers, keep going means leaving out the features no operation converts.
    job.KeepGoing = m_keepGoingCheck->isChecked();
    job.Paths = m_paths;
    m_stop.store(0);
    job.Stop = &m_stop;
    // Reports features done out of total, passed to the panel's thread like the column job's
    // progress.
    job.Progress = [this](std::int64_t done, std::int64_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { OnLayerProgress(done, total); }, Qt::QueuedConnection);
    };
    const std::string name = ToUtf8(QFileInfo(output).fileName());
    // Captures the layers module as well, which ConvertLayerJob uses on the job's thread.
    Run(output, [job, name, layers = m_layersSource, pair = m_systems.Answerer()] {
        return SummarizeLayerJob(ConvertLayerJob(job, layers), name, TQtWords(), pair.get());
    });
}

void TFilePanel::OnLayerProgress(qint64 done, qint64 total) {
    if (!Converting()) {
        return;
    }
    if (total > 0) {
        // With 30 of 120 features done, the bar reads 250. A total of 0 leaves the bar unchanged.
        m_progressBar->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
    }
    m_summaryView->setPlainText(tr("Converting… %1 features").arg(QLocale().toString(done)));
}

} // namespace geodatum
