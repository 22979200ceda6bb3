// A stand-in part for the tests of the swept primitive creators, in the cube model of the
// converter's double (so that a primitive that falls back to the solid writer gets its B-rep
// body), with builders of line strings, contours, rotational sweeps and pipes, and the measures
// the tests compare with hand-computed values.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/contours.h"
#include "gco/store/curve_records.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_header.h"
#include "gco/store/records.h"
#include "gco/store/tables/create_modes.h"
#include "nx/write/features/csg_features.h"
#include "nx/write/features/primitives.h"
#include "nx/write/features/profile_sketch.h"
#include "nx/write/settings/nx_write_settings.h"
#include "parasolid/bridge/topology/ps_attributes.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "tests/nx/write/bodies/converter_test_support.h"
#include "tests/support/breps/closed_breps.h"

namespace sweep_test {

using driver_test::has;
using driver_test::occurrences;

// acos(-1) gives pi to double precision, so the header needs no M_PI, which standard C++ does not
// define.
const double kPi = std::acos(-1.0);

// An open chain: n points stand for n - 1 segments. A closed outline has to repeat its first point
// at the end, as rectangle() does.
struct Polyline {
    std::vector<Vec3> points;
};

// Test bodies build records in the block of cube_ through the add_ methods, which return gco ids,
// run a creator on them, then look at the NX objects in part_ through objects(), features_of() and
// the measures. Ids stay valid when the block grows; pointers into it may not.
class Sweep_Test : public converter_test::Converter_Test {
protected:
    void SetUp() override
    {
        Converter_Test::SetUp();
        reset_ps_attribute_types();
        // Has to come before read_converter_environment(), which would otherwise read the
        // environment without this value. The final 1 overwrites a value already set.
        setenv("KWC_LOAD_LIB", QUILLON_BINARY_DIR "/tools/doubles", 1);
        read_converter_environment();
        ASSERT_EQ(closed_breps::build_cube(10.0, &cube_), 0);
        cube_.rec<GCO_Brep>(cube_.solid_id)->complet = 0;
        ASSERT_EQ(UF_PART_new(path("sweep.prt").c_str(), UF_PART_METRIC, &part_), 0);
        // This global outlives a test, so names left by an earlier one are dropped here.
        profile_sketch_names = Profile_Sketch_Names{};
        run_status.write_status = 0;
    }
    void TearDown() override
    {
        // Lists a test never filled are null and skipped. This runs before the base class's
        // TearDown, while the fixture's NX state is still in place.
        for (uf_list_p_t& list : record_.feature_lists)
            if (list != nullptr) UF_MODL_delete_list(&list);
        if (nx_started()) nx_clear_faults();
        // SetUp does not touch this flag, so a test that turns the traces on relies on this line
        // to keep them out of the next one.
        nx_write_settings.feat_diags = 0;
        run_status.write_status = 0;
        Converter_Test::TearDown();
        reset_ps_attribute_types();
    }

    GCO_Block& block() { return cube_.block; }

    // Appends a record to the block and returns its id, which is also its index in gco_data. The
    // slot stores the entity pointer as given, so a caller must not free the entity afterwards.
    int add_slot(int type, void* entity, char usage = 'n')
    {
        GCO_Block& b = cube_.block;
        // A full block grows by 16 slots. The slot reference below is taken only after this, since
        // growing may move the array.
        if (b.num_ents >= b.max_ents) {
            EXPECT_EQ(expand_gco_block(&b, 16), 0);
        }
        const int id = b.num_ents++;
        GCO_Data& s = b.gco_data[id];
        s.header = create_entity_header(GCO_HEADER_FULL, type, 1, GCO_REALM_MODEL, 'y', 'y', usage);
        s.entity = entity;
        s.he_id = id;
        s.tg_id = GCO_ID_NONE;
        return id;
    }

    // Two points packed as x, y, z triples make one string record of a single segment.
    int add_line(const Vec3& a, const Vec3& b)
    {
        const double p[6] = {a.x, a.y, a.z, b.x, b.y, b.z};
        return add_slot(GCO_STRING, create_string(GCO_STRING_POINT_ARRAY, 2, p, GCO_STRING_END));
    }
    // One line a segment of the polyline; their gco ids.
    std::vector<int32_t> add_lines(const Polyline& l)
    {
        std::vector<int32_t> ids;
        // Comparing i + 1 with the size, not i with size - 1, keeps an empty polyline from
        // wrapping the unsigned count; fewer than two points give no ids.
        for (size_t i = 0; i + 1 < l.points.size(); ++i)
            ids.push_back(add_line(l.points[i], l.points[i + 1]));
        return ids;
    }
    // The rectangle x in [x0, x1], z in [z0, z1] of the plane y = 0, closed.
    static Polyline rectangle(double x0, double x1, double z0, double z1)
    {
        // Five points, the last equal to the first, so add_lines() makes four lines. For example
        // rectangle(1, 3, 0, 5) runs (1, 0), (3, 0), (3, 5), (1, 5), (1, 0) in x and z, an area of
        // 10.
        return {{{x0, 0, z0}, {x1, 0, z0}, {x1, 0, z1}, {x0, 0, z1}, {x0, 0, z0}}};
    }

    // A contour of one domain per solid, on the plane y = 0 (x axis x, y axis z).
    static GCO_Cont_Def* contour_of(const std::vector<std::vector<int32_t>>& solids)
    {
        std::vector<GCO_Cont_Sol*> sols;
        for (const std::vector<int32_t>& ids : solids) {
            // One zero value and one "0.0" text per curve: the arrays run parallel to ids and must
            // have its length.
            const std::vector<double> values(ids.size(), 0.0);
            const std::vector<const char*> texts(ids.size(), "0.0");
            GCO_Cont_Dom* dom = create_cont_dom(GCO_FEATURE_FULL, static_cast<int>(ids.size()),
                                                ids.data(), values.data(), texts.data());
            sols.push_back(create_cont_sol(GCO_FEATURE_FULL, 1, &dom, 1));
            // The domain is freed as soon as its solid is made, so the solid must not depend on it
            // from here on; the solids are treated the same way once the definition exists.
            free_cont_dom(&dom);
        }
        const Plane_Frame plane{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
        GCO_Cont_Def* def =
            create_cont_def(GCO_FEATURE_FULL, static_cast<int>(sols.size()), sols.data(), &plane);
        for (GCO_Cont_Sol*& s : sols) free_cont_sol(&s);
        // The caller owns the definition until it hands it to add_vase(), which frees it.
        return def;
    }

    // The defaults describe a full turn without offsets. An expression left null is replaced by
    // the angle's own number in degrees.
    struct Vase_Spec {
        double start = 0, end = 2 * kPi; // radians
        const char* start_exp = nullptr;
        const char* end_exp = nullptr;
        double offset1 = 0, offset2 = 0;
    };
    // A rotational sweep about the z axis through the origin.
    int add_vase(GCO_Cont_Def* contour, const Vase_Spec& s)
    {
        // Angles go in twice: the value in radians, the text in degrees. The default end of 2 *
        // kPi is passed with the text "360". A given expression replaces only the text, so a test
        // must choose a value that agrees with it.
        const Vec3 point{0, 0, 0}, axis{0, 0, 1};
        // "%.16g" needs at most 24 characters with its terminator, so 32 are enough.
        char a1[32], a2[32], o1[32], o2[32];
        std::snprintf(a1, sizeof a1, "%.16g", s.start * 180 / kPi);
        std::snprintf(a2, sizeof a2, "%.16g", s.end * 180 / kPi);
        std::snprintf(o1, sizeof o1, "%.16g", s.offset1);
        std::snprintf(o2, sizeof o2, "%.16g", s.offset2);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Prswp* v =
            create_prswp(GCO_FEATURE_FULL, fi, contour, &point, &axis,
                         Feature_Value{s.start, s.start_exp != nullptr ? s.start_exp : a1},
                         Feature_Value{s.end, s.end_exp != nullptr ? s.end_exp : a2},
                         Feature_Value{s.offset1, o1}, Feature_Value{s.offset2, o2});
        free_feature_info(&fi);
        // Takes over the contour: the caller's pointer dangles after this call, so a second sweep
        // needs a contour of its own.
        free_cont_def(&contour);
        return add_psol(PSOL_VASE, v);
    }

    // Nothing here checks that kind matches the record behind the void pointer; the caller has to
    // pair them, as PSOL_VASE with a GCO_Prswp and PSOL_PIPE with a GCO_Ppipe.
    int add_psol(int kind, void* prim)
    {
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = prim;
        return add_slot(GCO_PSOL, psol);
    }

    // A pipe of the radii along the curves.
    int add_pipe(const std::vector<int32_t>& curves, double outer, double inner = 0,
                 const char* outer_exp = nullptr)
    {
        // The radii's texts default to their numbers; outer_exp replaces the outer text while its
        // value stays outer.
        char o[32], i[32];
        std::snprintf(o, sizeof o, "%.16g", outer);
        std::snprintf(i, sizeof i, "%.16g", inner);
        GCO_Feature_Info* fi = create_feature_info(GCO_MODE_EMPTY);
        GCO_Ppipe* p =
            create_ppipe(GCO_FEATURE_FULL, fi, static_cast<int>(curves.size()), curves.data(),
                         Feature_Value{outer, outer_exp ? outer_exp : o}, Feature_Value{inner, i});
        free_feature_info(&fi);
        return add_psol(PSOL_PIPE, p);
    }

    // Live objects of the work part of the type (solid bodies only for UF_solid_type).
    std::vector<tag_t> objects(int type)
    {
        std::vector<tag_t> found;
        // The cycle call reads this tag as its position and writes the next one into it: a null
        // tag starts the cycle and a null result ends it.
        tag_t object = NULL_TAG;
        while (UF_OBJ_cycle_objs_in_part(part_, type, &object) == 0 && object != NULL_TAG) {
            int t = 0, subtype = 0;
            if (UF_OBJ_ask_type_and_subtype(object, &t, &subtype) == 0 &&
                (type != UF_solid_type || subtype == UF_solid_body_subtype))
                found.push_back(object);
        }
        return found;
    }
    // The live features whose name starts with the word ("REVOLVED", "CABLE" ...).
    std::vector<tag_t> features_of(const std::string& word)
    {
        std::vector<tag_t> found;
        for (tag_t f : objects(UF_feature_type)) {
            // Starts empty, so a feature whose name cannot be read matches no word but an empty
            // one.
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(f, name);
            if (std::string(name).rfind(word, 0) == 0) found.push_back(f);
        }
        return found;
    }

    // A feature is resolved to its body; an object of another type is returned unchanged, so the
    // measures accept either.
    static tag_t body_of(tag_t object)
    {
        int type = 0, subtype = 0;
        EXPECT_EQ(UF_OBJ_ask_type_and_subtype(object, &type, &subtype), 0);
        tag_t body = object;
        if (type == UF_feature_type) {
            EXPECT_EQ(UF_MODL_ask_feat_body(object, &body), 0);
        }
        return body;
    }
    static double volume_mm3(tag_t object)
    {
        tag_t body = body_of(object);
        double props[NX_MASS_PROPS_COUNT] = {};
        const double accuracy[11] = {0.99};
        EXPECT_EQ(UF_MODL_ask_mass_props_3d(&body, 1, NX_MASS_SOLID, NX_MASS_UNITS_METRE, 0,
                                            NX_MASS_ACCURACY_RELATIVE, accuracy, props, nullptr),
                  0);
        // Cubic metres to cubic millimetres: a 10 mm cube is 1e-6 m3, which becomes 1000.
        return props[NX_MASS_VOLUME] * 1e9;
    }
    // The expressions a feature uses: "name=formula" each, with their values.
    struct Expression {
        std::string text;
        double value = 0;
        tag_t tag = NULL_TAG;
    };
    // The array and its strings come from NX and are released with UF_free; text is copied into
    // the std::string before its source is freed, and a null string becomes an empty text.
    static std::vector<Expression> expressions_of(tag_t feature)
    {
        std::vector<Expression> out;
        int n = 0;
        tag_t* exps = nullptr;
        EXPECT_EQ(nx_feature_expressions(feature, &n, &exps), 0);
        for (int i = 0; i < n; ++i) {
            Expression e;
            e.tag = exps[i];
            char* s = nullptr;
            EXPECT_EQ(UF_MODL_ask_exp_tag_string(exps[i], &s), 0);
            e.text = s != nullptr ? s : "";
            UF_free(s);
            EXPECT_EQ(UF_MODL_ask_exp_tag_value(exps[i], &e.value), 0);
            out.push_back(e);
        }
        UF_free(exps);
        return out;
    }
    static bool blanked(tag_t object)
    {
        // Zeroed first, so a failed query reads as not blanked besides failing the expectation.
        UF_OBJ_disp_props_t props{};
        EXPECT_EQ(UF_OBJ_ask_display_properties(object, &props), 0);
        return props.blank_status == 1;
    }
    static bool alive(tag_t object) { return UF_OBJ_ask_status(object) == UF_OBJ_ALIVE; }

    // Its block holds the cube and also the curves and primitives the tests add.
    closed_breps::Brep_Model cube_;
    tag_t part_ = NULL_TAG;
    // Feature lists stored here are deleted by TearDown, so a test that deletes one itself must
    // leave its pointer null.
    Csg_Operation_Record record_;
};

} // namespace sweep_test
