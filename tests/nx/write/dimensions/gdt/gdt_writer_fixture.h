// A writer session for the tests of the GD&T writers: NX solids (a block, a cylinder, a block
// with a hole or a socket, a sphere, a torus) whose faces neutral face slots name by tag, and
// feature control frame and datum feature annotations on those faces.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gco/drafting/gdt_builders.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/gdt_writers.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace gdt_test {

using writer_test::has;
using writer_test::occurrences;

// Annotation font codes of the frames.
constexpr int32_t POSITION = 160;
constexpr int32_t FLATNESS = 152;
constexpr int32_t CIRCULARITY = 153;
constexpr int32_t CIRCULAR_RUNOUT = 163;
constexpr int32_t PERPENDICULARITY = 158;
constexpr int32_t DIAMETER = 131;
constexpr int32_t MAXIMUM = 167;
constexpr int32_t LEAST = 169;
constexpr int32_t REGARDLESS = 168;
constexpr int32_t SEPARATOR = 200;

using Codes = std::vector<int32_t>;

// What NX keeps of a tolerance feature and of an FCF.
struct Seen_Frame {
    int zone = -1, field1 = -1, field2 = -1;
    double value = 0;
    int field4 = -1, modifier = -1;
    bool present[3] = {false, false, false};
    tag_t datum[3] = {NULL_TAG, NULL_TAG, NULL_TAG};
    std::vector<int> modifiers[3];
};
struct Seen_Fcf {
    bool found = false;
    tag_t feature = NULL_TAG;
    int characteristic = -1;
    std::vector<Seen_Frame> frames;
    std::vector<std::string> appended[2]; // above, below
};
struct Seen_Feature {
    bool found = false;
    std::vector<tag_t> faces;
    std::string name, description;
    int type = -1, option = -1;
    std::vector<int> display_last;
    std::vector<std::vector<tag_t>> face_sets;
    std::vector<tag_t> fcfs;
    std::vector<tag_t> instances;
};
inline Seen_Feature seen_feature(tag_t feature)
{
    Seen_Feature seen;
    Nx_Gdt_Feature_Data d;
    if (nx_ask_gdt_feature(feature, &d) != 0) return seen;
    seen.found = true;
    seen.name = d.name != nullptr ? d.name : "";
    seen.description = d.description != nullptr ? d.description : "";
    seen.type = d.feature_type;
    seen.option = d.option;
    seen.display_last.assign(d.last_values, d.last_values + d.last_count);
    seen.faces.assign(d.faces, d.faces + d.face_count);
    for (int k = 0, at = 0; k < d.face_set_count; at += d.face_set_counts[k++])
        seen.face_sets.emplace_back(d.face_set_faces + at,
                                    d.face_set_faces + at + d.face_set_counts[k]);
    seen.fcfs.assign(d.fcfs, d.fcfs + d.fcf_count);
    seen.instances.assign(d.instances, d.instances + d.instance_count);
    nx_free_gdt_feature(&d);
    return seen;
}
inline Seen_Fcf seen_fcf(tag_t fcf)
{
    Seen_Fcf seen;
    Nx_Gdt_Fcf_Data d;
    if (nx_ask_gdt_fcf(fcf, &d) != 0) return seen;
    seen.found = true;
    seen.feature = d.feature;
    seen.characteristic = d.characteristic;
    for (int k = 0; k < d.frame_count; ++k) {
        const Nx_Gdt_Frame_Data& f = d.frames[k];
        Seen_Frame frame;
        frame.zone = f.zone_shape;
        frame.field1 = f.field1;
        frame.field2 = f.field2;
        frame.value = f.value;
        frame.field4 = f.field4;
        frame.modifier = f.material_modifier;
        for (int i = 0; i < 3; ++i) {
            frame.present[i] = f.present[i] != 0;
            frame.datum[i] = f.datums[i];
            frame.modifiers[i].assign(f.modifiers[i], f.modifiers[i] + f.modifier_counts[i]);
        }
        seen.frames.push_back(frame);
    }
    for (int at = 0; at < 2; ++at)
        for (int k = 0; k < d.appended_counts[at]; ++k)
            seen.appended[at].push_back(d.appended[at][k]);
    nx_free_gdt_fcf(&d);
    return seen;
}
// The tolerance features over the NX face, in creation order.
inline std::vector<tag_t> features_of(tag_t face)
{
    int n = 0;
    tag_t* features = nullptr;
    if (UF_GDT_ask_features_of_face(face, &n, &features) != 0) return {};
    std::vector<tag_t> out(features, features + n);
    UF_free(features);
    return out;
}

class Gdt_Writer_Test : public writer_test::Writer_Test {
protected:
    void TearDown() override
    {
        nx_clear_faults();
        gco_fail_allocations_after(-1);
        unsetenv("KW_CREATE_DISPLAY_INSTANCE");
        Writer_Test::TearDown();
    }

    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }
    static tag_t block(double x = 10, double y = 20, double z = 30, int sign = UF_NULLSIGN,
                       double cx = 0, double cy = 0, double cz = 0)
    {
        double corner[3] = {cx, cy, cz};
        std::string sx = std::to_string(x), sy = std::to_string(y), sz = std::to_string(z);
        char* lengths[3] = {sx.data(), sy.data(), sz.data()};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(
            UF_MODL_create_block1(static_cast<UF_FEATURE_SIGN>(sign), corner, lengths, &feature),
            0);
        return body_of(feature);
    }
    // A cylinder of diameter 10 and height 10 on the Z axis from the origin.
    static tag_t cylinder(int sign = UF_NULLSIGN, double x = 0, double y = 0)
    {
        double origin[3] = {x, y, 0}, direction[3] = {0, 0, 1};
        char height[] = "10", diameter[] = "10";
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(static_cast<UF_FEATURE_SIGN>(sign), origin, height, diameter,
                                      direction, &feature),
                  0);
        return body_of(feature);
    }
    static tag_t sphere(int sign = UF_NULLSIGN, double x = 0, double y = 0, double z = 0)
    {
        double centre[3] = {x, y, z};
        char diameter[] = "20";
        tag_t feature = NULL_TAG;
        EXPECT_EQ(
            UF_MODL_create_sphere1(static_cast<UF_FEATURE_SIGN>(sign), centre, diameter, &feature),
            0);
        return body_of(feature);
    }
    // A block of 30 x 30 x 10 with a through hole of diameter 10 at (15, 15).
    static tag_t block_with_hole()
    {
        const tag_t body = block(30, 30, 10);
        cylinder(UF_NEGATIVE, 15, 15);
        return body;
    }
    // A block of 40 x 40 x 20 with a spherical socket of radius 10 at the centre of its top.
    static tag_t block_with_socket()
    {
        const tag_t body = block(40, 40, 20);
        sphere(UF_NEGATIVE, 20, 20, 20);
        return body;
    }

    static int nx_face_type(tag_t face)
    {
        int type = 0, norm_dir = 0;
        double point[3], dir[3], box[6], radius = 0, rad_data = 0;
        if (UF_MODL_ask_face_data(face, &type, point, dir, box, &radius, &rad_data, &norm_dir) != 0)
            return -1;
        return type;
    }

    // The faces of the body of the NX face type, in the body's order.
    static std::vector<tag_t> faces_of_type(tag_t body, int type)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> found;
        for (int i = 0; i < n; ++i) {
            tag_t face = NULL_TAG;
            UF_MODL_ask_list_item(list, i, &face);
            if (nx_face_type(face) == type) found.push_back(face);
        }
        UF_MODL_delete_list(&list);
        return found;
    }
    static tag_t face_of_type(tag_t body, int type)
    {
        const std::vector<tag_t> faces = faces_of_type(body, type);
        EXPECT_FALSE(faces.empty()) << "no face of type " << type;
        return faces.empty() ? NULL_TAG : faces[0];
    }

    // A neutral face slot written as the NX face (tag 0: not written).
    int face_slot(tag_t nx_face, int surface = -1, int dirn = 1)
    {
        const int id = add(GCO_FACE, create_face(GCO_FACE_FULL, -1, surface, 1, 0, dirn));
        slot(id).tg_id = nx_face != NULL_TAG ? static_cast<int32_t>(nx_face) : GCO_ID_NONE;
        return id;
    }

    void add_relation(int id, int code, int value)
    {
        GCO_Relations* one = create_relations(GCO_RELATIONS_TRIPLES, 1, code, ATTR_KNOWN, value);
        ASSERT_NE(one, nullptr);
        if (slot(id).relations == nullptr) {
            slot(id).relations = one;
            return;
        }
        ASSERT_NE(modify_relations(&slot(id).relations, GCO_RELATIONS_APPEND_LIST, &one), nullptr);
        free_relations(&one);
    }

    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }

    // A "gdt" annotation on the faces with the values; its text lines come from add_line.
    int fcf(const std::vector<int>& faces, const std::vector<double>& values, bool all_over = false)
    {
        int next = block_.num_ents;
        const int id = create_gdt_dim2(&block_, &next, faces.data(), static_cast<int>(faces.size()),
                                       static_cast<int>(values.size()), all_over ? 1 : 0);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        GCO_Dimension2* d = dim(id);
        d->ntext = 0;
        d->nvals = static_cast<int>(values.size());
        for (size_t k = 0; k < values.size(); ++k) d->value[k] = values[k];
        return id;
    }
    // A text line of the sub-texts (one per compartment; a single one for a line still to be
    // split) at height y of the annotation plane; each sub-text of the height.
    Gco_char_block2* add_line(int id, const std::vector<Codes>& subtexts, double y = 0,
                              double height = 3.5)
    {
        Gco_char_block2* b = quillon_test::add_block(dim(id), 0, y, 0);
        for (const Codes& codes : subtexts) {
            GCO_Dim2_Subtext* s = create_dim2_subtext(0);
            s->string->nchars = static_cast<int32_t>(codes.size());
            s->string->gco_chars = quillon_test::zeroed_array<int32_t>(codes.size() + 1);
            std::copy(codes.begin(), codes.end(), s->string->gco_chars);
            s->params.height = height;
            b->stxt = static_cast<GCO_Dim2_Subtext**>(
                std::realloc(b->stxt, sizeof(GCO_Dim2_Subtext*) * (b->nstxt + 1)));
            b->stxt[b->nstxt++] = s;
        }
        return b;
    }
    // A datum feature labelled label on the faces.
    int datum_feature(const std::vector<int>& faces, const char* label)
    {
        int next = block_.num_ents;
        const int id = create_datum_feature_dim2(&block_, &next, faces.data(),
                                                 static_cast<int>(faces.size()), label, 0, nullptr);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        slot(id).tg_id = GCO_ID_NONE;
        return id;
    }

    // create_fcf_ug on the annotation from row and line; its result, row and line after it.
    struct Fcf_Result {
        int result = -99;
        int row = 0;
        int line = 0;
        std::string log;
    };
    Fcf_Result write_fcf(int id, int row = 1, int line = 1)
    {
        Fcf_Result r;
        r.row = row;
        r.line = line;
        int ids[1] = {id};
        r.log = messages(
            [&] { r.result = create_fcf_ug(slots(), block_.num_ents, ids, 0, &r.row, &r.line); });
        return r;
    }
};

} // namespace gdt_test
