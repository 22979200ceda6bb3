// What the tests of the group and feature set readers share: a work part with the reader's
// settings fresh (the filter fixture's), a block whose slots stand for objects read earlier,
// and makers of groups, feature sets and features as data.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gco/store/records.h"
#include "nx/read/sketches/feature_sets.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_reading.h"
#include "tests/nx/read/filter_fixture.h"
#include "tests/support/store/drafting_fixtures.h"

namespace group_read_test {

using reader_filter_test::has;
using reader_filter_test::occurrences;

class Group_Read_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    // A slot of the type for the NX tag (he_id), with its tg_id; no record.
    int slot(int type, tag_t he_id, int tg_id = GCO_ID_NONE)
    {
        const int id = model_.add(type, nullptr);
        model_.slot(id).he_id = static_cast<int>(he_id);
        model_.slot(id).tg_id = tg_id;
        return id;
    }

    static tag_t group(const std::vector<tag_t>& members)
    {
        tag_t g = NULL_TAG;
        EXPECT_EQ(UF_GROUP_create_group(members.data(), static_cast<int>(members.size()), &g), 0);
        return g;
    }

    static tag_t feature_set(const std::vector<tag_t>& members)
    {
        tag_t s = NULL_TAG;
        EXPECT_EQ(nx_create_feature_set(members.data(), static_cast<int>(members.size()), &s), 0);
        return s;
    }

    // A feature as data of the kind: made from the inputs (features among them are its
    // parents), with its body and the objects it made.
    static tag_t made_feature(const char* kind, tag_t body, const std::vector<tag_t>& inputs = {},
                              const std::vector<tag_t>& objects = {})
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.body = body;
        spec.inputs = inputs.empty() ? nullptr : inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        spec.objects = objects.empty() ? nullptr : objects.data();
        spec.object_count = static_cast<int>(objects.size());
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        return tag;
    }

    // The group details (type 45) from the first slot on, in gco id order.
    std::vector<int> details(int from = 0)
    {
        std::vector<int> out;
        for (int id = from; id < model_.block.num_ents; ++id)
            if (model_.slot(id).header != nullptr && model_.slot(id).header->entity_type == 45)
                out.push_back(id);
        return out;
    }

    // The detail of the NX tag, or -1.
    int detail_of(tag_t tag)
    {
        for (int id : details())
            if (model_.slot(id).he_id == static_cast<int>(tag)) return id;
        return -1;
    }

    std::vector<int> members_of(int detail)
    {
        if (detail < 0) return {{-100}};
        const auto* d = model_.record<GCO_Detail>(detail);
        return d->ents == nullptr ? std::vector<int>{}
                                  : std::vector<int>(d->ents, d->ents + d->num_ents);
    }

    char usage(int id) { return model_.slot(id).header->usage; }

    // The trace and the standard output of a read of the part's groups and feature sets.
    std::string read_groups(std::string* out = nullptr)
    {
        testing::internal::CaptureStdout();
        const std::string trace =
            messages([&] { EXPECT_EQ(get_feature_set_info(&model_.block, part_), 0); });
        const std::string screen = testing::internal::GetCapturedStdout();
        if (out != nullptr) *out = screen;
        return trace;
    }

    quillon_test::Model model_{4};
};

} // namespace group_read_test
