// The symbol writer: the members a symbol name gathers, the sub-element each
// kind of member gives, the box, centre and radius, the marks and map
// entries the members keep, and a symbol that cannot be written.
#include <cmath>

#include "catia4/write/drafting/symbol_elements.h"
#include "catia4/write/drafting/symbol_writer.h"
#include "catia4/write/drafting/text_records.h"
#include "catia4/write/model/file_ops.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/attributes.h"
#include "gco/store/structure_records.h"
#include "tests/catia4/write/drafting/annotation_test_support.h"

namespace {

using namespace drafting_test;
using namespace dimension_fixture;

const double kPi = 3.141592653589793;
// Angles in the record are checked against this shorter pi, not kPi. 90 * kDegree exceeds kPi / 2
// by about 2e-10, so checks that mix the two need a tolerance near 1e-9, while 1e-12 is fine
// enough to tell which constant was used.
const double kDegree = 3.141592654 / 180.0;

// One sub-element as read back from the record: the six integers are bytes 2 to 7 of its header
// doubleword, in this order, and v holds the doublewords after it. v stays empty for types 89 and
// 98, which write() does not read as doubles.
struct Sub {
    int type, subtype, layer, colour, thickness, style;
    std::vector<double> v;
};

class SymbolWriter : public AnnotationTest {
protected:
    // The flag is set after the base set-up, so nothing done there can overwrite it.
    void SetUp() override
    {
        AnnotationTest::SetUp();
        catia_write_settings.draw_nfigs = true;
    }

    // A drawing entity of the symbol name (none when name is null).
    int add(int type, void* record, const char* name, int realm_id = 1, char realm = 'd',
            int layer = 3)
    {
        // The defaults place an entity in drawing 1, realm 'd', on layer 3, so that entities given
        // the same name become members of one symbol. Tests change realm_id or realm to keep an
        // entity of that name out. The block gives a new entity the he_id 100 + id, which the
        // marking checks rely on.
        const int id = block.add(type, record, realm, realm_id, layer);
        if (name != nullptr) add_named_text_attribute(block.slots(), id, 11001, "DSYM", name);
        return id;
    }
    // Builds a conic in the identity frame; a test that needs a tilted frame changes entries of
    // orient afterwards. Angles and theta are in radians. For a parabola hmajor carries p, and the
    // two "angles" are its start and end parameters.
    static GCO_Conic* conic(char type, Vec3 vertex, double hmajor, double hminor, double a0,
                            double a1, double theta = 0.0)
    {
        auto* c = fresh<GCO_Conic>();
        c->record_type = 2;
        c->type = type;
        c->vertex = vertex;
        c->hmajor = hmajor;
        c->hminor = hminor;
        c->start_angle = a0;
        c->end_angle = a1;
        c->theta = theta;
        for (int i = 0; i < 3; ++i) c->orient.m[i][i] = 1.0;
        return c;
    }

    // What one call of write() yields. When the call fails only status and element are filled, so
    // the empty subs and the zero box of a failed write mean nothing; tests assert status 0 before
    // they look further.
    struct Result {
        int status = -99;
        int32_t element = 0;
        Bytes record;
        std::vector<Sub> subs;
        double cx = 0, cy = 0, radius = 0;
    };
    // Runs the symbol writer from entity first on and takes the resulting record apart. Sub-record
    // s[1] holds the sub-elements back to back, s[2] the centre and radius. with_index passes a
    // prebuilt member index instead of null; both ways have to find the same members.
    Result write(int first, const char* name, bool with_index = false)
    {
        Result r;
        uint32_t written = 0;
        Symbol_Member_Index index;
        if (with_index) build_symbol_member_index_catia(block.slots(), block.count(), &index);
        // Read before the call: the counter's value at this point is the number the new symbol
        // element gets, and the call moves the counter on.
        r.element = catia_output_model.t3_counter;
        r.status = wr_symbol_catia(0, 0, block.slots(), first, block.count(), name, &written,
                                   nullptr, 1.0, with_index ? &index : nullptr);
        // A failed call leaves no record under r.element, so reading on would decode something
        // else.
        if (r.status != 0) return r;
        EXPECT_EQ(written, 1u);
        r.record = record_at(r.element);
        const std::vector<Subrecord> s = subrecords(r.record);
        // The unit count of a sub-record includes its own header doubleword, hence the minus one:
        // 4 units mean 24 bytes of data.
        const size_t at = s[1].data, end = at + 8 * size_t(s[1].units - 1);
        // Each sub-element opens with its length in doublewords, header included, and the walk
        // steps by that length. A wrong length in one sub-element therefore garbles all that
        // follow it.
        for (size_t p = at; p < end;) {
            const size_t units = size_t(be16(r.record, p));
            Sub sub{r.record[p + 2],
                    r.record[p + 3],
                    r.record[p + 4],
                    r.record[p + 5],
                    r.record[p + 6],
                    r.record[p + 7],
                    {}};
            // Curves (89) and texts (98) are not read as a plain run of doubles, so only their
            // header is kept. For the others doubleword 0 is the header, and v[0] is doubleword 1.
            if (sub.type != 89 && sub.type != 98)
                for (size_t i = 1; i < units; ++i)
                    sub.v.push_back(model_double(r.record, p + 8 * i));
            r.subs.push_back(sub);
            p += 8 * units;
        }
        // The centre is two singles and the radius a double. Exact comparison of the centre works
        // in the tests because their values, such as 2.5 or 7, have no rounding in single
        // precision.
        r.cx = model_single(r.record, s[2].data);
        r.cy = model_single(r.record, s[2].data + 4);
        r.radius = model_double(r.record, s[2].data + 8);
        return r;
    }
};

// With one point the box has no extent, so its middle is the point itself and half its diagonal is
// 0.
TEST_F(SymbolWriter, ALonePointIsTheCentreWithRadiusZero)
{
    catia_write_settings.point_display_type = 2;
    const int id = add(GCO_POINT, point_record(3, 4), "S1");
    const Result r = write(id, "S1");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.subs.size(), 1u);
    EXPECT_EQ(r.subs[0].type, 80);
    EXPECT_EQ(r.subs[0].style, 0x20) << "point display type 2";
    EXPECT_EQ(r.subs[0].layer, 3);
    EXPECT_EQ(r.cx, 3.0);
    EXPECT_EQ(r.cy, 4.0);
    EXPECT_EQ(r.radius, 0.0);
    // A member is marked by negating its he_id, so the original value can be had back; an entity
    // counts as unwritten while he_id is not negative.
    EXPECT_EQ(block.slots()[id].he_id, -(100 + id)) << "marked written";
    EXPECT_EQ(block.slots()[id].tg_id, -9999) << "the map off: the placeholder stays";
    EXPECT_EQ(catia_output_model.current_colour, 0);
    EXPECT_NE(captured().find("Info: Added symdol S1 as SYM1     catia id"), std::string::npos);
    catia_write_settings.point_display_type = 0;
}

TEST_F(SymbolWriter, TheMembersAreTheLaterDrawingEntitiesOfTheName)
{
    // It carries the right name and drawing but lies ahead of the entity the search starts from.
    // Were it taken, the box would reach to x = -50 and the centre checks below would fail.
    const int before = add(GCO_POINT, point_record(-50, 0), "S"); // before the first member
    const int first = add(GCO_POINT, point_record(1, 1), "S");
    add(GCO_POINT, point_record(99, 99), "S", 2);      // another drawing
    add(GCO_POINT, point_record(99, 99), "S", 1, 'v'); // a view entity
    add(GCO_POINT, point_record(99, 99), "T");         // another name
    add(GCO_POINT, point_record(99, 99), nullptr);     // no name
    const int line = add(GCO_STRING, string_record({1, 3, 5, 3}), "S");
    // One pass searches the slots directly, the other goes through the member index; both must
    // apply the same rules on drawing, realm, name and position.
    for (const bool index : {false, true}) {
        // The first pass negated these two marks. They are put back so that the second pass again
        // meets unwritten entities.
        block.slots()[first].he_id = 100 + first;
        block.slots()[line].he_id = 100 + line;
        const Result r = write(first, "S", index);
        ASSERT_EQ(r.status, 0) << index;
        ASSERT_EQ(r.subs.size(), 2u) << index;
        EXPECT_EQ(r.subs[1].type, 81);
        // The box from (1, 1) to (5, 3).
        EXPECT_EQ(r.cx, 3.0);
        EXPECT_EQ(r.cy, 2.0);
        // Half the diagonal of the box: half the width is 2 and half the height 1, so the radius
        // is sqrt(4 + 1). Any of the points at (99, 99) slipping in would show here.
        EXPECT_NEAR(r.radius, std::sqrt(5.0), 1e-12);
        EXPECT_GE(block.slots()[before].he_id, 0);
    }
}

// One conic of each kind in a single symbol, plus one of a type letter the writer does not know.
// The five have consecutive ids from a, which the last check uses.
TEST_F(SymbolWriter, ConicsByTheirKind)
{
    // The frame's first row also takes z: an ellipse's centre does, an arc's not.
    GCO_Conic* arc = conic('a', {3, 4, 5}, 2, 2, 0, kPi / 2);
    // Makes the first row (1, 0, 1). Applied to the vertex (3, 4, 5) it gives x = 3 + 5 = 8, which
    // is what the ellipse must show, while the arc must keep x = 3.
    arc->orient.m[0][2] = 1.0;
    GCO_Conic* ellipse = conic('e', {3, 4, 5}, 1, 2, 0, kPi, 0.5);
    ellipse->orient.m[0][2] = 1.0;
    const int a = add(GCO_CONIC, arc, "C");
    add(GCO_CONIC, ellipse, "C");
    add(GCO_CONIC, conic('h', {0, 0, 0}, 2, 1, 0.25, 0.5, kPi / 2), "C");
    add(GCO_CONIC, conic('p', {1, 2, 0}, 0.5, 0, -1, 1), "C");
    add(GCO_CONIC, conic('x', {0, 0, 0}, 1, 1, 0, 1), "C");
    const Result r = write(a, "C");
    ASSERT_EQ(r.status, 0);
    // Five conics went in; the one of type 'x' gives no sub-element and does not stop the others.
    ASSERT_EQ(r.subs.size(), 4u);
    const Sub &c = r.subs[0], &e = r.subs[1], &h = r.subs[2], &p = r.subs[3];
    EXPECT_EQ(c.type, 82);
    EXPECT_EQ(c.v[0], 3.0);
    EXPECT_EQ(c.v[1], 4.0);
    EXPECT_NEAR(c.v[4], 90 * kDegree, 1e-9);
    // hminor above hmajor: axes swapped, 90 degrees more at both ends, the
    // rotation kept.
    EXPECT_EQ(e.type, 86);
    // The eccentricity from the swapped axes: the larger is 2 and the smaller 1, so sqrt(1 - (1 /
    // 2)^2) = sqrt(0.75). Without the swap the root would be of a negative number.
    EXPECT_NEAR(e.v[0], std::sqrt(1 - 0.25), 1e-12);
    EXPECT_EQ(e.v[1], 8.0);
    EXPECT_EQ(e.v[3], 2.0);
    // theta is turned into degrees with the full pi and back with the shorter one, giving about
    // 0.5 + 6.5e-11. The tolerance of 1e-12 is tight enough to see that difference, so a plain 0.5
    // would fail.
    EXPECT_NEAR(e.v[4], 0.5 * 180 / kPi * kDegree, 1e-12);
    // The entity runs from 0 to 180 degrees measured from the shorter axis. Measured from the
    // longer one, the same arc runs from 90 to 270.
    EXPECT_NEAR(e.v[5], 90 * kDegree, 1e-9);
    EXPECT_NEAR(e.v[6], 270 * kDegree, 1e-9);
    EXPECT_EQ(h.type, 88);
    // The eccentricity of a hyperbola, sqrt(1 + (b / a)^2) = sqrt(1 + 0.25).
    EXPECT_NEAR(h.v[0], std::sqrt(1.25), 1e-9) << "a = 2, b = 1";
    // The entity's parameter t follows (a / cos t, b tan t), the payload's u follows (a cosh u, b
    // sinh u). Equal points need sinh u = tan t, so 0.25 becomes about 0.2526.
    EXPECT_NEAR(h.v[5], std::asinh(std::tan(0.25)), 1e-12);
    EXPECT_NEAR(h.v[6], std::asinh(std::tan(0.5)), 1e-12);
    EXPECT_EQ(p.type, 87);
    EXPECT_EQ(p.v[3], 0.5);
    // With p = 0.5 the range from -1 to 1 becomes -2 to 2.
    EXPECT_NEAR(p.v[5], -1 / 0.5, 1e-12) << "the payload holds start / p";
    EXPECT_NEAR(p.v[6], 1 / 0.5, 1e-12);
    EXPECT_GE(block.slots()[a + 4].he_id, 0) << "an unknown conic type is no member written";
}

// The limit itself passes: only a length strictly below it is dropped, so the comparison must not
// turn into "less than or equal".
TEST_F(SymbolWriter, AConicAsLongAsTheSmallestLengthIsWritten)
{
    // The smallest: 1e-7 of the model dimension 10000, 0.001; an arc of
    // radius 1 and that angle is exactly that long.
    const int exact = add(GCO_CONIC, conic('a', {0, 0, 0}, 1, 1, 0, 0.001), "L");
    // Radius 1 times 0.0009 is 0.0009, just under 0.001. The conic gives no sub-element, stays
    // unmarked and is reported with its length to six decimals.
    const int shorter = add(GCO_CONIC, conic('a', {0, 0, 0}, 1, 1, 0, 0.0009), "L");
    const Result r = write(exact, "L");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.subs.size(), 1u);
    EXPECT_LT(block.slots()[exact].he_id, 0);
    EXPECT_GE(block.slots()[shorter].he_id, 0);
    EXPECT_NE(captured().find("Warning - conic length too small - 0.000900\n"), std::string::npos);
}

TEST_F(SymbolWriter, AStringWithATooShortLastLineKeepsItsEarlierLines)
{
    const int id = add(GCO_STRING, string_record({0, 0, 4, 0, 4, 0.0001}), "S");
    const int other = add(GCO_POINT, point_record(0, 9), "S");
    const Result r = write(id, "S");
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.subs.size(), 2u);
    // The string's first line is in the symbol although the string itself stays unmarked: being
    // drawn and being marked are separate outcomes, and a partly written string counts as not
    // written.
    EXPECT_EQ(r.subs[0].type, 81);
    EXPECT_GE(block.slots()[id].he_id, 0) << "status 100: not marked";
    EXPECT_LT(block.slots()[other].he_id, 0);
    EXPECT_NE(captured().find("Warning dimension line gco id " + std::to_string(id) +
                              " length < 0.001000\n"),
              std::string::npos);
}

// A text under the symbol's name is no member: it is passed over with a warning and its mark stays
// off, so it can still be written by other means.
TEST_F(SymbolWriter, AnEntityOfAnotherKindIsLeftForItsOwnRouting)
{
    auto* text = static_cast<GCO_Text*>(std::calloc(1, sizeof(GCO_Text)));
    text->record_type = GCO_TEXT;
    const int t = add(GCO_TEXT, text, "K");
    const int p = add(GCO_POINT, point_record(1, 1), "K");
    // The start entity need not be a member itself. The symbol is still made from the point that
    // follows the text.
    Result r = write(t, "K");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.subs.size(), 1u);
    EXPECT_GE(block.slots()[t].he_id, 0) << "not marked";
    EXPECT_LT(block.slots()[p].he_id, 0);
    EXPECT_NE(captured().find("Warning gco id " + std::to_string(t) + " of type 4 is no member"),
              std::string::npos);
    // Alone it makes no symbol at all.
    const int alone = add(GCO_TEXT, std::calloc(1, sizeof(GCO_Text)), "Z");
    // Taken beforehand to show that a name without a usable member uses up no element number; the
    // call answers -1 and leaves written at 0.
    const int32_t t3 = catia_output_model.t3_counter;
    uint32_t written = 0;
    EXPECT_EQ(wr_symbol_catia(0, 0, block.slots(), alone, block.count(), "Z", &written, nullptr, 1),
              -1);
    EXPECT_EQ(catia_output_model.t3_counter, t3);
    EXPECT_EQ(written, 0u);
}

// With validate on, a member's tg_id becomes a valid handle in place of the placeholder. Members
// have no element of their own in the file, so both handles must lead to the symbol's element.
TEST_F(SymbolWriter, WithTheElementMapTheMembersNameTheSymbol)
{
    catia_write_settings.validate = true;
    const int a = add(GCO_POINT, point_record(0, 0), "M");
    const int b = add(GCO_STRING, string_record({0, 0, 2, 2}), "M");
    const Result r = write(a, "M");
    ASSERT_EQ(r.status, 0);
    for (int id : {a, b}) {
        EXPECT_GE(block.slots()[id].tg_id, 0);
        EXPECT_EQ(get_tgid_jele(block.slots()[id].tg_id), r.element) << id;
    }
    catia_write_settings.validate = false;
}

// Members that are themselves made of several graphics add to the common box through a centre and
// a half size, the same in x and y, not through their exact outline.
TEST_F(SymbolWriter, DimensionAndHatchMembersWidenTheBox)
{
    const int d = add(GCO_DIMENSION2, dimension({}, {line_graphic(10, 0, 14, 0)}), "D");
    add(GCO_XHATCH, xhatch({}, {{{0, 6}, {2, 6}}}), "D");
    // An empty dimension under the same name adds no sub-element, which is why only two are
    // expected, and it must not disturb the box either.
    add(GCO_DIMENSION2, dimension({}), "D"); // nothing to draw
    const Result r = write(d, "D");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.subs.size(), 2u);
    // The dimension's centre (12, 0) +- 2, the hatch's (1, 6) +- 1.
    EXPECT_EQ(r.cx, (0 + 14) / 2.0);
    // In y the dimension spans -2 to 2 and the hatch 5 to 7, so the union is -2 to 7 with its
    // middle at 2.5. The dimension's line lies at y = 0, so the -2 comes only from the half size.
    EXPECT_EQ(r.cy, (-2 + 7) / 2.0);
    const std::string log = captured();
    EXPECT_NE(log.find("Info: Added dimension gco id " + std::to_string(d)), std::string::npos);
    EXPECT_NE(log.find("Info: Added xhatch gco id " + std::to_string(d + 1)), std::string::npos);
}

TEST_F(SymbolWriter, ASymbolThatCannotBeWrittenUnmarksItsMembers)
{
    // The two points' appends are allocations 1 and 2; then the symbol's
    // identifier and its record.
    for (const auto& [alloc, want] : {std::pair{3L, 1001}, std::pair{4L, 1994}}) {
        // Every pass adds fresh points under the same name. Those of the pass before lie ahead of
        // a and so are not gathered again; the symbol has two members each time, which keeps the
        // allocation count right.
        const int a = add(GCO_POINT, point_record(0, 0), "F");
        const int b = add(GCO_POINT, point_record(1, 0), "F");
        // A value that could not come from the writer's own defaults, so the check below proves
        // the old tg_id is restored and not merely reset.
        block.slots()[b].tg_id = 55;
        // Armed directly before the call, so that the count starts with the writer's own
        // allocations.
        arm_catia_file_fault(CATIA_OP_ALLOC, alloc);
        uint32_t written = 0;
        const int status =
            wr_symbol_catia(0, 0, block.slots(), a, block.count(), "F", &written, nullptr, 1.0);
        reset_catia_file_faults();
        EXPECT_EQ(status, want) << alloc;
        EXPECT_EQ(written, 0u);
        // The positive value must be back: members left negated would look written although no
        // symbol holds them.
        EXPECT_EQ(block.slots()[a].he_id, 100 + a) << alloc;
        EXPECT_EQ(block.slots()[b].he_id, 100 + b) << alloc;
        EXPECT_EQ(block.slots()[b].tg_id, 55) << alloc;
    }
}

// A member whose sub-element cannot be appended keeps its mark off and is
// named in the log; the others still make the symbol.
TEST_F(SymbolWriter, AMemberThatCannotBeAppendedStaysUnmarked)
{
    // Without a view frame lines and arrows fail; points and circles need none.
    catia_output_model.current_view_number = 4321;
    const int point = add(GCO_POINT, point_record(0, 0), "E");
    const int line = add(GCO_STRING, string_record({0, 0, 4, 0}), "E");
    const int dim =
        add(GCO_DIMENSION2,
            dimension({}, {line_graphic(0, 0, 4, 0)}, {term_symbol(1, 1, 0, 0, 3, 0)}), "E");
    const int arc = add(GCO_CONIC, conic('a', {5, 5, 0}, 1, 1, 0, kPi), "E");
    const Result r = write(point, "E");
    ASSERT_EQ(r.status, 0);
    // Four members go in. The line and the whole dimension leave nothing behind in the buffer, so
    // the point and the arc follow each other directly.
    ASSERT_EQ(r.subs.size(), 2u);
    EXPECT_EQ(r.subs[0].type, 80);
    EXPECT_EQ(r.subs[1].type, 82);
    EXPECT_LT(block.slots()[point].he_id, 0);
    EXPECT_LT(block.slots()[arc].he_id, 0);
    EXPECT_EQ(block.slots()[line].he_id, 100 + line);
    EXPECT_EQ(block.slots()[dim].he_id, 100 + dim);
    const std::string log = captured();
    EXPECT_NE(log.find("Error create nfig line failed\n"), std::string::npos);
    EXPECT_NE(log.find("Error in dimension gco id " + std::to_string(dim) + "\n"),
              std::string::npos);
    // A point whose sub-element cannot grow the buffer.
    const int lone = add(GCO_POINT, point_record(1, 1), "G");
    // The first allocation is the buffer growth for the only member. Its failure leaves the symbol
    // without sub-elements, and the call answers -1 as for a name with no members, not with an
    // allocation status.
    arm_catia_file_fault(CATIA_OP_ALLOC, 1);
    uint32_t written = 0;
    EXPECT_EQ(wr_symbol_catia(0, 0, block.slots(), lone, block.count(), "G", &written, nullptr, 1),
              -1)
        << "nothing to write";
    reset_catia_file_faults();
    EXPECT_EQ(block.slots()[lone].he_id, 100 + lone);
    EXPECT_NE(captured().find("Error create nfig point failed\n"), std::string::npos);
}

// The three kinds store the same curve in different ways, so all must lead to the same type, mark
// and box.
TEST_F(SymbolWriter, EveryPcurveKindBecomesACurve)
{
    // The parabola arc from (0, 0) over (2, 4) to (4, 0) in each kind.
    const double poles[12] = {0, 0, 0, 1, 2, 4, 0, 1, 4, 0, 0, 1};
    // Degree 2 with 3 poles takes 3 + 2 - 1 = 4 knots here: each end value stands twice, one time
    // fewer than in the full clamped form.
    const double knots[4] = {0, 0, 1, 1}, origin[3] = {0, 0, 0}, extents[2] = {0, 1};
    GCO_Pcurve* kinds[3] = {
        create_pcurve(700, 2, 3, poles), create_pcurve(701, 2, 3, poles),
        create_pcurve(702, 2, 3, poles, knots, origin, 0, extents, 0, 0, 0, 0, 0)};
    for (GCO_Pcurve* pc : kinds) {
        ASSERT_NE(pc, nullptr);
        const char kind = pc->kind;
        // The curves share the name "C", but each search starts at the newest one, so the earlier
        // curves are not members and one sub-element is expected.
        const int id = add(GCO_PCURVE, pc, "C");
        const Result r = write(id, "C");
        ASSERT_EQ(r.status, 0) << kind;
        ASSERT_EQ(r.subs.size(), 1u) << kind;
        EXPECT_EQ(r.subs[0].type, 89) << kind;
        EXPECT_LT(block.slots()[id].he_id, 0) << kind;
        // At 0.5 the curve is at (2, 2), so the box runs from (0, 0) to (4, 2) with its middle at
        // (2, 1). A box over the poles would reach y = 4 and give 2 for the height of the centre.
        EXPECT_EQ(r.cx, 2.0) << kind;
        EXPECT_EQ(r.cy, 1.0) << kind << ": the box of its points at 0, 0.5 and 1";
    }
}

TEST_F(SymbolWriter, CurvesAndTheAllViewsDisplayOfAMember)
{
    // A Bezier of degree 2 from (0, 0) over (2, 4) to (4, 0): the box takes
    // its points at 0, 0.5 and 1 (the top at (2, 2)).
    const double poles[12] = {0, 0, 0, 1, 2, 4, 0, 1, 4, 0, 0, 1};
    const int curve = add(GCO_PCURVE, create_pcurve(701, 2, 3, poles), "K");
    // Lies 2 below the axis, so the box with the curve's top at y = 2 runs from -2 to 2 and is
    // centred on y = 0.
    const int line = add(GCO_STRING, string_record({0, -2, 4, -2}), "K");
    // ENT_VIS_ATTR: all views, font 3 (line type 5), thickness 7 (class 5).
    GCO_Attributes* vis = create_attributes(GCO_ATTRIBUTES_VALUES, 1, 2, ATTR_KNOWN, "ENT VIS ATTR",
                                            'i', 8, -1, 0, 0, 0, 0, 3, 7, -1);
    ASSERT_EQ(add_attribute_record(block.slots(), line, vis), 0);
    free_attributes(&vis);
    debug_level = 20;
    const Result r = write(curve, "K");
    // Put back before the first ASSERT, which may leave the test early and would otherwise keep
    // the raised level for later tests.
    debug_level = 0;
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.subs.size(), 2u);
    EXPECT_EQ(r.subs[0].type, 89);
    EXPECT_EQ(r.subs[1].type, 81);
    EXPECT_EQ(r.subs[1].thickness, 5);
    // The all-views display shows up in the style byte of the sub-element, not in the line type,
    // which is seen only in the log here.
    EXPECT_EQ(r.subs[1].style, 0x40);
    EXPECT_EQ(r.subs[0].thickness, 2) << "no display attribute: class 2";
    EXPECT_EQ(r.cx, 2.0);
    EXPECT_EQ(r.cy, 0.0);
    EXPECT_NEAR(r.radius, std::sqrt(4 + 4), 1e-6);
    EXPECT_LT(block.slots()[curve].he_id, 0);
    // The log gives the he_id as it was before marking, 100 + line and not its negative.
    EXPECT_NE(captured().find("Info: Added line gco id " + std::to_string(line) +
                              " (he_id=" + std::to_string(100 + line) + ", lay = 3, font 5)"),
              std::string::npos);
    EXPECT_NE(captured().find("Info: Added curve gco id " + std::to_string(curve)),
              std::string::npos);
}

TEST_F(SymbolWriter, ACurveTooShortOrOfNoKnownKindIsNoMember)
{
    const double tiny[12] = {0, 0, 0, 1, 0.0001, 0, 0, 1, 0.0002, 0, 0, 1};
    // Three poles on a straight line, evenly spaced, so the length is exactly the distance of the
    // ends, 0.0002, below the limit of 0.001.
    const int small = add(GCO_PCURVE, create_pcurve(701, 2, 3, tiny), "Q");
    const double poles[12] = {0, 0, 0, 1, 2, 4, 0, 1, 4, 0, 0, 1};
    GCO_Pcurve* odd = create_pcurve(701, 2, 3, poles);
    // Only the kind letter is changed on an otherwise good curve, so its length and poles cannot
    // be the reason it is left out.
    odd->kind = 'q';
    const int other = add(GCO_PCURVE, odd, "Q");
    const int p = add(GCO_POINT, point_record(1, 1), "Q");
    const Result r = write(small, "Q");
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.subs.size(), 1u);
    EXPECT_GE(block.slots()[small].he_id, 0);
    EXPECT_GE(block.slots()[other].he_id, 0);
    EXPECT_LT(block.slots()[p].he_id, 0);
    EXPECT_NE(captured().find("Warning - curve length too small - 0.000200\n"), std::string::npos);
}

} // namespace
