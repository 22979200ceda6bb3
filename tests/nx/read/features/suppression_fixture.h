// What the tests of the suppression protocol, the mirror set registry and the record completion
// share: a work part whose features are data (inputs that are features are their parents), the
// records of a body's history built from them, NX's answers about suppression, and the NX calls
// the journal holds.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "nx/read/features/feature_records.h"
#include "nx/read/features/feature_suppression.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf_reading.h"
#include "tests/nx/read/filter_fixture.h"

namespace suppression_test {

using reader_filter_test::has;

class Suppression_Test : public reader_filter_test::Reader_Filter_Test {
protected:
    void SetUp() override
    {
        Reader_Filter_Test::SetUp();
        clear_mirror_set_registry();
    }
    void TearDown() override
    {
        clear_mirror_set_registry();
        Reader_Filter_Test::TearDown();
    }

    // A feature of the kind on the body taking the inputs as parents; named when name is given,
    // suppressed as asked.
    tag_t feat(const char* kind, const std::vector<tag_t>& inputs = {}, tag_t body = NULL_TAG,
               const char* name = nullptr, logical suppressed = 0)
    {
        Nx_Feature_Spec spec;
        spec.kind = kind;
        spec.inputs = inputs.empty() ? nullptr : inputs.data();
        spec.input_count = static_cast<int>(inputs.size());
        spec.body = body;
        tag_t tag = NULL_TAG;
        EXPECT_EQ(nx_create_feature(&spec, &tag), 0) << kind;
        if (name != nullptr || suppressed) {
            Nx_Feature_Data data;
            data.name = name;
            data.suppressed = suppressed;
            EXPECT_EQ(nx_set_feature_data(tag, &data), 0) << kind;
        }
        return tag;
    }

    // Reference parents of the feature with their descriptions ("Target Body", "Tool Body" ...).
    static void references(tag_t feature, const std::vector<tag_t>& parents,
                           const std::vector<const char*>& descriptions, logical suppressed = 0)
    {
        Nx_Feature_Data data;
        data.parents = parents.data();
        data.descriptions = descriptions.data();
        data.parent_count = static_cast<int>(parents.size());
        data.suppressed = suppressed;
        ASSERT_EQ(nx_set_feature_data(feature, &data), 0);
    }

    // Suppression set as data, whatever depends on the feature.
    static void set_suppressed(tag_t feature, logical suppressed)
    {
        uf_list_p_t list = nullptr;
        ASSERT_EQ(UF_MODL_create_list(&list), 0);
        ASSERT_EQ(UF_MODL_put_list_item(list, feature), 0);
        ASSERT_EQ(suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list),
                  0);
        UF_MODL_delete_list(&list);
    }

    static int suppressed(tag_t feature)
    {
        int s = -1;
        EXPECT_EQ(UF_MODL_ask_suppress_feature(feature, &s), 0);
        return s;
    }

    // The records of the features in history order, as the driver's classification leaves them:
    // tag, type and name from NX, parents as the feature's relatives give them.
    static std::vector<Feat_struc> records(const std::vector<tag_t>& features)
    {
        std::vector<Feat_struc> feats(features.size());
        for (size_t k = 0; k < features.size(); ++k) {
            feats[k].ug_tag = features[k];
            char* text = nullptr;
            if (UF_MODL_ask_feat_type(features[k], &text) == 0) feats[k].ftype = text;
            UF_free(text);
            text = nullptr;
            if (UF_MODL_ask_feat_name(features[k], &text) == 0) feats[k].fname = text;
            UF_free(text);
            int np = 0, nc = 0;
            tag_t *p = nullptr, *c = nullptr;
            if (UF_MODL_ask_feat_relatives(features[k], &np, &p, &nc, &c) == 0) {
                feats[k].parent_tags.assign(p, p + np);
                feats[k].child_tags.assign(c, c + nc);
            }
            UF_free(p);
            UF_free(c);
        }
        return feats;
    }

    // A list holding the feature, as the dispatch makes it for a feature found suppressed.
    static uf_list_p_t list_of(tag_t feature)
    {
        uf_list_p_t list = nullptr;
        EXPECT_EQ(UF_MODL_create_list(&list), 0);
        if (feature != NULL_TAG) {
            EXPECT_EQ(UF_MODL_put_list_item(list, feature), 0);
        }
        return list;
    }

    // The journal's lines of the NX call that name the tag.
    static int calls_naming(const std::string& journal, const std::string& call, tag_t tag)
    {
        std::istringstream lines(journal);
        std::string line;
        int n = 0;
        const std::string value = "=" + std::to_string(tag);
        while (std::getline(lines, line)) {
            if (line.find(call + "(") == std::string::npos &&
                line.find(call + " ") == std::string::npos)
                continue;
            const size_t at = line.find(value);
            if (at == std::string::npos) continue;
            const size_t end = at + value.size();
            if (end == line.size() || !std::isdigit(static_cast<unsigned char>(line[end]))) ++n;
        }
        return n;
    }
    static int calls(const std::string& journal, const std::string& call)
    {
        return reader_filter_test::occurrences(journal, call);
    }

    static std::string journal_of(const std::function<void()>& call)
    {
        nx_journal_clear();
        call();
        return nx_journal_text();
    }

    void debug_on() { nx_reader_environment.debug = true; }
};

} // namespace suppression_test
