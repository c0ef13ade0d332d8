// geodatum-official's window: the official answer for a typed point and for a file between two
// named systems. It holds no conversion logic and little of its own: it assembles the systems
// bar, the point panel and the file panel, and passes the pair from the first to the others.
#pragma once

#include "layers/layer_job.h"
#include "layers/load_layers.h"
#include "official/proj_context.h"

#include <QMainWindow>

class QSettings;

namespace geodatum {

class TFileChooser;
class TFilePanel;
class TPointPanel;
class TSystemsBar;

class TOfficialWindow final : public QMainWindow {
    Q_OBJECT

public:
    // settings keeps the last pair of systems, the decimals, the last folders and the window's
    // size and place (restored here, kept when the window is closed); chooser asks
    // the dialogs' questions; paths are where PROJ finds its database and the grids; layers gives
    // the module of GIS layers, loaded the first time a GIS dataset is converted.
    TOfficialWindow(QSettings& settings, TFileChooser& chooser, TProjPaths paths,
                    TLayersModuleSource layers = LayersModule, QWidget* parent = nullptr);
    // Stops a conversion in progress and waits for it: its output is left as it was.
    ~TOfficialWindow() override;

    // Whether the operations between the two systems are ready for points.
    bool SystemsReady() const noexcept;
    bool Converting() const noexcept;

    // The first size of a window on a screen with no size kept: it fits a 1366×768 screen with
    // a desktop's panel.
    static constexpr int FirstWidth = 940;
    static constexpr int FirstHeight = 700;

signals:
    // The operations between the systems are ready, or could not be made (the point area says
    // why).
    void SystemsSettled();
    // A file conversion ended: converted, cancelled or failed (the summary says which).
    void ConversionFinished();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnPairChanged();

    QSettings& m_settings;
    TSystemsBar* m_systems = nullptr;
    TPointPanel* m_point = nullptr;
    TFilePanel* m_file = nullptr;
};

} // namespace geodatum
