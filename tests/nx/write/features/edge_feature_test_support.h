// A fresh stand-in part for the blend and chamfer tests: a cube body made by NX, ZID parent edges
// on its edges (lines with shared vertices, so that ribbons chain), fillet, variable fillet and
// chamfer primitives on them, planar reference faces, and the run of a creator with its messages
// and the NX journal it left.
#pragma once

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/form_features.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_refsets.h"
#include "runtime/solid_summary.h"
#include "tests/nx/write/features/analytic_primitives_test_support.h"

namespace edge_feature_test {

using creators_test::has;
using creators_test::occurrences;

// What a creator did: its result, feature, counters, messages and the NX calls it made.
struct Creator_Run {
    int status = 0;
    tag_t feature = NULL_TAG;
    // Filled by the creator through a pointer. It starts fresh for each run, so its counters are
    // those of one call.
    Csg_Outcome summary;
    std::string log;
    std::string journal;
};

using Creator = int (*)(GCO_Data*, int, int, int, const tag_t*, Csg_Outcome*, tag_t*);

// The helpers build a primitive from the bottom up: zid_edge and plane_face give slot ids, fillet,
// variable_fillet and chamfer gather them into a primitive slot, and run hands that slot with the
// NX bodies to a creator.
class Edge_Feature_Test : public creators_test::Creators_Test {
protected:
    void SetUp() override
    {
        Creators_Test::SetUp();
        nx_write_settings.feat_diags = 0;
    }
    void TearDown() override
    {
        // Faults left by a test are cleared before the base class tears down, so that its own NX
        // calls are not refused.
        nx_clear_faults();
        nx_write_settings.feat_diags = 0;
        Creators_Test::TearDown();
    }

    // The cube [0, size]^3 as a new NX body.
    tag_t cube(double size = 100)
    {
        // NX takes the lengths as expression text, so 100 is passed as "100.000000". The string
        // has to outlive the call, since the three pointers refer to its buffer.
        const std::string s = std::to_string(size);
        char* lengths[3] = {const_cast<char*>(s.c_str()), const_cast<char*>(s.c_str()),
                            const_cast<char*>(s.c_str())};
        double corner[3] = {0, 0, 0};
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    int vertex_at(const Vec3& p)
    {
        // Returns the slot already made for a point within 1e-9, so edges that meet get the same
        // vertex id. For example, edges BOTTOM[0] to BOTTOM[1] and BOTTOM[1] to BOTTOM[2] share
        // the vertex at (100, 0, 0), and a ribbon can chain through it.
        for (const auto& [at, id] : vertices_)
            if (distance3(at, p) < 1e-9) return id;
        const double org[3] = {p.x, p.y, p.z};
        const int id = add(GCO_VERTEX, create_vertex(GCO_VERTEX_FULL, org, 0, 0, nullptr));
        vertices_.push_back({p, id});
        return id;
    }

    // A ZID edge on the line from a to b, with its two vertices.
    int zid_edge(const Vec3& a, const Vec3& b)
    {
        const int curve = add_line(a.x, a.y, a.z, b.x, b.y, b.z);
        // The order of the vertices follows the line, a first and then b, which fixes the edge's
        // direction. Both face ids are -1, as the edge belongs to no face.
        const int faces[2] = {-1, -1}, verts[2] = {vertex_at(a), vertex_at(b)};
        return add(GCO_EDGE, create_edge(GCO_EDGE_FULL, curve, 0, faces, verts));
    }

    // A face slot on the plane through point with the unit normal.
    int plane_face(const Vec3& point, const Vec3& normal)
    {
        // Turning the normal by 90 degrees in the xy plane gives a direction in the face, but for
        // a normal along z that would be the zero vector, so x is used there. Normal (1, 0, 0)
        // gives u = (0, 1, 0) and v = (0, 0, 1); normal (0, 0, 1) gives u = (1, 0, 0) and v = (0,
        // 1, 0).
        Vec3 u = std::fabs(normal.z) < 0.9 ? Vec3{-normal.y, normal.x, 0} : Vec3{1, 0, 0};
        const double len = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
        u = {u.x / len, u.y / len, u.z / len};
        const Vec3 v = {normal.y * u.z - normal.z * u.y, normal.z * u.x - normal.x * u.z,
                        normal.x * u.y - normal.y * u.x};
        const double o[3] = {point.x, point.y, point.z}, uu[3] = {u.x, u.y, u.z},
                     vv[3] = {v.x, v.y, v.z};
        // The plane's signed distance from the origin along its normal: the point (0, 0, 100)
        // gives 100 with normal (0, 0, 1) and -100 with (0, 0, -1).
        const double d = normal.x * point.x + normal.y * point.y + normal.z * point.z;
        const int plane = add(
            GCO_PLANE, create_plane(GCO_PLANE_FULL, normal.x, normal.y, normal.z, d, o, uu, vv));
        return add(GCO_FACE, create_face(GCO_FACE_FULL, -1, plane, 1, 0, 1));
    }

    // The caller owns the result and gives it back with free_feature_info.
    static GCO_Feature_Info* info_of(const std::vector<int>& edges,
                                     const std::vector<int>& faces = {})
    {
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        fi->num_edges = static_cast<int32_t>(edges.size());
        // One element more than needed, so that an empty list still asks for a block of non-zero
        // size.
        fi->edge_ids = static_cast<int32_t*>(std::calloc(edges.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < edges.size(); ++i) fi->edge_ids[i] = edges[i];
        fi->num_faces = static_cast<int32_t>(faces.size());
        fi->face_ids = static_cast<int32_t*>(std::calloc(faces.size() + 1, sizeof(int32_t)));
        fi->face_flags = static_cast<int32_t*>(std::calloc(faces.size() + 1, sizeof(int32_t)));
        for (size_t i = 0; i < faces.size(); ++i) fi->face_ids[i] = faces[i];
        return fi;
    }

    // The record is stored untyped, so kind must match the record's real type: code such as pchmf
    // reads it back through a typed member.
    int psol(int kind, void* record)
    {
        GCO_Psol* p = create_psol(GCO_FEATURE_FULL, kind);
        p->prim.record = record;
        return add(GCO_PSOL, p);
    }

    int fillet(const std::vector<int>& edges, double radius, const char* text)
    {
        GCO_Feature_Info* fi = info_of(edges);
        const int id = psol(PSOL_FILLET, create_pfill(GCO_FEATURE_FULL, fi, {radius, text}));
        free_feature_info(&fi);
        return id;
    }

    struct Fillet_Edge {
        int kind = 1;
        // Each pair is one point along the edge, with the radius first and the parameter second.
        std::vector<std::pair<double, double>> points; // radius, t
        const char* first_text = "1";
        const char* second_text = "1";
        // When null, the text is made from the radius, so 2.5 becomes "2.500000". Setting it gives
        // all points of the edge the same text, which may differ from their numeric radius.
        const char* radius_text = nullptr; // each point's radius text (null: the value)
    };
    int variable_fillet(const std::vector<int>& edges, const std::vector<Fillet_Edge>& records,
                        const int32_t flags[PVFLL_BLEND_FLAGS] = nullptr, double tolerance = 0.01)
    {
        // The parts are built from the inside out, points, then edges, then the fillet, and each
        // level is freed only after the one that takes it has been created.
        std::vector<GCO_Fillet_Edge*> made;
        for (const Fillet_Edge& r : records) {
            std::vector<GCO_Fillet_Point*> points;
            for (const auto& [radius, t] : r.points) {
                const std::string text = std::to_string(radius);
                points.push_back(create_fillet_point(
                    GCO_FEATURE_FULL, radius,
                    r.radius_text != nullptr ? r.radius_text : text.c_str(), t, 0, 0.0));
            }
            made.push_back(create_fillet_edge(GCO_FEATURE_FULL, r.kind, 0, 0, {1, r.first_text},
                                              {1, r.second_text}, static_cast<int>(points.size()),
                                              points.data()));
            for (GCO_Fillet_Point*& p : points) free_fillet_point(&p);
        }
        GCO_Feature_Info* fi = info_of(edges);
        // A null flags argument stands for all blend flags being 0.
        const int32_t none[PVFLL_BLEND_FLAGS] = {};
        const int id = psol(PSOL_VAR_FILLET,
                            create_pvfll(GCO_FEATURE_FULL, fi, flags != nullptr ? flags : none,
                                         tolerance, static_cast<int>(made.size()), made.data()));
        free_feature_info(&fi);
        for (GCO_Fillet_Edge*& e : made) free_fillet_edge(&e);
        return id;
    }

    int chamfer(int type, Feature_Value offset1, Feature_Value offset2, Feature_Value angle,
                const std::vector<int>& edges, const std::vector<int>& faces = {})
    {
        GCO_Feature_Info* fi = info_of(edges, faces);
        const int id =
            psol(PSOL_CHAMFER, create_pchmf(GCO_FEATURE_FULL, fi, type, offset1, offset2, angle));
        free_feature_info(&fi);
        return id;
    }

    // Gives the record inside the slot, not a copy, so a test can change it before a run. The id
    // must be one returned by chamfer.
    GCO_Pchmf* pchmf(int id) { return static_cast<GCO_Psol*>(slot(id).entity)->prim.pchmf; }

    Creator_Run run(Creator creator, int prim, const std::vector<tag_t>& bodies)
    {
        Creator_Run r;
        // Cleared just before the call, so the journal returned holds the creator's NX calls
        // without those that built the bodies.
        nx_journal_clear();
        r.log = messages([&] {
            r.status = creator(slots(), block_.num_ents, prim, static_cast<int>(bodies.size()),
                               bodies.data(), &r.summary, &r.feature);
        });
        r.journal = nx_journal_text();
        return r;
    }

    // The journal lines of the call, in order.
    static std::vector<std::string> calls(const std::string& journal, const std::string& name)
    {
        std::vector<std::string> out;
        // The bracket ends the name, so asking for UF_MODL_create_block does not also find
        // UF_MODL_create_block1. Each entry runs from the name to the end of its line, without the
        // line break.
        const std::string key = name + "(";
        for (size_t at = journal.find(key); at != std::string::npos;
             at = journal.find(key, at + 1)) {
            out.push_back(journal.substr(at, journal.find('\n', at) - at));
        }
        return out;
    }

    // Position and slot id of each vertex made so far, filled and searched by vertex_at.
    std::vector<std::pair<Vec3, int>> vertices_;
};

// The cube's edges used by the tests: the four vertical edges and the top square.
inline const Vec3 BOTTOM[4] = {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}};
// TOP[i] lies straight above BOTTOM[i]. The points fit the default size of cube(), so a cube of
// another size needs its own points.
inline const Vec3 TOP[4] = {{0, 0, 100}, {100, 0, 100}, {100, 100, 100}, {0, 100, 100}};

} // namespace edge_feature_test
