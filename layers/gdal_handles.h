// Small pieces every part of the layer conversion shares: GDAL's objects owned, GDAL's last
// reason, a name quoted in a message.
#pragma once

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cctype>
#include <memory>
#include <string>
#include <string_view>

namespace geodatum {

struct TDatasetCloser {
    void operator()(GDALDataset* dataset) const { GDALClose(GDALDataset::ToHandle(dataset)); }
};
using TDataset = std::unique_ptr<GDALDataset, TDatasetCloser>;

struct TFeatureDeleter {
    void operator()(OGRFeature* feature) const { OGRFeature::DestroyFeature(feature); }
};
using TFeature = std::unique_ptr<OGRFeature, TFeatureDeleter>;

// A message of GDAL's without its trailing blanks: some drivers end theirs with a line break,
// and ours end the line themselves.
inline std::string TrimmedMessage(const char* message) {
    std::string text = message != nullptr ? message : "";
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())) != 0) {
        text.pop_back();
    }
    return text;
}

// GDAL's last message as the end of one of ours: ": reason", or nothing when it gave none.
inline std::string GdalReason() {
    const std::string reason = TrimmedMessage(CPLGetLastErrorMsg());
    return reason.empty() ? std::string() : ": " + reason;
}

// A name in a message: 'roads'.
inline std::string Quoted(std::string_view text) {
    return "'" + std::string(text) + "'";
}

} // namespace geodatum
