// The official window's point: the point typed, its official answer in the systems' units, the
// operation, its accuracy, the legacy table's distance, the line to copy and the locator.
#include "official_ui/point_panel.h"

#include "columns/coordinate_text.h"
#include "columns/point_text.h"
#include "official_text/answer_text.h"
#include "official_text/message_words.h"
#include "official_text/proj_areas.h"
#include "official_ui/future_wait.h"
#include "official_ui/locator_widget.h"
#include "official_ui/qt_words.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QtConcurrent/QtConcurrentRun>

namespace geodatum {

namespace {

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// Projected systems are typed and shown in metres and every other kind in degrees; the source's
// unit decides how the typed text is read and the target's decides whether the degrees-and-seconds
// copy is offered.
TCoordinateUnit UnitOf(const TSystemInfo& system) {
    return system.Kind == TSystemKind::Projected ? TCoordinateUnit::Metres
                                                 : TCoordinateUnit::Degrees;
}

} // namespace

// The header below is the widget's tr() text; the widgets are built first because the grid places
// them and the labels take them as buddies. Column 1 and column 3 stretch, so the two result
// fields of a row share the spare width, and the locator sits to the right of the whole form.
TPointPanel::TPointPanel(TProjPaths paths, QWidget* parent)
    : QGroupBox(tr("One point"), parent), m_paths(std::move(paths)) {
    BuildPoint();
    auto* pointLayout = new QHBoxLayout(this);
    auto* pointForm = new QGridLayout;
    auto* pointLabel = new QLabel(tr("&Point:"), this);
    pointLabel->setBuddy(m_pointEdit);
    pointForm->addWidget(pointLabel, 0, 0);
    pointForm->addWidget(m_pointEdit, 0, 1, 1, 2);
    auto* copyRow = new QHBoxLayout;
    copyRow->addWidget(m_copyButton);
    copyRow->addWidget(m_copyFormsButton);
    copyRow->addStretch(1);
    pointForm->addLayout(copyRow, 0, 3);
    pointForm->addWidget(m_firstLabel, 1, 0);
    pointForm->addWidget(m_firstEdit, 1, 1);
    pointForm->addWidget(m_secondLabel, 1, 2);
    pointForm->addWidget(m_secondEdit, 1, 3);
    // The texts that run long (both angles in degrees, minutes and seconds, the operation, the
    // legacy method's difference) get rows of their own across the form, whole in either
    // language; the short ones share rows.
    pointForm->addWidget(m_dmsLabel, 2, 0);
    pointForm->addWidget(m_dmsEdit, 2, 1, 1, 3);
    auto* heightLabel = new QLabel(tr("Height:"), this);
    heightLabel->setBuddy(m_heightEdit);
    pointForm->addWidget(heightLabel, 3, 0);
    pointForm->addWidget(m_heightEdit, 3, 1);
    auto* accuracyLabel = new QLabel(tr("Accuracy:"), this);
    accuracyLabel->setBuddy(m_accuracyEdit);
    pointForm->addWidget(accuracyLabel, 3, 2);
    pointForm->addWidget(m_accuracyEdit, 3, 3);
    auto* operationLabel = new QLabel(tr("Operation:"), this);
    operationLabel->setBuddy(m_operationEdit);
    pointForm->addWidget(operationLabel, 4, 0);
    pointForm->addWidget(m_operationEdit, 4, 1, 1, 3);
    auto* tableLabel = new QLabel(tr("Legacy method:"), this);
    tableLabel->setBuddy(m_tableEdit);
    pointForm->addWidget(tableLabel, 5, 0);
    pointForm->addWidget(m_tableEdit, 5, 1, 1, 3);
    pointForm->addWidget(m_messageArea, 6, 0, 1, 4);
    pointForm->setVerticalSpacing(4);
    pointForm->setColumnStretch(1, 1);
    pointForm->setColumnStretch(3, 1);
    // The empty row below the message takes any spare height, so the filled rows keep their
    // four-pixel spacing.
    pointForm->setRowStretch(7, 1);
    pointLayout->addLayout(pointForm, 1);
    pointLayout->addWidget(m_locator);
    // With a fixed vertical policy and sizeHint returning the minimum height, the panel keeps its
    // least height and the file panel below it takes the rest of the window.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// A grid read may still be running, and its continuation stores into this panel's map and locator;
// it is waited for before those members go.
TPointPanel::~TPointPanel() {
    WaitQuietly(m_coverageRead);
}

QSize TPointPanel::sizeHint() const {
    return {QGroupBox::sizeHint().width(), minimumSizeHint().height()};
}

// The window chains these after the systems bar's fields and before the file panel's; the copy
// buttons follow the accuracy field here, not their place in the grid.
QList<QWidget*> TPointPanel::TabOrder() const {
    return {m_pointEdit,     m_firstEdit,    m_secondEdit, m_dmsEdit,         m_heightEdit,
            m_operationEdit, m_accuracyEdit, m_copyButton, m_copyFormsButton, m_tableEdit};
}

void TPointPanel::FocusPoint() {
    m_pointEdit->setFocus(Qt::OtherFocusReason);
}

// The point is answered again, so the shown numbers take the new count of decimals at once.
void TPointPanel::SetDecimals(int decimals) {
    m_decimals = decimals;
    OnPointChanged();
}

// A null answerer means the pair is not ready or could not be made: the problem replaces the
// results and the locator is emptied. The wanted grid is dropped, so a read that finishes later
// draws nothing.
void TPointPanel::SetPair(std::shared_ptr<TPointAnswerer> answerer, const QString& problem) {
    m_answerer = std::move(answerer);
    if (!m_answerer) {
        ClearPointResult(problem);
        m_wantedGrid.reset();
        m_locator->SetAreas({});
        m_locator->SetCoverage(std::nullopt);
        m_locator->SetPoint(std::nullopt, false);
        return;
    }
    // The labels, the tooltips and the degrees-and-seconds row follow the target's kind; the typed
    // point is then answered against the new pair.
    const bool projectedTarget = m_answerer->Target().Kind == TSystemKind::Projected;
    m_firstLabel->setText(projectedTarget ? tr("Easting:") : tr("Latitude:"));
    m_secondLabel->setText(projectedTarget ? tr("Northing:") : tr("Longitude:"));
    m_firstEdit->setToolTip(
        projectedTarget ? tr("The converted easting, in metres")
                        : tr("The converted latitude, in decimal degrees (south negative)"));
    m_secondEdit->setToolTip(
        projectedTarget ? tr("The converted northing, in metres")
                        : tr("The converted longitude, in decimal degrees (west negative)"));
    m_dmsLabel->setVisible(!projectedTarget);
    m_dmsEdit->setVisible(!projectedTarget);
    OnPointChanged();
}

void TPointPanel::BuildPoint() {
    m_pointEdit = new QLineEdit(this);
    m_pointEdit->setObjectName(QStringLiteral("point"));
    m_pointEdit->setPlaceholderText(tr("-23.55 -46.63  or  23°33'S 46°38'W"));
    m_pointEdit->setClearButtonEnabled(true);
    m_pointEdit->setToolTip(
        tr("The point in the source system: latitude and longitude in degrees (decimal, or "
           "degrees, minutes and seconds; south and west negative or marked S, W), or easting and "
           "northing in metres for a projected system"));
    // The answer is worked out again on each keystroke, on the GUI thread; Return answers the same
    // text once more.
    connect(m_pointEdit, &QLineEdit::textChanged, this, &TPointPanel::OnPointChanged);
    connect(m_pointEdit, &QLineEdit::returnPressed, this, &TPointPanel::OnPointChanged);

    // Every result field is read-only and named, so it can be found by its object name.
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
    m_heightEdit = result("height");
    m_heightEdit->setToolTip(tr("The height typed after the two coordinates, as the operation "
                                "gives it in the target system, in metres (ellipsoidal); empty "
                                "when none is typed"));
    m_operationEdit = result("operation");
    m_accuracyEdit = result("accuracy");
    m_tableEdit = result("table");
    m_pointMessage = new QLabel(this);
    m_pointMessage->setObjectName(QStringLiteral("pointMessage"));
    m_pointMessage->setWordWrap(true);
    m_pointMessage->setTextInteractionFlags(Qt::TextSelectableByMouse |
                                            Qt::TextSelectableByKeyboard);
    m_pointMessage->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_messageArea = new QScrollArea(this);
    m_messageArea->setObjectName(QStringLiteral("pointMessageArea"));
    m_messageArea->setWidget(m_pointMessage);
    m_messageArea->setWidgetResizable(true);
    m_messageArea->setFrameShape(QFrame::NoFrame);
    m_messageArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Three lines: a refusal and the operations tried scroll within them.
    m_messageArea->setFixedHeight(3 * fontMetrics().lineSpacing() + 4);
    m_copyButton = new QPushButton(tr("&Copy"), this);
    m_copyButton->setObjectName(QStringLiteral("copyPoint"));
    m_copyButton->setToolTip(tr("Copy the converted point as a line of a file"));
    m_dmsEdit->setToolTip(tr("The converted latitude and longitude in degrees, minutes and "
                             "seconds, with their hemispheres"));
    m_operationEdit->setToolTip(tr("The operation that converted the point, and its accuracy"));
    m_accuracyEdit->setToolTip(
        tr("The operation's accuracy in metres, as its record gives it; not stated where the "
           "point lies outside the area the operation describes"));
    m_tableEdit->setToolTip(
        tr("How far, in metres on the ground, the legacy method (the abridged Molodensky "
           "parameters that older software and documents used) puts the point from the official "
           "answer: it matters when comparing with old coordinates"));
    m_pointMessage->setToolTip(tr("Why the point could not be converted, or a note on its "
                                  "accuracy"));
    // Both copy buttons stay off until a point converts; ClearPointResult turns them off again.
    m_copyButton->setEnabled(false);
    connect(m_copyButton, &QPushButton::clicked, this, &TPointPanel::OnCopyPoint);
    m_copyFormsButton = new QToolButton(this);
    m_copyFormsButton->setObjectName(QStringLiteral("copyForms"));
    m_copyFormsButton->setText(tr("Cop&y as…"));
    m_copyFormsButton->setToolTip(tr("Copy the converted point as a spreadsheet's row or as "
                                     "degrees, minutes and seconds"));
    m_copyFormsButton->setPopupMode(QToolButton::InstantPopup);
    m_copyFormsButton->setEnabled(false);
    auto* forms = new QMenu(m_copyFormsButton);
    QAction* lineAction = forms->addAction(tr("Line as the command writes it"));
    lineAction->setObjectName(QStringLiteral("copyLine"));
    connect(lineAction, &QAction::triggered, this, &TPointPanel::OnCopyPoint);
    QAction* rowAction = forms->addAction(tr("Spreadsheet row (tab-separated)"));
    rowAction->setObjectName(QStringLiteral("copyRow"));
    connect(rowAction, &QAction::triggered, this, [this] {
        // Nothing is copied before a point converts. A locale whose decimal mark is ',' gives a
        // row with ','; a mark longer than one character falls back to '.'.
        if (m_copyPoint) {
            // A spreadsheet reads numbers in the desktop's own decimal mark.
            const QString mark = QLocale().decimalPoint();
            Copy(
                SpreadsheetRowForm(*m_copyPoint, mark.size() == 1 ? mark.front().toLatin1() : '.'));
        }
    });
    // Kept as a member because OnPointChanged enables this form only when the target is in
    // degrees.
    m_copyDmsAction = forms->addAction(tr("Degrees, minutes and seconds"));
    m_copyDmsAction->setObjectName(QStringLiteral("copyDms"));
    connect(m_copyDmsAction, &QAction::triggered, this, [this] {
        if (m_copyPoint) {
            Copy(DmsForm(*m_copyPoint));
        }
    });
    m_copyFormsButton->setMenu(forms);
    m_locator = new TLocatorWidget(this);
    m_locator->setObjectName(QStringLiteral("locator"));
}

// Empties every result field and the copy state, and puts the message in place of any note; the
// locator is left alone, and each caller updates it itself.
void TPointPanel::ClearPointResult(const QString& message) {
    for (QLineEdit* edit : {m_firstEdit, m_secondEdit, m_dmsEdit, m_heightEdit, m_operationEdit,
                            m_accuracyEdit, m_tableEdit}) {
        edit->clear();
    }
    m_copyLine.clear();
    m_copyPoint.reset();
    m_copyButton->setEnabled(false);
    m_copyFormsButton->setEnabled(false);
    m_pointMessage->setText(message);
}

// The text is read in the source's unit. Unreadable text gives the reader's problem and a locator
// with no point and no used area. A refusal gives the operations tried and the typed position,
// where PROJ gave one. A converted point fills every field, the copy forms and the locator.
void TPointPanel::OnPointChanged() {
    if (!m_answerer) {
        return; // answered once the operations are ready
    }
    const TCoordinateUnit sourceUnit = UnitOf(m_answerer->Source());
    const TCoordinateUnit targetUnit = UnitOf(m_answerer->Target());
    const TPointText typed = ReadPointText(ToUtf8(m_pointEdit->text()), sourceUnit);
    if (!typed.Valid) {
        ClearPointResult(QString::fromStdString(WordMessage(typed.Problem, TQtWords())));
        UpdateLocator(std::nullopt, std::nullopt);
        return;
    }
    // With no height typed the answer is asked at height 0, and the height field shows what PROJ's
    // lines give for a point typed without one.
    const TPointAnswer answer =
        m_answerer->Answer(typed.First, typed.Second, typed.Height.value_or(0.0L));
    // Where the typed point lies, a projected one through PROJ's inverse of its projection.
    const std::optional<QPointF> typedDegrees =
        answer.SourcePosition ? std::optional<QPointF>(QPointF(answer.SourcePosition->first,
                                                               answer.SourcePosition->second))
                              : std::nullopt;
    // ClearPointResult must run before ShowOperationsTried, which appends to the refusal it has
    // just set.
    if (!answer.Converted) {
        ClearPointResult(QString::fromStdString(WordMessage(answer.Refusal, TQtWords())));
        ShowOperationsTried();
        UpdateLocator(answer, typedDegrees);
        return;
    }
    const TPointLines lines = PointLines(*m_answerer, answer, typed, m_decimals, TQtWords());
    m_firstEdit->setText(QString::fromStdString(lines.First));
    m_secondEdit->setText(QString::fromStdString(lines.Second));
    m_dmsEdit->setText(QString::fromStdString(lines.Dms));
    m_heightEdit->setText(QString::fromStdString(lines.Height));
    m_operationEdit->setText(QString::fromStdString(lines.Operation));
    m_operationEdit->setToolTip(
        tr("The operation that converted the point, and its accuracy.\nAs PROJ records it: %1")
            .arg(QString::fromStdString(lines.OperationCode)));
    m_accuracyEdit->setText(QString::fromStdString(lines.Accuracy));
    m_tableEdit->setText(QString::fromStdString(lines.Legacy));
    // Each field shows its start, as typed text reads, should a narrow window cut it.
    for (QLineEdit* edit : {m_firstEdit, m_secondEdit, m_dmsEdit, m_heightEdit, m_operationEdit,
                            m_accuracyEdit, m_tableEdit}) {
        edit->setCursorPosition(0);
    }
    m_copyLine = QString::fromStdString(lines.CopyLine);
    // The copy forms use the same decimals as the shown fields, taken from the current m_decimals.
    m_copyPoint = CopyPointOf(*m_answerer, answer, typed, m_decimals);
    m_copyButton->setEnabled(true);
    m_copyFormsButton->setEnabled(true);
    m_copyDmsAction->setEnabled(targetUnit == TCoordinateUnit::Degrees);
    m_pointMessage->setText(QString::fromStdString(lines.Note));
    // For a target in degrees the answer's First is the latitude and its Second the longitude, so
    // they are swapped into x and y. A projected target falls back to the typed position, which
    // may be none.
    UpdateLocator(answer,
                  targetUnit == TCoordinateUnit::Degrees
                      ? std::optional<QPointF>(QPointF(static_cast<double>(answer.Point.Second),
                                                       static_cast<double>(answer.Point.First)))
                      : typedDegrees);
}

// The heading is added even when the list of operations is empty, so the message still says that
// operations were tried.
void TPointPanel::ShowOperationsTried() {
    QString text = m_pointMessage->text() + QLatin1Char('\n') + tr("Operations tried:");
    const std::string tried = OperationsTried(*m_answerer, TQtWords());
    if (!tried.empty()) {
        text += QLatin1Char('\n') + QString::fromStdString(tried);
    }
    m_pointMessage->setText(text);
}

// Areas are drawn only for usable operations that are not conversions. An area is marked used only
// when the answer converted with that operation's index. The point is drawn as converted on the
// same condition.
void TPointPanel::UpdateLocator(const std::optional<TPointAnswer>& answer,
                                std::optional<QPointF> longitudeLatitude) {
    if (!m_answerer) {
        return;
    }
    const std::vector<TOperationInfo>& operations = m_answerer->Operations();
    std::vector<TLocatorWidget::TArea> areas;
    // The grid of the operation used, else the first grid among those tried.
    std::optional<std::string> grid;
    // The grid shown is the first usable one met, replaced by the used operation's grid when that
    // operation comes later. With A (grid g1) then B (grid g2, used), g2 is shown. With A (g1,
    // used) then B (g2), g1 stays, as B is not used and a grid is already set.
    for (std::size_t i = 0; i < operations.size(); ++i) {
        const TOperationInfo& operation = operations[i];
        const bool used = answer && answer->Converted && answer->Operation == i;
        if (!operation.IsConversion && operation.Unusable.empty()) {
            areas.push_back({operation.West, operation.South, operation.East, operation.North, used,
                             QString::fromStdString(WordProjArea(operation.Area, TQtWords()))});
        }
        const std::optional<std::string> named = GridFileOf(operation);
        if (named && operation.Unusable.empty() && (used || !grid)) {
            grid = named;
        }
    }
    m_locator->SetAreas(std::move(areas));
    m_locator->SetPoint(longitudeLatitude, answer && answer->Converted);
    // Set before any read starts, so a read that finishes can tell whether its grid is still the
    // one to draw.
    m_wantedGrid = grid;
    if (!grid) {
        m_locator->SetCoverage(std::nullopt);
        return;
    }
    // Reads that failed are kept as empty entries, so a grid that cannot be read is not read again
    // and simply draws no cells.
    const auto found = m_coverages.find(*grid);
    if (found != m_coverages.end()) {
        m_locator->SetCoverage(found->second);
    } else {
        // The old cells are cleared while the grid is read, so another grid's coverage never shows
        // under this point.
        m_locator->SetCoverage(std::nullopt);
        ReadCoverage(*grid);
    }
}

// A grid's file is read whole: off the GUI thread, kept once read, drawn if still wanted. A grid
// the drawing cannot read is left out of it.
void TPointPanel::ReadCoverage(const std::string& grid) {
    // Only one read runs at a time; when it ends, its continuation looks up the grid wanted by
    // then and reads that one if it is not kept yet.
    if (m_coverageRead.isRunning()) {
        return; // drawn when the grid being read is done, if still the one wanted
    }
    // The paths and the grid's name are copied into the task, since it runs on a pool thread.
    const auto read = [paths = m_paths, grid]() -> std::optional<TGridCoverage> {
        const std::filesystem::path file = FindGridFile(paths, grid);
        if (file.empty()) {
            return std::nullopt;
        }
        return ReadGridCoverage(file);
    };
    // It runs on the GUI thread, as the continuation takes this panel as its context; emplace
    // keeps any entry already stored for the grid.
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
    // A read that throws is stored as no coverage, so that grid is not read again and the wanted
    // grid is still looked up.
    m_coverageRead.then(this, store).onFailed(this, [store] { store(std::nullopt); });
}

// Copies the line in the command's form; with no converted point the line is empty and the
// clipboard keeps what it had.
void TPointPanel::OnCopyPoint() {
    if (!m_copyLine.isEmpty()) {
        QApplication::clipboard()->setText(m_copyLine);
    }
}

// Empty text leaves the clipboard as it was.
void TPointPanel::Copy(const std::string& text) {
    if (!text.empty()) {
        QApplication::clipboard()->setText(QString::fromStdString(text));
    }
}

} // namespace geodatum
