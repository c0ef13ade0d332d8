// One layer read, converted and written: the reading of features into batches, their writing,
// and the two ways to run them (one thread, or a reading thread beside the writing one).
#include "layers/layer_translator.h"

#include "layers/value_checks.h"

#include "official/official_listing.h"

#include <cpl_string.h>
#include <ogr_geometry.h>

#include <thread>
#include <vector>

namespace geodatum {

namespace {

// "feature 7": the feature's id, or its place in the layer when it has none.
std::string FeatureLabel(const OGRFeature& feature, std::int64_t place) {
    const GIntBig id = feature.GetFID();
    return "feature " + std::to_string(id != OGRNullFID ? id : place);
}

// "layer 'roads': 12 vertices" and, indented, the lines column mode's report gives for them: the
// points of each operation, those outside the area it describes, and its accuracy.
std::vector<TReportLine> LayerReport(const std::string& layer, const TVertexCounts& counts,
                                     const TVertexCounts& outside,
                                     const TSourceConverter& converter) {
    std::uint64_t total = 0;
    for (const auto& [operation, count] : counts) {
        total += static_cast<std::uint64_t>(count);
    }
    std::vector<TMessage> lines;
    if (converter.ByTable) {
        if (std::optional<TMessage> line = TableReportLine(*converter.Route, total)) {
            lines.push_back(std::move(*line));
        }
    } else {
        const std::vector<TOperationInfo>& operations = converter.Official->Operations();
        std::vector<std::uint64_t> byOperation(operations.size(), 0);
        std::vector<std::uint64_t> outsideBy(operations.size(), 0);
        for (const auto& [operation, count] : counts) {
            if (operation < operations.size()) {
                byOperation[operation] = static_cast<std::uint64_t>(count);
            }
        }
        for (const auto& [operation, count] : outside) {
            if (operation < operations.size()) {
                outsideBy[operation] = static_cast<std::uint64_t>(count);
            }
        }
        lines = ReportLines(operations, byOperation, outsideBy);
    }
    std::vector<TReportLine> report{
        {0, TMessage(TMessageCode::LayerVertices, {std::to_string(total), layer})}};
    for (TMessage& line : lines) {
        // The lines about some of the points of the line above go one step further in.
        const bool some = line.Code == TMessageCode::PointsNorthWestOfLine ||
                          line.Code == TMessageCode::PointsOutsideDescription;
        report.push_back({some ? 2 : 1, std::move(line)});
    }
    return report;
}

// The names of a GPX's routes or tracks by id, which their points carry when they are written
// in their place. What else a route or track holds has no place on its points: said.
std::map<GIntBig, std::string> ParentNames(OGRLayer& parent,
                                           const std::function<void(const std::string&)>& note) {
    std::map<GIntBig, std::string> names;
    std::vector<std::string> dropped;
    parent.ResetReading();
    while (TFeature feature{parent.GetNextFeature()}) {
        for (int i = 0; i < feature->GetFieldCount(); ++i) {
            if (!feature->IsFieldSetAndNotNull(i)) {
                continue;
            }
            const std::string field = feature->GetFieldDefnRef(i)->GetNameRef();
            if (field == "name") {
                names[feature->GetFID()] = feature->GetFieldAsString(i);
            } else if (std::find(dropped.begin(), dropped.end(), field) == dropped.end()) {
                dropped.push_back(field);
            }
        }
    }
    parent.ResetReading();
    if (!dropped.empty()) {
        std::string fields;
        for (const std::string& field : dropped) {
            fields += (fields.empty() ? "" : ", ") + Quoted(field);
        }
        note("layer " + Quoted(parent.GetName()) +
             ": written through its points, which keep each point's elevation and time and its "
             "name; its fields " +
             fields + " have no place there and are not written");
    }
    return names;
}

// Recodes the feature's text fields from the input's encoding to UTF-8.
void RecodeText(OGRFeature& feature, const std::string& encoding) {
    for (int i = 0; i < feature.GetFieldCount(); ++i) {
        if (!feature.IsFieldSetAndNotNull(i)) {
            continue;
        }
        const OGRFieldType type = feature.GetFieldDefnRef(i)->GetType();
        if (type == OFTString) {
            char* recoded = CPLRecode(feature.GetFieldAsString(i), encoding.c_str(), CPL_ENC_UTF8);
            feature.SetField(i, recoded);
            CPLFree(recoded);
        } else if (type == OFTStringList) {
            CPLStringList items;
            for (char** item = feature.GetFieldAsStringList(i); item != nullptr && *item != nullptr;
                 ++item) {
                char* recoded = CPLRecode(*item, encoding.c_str(), CPL_ENC_UTF8);
                items.AddString(recoded);
                CPLFree(recoded);
            }
            feature.SetField(i, items.List());
        }
    }
}

// One layer's translation: its state while its features go through.
class TLayerTranslator {
public:
    TLayerTranslator(const TTranslation& translation, const TLayerPlan& plan,
                     const TTargetLayer& made, TLayerRun& run)
        : m_t(translation), m_settings(*translation.Settings), m_plan(plan), m_made(made),
          m_run(run), m_layer(*plan.Source), m_name(m_layer.GetName()), m_out(*made.Layer) {
        m_table = plan.Converter == nullptr;
        m_keepIds = translation.IdsWritten && std::string(m_layer.GetFIDColumn()).size() > 0;
        if (plan.Parent != nullptr) {
            m_parentNames = ParentNames(*plan.Parent, translation.Note);
            m_parentKey = m_layer.GetLayerDefn()->GetFieldIndex(plan.ParentKey.c_str());
        }
        m_declaredCount =
            m_layer.TestCapability(OLCFastFeatureCount) != 0 ? m_layer.GetFeatureCount(FALSE) : -1;
        m_recode = !m_settings.InputEncoding.empty() && !translation.InputShapefile;
        if (made.OwnIndex && m_out.GetLayerDefn()->GetGeomFieldCount() > 0) {
            m_index.emplace(*translation.Written, m_out);
        }
    }

    std::int64_t Translate() {
        if (m_t.Transactions && m_t.Written->StartTransaction() != OGRERR_NONE) {
            throw ELayerError("cannot write " + Quoted(m_t.Output) + GdalReason());
        }
        m_layer.ResetReading();
        if (m_settings.Threads <= 1) {
            OnOneThread();
        } else {
            BesideAReadingThread();
        }
        if (m_stopped) {
            m_run.Interrupted = true;
            return m_delivered;
        }
        if (m_index) {
            m_index->Finish();
        }
        m_t.Messages->Reset();
        if (m_t.Transactions && m_t.Written->CommitTransaction() != OGRERR_NONE) {
            const std::optional<std::string> failure = m_t.Messages->TakeFailure();
            throw ELayerError("cannot write " + Quoted(m_t.Output) +
                              (failure ? ": " + *failure : GdalReason()));
        }
        Finish();
        return m_delivered;
    }

private:
    TFeatureBatch NewBatch() const {
        return TFeatureBatch(m_plan.Converter, m_made.DistanceField, m_index.has_value());
    }

    void OnOneThread() {
        for (bool more = true; more;) {
            TFeatureBatch batch = NewBatch();
            more = Read(batch, *m_t.Messages);
            batch.Convert();
            Deliver(batch);
        }
    }

    // Reading and converting on a thread of their own while this one writes: the input and the
    // output are separate datasets, each used by one thread.
    void BesideAReadingThread() {
        TBatchQueue queue;
        std::thread reader([&] {
            TGdalMessages readerMessages;
            try {
                for (bool more = true; more;) {
                    TFeatureBatch batch = NewBatch();
                    more = Read(batch, readerMessages);
                    batch.Convert();
                    if (!queue.Push(std::move(batch))) {
                        return; // the writer gave up
                    }
                }
                queue.Close();
            } catch (...) {
                queue.Fail(std::current_exception());
            }
            // Its handler leaves with the thread; what it gathered stays.
            m_t.Messages->TakeWarningsOf(readerMessages);
        });
        try {
            while (std::optional<TFeatureBatch> batch = queue.Pop()) {
                Deliver(*batch);
            }
        } catch (...) {
            queue.Abandon();
            reader.join();
            throw;
        }
        reader.join();
    }

    // A read failure of GDAL's, seen on the reading thread's messages, fails the run naming
    // where it came.
    void RefuseReadFailure(TGdalMessages& messages, const std::string& where) const {
        if (const std::optional<std::string> failure = messages.TakeFailure()) {
            throw ELayerError("cannot read " + Quoted(m_t.Input) + ", layer " + Quoted(m_name) +
                              ", " + where + ": " + *failure);
        }
    }

    // Fills next with the features read, each moved into the output's fields, until it is full;
    // false when the layer ended or a stop came (then m_stopped is true).
    bool Read(TFeatureBatch& next, TGdalMessages& messages) {
        while (!next.Full()) {
            if (m_settings.Stop != nullptr && m_settings.Stop->load() != 0) {
                m_stopped = true;
                return false;
            }
            messages.Reset();
            TFeature feature(m_layer.GetNextFeature());
            if (!feature) {
                RefuseReadFailure(messages, "after " + std::to_string(m_place) +
                                                (m_place == 1 ? " feature" : " features"));
                if (m_declaredCount >= 0 && m_place != m_declaredCount) {
                    throw ELayerError("cannot read " + Quoted(m_t.Input) + ", layer " +
                                      Quoted(m_name) + ": it holds " +
                                      std::to_string(m_declaredCount) + " features, and " +
                                      std::to_string(m_place) + " could be read");
                }
                return false;
            }
            ++m_place;
            std::string label = FeatureLabel(*feature, m_place);
            RefuseReadFailure(messages, label);
            TFeature copy = CopyOf(*feature, label);
            std::optional<std::string> refused =
                RefusedValue(*feature, *copy, m_made.FieldMap, m_t.DriverName);
            next.Add(std::move(copy), std::move(label), std::move(refused));
        }
        return true;
    }

    // The feature moved into the output's fields: its values (recoded), its route's or
    // track's name, its geometries uncopied (linearised, or made multi, as the output needs),
    // its style and id.
    TFeature CopyOf(OGRFeature& feature, const std::string& label) {
        if (m_recode) {
            RecodeText(feature, m_settings.InputEncoding);
        }
        TFeature copy(OGRFeature::CreateFeature(m_out.GetLayerDefn()));
        if (copy->SetFieldsFrom(&feature, m_made.FieldMap.data(), TRUE) != OGRERR_NONE) {
            throw ELayerError("layer " + Quoted(m_name) + ", " + label +
                              ": cannot copy its fields" + GdalReason());
        }
        if (m_parentKey >= 0 && m_made.ParentNameField >= 0) {
            const auto parentName = m_parentNames.find(feature.GetFieldAsInteger64(m_parentKey));
            if (parentName != m_parentNames.end()) {
                copy->SetField(m_made.ParentNameField, parentName->second.c_str());
            }
        }
        const int geometries = std::min(copy->GetGeomFieldCount(), feature.GetGeomFieldCount());
        for (int i = 0; i < geometries; ++i) {
            OGRGeometry* geometry = feature.StealGeometry(i);
            if (geometry != nullptr && !m_t.Curves && geometry->hasCurveGeometry()) {
                OGRGeometry* linear = geometry->getLinearGeometry();
                OGRGeometryFactory::destroyGeometry(geometry);
                geometry = linear;
                m_linearised = true;
            }
            if (geometry != nullptr && m_made.PromoteTo != wkbUnknown &&
                !OGR_GT_IsSubClassOf(geometry->getGeometryType(), wkbGeometryCollection)) {
                geometry = OGRGeometryFactory::forceTo(geometry, m_made.PromoteTo);
            }
            copy->SetGeomFieldDirectly(i, geometry);
        }
        copy->SetStyleString(feature.GetStyleString());
        copy->SetNativeData(feature.GetNativeData());
        copy->SetNativeMediaType(feature.GetNativeMediaType());
        if (m_keepIds) {
            copy->SetFID(feature.GetFID());
        }
        return copy;
    }

    void Deliver(TFeatureBatch& converted) {
        const auto size = static_cast<std::int64_t>(converted.Size());
        (m_table ? m_rows : m_run.Features) += size;
        const std::int64_t leftBefore = m_run.LeftOut;
        converted.Deliver(
            m_counts, m_outside,
            [this](OGRFeature& feature, const std::string& label, const OGREnvelope* envelope) {
                Write(feature, label, envelope);
            },
            [this](OGRFeature&, const std::string& label, const TMessage& why) {
                Refuse(label, why);
            });
        m_delivered += size - (m_run.LeftOut - leftBefore);
        if (m_settings.Progress) {
            m_settings.Progress(m_run.Features, m_t.Total);
        }
    }

    void Write(OGRFeature& feature, const std::string& label, const OGREnvelope* envelope) {
        m_t.Messages->Reset();
        // The id asked for: GDAL 3.6's GeoPackage writer hands back OGRNullFID after writing a
        // feature with id 0. Asked for with ids kept, OGRNullFID is the input's id -1.
        const GIntBig asked = feature.GetFID();
        const OGRErr result = m_out.CreateFeature(&feature);
        const std::optional<std::string> failure = m_t.Messages->TakeFailure();
        if (result != OGRERR_NONE || failure) {
            throw ELayerError("cannot write layer " + Quoted(m_name) + ", " + label + " to " +
                              Quoted(m_t.Output) + (failure ? ": " + *failure : GdalReason()));
        }
        GIntBig id = asked != OGRNullFID ? asked : feature.GetFID();
        if (m_keepIds && asked == OGRNullFID) {
            if (m_t.DriverName == "GPKG") {
                // OGR cannot ask for id -1: the row got the next free id, put right at once.
                SetGeoPackageFeatureId(*m_t.Written, m_out, feature.GetFID(), OGRNullFID);
                id = OGRNullFID;
            } else {
                ++m_renumbered;
            }
        }
        if (m_index && envelope != nullptr) {
            m_index->Add(id, *envelope);
        }
    }

    void Refuse(const std::string& label, const TMessage& why) {
        // The label is "feature 7": its id, the rest the message's own words.
        constexpr std::string_view Feature = "feature ";
        const std::string id = label.starts_with(Feature) ? label.substr(Feature.size()) : label;
        const TMessage message(TMessageCode::FeatureLeftOut, {m_name, id}, {why});
        if (!m_settings.KeepGoing) {
            throw ELayerError(message);
        }
        ++m_run.LeftOut;
        if (m_settings.Message) {
            m_settings.Message(message);
        }
    }

    // What the layer leaves to say: curves linearised, ids not kept, GDAL's warnings; and its
    // report.
    void Finish() {
        const auto note = [this](const TMessage& text) {
            if (m_t.Note) {
                m_t.Note(text);
            }
        };
        if (m_linearised) {
            note(TMessage(TMessageCode::LayerCurvesLinearised, {m_name, m_t.DriverName}));
        }
        if (m_renumbered > 0) {
            note(
                TMessage(TMessageCode::LayerIdsRenumbered, {std::to_string(m_renumbered), m_name}));
        }
        std::vector<TReportLine> lines =
            m_table ? std::vector<TReportLine>{{0, TMessage(TMessageCode::TableRowsCopied,
                                                            {std::to_string(m_rows), m_name})}}
                    : LayerReport(m_name, m_counts, m_outside, *m_plan.Converter);
        for (const std::string& warning : m_t.Messages->TakeWarnings()) {
            note(TMessage(TMessageCode::LayerGdalWarns, {m_name, warning}));
            lines.push_back({1, TMessage(TMessageCode::GdalWarns, {warning})});
        }
        m_run.Report += ReportText(lines);
        m_run.ReportLines.insert(m_run.ReportLines.end(), std::make_move_iterator(lines.begin()),
                                 std::make_move_iterator(lines.end()));
    }

    const TTranslation& m_t;
    const TLayerSettings& m_settings;
    const TLayerPlan& m_plan;
    const TTargetLayer& m_made;
    TLayerRun& m_run;
    OGRLayer& m_layer;
    std::string m_name;
    OGRLayer& m_out;
    bool m_table = false;
    bool m_keepIds = false;
    bool m_recode = false;
    std::map<GIntBig, std::string> m_parentNames;
    int m_parentKey = -1;
    GIntBig m_declaredCount = -1;
    std::optional<TGeoPackageIndex> m_index;
    TVertexCounts m_counts;
    TVertexCounts m_outside;
    std::int64_t m_place = 0;     // features read
    std::int64_t m_rows = 0;      // a table's rows delivered
    std::int64_t m_delivered = 0; // features and rows written
    std::int64_t m_renumbered = 0;
    std::atomic<bool> m_linearised = false;
    bool m_stopped = false; // set by the reading thread, read after it ended
};

} // namespace

std::int64_t TranslateLayer(const TTranslation& translation, const TLayerPlan& plan,
                            const TTargetLayer& made, TLayerRun& run) {
    return TLayerTranslator(translation, plan, made, run).Translate();
}

} // namespace geodatum
