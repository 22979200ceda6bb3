// The GD&T writers' model for the size tolerance and datum tests: an NX block of side 10 at the
// origin with its faces in neutral face slots (tg_id their NX faces, each face on a plane or
// another surface slot, of one solid slot whose tg_id is the block), GD&T annotations over them,
// and what the stand-in's GD&T objects kept, read back into plain lists.
#pragma once

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/drafting/gdt_builders.h"
#include "gco/store/records.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/nx/write/utilities/writer_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace gdt_test {

using writer_test::has;
using writer_test::occurrences;

// What the stand-in keeps of a size tolerance: the six integer fields in record order (field2,
// field4, field5, field7, field8, field10).
struct Size_Kept {
    int type = 0;
    double nominal = 0, upper = 0, lower = 0;
    std::vector<int> fields, display_values;
};

// What a tolerance feature keeps (of a size tolerance, datum identifier or multiple datum).
struct Feature_Kept {
    std::string name, description, label;
    int feature_type = 0, option = 0;
    std::vector<int> display_values;
    std::vector<tag_t> faces;
    std::vector<std::vector<tag_t>> face_sets;
    bool has_size = false, has_directed = false, has_label = false;
    Size_Kept size, directed_size;
    int directed_kind = 0;
    std::vector<tag_t> origins, members, targets, instances;
    int multiple_field2 = 0;
};

template <class T>
std::vector<T> listed(const T* values, int n)
{
    return values == nullptr || n <= 0 ? std::vector<T>{} : std::vector<T>(values, values + n);
}

inline Size_Kept size_kept(const Nx_Gdt_Size_Data& s)
{
    return {s.type,  s.nominal,           s.upper,
            s.lower, listed(s.fields, 6), listed(s.display_values, s.display_count)};
}

// What the tolerance feature of the tag keeps (empty, and a failure, for none).
inline Feature_Kept feature_kept(tag_t tag)
{
    Nx_Gdt_Feature_Data d;
    Feature_Kept k;
    EXPECT_EQ(nx_ask_gdt_feature(tag, &d), 0);
    k.name = d.name != nullptr ? d.name : "";
    k.description = d.description != nullptr ? d.description : "";
    k.label = d.label != nullptr ? d.label : "";
    k.feature_type = d.feature_type;
    k.option = d.option;
    k.display_values = listed(d.display_values, d.display_count);
    k.faces = listed(d.faces, d.face_count);
    for (int i = 0, at = 0; i < d.face_set_count; at += d.face_set_counts[i++])
        k.face_sets.push_back(listed(d.face_set_faces + at, d.face_set_counts[i]));
    k.has_size = d.has_size != 0;
    k.size = size_kept(d.size);
    k.has_directed = d.has_directed != 0;
    k.directed_kind = d.directed_kind;
    k.directed_size = size_kept(d.directed_size);
    k.origins = listed(d.origins, d.origin_count);
    k.has_label = d.has_label != 0;
    k.members = listed(d.members, d.member_count);
    k.multiple_field2 = d.multiple_field2;
    k.targets = listed(d.targets, d.target_count);
    k.instances = listed(d.instances, d.instance_count);
    nx_free_gdt_feature(&d);
    return k;
}

inline Nx_Gdt_Target_Data target_kept(tag_t tag)
{
    Nx_Gdt_Target_Data d;
    EXPECT_EQ(nx_ask_gdt_target(tag, &d), 0);
    return d;
}

inline Nx_Gdt_Instance_Data instance_kept(tag_t tag)
{
    Nx_Gdt_Instance_Data d;
    EXPECT_EQ(nx_ask_gdt_instance(tag, &d), 0);
    return d;
}

inline Nx_Smart_Data smart_kept(tag_t tag)
{
    Nx_Smart_Data d;
    EXPECT_EQ(nx_ask_smart_object(tag, &d), 0);
    return d;
}

// The tolerance features over the NX face.
inline std::vector<tag_t> features_of(tag_t face)
{
    int n = 0;
    tag_t* list = nullptr;
    if (UF_GDT_ask_features_of_face(face, &n, &list) != 0) return {};
    std::vector<tag_t> out(list, list + n);
    UF_free(list);
    return out;
}

// The objects of the work part of the type, counted by cycling.
inline int count_of_type(int type)
{
    tag_t part = UF_PART_ask_display_part(), t = NULL_TAG;
    int n = 0;
    while (UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG) ++n;
    return n;
}

class Gdt_Writer_Test : public writer_test::Writer_Test {
protected:
    void SetUp() override
    {
        Writer_Test::SetUp();
        add(GCO_POINT, nullptr); // slot 0: no annotation or face is the design
        double corner[3] = {0, 0, 0};
        char ten[] = "10";
        char* lengths[3] = {ten, ten, ten};
        tag_t feature = NULL_TAG;
        ASSERT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        ASSERT_EQ(UF_MODL_ask_feat_body(feature, &body_), 0);
        solid_ = add(GCO_BREP, nullptr);
        slot(solid_).tg_id = static_cast<int>(body_);
    }

    // The block's NX face whose box centre is (x, y, z).
    tag_t nx_face_at(double x, double y, double z)
    {
        uf_list_p_t faces = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body_, &faces), 0);
        int count = 0;
        UF_MODL_ask_list_count(faces, &count);
        tag_t found = NULL_TAG;
        for (int i = 0; i < count; ++i) {
            tag_t f = NULL_TAG;
            double b[6];
            UF_MODL_ask_list_item(faces, i, &f);
            if (UF_MODL_ask_bounding_box(f, b) == 0 && std::abs((b[0] + b[3]) / 2 - x) < 1e-6 &&
                std::abs((b[1] + b[4]) / 2 - y) < 1e-6 && std::abs((b[2] + b[5]) / 2 - z) < 1e-6)
                found = f;
        }
        UF_MODL_delete_list(&faces);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }

    // A neutral face of the solid over the block's face centred at (x, y, z): on a plane slot,
    // or on a cylinder slot when plane is false.
    int face_at(double x, double y, double z, bool plane = true)
    {
        const int surface = add(plane ? GCO_PLANE : GCO_CYLINDER, nullptr);
        const int face = add(GCO_FACE, create_face(GCO_FACE_FULL, solid_, surface, 1, 0, 1));
        slot(face).tg_id = static_cast<int>(nx_face_at(x, y, z));
        return face;
    }
    int bottom() { return face_at(5, 5, 0); }
    int top() { return face_at(5, 5, 10); }
    int side() { return face_at(0, 5, 5); }
    tag_t tag_of(int id) { return static_cast<tag_t>(slot(id).tg_id); }

    // An edge slot whose tg_id is one of the block's NX edges.
    int nx_edge()
    {
        uf_list_p_t edges = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body_, &edges), 0);
        tag_t e = NULL_TAG;
        UF_MODL_ask_list_item(edges, 0, &e);
        UF_MODL_delete_list(&edges);
        const int id = add(GCO_EDGE, nullptr);
        slot(id).tg_id = static_cast<int>(e);
        return id;
    }

    // A datum feature labelled label (its TAG text too) on the faces, with its targets.
    int datum_feature(std::vector<int> faces, const char* label, std::vector<int> targets = {})
    {
        int next = block_.num_ents;
        const int id =
            create_datum_feature_dim2(&block_, &next, faces.data(), static_cast<int>(faces.size()),
                                      label, static_cast<int>(targets.size()), targets.data());
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        slot(id).tg_id = -1;
        return id;
    }

    // A datum target of the kind labelled label at p1 (and p2) with its sizes.
    int datum_target(int kind, const char* label, Vec3 p1, Vec3 p2 = {0, 0, 0},
                     std::vector<double> sizes = {0, 0})
    {
        int next = block_.num_ents;
        const int id = create_datum_target_dim2(&block_, &next, kind, label, sizes.data(), p1, p2);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        return id;
    }

    // A multiple datum over the member annotations.
    int multiple(std::vector<int> members)
    {
        return add(GCO_GROUP, create_detail(GCO_GROUP_MEMBERS, static_cast<int>(members.size()),
                                            members.data()));
    }

    // A size annotation of the kind over the faces (1022 each, 1025 first with all_over), its
    // first line the symbol of the code, value[0] value and the first tolerances upper and lower.
    int size_annotation(std::vector<int> faces, int code, double value, double upper, double lower,
                        int kind = DIM2_GDT, int all_over = 0)
    {
        int next = block_.num_ents;
        const int id = create_gdt_dim2(&block_, &next, faces.data(), static_cast<int>(faces.size()),
                                       1, all_over);
        EXPECT_GE(id, 0);
        slot(id).he_id = id;
        EXPECT_EQ(set_gdt_size_tolerance(slots(), id, code, value, upper, lower), 0);
        GCO_Dimension2* d = dim(id);
        d->dim_type = kind;
        d->upper_tol_value[0] = upper;
        d->lower_tol_value[0] = lower;
        return id;
    }

    // Appends a datum naming the entity to the annotation.
    void add_datum(int annotation, int entity, int type)
    {
        GCO_Dimension2* d = dim(annotation);
        d->datum = static_cast<GCO_Dim2_Datum**>(
            std::realloc(d->datum, sizeof(GCO_Dim2_Datum*) * (d->ndatum + 1)));
        auto* datum = quillon_test::zeroed_array<GCO_Dim2_Datum>();
        *datum = GCO_Dim2_Datum{entity, 0, type, 0};
        d->datum[d->ndatum++] = datum;
    }

    GCO_Dimension2* dim(int id) { return static_cast<GCO_Dimension2*>(slot(id).entity); }
    int calls(const char* name) { return occurrences(nx_journal_text(), name); }

    tag_t body_ = NULL_TAG;
    int solid_ = -1;
};

} // namespace gdt_test
