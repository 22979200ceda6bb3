// Fixture of the dimension2 reader tests: the drafting fixture, an annotation
// made of its sub-records 160 to 166 (and 167 of a group's head), put into a
// model as an element of type 98 or set as the cached annotation of a symbol.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "catia4/read/dimension2/access/dimension2_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/model/reader_state.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/reader_codes.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"

// An annotation as its sub-records; an empty one is left out.
struct Ann {
    Bytes general, description, s162, geometry, values, texts, stack, group;

    std::vector<Bytes> cached() const
    {
        return {general, description, s162, geometry, values, texts, stack};
    }
    std::vector<Catia4SubRecord> subrecords() const
    {
        std::vector<Catia4SubRecord> s;
        const Bytes* parts[] = {&general, &description, &s162,  &geometry,
                                &values,  &texts,       &stack, &group};
        for (int k = 0; k < 8; ++k)
            if (!parts[k]->empty()) s.push_back({160 + k, *parts[k]});
        return s;
    }
};

// Sub-record 163 of the given size with bytes set.
inline Bytes geometry_bytes(size_t size, std::initializer_list<std::pair<size_t, int>> set = {})
{
    Bytes b(size, 0);
    for (const auto& [at, v] : set) put_u8(b, at, v);
    return b;
}

constexpr Catia4Flavour WS = CATIA4_WORKSTATION;

inline Bytes general(int type, int sub_type = 0, int standard = 1, int link = 0)
{
    Catia4AnnGeneral g;
    g.type = type;
    g.sub_type = sub_type;
    g.standard = standard;
    g.link_mode = link;
    return catia4_ann_general(g, WS);
}

// An annotation whose every sub-record is there but says nothing.
inline Ann plain(int type, int sub_type = 0)
{
    Ann a;
    a.general = general(type, sub_type);
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    a.description = catia4_ann_description(d, WS);
    a.geometry = geometry_bytes(200);
    a.values = catia4_ann_values({}, {}, WS, 1);
    a.texts = catia4_ann_texts({}, 3.5f, WS);
    a.stack = catia4_ann_stack(0, 0, {});
    return a;
}

// Sub-record 166 of single text items 2 .. items + 1, all on lines of their
// own (the first line starting at item 2), item j referring to entry j - 1.
inline Bytes single_items(int items)
{
    Bytes s(20 + 16 * static_cast<size_t>(items) + 8, 0);
    put_be16(s, 2, items + 1);
    put_u8(s, 10, 39);
    put_u8(s, 13, 1); // one line start
    put_be16(s, 14, 2);
    for (int k = 0; k < items; ++k) {
        const size_t c = 20 + 16 * static_cast<size_t>(k);
        put_u8(s, c - 2, 40); // a single record
        put_u8(s, c, 61);     // a text item
        put_be16(s, c + 2, k + 1);
    }
    return s;
}

// Sub-record 166 of a note of n lines: a group item of one record for each,
// item j (from 2) starting line j - 1 and holding record j - 1. Its entries
// also read as a description stack (the head entry of code 39, then entries
// of code 18), as a note's description stack is.
inline Bytes group_items(int n)
{
    const size_t first = 16 + 4 * static_cast<size_t>((n + 2) / 2);
    Bytes s(first + 16 * static_cast<size_t>(n) + 8, 0);
    put_be16(s, 2, n + 1);
    put_u8(s, 10, 39);
    put_u8(s, 13, n);
    for (int i = 0; i < n; ++i) put_be16(s, 14 + 2 * static_cast<size_t>(i), i + 2);
    for (int k = 0; k < n; ++k) {
        const size_t c = first + 16 * static_cast<size_t>(k);
        put_u8(s, c - 2, 18); // a group
        put_u8(s, c, 61);     // a text item
        put_u8(s, c + 1, 1);  // of one record
        put_be16(s, c + 2, k + 1);
    }
    return s;
}

class Dimension2Test : public Catia4DraftingTest {
protected:
    Bytes cache_buffer;

    void SetUp() override
    {
        Catia4DraftingTest::SetUp();
        clear_cached_entity_v4();
    }

    void TearDown() override
    {
        clear_cached_entity_v4();
        unsetenv("KW_CATIA4_DIM_STD");
        apply_catia4_drafting_environment();
        Catia4DraftingTest::TearDown();
    }

    // The annotation as the cached record of a symbol member; queries of any
    // position read it.
    void cache(const Ann& a)
    {
        cache_buffer = catia4_annotation_cache(a.cached());
        set_cached_entity_v4(V4_CACHE_ANNOTATION, 1, static_cast<int>(cache_buffer.size() / 8),
                             cache_buffer.data());
    }

    // An element of type 98 (secondary type stype) on plane 1; its CATIA id.
    static uint32_t add_annotation(Catia4Builder& b, const Ann& a, int stype = 1,
                                   std::vector<uint32_t> links = {})
    {
        Catia4Entry e = catia4_draw_entry(98, 1);
        e.stype = stype;
        e.links = std::move(links);
        return catia4_add_element(b, e, a.subrecords());
    }

    // A model of the one annotation, loaded; its entity position.
    int load_annotation(const Ann& a, int stype = 1)
    {
        Catia4Builder b = planes_model();
        const uint32_t n = add_annotation(b, a, stype);
        EXPECT_EQ(load_single(b), 0);
        return static_cast<int>(n - 1) * 8;
    }
};
