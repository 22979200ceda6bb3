// What the tests of the form reading queries share: a part with the 100 mm cube, its edges and
// faces found by where they lie, lists, blends and chamfers made on them, features as data, the
// part saved and opened again, and the handles that name an object across the reopen.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/platform/nx/nx_fixture.h"

namespace nx_form_test {

inline std::vector<tag_t> items_of(uf_list_p_t list)
{
    int n = 0;
    UF_MODL_ask_list_count(list, &n);
    std::vector<tag_t> out;
    for (int i = 0; i < n; ++i) {
        tag_t t = NULL_TAG;
        UF_MODL_ask_list_item(list, i, &t);
        out.push_back(t);
    }
    return out;
}

inline uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_create_list(&list), 0);
    for (tag_t t : items) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
    return list;
}

inline bool near3(const double* a, const double* b)
{
    return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]) < 1e-6;
}

// The body's straight edge between the points, in either sense (NULL_TAG: none).
inline tag_t edge_between(tag_t body, const double p[3], const double q[3])
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_edges(body, &list), 0);
    tag_t found = NULL_TAG;
    for (tag_t t : items_of(list)) {
        UF_EVAL_p_t eval = nullptr;
        if (UF_EVAL_initialize(t, &eval) != 0) continue;
        double limits[2], ends[6], derivative[3];
        const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[0], ends, derivative) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[1], ends + 3, derivative) == 0;
        UF_EVAL_free(eval);
        if (ok &&
            ((near3(ends, p) && near3(ends + 3, q)) || (near3(ends, q) && near3(ends + 3, p))))
            found = t;
    }
    UF_MODL_delete_list(&list);
    return found;
}

// The cube's edge along x at the y and z given (0 or 100).
inline tag_t x_edge(tag_t body, double y, double z)
{
    const double p[3] = {0, y, z}, q[3] = {100, y, z};
    return edge_between(body, p, q);
}

// The cube's face at x, y or z (axis 0..2) = at (NULL_TAG: none).
inline tag_t cube_face(tag_t body, int axis, double at)
{
    uf_list_p_t list = nullptr;
    EXPECT_EQ(UF_MODL_ask_body_faces(body, &list), 0);
    tag_t found = NULL_TAG;
    for (tag_t t : items_of(list)) {
        double box[6];
        if (UF_MODL_ask_bounding_box(t, box) == 0 && std::fabs(box[axis] - at) < 1e-6 &&
            std::fabs(box[axis + 3] - at) < 1e-6)
            found = t;
    }
    UF_MODL_delete_list(&list);
    return found;
}

inline std::string handle_of(tag_t t)
{
    char* h = UF_TAG_ask_handle_of_tag(t);
    std::string out = h == nullptr ? "" : h;
    UF_free(h);
    return out;
}

// The work part's first object of the type (NULL_TAG: none), then the next after it.
inline tag_t next_of_type(tag_t part, int type, tag_t after = NULL_TAG)
{
    tag_t t = after;
    return UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 ? t : NULL_TAG;
}

class Form_Reading_Test : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        part_ = new_part("forms.prt");
        block_ = cube();
    }

    // The 100 mm cube from the origin, its feature in block_feature_; its body.
    tag_t cube()
    {
        double corner[3] = {0, 0, 0};
        char hundred[] = "100";
        char* lengths[3] = {hundred, hundred, hundred};
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block_feature_), 0);
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(block_feature_, &body), 0);
        return body;
    }

    int blend(const char* radius, const std::vector<tag_t>& edges, tag_t* feature)
    {
        uf_list_p_t list = list_of(edges);
        const int status =
            UF_MODL_create_blend(const_cast<char*>(radius), list, 0, 0, 0, 0.0, feature);
        UF_MODL_delete_list(&list);
        return status;
    }

    int chamfer(int subtype, const char* o1, const char* o2, const char* angle,
                const std::vector<tag_t>& edges, tag_t* feature)
    {
        uf_list_p_t list = list_of(edges);
        const int status =
            UF_MODL_create_chamfer(subtype, const_cast<char*>(o1), const_cast<char*>(o2),
                                   const_cast<char*>(angle), list, feature);
        UF_MODL_delete_list(&list);
        return status;
    }

    // A feature as data of the kind on the cube, its reference parents with their descriptions.
    tag_t data_feature(const char* kind, const std::vector<tag_t>& parents,
                       const std::vector<const char*>& descriptions)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = block_;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        Nx_Feature_Data data;
        data.parents = parents.data();
        data.descriptions = descriptions.data();
        data.parent_count = static_cast<int>(parents.size());
        EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        return f;
    }

    // The part saved, closed and opened again; the new part's features in creation order.
    std::vector<tag_t> reopen()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        UF_PART_load_status_t status;
        EXPECT_EQ(UF_PART_open(path("forms.prt").c_str(), &part_, &status), 0);
        std::vector<tag_t> features;
        for (tag_t f = next_of_type(part_, UF_feature_type); f != NULL_TAG;
             f = next_of_type(part_, UF_feature_type, f))
            features.push_back(f);
        return features;
    }

    tag_t part_ = NULL_TAG;
    tag_t block_ = NULL_TAG;
    tag_t block_feature_ = NULL_TAG;
};

} // namespace nx_form_test
