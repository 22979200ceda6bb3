// What the face operation readers' tests share: the block 100 x 50 x 20 from the origin and its
// faces and edges, the stand-in's face features on it, the records of a body's history, the
// readers called in a body's history or alone, and the primitives they left in the slots.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/tables/entity_types.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/form_features/face_operations.h"
#include "nx/read/reader_state.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_forms.h"
#include "platform/nx/nx_uf_modl.h"
#include "runtime/settings.h"
#include "tests/nx/read/features/suppression_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace face_operations_test {

using reader_filter_test::has;
using reader_filter_test::occurrences;

constexpr int LAYER = 6;
constexpr int ROOM = 400;

// The readers without the taper's placement.
using Reader = int (*)(tag_t, int, int, Feat_struc*, int, GCO_Data*, int, int*);

inline char* text(const char* s)
{
    return const_cast<char*>(s);
}

class Face_Operation_Test : public suppression_test::Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        clear_parameter_expression_cache();
        run_status = Run_Status{0, 0};
        m_.add(GCO_DETAIL, create_detail(GCO_MODE_DEFAULT)); // someone else's slot 0
    }
    void TearDown() override
    {
        clear_parameter_expression_cache();
        run_status = Run_Status{0, 0};
        nx_reader_state.single_feature_mode = 0;
        Suppression_Test::TearDown();
    }

    // A new work part for a case of a table.
    void fresh_part()
    {
        ASSERT_NE(new_part("case" + std::to_string(++parts_) + ".prt"), NULL_TAG);
        clear_parameter_expression_cache();
    }

    // The block; its body in body_.
    tag_t block()
    {
        double corner[3] = {0, 0, 0};
        char* lengths[3] = {text("100"), text("50"), text("20")};
        tag_t feature = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body_), 0);
        return feature;
    }
    // The block's face in the plane where the coordinate axis is at.
    tag_t face_at(int axis, double at)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_faces(body_, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        tag_t found = NULL_TAG;
        for (int i = 0; i < n; ++i) {
            tag_t f = NULL_TAG;
            double box[6];
            if (UF_MODL_ask_list_item(list, i, &f) == 0 && UF_MODL_ask_bounding_box(f, box) == 0 &&
                std::fabs(box[axis] - at) < 1e-6 && std::fabs(box[3 + axis] - at) < 1e-6)
                found = f;
        }
        UF_MODL_delete_list(&list);
        EXPECT_NE(found, NULL_TAG);
        return found;
    }
    // Both ends of the edge at z = 20.
    static bool at_top(tag_t edge)
    {
        UF_EVAL_p_t eval = nullptr;
        if (UF_EVAL_initialize(edge, &eval) != 0) return false;
        double limits[2], a[3], b[3], derivative[3];
        const bool ok = UF_EVAL_ask_limits(eval, limits) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[0], a, derivative) == 0 &&
                        UF_EVAL_evaluate(eval, 0, limits[1], b, derivative) == 0;
        UF_EVAL_free(eval);
        return ok && std::fabs(a[2] - 20) < 1e-6 && std::fabs(b[2] - 20) < 1e-6;
    }
    // Edges of the block's top face (z = 20), as many as asked.
    std::vector<tag_t> top_edges(size_t count)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_edges(body_, &list), 0);
        std::vector<tag_t> edges;
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        for (int i = 0; i < n && edges.size() < count; ++i) {
            tag_t e = NULL_TAG;
            if (UF_MODL_ask_list_item(list, i, &e) == 0 && at_top(e)) edges.push_back(e);
        }
        UF_MODL_delete_list(&list);
        EXPECT_EQ(edges.size(), count);
        return edges;
    }
    static uf_list_p_t faces_list(const std::vector<tag_t>& faces)
    {
        uf_list_p_t list = list_of(NULL_TAG);
        for (tag_t f : faces) EXPECT_EQ(UF_MODL_put_list_item(list, f), 0);
        return list;
    }
    tag_t taper(const char* angle, const std::vector<tag_t>& faces)
    {
        double origin[3] = {0, 0, 0}, direction[3] = {0, 0, 1};
        uf_list_p_t list = faces_list(faces);
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_face_taper(origin, direction, text(angle), list, &f), 0);
        UF_MODL_delete_list(&list);
        return f;
    }
    tag_t face_feature(bool hollow, const char* value, const std::vector<tag_t>& faces)
    {
        uf_list_p_t list = faces_list(faces);
        tag_t f = NULL_TAG;
        EXPECT_EQ(hollow ? UF_MODL_create_hollow(text(value), list, &f)
                         : UF_MODL_create_face_offset(text(value), list, &f),
                  0);
        UF_MODL_delete_list(&list);
        return f;
    }

    // The taper's placement as the driver passes it.
    static constexpr double X_DIR[3] = {0, 1, 0};
    static constexpr double LOCATION[3] = {1, 2, 3};

    int read(Reader reader, std::vector<Feat_struc>& feat, int idx, std::string* log = nullptr,
             int capacity = ROOM)
    {
        int result = 0;
        const std::string t = messages([&] {
            result =
                reader(feat[static_cast<size_t>(idx)].ug_tag, LAYER, idx, feat.data(),
                       static_cast<int>(feat.size()), m_.slots(), capacity, &m_.block.num_ents);
        });
        if (log != nullptr) *log = t;
        return result;
    }
    int read_taper(std::vector<Feat_struc>& feat, int idx, std::string* log = nullptr,
                   int capacity = ROOM)
    {
        int result = 0;
        const std::string t = messages([&] {
            result = read_taper_feature(feat[static_cast<size_t>(idx)].ug_tag, LAYER, idx,
                                        feat.data(), static_cast<int>(feat.size()), X_DIR, LOCATION,
                                        m_.slots(), capacity, &m_.block.num_ents);
        });
        if (log != nullptr) *log = t;
        return result;
    }
    // The feature read on its own, as the face feature attribute reads it.
    int read_alone(Reader reader, tag_t feature, std::string* log = nullptr)
    {
        nx_reader_state.single_feature_mode = 1;
        int result = 0;
        const std::string t = messages([&] {
            result = reader(feature, LAYER, 0, nullptr, 0, m_.slots(), ROOM, &m_.block.num_ents);
        });
        nx_reader_state.single_feature_mode = 0;
        if (log != nullptr) *log = t;
        return result;
    }

    // The primitive in the slot: header, he_id and kind checked.
    const GCO_Psol* psol_at(int id, tag_t feature, int kind)
    {
        const GCO_Data& slot = m_.slot(id);
        EXPECT_NE(slot.header, nullptr);
        if (slot.header == nullptr) return nullptr;
        EXPECT_EQ(slot.header->entity_type, GCO_PSOL);
        EXPECT_EQ(slot.header->layer_number, LAYER);
        EXPECT_EQ(slot.header->realm, 'm');
        EXPECT_EQ(slot.header->status, 'y');
        EXPECT_EQ(slot.header->visible, 'y');
        EXPECT_EQ(slot.header->usage, 'g');
        EXPECT_EQ(slot.he_id, static_cast<int>(feature));
        const auto* psol = static_cast<const GCO_Psol*>(slot.entity);
        EXPECT_EQ(psol->prim_type, kind);
        return psol->prim_type == kind && psol->prim.record != nullptr ? psol : nullptr;
    }
    // The psols made from the slot on.
    int psols_from(int first)
    {
        int n = 0;
        for (int id = first; id < m_.block.num_ents; ++id)
            if (m_.slot(id).header != nullptr && m_.slot(id).header->entity_type == GCO_PSOL) ++n;
        return n;
    }
    // The slot was read for the NX face or edge: its he_id the object's kernel tag (a face's
    // negated).
    void expect_read_for(int id, int type, tag_t object)
    {
        ASSERT_GT(id, 0);
        ASSERT_LT(id, m_.block.num_ents);
        ASSERT_NE(m_.slot(id).header, nullptr);
        EXPECT_EQ(m_.slot(id).header->entity_type, type);
        EXPECT_EQ(std::abs(m_.slot(id).he_id), static_cast<int>(kernel_tag(object)));
    }
    // The face's or edge's kernel tag (ask it before a feature consumes the object).
    static tag_t kernel_tag(tag_t object)
    {
        tag_t kernel = NULL_TAG;
        EXPECT_EQ(UF_PS_ask_ps_tag_of_object(object, &kernel), 0);
        return kernel;
    }

    quillon_test::Model m_{ROOM};
    tag_t body_ = NULL_TAG;
    int parts_ = 0;
};

} // namespace face_operations_test
