// Fixtures of the smart-solid tests: elements with extra pointers set after
// the fact (a solid, its ring of local solids, relimited edges and feature
// primitives), faces on shared base surfaces, history tables fed by the test
// and history maps laid down directly.
#pragma once

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "catia4/read/records/csg_state.h"
#include "tests/support/catia4/catia4_solid_test_support.h"

// Type bytes of the elements of a smart solid.
constexpr int BYTE_FEATURE_PRIMITIVE = 255; // type -1
constexpr int BYTE_SUB_SOLID = 254;         // type -2
constexpr int BYTE_SUB_SOLID_2 = 253;       // type -3
constexpr int BYTE_RELIMITED_EDGE = 36;
constexpr int BYTE_FACE_LIST = 13;
constexpr int BYTE_SURFACE = 5;

// An element with `pointers` extra pointers, all empty until set.
inline uint32_t element_with_pointers(Catia4Builder& b, int type, int stype, int pointers,
                                      const std::vector<Catia4SubRecord>& subs = {})
{
    Catia4Entry e = typed(type, stype);
    e.links.assign(static_cast<size_t>(pointers), 0);
    return catia4_add_element(b, e, subs);
}

// Extra pointer k of element n names element m.
inline void set_extra(Catia4Builder& b, uint32_t n, int k, uint32_t m)
{
    catia4_set_entry_link(b, n, 9 + k, m);
}

// Sub-record 190 of a relimited edge in its 40-byte layout (code 4).
inline Bytes relimited_40(int type, int position)
{
    Bytes d(40, 0);
    put_be16(d, 2, 4);
    put_be32(d, 28, static_cast<uint32_t>(type));
    put_be32(d, 36, static_cast<uint32_t>(position));
    return d;
}

// A relimited edge naming (type, position) of the referenced element.
inline uint32_t relimited_edge(Catia4Builder& b, int type, int position, uint32_t referenced)
{
    const uint32_t e =
        element_with_pointers(b, BYTE_RELIMITED_EDGE, 0, 2, {{190, relimited_40(type, position)}});
    if (referenced) set_extra(b, e, 2, referenced);
    return e;
}

// A surface element (not a plane) and a face without loops on a surface.
inline uint32_t bare_surface(Catia4Builder& b)
{
    return catia4_add_element(b, typed(BYTE_SURFACE), {});
}
inline uint32_t bare_plane(Catia4Builder& b)
{
    const double o[3] = {0, 0, 0}, u[3] = {1, 0, 0}, v[3] = {0, 1, 0};
    return catia4_add_plane(b, o, u, v);
}
inline uint32_t face_on(Catia4Builder& b, uint32_t surface)
{
    return catia4_add_face(b, surface, {});
}

// A local solid of one sub-solid holding the faces (extra pointers 3 on).
struct Local_Solid {
    uint32_t solid = 0, sub = 0;
};
inline Local_Solid local_solid_of(Catia4Builder& b, const std::vector<uint32_t>& faces,
                                  const std::vector<Catia4SubRecord>& sub_records = {})
{
    Local_Solid l;
    // At least three pointers: a local solid without faces is still valid.
    const int pointers = 2 + std::max(1, static_cast<int>(faces.size()));
    l.sub = element_with_pointers(b, BYTE_SUB_SOLID, 0, pointers, sub_records);
    for (size_t i = 0; i < faces.size(); ++i)
        set_extra(b, l.sub, 3 + static_cast<int>(i), faces[i]);
    l.solid = element_with_pointers(b, BYTE_SUB_SOLID, 0, 3);
    set_extra(b, l.solid, 3, l.sub);
    return l;
}

// Histories fed by the test, by (element, resolver).
inline std::map<std::pair<int, int>, std::vector<int>>& fed_histories()
{
    static std::map<std::pair<int, int>, std::vector<int>> h;
    return h;
}
inline int fed_history(int id, int resolver, std::vector<int>* table)
{
    auto it = fed_histories().find({id, resolver});
    if (it == fed_histories().end()) {
        table->clear();
        return 0;
    }
    *table = it->second;
    return 0;
}

class Catia4SmartSolidTest : public Catia4SolidTest {
protected:
    void SetUp() override
    {
        Catia4SolidTest::SetUp();
        reset_csg_read_state_v4();
        fed_histories().clear();
    }
    void TearDown() override
    {
        reset_csg_read_state_v4();
        fed_histories().clear();
        Catia4SolidTest::TearDown();
    }

    // A history map of the current workspace: n steps, its triples, and
    // slot words set as given.
    History_Map_Entry& lay_map(int n, const std::vector<int>& triples,
                               const std::map<int, int>& words = {})
    {
        History_Map_Entry m;
        m.workspace = get_workspace_v4();
        m.steps = n;
        m.slots.assign(5 * static_cast<size_t>(n) + 2, 0);
        for (const auto& [w, v] : words) m.slots[w] = v;
        m.triples.assign(9 * static_cast<size_t>(n), 0);
        for (size_t i = 0; i < triples.size(); ++i) m.triples[i] = triples[i];
        m.triple_count = static_cast<int>(triples.size() / 3);
        csg_read_state_v4.history_map.push_back(m);
        return csg_read_state_v4.history_map.back();
    }

    static int entry_of(Catia4Builder& b, uint32_t n)
    {
        return (static_cast<int>(catia4_entry_of(b, n)) - 1) * 8;
    }
};
