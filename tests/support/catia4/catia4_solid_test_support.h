// Fixtures of the B-rep reader tests: planar faces built into a model (a
// plane, the lines of their edges shared between faces, the edges chained to
// their lines and to the edges of other faces on the same line), a block and
// an entity map for the readers called one by one, and lookups of what they
// made.
#pragma once

#include <array>
#include <cmath>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "catia4/read/model/reader_state.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_attributes.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/attributes.h"
#include "gco/store/curve_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/face_prep/facet_settings.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

using Uv = std::array<double, 2>;
using Point3 = std::array<double, 3>;

// A plane frame: origin and unit vectors.
struct Frame {
    Point3 o, u, v;
    Point3 at(const Uv& p) const
    {
        return {o[0] + p[0] * u[0] + p[1] * v[0], o[1] + p[0] * u[1] + p[1] * v[1],
                o[2] + p[0] * u[2] + p[1] * v[2]};
    }
};

// The six faces of the unit cube, each frame's u x v pointing outwards.
inline std::vector<Frame> unit_cube_frames()
{
    return {
        {{0, 0, 0}, {0, 1, 0}, {1, 0, 0}}, // z = 0
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}}, // z = 1
        {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, // y = 0
        {{0, 1, 0}, {0, 0, 1}, {1, 0, 0}}, // y = 1
        {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}}, // x = 0
        {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, // x = 1
    };
}

inline const std::vector<Uv> unit_square = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};

// Planar faces of a model: every edge a straight (u,v) segment; edges whose
// 3D ends meet the same two points share one line element.
struct Brep_Model {
    Catia4Builder& b;
    std::map<std::pair<Point3, Point3>, uint32_t> lines;
    std::map<uint32_t, uint32_t> last_edge_on; // line -> the last edge chained to it
    std::vector<uint32_t> edges;               // every edge made, in order

    explicit Brep_Model(Catia4Builder& builder) : b(builder) {}

    static Point3 rounded(const Point3& p)
    {
        return {std::round(p[0] * 1e6) / 1e6, std::round(p[1] * 1e6) / 1e6,
                std::round(p[2] * 1e6) / 1e6};
    }

    uint32_t line_of(const Point3& A, const Point3& B)
    {
        const Point3 a = rounded(A), c = rounded(B);
        const std::pair<Point3, Point3> key = a < c ? std::make_pair(a, c) : std::make_pair(c, a);
        auto it = lines.find(key);
        if (it != lines.end()) return it->second;
        const uint32_t line = catia4_add_line(b, A.data(), B.data());
        lines[key] = line;
        return line;
    }

    // An edge from p to q in (u,v); with a curve it is chained to the line of
    // its 3D ends (through the edges already on it).
    uint32_t edge(const Frame& f, const Uv& p, const Uv& q, bool with_curve = true)
    {
        Catia4EdgeSegment s;
        s.u = {p[0], q[0] - p[0]};
        s.v = {p[1], q[1] - p[1]};
        uint32_t next = 0;
        uint32_t line = 0;
        if (with_curve) {
            line = line_of(f.at(p), f.at(q));
            auto it = last_edge_on.find(line);
            next = it == last_edge_on.end() ? line : it->second;
        }
        const uint32_t e = catia4_add_edge(b, {s}, next);
        if (with_curve) last_edge_on[line] = e;
        edges.push_back(e);
        return e;
    }

    uint32_t plane(const Frame& f)
    {
        return catia4_add_plane(b, f.o.data(), f.u.data(), f.v.data());
    }

    // A face of loops of (u,v) polygons on a new plane of the frame.
    uint32_t face(const Frame& f, const std::vector<std::vector<Uv>>& loops,
                  const Catia4Entry& entry = Catia4Entry{})
    {
        const uint32_t s = plane(f);
        std::vector<std::vector<uint32_t>> ids;
        for (const std::vector<Uv>& loop : loops) {
            ids.emplace_back();
            for (size_t k = 0; k < loop.size(); ++k)
                ids.back().push_back(edge(f, loop[k], loop[(k + 1) % loop.size()]));
        }
        return catia4_add_face(b, s, ids, entry);
    }
};

// The faces of a cube of side `size` at `at`.
inline std::vector<uint32_t> cube_faces(Brep_Model& m, double size = 1, Point3 at = {0, 0, 0})
{
    std::vector<uint32_t> faces;
    for (Frame f : unit_cube_frames()) {
        for (int c = 0; c < 3; ++c) f.o[c] = at[c] + size * f.o[c];
        std::vector<Uv> square;
        for (const Uv& p : unit_square) square.push_back({size * p[0], size * p[1]});
        faces.push_back(m.face(f, {square}));
    }
    return faces;
}

// The readers called one by one: a loaded model, a block with slot 0 used
// and an entity map over the model's elements.
class Catia4SolidTest : public Catia4DriverTest {
protected:
    std::vector<int> map;

    void SetUp() override
    {
        Catia4DriverTest::SetUp();
        reset_catia4_solid_settings();
    }

    void TearDown() override
    {
        reset_catia4_solid_settings();
        Catia4DriverTest::TearDown();
    }

    // Loads the model and makes the block and the map.
    void load(Catia4Builder& b)
    {
        ASSERT_EQ(load_single(b), 0);
        free_gco_block(&block);
        block = GCO_Block{};
        ASSERT_EQ(expand_gco_block(&block, 4), 0);
        block.num_ents = 1;
        const int M = static_cast<int>(b.next_data);
        map.assign(static_cast<size_t>(M) + 1, -1);
        map[0] = -M;
        reader_state_v4.item_start = 1;
    }

    GCO_Data& slot(int id) { return block.gco_data[id]; }
    int type_at(int id) const
    {
        const GCO_Data& s = block.gco_data[id];
        return s.header ? s.header->entity_type : -1;
    }
    char usage_at(int id) const
    {
        const GCO_Data& s = block.gco_data[id];
        return s.header ? s.header->usage : 0;
    }
    template <typename T>
    T* record(int id)
    {
        return static_cast<T*>(block.gco_data[id].entity);
    }
    // The types of the slots from..to-1.
    std::vector<int> types(int from, int to) const
    {
        std::vector<int> t;
        for (int i = from; i < to; ++i) t.push_back(type_at(i));
        return t;
    }
    int count_of_type(int type) const
    {
        int n = 0;
        for (int i = 0; i < block.max_ents; ++i)
            if (type_at(i) == type && block.gco_data[i].entity) ++n;
        return n;
    }
    std::string text_at(int id, int code)
    {
        char* t = get_text_attribute(block.gco_data, id, code);
        const std::string text = t ? t : "<none>";
        std::free(t);
        return text;
    }
    bool has_attribute(int id, int code)
    {
        int row = 0;
        return find_attribute(block.gco_data, id, code, &row) == 0;
    }
    std::vector<int> int_values(int id, int code)
    {
        int row = 0;
        if (find_attribute(block.gco_data, id, code, &row) != 0) return {};
        int32_t out[32];
        int n = 32;
        get_int_attribute_values(block.gco_data, id, row, &n, out);
        return std::vector<int>(out, out + n);
    }
    std::vector<double> double_values(int id, int code)
    {
        int row = 0;
        if (find_attribute(block.gco_data, id, code, &row) != 0) return {};
        double out[32];
        int n = 32;
        get_double_attribute_values(block.gco_data, id, row, &n, out);
        return std::vector<double>(out, out + n);
    }
    // The face slot read from model element `element`; -1 when there is none.
    int face_slot_of(uint32_t element) const
    {
        for (int id = 0; id < block.num_ents; ++id)
            if (type_at(id) == GCO_FACE && block.gco_data[id].he_id == static_cast<int>(element))
                return id;
        return -1;
    }
    // The values (x, y, z, u, v) of every FACET_POINT row of slot id.
    std::vector<std::vector<double>> facet_point_rows(int id) const
    {
        std::vector<std::vector<double>> rows;
        const GCO_Attributes* list = block.gco_data[id].attributes;
        for (int r = 0; list && r < list->count; ++r) {
            const GCO_Attribute& row = list->rows[r];
            if (row.code != GCO_ATTR_FACET_POINT_CODE || row.nvalues != GCO_FACET_POINT_VALUES)
                continue;
            rows.emplace_back();
            for (int k = 0; k < row.nvalues; ++k) rows.back().push_back(row.values[k].d);
        }
        return rows;
    }
    // The number of check points of face id, each expected on the square
    // [0, size]^2 of frame f at the (u, v) stored with it.
    size_t check_points_on_square(int id, const Frame& f, double size) const
    {
        if (id < 0) return 0;
        const std::vector<std::vector<double>> rows = facet_point_rows(id);
        for (const std::vector<double>& row : rows) {
            const Point3 at = f.at({row[3], row[4]});
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(row[c], at[c], 1e-9) << id;
            for (int k : {3, 4}) {
                EXPECT_GE(row[k], 0.0) << id;
                EXPECT_LE(row[k], size) << id;
            }
        }
        return rows.size();
    }
};

// The surface check on, its facet tolerance unset, while the guard lives.
struct Surface_Check_On {
    Surface_Check_On()
    {
        surf_check = 1;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
    }
    ~Surface_Check_On()
    {
        surf_check = 0;
        surf_facet_tol = KVN_FACET_TOL_UNSET;
    }
};
