// What the tests of the sweep readers share: a work part on which sweeps are made as the writer
// makes them (revolutions, tubes, sweeps along a path), a block of slots the readers fill, the
// feature records of a body's history built from NX, and the primitives read back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/features/parameter_expressions.h"
#include "nx/read/profiles/swept_features.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_sweeps.h"
#include "tests/nx/read/features/suppression_fixture.h"

namespace sweep_read_test {

constexpr int LAYER = 7;
constexpr int CAPACITY = 200;

inline char* text(const char* s)
{
    return const_cast<char*>(s);
}

class Sweep_Read_Test : public suppression_test::Suppression_Test {
protected:
    void SetUp() override
    {
        Suppression_Test::SetUp();
        clear_parameter_expression_cache();
        slots_.assign(CAPACITY, GCO_Data{});
        for (GCO_Data& s : slots_) s.he_id = s.tg_id = -1;
    }
    void TearDown() override
    {
        for (int id = 0; id < CAPACITY; ++id) remove_gco_entity(slots_.data(), id);
        clear_parameter_expression_cache();
        Suppression_Test::TearDown();
    }

    // The reader on the feature's record among feats (the last of them when it is not there),
    // the block full from capacity on.
    int read(std::vector<Feat_struc>* feats, tag_t feature, int capacity = CAPACITY)
    {
        int idx = static_cast<int>(feats->size()) - 1;
        for (size_t k = 0; k < feats->size(); ++k)
            if ((*feats)[k].ug_tag == feature) idx = static_cast<int>(k);
        return get_swept_feature_info(feature, LAYER, idx, feats->data(),
                                      static_cast<int>(feats->size()), slots_.data(), capacity,
                                      &num_ents_, &prim_ops_);
    }
    // The reader on the feature alone (single_feature_mode: no records).
    int read_alone(tag_t feature)
    {
        nx_reader_state.single_feature_mode = 1;
        const int result = get_swept_feature_info(feature, LAYER, 0, nullptr, 0, slots_.data(),
                                                  CAPACITY, &num_ents_, &prim_ops_);
        nx_reader_state.single_feature_mode = 0;
        return result;
    }

    const GCO_Psol* psol_at(int id) const
    {
        const GCO_Data& s = slots_[static_cast<size_t>(id)];
        if (s.header == nullptr || s.header->entity_type != GCO_PSOL) return nullptr;
        return static_cast<const GCO_Psol*>(s.entity);
    }
    // The NX object a slot was read from.
    int he_id(int id) const { return slots_[static_cast<size_t>(id)].he_id; }

    static uf_list_p_t list_of(const std::vector<tag_t>& objects)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t t : objects) EXPECT_EQ(UF_MODL_put_list_item(list, t), 0);
        return list;
    }

    // The closed square of side 10 in the XY plane from (10, 0, 0), as four lines.
    std::vector<tag_t> square_xy()
    {
        return {line(10, 0, 0, 20, 0, 0), line(20, 0, 0, 20, 10, 0), line(20, 10, 0, 10, 10, 0),
                line(10, 10, 0, 10, 0, 0)};
    }

    // The revolution of the curves about the axis between the limits, widened by the offsets.
    tag_t revolution(const std::vector<tag_t>& curves, const char* start, const char* end,
                     const double axis_point[3], const double axis_dir[3],
                     const char* offset1 = "0.0", const char* offset2 = "0.0")
    {
        uf_list_p_t objects = list_of(curves);
        char* limits[2] = {text(start), text(end)};
        char* offsets[2] = {text(offset1), text(offset2)};
        double region[3] = {0, 0, 0}, point[3], dir[3];
        for (int i = 0; i < 3; ++i) point[i] = axis_point[i], dir[i] = axis_dir[i];
        tag_t* features = nullptr;
        int count = 0;
        EXPECT_EQ(UF_MODL_create_revolution(objects, nullptr, limits, offsets, region, 0, 1, point,
                                            dir, UF_NULLSIGN, &features, &count),
                  0);
        const tag_t feature = count > 0 && features != nullptr ? features[0] : NULL_TAG;
        UF_free(features);
        UF_MODL_delete_list(&objects);
        return feature;
    }

    // The tube of the diameters along the path.
    tag_t tube(const std::vector<tag_t>& path, const char* outer, const char* inner)
    {
        uf_list_p_t p = list_of(path), features = nullptr;
        char* limits[2] = {text(outer), text(inner)};
        EXPECT_EQ(UF_MODL_create_tube(p, limits, UF_NULLSIGN, &features), 0);
        tag_t feature = NULL_TAG;
        int n = 0;
        if (features != nullptr && UF_MODL_ask_list_count(features, &n) == 0 && n > 0)
            UF_MODL_ask_list_item(features, 0, &feature);
        if (features != nullptr) UF_MODL_delete_list(&features);
        UF_MODL_delete_list(&p);
        return feature;
    }

    // The section swept along the guide, widened by the offsets (a sweep, "SWEEP(%d)").
    tag_t path_sweep(const std::vector<tag_t>& section, const std::vector<tag_t>& guide,
                     const char* offset1 = "0.0", const char* offset2 = "0.0")
    {
        uf_list_p_t s = list_of(section), g = list_of(guide);
        char* offsets[2] = {text(offset1), text(offset2)};
        double region[3] = {0, 0, 0};
        tag_t* features = nullptr;
        int count = 0;
        EXPECT_EQ(UF_MODL_create_extrusion_path1(s, g, nullptr, offsets, region, 0, 1,
                                                 NX_PATH_OPTION_DEFAULT, UF_NULLSIGN, &features,
                                                 &count),
                  0);
        const tag_t feature = count > 0 && features != nullptr ? features[0] : NULL_TAG;
        UF_free(features);
        UF_MODL_delete_list(&s);
        UF_MODL_delete_list(&g);
        return feature;
    }

    std::vector<GCO_Data> slots_;
    int num_ents_ = 1; // slot 0 stands for the body's CSG solid
    int prim_ops_ = 0;
};

} // namespace sweep_read_test
