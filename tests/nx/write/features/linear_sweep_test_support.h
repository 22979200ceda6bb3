// A stand-in part for the linear sweep writer's tests: prism primitives over square profiles of
// lines or straight pcurves, NX blocks as the other operand's bodies with ZID faces placed on
// their faces, the converter's double for the B-rep route, and what a write gave (status,
// objects, messages, the operation's code afterwards).
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/csg_records.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/features/sweeps.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/bodies/converter_test_support.h"

namespace linear_sweep_test {

using driver_test::has;
using driver_test::occurrences;

enum class Curves { lines, pcurves };

// A prism's record fields as a test gives them; texts null for the value printed.
struct Prism {
    std::vector<std::vector<int>> solids; // curve ids per contour solid (one domain each)
    Vec3 direction{0, 0, 1};
    double start = 0, end = 10;
    const char* start_exp = nullptr;
    const char* end_exp = nullptr;
    double taper = 0;
    const char* taper_exp = nullptr;
    int limit_type = 1;
    // The limit planes; by default square to z through the ends of the lengths (the converter
    // puts the caps of a sweep by lengths on them).
    bool planes_given = false;
    Plane_Frame start_plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    Plane_Frame end_plane{{0, 0, 10}, {1, 0, 0}, {0, 1, 0}};
    std::vector<int> faces; // limit elements
    Plane_Frame contour_plane{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
};

struct Written {
    int status = -99;
    std::vector<tag_t> objects;
    std::string log;
    int operation = -1; // the operation's code after the write
};

class Linear_Sweep_Test : public converter_test::Converter_Test {
protected:
    void SetUp() override
    {
        Converter_Test::SetUp();
        reset_ps_attribute_types();
        // The converter's double builds the prism for the B-rep route.
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        read_converter_environment();
        ASSERT_EQ(UF_PART_new(path("sweep.prt").c_str(), UF_PART_METRIC, &part_), 0);
        profile_sketch_names = Profile_Sketch_Names{};
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        for (uf_list_p_t& list : record_.body_lists)
            if (list != nullptr) UF_MODL_delete_list(&list);
        profile_sketch_names = Profile_Sketch_Names{};
        if (nx_started()) nx_clear_faults();
        Converter_Test::TearDown();
    }

    int add_line(const Vec3& a, const Vec3& b)
    {
        const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        return add(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END));
    }
    // A straight degree-1 pcurve from a to b (the contour mending makes it a line).
    int add_pcurve(const Vec3& a, const Vec3& b)
    {
        const double poles[8] = {a.x, a.y, a.z, 1, b.x, b.y, b.z, 1};
        const double knots[2] = {0, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 0};
        return add(GCO_PCURVE, create_pcurve(GCO_PCURVE_NURBS, 1, 2, poles, knots, origin, 0,
                                             extents, 0, 0, 0, 0, 0));
    }
    // The square of the side from the corner (x, y) in the plane z, anticlockwise about +z.
    std::vector<int> square(double x, double y, double side, double z = 0,
                            Curves kind = Curves::lines)
    {
        const Vec3 c[4] = {{x, y, z}, {x + side, y, z}, {x + side, y + side, z}, {x, y + side, z}};
        std::vector<int> ids;
        for (int i = 0; i < 4; ++i)
            ids.push_back(kind == Curves::lines ? add_line(c[i], c[(i + 1) % 4])
                                                : add_pcurve(c[i], c[(i + 1) % 4]));
        return ids;
    }

    // A square face of the side about the centre on the plane square to the axis (0 x, 1 y,
    // 2 z) through it, on a plane surface; the face's id.
    int add_face(const Vec3& centre, int axis, double side)
    {
        const int u_axis = (axis + 1) % 3, v_axis = (axis + 2) % 3;
        double o[3] = {0, 0, 0}, u[3] = {0, 0, 0}, v[3] = {0, 0, 0}, n[3] = {0, 0, 0};
        o[axis] = centre[axis];
        u[u_axis] = 1;
        v[v_axis] = 1;
        n[axis] = 1;
        const int surface =
            add(GCO_PLANE, create_plane(GCO_PLANE_FULL, n[0], n[1], n[2], centre[axis], o, u, v));
        const double h = side / 2;
        Vec3 c[4] = {centre, centre, centre, centre};
        const double du[4] = {-h, h, h, -h}, dv[4] = {-h, -h, h, h};
        for (int i = 0; i < 4; ++i) {
            c[i][u_axis] += du[i];
            c[i][v_axis] += dv[i];
        }
        GCO_Face* f = create_face(GCO_FACE_FULL, -1, surface, 1, 4, 1);
        f->nedges[0] = 4;
        for (int i = 0; i < 4; ++i) {
            const int faces[2] = {-1, -1}, vertices[2] = {-1, -1};
            const int line = add_line(c[i], c[(i + 1) % 4]);
            f->edgeptr[i] = add(GCO_EDGE, create_edge(GCO_EDGE_FULL, line, 0, faces, vertices));
            f->direction[i] = 1;
        }
        return add(GCO_FACE, f);
    }

    int add_prism(const Prism& p)
    {
        std::vector<GCO_Cont_Sol*> sols;
        for (const std::vector<int>& ids : p.solids) {
            const int32_t counts[1] = {static_cast<int32_t>(ids.size())};
            std::vector<int32_t> curve_ids(ids.begin(), ids.end());
            GCO_Cont_Def* one = build_cont_def(1, counts, curve_ids.data(), 1, &p.contour_plane);
            sols.push_back(one->sols[0]);
            one->sols[0] = nullptr;
            one->num_sols = 0;
            free_cont_def(&one);
        }
        GCO_Cont_Def* contour = create_cont_def(GCO_FEATURE_FULL, static_cast<int>(sols.size()),
                                                sols.data(), &p.contour_plane);
        for (GCO_Cont_Sol*& sol : sols) free_cont_sol(&sol);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        std::vector<int32_t> faces(p.faces.begin(), p.faces.end()), flags(p.faces.size(), 0);
        fi->num_faces = static_cast<int32_t>(faces.size());
        if (!faces.empty()) {
            fi->face_ids = static_cast<int32_t*>(std::malloc(faces.size() * sizeof(int32_t)));
            fi->face_flags = static_cast<int32_t*>(std::calloc(faces.size(), sizeof(int32_t)));
            for (size_t i = 0; i < faces.size(); ++i) fi->face_ids[i] = faces[i];
        }
        char t1[32], t2[32], t3[32];
        Plane_Frame planes[2] = {p.start_plane, p.end_plane};
        if (!p.planes_given) {
            planes[0].origin = Vec3{0, 0, p.start * p.direction.z};
            planes[1].origin = Vec3{0, 0, p.end * p.direction.z};
        }
        const Plswp_Limits limits{p.limit_type, value(p.start, p.start_exp, t1),
                                  value(p.end, p.end_exp, t2), &planes[0], &planes[1]};
        GCO_Plswp* r = create_plswp(GCO_FEATURE_FULL, fi, contour, &p.direction, &limits,
                                    Feature_Value{0.0, "0.0"}, Feature_Value{0.0, "0.0"},
                                    value(p.taper, p.taper_exp, t3));
        free_feature_info(&fi);
        free_cont_def(&contour);
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, PSOL_PRISM);
        psol->prim.record = r;
        return add(GCO_PSOL, psol);
    }

    GCO_Plswp* plswp(int id) { return static_cast<GCO_Psol*>(slot(id).entity)->prim.plswp; }
    GCO_Data& slot(int id) { return block_.gco_data[id]; }

    // An NX block (a solid body) of the sides from the corner.
    static tag_t nx_block(const Vec3& corner, double dx, double dy, double dz)
    {
        double c[3] = {corner.x, corner.y, corner.z};
        char texts[3][32];
        const double sides[3] = {dx, dy, dz};
        char* lengths[3];
        for (int i = 0; i < 3; ++i) {
            std::snprintf(texts[i], sizeof texts[i], "%.16g", sides[i]);
            lengths[i] = texts[i];
        }
        tag_t feature = NULL_TAG, body = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, c, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }
    // The bodies as the body list of the operand other than the prism's.
    void other_bodies(const std::vector<tag_t>& bodies, int prism_operand = 1)
    {
        uf_list_p_t& list = record_.body_lists[1 - prism_operand];
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t b : bodies) ASSERT_EQ(UF_MODL_put_list_item(list, b), 0);
    }

    Written write(int id, int operation = CSG_NULL, int operand = 1)
    {
        record_.operation = operation;
        record_.operands[operand] = id;
        Written w;
        int count = -1;
        tag_t* tags = nullptr;
        int entity_count = block_.num_ents;
        const std::size_t held = nx_allocated_count();
        w.log = messages([&] {
            w.status = wr_linear_sweep_ug(block_.gco_data, &entity_count, id, &record_, operand,
                                          &count, &tags);
        });
        EXPECT_EQ(entity_count, block_.num_ents);
        EXPECT_EQ(nx_allocated_count(), held) << "what NX handed out is given back";
        for (int i = 0; i < count; ++i) w.objects.push_back(tags[i]);
        EXPECT_TRUE(count == 0 || tags != nullptr);
        std::free(tags);
        w.operation = record_.operation;
        return w;
    }

    // Live objects of the part of the type (solid bodies only for UF_solid_type).
    std::vector<tag_t> objects_of(int type)
    {
        std::vector<tag_t> found;
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &object) == 0 && object != NULL_TAG) {
            int t = 0, subtype = 0;
            if (UF_OBJ_ask_type_and_subtype(object, &t, &subtype) == 0 &&
                (type != UF_solid_type || subtype == UF_solid_body_subtype))
                found.push_back(object);
        }
        return found;
    }

    // The volume (mm^3) of a body, or of a feature's body.
    static double volume_of(tag_t object)
    {
        tag_t body = object;
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(object, &type, &subtype), 0);
        if (type == UF_feature_type) {
            EXPECT_EQ(UF_MODL_ask_feat_body(object, &body), 0);
        }
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[11] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        return props[NX_MASS_VOLUME] * 1e9;
    }

    static std::string name_of(tag_t object)
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "";
        UF_OBJ_ask_name(object, name);
        return name;
    }

    // The journal lines of the call, in order.
    static std::vector<std::string> calls_of(const std::string& call)
    {
        std::vector<std::string> lines;
        for (const std::string& line : converter_test::lines_of(nx_journal_text()))
            if (line.find(call + "(") != std::string::npos) lines.push_back(line);
        return lines;
    }

    Csg_Operation_Record record_;
    tag_t part_ = NULL_TAG;

private:
    static Feature_Value value(double v, const char* exp, char* buffer)
    {
        if (exp != nullptr) return Feature_Value{v, exp};
        std::snprintf(buffer, 32, "%.16g", v);
        return Feature_Value{v, buffer};
    }
};

} // namespace linear_sweep_test
