// A smart solid for the model fuzz target's seeds: a cube whose faces carry
// their boxes, the solid with its ring of local solids and their histories
// (sub-record 11: a count, then steps of three 16-bit words), relimited
// edges, and feature primitives of every kind with their values and picks.
#pragma once

#include <algorithm>
#include <vector>

#include "tests/support/catia4/catia4_solid_test_support.h"

namespace smart_seed {

// The links start as zeros and are filled later through extra(), which lets entries point at ones
// created after them or at each other in a ring. The number of links is fixed here, so it must
// cover the highest k given to extra().
inline uint32_t with_pointers(Catia4Builder& b, int type, int stype, int pointers,
                              const std::vector<Catia4SubRecord>& subs = {})
{
    Catia4Entry e;
    e.type = type;
    e.stype = stype;
    e.links.assign(static_cast<size_t>(pointers), 0);
    return catia4_add_element(b, e, subs);
}

// k counts from 1: an entry made with 5 pointers takes k from 1 to 5. The number m is stored as
// with_pointers() returned it, without catia4_entry_of.
inline void extra(Catia4Builder& b, uint32_t n, int k, uint32_t m)
{
    catia4_set_entry_link(b, n, 9 + k, m);
}

// The count is the number of whole triples, so steps should come in threes. Nine words give a
// count of 3 and 2 + 18 = 20 bytes, padded to 24. Entry numbers share these 16-bit words with the
// step codes and must fit them.
inline Bytes history(const std::vector<int>& steps)
{
    Bytes d(2 + 2 * steps.size(), 0);
    put_be16(d, 0, static_cast<int>(steps.size() / 3));
    for (size_t i = 0; i < steps.size(); ++i) put_be16(d, 2 + 2 * i, steps[i]);
    d.resize((d.size() + 7) / 8 * 8, 0);
    return d;
}

inline uint32_t boxed_face(Catia4Builder& b, uint32_t surface, const std::vector<uint32_t>& loop,
                           const double box[6])
{
    Catia4Entry base;
    base.type = 200;
    base.links = {0, 0, catia4_entry_of(b, surface)};
    // The holder's place is reserved first, by the size its links need, and the entry is then
    // written into it. The holder carries the surface as its third link, and the face reaches the
    // surface through the holder, its own first link.
    const uint32_t holder = catia4_new_entry(b, catia4_entry_units(base));
    put_index_entry(b.index, holder, base);
    Catia4Entry f;
    f.type = 6;
    f.flags = 0x84;
    f.links = {holder};
    for (uint32_t e : loop) f.links.push_back(catia4_entry_of(b, e));
    // Eight zero bytes, then six singles as minimum and maximum of x, y and z: 8 + 6 * 4 = 32.
    Bytes box180(32, 0);
    for (int i = 0; i < 6; ++i)
        put_model_single(box180, 8 + 4 * i, static_cast<float>(box[i]), b.flavour);
    return catia4_add_element(
        b, f, {{2, catia4_face_loops({static_cast<int>(loop.size())})}, {180, box180}});
}

inline std::vector<uint32_t> cube(Brep_Model& m)
{
    std::vector<uint32_t> faces;
    for (Frame f : unit_cube_frames()) {
        double box[6];
        for (int c = 0; c < 3; ++c) {
            // The frame is a copy, so scaling its origin leaves the unit cube alone. u and v stay
            // unit vectors, hence the factor 10 in the box. Three corners are enough while u and v
            // run along the axes, since a coordinate then changes along one of them at most:
            // origin 0 with u = 1 and v = 0 gives 0 to 10.
            f.o[c] *= 10;
            box[2 * c] = std::min({f.o[c], f.o[c] + 10 * f.u[c], f.o[c] + 10 * f.v[c]});
            box[2 * c + 1] = std::max({f.o[c], f.o[c] + 10 * f.u[c], f.o[c] + 10 * f.v[c]});
        }
        const uint32_t s = m.plane(f);
        std::vector<uint32_t> loop;
        const std::vector<Uv> sq = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
        for (size_t k = 0; k < 4; ++k) loop.push_back(m.edge(f, sq[k], sq[(k + 1) % 4]));
        faces.push_back(boxed_face(m.b, s, loop, box));
    }
    return faces;
}

// A local solid of one sub-solid holding the faces.
inline uint32_t local_solid(Catia4Builder& b, const std::vector<uint32_t>& faces,
                            const std::vector<int>& steps)
{
    // The faces begin at link 3, so the sub-solid needs two links more than it has faces; the
    // first two stay zero.
    const uint32_t sub = with_pointers(b, 254, 0, 2 + static_cast<int>(faces.size()));
    for (size_t i = 0; i < faces.size(); ++i) extra(b, sub, 3 + static_cast<int>(i), faces[i]);
    // Link 3 names the sub-solid. Link 2 is left for model(), which uses it to chain the local
    // solids.
    const uint32_t l = with_pointers(b, 254, 0, 3, {{11, history(steps)}});
    extra(b, l, 3, sub);
    return l;
}

// Three words per pick after a 24-byte head that holds the number of picks at 6. The end is padded
// to a multiple of 8: one pick takes 24 + 6 = 30 bytes, stored as 32.
inline Bytes pick_table(const std::vector<std::array<int, 3>>& entries)
{
    Bytes d(24 + 6 * entries.size(), 0);
    put_be16(d, 4, 9);
    put_be16(d, 6, static_cast<int>(entries.size()));
    for (size_t k = 0; k < entries.size(); ++k)
        for (int j = 0; j < 3; ++j) put_be16(d, 24 + 6 * k + 2 * j, entries[k][j]);
    d.resize((d.size() + 7) / 8 * 8, 0);
    return d;
}

inline Bytes relimited(int type, int position)
{
    Bytes d(40, 0);
    put_be16(d, 2, 4);
    put_be32(d, 28, static_cast<uint32_t>(type));
    put_be32(d, 36, static_cast<uint32_t>(position));
    return d;
}

// Values of sub-record 14: doubles at the byte offsets given, 16-bit words
// at others.
inline Bytes values14(Catia4Flavour f, size_t size,
                      const std::vector<std::pair<size_t, double>>& reals,
                      const std::vector<std::pair<size_t, int>>& words)
{
    // The doubles follow the flavour and the words are big-endian. An offset plus 8 must not pass
    // size, because the copy does not check it: the draft's value at 80 ends exactly at its 88
    // bytes.
    Bytes d(size, 0);
    for (const auto& [at, v] : reals) {
        const Bytes x = model_doubles({v}, f);
        std::copy(x.begin(), x.end(), d.begin() + static_cast<long>(at));
    }
    for (const auto& [at, v] : words) put_be16(d, at, v);
    return d;
}

inline Catia4Structure model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    Brep_Model m(b);
    const std::vector<uint32_t> faces = cube(m);
    // Created before the solids because their numbers are written into the histories, which are
    // built as plain bytes and not patched later.
    const uint32_t P1 = with_pointers(b, 255, 9, 1), P2 = with_pointers(b, 255, 9, 1);
    // The fillet picks the top and front faces directly, and by a relimited edge.
    const uint32_t fillet =
        with_pointers(b, 255, 26, 5,
                      {{224, pick_table({{2, 1, -1}, {2, 1, -2}, {3, 2, 5}, {3, 2, -2}})},
                       {14, values14(flavour, 64, {{56, 2.0}}, {{22, 1}, {26, 1}, {34, 8}})}});
    extra(b, fillet, 2, faces[1]);
    extra(b, fillet, 4, faces[2]);
    // The edge is made after the fillet, which can name it only because its fifth link was
    // reserved at creation.
    const uint32_t edge = with_pointers(b, 36, 0, 2, {{190, relimited(41, 1)}});
    extra(b, edge, 2, P1);
    extra(b, fillet, 5, edge);
    const uint32_t chamfer = with_pointers(
        b, 255, 30, 4,
        {{224, pick_table({{2, 1, -1}, {2, 1, -2}})},
         {14, values14(flavour, 72, {{56, 2.0}, {64, 2.0}}, {{22, 1}, {26, 1}, {48, 22}})}});
    extra(b, chamfer, 2, faces[1]);
    extra(b, chamfer, 4, faces[3]);
    const uint32_t draft = with_pointers(
        b, 255, 28, 2,
        {{224, pick_table({{2, 1, -1}})},
         {14, values14(flavour, 88, {{40, 0.0}, {48, 0.0}, {56, 1.0}, {80, 0.1}}, {})}});
    // This plane comes from the unscaled unit frame and is a new surface, not one of the cube's
    // faces.
    extra(b, draft, 1, m.plane(unit_cube_frames()[0]));
    extra(b, draft, 2, faces[4]);
    const uint32_t thickness =
        with_pointers(b, 255, 40, 2,
                      {{224, pick_table({{2, 1, -1}, {10, 2, -1}})},
                       {14, values14(flavour, 80, {{32, 1.0}, {56, 3.0}}, {{18, 2}})}});
    extra(b, thickness, 2, faces[5]);
    const uint32_t shell = with_pointers(
        b, 255, 32, 2, {{14, values14(flavour, 56, {{24, 2.0}, {32, 0.5}}, {{42, 1}})}});
    Bytes shell14 = values14(flavour, 56, {{24, 2.0}, {32, 0.5}}, {{42, 1}});
    // The second shell differs from the first by this 32-bit -1 at offset 48 and by its link to a
    // face; both stay in the model.
    put_be32(shell14, 48, static_cast<uint32_t>(-1));
    (void)shell;
    const uint32_t shell2 = with_pointers(b, 255, 32, 2, {{14, shell14}});
    extra(b, shell2, 2, faces[0]);
    with_pointers(
        b, 255, 35, 0,
        {{14, values14(flavour, 136, {{40, 0.0}, {48, 2.0}, {64, -2.0}, {104, 2.0}, {112, 5.0}},
                       {{36, 3}, {38, 2}})}});
    // The solid, its mark and its ring: head, L1 (P1 alone), L2 (step 0).
    const uint32_t L1 = local_solid(b, {faces[0], faces[1]}, {0, static_cast<int>(P1), 0});
    const uint32_t L2 = local_solid(b, faces, {1, static_cast<int>(P1), static_cast<int>(P2)});
    const uint32_t mark = with_pointers(b, 254, 2, 2);
    const uint32_t head = with_pointers(b, 254, 0, 2);
    // Three steps, naming P1 and P2, then the fillet, then the chamfer. The draft, the thickness
    // and the shells are in the model but in none of the histories.
    const uint32_t solid = with_pointers(
        b, 254, 0, 2,
        {{11, history({1, static_cast<int>(P1), static_cast<int>(P2), 11, -1,
                       static_cast<int>(fillet), 13, -2, static_cast<int>(chamfer)})}});
    // Following link 2 from the solid passes head, L1 and L2 and ends at mark, the entry that the
    // solid's link 1 names. That shared entry is how the end of the ring can be told, so both
    // links must keep naming the same one.
    extra(b, solid, 1, mark);
    extra(b, solid, 2, head);
    extra(b, head, 2, L1);
    extra(b, L1, 2, L2);
    extra(b, L2, 2, mark);
    return catia4_structure(b);
}

} // namespace smart_seed
