// The files a vector dataset is made of, and the rule that a conversion's output never lands on
// one of its input's files, nor on a folder that holds them.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class GDALDataset;

namespace geodatum {

// Every file the input dataset is made of or may be read with: GDAL's own list, and for a
// Shapefile the side files a GIS may add beside it (.cpg, .qix, .sbn, .sbx, .shp.xml), for a
// GeoPackage its journal files. A folder dataset is the folder itself.
std::vector<std::string> InputFiles(GDALDataset& source, const std::string& input);

// Refuses (ELayerError) an output whose files or folder would touch the input's: OUTPUT naming
// any file of inputFiles under any name (a link, "./", ".."), a Shapefile OUTPUT whose side
// files would, an OUTPUT folder that holds an input file or is, holds or lies in an input
// folder, and any output inside an input folder. outputFolder says the output is a folder of
// Shapefiles; shapefile and geoPackage that it is one (its side files then count).
void RefuseOutputOverInput(const std::vector<std::string>& inputFiles, const std::string& input,
                           const std::string& output, bool outputFolder, bool shapefile,
                           bool geoPackage);

// Whether a suffix (".dbf", ".QIX") is one of a Shapefile's files, in any case.
bool IsShapefileSuffix(std::string_view suffix);

// The members of a folder of Shapefiles that GDAL did not open as layers: each .shp (or lone
// .dbf) whose stem is not among layerNames.
std::vector<std::string> UnopenedShapefiles(const std::string& folder,
                                            const std::vector<std::string>& layerNames);

} // namespace geodatum
