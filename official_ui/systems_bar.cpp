// The pair of systems: each picker's text checked as it changes, the pair looked up in PROJ's
// database once typing stops, and its operations made off the GUI thread, their end (a failure
// included) delivered through the future's continuations, never by reading a result in a slot.
#include "official_ui/systems_bar.h"

#include "columns/column_options.h"
#include "official/official_error.h"
#include "official/systems.h"
#include "official_text/message_words.h"
#include "official_ui/future_wait.h"
#include "official_ui/qt_words.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QUnhandledException>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace geodatum {

namespace {

const QString FromKey = QStringLiteral("systems/from");
const QString ToKey = QStringLiteral("systems/to");
const QString DecimalsKey = QStringLiteral("point/decimals");

// A first run converts from SAD69 to SIRGAS 2000.
const QString DefaultFrom = QStringLiteral("SAD69");
const QString DefaultTo = QStringLiteral("SIRGAS2000");

// Long enough for the next key of a name being typed, short enough to read as at once.
constexpr int TypingPauseMs = 300;

std::string ToUtf8(const QString& text) {
    return text.toUtf8().toStdString();
}

// What stands between a system's name in a picker's list and its short name and code.
const QString NameSeparator = QStringLiteral(" — ");

// A system of the list as a surveyor names it, then its short name (where another) and code:
// "Córrego Alegre 1961 — CA1961, EPSG:5524", "SAD69 — EPSG:4618".
QString ListedName(const std::string& name, int code) {
    TSystemInfo system;
    system.Label = name;
    const QString shown = QString::fromStdString(SystemDisplayName(system));
    const QString shortName = QString::fromStdString(name);
    return shown + NameSeparator +
           (shown == shortName ? QString() : shortName + QStringLiteral(", ")) +
           QStringLiteral("EPSG:%1").arg(code);
}

// The systems a picker lists: the named systems, then the UTM zones that cover Brazil.
QStringList SystemNames() {
    QStringList names;
    for (const TNamedSystem& system : NamedSystems) {
        names << ListedName(std::string(system.Name), system.EpsgCode);
    }
    for (const TUtmZone& zone : BrazilUtmZones()) {
        names << ListedName(zone.Name, zone.EpsgCode);
    }
    return names;
}

// The system a picker's text names: a line of the list stands for its name, before the short
// name and code beside it.
QString SystemOf(const QComboBox* picker) {
    const QString text = picker->currentText();
    const qsizetype beside = text.indexOf(NameSeparator);
    return (beside < 0 ? text : text.left(beside)).trimmed();
}

QString SystemStatus(const TSystemInfo& system) {
    return QStringLiteral("EPSG:%1 — %2")
        .arg(system.EpsgCode)
        .arg(QString::fromStdString(system.ProjName));
}

// What a failure thrown past the official code says, in the user's words where it carries a
// message (Qt's translate is thread-safe: this runs off the GUI thread too).
QString FailureText(const std::exception& error) {
    return QString::fromStdString(WordMessage(MessageOf(error), TQtWords()));
}

// Makes the answerer of a pair off the GUI thread: PROJ's database and its operations take
// longer to set up than a window may wait. A refusal is an answer; anything else thrown goes to
// the future's failure.
TAnswererResult MakeAnswerer(const TProjPaths& paths, const std::string& from,
                             const std::string& to) {
    TAnswererResult result;
    try {
        result.Answerer = std::make_shared<TPointAnswerer>(paths, from, to);
    } catch (const EOfficialError& error) {
        result.Problem = FailureText(error);
    }
    return result;
}

} // namespace

TSystemsBar::TSystemsBar(QSettings& settings, TProjPaths paths, QWidget* parent)
    : QGroupBox(tr("Systems"), parent), m_settings(settings), m_paths(std::move(paths)) {
    Build();
    m_typingPause.setSingleShot(true);
    m_typingPause.setInterval(TypingPauseMs);
    connect(&m_typingPause, &QTimer::timeout, this, &TSystemsBar::Settle);
}

TSystemsBar::~TSystemsBar() {
    WaitQuietly(m_making);
}

void TSystemsBar::Build() {
    const QStringList names = SystemNames();
    for (QComboBox** picker : {&m_fromPicker, &m_toPicker}) {
        *picker = new QComboBox(this);
        (*picker)->setEditable(true);
        (*picker)->setInsertPolicy(QComboBox::NoInsert);
        (*picker)->addItems(names);
        (*picker)->setMinimumContentsLength(16);
        (*picker)->setToolTip(tr("A system of the list (its name, short name and EPSG code), "
                                 "or EPSG: and a code of PROJ's database; coordinates in degrees "
                                 "for a geographic system, in metres for a projected one"));
        connect(*picker, &QComboBox::editTextChanged, this, &TSystemsBar::OnTextChanged);
    }
    m_fromPicker->setObjectName(QStringLiteral("fromSystem"));
    m_toPicker->setObjectName(QStringLiteral("toSystem"));
    m_fromStatus = new QLabel(this);
    m_fromStatus->setObjectName(QStringLiteral("fromStatus"));
    m_toStatus = new QLabel(this);
    m_toStatus->setObjectName(QStringLiteral("toStatus"));
    for (QLabel* status : {m_fromStatus, m_toStatus}) {
        status->setToolTip(tr("The system as PROJ's database records it: its EPSG code and name"));
        status->setTextInteractionFlags(Qt::TextSelectableByMouse);
        status->setWordWrap(true);
    }
    m_swapButton = new QToolButton(this);
    m_swapButton->setObjectName(QStringLiteral("swapSystems"));
    m_swapButton->setText(tr("⇄ S&wap"));
    m_swapButton->setToolTip(tr("Swap the two systems"));
    connect(m_swapButton, &QToolButton::clicked, this, &TSystemsBar::OnSwap);

    m_decimalsSpin = new QSpinBox(this);
    m_decimalsSpin->setObjectName(QStringLiteral("decimals"));
    m_decimalsSpin->setRange(0, MaxDecimals);
    m_decimalsSpin->setValue(
        std::clamp(m_settings.value(DecimalsKey, DefaultDegreeDecimals).toInt(), 0, MaxDecimals));
    m_decimalsSpin->setToolTip(tr("Decimals of the converted degrees (8 is about a millimetre); "
                                  "metres get 3"));
    connect(m_decimalsSpin, &QSpinBox::valueChanged, this, [this](int decimals) {
        m_settings.setValue(DecimalsKey, decimals);
        emit DecimalsChanged(decimals);
    });

    auto* grid = new QGridLayout(this);
    auto* fromLabel = new QLabel(tr("&From:"), this);
    fromLabel->setBuddy(m_fromPicker);
    auto* toLabel = new QLabel(tr("&To:"), this);
    toLabel->setBuddy(m_toPicker);
    auto* decimalsLabel = new QLabel(tr("Deci&mals:"), this);
    decimalsLabel->setBuddy(m_decimalsSpin);
    grid->addWidget(fromLabel, 0, 0);
    grid->addWidget(m_fromPicker, 0, 1);
    grid->addWidget(m_swapButton, 0, 2, 2, 1);
    grid->addWidget(toLabel, 0, 3);
    grid->addWidget(m_toPicker, 0, 4);
    grid->addWidget(decimalsLabel, 0, 5);
    grid->addWidget(m_decimalsSpin, 0, 6);
    grid->addWidget(m_fromStatus, 1, 0, 1, 2);
    grid->addWidget(m_toStatus, 1, 3, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
}

void TSystemsBar::Start() {
    {
        const QSignalBlocker fromBlocker(m_fromPicker);
        const QSignalBlocker toBlocker(m_toPicker);
        m_fromPicker->setEditText(m_settings.value(FromKey, DefaultFrom).toString());
        m_toPicker->setEditText(m_settings.value(ToKey, DefaultTo).toString());
    }
    OnTextChanged();
    if (!m_settled) {
        Settle();
    }
}

int TSystemsBar::Decimals() const {
    return m_decimalsSpin->value();
}

QString TSystemsBar::From() const {
    return SystemOf(m_fromPicker);
}

QString TSystemsBar::To() const {
    return SystemOf(m_toPicker);
}

QList<QWidget*> TSystemsBar::TabOrder() const {
    return {m_fromPicker, m_swapButton, m_toPicker, m_decimalsSpin};
}

bool TSystemsBar::CheckSystem(QComboBox* picker, QLabel* status, bool lookUp) {
    const std::string text = ToUtf8(SystemOf(picker));
    const std::optional<TSystemName> name = FindSystemName(text);
    if (!name) {
        status->setText(tr("Unknown system: choose one of the list or type EPSG: and a code."));
        return false;
    }
    // A name of the list is described once the operations are made; a code is looked up in
    // PROJ's database once typing stops.
    if (!lookUp || !name->Label.starts_with("EPSG:")) {
        status->setText(tr("Preparing…"));
        return true;
    }
    try {
        if (!m_checkContext) {
            m_checkContext.emplace(m_paths);
        }
        status->setText(SystemStatus(DescribeSystem(*m_checkContext, text)));
        return true;
    } catch (const std::exception& error) {
        status->setText(FailureText(error));
        return false;
    }
}

void TSystemsBar::SetRefused(const QString& problem) {
    m_typingPause.stop();
    m_answerer.reset();
    m_problem = problem;
    m_settled = true;
    emit PairChanged();
}

// Names are told known or unknown at once; a code waits for typing to stop before PROJ's
// database is asked, and so does the pair's operations.
void TSystemsBar::OnTextChanged() {
    ++m_generation;
    const bool fromKnown = CheckSystem(m_fromPicker, m_fromStatus, false);
    const bool toKnown = CheckSystem(m_toPicker, m_toStatus, false);
    if (!fromKnown || !toKnown) {
        SetRefused(tr("Choose two systems."));
        return;
    }
    m_answerer.reset();
    m_problem = tr("Preparing the operations between the two systems…");
    m_settled = false;
    m_typingPause.start();
    emit PairChanged();
}

void TSystemsBar::Settle() {
    m_typingPause.stop();
    ++m_generation;
    const bool fromKnown = CheckSystem(m_fromPicker, m_fromStatus, true);
    const bool toKnown = CheckSystem(m_toPicker, m_toStatus, true);
    if (!fromKnown || !toKnown) {
        SetRefused(tr("Choose two systems."));
        return;
    }
    const std::uint64_t generation = m_generation;
    m_making = QtConcurrent::run(MakeAnswerer, m_paths, ToUtf8(From()), ToUtf8(To()));
    // What QtConcurrent wraps (anything not a QException) says nothing of its own.
    const auto failed = [this, generation](const QString& problem) {
        OnAnswererMade(generation, {nullptr, problem});
    };
    m_making
        .then(this, [this, generation](
                        const TAnswererResult& result) { OnAnswererMade(generation, result); })
        .onFailed(
            this,
            [failed](const QUnhandledException&) { failed(QStringLiteral("unexpected failure")); })
        .onFailed(this, [failed](const std::exception& error) { failed(FailureText(error)); })
        .onFailed(this, [failed] { failed(QStringLiteral("unexpected failure")); });
}

void TSystemsBar::OnAnswererMade(std::uint64_t generation, const TAnswererResult& result) {
    if (generation != m_generation) {
        return; // made for a pair since changed
    }
    if (!result.Answerer) {
        SetRefused(result.Problem);
        return;
    }
    m_fromStatus->setText(SystemStatus(result.Answerer->Source()));
    m_toStatus->setText(SystemStatus(result.Answerer->Target()));
    m_settings.setValue(FromKey, From());
    m_settings.setValue(ToKey, To());
    m_answerer = result.Answerer;
    m_problem.clear();
    m_settled = true;
    emit PairChanged();
}

void TSystemsBar::OnSwap() {
    const QString from = m_fromPicker->currentText();
    const QString to = m_toPicker->currentText();
    {
        const QSignalBlocker fromBlocker(m_fromPicker);
        const QSignalBlocker toBlocker(m_toPicker);
        m_fromPicker->setEditText(to);
        m_toPicker->setEditText(from);
    }
    OnTextChanged();
    if (!m_settled) {
        Settle();
    }
}

} // namespace geodatum
