// The seed files of the model file fuzz target, made with the builder: eight
// plan bytes (settings, type list, model order, query arguments) and a model
// file. With QUILLON_WRITE_FUZZ_SEEDS set the files are written; otherwise each
// committed seed must equal what the builder makes now, and its first model
// must load.
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "gco/store/tables/entity_types.h"
#include "tests/programs/sample_model.h"
#include "tests/support/catia4/catia4_drafting_test_support.h"
#include "tests/support/catia4/catia4_read_test_support.h"
#include "tests/support/catia4/catia4_solid_test_support.h"
#include "tests/support/catia4/dimension2_test_support.h"
#include "tests/support/catia4/primitive_fuzz_seed_models.h"
#include "tests/support/catia4/smart_solid_seed_models.h"

namespace {

// The plan bytes the fuzz target decodes.
struct Plan {
    // Plans are given by position in seeds(), so the order of these fields is both the order
    // inside the braces there and the order of the bytes in the file. Trailing fields that are
    // left out keep their defaults: {4, 0, 0, 4} becomes the bytes 4, 0, 0, 4, 1, 0, 0, 0.
    int level = 0;       // index into 0, 4, 5, 9, 20, 21
    int options = 0;     // noshow, facet colour, the four switches, csg_entity
    int types = 0;       // the type list, and 8 for set mode
    int order = 0;       // the order the models are loaded in
    int misc_kind = 1;   // a misc record kind
    int plane_after = 0; // cisbpl's `after`
    int reading = 0;     // primitives and skin flags; 4 and 8 the layer filter request
    int driver = 0;      // the read driver's options
};

Bytes with_plan(const Plan& p, const Bytes& file)
{
    // Each value must fit in one byte, as the cast drops higher bits; the largest one used in
    // seeds() is 5 | 64 | 128 = 197. The test relies on the count of eight, because it cuts that
    // many bytes off before it opens the model.
    Bytes b = {static_cast<unsigned char>(p.level),     static_cast<unsigned char>(p.options),
               static_cast<unsigned char>(p.types),     static_cast<unsigned char>(p.order),
               static_cast<unsigned char>(p.misc_kind), static_cast<unsigned char>(p.plane_after),
               static_cast<unsigned char>(p.reading),   static_cast<unsigned char>(p.driver)};
    b.insert(b.end(), file.begin(), file.end());
    return b;
}

// The flavour goes to the builder and also to each encoder of numbers and text. Both must get the
// same one, since the sub-records are already encoded when the builder receives them.
Catia4Structure elements_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    Catia4Entry p = typed(1);
    p.flags = 0x86;
    p.colour = 3;
    catia4_add_element(
        b, p, {{1, catia4_identification(flavour)}, {2, model_doubles({1, 2, 3}, flavour)}});
    catia4_add_element(
        b, typed(2),
        {{3, model_doubles({0, 5}, flavour)}, {2, model_doubles({1, 0, 0, 0, 0, 0}, flavour)}});
    // The plane is added before the conic because the conic's fifth link needs its index entry.
    // catia4_add_element returns an element number, and catia4_entry_of turns that into the entry
    // number that links hold.
    const uint32_t plane =
        catia4_add_element(b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, flavour)}});
    Catia4Entry conic = typed(3);
    conic.links = {0, 0, 0, 0, catia4_entry_of(b, plane)};
    catia4_add_element(b, conic, {{2, model_doubles({0, 0, 0, 2, 0, 0, 1}, flavour)}});
    Bytes members(8, 0);
    put_be16(members, 0, 1);
    catia4_add_element(b, typed(28), {{2, members}});
    Catia4Entry draw = typed(81);
    catia4_add_element(b, draw, {{2, model_doubles({1, 0, 2, 0, 1}, flavour)}});
    return catia4_structure(b, "FUZZ ELEMENTS");
}

Catia4Structure drafting_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const uint32_t ws = catia4_entry_of(b, catia4_add_element(b, typed(0, 2), {{2, Bytes(8, 0)}}));
    catia4_add_element(b, typed(0, 33), {{2, Bytes(8, 0)}});
    // The view and the type 83 element below carry the same plane number 1, so a change to one
    // needs the same change in the other.
    Catia4Entry view = typed(30);
    view.plane = 1;
    view.links = {catia4_link(80, ws)};
    Bytes def(112, 0);
    put_model_single(def, 8, 1.0f, CATIA4_WORKSTATION);
    catia4_add_element(b, view, {{6, def}});
    catia4_add_element(b, typed(0, 161), {{2, Bytes(8, 0)}});
    Catia4Entry plane = typed(83, 128);
    plane.plane = 1;
    catia4_add_element(b, plane, {{2, Bytes(48, 0)}});
    return catia4_structure(b, "FUZZ DRAFTING");
}

// A pipe of three segments (one with a graphic element), type-18 and type-165
// values, a misc record and a named layer filter.
void add_pipe(Catia4Builder& b)
{
    // Entries are reserved before anything is written to them, because the pipe's parts refer to
    // each other in a ring: the last segment links to the head, which itself links to the first
    // segment.
    const uint32_t head = catia4_new_entry(b, 6);
    const uint32_t n1 = catia4_new_entry(b, 5), n2 = catia4_new_entry(b, 5);
    Catia4Entry node = typed(21);
    // word5 holds the offset of the entry's data record. It is taken from next_data before the
    // record is written, and next_data then grows by the size put_data_record returns; without
    // that step the next record would overwrite this one.
    node.word5 = b.next_data;
    Bytes point = model_doubles({0, 0, 0, 1, 0, 0}, b.flavour);
    b.next_data += put_data_record(b.data, node.word5, n1, {{2, point}, {41, Bytes(32, 0)}});
    put_index_entry(b.index, n1, node);
    // The same entry value serves for the second node. Only its offset has to change, and it must
    // do so before the index entry is written, or both nodes would point at one record.
    node.word5 = b.next_data;
    b.next_data += put_data_record(b.data, node.word5, n2, {{2, point}, {41, Bytes(32, 0)}});
    put_index_entry(b.index, n2, node);
    uint32_t s[3];
    // All three segment entries must exist before the loop below, since segment i links forward to
    // segment i + 1.
    for (uint32_t& e : s) e = catia4_new_entry(b, 8);
    for (int i = 0; i < 3; ++i) {
        Catia4Entry e = typed(24, i + 1);
        e.flags = 0x04;
        e.word5 = b.next_data;
        b.next_data += put_data_record(
            b.data, e.word5, s[i], {{3, model_doubles({0, 1, 0}, b.flavour)}, {2, Bytes(128, 0)}});
        // The second link chains the segments: s[0] leads to s[1], s[1] to s[2], and s[2], having
        // no successor, back to the head. The last two are the nodes n1 and n2, which all three
        // segments share.
        e.links = {0, i < 2 ? s[i + 1] : head, n1, n2};
        // The middle segment gets two more links, both to itself, so it has six links where its
        // neighbours have four.
        if (i == 1) e.links.insert(e.links.end(), {s[i], s[i]});
        put_index_entry(b.index, s[i], e);
    }
    // The head is written last and closes the ring head, s[0], s[1], s[2], head.
    Catia4Entry h = typed(23);
    h.links = {0, s[0]};
    put_index_entry(b.index, head, h);
    Catia4Entry pipe = typed(131);
    pipe.flags = 0x40;
    pipe.links = {head, head, head};
    catia4_add_element(b, pipe, {{2, Bytes(8, 0)}});
}

void add_misc_and_filter(Catia4Builder& b)
{
    const uint32_t misc_head = catia4_new_entry(b, 5), misc = catia4_new_entry(b, 5);
    // The type is stored as an unsigned byte, so a negative type is written as 256 minus its size:
    // 256 - 54 = 202 is the byte that reads as -54 when signed. The filter below uses 256 - 5 =
    // 251 in the same way.
    Catia4Entry m = typed(256 - 54, 1);
    m.word5 = b.next_data;
    // The record and its head point at each other through link7, which makes a ring of one record.
    m.link7 = misc_head;
    b.next_data += put_data_record(b.data, m.word5, misc, {{2, Bytes(168, 0)}, {17, Bytes(16, 0)}});
    put_index_entry(b.index, misc, m);
    Catia4Entry mh = typed(0);
    mh.link7 = misc;
    put_index_entry(b.index, misc_head, mh);
    // The header is how the records are found from outside: slot 0 of ira holds the head of the
    // misc records and slot 1, set at the end, the head of the filters.
    b.header.ira[0] = misc_head;
    const uint32_t filter_head = catia4_new_entry(b, 5), filter = catia4_new_entry(b, 5);
    Catia4Entry f = typed(256 - 5);
    f.word5 = b.next_data;
    f.link7 = 1;
    b.next_data +=
        put_data_record(b.data, f.word5, filter, {{1, Bytes(8, 'F')}, {21, Bytes(32, 0)}});
    put_index_entry(b.index, filter, f);
    Catia4Entry fh = typed(0);
    fh.link7 = filter;
    put_index_entry(b.index, filter_head, fh);
    b.header.ira[1] = filter_head;
}

Catia4Structure values_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    add_pipe(b);
    // The sub-record has 40 leading bytes and two items of 16 bytes, 72 in all. The count 2
    // written at byte 32 has to agree with the number of items the size allows for.
    Bytes sr41(40 + 16 * 2, 0);
    put_be16(sr41, 32, 2);
    catia4_add_element(b, typed(18), {{2, Bytes(168, 0)}, {41, sr41}});
    // This record and the next are filled with different non-zero bytes, so their contents can be
    // told apart in a dump.
    catia4_add_element(b, typed(24, 101), {{11886, Bytes(112, 0x11)}});
    catia4_add_element(b, typed(23, 101), {{11915, Bytes(120, 0x22)}});
    catia4_add_element(b, typed(24, 103), {{3, Bytes(24, 0)}, {2, Bytes(40, 0)}});
    add_misc_and_filter(b);
    return catia4_structure(b, "FUZZ VALUES");
}

// What the read driver reads besides geometry: a stored colour table and the
// layer and element-type colours, a comment page, sets, a layer filter, the
// project's attribute table and an element with attributes, nested dittos and
// axis systems.
void add_appearance(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    // The header flag and the record with the 512 and 384 byte tables go together: the flag says
    // that the model stores a colour table, and the record supplies it.
    b.header.colour_table = true;
    Bytes rgb(512, 0x5A);
    Bytes sources(384, 3);
    catia4_add_misc_record(b, 0, {{17, rgb}, {15, sources}});
    catia4_set_comment_page(b, {"LABEL"}, {"A COMMENT LINE"});
    // The filter is 32 bytes, or 256 bits. The top bit of the first byte is cleared and the others
    // stay set, so the filter is neither empty nor full.
    Bytes bits(32, 0xFF);
    bits[0] = 0x7F;
    catia4_add_layer_filter(b, "FRONT", bits);
    const uint32_t project = catia4_new_entry(b, 5);
    Catia4Entry e = typed(256 - 113);
    e.word5 = b.next_data;
    // The table is 128 + 32 + 120 + 80 = 360 bytes long. Its definition is laid out from byte 136,
    // which puts the number 5 at byte 144, a 1 at byte 152 and the name at byte 160.
    Bytes table(128 + 4 * 8 + 120 + 80, 0);
    put_be32(table, 128, 1); // one discrete definition with one comment
    put_be32(table, 136 + 8, 5);
    put_be32(table, 136 + 16, 1);
    std::memcpy(table.data() + 136 + 24, "MAT", 3);
    b.next_data += put_data_record(b.data, e.word5, project, {{280, table}});
    put_index_entry(b.index, project, e);
    // Entry numbers count steps of 8 bytes from 1, so an entry starts at byte (number - 1) * 8 of
    // the index. The project's entry number is patched into the workspace's entry, 24 bytes in.
    put_be32(b.index, (b.header.workspace - 1) * 8 + 24, project);
    // The 5 is the number given to the definition at byte 144 of the table above. It ties the
    // point's attribute to that definition, so the two must stay equal.
    Bytes discrete(8, 0);
    put_be32(discrete, 0, 5);
    Catia4Entry point = typed(1);
    point.flags = 0x04; // its colour from the visualisation mode
    point.layer = 7;
    catia4_add_element(
        b, point, {{1, catia4_text("PT", f)}, {2, model_doubles({1, 2, 3}, f)}, {52, discrete}});
    // Both axis systems are made from this entry but differ in their third direction. The first
    // has (0, 0, 1) and is right-handed; the second has (0, 0, -1), which makes its determinant -1
    // and the system left-handed.
    Catia4Entry axis = typed(8);
    axis.flags = 0x84;
    catia4_add_element(b, axis,
                       {{1, catia4_text("*AXS1", f)},
                        {2, model_doubles({1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}});
    catia4_add_element(b, axis,
                       {{1, catia4_text("AX2", f)},
                        {4, catia4_text_subrecord("FRAME", f)},
                        {2, model_doubles({1, 0, 0, 0, 1, 0, 0, 0, -1, 0, 0, 0}, f)}});
}

void add_dittos_and_sets(Catia4Builder& b)
{
    // The first nine numbers are a uniform scale of 2 and the last three a shift of 1 along each
    // axis. Scales multiply through nesting, so a ditto inside a ditto has scale 2 * 2 = 4.
    const std::vector<double> placement = {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 1, 1};
    Catia4Ring inner = catia4_add_workspace(b);
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    catia4_add_element_to(b, inner, point, {{2, model_doubles({0, 0, 0}, b.flavour)}});
    // Following this ditto without a limit would never end, so a reader has to notice that the
    // workspace is already open.
    catia4_add_ditto(b, &inner, inner.workspace, placement); // a ditto of itself
    Catia4Ring outer = catia4_add_workspace(b);
    // The outer workspace places the inner one twice and is itself placed twice below, so the
    // inner one is reached 2 * 2 = 4 times before its ditto of itself is counted.
    catia4_add_ditto(b, &outer, inner.workspace, placement);
    catia4_add_ditto(b, &outer, inner.workspace, placement);
    catia4_add_ditto(b, nullptr, outer.workspace, placement);
    catia4_add_ditto(b, nullptr, outer.workspace, placement);
    Catia4Ring set = catia4_add_set(b, "PARTS");
    catia4_add_element_to(b, set, point, {{2, model_doubles({5, 5, 5}, b.flavour)}});
    // This set is left without elements, while the one above has one point.
    catia4_add_set(b, "*MASTER");
}

Catia4Structure driver_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    // The arc comes first, so all the other content still has to be read after it has failed.
    Catia4Entry arc = typed(20);
    arc.flags = 0x84;
    catia4_add_element(b, arc, {{2, Bytes(120, 0)}}); // no size rule: fails alone
    add_appearance(b);
    add_dittos_and_sets(b);
    return catia4_structure(b, "FUZZ DRIVER");
}

// Free-form elements: curves (one closed and gone round, one with its
// B-spline block), surfaces (one with its block, one partly degenerate), an
// edge, NURBS curve and surface, a composite curve of a line, an arc and a
// curve, a faceted solid in its edge form, and dittos of named workspaces
// (nested, of themselves, without scale).
void add_free_form_curves(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    Catia4Entry e = typed(3);
    e.flags = 0x84;
    // Each segment lists the coefficients of x, y and z in rising powers of its parameter. The
    // first is x = t, y = 0, the second x = 1, y = t, and so on: the four run from (0, 0) over (1,
    // 0), (1, 1) and (0, 1) back to (0, 0).
    const std::vector<Catia4Segment> square = {{{0, 1}, {0, 0}, {0, 0}},
                                               {{1, 0}, {0, 1}, {0, 0}},
                                               {{1, -1}, {1, 0}, {0, 0}},
                                               {{0, 0}, {1, -1}, {0, 0}}};
    // The limits run from the middle of segment 3 to the middle of segment 5. With four segments
    // the fifth is the first again, so the piece starts at (0.5, 1), passes (0, 1) and (0, 0) and
    // ends at (0.5, 0).
    catia4_add_element(
        b, e, {{3, catia4_curve_limits(3, 5, 0.5, 0.5, f)}, {2, catia4_curve_segments(square, f)}});
    // The first segment is x = t, y = 0 and the second x = 1 + t, y = t * t. They meet at (1, 0)
    // with the same tangent, but their second derivatives differ.
    const std::vector<Catia4Segment> cubics = {{{0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                               {{1, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 0}}};
    Catia4BsplinePart part;
    part.poles = 6;
    part.degree = 3;
    // The number of knots must be poles + degree + 1, here 6 + 3 + 1 = 10. The inner knot 1
    // appears twice, which for degree 3 allows just the jump in the second derivative that the
    // segments have.
    part.knots = {0, 0, 0, 0, 1, 1, 2, 2, 2, 2};
    catia4_add_element(b, e,
                       {{3, catia4_curve_limits(1, 2, 0.0, 1.0, f)},
                        {2, catia4_curve_segments(cubics, f)},
                        {75, catia4_bspline_block({part}, f, true)}});
    Catia4Entry edge = typed(249);
    edge.flags = 0x84;
    catia4_add_element(
        b, edge,
        {{3, catia4_curve_limits(1, 2, 0.25, 0.5, f)},
         {2, catia4_edge_segments(
                 {{1, 1, {0.2, 0.6, 0.1}, {0.5, 0, 0}}, {2, 1, {0, 0.5}, {0.5, 0}}}, f)}});
    Catia4NurbsCurve nc;
    // Twelve coordinates make four poles, with one weight for each. The multiplicities add up to
    // 8, so the degree is 8 - 4 - 1 = 3 and the curve is a single span.
    nc.poles = {0, 0, 0, 1, 0, 0, 2, 1, 0, 3, 1, 1};
    nc.multiplicities = {4, 4};
    nc.knots = {0, 1};
    nc.weights = {1, 0.5, 0.5, 1};
    Catia4Entry n46 = typed(46);
    n46.flags = 0x84;
    catia4_add_element(b, n46, catia4_nurbs_curve(nc, f));
}

void add_free_form_surfaces(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    Catia4Entry e = typed(5);
    e.flags = 0x84;
    // A patch of 4 by 2 has eight coefficients for each coordinate, with the four powers of u side
    // by side for each power of v. Index 1 is therefore u and index 4 is v, which makes this patch
    // x = u, y = v, z = 0.
    Catia4Patch cubic{4, 2, std::vector<double>(8, 0.0), std::vector<double>(8, 0.0),
                      std::vector<double>(8, 0.0)};
    cubic.x[1] = 1;
    cubic.y[4] = 1;
    // The second patch is x = 1 + u, y = v, z = u * u. At u = 0 it gives (1, v, 0), which is the
    // edge where the first patch ends at u = 1.
    Catia4Patch next = cubic;
    next.x[0] = 1;
    next.z[2] = 1;
    // Two cubic spans with 7 poles share one pole, 4 + 4 - 1 = 7. This direction sets a knot type
    // and lists no knots, whereas v lists its 2 + 1 + 1 = 4 knots.
    Catia4BsplinePart u, v;
    u.poles = 7;
    u.degree = 3;
    u.knot_type = 1;
    v.poles = 2;
    v.degree = 1;
    v.knots = {0, 0, 1, 1};
    catia4_add_element(b, e,
                       {{2, catia4_surface_patches(2, 1, {cubic, next}, f)},
                        {75, catia4_bspline_block({u, v}, f)}});
    // This patch is x = u, y = u * v, so its whole side u = 0 falls on the one point (0, 0). The
    // next patch is x = u, y = u + v; at v = 0 it gives (u, u), the same as this one at v = 1.
    Catia4Patch low{2, 2, {0, 1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0, 0}};
    Catia4Patch high{2, 2, {0, 1, 0, 0}, {0, 1, 1, 0}, {0, 0, 0, 0}};
    catia4_add_element(b, e, {{2, catia4_surface_patches(1, 2, {low, high}, f)}});
    Catia4NurbsSurface ns;
    ns.poles_u = ns.poles_v = 2;
    // The four poles are the corners of a unit square, with x changing first. In each direction
    // the multiplicities add up to 4, which is 2 poles + degree 1 + 1.
    ns.poles = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 1};
    ns.multiplicities_u = ns.multiplicities_v = {2, 2};
    ns.knots_u = ns.knots_v = {0, 1};
    ns.weights = {1, 1, 1, 1};
    Catia4Entry n47 = typed(47);
    n47.flags = 0x84;
    catia4_add_element(b, n47, catia4_nurbs_surface(ns, f));
}

// A faceted solid of one triangle, stored in its edge form.
void add_faceted_solid(Catia4Builder& b)
{
    // Offsets written as 4 * n count words of four bytes. The twelve coordinates fill bytes 40 to
    // 135, so the face starts at 4 * 34 = 136; the edges start at 200, take 6 * 3 * 2 = 36 bytes
    // and end at 236, inside the 240.
    Bytes d(240, 0);
    put_be16(d, 0, 4); // points
    put_be16(d, 2, 1); // faces
    put_be16(d, 4, 6); // edges
    const std::vector<double> points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    for (size_t i = 0; i < points.size(); ++i)
        put_model_double(d, 40 + 8 * i, points[i], b.flavour);
    put_be16(d, 4 * 34 + 2, 1); // the face's one loop
    put_be16(d, 4 * 38, 6);     // the loop: six values
    put_be16(d, 4 * 38 + 2, 1); // one item
    // This is the third of the three numbers that start at byte 160, the first two staying zero.
    // Together they are (0, 0, 1), the normal of a triangle that lies in z = 0.
    put_model_double(d, 4 * 40 + 16, 1, b.flavour);
    const int item[5] = {4, 1, 2, 3, 0};
    for (int i = 0; i < 5; ++i) put_be16(d, 4 * 46 + 2 * i, item[i]);
    // The first three edges are the sides of the triangle 1, 2, 3 named in the item. The other
    // three join each of those points to point 4, which the face does not use. Point numbers count
    // from 1.
    const int edges[6][3] = {{1, 2, 0}, {3, 2, 0}, {3, 1, 0}, {1, 4, 0}, {2, 4, 0}, {3, 4, 0}};
    for (int k = 0; k < 6; ++k)
        for (int i = 0; i < 3; ++i) put_be16(d, 4 * 50 + 2 * (3 * k + i), edges[k][i]);
    Catia4Entry e = typed(17);
    e.flags = 0x84;
    catia4_add_element(b, e, {{2, d}});
}

void add_composite_and_dittos(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    // The plane is added first because the arc member below needs its entry as a link. The line
    // and the curve have no links.
    const uint32_t plane = catia4_entry_of(
        b, catia4_add_element(b, typed(4), {{2, model_doubles({0, 1, 0, 0, 0, 1, 0, 0, 0}, f)}}));
    const Catia4Member line = {
        -10, {{3, model_doubles({0, 1}, f)}, {2, model_doubles({2, 0, 0, 0, 0, 0}, f)}}, {}, 5};
    // The last number, 1.5707963, is half of pi, so the arc covers a quarter turn.
    const Catia4Member arc = {
        -8, {{2, model_doubles({0, 0, 0, 1, 0, 0, 1.5707963}, f)}}, {0, 0, plane}, 5};
    // The curve is one segment, x = 3t and y = 3t * t, used over its full range from (0, 0) to (3,
    // 3).
    const Catia4Member curve = {
        -9,
        {{3, catia4_curve_limits(1, 1, 0.0, 1.0, f)},
         {2, catia4_curve_segments({{{0, 3, 0}, {0, 0, 3}, {0, 0, 0}}}, f)}},
        {},
        5};
    Catia4Ring wheel = catia4_add_named_workspace(b, "WHEEL");
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    catia4_add_element_to(b, wheel, point, {{2, model_doubles({1, 0, 0}, f)}});
    catia4_add_composite(b, &wheel, 3, {line, arc, curve}, "CONTOUR", 3);
    // This workspace holds three things: a point of its own, the wheel moved by 5 along z, and a
    // ditto of itself. Placing it therefore reaches the wheel through one more level.
    Catia4Ring axle = catia4_add_named_workspace(b, "AXLE");
    catia4_add_element_to(b, axle, point, {{2, model_doubles({2, 0, 0}, f)}});
    catia4_add_ditto(b, &axle, wheel.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 5});
    catia4_add_ditto(b, &axle, axle.workspace, {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    catia4_add_ditto(b, nullptr, axle.workspace, {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 1, 1});
    // The x direction of this placement is all zeros, so the matrix has determinant 0 and no
    // usable scale or inverse.
    catia4_add_ditto(b, nullptr, wheel.workspace, {0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0});
    // This placement is a pure quarter turn about z, with determinant 1, and a shift of 3 along x.
    catia4_add_ditto(b, nullptr, wheel.workspace, {0, 1, 0, -1, 0, 0, 0, 0, 1, 3, 0, 0});
}

Catia4Structure free_form_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    add_free_form_curves(b);
    add_free_form_surfaces(b);
    add_faceted_solid(b);
    add_composite_and_dittos(b);
    return catia4_structure(b, "FUZZ FREE FORM");
}

// Drafting read by the driver: planes, a draft of two views (one to merge
// with KWC_DEV), draw elements, a text, a note, arrows, an area, dimensions,
// a symbol with every kind of member, a draw ditto of a detail, visibility
// records, 3D texts and the drafting defaults.
void add_drafting_content(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    planes[1].origin[0] = 50;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_drafting_defaults({"SANS", "KANJ"}, 1, f)}});
    // The draft is passed by reference to each view that joins it, and so has to exist before
    // them. The views name their planes by number, which is why planes 1 and 2 are added above.
    Catia4Draft d = catia4_add_draft(b, "SHEET1");
    Catia4View v;
    v.plane = 1;
    v.scale = 2;
    v.angle_degrees = 30;
    catia4_add_view(b, d, v);
    Catia4View sheet;
    sheet.plane = 2;
    sheet.ishow = 0;
    sheet.clip[1] = sheet.clip[3] = 1000;
    catia4_add_view(b, d, sheet);
    catia4_add_element(b, catia4_draw_entry(80, 1), {{2, model_doubles({1, 2}, f)}});
    catia4_add_element(b, catia4_draw_entry(81, 2), {{2, model_doubles({0, 1, 2, 0, 3}, f)}});
    Catia4DrawText t;
    t.subtexts = {{1, "AB"}, {2, std::string("\x41\x41", 2)}};
    t.font_index = 2;
    Catia4Entry text = catia4_draw_entry(99, 1);
    text.stype = 1;
    catia4_add_element(b, text, {{2, catia4_draw_text_record(t, f)}});
    // The text record is changed in place, not started anew. From here on it carries the note and
    // its leaders, so the symbol member of type 99 further down is built from the note form as
    // well.
    t.note = true;
    t.left = {{3.14, 2}};
    t.right = {{0, 1}};
    text.stype = 0;
    catia4_add_element(b, text, {{2, catia4_draw_text_record(t, f)}});
    Catia4Entry arrow = catia4_draw_entry(100, 1);
    arrow.stype = 12;
    catia4_add_element(b, arrow, {{2, catia4_arrow_record(0, 0, 1, 5, 1, 0, 1, f)}});
    catia4_add_element(b, catia4_draw_entry(102, 2),
                       {{2, catia4_area_record({{{0, 0}, {1, 0}, {1, 1}}}, 47, f)}});
    // This element and the type 91 one after it hold nothing but 16 zero bytes. Filled annotations
    // are made in dimensions_model and dimension2_driver_model.
    Catia4Entry dim2 = catia4_draw_entry(98, 1);
    dim2.stype = 2;
    catia4_add_element(b, dim2, {{2, Bytes(16, 0)}});
    catia4_add_element(b, catia4_draw_entry(91, 1), {{2, Bytes(16, 0)}});
    // Members are given as type, subtype, number and data. Their numbers 2, 3, 4, 1 do not follow
    // the list order, and it is the number, not the position, that the symbol placement below
    // refers to.
    const std::vector<Catia4SymbolMember> members = {
        {80, 0, 2, model_doubles({1, 1}, f)},
        {100, 21, 3, catia4_arrow_record(0, 0, 0, 2, 1, 1, 0, f)},
        {99, 1, 4, catia4_draw_text_record(t, f)},
        {94, 0, 1, Bytes(8, 0)},
    };
    const uint32_t def = catia4_add_symbol_definition(b, "SYM", members);
    // The closing list names members to suppress in this placement: member 2 is the type 80 one,
    // which leaves three of the four.
    catia4_add_symbol(b, def, 1, 10, 5, 0.5, -2, {2});
    Catia4Ring detail = catia4_add_workspace(b);
    Catia4Entry point = typed(1);
    point.flags = 0x84;
    catia4_add_element_to(b, detail, point, {{2, model_doubles({1, 2, 3}, f)}});
    catia4_add_draw_ditto(b, &detail, detail.workspace, 1, 0, 0, 0, 1); // places itself
    catia4_add_draw_ditto(b, nullptr, detail.workspace, 1, 3, 4, 0.5, 2);
    Catia4VisItem hidden;
    hidden.plane = 1;
    hidden.hidden = true;
    Catia4VisItem styled;
    styled.plane = 2;
    styled.line_type = 3;
    styled.start_arc = 1;
    styled.start = 0.5;
    Catia4Entry line = typed(2);
    line.flags = 0x84;
    // The visibility record is added while the line's entry is being filled in, since the line can
    // link to it only once it has an entry. The carrier below needs no link, as its visibility is
    // one of its own sub-records.
    line.links = {catia4_add_visibility_record(b, catia4_curve_visibility({hidden, styled}, f))};
    catia4_add_element(b, line,
                       {{3, model_doubles({0, 1}, f)}, {2, model_doubles({1, 0, 0, 0, 0, 0}, f)}});
    Catia4Text3d label;
    label.chars = "LABEL";
    label.base[1] = 1;
    Catia4Entry carrier = typed(1);
    carrier.flags = 0x84;
    catia4_add_element(b, carrier,
                       {{2, model_doubles({0, 0, 0}, f)},
                        {4, catia4_text3d_block(label, f)},
                        {44, catia4_element_visibility({hidden})}});
}

Catia4Structure drafting_driver_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    add_drafting_content(b);
    return catia4_structure(b, "FUZZ DRAFTING DRIVER");
}

// Type-91 dimensions of every converted kind (distance 16-18, angle 64-66,
// radius and diameter 81-86), ISO and ANSI, with tolerances, free texts and a
// parent, on the views of a draft and as members of a symbol; one of each kind
// that is not converted. The symbol kind of the defaults (arrowhead, dot or
// slash) is the caller's.
Catia4Structure dimensions_model(Catia4Flavour f, int symbol_kind)
{
    Catia4Builder b = catia4_builder(f);
    // The point is made first because each dimension on the views links to it as its parent.
    const uint32_t parent = catia4_add_element(b, typed(1), {{2, model_doubles({0, 0, 0}, f)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1;
    planes[1].number = 2;
    catia4_add_planes(b, planes);
    Catia4DimDefaults defaults;
    defaults.symbol_kind = symbol_kind;
    defaults.fonts = {"SANS"};
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(defaults, f)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET1");
    Catia4View v;
    v.plane = 1;
    v.angle_degrees = 30;
    catia4_add_view(b, d, v);
    v.plane = 2;
    v.angle_degrees = 0;
    catia4_add_view(b, d, v);
    const std::vector<uint32_t> parents = {catia4_entry_of(b, parent)};
    std::vector<Catia4DimBlock> dims;
    // The blocks are built by changing one variable and pushing a copy, so settings carry over.
    // The second distance, of stype 16, keeps the format, value, text cells and free text of the
    // first and changes just what is set in between.
    Catia4DimBlock distance;
    distance.stype = 17;
    distance.format = 0x22;
    distance.values = {10};
    distance.witness = {{2, 5}};
    distance.text_cells = {{1, 12}, {1, -5}};
    distance.free_texts = {"2X"};
    dims.push_back(distance);
    distance.stype = 16;
    distance.ansi = true;
    distance.witness.clear();
    distance.tolerance = 0x01;
    distance.upper = {0.1};
    distance.lower = {-0.1};
    dims.push_back(distance);
    Catia4DimBlock dual;
    dual.stype = 18;
    dual.dual = true;
    // The values come in pairs of millimetres and inches: 10 / 25.4 = 0.3937 and 20 / 25.4 =
    // 0.7874.
    dual.values = {10, 0.3937, 20, 0.7874};
    dual.witness = {{3, 5}};
    dual.text_cells = {{1, 5}};
    dims.push_back(dual);
    Catia4DimBlock angle;
    angle.stype = 64;
    angle.format = 2;
    angle.radius = 10;
    // The value is half of pi, a right angle in radians, and the two angles after this one keep
    // it.
    angle.values = {3.1415927 / 2};
    dims.push_back(angle);
    angle.stype = 65;
    angle.format = 1;
    angle.decimals = 2;
    angle.witness_run = 2;
    angle.witness_length = 4;
    angle.tolerance = 0x02;
    angle.upper = {0.01};
    angle.lower = {0.02};
    dims.push_back(angle);
    // The third angle is not reset, so it still has the two decimals, the witness settings and the
    // tolerance given to the second.
    angle.stype = 66;
    angle.ansi = true;
    angle.free_texts = {"A", "B"};
    angle.places[0] = 1;
    dims.push_back(angle);
    // A new block is made in each round, so nothing carries over here. The even kinds 82, 84 and
    // 86 are ANSI, 85 alone has a zero sigma and 82 alone has a tolerance kind, though all six are
    // given upper and lower values.
    for (int stype = 81; stype <= 86; ++stype) {
        Catia4DimBlock radius;
        radius.stype = stype;
        radius.ansi = stype % 2 == 0;
        radius.format = 0x21;
        radius.values = {10};
        radius.at20 = 4;
        radius.sigma = stype == 85 ? 0.0 : 1.0;
        radius.second_angle = 1;
        radius.second_length = 3;
        radius.tolerance = stype == 82 ? 0x01 : 0;
        radius.upper = {0.1};
        radius.lower = {0.1};
        radius.free_texts = {"R"};
        dims.push_back(radius);
    }
    // The plane alternates with the index: 1 + 0 % 2 = 1 for the first block, 2 for the second.
    // The twelve blocks are thus split six and six between the two views.
    for (size_t k = 0; k < dims.size(); ++k)
        catia4_add_element(b, catia4_dimension_entry(dims[k].stype, 1 + k % 2, parents),
                           {{2, catia4_dimension_block(dims[k], f)}});
    // The variable still has the contents of the stype 16 distance, which is converted. The copies
    // differ from it in their stype alone, so that is what decides that they are refused.
    for (int stype : {33, 50, 112, 20}) {
        Catia4DimBlock refused = distance;
        refused.stype = stype;
        catia4_add_element(b, catia4_dimension_entry(stype, 1),
                           {{2, catia4_dimension_block(refused, f)}});
    }
    // The indices follow the order of the pushes above: 0 is the distance 17, 4 the angle 65 and
    // 10 the kind 85. A block inserted before any of them would change which kinds the symbol
    // holds.
    const std::vector<Catia4SymbolMember> members = {
        {91, dims[0].stype, 2, catia4_dimension_block(dims[0], f)},
        {91, dims[4].stype, 3, catia4_dimension_block(dims[4], f)},
        {91, dims[10].stype, 4, catia4_dimension_block(dims[10], f)},
    };
    const uint32_t def = catia4_add_symbol_definition(b, "DIMS", members);
    // The first placement suppresses nothing and shows three members. The second suppresses member
    // 2, the distance, and shows two; the last test counts on these 3 + 2.
    catia4_add_symbol(b, def, 1, 10, 5, 0.5, 2, {});
    catia4_add_symbol(b, def, 2, 0, 0, 0, 1, {2});
    return catia4_structure(b, "FUZZ DIMENSIONS");
}

// The drafting content and annotations for the dimension2 reader: a dual
// toleranced distance, a note of two lines, a chamfer and a ring of a head
// and two members.
Catia4Structure dimension2_driver_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    add_drafting_content(b);
    // The returned element number matters only for the ring below, whose links are set after all
    // its elements exist. The first three calls ignore it.
    auto add = [&b](const Ann& a, int stype, std::vector<uint32_t> links = {}) {
        Catia4Entry e = catia4_draw_entry(98, 1);
        e.stype = stype;
        e.links = std::move(links);
        return catia4_add_element(b, e, a.subrecords());
    };
    Ann distance = plain(1);
    // The two values are one length in two units, 10 mm and 10 / 25.4 = 0.3937 inch. The two
    // tolerance entries give +0.1 and -0.1.
    distance.values = catia4_ann_values({{10.0, 0.01, 1.0f, 1}, {0.3937, 0.001, 1.0f, 3}},
                                        {{1, 1, 0.1}, {1, 2, -0.1}}, WS);
    distance.texts = catia4_ann_texts({{3, "R"}}, 3.5f, WS);
    add(distance, 2);
    Ann note = plain(9);
    note.texts = catia4_ann_texts({{9, "ONE"}, {9, "TWO"}}, 2.5f, WS);
    // The count of two has to match the two texts set on the line above.
    note.stack = group_items(2);
    add(note, 1);
    Ann chamfer = plain(6);
    // The second value is an angle: 0.785 is about pi / 4, or 45 degrees.
    chamfer.values = catia4_ann_values({{2.0, 0.1, 1.0f, 1}, {0.785, 1, 1.0f, 6}}, {}, WS);
    chamfer.geometry = geometry_bytes(200, {{49, 1}, {97, 1}, {69, 2}, {5, 2}});
    add(chamfer, 2);
    Ann member = plain(1);
    member.general = general(1, 0, 1, 2);
    // Each element of the ring needs two link slots, but the entries they should name do not exist
    // yet. These values hold the places until catia4_set_link replaces them.
    const std::vector<uint32_t> two = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = add(member, 3, two);
    Catia4Entry e = catia4_draw_entry(133, 1);
    e.links = two;
    const uint32_t m1 = catia4_add_element(b, e, member.subrecords());
    const uint32_t m2 = catia4_add_element(b, e, member.subrecords());
    auto link = [&b](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    // Link 2 leads on and link 1 leads back. Going by link 2 the ring runs from h to m1, from m1
    // to m2 and from m2 to h again.
    catia4_set_link(b, h, 2, link(m1));
    catia4_set_link(b, m1, 1, link(h));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 1, link(m1));
    catia4_set_link(b, m2, 2, link(h));
    return catia4_structure(b, "FUZZ DIMENSION2");
}

// B-rep solids for the driver's solid readers: a named standalone volume (a
// cube), an exact solid whose body group holds a second cube (when asked: a
// solid whose volumes cannot be counted ends the driver's read), an open skin
// oriented by its table, a skin of one face oriented by bytes, an offset skin,
// an SKD of a shown and a hidden skin, a standalone face with a hole, a face
// whose loop leaves a gap, and a one-body isolated solid.
std::vector<uint32_t> cube_at(Brep_Model& m, Point3 at)
{
    std::vector<uint32_t> faces;
    // The frame is taken by value because its origin is moved. The faces come back in the order of
    // unit_cube_frames, and a caller needs all six to match a volume that is declared with six
    // faces.
    for (Frame fr : unit_cube_frames()) {
        for (int c = 0; c < 3; ++c) fr.o[c] += at[c];
        faces.push_back(m.face(fr, {unit_square}));
    }
    return faces;
}

Catia4Structure brep_model(Catia4Flavour flavour, bool with_exact_solid = false)
{
    Catia4Builder b = catia4_builder(flavour);
    const Catia4Flavour f = b.flavour;
    Brep_Model m(b);
    // One group of six faces with the orientation 1 for each. The same bytes serve both cubes, so
    // they must keep six closed faces.
    const Bytes six = catia4_volume_faces({6}, std::vector<int>(6, 1));
    catia4_add_owner(b, 7, 0, cube_at(m, {0, 0, 0}), {{1, catia4_text("BOX", f)}, {59, six}});
    // The exact solid is built from the inside out, since each owner needs the entries of what it
    // owns: the cube's faces go into a body, the body into a group and the group into the solid.
    if (with_exact_solid) {
        const uint32_t body = catia4_add_owner(b, 254, 0, cube_at(m, {3, 0, 0}), {{59, six}});
        const uint32_t group = catia4_add_owner(b, 254, 1, {body}, {});
        catia4_add_owner(b, 17, 0, {group}, {{1, catia4_text("SOLIDE", f)}});
    }
    std::vector<uint32_t> corner;
    const std::vector<Frame> frames = unit_cube_frames();
    // One face out of each pair of indices is taken, which leaves the skin open where a whole cube
    // would be closed. The shift by 3 along y keeps it clear of the cube at the origin.
    for (int k : {0, 2, 4}) {
        Frame fr = frames[k];
        fr.o[1] += 3;
        corner.push_back(m.face(fr, {unit_square}));
    }
    // There is one number for each of the three faces, in the order of corner: one negative, one
    // positive and one zero.
    catia4_add_owner(b, 13, 0, corner, {{31, catia4_skin_orientations(0, {-1.0f, 2.0f, 0.0f}, f)}});
    Frame lone = frames[1];
    // The same face is used for four skins, raised each time so that they do not coincide: by 5,
    // 6, 7 and then 8 along z.
    lone.o[2] += 5;
    // The one face's orientation is the byte at offset 8, after eight zero bytes. The resize pads
    // the record to 16 bytes, a multiple of eight.
    Bytes bytes(8, 0);
    bytes.push_back(1);
    bytes.resize(16, 0);
    catia4_add_owner(b, 13, 0, {m.face(lone, {unit_square})}, {{59, bytes}});
    lone.o[2] += 1;
    catia4_add_owner(b, 13, 0, {m.face(lone, {unit_square})},
                     {{31, catia4_skin_orientations(1, {0.5f}, f)}});
    lone.o[2] += 1;
    Catia4Entry hidden;
    hidden.flags = 0x84;
    const uint32_t shown_skin = catia4_add_owner(b, 13, 0, {m.face(lone, {unit_square})}, {});
    lone.o[2] += 1;
    const uint32_t hidden_skin =
        catia4_add_owner(b, 13, 0, {m.face(lone, {unit_square})}, {}, hidden);
    catia4_add_owner(b, 35, 0, {shown_skin, hidden_skin}, {});
    const Frame flat = {{0, 0, -5}, {1, 0, 0}, {0, 1, 0}};
    // The outer loop is a 4 by 4 square that runs anticlockwise in the frame. The hole is a unit
    // square listed the other way round, from (1, 1) up to (1, 2), so it runs clockwise.
    m.face(flat, {{{0, 0}, {4, 0}, {4, 4}, {0, 4}}, {{1, 1}, {1, 2}, {2, 2}, {2, 1}}});
    const Frame gap = {{0, 0, -8}, {1, 0, 0}, {0, 1, 0}};
    const uint32_t s = m.plane(gap);
    // The second edge ends at (1, 1) but the third starts at (1, 1.05), which opens a gap of 0.05.
    // The other three corners meet exactly.
    catia4_add_face(b, s,
                    {{m.edge(gap, {0, 0}, {1, 0}), m.edge(gap, {1, 0}, {1, 1}),
                      m.edge(gap, {1, 1.05}, {0, 1}), m.edge(gap, {0, 1}, {0, 0})}});
    add_faceted_solid(b);
    return catia4_structure(b, "FUZZ BREP");
}

// Sub-records 160 to 166 (167 with a group kind) of an ANSI distance from
// (-50, 0) to (50, 0) with a value and two arrows; link mode 2 for a member of
// a linked group.
std::vector<Catia4SubRecord> member_annotation_subrecords(int link_mode, int group_kind)
{
    const Catia4Flavour f = CATIA4_WORKSTATION;
    Catia4AnnGeneral g;
    g.type = 1, g.standard = 2, g.link_mode = link_mode;
    Catia4AnnDescription d;
    d.reals = {0, 0};
    d.singles.assign(40, 0.0f);
    d.halves.assign(12, 0);
    d.bytes.assign(64, 0);
    // The first number takes bytes 0 to 7 and is zero, which leaves room for the single bytes set
    // at 2 and 5 below. The end points (-50, 0) and (50, 0) follow from byte 8 on.
    Bytes geometry = model_doubles({0, -50, 0, 50, 0, 0, 0, 0, 0, 0}, f);
    // The ten numbers fill 80 bytes only. The resize has to come before the writes at bytes 136,
    // 144 and 152, which lie beyond that.
    geometry.resize(220, 0);
    put_u8(geometry, 2, 1);
    put_u8(geometry, 5, 1);
    put_be16(geometry, 2 * 68, 2);
    put_be16(geometry, 2 * 72, 257);
    put_be16(geometry, 2 * 76, 258);
    Catia4AnnValue v;
    // The value is given on its own and not measured from the geometry, where the end points are
    // 100 apart.
    v.value = 25.4;
    v.precision = 0.1;
    std::vector<Catia4SubRecord> subs = {{160, catia4_ann_general(g, f)},
                                         {161, catia4_ann_description(d, f)},
                                         {163, geometry},
                                         {164, catia4_ann_values({v}, {}, f)},
                                         {165, catia4_ann_texts({{3, "M"}}, 3.5f, f)},
                                         {166, catia4_ann_stack(0, 0, {0, 0})}};
    // Sub-record 167 is present only for a group kind above zero. In dimension2_members_model the
    // head passes 2 and gets it; the single annotation and the two members pass 0 and have six
    // sub-records.
    if (group_kind > 0) {
        Bytes group(32, 0);
        put_u8(group, 4, group_kind);
        subs.push_back({167, group});
    }
    return subs;
}

// A draft whose view shows plane 1, a dimension2 annotation on it and a ring
// of a group's annotation and two members.
Catia4Structure dimension2_members_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    catia4_add_element(b, typed(1), {{2, Bytes(24, 0)}});
    std::vector<Catia4Plane> planes(2);
    planes[0].number = 1, planes[1].number = 2;
    catia4_add_planes(b, planes);
    Catia4Draft draft = catia4_add_draft(b, "SHEET");
    Catia4View view;
    view.plane = 1;
    catia4_add_view(b, draft, view);
    Catia4Entry single = catia4_draw_entry(98, 1);
    single.stype = 2;
    catia4_add_element(b, single, member_annotation_subrecords(0, 0));
    Catia4Entry head = catia4_draw_entry(98, 1);
    head.stype = 3;
    // The two links are place holders that make room for the ring. The members copy them, and
    // catia4_set_link fills all six in once the three entries are known.
    head.links = {catia4_link(122, 1), catia4_link(122, 1)};
    const uint32_t h = catia4_add_element(b, head, member_annotation_subrecords(2, 2));
    Catia4Entry member = catia4_draw_entry(133, 1);
    member.links = head.links;
    const uint32_t m1 = catia4_add_element(b, member, member_annotation_subrecords(2, 0));
    const uint32_t m2 = catia4_add_element(b, member, member_annotation_subrecords(2, 0));
    auto link = [&](uint32_t n) { return catia4_link(122, catia4_entry_of(b, n)); };
    // Link 1 names the previous element and link 2 the next, so the ring can be walked both ways:
    // h, m1, m2, h by link 2 and h, m2, m1, h by link 1.
    catia4_set_link(b, h, 1, link(m2));
    catia4_set_link(b, h, 2, link(m1));
    catia4_set_link(b, m1, 1, link(h));
    catia4_set_link(b, m1, 2, link(m2));
    catia4_set_link(b, m2, 1, link(m1));
    catia4_set_link(b, m2, 2, link(h));
    return catia4_structure(b, "FUZZ DIMENSION2 MEMBERS");
}

// The smallest model: empty sections.
Catia4Structure empty_model(int k)
{
    Catia4Structure s;
    // The number in the title is the one thing that tells these models apart.
    s.title = "M" + std::to_string(k);
    s.identification = catia4_identification(CATIA4_WORKSTATION);
    s.sections = {Bytes(), Bytes(), Bytes()};
    return s;
}

// Solids with histories as the CSG solid reader takes them: every primitive
// kind in one history, limit trims and associative forms, a failing step, a
// solid without history, and an exact solid, with identifiers, colours and
// mass properties.
Catia4Structure csg_solids_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    const std::vector<uint32_t> operands = primitive_seeds::primitives(b);
    const auto op = [](int code) { return catia4_history_operator(code); };
    Catia4HistorySolid all;
    // A history lists its operators first and its operands after them, and n operands need n - 1
    // operators. With four operands this gives op(1), op(8), op(1) and the next loop appends 1, 2,
    // 3, 4.
    for (size_t k = 1; k < operands.size(); ++k) all.items.push_back(op(k % 2 ? 1 : 8));
    for (size_t k = 1; k <= operands.size(); ++k) all.items.push_back(static_cast<int>(k));
    // The operand numbers in the items count from 1 into this list, so 1 stands for the first
    // entry here.
    all.operand_entries = operands;
    all.ident = "ALL";
    all.colour = 4;
    all.subs = {{13, catia4_mass_properties({1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 5}, flavour)}};
    catia4_add_history_solid(b, all);
    Catia4HistorySolid trims;
    // Three operators join four operands. The numbers 1 to 4 refer to this solid's own
    // operand_entries and not to the full list of primitives.
    trims.items = {op(21), op(32), op(105), 1, 2, 3, 4};
    trims.operand_entries = {operands[0], operands[1], operands[2], operands[3]};
    trims.layer = 3;
    catia4_add_history_solid(b, trims);
    Catia4HistorySolid single;
    // One operand needs no operator, so this is the shortest history that still has a step.
    single.items = {1};
    single.operand_entries = {operands[0]};
    single.ident = "ONE";
    catia4_add_history_solid(b, single);
    catia4_add_history_solid(b, Catia4HistorySolid{});
    const uint32_t volume = catia4_add_element(b, typed(254, 1), {{2, Bytes(8, 0)}});
    // The exact solid starts as a copy of the one before and adds a volume. It keeps the history
    // and the identifier, so two solids of this model are both called ONE.
    Catia4HistorySolid exact = single;
    exact.volume_entry = catia4_entry_of(b, volume);
    catia4_add_history_solid(b, exact);
    return catia4_structure(b, "FUZZ CSG SOLIDS");
}

struct Seed {
    const char* name;
    Bytes bytes;
};

std::vector<Seed> seeds()
{
    // Except for its pointer pad this model equals the workstation one. It is used below as the
    // second structure of a file, between a foreign structure and a mainframe model.
    Catia4Structure padded_zero = elements_model(CATIA4_WORKSTATION);
    padded_zero.pointer_pad = 0;
    std::vector<Catia4Structure> many;
    // These are 203 empty models in one file, titled M1 to M203.
    for (int k = 1; k <= 203; ++k) many.push_back(empty_model(k));
    // The names are the file names in the fixture folder and have to be unique. A change to a
    // builder, a plan or a name here needs the seeds written again, since the test compares whole
    // files.
    return {
        {"workstation_elements.model",
         with_plan({}, catia4_file_bytes({elements_model(CATIA4_WORKSTATION)}))},
        {"mainframe_elements.model",
         with_plan({1, 0x03, 1, 3}, catia4_file_bytes({elements_model(CATIA4_MAINFRAME)}))},
        {"drafting.model", with_plan({4, 0, 7, 3, 1, 1}, catia4_file_bytes({drafting_model()}))},
        {"two_models_after_session.model",
         with_plan({2, 0x3C, 2, 1}, catia4_file_bytes({foreign_structure(), padded_zero,
                                                       elements_model(CATIA4_MAINFRAME)}))},
        {"pipes_and_values.model",
         with_plan({2, 0x82, 5 | 8, 3, 1, 0, 1}, catia4_file_bytes({values_model()}))},
        {"many_planes.model",
         with_plan({1, 0, 7, 3, 0, 3}, catia4_crafted_model(CATIA4_MANY_PLANES, 3000))},
        {"stuck_subrecords.model",
         with_plan({3, 0xC0, 4, 3}, catia4_crafted_model(CATIA4_STUCK_SUBRECORDS, 2000))},
        {"looping_pipe.model",
         with_plan({5, 0x01, 5, 3, 0, 0, 2}, catia4_crafted_model(CATIA4_LOOPING_PIPE, 2000))},
        {"many_models.model", with_plan({4, 0, 0, 4}, catia4_file_bytes(many))},
        {"driver_workstation.model",
         with_plan({0, 0, 0, 3, 0, 0, 4, 1 | 64 | 128},
                   catia4_file_bytes({driver_model(CATIA4_WORKSTATION)}))},
        {"driver_mainframe.model", with_plan({1, 0x01, 0, 3, 0, 0, 8, 2 | 4 | 8},
                                             catia4_file_bytes({driver_model(CATIA4_MAINFRAME)}))},
        {"free_form_workstation.model",
         with_plan({7, 0x02, 6, 3}, catia4_file_bytes({free_form_model(CATIA4_WORKSTATION)}))},
        {"free_form_mainframe.model",
         with_plan({6, 0x00, 1, 3, 0, 0, 0, 8 | 128},
                   catia4_file_bytes({free_form_model(CATIA4_MAINFRAME)}))},
        {"drafting_workstation.model",
         with_plan({1, 0, 7, 3, 1, 1, 16, 1},
                   catia4_file_bytes({drafting_driver_model(CATIA4_WORKSTATION)}))},
        {"drafting_mainframe.model",
         with_plan({8, 0, 7, 3, 1, 2, 32, 4},
                   catia4_file_bytes({drafting_driver_model(CATIA4_MAINFRAME)}))},
        {"dimensions_workstation.model",
         with_plan({0, 0, 7, 3, 1, 1, 16, 1},
                   catia4_file_bytes({dimensions_model(CATIA4_WORKSTATION, 1)}))},
        {"dimensions_mainframe.model",
         with_plan({0, 0x04, 7, 3, 1, 2, 32 | 64, 4},
                   catia4_file_bytes({dimensions_model(CATIA4_MAINFRAME, 2)}))},
        {"dimensions_traces.model",
         with_plan({1, 0, 7, 3, 1, 0, 0, 0},
                   catia4_file_bytes({dimensions_model(CATIA4_WORKSTATION, 3)}))},
        {"dimension2.model",
         with_plan({5, 0, 7, 3, 1, 1, 16, 1}, catia4_file_bytes({dimension2_driver_model()}))},
        {"brep_workstation.model",
         with_plan({0, 0, 0, 3, 0, 0, 0, 0}, catia4_file_bytes({brep_model(CATIA4_WORKSTATION)}))},
        {"brep_mainframe_switches.model",
         with_plan({1, 0, 0, 3 | 64, 0, 0, 0, 16 | 128},
                   catia4_file_bytes({brep_model(CATIA4_MAINFRAME)}))},
        {"brep_checked.model", with_plan({0, 0, 0, 3 | 128, 0, 0, 0, 0},
                                         catia4_file_bytes({brep_model(CATIA4_WORKSTATION)}))},
        {"brep_exact_solid.model",
         with_plan({1, 0, 0, 3 | 64, 0, 0, 0, 0},
                   catia4_file_bytes({brep_model(CATIA4_WORKSTATION, true)}))},
        {"dimension2_members.model",
         with_plan({0, 0, 7, 3, 1, 1, 0, 0}, catia4_file_bytes({dimension2_members_model()}))},
        {"drafting_traces.model",
         with_plan({4, 0, 7, 3, 1, 0, 0, 0},
                   catia4_file_bytes({drafting_driver_model(CATIA4_WORKSTATION)}))},
        // The third byte: 16 prim_surf, 32 the contour form kept, 64 and 128 the pipe
        // grouping and the pipeline layer; the seventh: 1 smart solids in the CSG step.
        {"primitives_workstation.model",
         with_plan({5, 0, 16, 3, 0, 0, 1},
                   catia4_file_bytes({primitive_seeds::primitives_model(CATIA4_WORKSTATION)}))},
        {"primitives_mainframe.model",
         with_plan({0, 0x08, 32, 3, 0, 0, 0},
                   catia4_file_bytes({primitive_seeds::primitives_model(CATIA4_MAINFRAME)}))},
        // The seventh byte's 128: smart solids in the driver's read.
        {"csg_solids_workstation.model",
         with_plan({5, 0, 6, 3, 0, 0, 1 | 128},
                   catia4_file_bytes({csg_solids_model(CATIA4_WORKSTATION)}))},
        {"csg_solids_tree_mainframe.model",
         with_plan({5, 0xC0, 6, 3, 0, 0, 0},
                   catia4_file_bytes({csg_solids_model(CATIA4_MAINFRAME)}))},
        {"pipes_grouped.model", with_plan({2, 0, 5 | 64, 3, 0, 0, 0},
                                          catia4_file_bytes({primitive_seeds::pipes_model()}))},
        {"pipelines_on_their_layer.model",
         with_plan({0, 0, 5 | 64 | 128, 3, 0, 0, 0},
                   catia4_file_bytes({primitive_seeds::pipes_model()}))},
        // v4toneutral's sample model, as its run routine reads it.
        {"program_sample.model", with_plan({}, sample_model_bytes())},
        {"smart_solid_workstation.model",
         with_plan({5 | 16, 0, 0, 0, 1, 0, 0, 0},
                   catia4_file_bytes({smart_seed::model(CATIA4_WORKSTATION)}))},
        {"smart_solid_mainframe.model",
         with_plan({0 | 32 | 128, 0, 0, 0, 1, 0, 0, 0},
                   catia4_file_bytes({smart_seed::model(CATIA4_MAINFRAME)}))},
    };
}

} // namespace

TEST_F(Catia4ReadTest, FuzzSeedsAreTheBuildersModels)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/catia4_model_fuzz/";
    // The value of the variable does not matter, only whether it is set. A writing run also goes
    // through the checks below, so it reads back each file it has just written.
    const bool write = std::getenv("QUILLON_WRITE_FUZZ_SEEDS") != nullptr;
    for (const Seed& seed : seeds()) {
        SCOPED_TRACE(seed.name);
        const std::string file = folder + seed.name;
        if (write) catia4_write_file(file, seed.bytes);
        std::ifstream in(file, std::ios::binary);
        ASSERT_TRUE(in.good()) << file;
        const Bytes stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(stored, seed.bytes);
        // The reader keeps state between calls, so it is reset for each seed; otherwise a model
        // could load because of what the previous seed left behind.
        reset_catia4_reader_v4();
        // The plan is not part of the model, so its eight bytes are cut off and the rest goes to a
        // file of its own before the reader opens it.
        catia4_write_file(path, Bytes(seed.bytes.begin() + 8, seed.bytes.end()));
        ASSERT_EQ(open_model_file_v4(path.c_str()), 0);
        const int model = 1;
        // The result starts at -1, so a load that never sets it counts as a failure too.
        int ier = -1;
        load_model_v4(&model, path.c_str(), nullptr, nullptr, nullptr, &ier);
        EXPECT_EQ(ier, 0);
    }
    // No seed is left over from an earlier set. Inputs the fuzz target once failed on are kept
    // beside the seeds without the ".model" ending, for its runs to replay.
    size_t files = 0;
    // Each seed was opened by its name above, so equal counts leave no room for another file with
    // this ending. Files with other endings are not counted.
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        files += entry.path().extension() == ".model";
    EXPECT_EQ(files, seeds().size());
}

// The dimension seeds reach the dimension readers: every converted kind on the
// views makes its dimension, and so do the members of the symbols.
TEST_F(Catia4DraftingTest, TheDimensionSeedReadsItsDimensions)
{
    // These are the three symbol kinds of the dimension seeds, each with the flavour its seed has:
    // 1 and 3 workstation, 2 mainframe.
    for (int kind : {1, 2, 3}) {
        SCOPED_TRACE(kind);
        // The block still holds the entities of the previous round and is released before it is
        // filled again.
        free_gco_block(&block);
        const Catia4Flavour f = kind == 2 ? CATIA4_MAINFRAME : CATIA4_WORKSTATION;
        // The model is written without plan bytes here, as it goes straight to the driver and not
        // through the fuzz target.
        catia4_write_file(path, catia4_file_bytes({dimensions_model(f, kind)}));
        char title[81];
        ASSERT_EQ(open_cat_model(title, path.c_str(), 0, 1), 0);
        ASSERT_EQ(get_cat_gco(&block), 0);
        // The count expected from the views is three distances, three angles and the six kinds
        // from 81 to 86, twelve in all.
        int dimensions = 0;
        for (int i = 1; i < block.num_ents; ++i)
            dimensions += type_of(&block.gco_data[i]) == GCO_DIMENSION2 ? 1 : 0;
        // Twelve on the views, three members of the first symbol and two of
        // the second, which suppresses one; the refused kinds make none.
        EXPECT_EQ(dimensions, 12 + 3 + 2);
    }
}
