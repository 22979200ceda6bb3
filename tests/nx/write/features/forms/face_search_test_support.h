// NX bodies (blocks, cylinders, cones, spheres) and neutral-model primitives whose ZID faces are
// squares placed by hand or faces on a cone, cylinder or plane, for the tests of the feature face
// searches and of the draft, shell and thickening features on them.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/records.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/breps/sew_fixtures.h"

namespace face_search_test {

// The feature information of a primitive: location, direction (the tool axis) and x direction,
// parent faces and reference faces.
struct Geometry {
    Vec3 location{0, 0, 0};
    Vec3 direction{0, 0, 1};
    Vec3 x_direction{1, 0, 0};
    std::vector<int> parents;
    std::vector<int> references;
};

// What a primitive's record holds beyond its feature information: a slot's depth, a shell's
// inside and outside thickness, a thickening's thickness per parent face, a draft's angle.
struct Parameters {
    double depth = 0;
    Feature_Value inside{2, "2"}, outside{0, "0"};
    std::vector<double> thicknesses;
    std::vector<const char*> thickness_texts;
    Feature_Value angle{5, "5"};
};

class Face_Search_Test : public writer_test::Writer_Test {
protected:
    // A square of side 10 in the plane z from (x, y); its centre is (x + 5, y + 5, z).
    int square(double x, double y, double z)
    {
        return sheets_.polygon({{x, y, z}, {x + 10, y, z}, {x + 10, y + 10, z}, {x, y + 10, z}},
                               {0, 0, z}, {1, 0, 0}, {0, 1, 0}, sew_fixtures::Curve_Kind::string,
                               false);
    }
    // The same in the plane x (centre (x, y + 5, z + 5)) and in the plane y (centre (x + 5, y,
    // z + 5)).
    int square_x(double x, double y, double z)
    {
        return sheets_.polygon({{x, y, z}, {x, y + 10, z}, {x, y + 10, z + 10}, {x, y, z + 10}},
                               {x, 0, 0}, {0, 1, 0}, {0, 0, 1}, sew_fixtures::Curve_Kind::string,
                               false);
    }
    int square_y(double x, double y, double z)
    {
        return sheets_.polygon({{x, y, z}, {x + 10, y, z}, {x + 10, y, z + 10}, {x, y, z + 10}},
                               {0, y, 0}, {1, 0, 0}, {0, 0, 1}, sew_fixtures::Curve_Kind::string,
                               false);
    }
    // A face without edges on a new surface record of the type.
    int face_on(int surface_type, void* surface)
    {
        const int surf = sheets_.put(surface_type, surface);
        GCO_Face* f = create_face(GCO_FACE_FULL, 0, surf, 1, 0, 1);
        f->nedges[0] = 0;
        return sheets_.put(GCO_FACE, f);
    }
    int cone_face(double radius, double half_angle, const Vec3& point, const Vec3& axis)
    {
        const Vec3 reference{1, 0, 0};
        return face_on(GCO_CONE, create_cone(GCO_CONE_FULL, radius, half_angle, &point.x,
                                             &reference.x, &axis.x));
    }
    int cylinder_face(double radius, const Vec3& point, const Vec3& axis)
    {
        const Vec3 reference = std::abs(axis.x) > 0.5 ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        return face_on(GCO_CYLINDER,
                       create_cylinder(GCO_CYLINDER_FULL, radius, &point.x, &reference.x, &axis.x));
    }

    // A psol of the kind whose record carries the geometry and the parameters.
    int primitive(int kind, const Geometry& g, const Parameters& p = {})
    {
        std::vector<int32_t> parents(g.parents.begin(), g.parents.end());
        std::vector<int32_t> references(g.references.begin(), g.references.end());
        std::vector<int32_t> flags(parents.size(), 0);
        GCO_Feature_Info info{};
        info.num_faces = static_cast<int32_t>(parents.size());
        info.face_ids = parents.data();
        info.face_flags = flags.data();
        info.location = g.location;
        info.x_dir = g.direction;
        info.y_dir = g.x_direction;
        info.num_feat_faces = static_cast<int32_t>(references.size());
        info.feat_face_ids = references.data();
        GCO_Psol* psol = create_psol(GCO_FEATURE_FULL, kind);
        psol->prim.record = record(kind, info, p);
        return sheets_.put(GCO_PSOL, psol);
    }
    // The block then holds exactly the slots in use, so that a read past them is caught.
    void close_model()
    {
        sheets_.finish();
        ASSERT_TRUE(model_.shrink_to_used());
    }
    GCO_Data* model_slots() { return model_.slots(); }
    int model_count() const { return model_.block.num_ents; }

    // NX bodies of the work part.
    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }
    static tag_t block(double x, double y, double z, double side = 10, tag_t* feature = nullptr)
    {
        double corner[3] = {x, y, z};
        std::string s = std::to_string(side);
        char* lengths[3] = {s.data(), s.data(), s.data()};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &f), 0);
        if (feature != nullptr) *feature = f;
        return body_of(f);
    }
    // A cylinder on the axis through the origin (z by default) from z0 along it, of the height and
    // diameter; united with the last body when asked.
    static tag_t cylinder(double z0, double height, double diameter,
                          UF_FEATURE_SIGN sign = UF_NULLSIGN, const Vec3& along = {0, 0, 1})
    {
        double origin[3] = {z0 * along.x, z0 * along.y, z0 * along.z};
        double axis[3] = {along.x, along.y, along.z};
        std::string h = std::to_string(height), d = std::to_string(diameter);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(sign, origin, h.data(), d.data(), axis, &f), 0);
        return body_of(f);
    }
    static tag_t cone(double z0, double height, double base_diameter, double top_diameter)
    {
        double origin[3] = {0, 0, z0}, axis[3] = {0, 0, 1};
        std::string h = std::to_string(height), b = std::to_string(base_diameter),
                    t = std::to_string(top_diameter);
        char* diameters[2] = {b.data(), t.data()};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cone1(UF_NULLSIGN, origin, h.data(), diameters, axis, &f), 0);
        return body_of(f);
    }
    static tag_t sphere(double x, double y, double z, double diameter)
    {
        double centre[3] = {x, y, z};
        std::string d = std::to_string(diameter);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_sphere1(UF_NULLSIGN, centre, d.data(), &f), 0);
        return body_of(f);
    }

    static std::vector<tag_t> faces_of(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        std::vector<tag_t> faces = listed(list);
        UF_MODL_delete_list(&list);
        return faces;
    }
    static std::vector<tag_t> listed(uf_list_p_t list)
    {
        std::vector<tag_t> faces;
        int count = 0;
        if (list != nullptr) UF_MODL_ask_list_count(list, &count);
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &f);
            faces.push_back(f);
        }
        return faces;
    }
    // The body's face whose box centre is the point.
    static tag_t face_at(tag_t body, double x, double y, double z)
    {
        tag_t found = NULL_TAG;
        for (tag_t f : faces_of(body)) {
            double b[6];
            if (UF_MODL_ask_bounding_box(f, b) == 0 && std::abs((b[0] + b[3]) / 2 - x) < 1e-6 &&
                std::abs((b[1] + b[4]) / 2 - y) < 1e-6 && std::abs((b[2] + b[5]) / 2 - z) < 1e-6)
                found = f;
        }
        return found;
    }
    // The objects of the type in the work part.
    static std::vector<tag_t> objects_of_type(int type)
    {
        std::vector<tag_t> found;
        tag_t object = NULL_TAG;
        const tag_t part = UF_PART_ask_display_part();
        while (UF_OBJ_cycle_objs_in_part(part, type, &object) == 0 && object != NULL_TAG)
            found.push_back(object);
        return found;
    }
    static tag_t named(const std::string& name)
    {
        tag_t object = NULL_TAG;
        UF_OBJ_cycle_by_name(name.c_str(), &object);
        return object;
    }

    brep_fixtures::Brep_Model model_;
    sew_fixtures::Sheet_Builder sheets_{&model_, false};

private:
    static void* record(int kind, const GCO_Feature_Info& info, const Parameters& p)
    {
        switch (kind) {
        case PSOL_SLOT:
            return create_pslot(GCO_FEATURE_FULL, &info, 1, {4, "4"}, {p.depth, "depth"},
                                {20, "20"}, 1, {0, "0"}, {0, "0"}, {0, "0"}, {0, "0"});
        case PSOL_GROOVE:
            return create_pgrve(GCO_FEATURE_FULL, &info, 1, {18, "18"}, {2, "2"}, {0, "0"});
        case PSOL_SHELL: return create_pshll(GCO_FEATURE_FULL, &info, p.inside, p.outside);
        case PSOL_THICK:
            return create_pthck(GCO_FEATURE_FULL, &info,
                                p.thicknesses.empty() ? nullptr : p.thicknesses.data(),
                                p.thickness_texts.empty() ? nullptr : p.thickness_texts.data());
        case PSOL_DRAFT: return create_pdrft(GCO_FEATURE_FULL, &info, p.angle);
        default:
            return create_phole(GCO_FEATURE_FULL, &info, 1, {10, "10"}, {20, "20"}, {118, "118"}, 0,
                                {0, "0"}, {0, "0"}, {0, "0"}, {0, "0"});
        }
    }
};

// Journal lines of the call that answered 0, since the journal was last cleared.
inline int journal_successes(const std::string& call)
{
    const std::string journal = nx_journal_text();
    int n = 0;
    size_t at = 0;
    while ((at = journal.find(call + "(", at)) != std::string::npos) {
        const size_t end = journal.find('\n', at);
        const std::string line = journal.substr(at, end - at);
        if (line.size() >= 9 && line.compare(line.size() - 9, 9, " status=0") == 0) ++n;
        at = end;
    }
    return n;
}
inline int journal_calls(const std::string& call)
{
    const std::string journal = nx_journal_text();
    int n = 0;
    for (size_t at = journal.find(call + "("); at != std::string::npos;
         at = journal.find(call + "(", at + 1))
        ++n;
    return n;
}
// Lists made (UF_MODL_create_list, UF_MODL_ask_body_faces) less those deleted.
inline int lists_left()
{
    return journal_successes("UF_MODL_create_list") + journal_successes("UF_MODL_ask_body_faces") -
           journal_successes("UF_MODL_delete_list");
}

inline std::string fault(const std::string& call, int status, int nth)
{
    return call + "=ifail:" + std::to_string(status) + "@" + std::to_string(nth);
}

} // namespace face_search_test
