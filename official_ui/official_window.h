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
    // settings keeps the last pair of systems, the decimals and the last folders; chooser asks
    // the dialogs' questions; paths are where PROJ finds its database and the grids; layers gives
    // the module of GIS layers, loaded the first time a GIS dataset is converted.
    TOfficialWindow(QSettings& settings, TFileChooser& chooser, TProjPaths paths,
                    TLayersModuleSource layers = LayersModule, QWidget* parent = nullptr);
    // Stops a conversion in progress and waits for it: its output is left as it was.
    ~TOfficialWindow() override;

    // Whether the operations between the two systems are ready for points.
    bool SystemsReady() const noexcept;
    bool Converting() const noexcept;

signals:
    // The operations between the systems are ready, or could not be made (the point area says
    // why).
    void SystemsSettled();
    // A file conversion ended: converted, cancelled or failed (the summary says which).
    void ConversionFinished();

private:
    void OnPairChanged();

    TSystemsBar* m_systems = nullptr;
    TPointPanel* m_point = nullptr;
    TFilePanel* m_file = nullptr;
};

} // namespace geodatum
