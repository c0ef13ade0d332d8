// The official window's widgets and their wiring: each handler reads the widgets, calls the
// logic below the window and shows what it returns.
#include "official_ui/official_window.h"

#include "columns/coordinate_text.h"
#include "columns/file_preview.h"
#include "columns/point_text.h"
#include "layers/vector_dataset.h"
#include "official/official_error.h"
#include "official/official_listing.h"
#include "official/systems.h"
#include "official_ui/file_chooser.h"
#include "official_ui/locator_widget.h"
#include "official_ui/preview_model.h"
#include "official_ui/systems_bar.h"
#include "platform/safe_output.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <chrono>
#include <cmath>
#include <new>

namespace geodatum {

namespace {

// The keys of the settings kept between runs.
const QString InputFolderKey = QStringLiteral("folders/input");
const QString OutputFolderKey = QStringLiteral("folders/output");

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

QString Decimal(long double value, int decimals, bool decimalComma = false) {
    std::string text;
    AppendDecimal(text, value, decimals, decimalComma);
    return FromUtf8(text);
}

QString Dms(long double latitude, long double longitude) {
    std::string text;
    if (!AppendDms(text, latitude, TAxis::Latitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    text += ' ';
    if (!AppendDms(text, longitude, TAxis::Longitude, DefaultSecondsDecimals, false)) {
        return {};
    }
    return FromUtf8(text);
}

// What a failure thrown past the conversion says: memory running out as the rest of the program
// says it.
QString FailureText(const std::exception& error) {
    if (dynamic_cast<const std::bad_alloc*>(&error) != nullptr) {
        return FromUtf8(OutOfMemoryMessage);
    }
    return QString::fromUtf8(error.what());
}

TCoordinateUnit UnitOf(const TSystemInfo& system) {
    return system.Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                 : TCoordinateUnit::Degrees;
}

} // namespace

TOfficialWindow::TOfficialWindow(QSettings& settings, TFileChooser& chooser, TProjPaths paths,
                                 TLayersModuleSource layers, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_chooser(chooser), m_paths(std::move(paths)),
      m_layersSource(std::move(layers)) {
    setWindowTitle(tr("Geodatum — official conversion"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    setCentralWidget(central);

    BuildPoint();
    BuildFile();

    m_systems = new TSystemsBar(m_settings, m_paths, central);
    connect(m_systems, &TSystemsBar::PairChanged, this, &TOfficialWindow::OnPairChanged);
    connect(m_systems, &TSystemsBar::DecimalsChanged, this, &TOfficialWindow::OnPointChanged);
    layout->addWidget(m_systems);

    auto* pointBox = new QGroupBox(tr("One point"), central);
    auto* pointLayout = new QHBoxLayout(pointBox);
    auto* pointForm = new QGridLayout;
    auto* pointLabel = new QLabel(tr("&Point:"), pointBox);
    pointLabel->setBuddy(m_pointEdit);
    pointForm->addWidget(pointLabel, 0, 0);
    pointForm->addWidget(m_pointEdit, 0, 1, 1, 3);
    pointForm->addWidget(m_firstLabel, 1, 0);
    pointForm->addWidget(m_firstEdit, 1, 1);
    pointForm->addWidget(m_secondLabel, 1, 2);
    pointForm->addWidget(m_secondEdit, 1, 3);
    pointForm->addWidget(m_dmsLabel, 2, 0);
    pointForm->addWidget(m_dmsEdit, 2, 1, 1, 3);
    auto* operationLabel = new QLabel(tr("Operation:"), pointBox);
    operationLabel->setBuddy(m_operationEdit);
    pointForm->addWidget(operationLabel, 3, 0);
    pointForm->addWidget(m_operationEdit, 3, 1, 1, 3);
    auto* accuracyLabel = new QLabel(tr("Accuracy:"), pointBox);
    accuracyLabel->setBuddy(m_accuracyEdit);
    pointForm->addWidget(accuracyLabel, 4, 0);
    pointForm->addWidget(m_accuracyEdit, 4, 1);
    pointForm->addWidget(m_copyButton, 4, 3, Qt::AlignRight);
    auto* tableLabel = new QLabel(tr("Legacy table:"), pointBox);
    tableLabel->setBuddy(m_tableEdit);
    pointForm->addWidget(tableLabel, 5, 0);
    pointForm->addWidget(m_tableEdit, 5, 1, 1, 3);
    pointForm->addWidget(m_pointMessage, 6, 0, 1, 4);
    pointForm->setColumnStretch(1, 1);
    pointForm->setColumnStretch(3, 1);
    pointForm->setRowStretch(7, 1);
    pointLayout->addLayout(pointForm, 1);
    pointLayout->addWidget(m_locator);
    layout->addWidget(pointBox);

    auto* fileBox = new QGroupBox(tr("A file"), central);
    auto* fileLayout = new QVBoxLayout(fileBox);
    auto* inputRow = new QHBoxLayout;
    auto* inputLabel = new QLabel(tr("&Input file:"), fileBox);
    inputLabel->setBuddy(m_inputEdit);
    inputRow->addWidget(inputLabel);
    inputRow->addWidget(m_inputEdit, 1);
    inputRow->addWidget(m_inputBrowse);
    fileLayout->addLayout(inputRow);
    auto* settingsGrid = new QGridLayout;
    int settingAt = 0;
    const auto addSetting = [&](const QString& text, QWidget* widget) {
        auto* label = new QLabel(text, fileBox);
        label->setBuddy(widget);
        settingsGrid->addWidget(label, settingAt / 3, 2 * (settingAt % 3));
        settingsGrid->addWidget(widget, settingAt / 3, 2 * (settingAt % 3) + 1);
        ++settingAt;
    };
    addSetting(tr("De&limiter:"), m_delimiterPicker);
    addSetting(tr("&Header lines:"), m_headerSpin);
    settingsGrid->addWidget(m_decimalCommaCheck, 0, 4, 1, 2);
    settingAt = 3;
    addSetting(tr("L&atitude column:"), m_latitudeColumnSpin);
    addSetting(tr("Lo&ngitude column:"), m_longitudeColumnSpin);
    addSetting(tr("H&eight column:"), m_heightColumnSpin);
    settingsGrid->setColumnStretch(6, 1);
    fileLayout->addLayout(settingsGrid);
    fileLayout->addWidget(m_detectedLabel);
    fileLayout->addWidget(m_previewView, 1);
    auto* outputRow = new QHBoxLayout;
    auto* outputLabel = new QLabel(tr("&Output file:"), fileBox);
    outputLabel->setBuddy(m_outputEdit);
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
    fileLayout->addWidget(m_summaryView);
    layout->addWidget(fileBox, 1);

    SetTabOrder();
    resize(860, 780);

    m_systems->Start();
    // A user can type a point at once.
    m_pointEdit->setFocus(Qt::OtherFocusReason);
}

TOfficialWindow::~TOfficialWindow() {
    m_stop.store(1);
    m_conversion.waitForFinished();
    m_layerRun.waitForFinished();
    m_coverageRead.waitForFinished();
}

void TOfficialWindow::BuildPoint() {
    m_pointEdit = new QLineEdit(this);
    m_pointEdit->setObjectName(QStringLiteral("point"));
    m_pointEdit->setPlaceholderText(tr("-23.55 -46.63  or  23°33'S 46°38'W"));
    m_pointEdit->setClearButtonEnabled(true);
    connect(m_pointEdit, &QLineEdit::textChanged, this, &TOfficialWindow::OnPointChanged);
    connect(m_pointEdit, &QLineEdit::returnPressed, this, &TOfficialWindow::OnPointChanged);

    const auto result = [this](const char* name) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        return edit;
    };
    m_firstLabel = new QLabel(tr("Latitude:"), this);
    m_secondLabel = new QLabel(tr("Longitude:"), this);
    m_firstEdit = result("first");
    m_secondEdit = result("second");
    m_firstLabel->setBuddy(m_firstEdit);
    m_secondLabel->setBuddy(m_secondEdit);
    m_dmsLabel = new QLabel(tr("DMS:"), this);
    m_dmsEdit = result("dms");
    m_dmsLabel->setBuddy(m_dmsEdit);
    m_operationEdit = result("operation");
    m_accuracyEdit = result("accuracy");
    m_tableEdit = result("table");
    m_pointMessage = new QLabel(this);
    m_pointMessage->setObjectName(QStringLiteral("pointMessage"));
    m_pointMessage->setWordWrap(true);
    m_pointMessage->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    m_copyButton = new QPushButton(tr("&Copy"), this);
    m_copyButton->setObjectName(QStringLiteral("copyPoint"));
    m_copyButton->setToolTip(tr("Copy the converted point as a line of a file"));
    m_copyButton->setEnabled(false);
    connect(m_copyButton, &QPushButton::clicked, this, &TOfficialWindow::OnCopyPoint);
    m_locator = new TLocatorWidget(this);
    m_locator->setObjectName(QStringLiteral("locator"));
}

void TOfficialWindow::BuildFile() {
    m_inputEdit = new QLineEdit(this);
    m_inputEdit->setObjectName(QStringLiteral("inputFile"));
    connect(m_inputEdit, &QLineEdit::editingFinished, this, &TOfficialWindow::OnInputChanged);
    m_inputBrowse = new QPushButton(tr("&Browse…"), this);
    m_inputBrowse->setObjectName(QStringLiteral("browseInput"));
    connect(m_inputBrowse, &QPushButton::clicked, this, &TOfficialWindow::OnBrowseInput);

    m_delimiterPicker = new QComboBox(this);
    m_delimiterPicker->setObjectName(QStringLiteral("delimiter"));
    m_delimiterPicker->addItem(tr("automatic"), static_cast<int>(TDelimiter::Auto));
    m_delimiterPicker->addItem(tr("comma"), static_cast<int>(TDelimiter::Comma));
    m_delimiterPicker->addItem(tr("semicolon"), static_cast<int>(TDelimiter::Semicolon));
    m_delimiterPicker->addItem(tr("tab"), static_cast<int>(TDelimiter::Tab));
    m_delimiterPicker->addItem(tr("blanks"), static_cast<int>(TDelimiter::Blanks));
    m_decimalCommaCheck = new QCheckBox(tr("&Decimal comma"), this);
    m_decimalCommaCheck->setObjectName(QStringLiteral("decimalComma"));
    m_headerSpin = new QSpinBox(this);
    m_headerSpin->setObjectName(QStringLiteral("headerLines"));
    m_headerSpin->setRange(-1, 1000);
    m_headerSpin->setSpecialValueText(tr("automatic"));
    m_headerSpin->setValue(-1);
    const auto columnSpin = [this](const char* name, const QString& none) {
        auto* spin = new QSpinBox(this);
        spin->setObjectName(QString::fromLatin1(name));
        spin->setRange(0, MaxColumn);
        spin->setSpecialValueText(none);
        return spin;
    };
    m_latitudeColumnSpin = columnSpin("latitudeColumn", tr("automatic"));
    m_longitudeColumnSpin = columnSpin("longitudeColumn", tr("automatic"));
    m_heightColumnSpin = columnSpin("heightColumn", tr("automatic"));
    connect(m_delimiterPicker, &QComboBox::currentIndexChanged, this,
            &TOfficialWindow::OnFileSettingChanged);
    connect(m_decimalCommaCheck, &QCheckBox::toggled, this, &TOfficialWindow::OnFileSettingChanged);
    for (QSpinBox* spin :
         {m_headerSpin, m_latitudeColumnSpin, m_longitudeColumnSpin, m_heightColumnSpin}) {
        connect(spin, &QSpinBox::valueChanged, this, &TOfficialWindow::OnFileSettingChanged);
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
    m_previewView->verticalHeader()->setDefaultSectionSize(m_previewView->fontMetrics().height() +
                                                           4);
    m_previewView->setMinimumHeight(110);
    m_detectedLabel = new QLabel(this);
    m_detectedLabel->setObjectName(QStringLiteral("detected"));
    m_detectedLabel->setWordWrap(true);
    m_detectedLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    m_outputEdit = new QLineEdit(this);
    m_outputEdit->setObjectName(QStringLiteral("outputFile"));
    m_outputBrowse = new QPushButton(tr("B&rowse…"), this);
    m_outputBrowse->setObjectName(QStringLiteral("browseOutput"));
    connect(m_outputBrowse, &QPushButton::clicked, this, &TOfficialWindow::OnBrowseOutput);
    m_convertButton = new QPushButton(tr("Con&vert"), this);
    m_convertButton->setObjectName(QStringLiteral("convert"));
    connect(m_convertButton, &QPushButton::clicked, this, &TOfficialWindow::OnConvert);
    m_cancelButton = new QPushButton(tr("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancel"));
    m_cancelButton->setEnabled(false);
    connect(m_cancelButton, &QPushButton::clicked, this, &TOfficialWindow::OnCancel);
    m_progressBar = new QProgressBar(this);
    m_progressBar->setObjectName(QStringLiteral("progress"));
    m_progressBar->setRange(0, 1000);
    m_progressBar->setValue(0);
    m_progressBar->setTextVisible(false);
    m_summaryView = new QPlainTextEdit(this);
    m_summaryView->setObjectName(QStringLiteral("summary"));
    m_summaryView->setReadOnly(true);
    m_summaryView->setMaximumHeight(120);
    m_summaryView->setPlaceholderText(tr("The summary of a conversion appears here."));
}

void TOfficialWindow::SetTabOrder() {
    QList<QWidget*> order = m_systems->TabOrder();
    order << m_pointEdit << m_firstEdit << m_secondEdit << m_dmsEdit << m_operationEdit
          << m_accuracyEdit << m_copyButton << m_tableEdit << m_inputEdit << m_inputBrowse
          << m_delimiterPicker << m_headerSpin << m_decimalCommaCheck << m_latitudeColumnSpin
          << m_longitudeColumnSpin << m_heightColumnSpin << m_previewView << m_outputEdit
          << m_outputBrowse << m_keepGoingCheck << m_convertButton << m_cancelButton
          << m_summaryView;
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
}

// --- Systems -------------------------------------------------------------------------------

// The pair's operations ready, being prepared or refused: the point, the preview and the
// proposed output follow.
void TOfficialWindow::OnPairChanged() {
    m_answerer = m_systems->Answerer();
    if (!m_answerer) {
        ClearPointResult(m_systems->Problem());
        m_wantedGrid.reset();
        m_locator->SetAreas({});
        m_locator->SetCoverage(std::nullopt);
        m_locator->SetPoint(std::nullopt);
        if (m_systems->Settled()) {
            emit SystemsSettled();
        }
        return;
    }
    const bool projectedTarget = m_answerer->Target().Kind == TSystemKind::Projected;
    m_firstLabel->setText(projectedTarget ? tr("Easting:") : tr("Latitude:"));
    m_secondLabel->setText(projectedTarget ? tr("Northing:") : tr("Longitude:"));
    m_dmsLabel->setVisible(!projectedTarget);
    m_dmsEdit->setVisible(!projectedTarget);
    OnPointChanged();
    RefreshPreview();
    ProposeLayerOutput();
    emit SystemsSettled();
}

// --- One point -----------------------------------------------------------------------------

void TOfficialWindow::ClearPointResult(const QString& message) {
    for (QLineEdit* edit :
         {m_firstEdit, m_secondEdit, m_dmsEdit, m_operationEdit, m_accuracyEdit, m_tableEdit}) {
        edit->clear();
    }
    m_copyLine.clear();
    m_copyButton->setEnabled(false);
    m_pointMessage->setText(message);
}

void TOfficialWindow::OnPointChanged() {
    if (!m_answerer) {
        return; // answered once the operations are ready
    }
    const TCoordinateUnit sourceUnit = UnitOf(m_answerer->Source());
    const TCoordinateUnit targetUnit = UnitOf(m_answerer->Target());
    const TPointText typed = ReadPointText(ToUtf8(m_pointEdit->text()), sourceUnit);
    if (!typed.Valid) {
        ClearPointResult(QString::fromUtf8(typed.Problem));
        UpdateLocator(std::nullopt, std::nullopt);
        return;
    }
    const std::optional<QPointF> typedDegrees =
        sourceUnit == TCoordinateUnit::Degrees
            ? std::optional<QPointF>(
                  QPointF(static_cast<double>(typed.Second), static_cast<double>(typed.First)))
            : std::nullopt;
    const TPointAnswer answer = m_answerer->Answer(typed.First, typed.Second);
    if (!answer.Converted) {
        ClearPointResult(QString::fromUtf8(answer.Refusal));
        ShowOperationsTried();
        UpdateLocator(answer, typedDegrees);
        return;
    }
    const int decimals = m_systems->Decimals();
    const long double first = answer.Point.First;
    const long double second = answer.Point.Second;
    if (targetUnit == TCoordinateUnit::Metres) {
        m_firstEdit->setText(Decimal(first, DefaultMetreDecimals));
        m_secondEdit->setText(Decimal(second, DefaultMetreDecimals));
        m_dmsEdit->clear();
    } else {
        m_firstEdit->setText(Decimal(first, decimals));
        m_secondEdit->setText(Decimal(second, decimals));
        m_dmsEdit->setText(Dms(first, second));
    }
    const TOperationInfo& operation = m_answerer->Operations().at(answer.Operation);
    m_operationEdit->setText(QString::fromStdString(operation.Code) + QStringLiteral(" — ") +
                             QString::fromStdString(operation.Name));
    m_operationEdit->setCursorPosition(0);
    m_accuracyEdit->setText(QString::fromStdString(AccuracyText(operation)));
    if (answer.TableDistance) {
        m_tableEdit->setText(tr("%1 m from the table's answer (abridged Molodensky, a legacy "
                                "method)")
                                 .arg(Decimal(*answer.TableDistance, 3)));
    } else if (m_answerer->HasTable()) {
        m_tableEdit->setText(tr("the table cannot convert this point"));
    } else {
        m_tableEdit->setText(tr("the table has no transformation between these systems"));
    }
    m_tableEdit->setCursorPosition(0);
    // The line column mode would write for the pair, with the separator and decimal mark typed.
    TColumnOptions options;
    options.DegreeDecimals = decimals;
    options.DecimalComma = typed.DecimalComma;
    std::string line;
    AppendPointLine(line, first, second, targetUnit, typed.Separator, options);
    m_copyLine = QString::fromUtf8(line);
    m_copyButton->setEnabled(true);
    m_pointMessage->setText(
        answer.OutsideDescription.empty()
            ? QString()
            : tr("The point lies in the operation's box but outside the area it describes "
                 "(%1).")
                  .arg(QString::fromStdString(answer.OutsideDescription)));
    UpdateLocator(answer,
                  targetUnit == TCoordinateUnit::Degrees
                      ? std::optional<QPointF>(QPointF(static_cast<double>(answer.Point.Second),
                                                       static_cast<double>(answer.Point.First)))
                      : typedDegrees);
}

void TOfficialWindow::ShowOperationsTried() {
    QString text = m_pointMessage->text() + QLatin1Char('\n') + tr("Operations tried:");
    int number = 0;
    for (const TOperationInfo& operation : m_answerer->Operations()) {
        text +=
            QStringLiteral("\n%1. %2 — %3 (%4)")
                .arg(++number)
                .arg(QString::fromStdString(operation.Code), QString::fromStdString(operation.Name),
                     operation.Unusable.empty() ? QString::fromStdString(operation.Area)
                                                : QString::fromStdString(operation.Unusable));
    }
    m_pointMessage->setText(text);
}

void TOfficialWindow::UpdateLocator(const std::optional<TPointAnswer>& answer,
                                    std::optional<QPointF> longitudeLatitude) {
    if (!m_answerer) {
        return;
    }
    const std::vector<TOperationInfo>& operations = m_answerer->Operations();
    std::vector<TLocatorWidget::TArea> areas;
    // The grid of the operation used, else the first grid among those tried.
    std::optional<std::string> grid;
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const TOperationInfo& operation = operations[i];
        const bool used = answer && answer->Converted && answer->Operation == i;
        if (!operation.IsConversion && operation.Unusable.empty()) {
            areas.push_back(
                {operation.West, operation.South, operation.East, operation.North, used});
        }
        const std::optional<std::string> named = GridFileOf(operation);
        if (named && operation.Unusable.empty() && (used || !grid)) {
            grid = named;
        }
    }
    m_locator->SetAreas(std::move(areas));
    m_locator->SetPoint(longitudeLatitude);
    m_wantedGrid = grid;
    if (!grid) {
        m_locator->SetCoverage(std::nullopt);
        return;
    }
    const auto found = m_coverages.find(*grid);
    if (found != m_coverages.end()) {
        m_locator->SetCoverage(found->second);
    } else {
        m_locator->SetCoverage(std::nullopt);
        ReadCoverage(*grid);
    }
}

// A grid's file is read whole: off the GUI thread, kept once read, drawn if still wanted. A grid
// the drawing cannot read is left out of it.
void TOfficialWindow::ReadCoverage(const std::string& grid) {
    if (m_coverageRead.isRunning()) {
        return; // drawn when the grid being read is done, if still the one wanted
    }
    const auto read = [paths = m_paths, grid]() -> std::optional<TGridCoverage> {
        const std::filesystem::path file = FindGridFile(paths, grid);
        if (file.empty()) {
            return std::nullopt;
        }
        return ReadGridCoverage(file);
    };
    const auto store = [this, grid](std::optional<TGridCoverage> coverage) {
        m_coverages.emplace(grid, std::move(coverage));
        if (!m_wantedGrid) {
            return;
        }
        const auto found = m_coverages.find(*m_wantedGrid);
        if (found != m_coverages.end()) {
            m_locator->SetCoverage(found->second);
        } else {
            ReadCoverage(*m_wantedGrid);
        }
    };
    m_coverageRead = QtConcurrent::run(read);
    m_coverageRead.then(this, store).onFailed(this, [store] { store(std::nullopt); });
}

void TOfficialWindow::OnCopyPoint() {
    if (!m_copyLine.isEmpty()) {
        QApplication::clipboard()->setText(m_copyLine);
    }
}

// --- A file --------------------------------------------------------------------------------

void TOfficialWindow::OnBrowseInput() {
    const QString file = m_chooser.ChooseInput(this, m_settings.value(InputFolderKey).toString());
    if (file.isEmpty()) {
        return;
    }
    m_settings.setValue(InputFolderKey, QFileInfo(file).absolutePath());
    m_inputEdit->setText(file);
    OnInputChanged();
}

void TOfficialWindow::OnBrowseOutput() {
    const QString folder =
        m_settings.value(OutputFolderKey, m_settings.value(InputFolderKey).toString()).toString();
    const QString file = m_chooser.ChooseOutput(this, folder);
    if (file.isEmpty()) {
        return;
    }
    m_settings.setValue(OutputFolderKey, QFileInfo(file).absolutePath());
    m_outputEdit->setText(file);
}

// A new file: every setting back to automatic, the decimal mark judged on its data; a GIS
// dataset has no column settings, and an output with its extension is proposed.
void TOfficialWindow::OnInputChanged() {
    SetLayerMode(IsVectorDatasetName(QFile::encodeName(m_inputEdit->text()).toStdString()));
    if (m_layerMode) {
        ProposeLayerOutput();
        return;
    }
    {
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
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray start = file.read(static_cast<qint64>(PreviewBytes));
            TColumnOptions options = FileColumnOptions();
            m_decimalCommaCheck->setChecked(JudgeDecimalComma(
                std::string_view(start.constData(), static_cast<std::size_t>(start.size())),
                file.atEnd(), options));
        }
    }
    ShowHeightColumnZero();
    RefreshPreview();
}

void TOfficialWindow::OnFileSettingChanged() {
    ShowHeightColumnZero();
    RefreshPreview();
}

void TOfficialWindow::ShowHeightColumnZero() {
    const bool given = m_latitudeColumnSpin->value() > 0 && m_longitudeColumnSpin->value() > 0;
    m_heightColumnSpin->setSpecialValueText(given ? tr("none") : tr("automatic"));
}

TColumnOptions TOfficialWindow::FileColumnOptions() const {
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
    options.DegreeDecimals = m_systems->Decimals();
    options.KeepGoing = m_keepGoingCheck->isChecked();
    if (m_answerer) {
        options.SourceUnit = UnitOf(m_answerer->Source());
        options.TargetUnit = UnitOf(m_answerer->Target());
    }
    return options;
}

void TOfficialWindow::RefreshPreview() {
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
    const QByteArray start = file.read(static_cast<qint64>(PreviewBytes));
    const TColumnOptions options = FileColumnOptions();
    TFilePreview preview = PreviewColumnFile(
        std::string_view(start.constData(), static_cast<std::size_t>(start.size())), file.atEnd(),
        options);
    const TPreviewLayout layout = preview.Layout;
    m_previewModel->SetPreview(std::move(preview), options.SourceUnit);
    switch (layout.Status) {
    case TPreviewStatus::Ready: {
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
        if (columns.Height > 0) {
            text += tr(", height in column %1").arg(columns.Height);
        }
        text += QLatin1Char('.');
        for (const TLineError& warning : layout.Layout.Warnings) {
            text += QLatin1Char(' ') + QString::fromStdString(warning.Message);
        }
        m_detectedLabel->setText(text);
        break;
    }
    case TPreviewStatus::NeedMore:
    case TPreviewStatus::NoData:
        m_detectedLabel->setText(tr("No line of coordinates in the first lines."));
        break;
    case TPreviewStatus::Failed:
        m_detectedLabel->setText(tr("Line %1: %2")
                                     .arg(layout.Error.Line)
                                     .arg(QString::fromStdString(layout.Error.Message)));
        break;
    }
}

void TOfficialWindow::OnConvert() {
    if (Converting()) {
        return;
    }
    const QString input = m_inputEdit->text();
    const QString output = m_outputEdit->text();
    if (input.isEmpty() || output.isEmpty()) {
        m_summaryView->setPlainText(tr("Choose the input file and the output file."));
        return;
    }
    if (!QFileInfo::exists(input)) {
        m_summaryView->setPlainText(tr("%1 does not exist.").arg(input));
        return;
    }
    const QFileInfo outputInfo(output);
    if (outputInfo.exists() &&
        (IsSameFile(ToUtf8(input), ToUtf8(output)) ||
         QFileInfo(input).canonicalFilePath() == outputInfo.canonicalFilePath())) {
        m_summaryView->setPlainText(tr("The output cannot be the input file."));
        return;
    }
    if (outputInfo.exists() && !m_chooser.ConfirmReplace(this, output)) {
        return;
    }
    if (!m_answerer) {
        m_summaryView->setPlainText(tr("Choose two systems."));
        return;
    }
    if (m_layerMode) {
        StartLayers(input, output);
        return;
    }
    TSystemsFileJob job;
    job.Input = QFile::encodeName(input).toStdString();
    job.Output = QFile::encodeName(output).toStdString();
    job.Systems.From = ToUtf8(m_systems->From());
    job.Systems.To = ToUtf8(m_systems->To());
    job.Columns = FileColumnOptions();
    // The units are the systems' own, set by the conversion as the command sets them.
    job.Columns.SourceUnit = TCoordinateUnit::Degrees;
    job.Columns.TargetUnit = TCoordinateUnit::Degrees;
    job.Paths = m_paths;
    m_stop.store(0);
    job.Stop = &m_stop;
    job.Progress = [this](const TConvertProgress& progress) {
        QMetaObject::invokeMethod(
            this,
            [this, progress] {
                OnProgress(progress.BytesRead, progress.InputSize, progress.Points);
            },
            Qt::QueuedConnection);
    };
    m_conversionOutput = output;
    m_progressBar->setValue(0);
    m_summaryView->setPlainText(tr("Converting…"));
    m_convertButton->setEnabled(false);
    m_cancelButton->setEnabled(true);
    m_converting = true;
    m_conversion = QtConcurrent::run(ConvertSystemsFile, job);
    m_conversion
        .then(this, [this](const TSystemsFileSummary& summary) { OnConversionDone(summary); })
        .onFailed(this, [this](const std::exception& error) { OnJobFailed(FailureText(error)); })
        .onFailed(this, [this] { OnJobFailed(QStringLiteral("unexpected failure")); });
}

void TOfficialWindow::OnProgress(quint64 bytesRead, quint64 inputSize, quint64 points) {
    if (!Converting()) {
        return;
    }
    if (inputSize > 0) {
        m_progressBar->setValue(static_cast<int>(
            std::min<quint64>(1000, bytesRead * 1000 / std::max<quint64>(inputSize, 1))));
    }
    m_summaryView->setPlainText(tr("Converting… %1 points").arg(QLocale().toString(points)));
}

void TOfficialWindow::OnCancel() {
    m_stop.store(1);
    m_cancelButton->setEnabled(false);
}

void TOfficialWindow::EndJob() {
    m_converting = false;
    m_convertButton->setEnabled(true);
    m_cancelButton->setEnabled(false);
}

void TOfficialWindow::OnJobFailed(const QString& problem) {
    EndJob();
    m_progressBar->setValue(0);
    m_summaryView->setPlainText(
        tr("The conversion failed: %1").arg(problem) + QLatin1Char('\n') +
        tr("%1 was left as it was.").arg(QFileInfo(m_conversionOutput).fileName()));
    emit ConversionFinished();
}

void TOfficialWindow::OnConversionDone(const TSystemsFileSummary& summary) {
    EndJob();
    const QString name = QFileInfo(m_conversionOutput).fileName();
    const double seconds = std::chrono::duration<double>(summary.Elapsed).count();
    const QLocale locale;
    QString text;
    switch (summary.Outcome) {
    case TJobOutcome::Converted:
        m_progressBar->setValue(1000);
        text = tr("%1 of %2 points converted into %3 in %4 s.")
                   .arg(locale.toString(static_cast<qint64>(summary.Converted)),
                        locale.toString(static_cast<qint64>(summary.Records)), name,
                        locale.toString(seconds, 'f', 2));
        text += QLatin1Char('\n') + tr("Operations used:") + QLatin1Char('\n') +
                QString::fromStdString(summary.Report).trimmed();
        break;
    case TJobOutcome::Stopped:
        m_progressBar->setValue(0);
        text = tr("Cancelled: %1 was left as it was.").arg(name);
        break;
    case TJobOutcome::Failed:
        m_progressBar->setValue(0);
        text = tr("The conversion failed: %1").arg(QString::fromStdString(summary.Problem)) +
               QLatin1Char('\n') + tr("%1 was left as it was.").arg(name);
        break;
    }
    if (summary.Outcome != TJobOutcome::Failed && !summary.LeftOut.empty()) {
        text += QLatin1Char('\n') +
                tr("%n line(s) left out:", nullptr, static_cast<int>(summary.LeftOut.size()));
        for (const TLineError& error : summary.LeftOut) {
            text += QLatin1Char('\n') + (error.Column > 0
                                             ? tr("line %1, column %2: %3")
                                                   .arg(error.Line)
                                                   .arg(error.Column)
                                                   .arg(QString::fromStdString(error.Message))
                                             : tr("line %1: %2")
                                                   .arg(error.Line)
                                                   .arg(QString::fromStdString(error.Message)));
        }
    }
    for (const TLineError& warning : summary.Warnings) {
        text += QLatin1Char('\n') + tr("warning: line %1: %2")
                                        .arg(warning.Line)
                                        .arg(QString::fromStdString(warning.Message));
    }
    m_summaryView->setPlainText(text);
    emit ConversionFinished();
}

// --- A GIS dataset --------------------------------------------------------------------------

void TOfficialWindow::SetLayerMode(bool layers) {
    m_layerMode = layers;
    for (QWidget* widget : std::initializer_list<QWidget*>{
             m_delimiterPicker, m_decimalCommaCheck, m_headerSpin, m_latitudeColumnSpin,
             m_longitudeColumnSpin, m_heightColumnSpin, m_previewView}) {
        widget->setEnabled(!layers);
    }
    m_keepGoingCheck->setText(layers ? tr("Leave features no operation converts out and &go on")
                                     : tr("Leave bad lines out and &go on"));
    if (layers) {
        m_previewModel->SetPreview({}, TCoordinateUnit::Degrees);
        m_detectedLabel->setText(tr("A GIS dataset: every vertex of its layers is converted, "
                                    "fields and layers kept; the output's extension picks the "
                                    "format (.gpkg, .shp, .geojson, .json, .kml, .gpx, .fgb)."));
    }
}

// Proposed while the output is empty or still the window's last proposal: a name the user typed
// stays.
void TOfficialWindow::ProposeLayerOutput() {
    if (!m_layerMode || m_inputEdit->text().isEmpty()) {
        return;
    }
    const QString current = m_outputEdit->text();
    if (!current.isEmpty() && current != m_proposedOutput) {
        return;
    }
    m_proposedOutput = QFile::decodeName(QByteArray::fromStdString(ProposedLayerOutput(
        QFile::encodeName(m_inputEdit->text()).toStdString(), ToUtf8(m_systems->To()))));
    m_outputEdit->setText(m_proposedOutput);
}

void TOfficialWindow::StartLayers(const QString& input, const QString& output) {
    TLayerJob job;
    job.Input = QFile::encodeName(input).toStdString();
    job.Output = QFile::encodeName(output).toStdString();
    job.From = ToUtf8(m_systems->From());
    job.To = ToUtf8(m_systems->To());
    job.KeepGoing = m_keepGoingCheck->isChecked();
    job.Paths = m_paths;
    m_stop.store(0);
    job.Stop = &m_stop;
    job.Progress = [this](std::int64_t done, std::int64_t total) {
        QMetaObject::invokeMethod(
            this, [this, done, total] { OnLayerProgress(done, total); }, Qt::QueuedConnection);
    };
    m_conversionOutput = output;
    m_progressBar->setValue(0);
    m_summaryView->setPlainText(tr("Converting…"));
    m_convertButton->setEnabled(false);
    m_cancelButton->setEnabled(true);
    m_converting = true;
    m_layerRun = QtConcurrent::run(ConvertLayerJob, job, m_layersSource);
    m_layerRun.then(this, [this](const TLayerJobSummary& summary) { OnLayersDone(summary); })
        .onFailed(this, [this](const std::exception& error) { OnJobFailed(FailureText(error)); })
        .onFailed(this, [this] { OnJobFailed(QStringLiteral("unexpected failure")); });
}

void TOfficialWindow::OnLayerProgress(qint64 done, qint64 total) {
    if (!Converting()) {
        return;
    }
    if (total > 0) {
        m_progressBar->setValue(static_cast<int>(std::min<qint64>(1000, done * 1000 / total)));
    }
    m_summaryView->setPlainText(tr("Converting… %1 features").arg(QLocale().toString(done)));
}

void TOfficialWindow::OnLayersDone(const TLayerJobSummary& summary) {
    EndJob();
    const QString name = QFileInfo(m_conversionOutput).fileName();
    const QLocale locale;
    QString text;
    switch (summary.Outcome) {
    case TLayerOutcome::Converted: {
        m_progressBar->setValue(1000);
        const auto leftOut = static_cast<qint64>(summary.LeftOut.size());
        text = tr("%1 of %2 features converted into %3 in %4 s.")
                   .arg(locale.toString(static_cast<qint64>(summary.Features) - leftOut),
                        locale.toString(static_cast<qint64>(summary.Features)), name,
                        locale.toString(std::chrono::duration<double>(summary.Elapsed).count(), 'f',
                                        2));
        text += QLatin1Char('\n') + tr("Vertices by layer and operation:") + QLatin1Char('\n') +
                QString::fromStdString(summary.Report).trimmed();
        if (leftOut > 0) {
            text += QLatin1Char('\n') +
                    tr("%n feature(s) left out:", nullptr, static_cast<int>(leftOut));
            for (const std::string& reason : summary.LeftOut) {
                text += QLatin1Char('\n') + QString::fromStdString(reason);
            }
        }
        break;
    }
    case TLayerOutcome::Stopped:
        m_progressBar->setValue(0);
        text = tr("Cancelled: %1 was left as it was.").arg(name);
        break;
    case TLayerOutcome::Failed:
        m_progressBar->setValue(0);
        text = tr("The conversion failed: %1").arg(QString::fromStdString(summary.Problem)) +
               QLatin1Char('\n') + tr("%1 was left as it was.").arg(name);
        break;
    }
    m_summaryView->setPlainText(text);
    emit ConversionFinished();
}

} // namespace geodatum
