// Features on their way through the converter: every vertex of a geometry visited in one fixed
// order, the converter of a source system, batches of features converted in one call, and the
// queue that hands converted batches from the reading thread to the writing one.
#pragma once

#include "layers/gdal_handles.h"
#include "layers/layer_error.h"

#include "official/geodesic_distance.h"
#include "official/number_text.h"
#include "official/official_converter.h"
#include "official/table_method.h"

#include <ogr_geometry.h>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace geodatum {

// Calls visit(x, y, z) for every vertex of a geometry in one fixed order, and stores what it
// leaves in x, y and z (z only for a geometry with heights). Curves give their control points.
template <typename TVisit> void ForEachVertex(OGRGeometry& geometry, TVisit& visit) {
    const bool heights = geometry.Is3D() != 0;
    if (auto* point = dynamic_cast<OGRPoint*>(&geometry)) {
        if (point->IsEmpty()) {
            return;
        }
        double x = point->getX();
        double y = point->getY();
        double z = point->getZ();
        visit(x, y, z);
        point->setX(x);
        point->setY(y);
        if (heights) {
            point->setZ(z);
        }
    } else if (auto* curve = dynamic_cast<OGRSimpleCurve*>(&geometry)) {
        for (int i = 0; i < curve->getNumPoints(); ++i) {
            double x = curve->getX(i);
            double y = curve->getY(i);
            double z = curve->getZ(i);
            visit(x, y, z);
            if (heights) {
                curve->setPoint(i, x, y, z);
            } else {
                curve->setPoint(i, x, y);
            }
        }
    } else if (auto* compound = dynamic_cast<OGRCompoundCurve*>(&geometry)) {
        for (int i = 0; i < compound->getNumCurves(); ++i) {
            ForEachVertex(*compound->getCurve(i), visit);
        }
    } else if (auto* polygon = dynamic_cast<OGRCurvePolygon*>(&geometry)) {
        if (polygon->getExteriorRingCurve() != nullptr) {
            ForEachVertex(*polygon->getExteriorRingCurve(), visit);
        }
        for (int i = 0; i < polygon->getNumInteriorRings(); ++i) {
            ForEachVertex(*polygon->getInteriorRingCurve(i), visit);
        }
    } else if (auto* collection = dynamic_cast<OGRGeometryCollection*>(&geometry)) {
        for (int i = 0; i < collection->getNumGeometries(); ++i) {
            ForEachVertex(*collection->getGeometryRef(i), visit);
        }
    } else if (auto* surface = dynamic_cast<OGRPolyhedralSurface*>(&geometry)) {
        for (int i = 0; i < surface->getNumGeometries(); ++i) {
            ForEachVertex(*surface->getGeometryRef(i), visit);
        }
    } else {
        throw ELayerError(std::string("geometry type ") + geometry.getGeometryName() +
                          " is not supported");
    }
}

// The converter of one source system, and how its points are laid in x and y.
struct TSourceConverter {
    std::string Label;
    // Geographic: latitude is y, longitude x; projected: easting x, northing y.
    bool Geographic = true;
    bool TargetGeographic = true;
    bool ByTable = false;                       // the table's rows give the coordinates written
    std::optional<TOfficialConverter> Official; // the official method, or Compare
    std::optional<TTableRoute> Route;           // the table's method, or Compare
    std::optional<TGeodesicDistance> Geodesic;  // Compare: on the target's ellipsoid
    // Some operation describes an area narrower than its box: the report counts the points
    // outside it, which needs each point as read.
    bool OutsideRules = false;
};

// Counts of the vertices of one layer by operation (its index; 0 for the table's rows).
using TVertexCounts = std::map<std::uint16_t, std::int64_t>;

// Features waiting for their vertices to be converted: the vertices of many features go through
// the converter in one call, as column mode's records do, and memory stays bounded by the batch
// and the largest feature.
class TFeatureBatch {
public:
    // A batch is converted once it holds this many vertices or features.
    static constexpr std::size_t MaxVertices = 4096;
    static constexpr std::size_t MaxFeatures = 512;

    // distanceField is the output's field for Compare's distance, or -1.
    // converter is null for a table without geometry; envelopes asks for the envelope of each
    // feature converted (for a spatial index).
    TFeatureBatch(TSourceConverter* converter, int distanceField, bool envelopes)
        : m_converter(converter), m_distanceField(distanceField), m_envelopes(envelopes) {}

    // Takes a feature whose geometries are those of the output (linearised if need be), and
    // notes its vertices. The label names it in messages ("feature 7"). A feature refused
    // already (a value the output cannot hold) is handed on as refused, its vertices unread.
    void Add(TFeature feature, std::string label, std::optional<std::string> refused = {}) {
        const std::size_t begin = m_points.size();
        for (int i = 0; !refused && i < feature->GetGeomFieldCount(); ++i) {
            if (OGRGeometry* geometry = feature->GetGeomFieldRef(i)) {
                const bool heights = geometry->Is3D() != 0;
                auto collect = [&](double& x, double& y, double& z) {
                    const double height = heights ? z : 0.0;
                    m_points.push_back(m_converter->Geographic ? TOfficialPoint{y, x, height}
                                                               : TOfficialPoint{x, y, height});
                    m_heights.push_back(heights);
                };
                ForEachVertex(*geometry, collect);
            }
        }
        m_features.push_back({std::move(feature),
                              std::move(label),
                              begin,
                              m_points.size(),
                              std::move(refused),
                              false,
                              {}});
    }

    bool Full() const { return m_points.size() >= MaxVertices || m_features.size() >= MaxFeatures; }
    std::size_t Size() const { return m_features.size(); }

    // Converts every vertex waiting. On the reading thread when there is one: the converter is
    // used by one thread only.
    void Convert() {
        ConvertPoints();
        Settle();
    }

    // Once converted, hands each feature in order to write (with its envelope, or nullptr for
    // an empty or missing geometry), or to refuse with the reason of its first vertex not
    // converted (as TOfficialConverter::FailureReason or the table's reason). counts receives
    // the vertices of the features written, by operation (0 for the table's rows), outside
    // those of them outside the area their operation describes.
    template <typename TWrite, typename TRefuse>
    void Deliver(TVertexCounts& counts, TVertexCounts& outside, TWrite write, TRefuse refuse) {
        for (const auto& [operation, count] : m_counts) {
            counts[operation] += count;
        }
        for (const auto& [operation, count] : m_outside) {
            outside[operation] += count;
        }
        for (TWaiting& waiting : m_features) {
            if (waiting.Failure) {
                refuse(*waiting.Feature, waiting.Label, *waiting.Failure);
            } else {
                write(*waiting.Feature, waiting.Label,
                      waiting.Indexed ? &waiting.Envelope : nullptr);
            }
        }
        m_features.clear();
    }

private:
    void ConvertPoints() {
        const std::size_t count = m_points.size();
        m_used.assign(count, NoOperation);
        if (count == 0) {
            return; // nothing to convert, perhaps nothing to convert with
        }
        m_distances.assign(m_converter->Geodesic ? count : 0, 0.0);
        std::vector<TOfficialPoint> table; // the table's answers
        std::vector<bool> tableFailed;
        if (m_converter->Route) {
            table = m_points;
            tableFailed.assign(count, false);
            for (std::size_t i = 0; i < count; ++i) {
                TOfficialPoint& point = table[i];
                try {
                    const TGeoPoint result = TransformByTable(
                        *m_converter->Route, TGeoPoint{point.First, point.Second, point.Height},
                        m_heights[i]);
                    point = {static_cast<double>(result.Latitude),
                             static_cast<double>(result.Longitude),
                             static_cast<double>(result.Height)};
                } catch (const std::exception& failure) {
                    tableFailed[i] = true;
                    m_failures[i] = "the table's rows cannot convert the point latitude " +
                                    ShortestText(point.First) + ", longitude " +
                                    ShortestText(point.Second) + ": " + failure.what();
                }
            }
        }
        if (m_converter->Official) {
            if (!m_converter->ByTable && m_converter->OutsideRules) {
                m_source = m_points; // where each lies, for the report
            }
            m_converter->Official->Convert(m_points, m_used);
        }
        for (std::size_t i = 0; i < count; ++i) {
            if (m_converter->Official && m_used[i] == NoOperation) {
                // Named before the table's reason; taken now, as the converter's next batch
                // forgets it.
                m_failures[i] = m_converter->Official->FailureReason(i, m_points[i]);
                continue;
            }
            if (m_converter->Route && tableFailed[i]) {
                m_used[i] = NoOperation;
                continue;
            }
            if (m_converter->Geodesic) {
                m_distances[i] = m_converter->Geodesic->Metres(
                    table[i].First, table[i].Second, m_points[i].First, m_points[i].Second);
            }
            if (m_converter->ByTable) {
                m_points[i] = table[i];
                m_used[i] = 0;
            }
        }
    }

    struct TWaiting {
        TFeature Feature;
        std::string Label;
        std::size_t Begin; // its vertices in m_points
        std::size_t End;
        std::optional<TMessage> Failure; // why it is not written
        bool Indexed = false;            // its geometry is neither missing nor empty
        OGREnvelope Envelope;            // the geometry's, converted, when Indexed
    };

    // Stores the converted vertices back into each feature that converted whole, with the
    // distance of Compare and the envelope; notes why each other one failed. On the converting
    // thread, so that the writing one only writes.
    void Settle() {
        for (TWaiting& waiting : m_features) {
            for (std::size_t i = waiting.Begin; i < waiting.End; ++i) {
                if (m_used[i] == NoOperation) {
                    waiting.Failure = m_failures.at(i);
                    break;
                }
            }
            if (waiting.Failure) {
                continue;
            }
            std::size_t next = waiting.Begin;
            auto store = [&](double& x, double& y, double& z) {
                const TOfficialPoint& point = m_points[next];
                ++m_counts[m_used[next]];
                if (!m_source.empty() &&
                    m_converter->Official->OutsideDescribedArea(m_used[next], m_source[next])) {
                    ++m_outside[m_used[next]];
                }
                ++next;
                x = m_converter->TargetGeographic ? point.Second : point.First;
                y = m_converter->TargetGeographic ? point.First : point.Second;
                z = point.Height;
            };
            for (int i = 0; i < waiting.Feature->GetGeomFieldCount(); ++i) {
                if (OGRGeometry* geometry = waiting.Feature->GetGeomFieldRef(i)) {
                    ForEachVertex(*geometry, store);
                }
            }
            if (m_distanceField >= 0 && waiting.End > waiting.Begin) {
                // The largest distance between the two methods over the feature's vertices.
                waiting.Feature->SetField(
                    m_distanceField,
                    *std::max_element(
                        m_distances.begin() + static_cast<std::ptrdiff_t>(waiting.Begin),
                        m_distances.begin() + static_cast<std::ptrdiff_t>(waiting.End)));
            }
            const OGRGeometry* geometry = waiting.Feature->GetGeometryRef();
            if (m_envelopes && geometry != nullptr && !geometry->IsEmpty()) {
                waiting.Indexed = true;
                geometry->getEnvelope(&waiting.Envelope);
            }
        }
        m_points = {};
        m_source = {};
        m_heights = {};
        m_used = {};
        m_distances = {};
        m_failures.clear();
    }

    TSourceConverter* m_converter;
    int m_distanceField;
    bool m_envelopes;
    TVertexCounts m_counts;          // the vertices of the features converted whole, by operation
    TVertexCounts m_outside;         // of them, outside the area their operation describes
    std::vector<double> m_distances; // Compare: metres between the two answers of each vertex
    std::vector<TWaiting> m_features;
    std::vector<TOfficialPoint> m_points;
    std::vector<TOfficialPoint> m_source; // the official method's points as read, for the report
    std::vector<bool> m_heights;          // the vertex's geometry has heights
    std::vector<std::uint16_t> m_used;
    std::map<std::size_t, TMessage> m_failures; // why each vertex not converted failed
};

// Converted batches from the reading thread to the writing one: at most two waiting, so memory
// stays bounded by the batches and not by the layer.
class TBatchQueue {
public:
    // Waits for room; false when the writer abandoned the queue.
    bool Push(TFeatureBatch batch) {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_abandoned || m_batches.size() < Capacity; });
        if (m_abandoned) {
            return false;
        }
        m_batches.push_back(std::move(batch));
        m_changed.notify_all();
        return true;
    }

    // The reader's end: every batch was pushed.
    void Close() {
        const std::lock_guard lock(m_mutex);
        m_closed = true;
        m_changed.notify_all();
    }

    // The reader's failure, thrown to the writer after the batches before it.
    void Fail(std::exception_ptr failure) {
        const std::lock_guard lock(m_mutex);
        m_failure = std::move(failure);
        m_closed = true;
        m_changed.notify_all();
    }

    // The writer's failure: the reader stops at its next push.
    void Abandon() {
        const std::lock_guard lock(m_mutex);
        m_abandoned = true;
        m_batches.clear();
        m_changed.notify_all();
    }

    // The next batch; std::nullopt at the end; rethrows the reader's failure.
    std::optional<TFeatureBatch> Pop() {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [&] { return m_closed || !m_batches.empty(); });
        if (m_batches.empty()) {
            if (m_failure) {
                std::rethrow_exception(m_failure);
            }
            return std::nullopt;
        }
        std::optional<TFeatureBatch> batch(std::move(m_batches.front()));
        m_batches.pop_front();
        m_changed.notify_all();
        return batch;
    }

private:
    static constexpr std::size_t Capacity = 2;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<TFeatureBatch> m_batches;
    std::exception_ptr m_failure;
    bool m_closed = false;
    bool m_abandoned = false;
};

} // namespace geodatum
