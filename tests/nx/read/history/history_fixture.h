// What the tests of the history walk and its driver share: a stand-in work part, the reader's
// state fresh with its debug channel captured, features of any kind, records built by hand from
// them, and a slot block the walk writes into (freed whole, whatever the walk made).
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gco/attributes/named_attributes.h"
#include "gco/store/records.h"
#include "nx/read/features/feature_records.h"
#include "nx/read/history/feature_process_list.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace history_test {

using quillon_test::Model;
using reader_filter_test::has;

class History_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void TearDown() override
    {
        for (uf_list_p_t& l : lists_) UF_MODL_delete_list(&l);
        nx_clear_faults();
        Reader_Filter_Test::TearDown();
    }

    // A feature of the kind (named "KIND(n)"), or renamed.
    static tag_t feature(const char* kind, const char* name = nullptr)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        tag_t f = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &f), 0);
        if (name != nullptr) {
            Nx_Feature_Data data;
            data.name = name;
            EXPECT_EQ(nx_set_feature_data(f, &data), 0);
        }
        return f;
    }

    // Records of the features as the classification leaves them, each of the class given.
    static std::vector<Feat_struc> records(const std::vector<tag_t>& features,
                                           const std::vector<int>& classes)
    {
        std::vector<Feat_struc> feat(features.size());
        init_feature_records(feat.data(), static_cast<int>(feat.size()));
        for (size_t i = 0; i < features.size(); ++i) {
            char* type = nullptr;
            char* name = nullptr;
            EXPECT_EQ(UF_MODL_ask_feat_type(features[i], &type), 0);
            EXPECT_EQ(UF_MODL_ask_feat_name(features[i], &name), 0);
            feat[i].ftype = type;
            feat[i].fname = name;
            feat[i].ug_tag = features[i];
            feat[i].ftype_id = classes[i];
            UF_free(type);
            UF_free(name);
        }
        return feat;
    }

    // An NX list of the features, deleted after the test.
    uf_list_p_t list_of(const std::vector<tag_t>& features)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        for (tag_t f : features) EXPECT_EQ(UF_MODL_put_list_item(list, f), 0);
        lists_.push_back(list);
        return list;
    }

    // The features of the body in order.
    static std::vector<tag_t> body_features(tag_t body)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_ask_body_feats(body, &list), 0);
        int n = 0;
        UF_MODL_ask_list_count(list, &n);
        std::vector<tag_t> tags(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) UF_MODL_ask_list_item(list, i, &tags[i]);
        UF_MODL_delete_list(&list);
        return tags;
    }

    static int suppressed(tag_t feature)
    {
        int s = -1;
        EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &s), 0);
        return s;
    }

    // A block feature of the given edges at the corner (a new body with sign UF_NULLSIGN).
    static tag_t block_feature(double x, double y, double z, const char* a, const char* b,
                               const char* c, UF_FEATURE_SIGN sign = UF_NULLSIGN)
    {
        double corner[3] = {x, y, z};
        char* edges[3] = {const_cast<char*>(a), const_cast<char*>(b), const_cast<char*>(c)};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_block1(sign, corner, edges, &f), 0);
        return f;
    }

    static tag_t cylinder_feature(double x, double y, double z, const char* height,
                                  const char* diameter, UF_FEATURE_SIGN sign)
    {
        double origin[3] = {x, y, z}, direction[3] = {0, 0, 1};
        tag_t f = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(sign, origin, const_cast<char*>(height),
                                      const_cast<char*>(diameter), direction, &f),
                  0);
        return f;
    }

    static tag_t body_of(tag_t feature)
    {
        tag_t body = NULL_TAG;
        EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
        return body;
    }

    static std::string tag_of(Model& m, int id)
    {
        char buffer[256] = {};
        if (get_tag_attribute(m.slots(), id, buffer, sizeof buffer) != 0) return "";
        return buffer;
    }

    // A feature primitive in the next slot (he_id the tag), as a reader leaves it.
    static int primitive(Model& m, int he_id = 0)
    {
        return m.add(GCO_PSOL, create_psol(GCO_FEATURE_FULL, PSOL_BOX), GCO_REALM_MODEL, 0, he_id);
    }

    // The model takes what the walk made as its own, so that it frees it.
    static void adopt(Model& m, int next_id) { m.block.num_ents = next_id; }

    // The NX calls the call makes, as the journal has them.
    static std::string journal_of(const std::function<void()>& call)
    {
        nx_journal_clear();
        call();
        return nx_journal_text();
    }

    // What the call writes on the standard output (the screen channel).
    static std::string screen(const std::function<void()>& call)
    {
        testing::internal::CaptureStdout();
        call();
        return testing::internal::GetCapturedStdout();
    }

    std::vector<uf_list_p_t> lists_;
};

} // namespace history_test
