// Attributes with fixed codes: extents, stroked PMI, facet points, solids' tolerances and skins,
// exploded dittos, brep and facet twins, mass and render properties, inherited appearance.
#include "gco/attributes/named_attributes_more.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/output_prep.h"
#include "gco/store/attributes.h"
#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/settings/store_settings.h"
#include "tests/support/store/kvn_test_support.h"
#include "tests/support/progress_capture.h"

using kvn_test::Model;
using quillon_test::Progress_Capture;

namespace {

// Finds the nth row of a code, counting from 0. The && evaluates nth-- just for rows whose code
// matches, so other rows do not use up the count. The result is null without a list or with too
// few matches. It points into the list itself, so look the row up again after a call that may add
// or replace rows.
const GCO_Attribute* row_with(const GCO_Data* slots, int id, int code, int nth = 0)
{
    const GCO_Attributes* list = slots[id].attributes;
    for (int i = 0; list != nullptr && i < list->count; ++i)
        if (list->rows[i].code == code && nth-- == 0) return &list->rows[i];
    return nullptr;
}

int count_of(const GCO_Data* slots, int id)
{
    return slots[id].attributes != nullptr ? slots[id].attributes->count : 0;
}

} // namespace

TEST(NamedAttributesMore, Extents)
{
    Model m(1);
    GCO_Data* s = m.slots();
    double p1[3] = {}, p2[3] = {};
    EXPECT_EQ(get_frame_extents_attribute(s, 0, p1, p2), 0);
    // Each row is spelled out as code, flag, name, value type, value count and then the values.
    // The doubles must be written 1.0 and not 1, because variable arguments are not converted to
    // the type the callee reads.
    s[0].attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 1, 30409, 'k', "F", 'd', 6, 1.0, 2.0,
                                        3.0, 4.0, 5.0, 6.0);
    EXPECT_EQ(get_frame_extents_attribute(s, 0, p1, p2), 1);
    EXPECT_EQ(p1[2], 3.0);
    EXPECT_EQ(p2[0], 4.0);
    // The six values stay in memory and just the count drops. The read must therefore go by
    // nvalues: five numbers cannot fill two points of three.
    s[0].attributes->rows[0].nvalues = 5;
    EXPECT_EQ(get_frame_extents_attribute(s, 0, p1, p2), 0);
    s[0].attributes->rows[0].nvalues = 6;

    const double box[8] = {0, 0, 1, 0, 1, 1, 0, 1};
    double out[8] = {};
    EXPECT_EQ(set_dim_extents_attribute(s, 0, box), 0); // appended
    EXPECT_EQ(get_dim_extents_attribute(s[0].attributes, out), 1);
    // The values are stored and copied back without arithmetic, so a byte comparison is exact
    // enough here.
    EXPECT_EQ(std::memcmp(out, box, sizeof box), 0);
    const double other[8] = {9, 9, 9, 9, 9, 9, 9, 9};
    EXPECT_EQ(set_dim_extents_attribute(s, 0, other), 0); // replaced
    // One row of code 30409 and one of dimension extents: the second set must not have appended a
    // third.
    EXPECT_EQ(count_of(s, 0), 2);
    EXPECT_EQ(get_dim_extents_attribute(s[0].attributes, out), 1);
    EXPECT_EQ(out[7], 9.0);
    // The first row of the code and type 'd' decides, whatever a later one holds.
    GCO_Attributes* list = create_attributes(
        GCO_ATTRIBUTES_VALUES, 3, 444445, 'k', "X", 'i', 1, 3, 444445, 'k', "X", 'd', 6, 1.0, 1.0,
        1.0, 1.0, 1.0, 1.0, 444445, 'k', "X", 'd', 8, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0);
    // Row 0 has the code but type 'i' and is passed over. Row 1 has type 'd' but six of the eight
    // values needed, so the answer is 0 and the fitting row 2 is not tried.
    EXPECT_EQ(get_dim_extents_attribute(list, out), 0);
    free_attributes(&list);
    EXPECT_EQ(get_dim_extents_attribute(nullptr, out), 0);
}

TEST(NamedAttributesMore, AppendedRowsStopAtTheSixteenBitCount)
{
    Progress_Capture log;
    Model m(1);
    GCO_Attributes* full = create_attributes(GCO_MODE_EMPTY, 0);
    // The rows get real, zeroed memory so that the count matches what is allocated. Their contents
    // do not matter; the list just has to be at its limit, where one more row could not be
    // counted.
    full->rows =
        static_cast<GCO_Attribute*>(std::calloc(GCO_MAX_INT16_COUNT, sizeof(GCO_Attribute)));
    full->count = GCO_MAX_INT16_COUNT;
    m.slot(0).attributes = full;
    const double box[8] = {};
    EXPECT_EQ(log.written([&] { EXPECT_EQ(set_dim_extents_attribute(m.slots(), 0, box), -1); }),
              "Error: in malloc/realloc for KW_ATTR_DIM_EXTENTS attr\n");
    // A refused append leaves the count, and so the list, as it was.
    EXPECT_EQ(full->count, GCO_MAX_INT16_COUNT);
}

TEST(NamedAttributesMore, StrokedPmi)
{
    Model m(1);
    GCO_Data* s = m.slots();
    double length = 0, centre[3] = {};
    char* text = nullptr;
    EXPECT_EQ(get_pmi_polyline_attributes(s, 0, &length, centre), 0);
    // The two readers report differently: the length and centre reader gives 1 for found and 0 for
    // nothing, while this one gives 0 for success and -1 for nothing.
    EXPECT_EQ(get_pmi_polyline_unicode_attribute(s, 0, &text), -1);
    // The length occurs twice, 2.0 and later 5.0, to show which row is taken. The text holds bytes
    // outside ASCII, which must come back unchanged.
    s[0].attributes = create_attributes(
        GCO_ATTRIBUTES_VALUES, 4, 201002021, 'u', "PMI_POLYLINE_LEN", 'd', 1, 2.0, 201002022, 'u',
        "PMI_POLYLINE_COG", 'd', 3, 1.0, 2.0, 3.0, 201002021, 'u', "PMI_POLYLINE_LEN", 'd', 1, 5.0,
        201002023, 'u', "PMI_POLYLINE_UNICODE", 't', 1, "\xE2\x98\xBA");
    EXPECT_EQ(get_pmi_polyline_attributes(s, 0, &length, centre), 1);
    EXPECT_EQ(length, 5.0); // the last row wins
    EXPECT_EQ(centre[2], 3.0);
    ASSERT_EQ(get_pmi_polyline_unicode_attribute(s, 0, &text), 0);
    EXPECT_STREQ(text, "\xE2\x98\xBA");
    // A different address shows that the caller gets a copy. The caller frees it, and the row
    // keeps its own text.
    EXPECT_NE(text, row_with(s, 0, 201002023)->values[0].t);
    std::free(text);
}

TEST(NamedAttributesMore, CsysTypeAndFacetPoints)
{
    Model m(1);
    GCO_Data* s = m.slots();
    EXPECT_EQ(dup_csys_type_attribute(s, 0), nullptr);
    // Both rows have the code, but the first is an integer and cannot give a text, so the search
    // has to go on to the second.
    s[0].attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 2, 10161121, 'u', "CSYS_TYPE", 'i',
                                        1, 4, 10161121, 'u', "CSYS_TYPE", 't', 1, "Axis");
    char* t = dup_csys_type_attribute(s, 0);
    EXPECT_STREQ(t, "Axis");
    std::free(t);
    const double p[3] = {1, 2, 3}, uv[2] = {0.25, 0.5};
    EXPECT_EQ(add_facet_point_attribute(s, 0, p, uv), 0);
    const GCO_Attribute* r = row_with(s, 0, 241103);
    ASSERT_NE(r, nullptr);
    // Three coordinates are followed by the two uv values, so index 4 is the second of uv, 0.5.
    EXPECT_EQ(r->nvalues, 5);
    EXPECT_EQ(r->unknown, 'k');
    EXPECT_EQ(r->values[4].d, 0.5);
}

TEST(NamedAttributesMore, SolidTolerancesAndSkins)
{
    // A closed solid, an open one and a point: the setters below accept or refuse by the type of
    // entity in the slot.
    Model m(3);
    m.put(0, GCO_BREP, create_bsolid(GCO_MODE_EMPTY));
    m.put(1, GCO_OPEN_SOLID, create_bsolid(GCO_MODE_EMPTY));
    m.put(2, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    GCO_Data* s = m.slots();
    EXPECT_EQ(set_sewing_tolerance_attribute(s, 0, 0.01), 0);
    EXPECT_EQ(set_sewing_tolerance_attribute(s, 0, 0.02), 0);
    // Still one row after two calls, so the tolerance was replaced and not added again.
    EXPECT_EQ(count_of(s, 0), 1);
    EXPECT_EQ(row_with(s, 0, 70904)->values[0].d, 0.02);
    EXPECT_EQ(set_sewing_tolerance_attribute(s, 1, 0.5), 0);
    EXPECT_EQ(set_sewing_tolerance_attribute(s, 2, 0.5), -1);
    // The refusal comes before anything is stored, so the point has not even gained an empty list.
    EXPECT_EQ(s[2].attributes, nullptr);

    EXPECT_EQ(add_single_face_skin_attribute(s, 1), 0);
    EXPECT_EQ(row_with(s, 1, 60904)->values[0].i, 0);
    // A second add gives -2 for already present, which a caller can tell from the -1 for an
    // unsuitable entity.
    EXPECT_EQ(add_single_face_skin_attribute(s, 1), -2);
    EXPECT_EQ(add_single_face_skin_attribute(s, 0), -1); // a closed solid has no skin
}

TEST(NamedAttributesMore, ExplodedDittos)
{
    Progress_Capture log;
    Model m(3);
    const double place[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    m.put(0, GCO_DITTO, create_ditto(GCO_DITTO_FULL, 2, 1.0, place));
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    // The numbers are picked for their text form with six decimals: -2 becomes "-2.000000", and
    // 1e-7 is too small to show and becomes "0.000000".
    const double values[12] = {1.5, -2, 0, 0, 1, 0, 0, 0, 1, 10, 20, 1e-7};
    EXPECT_EQ(add_exploded_attribute(m.slots(), 0, values, "VIEW1"), 0);
    const GCO_Attribute* r = row_with(m.slots(), 0, 20160805);
    ASSERT_NE(r, nullptr);
    // The view name comes first and the twelve numbers follow as texts, 13 values in all. Number k
    // of the array is therefore found at values[k + 1].
    EXPECT_EQ(r->nvalues, 13);
    EXPECT_STREQ(r->name, "KW_ATTR_EXPLODED");
    EXPECT_STREQ(r->values[0].t, "VIEW1");
    EXPECT_STREQ(r->values[1].t, "1.500000");
    EXPECT_STREQ(r->values[2].t, "-2.000000");
    EXPECT_STREQ(r->values[12].t, "0.000000");
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(add_exploded_attribute(m.slots(), 1, values, "V"), -1); }),
        "ERROR: Exploded attr only applicable to DITTOs (not type 1)\n");
    // Slot 2 was never given an entity, so there is no type to report and the line ends without
    // one.
    EXPECT_EQ(
        log.written([&] { EXPECT_EQ(add_exploded_attribute(m.slots(), 2, values, "V"), -1); }),
        "ERROR: Exploded attr only applicable to DITTOs \n");
}

TEST(NamedAttributesMore, BrepAndFacetTwins)
{
    Progress_Capture log;
    progress_log.debug_on = 1;
    Model m(4);
    m.put(0, GCO_BREP, create_bsolid(GCO_MODE_EMPTY));
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 0.0, 0.0, 0.0));
    GCO_Data* s = m.slots();
    int tag = 0;
    EXPECT_EQ(get_body_facet_association(s, 0, &tag), 0);
    // With no association the tag is set to -1, not left at the 0 it held before the call.
    EXPECT_EQ(tag, -1);
    // The slot has a header, so its own type, BREPSOL, is named and the 0 passed as entity type
    // does no harm. 47 is the partner's type, printed as FCETSOL2, and 77 is its tag.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 0, 0, 47, 77), 0); }),
              "INFO : Adding attr (KW_BODY_FACET_ASSOCIATION) ent type FCETSOL2 (tag 77) to gco "
              "entity type BREPSOL (gco id 0)\n");
    EXPECT_EQ(get_body_facet_association(s, 0, &tag), 1);
    EXPECT_EQ(tag, 77);
    // The same tag again adds nothing.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 0, 0, 47, 77), 1); }),
              "INFO : KW_BODY_FACET_ASSOCIATION already exists\n");
    EXPECT_EQ(count_of(s, 0), 1);
    // Another tag is reported and added beside it.
    std::string said =
        log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 0, 0, 28, 78), 0); });
    // rfind with start position 0 can match at the very beginning and nowhere else, so this tests
    // the prefix. Whatever is printed after the error line is left open.
    EXPECT_EQ(
        said.rfind("ERROR: KW_BODY_FACET_ASSOCIATION already exists (77), but is different (78)\n",
                   0),
        0u);
    EXPECT_EQ(count_of(s, 0), 2);
    // Invalid types, with and without a header.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 1, 26, 28, 5), -1); }),
              "ERROR: invalid type (1) for 'put_body_facet_association_attr'\n");
    // Slot 2 has no header yet, so the type passed in, 27, is judged in its place and refused.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 2, 27, 28, 5), -1); }),
              "INFO : calling 'put_body_facet_association_attr', but no header\n"
              "ERROR: invalid input ent_type (27) for 'put_body_facet_association_attr'\n"
              "     : ent_type should be BREPSOL or FCETSOL or FCETSOL2\n");
    // A facetted twin names its partner a brep.
    m.put(2, GCO_FSOL2, create_fsol2(GCO_MODE_EMPTY));
    said = log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 2, 0, 26, 9), 0); });
    EXPECT_NE(said.find("ent type BREPSOL (tag 9) to gco entity type FCETSOL2 (gco id 2)"),
              std::string::npos);
    // The header is changed while it still exists, then freed, and its pointer cleared so that
    // nothing reaches it through the slot. The entity is released by a call of its own, which
    // takes the address of the slot's pointer.
    s[2].header->entity_type = GCO_EMPTY; // headerless from here on
    gco_free(s[2].header);
    s[2].header = nullptr;
    free_fsol2(reinterpret_cast<GCO_Fsol2**>(&s[2].entity));
    // Without a header the type given decides.
    said = log.written([&] { EXPECT_EQ(put_body_facet_association_attr(s, 3, 28, 26, 6), 0); });
    // Slot 3 never had a header, so the FCETSOL in the message comes from the argument 28.
    EXPECT_NE(said.find("ent type BREPSOL (tag 6) to gco entity type FCETSOL (gco id 3)"),
              std::string::npos);
}

TEST(NamedAttributesMore, MassProperties)
{
    Model m(1);
    GCO_Data* s = m.slots();
    const double three[3] = {1, 2, 3}, five[5] = {5, 4, 3, 2, 1};
    EXPECT_EQ(set_mass_property_attribute(s, 0, three, 3), 0);
    // Five values over a row of three: a new row of five.
    EXPECT_EQ(set_mass_property_attribute(s, 0, five, 5), 0);
    EXPECT_EQ(count_of(s, 0), 1);
    EXPECT_EQ(row_with(s, 0, 80001)->nvalues, 5);
    EXPECT_EQ(row_with(s, 0, 80001)->values[4].d, 1.0);
    // Fewer values into a longer row: replaced in place.
    EXPECT_EQ(set_mass_property_attribute(s, 0, three, 3), 0);
    // The count has to shrink from 5 to 3 with the new values, or a reader would still take the
    // last two of the old ones.
    EXPECT_EQ(row_with(s, 0, 80001)->nvalues, 3);
    EXPECT_EQ(row_with(s, 0, 80001)->values[0].d, 1.0);
    // A row beyond the capacity of 20.
    std::vector<double> many(21, 0.5);
    Model big(1);
    add_named_double_array_attribute(big.slots(), 0, 80001, "MPROPS", 21, many.data());
    // Three new values would fit, yet the call fails: the length of the row already stored
    // decides.
    EXPECT_EQ(set_mass_property_attribute(big.slots(), 0, three, 3), -1);
}

TEST(NamedAttributesMore, RenderProperties)
{
    Progress_Capture log;
    Model m(1);
    GCO_Data* s = m.slots();
    // A value outside the range is reported but still stored: the call returns 1 for added, and
    // 1.5 is read back below.
    std::string said = log.written(
        [&] { EXPECT_EQ(add_material_property_attribute(s, 0, 100, 1.5, GCO_SHININESS, 'u'), 1); });
    EXPECT_EQ(said, "Shininess value 1.5 outside ZID range 0.0 - 1.0\n");
    const GCO_Attribute* r = row_with(s, 0, 99991005);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->value_type, 'd');
    EXPECT_EQ(r->unknown, 'u');
    EXPECT_EQ(r->values[0].d, 100.0);
    EXPECT_EQ(r->values[1].d, 1.5);
    // Present: only the flag changes ('x' stands for known).
    EXPECT_EQ(add_material_property_attribute(s, 0, 7, 0.25, 99991005, 'x'), 0);
    EXPECT_EQ(row_with(s, 0, 99991005)->unknown, 'k');
    // The 7 and the 0.25 of the second call are ignored, so the stored 1.5 stays.
    EXPECT_EQ(row_with(s, 0, 99991005)->values[1].d, 1.5);
    EXPECT_EQ(add_material_property_attribute(s, 0, 100, 7.9, 99991002, 'k'), 1);
    // The type of the row depends on the property. This one holds integers, so 7.9 is cut to 7 and
    // not rounded to 8.
    EXPECT_EQ(row_with(s, 0, 99991002)->value_type, 'i');
    EXPECT_EQ(row_with(s, 0, 99991002)->values[1].i, 7);
    // 16 is not a property code the adder knows, so it is refused with -1 and not stored as a row
    // of some default type.
    EXPECT_EQ(add_material_property_attribute(s, 0, 100, 1.0, 16, 'k'), -1);
}

TEST(NamedAttributesMore, AppearancePassesToACopy)
{
    Model source(1);
    GCO_Data* src = source.slots();
    set_colour_attribute(src, 0, 100, 0x112233);
    set_material_attribute(src, 0, 100, 0.5, GCO_SHININESS);
    set_material_attribute(src, 0, 100, 3.0, GCO_AMBIENT_COLOUR);
    set_material_attribute(src, 0, 100, 9.0, GCO_TRANSPARENCY_COLOUR);
    add_text_attribute_k_u(src, 0, 4242, "MATERIAL_NAME", "steel", 'k');

    // The copy is a one-face solid: its face gets the colour too.
    Model target(2);
    // The solid has one face, and faces names slot 1, where the face is put two lines below. That
    // link is how a colour given to the solid can reach the face.
    const int32_t nf[1] = {1}, faces[1] = {1};
    target.put(0, GCO_BREP, create_bsolid(GCO_BSOLID_FULL, 0, 1, nf, faces));
    target.put(1, GCO_FACE, create_face(GCO_FACE_FULL, 0, -1, 0, 0, 1), 'g');
    // The result of the last step that ran: the ambient colour added.
    EXPECT_EQ(inherit_instance_appearance(src, 0, &target.block, 0), 1);
    GCO_Data* t = target.slots();
    int first = 0, colour = 0;
    EXPECT_EQ(get_colour_attribute(t, 0, &first, &colour), 0);
    EXPECT_EQ(colour, 0x112233);
    EXPECT_EQ(get_colour_attribute(t, 1, &first, &colour), 0);
    double v = 0;
    EXPECT_EQ(get_material_attribute(t, 0, &v, GCO_SHININESS), 0);
    EXPECT_EQ(v, 0.5);
    EXPECT_EQ(get_material_attribute(t, 0, &v, GCO_AMBIENT_COLOUR), 0);
    EXPECT_EQ(v, 3.0);
    // The source has a transparency colour of 9.0, but this property is not among those passed on.
    EXPECT_EQ(get_material_attribute(t, 0, &v, GCO_TRANSPARENCY_COLOUR), -1);
    const GCO_Attribute* name = row_with(t, 0, 4242);
    ASSERT_NE(name, nullptr);
    EXPECT_STREQ(name->values[0].t, "steel");
    // The flag is not carried over: the source row was 'k' and the copy's is 'u'.
    EXPECT_EQ(name->unknown, 'u');
    // Nothing to pass on: 0.
    Model bare(1);
    EXPECT_EQ(inherit_instance_appearance(bare.slots(), 0, &target.block, 1), 0);
    // Slot 5 lies outside the target's two. The bad index gives -1 even though the source has
    // nothing to pass on.
    EXPECT_EQ(inherit_instance_appearance(bare.slots(), 0, &target.block, 5), -1);
}

TEST(NamedAttributesMore, SortInts)
{
    // The cases cover no values, a single one, mixed order, duplicates with a negative number, and
    // input already in order. For the empty vector data() may be null, so the sort must not touch
    // the array when the count is 0.
    struct Case {
        std::vector<int> in, out;
    } cases[] = {{{}, {}},
                 {{3}, {3}},
                 {{3, 1, 2}, {1, 2, 3}},
                 {{5, -1, 5, 0}, {-1, 0, 5, 5}},
                 {{1, 2, 3}, {1, 2, 3}}};
    for (Case& c : cases) {
        sort_ints(c.in.data(), (int)c.in.size());
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(NamedAttributesMore, FaceSplitTags)
{
    Progress_Capture log;
    Model m(1);
    GCO_Data* s = m.slots();
    // Without a facet point row the tag is not stored. The result is 1, which sets this apart from
    // the -1 of the real errors further down.
    EXPECT_EQ(log.written([&] { EXPECT_EQ(add_face_split_tag(s, 0, 11), 1); }),
              "<ATTR> - Face tag not stored - no facet points\n");
    const double p[3] = {0, 0, 0}, uv[2] = {0, 0};
    // The facet point row has to be there first; the same tag is accepted right after it.
    add_facet_point_attribute(s, 0, p, uv);
    EXPECT_EQ(add_face_split_tag(s, 0, 11), 0);
    EXPECT_EQ(add_face_split_tag(s, 0, 12), 0);
    const GCO_Attribute* r = row_with(s, 0, 121203);
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(r->name, "FACE_SPLIT_LIST");
    // The second tag extended the existing row to two values instead of adding another row of the
    // same code.
    EXPECT_EQ(r->nvalues, 2);
    EXPECT_EQ(r->values[1].i, 12);
    // Traced when KWL_DEBUG is set.
    s[0].he_id = 4;
    kwl_debug = true;
    EXPECT_EQ(log.written([&] { add_face_split_tag(s, 0, 13); }),
              "<ATTR> - Face tag (13) added as attr to gco face 0 (he_id 4, tg_id -1)\n");
    // The switch is global and is turned off at once, since a trace line would upset the exact
    // output compared in later checks.
    kwl_debug = false;
    // A list of no values, and a full one.
    GCO_Attribute* row = const_cast<GCO_Attribute*>(row_with(s, 0, 121203));
    // The true count, 3 after tags 11, 12 and 13, is kept aside and put back once the empty case
    // has been tried.
    int16_t held = row->nvalues;
    row->nvalues = 0;
    EXPECT_EQ(log.written([&] { EXPECT_EQ(add_face_split_tag(s, 0, 14), -1); }),
              "<ATTR> - Error - malloc problem - Zero items in FACE_SPLIT_LIST attr\n");
    row->nvalues = held;
    // The array really has the full number of cells, so count and memory agree. The row owns its
    // values, so the old array is freed before the new one takes its place.
    GCO_Value_Cell* full =
        static_cast<GCO_Value_Cell*>(std::calloc(GCO_MAX_INT16_COUNT, sizeof(GCO_Value_Cell)));
    std::free(row->values);
    row->values = full;
    row->nvalues = GCO_MAX_INT16_COUNT;
    EXPECT_EQ(log.written([&] { EXPECT_EQ(add_face_split_tag(s, 0, 15), -1); }),
              "Error: in malloc/realloc for face_tag_list attr\n");
    // The failed growth must leave the count at the limit, matching the array still held.
    EXPECT_EQ(row->nvalues, GCO_MAX_INT16_COUNT);
}
