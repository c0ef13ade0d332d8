// The module of GIS layers, opened the first time a command names a GIS dataset: no other
// conversion loads GDAL.
#pragma once

#include "layers/layers_module.h"

namespace geodatum {

// Opens the module beside the official transformations' module of the running program once, and
// keeps it open. Throws ELayerError when it cannot be opened ("GIS layers cannot be loaded:
// PATH: the loader's reason").
const TLayersModule& LayersModule();

} // namespace geodatum
