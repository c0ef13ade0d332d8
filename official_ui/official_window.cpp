// The official window assembled: the systems bar above, the point and the file below, the pair
// passed down as it changes.
#include "official_ui/official_window.h"

#include "official_ui/file_panel.h"
#include "official_ui/point_panel.h"
#include "official_ui/systems_bar.h"

#include <QCloseEvent>
#include <QSettings>
#include <QVBoxLayout>

namespace geodatum {

namespace {

const QString GeometryKey = QStringLiteral("window/geometry");

} // namespace

TOfficialWindow::TOfficialWindow(QSettings& settings, TFileChooser& chooser, TProjPaths paths,
                                 TLayersModuleSource layers, QWidget* parent)
    : QMainWindow(parent), m_settings(settings) {
    setWindowTitle(tr("Geodatum — official conversion"));
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    // Tight enough for the whole window to fit a laptop's 768 pixels with a panel.
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    setCentralWidget(central);

    m_systems = new TSystemsBar(settings, paths, central);
    m_point = new TPointPanel(paths, central);
    m_point->setObjectName(QStringLiteral("pointPanel"));
    m_point->SetDecimals(m_systems->Decimals());
    m_file =
        new TFilePanel(*m_systems, settings, chooser, std::move(paths), std::move(layers), central);
    m_file->setObjectName(QStringLiteral("filePanel"));
    layout->addWidget(m_systems);
    layout->addWidget(m_point);
    layout->addWidget(m_file, 1);

    QList<QWidget*> order = m_systems->TabOrder() + m_point->TabOrder() + m_file->TabOrder();
    for (qsizetype i = 1; i < order.size(); ++i) {
        setTabOrder(order[i - 1], order[i]);
    }
    if (!restoreGeometry(m_settings.value(GeometryKey).toByteArray())) {
        resize(FirstWidth, FirstHeight);
    }

    connect(m_systems, &TSystemsBar::PairChanged, this, &TOfficialWindow::OnPairChanged);
    connect(m_systems, &TSystemsBar::DecimalsChanged, m_point, &TPointPanel::SetDecimals);
    connect(m_file, &TFilePanel::ConversionFinished, this, &TOfficialWindow::ConversionFinished);
    m_systems->Start();
    // A user can type a point at once.
    m_point->FocusPoint();
}

// The panels' own destructors stop and wait for their work; the file's goes first, as it reads
// the pair from the bar.
TOfficialWindow::~TOfficialWindow() {
    delete m_file;
    delete m_point;
}

void TOfficialWindow::closeEvent(QCloseEvent* event) {
    m_settings.setValue(GeometryKey, saveGeometry());
    QMainWindow::closeEvent(event);
}

bool TOfficialWindow::SystemsReady() const noexcept {
    return m_systems->Answerer() != nullptr;
}

bool TOfficialWindow::Converting() const noexcept {
    return m_file->Converting();
}

void TOfficialWindow::OnPairChanged() {
    m_point->SetPair(m_systems->Answerer(), m_systems->Problem());
    if (m_systems->Answerer()) {
        m_file->OnPairChanged();
    }
    if (m_systems->Settled()) {
        emit SystemsSettled();
    }
}

} // namespace geodatum
