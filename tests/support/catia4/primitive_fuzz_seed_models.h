// The models of the fuzz seeds that reach the CSG primitives and the pipes:
// a CSG solid whose history combines a primitive of every kind the readers
// take (with the elements they designate and the curves of their contours),
// and pipes of every segment kind with their groups, beside swept profiles.
#pragma once

#include <cmath>
#include <vector>

#include "tests/support/catia4/catia4_model_builder.h"

namespace primitive_seeds {

using Point = std::vector<double>;

// The unit direction comes first and the start point after it, with the limits 0 and l in
// sub-record 3: the side from (0,0,0) to (10,0,0) gives limits 0 and 10, then 1,0,0 and 0,0,0. The
// points p and q must differ, since l divides the direction. The result is the catia4_entry_of
// value, the form in which primitives() passes its links.
inline uint32_t line(Catia4Builder& b, const Point& p, const Point& q)
{
    const double d[3] = {q[0] - p[0], q[1] - p[1], q[2] - p[2]};
    const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    return catia4_entry_of(
        b, catia4_add_element(
               b, catia4_typed_entry(2),
               {{3, model_doubles({0, l}, b.flavour)},
                {2, model_doubles({d[0] / l, d[1] / l, d[2] / l, p[0], p[1], p[2]}, b.flavour)}}));
}

// The modulo joins the last corner back to the first, so the fourth line runs from (0,10,z) to
// (0,0,z) and the contour closes. Each call adds four new lines to the model, even for a z used
// before.
inline std::vector<uint32_t> square(Catia4Builder& b, double z)
{
    const std::vector<Point> c = {{0, 0, z}, {10, 0, z}, {10, 10, z}, {0, 10, z}};
    std::vector<uint32_t> lines;
    for (size_t i = 0; i < c.size(); ++i) lines.push_back(line(b, c[i], c[(i + 1) % c.size()]));
    return lines;
}

// Each field is a byte offset and the doubles that follow one another from it, 8 bytes apart;
// bytes no field covers stay zero. The size has to reach past the last double: 12 values from
// offset 24 end at 24 + 96 = 120, which fits the 128 bytes of the first primitive.
inline Bytes doubles(size_t size, std::vector<std::pair<size_t, std::vector<double>>> fields,
                     Catia4Flavour f)
{
    Bytes b(size, 0);
    for (const auto& x : fields)
        for (size_t k = 0; k < x.second.size(); ++k)
            put_model_double(b, x.first + 8 * k, x.second[k], f);
    return b;
}

// The bytes are taken by value, so the caller's buffer stays as it was and calls can be nested
// around doubles(). The words go in last and win where they overlap a double; they are big-endian
// whatever the flavour, while the doubles follow it.
inline Bytes with_words(Bytes b, std::vector<std::pair<size_t, int>> words)
{
    for (const auto& w : words) put_be16(b, w.first, w.second);
    return b;
}

// The designated elements: a bilinear surface, a plane, a faceted body.
inline uint32_t surface(Catia4Builder& b)
{
    // Two by two coefficients, hence four values for each of x, y and z.
    Catia4Patch p{2, 2, {0, 10, 0, 0}, {0, 0, 10, 0}, {0, 0, 0, 1}};
    return catia4_entry_of(b,
                           catia4_add_element(b, catia4_typed_entry(5),
                                              {{2, catia4_surface_patches(1, 1, {p}, b.flavour)}}));
}

inline uint32_t plane(Catia4Builder& b)
{
    return catia4_entry_of(
        b, catia4_add_element(b, catia4_typed_entry(4),
                              {{2, model_doubles({0, 1, 0, 0, 0, 1, 2, 0, 0}, b.flavour)}}));
}

inline uint32_t faceted(Catia4Builder& b, int bodies)
{
    // The areas follow one another: 4 points of 3 doubles from 40 end at 40 + 96 = 136, where the
    // words begin, and 18 edge words from 200 end at 236, within the 240 bytes. A change in the
    // number of points or edges moves these offsets and the counts in the first words.
    Bytes d(240, 0);
    put_be16(d, 0, 4);
    put_be16(d, 2, 1);
    put_be16(d, 4, 6);
    const double points[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
    for (int i = 0; i < 12; ++i) put_model_double(d, 40 + 8 * i, points[i], b.flavour);
    d = with_words(
        d, {{136, 8}, {138, 1}, {152, 6}, {154, 1}, {184, 4}, {186, 1}, {188, 2}, {190, 3}});
    // Triples of two point numbers, counted from 1, and a zero. The six triples join each pair of
    // the four points once.
    const int edges[18] = {1, 2, 0, 2, 3, 0, 3, 1, 0, 1, 4, 0, 4, 2, 0, 3, 4, 0};
    for (int i = 0; i < 18; ++i) put_be16(d, 200 + 2 * i, edges[i]);
    // Several bodies are equal copies of one sub-record, so they differ in number only.
    std::vector<Catia4SubRecord> subs(static_cast<size_t>(bodies), Catia4SubRecord{2, d});
    return catia4_entry_of(b, catia4_add_element(b, catia4_typed_entry(17), subs));
}

// Every primitive kind on the operands of one CSG solid.
inline std::vector<uint32_t> primitives(Catia4Builder& b)
{
    const Catia4Flavour f = b.flavour;
    // Nine matrix values, then the shift. The matrix of mirror has determinant -1, so it turns
    // orientation round, and twice scales by 2 with the same shift as at.
    const std::vector<double> at = {1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3};
    const std::vector<double> mirror = {-1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const std::vector<double> twice = {2, 0, 0, 0, 2, 0, 0, 0, 2, 1, 2, 3};
    std::vector<uint32_t> p;
    // The order of the add calls is the order of the operands, which primitives_model numbers from
    // 1. A null placement is handed on as it is; the second primitive is the one that gives its
    // own.
    auto add = [&](int stype, const Bytes& fields, const std::vector<double>& trasfc,
                   const std::vector<uint32_t>& links = {},
                   const std::vector<double>* placement = nullptr) {
        p.push_back(
            catia4_entry_of(b, catia4_add_primitive(b, stype, fields, trasfc, links, placement)));
    };
    add(3, doubles(128, {{24, {0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 6}}}, f), at);
    add(5, doubles(72, {{32, {5, 4, 1, 1, 1}}}, f), at, {}, &twice);
    add(7, doubles(96, {{32, {5, 1, 0, 0, 0, 0, 0, 8}}}, f), mirror);
    add(9, doubles(88, {{24, {5, 0.0005, 0, 0, 10, 0, 0, 0}}}, f), at);
    add(11, doubles(88, {{24, {9, 2, 0, 0, 0, 0, 0, 1}}}, f), at);
    add(99, with_words(doubles(104, {{8, {0, 1, 0, 0, 0, 1, 0, 0, 0}}}, f), {{4, -1}}), mirror);
    add(0, Bytes(8, 0), at, {faceted(b, 1)});
    add(0, Bytes(8, 0), mirror, {faceted(b, 2)});
    add(12, with_words(doubles(40, {{24, {2, 5}}}, f), {{16, 2}, {18, 5}}), mirror, {surface(b)});
    add(102, Bytes(24, 0), mirror, {surface(b)});
    add(18, Bytes(24, 0), at, {surface(b)});
    add(104, Bytes(24, 0), mirror, {plane(b)});
    add(14, doubles(120, {{24, {0, 0, 2}}, {48, {0, 1, 0, 0, 0, 1, 0, 0, 0}}}, f), at,
        {surface(b)});
    // Kept in a variable because two primitives link the same four lines: this prism-like call
    // with stype 4 and the later one with stype 24. The other closed contours get lines of their
    // own.
    const std::vector<uint32_t> outer = square(b, 0);
    // The word at 146 equals the number of contour lines linked, 4 here. The contour primitives
    // below keep the same rule at their own offsets (82, 34, 122 and 42), so a contour of another
    // length needs its word changed too.
    add(4,
        with_words(
            doubles(
                148,
                {{24, {0, 0, -2}}, {48, {0, 0, 1, -5}}, {80, {0, 0, 1, 0}}, {112, {0, 0, 1, 0}}},
                f),
            {{144, 1}, {146, 4}}),
        at, outer);
    add(6, with_words(doubles(84, {{24, {0, 0, 7}}, {48, {0, 0, 1, 0}}}, f), {{82, 4}}), at,
        square(b, 0));
    add(8, with_words(doubles(40, {{24, {3}}}, f), {{22, 2}, {32, 0}, {34, 4}}), at, square(b, 0));
    // An open contour in the plane y = 0: three lines from (0,0,0) by (5,0,0) and (5,0,10) to
    // (0,0,10), with no line back along x = 0. The word at 122 is therefore 3.
    add(10,
        with_words(
            doubles(124, {{24, {0, 0, 1}}, {48, {0, 0.02, 0}}, {72, {0, 1.5}}, {88, {0, 1, 0, 0}}},
                    f),
            {{120, 0}, {122, 3}}),
        mirror,
        {line(b, {0, 0, 0}, {5, 0, 0}), line(b, {5, 0, 0}, {5, 0, 10}),
         line(b, {5, 0, 10}, {0, 0, 10})});
    // The order of the links matters: two planes and a line come before the contour, and the word
    // 4 at 42 counts the four contour lines alone, not the seven links.
    add(24, with_words(Bytes(44, 0), {{30, 1}, {42, 4}}), at,
        {plane(b), plane(b), line(b, {0, 0, 0}, {0, 0, 9}), outer[0], outer[1], outer[2],
         outer[3]});
    add(16, Bytes(24, 0), at, {plane(b)});
    add(46, Bytes(24, 0), at);
    add(26, Bytes(24, 0), at);
    return p;
}

// A CSG solid combining every primitive (op 1 on pairs, left to right).
inline Catia4Structure primitives_model(Catia4Flavour flavour)
{
    Catia4Builder b = catia4_builder(flavour);
    const std::vector<uint32_t> operands = primitives(b);
    std::vector<int> items;
    // One operator fewer than there are operands, as a prefix expression of two-operand operators
    // needs. Codes 1 and 8 alternate: three operands give op 1, op 8, 1, 2, 3, where op 8 joins 1
    // and 2 and op 1 joins the result with 3.
    for (size_t k = 1; k < operands.size(); ++k)
        items.push_back(catia4_history_operator(k % 2 ? 1 : 8));
    items.push_back(1);
    for (size_t k = 2; k <= operands.size(); ++k) items.push_back(static_cast<int>(k));
    // Items of a prefix expression op op ... 1 2 3: a left-leaning tree read from the left.
    catia4_add_csg_solid(b, items, operands);
    // A second solid with a history of one operand and no operator; it shares its primitive with
    // the first solid.
    catia4_add_csg_solid(b, {1}, {operands[0]});
    return catia4_structure(b, "FUZZ PRIMITIVES");
}

// Pipes: straight, arc (by nodes and with geometry) and curve segments in
// groups, a pipe of one curve, and swept profiles.
inline Catia4Structure pipes_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    const Catia4Flavour f = b.flavour;
    std::vector<uint32_t> n;
    for (double x : {0.0, 10.0, 20.0, 30.0, 40.0})
        n.push_back(catia4_add_pipe_node(b, {x, 0, 0}, 4.0));
    const uint32_t g = catia4_add_pipe_graphic(b, "GRP", 5);
    auto seg = [&](int kind, uint32_t a, uint32_t c, std::vector<Catia4SubRecord> subs,
                   uint32_t graphic, const std::string& ident) {
        Catia4PipeSegment s;
        s.kind = kind;
        s.node1 = a;
        s.node2 = c;
        s.subs = subs;
        s.graphic = graphic;
        s.ident = ident;
        return s;
    };
    const Bytes arc = model_doubles({0, 15, 0, 5, 0, 0, 3.14159, 10, 1, 0, 0, 0, 0, 1, 0, 0}, f);
    // Coefficients 20 and 10 under the limits 0 to 1 take x from 20 to 30, which are the places of
    // n[2] and n[3], the ends of the curve segment below.
    const std::vector<Catia4Segment> curve = {{{20, 10}, {0, 0}, {0, 0}}};
    // S1, S3 and S2 make one run from n[0] to n[3] in group g but are listed out of that order. S4
    // and the curve segment pass 0 as their graphic, and the curve covers the same span as S2.
    catia4_add_pipe(
        b,
        {seg(1, n[0], n[1], {{2, Bytes(8, 0)}}, g, "S1"),
         seg(1, n[2], n[3], {{2, Bytes(8, 0)}}, g, "S2"),
         seg(2, n[1], n[2], {{41, Bytes(8, 0)}}, g, "S3"), seg(2, n[3], n[4], {{2, arc}}, 0, "S4"),
         seg(3, n[2], n[3],
             {{3, catia4_curve_limits(1, 1, 0, 1, f)}, {2, catia4_curve_segments(curve, f)}}, 0,
             "")},
        "LINE");
    Bytes pairs(16, 0);
    put_model_double(pairs, 0, 4.0, f);
    catia4_add_element(b, catia4_typed_entry(24, 103),
                       {{3, catia4_curve_limits(1, 1, 0, 1, f)},
                        {2, catia4_curve_segments(curve, f)},
                        {41, pairs}});
    Bytes str(168, 0);
    for (int k = 0; k < 9; ++k)
        put_model_double(str, 48 + 8 * k, k == 5 ? 10.0 : k == 6 ? 1.0 : 0.0, f);
    // Three rows of 16 bytes after a 40-byte head, counted by the word at 32. Only the first
    // double of a row is written, with 0, 1 and 2; the second stays zero.
    Bytes sr41(40 + 16 * 3, 0);
    put_be16(sr41, 32, 3);
    for (int k = 0; k < 3; ++k) put_model_double(sr41, 40 + 16 * k, k, f);
    catia4_add_element(b, catia4_typed_entry(18), {{2, str}, {41, sr41}});
    catia4_add_element(
        b, catia4_typed_entry(24, 101),
        {{11915, doubles(120, {{16, {0, 0, 0, 1, 0, 0, 0, 0, 1, 2, 1, 90, 10}}}, f)}});
    return catia4_structure(b, "FUZZ PIPES");
}

} // namespace primitive_seeds
