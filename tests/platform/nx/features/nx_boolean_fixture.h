// A block less cylinders as the CSG writer makes it: the block 100 x 50 x 20 at the origin, each
// cylinder of diameter 20 and height 30 from z = -5 its own body, then subtracted from the
// block's body by a Boolean. What the tests of replay, deletion and undo read back of it.
#pragma once

#include "tests/platform/nx/nx_bodies_fixture.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace nx_boolean_test {

constexpr double pi = 3.14159265358979323846;
constexpr double block_volume = 100000;
// A cylinder of radius 10 and height 30; 20 of its height lie in the block.
constexpr double cylinder_volume = 3000 * pi;
constexpr double bore_volume = 2000 * pi;

struct Block_Less_Cylinders {
    std::vector<tag_t> features; // block, then per cylinder its feature and its Boolean
    tag_t body = NULL_TAG;       // the block's body
    std::vector<tag_t> tools;    // each cylinder's body
};

inline tag_t body_of(tag_t feature)
{
    tag_t body = NULL_TAG;
    UF_MODL_ask_feat_body(feature, &body);
    return body;
}

// The block less cylinders at the x positions (y 25).
inline Block_Less_Cylinders block_less_cylinders(const std::vector<double>& xs)
{
    Block_Less_Cylinders made;
    double corner[3] = {0, 0, 0}, up[3] = {0, 0, 1};
    char* lengths[3] = {const_cast<char*>("100"), const_cast<char*>("50"), const_cast<char*>("20")};
    tag_t block = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &block), 0);
    made.features.push_back(block);
    made.body = body_of(block);
    for (double x : xs) {
        double origin[3] = {x, 25, -5};
        tag_t cylinder = NULL_TAG;
        EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, const_cast<char*>("30"),
                                      const_cast<char*>("20"), up, &cylinder),
                  0);
        const tag_t tool = body_of(cylinder);
        int count = 0;
        tag_t* results = nullptr;
        EXPECT_EQ(UF_MODL_subtract_bodies(made.body, tool, &count, &results), 0);
        UF_free(results);
        made.features.push_back(cylinder);
        made.tools.push_back(tool);
        // The part's newest feature is the Boolean.
        tag_t f = NULL_TAG, last = NULL_TAG;
        tag_t part = NULL_TAG;
        UF_OBJ_ask_owning_part(made.body, &part);
        while (UF_OBJ_cycle_objs_in_part(part, UF_feature_type, &f) == 0 && f != NULL_TAG) last = f;
        made.features.push_back(last);
    }
    return made;
}

inline uf_list_p_t list_of(const std::vector<tag_t>& items)
{
    uf_list_p_t list = nullptr;
    UF_MODL_create_list(&list);
    for (tag_t t : items) UF_MODL_put_list_item(list, t);
    return list;
}

// Suppresses (or brings back) the features; the call's status.
inline int suppress(const std::vector<tag_t>& features, bool suppressed)
{
    uf_list_p_t list = list_of(features);
    const int status =
        suppressed ? UF_MODL_suppress_feature(list) : UF_MODL_unsuppress_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

inline int delete_features(const std::vector<tag_t>& features)
{
    uf_list_p_t list = list_of(features);
    const int status = UF_MODL_delete_feature(list);
    UF_MODL_delete_list(&list);
    return status;
}

inline std::string mm3(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.2f", v);
    return text;
}

// A body as the reader sees it: "gone" when not alive, else its volume and its features as
// "f<i>" (the place in the made features; "?" for another), "s" after a suppressed one.
inline std::string body_state(tag_t body, const std::vector<tag_t>& features)
{
    if (UF_OBJ_ask_status(body) != UF_OBJ_ALIVE) return "gone";
    std::ostringstream out;
    out << mm3(body_volume_mm3(body)) << " [";
    uf_list_p_t list = nullptr;
    if (UF_MODL_ask_body_feats(body, &list) != 0) return "no features";
    const std::vector<tag_t> listed = nx_bodies_test::take_items(list);
    for (size_t i = 0; i < listed.size(); ++i) {
        size_t k = 0;
        while (k < features.size() && features[k] != listed[i]) ++k;
        out << (i > 0 ? " " : "") << (k < features.size() ? "f" + std::to_string(k) : "?");
        int s = 0;
        UF_MODL_ask_suppress_feature(listed[i], &s);
        if (s == 1) out << "s";
    }
    out << "]";
    return out.str();
}

// The block's body, then each tool body: "block <state> | tool <state> ...".
inline std::string model_state(const Block_Less_Cylinders& m)
{
    std::string out = "block " + body_state(m.body, m.features);
    for (tag_t t : m.tools) out += " | tool " + body_state(t, m.features);
    return out;
}

} // namespace nx_boolean_test
