// The element walk's helpers: the mask test, the block's growth with the
// views' visibility masks, the drawings and views of a plane, the visibility
// rows of an element, and the owner of an element in the Index.
#include <cstdlib>
#include <cstring>
#include <string>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/dimensions/drawing_planes.h"
#include "catia4/read/drafting/arrows_areas.h"
#include "catia4/read/drafting/drafting_slots.h"
#include "catia4/read/drafting/entity_visibility.h"
#include "catia4/read/drafting/sets.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/walk/element_walk.h"
#include "catia4/read/walk/workspaces.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/surface_records.h"
#include "gco/store/topology_records.h"
#include "geometry/face_split/degenerate_brep.h"
#include "tests/support/catia4/catia4_driver_test_support.h"

// Calls the helpers one at a time and checks what they return, store and log. Tests of the block
// fill its slots by hand and set num_ents to the number filled. Tests of the reader build a model
// with Catia4Builder, load it with load_single and then address elements by id and workspaces by
// entry number, so a patch to the Index bytes has to come before the load. Masks, colour mode and
// reader state outlast a call, which is why they are set or reset between checks.
TEST_F(Catia4DriverTest, MaskTestTakesTheEntryOfTheType)
{
    struct Case {
        int ptype, stype, kind; // kind 0: no mask lets it through
    };
    // Type 98 is the one type here that needs its stype: 1 takes the text mask, 3 the dimension
    // mask and 4 none. Rows of kind 0 must answer 0 even with the masks at their defaults.
    const Case cases[] = {
        {1, 0, MASK_POINT},
        {2, 0, MASK_LINE},
        {20, 0, MASK_ARC},
        {103, 0, MASK_CONIC},
        {24, 0, MASK_CURVE},
        {47, 0, MASK_SURFACE},
        {6, 0, MASK_FACE},
        {317, 0, MASK_BREP},
        {8, 0, MASK_AXIS},
        {35, 0, MASK_SKIN},
        {14, 0, MASK_CST},
        {117, 0, MASK_SOLID},
        {18, 0, MASK_STR},
        {163, 0, MASK_PIPE},
        {165, 0, MASK_GPR},
        {85, 0, MASK_DPOINT},
        {92, 0, MASK_DLINE},
        {182, 0, MASK_DCIRCLE},
        {83, 0, MASK_DAXIS},
        {86, 0, MASK_DELLIPSE},
        {187, 0, MASK_DPARABOLA},
        {88, 0, MASK_DHYPERBOLA},
        {89, 0, MASK_DCURVE},
        {100, 0, MASK_DIMENSION},
        {99, 0, MASK_DTEXT},
        {98, 1, MASK_DTEXT},
        {98, 3, MASK_DIMENSION},
        {98, 4, 0},
        {15, 0, 0},
        {30, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ptype);
        // Each row leaves layer_mask[4] at 2; without this reset the next row's first check would
        // give 2 instead of 1.
        reset_catia4_driver_settings();
        int lay = 4;
        EXPECT_EQ(gcheck_mask_cat(c.ptype, c.stype, &lay, 1), c.kind ? 1 : 0);
        if (c.kind == 0) continue;
        entity_mask[c.kind] = 0;
        EXPECT_EQ(gcheck_mask_cat(c.ptype, c.stype, &lay, 1), 0);
        // The entity mask goes back to 1 first, because the result is a product: 1 * 2 gives 2,
        // while 0 * 2 would hide the layer's state.
        entity_mask[c.kind] = 1;
        layer_mask[4] = 2; // a filter's ONLY state multiplies
        EXPECT_EQ(gcheck_mask_cat(c.ptype, c.stype, &lay, 1), 2);
    }
    reset_catia4_driver_settings();
    // Dittos pass every mask; a hidden pipe counts as shown; layers outside the mask are off.
    int lay = 1024;
    EXPECT_EQ(gcheck_mask_cat(28, 0, &lay, 1), 1);
    // With this option at 0 the last argument matters: 0 there turns the point off but leaves type
    // 163 at 1.
    noshow_option = 0;
    EXPECT_EQ(gcheck_mask_cat(163, 0, &lay, 0), 1);
    EXPECT_EQ(gcheck_mask_cat(1, 0, &lay, 0), 0);
    // The last argument is 1 again below, so the 0 comes from the layer alone, not from
    // noshow_option, which is still 0.
    lay = 1025;
    EXPECT_EQ(gcheck_mask_cat(1, 0, &lay, 1), 0);
    // The mask's value is returned as it stands, not reduced to 1: 7 times the layer's 1 is 7.
    // Type 46 reads the same entry as type 24 in the table above.
    entity_mask[MASK_CURVE] = 7;
    lay = 0;
    EXPECT_EQ(gcheck_mask_cat(46, 0, &lay, 1), 7);
    capture_all();
    debug_level = 4;
    // Stype 2 falls to the dimension mask like stype 3, which the log shows by naming
    // CAT_DIMENSION.
    EXPECT_EQ(gcheck_mask_cat(98, 2, &lay, 1), 1);
    EXPECT_EQ(
        take_log(),
        "Debug: in gcheck_mask_cat type 98 lay 0 sho 1\nDebug: CAT_DIMENSION req 1 laymask 1\n");
}

namespace {

// A view slot with its visibility mask of `bits` bits, every byte 0xA5.
void put_view(GCO_Block& block, int id, int he_id, char visible, int bits)
{
    // he_id is what a drawing's view_ids refer to, and the visible flag in the header decides how
    // the mask's new bytes are filled when the block grows.
    GCO_Data& s = block.gco_data[id];
    s.he_id = he_id;
    s.header = create_entity_header(GCO_HEADER_FULL, GCO_VIEW, 0, 'm', 'y', visible, 'n');
    s.entity = create_view(GCO_MODE_DEFAULT);
    // The byte count rounds up: 8 bits need one byte, 12 bits need (12 + 7) / 8 = 2. 0xA5 is
    // neither 0x00 nor 0xFF, so a kept byte can't be mistaken for a filled one.
    std::string mask((bits + 7) / 8, static_cast<char>(0xA5));
    GCO_Attributes* row = create_attributes(GCO_ATTRIBUTES_VALUES, 1, 1, ATTR_KNOWN,
                                            "VIEW ENT VIS BITMASK", 'i', 2, bits, mask.data());
    add_attribute_record(block.gco_data, id, row);
    free_attributes(&row);
}

const unsigned char* mask_of(const GCO_Block& block, int id, int* bits)
{
    // Relies on the mask being the slot's first attribute row: values[0] is the number of bits,
    // values[1] the bytes. Fetch the pointer again after a growth, since the mask is widened then.
    const GCO_Attribute& row = block.gco_data[id].attributes->rows[0];
    *bits = row.values[0].i;
    return row.values[1].bytes;
}

} // namespace

// Growing the block from 4 to 40 slots must bring both masks to 40 bits, keep their old bytes, and
// set the new bits for a shown view but clear them for a hidden one.
TEST_F(Catia4DriverTest, GrowthWidensTheViewsVisibilityMasks)
{
    ASSERT_EQ(expand_gco_block(&block, 2), 0); // 4 slots
    GCO_Data& d = block.gco_data[0];
    d.he_id = 5;
    d.header = create_entity_header(GCO_HEADER_FULL, GCO_DRAWING, 0, 'm', 'y', 'y', 'n');
    GCO_Drawing* drawing = create_drawing(GCO_MODE_DEFAULT);
    drawing->number = 3;
    drawing->view_count = 2;
    drawing->view_ids = static_cast<int32_t*>(std::malloc(2 * sizeof(int32_t)));
    // The views are listed by he_id, not by slot: 41 is in slot 1 and 42 in slot 2.
    drawing->view_ids[0] = 41;
    drawing->view_ids[1] = 42;
    d.entity = drawing;
    put_view(block, 1, 41, 'y', 8);  // one byte
    put_view(block, 2, 42, 'n', 12); // two bytes
    block.num_ents = 3;
    // Holds slot numbers of drawings, here slot 0; the views are then reached through the
    // drawing's view_ids.
    const int drawings[1] = {0};
    EXPECT_EQ(realloc_gco_data(&block, 4, 1, drawings), 0); // room already: nothing changes
    int bits = 0;
    mask_of(block, 1, &bits);
    EXPECT_EQ(bits, 8);
    ASSERT_EQ(realloc_gco_data(&block, 40, 1, drawings), 0);
    EXPECT_EQ(block.max_ents, 40);
    // The last new slot must be marked as unused, not left with whatever the memory held.
    EXPECT_EQ(block.gco_data[39].he_id, -1);
    const unsigned char* shown = mask_of(block, 1, &bits);
    EXPECT_EQ(bits, 40);
    EXPECT_EQ(shown[0], 0xA5); // kept
    for (int i = 1; i < 6; ++i) EXPECT_EQ(shown[i], 0xFF) << i;
    // The 12-bit mask ends in the middle of byte 1. That byte stays 0xA5 as a whole, its four
    // spare bits included, and the fill starts at byte 2.
    const unsigned char* hidden = mask_of(block, 2, &bits);
    EXPECT_EQ(hidden[1], 0xA5);
    for (int i = 2; i < 6; ++i) EXPECT_EQ(hidden[i], 0x00) << i;
    // Drawings and views of the block by their plane numbers.
    EXPECT_EQ(drawing_exists_gco(block.gco_data, 3, 3), 1);
    EXPECT_EQ(drawing_exists_gco(block.gco_data, 3, 4), 0);
    static_cast<GCO_View*>(block.gco_data[2].entity)->number = 7;
    // With no slots to compare against, a plane counts as required, even with null data.
    EXPECT_EQ(is_required_bpln(0, nullptr, 0), 1);
    EXPECT_EQ(is_required_bpln(3, block.gco_data, 3), 1);
    EXPECT_EQ(is_required_bpln(7, block.gco_data, 3), 1);
    EXPECT_EQ(is_required_bpln(8, block.gco_data, 3), 0);
    // Starting at slot 1 leaves just the two views. Plane 7 is now refused although a view still
    // has that number, so views count only when the block has a drawing.
    EXPECT_EQ(is_required_bpln(7, block.gco_data + 1, 2), 0); // no drawing
}

TEST_F(Catia4DriverTest, VisibilityRowOnlyForAnElementThatIsNotPlain)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Entry plain = typed(1);
    plain.flags = 0x84;
    plain.colour = 3;
    // A copy of the plain element, so the two style fields set next are the sole cause of the row
    // in slot 1.
    Catia4Entry styled = plain;
    styled.thickness = 25;   // a thickness of 20 in steps of ten
    styled.line_type = 0x20; // line type 3: dashed, font 2
    const uint32_t a = catia4_add_element(b, plain, {{2, Bytes(24, 0)}});
    const uint32_t c = catia4_add_element(b, styled, {{2, Bytes(24, 0)}});
    ASSERT_EQ(load_single(b), 0);
    ASSERT_EQ(expand_gco_block(&block, 1), 0);
    EXPECT_EQ(read_entity_subparts_v4(1, block.gco_data, 0, 0, a, nullptr, 0, 1, 0, nullptr), 0);
    EXPECT_EQ(block.gco_data[0].attributes, nullptr);
    EXPECT_EQ(read_entity_subparts_v4(1, block.gco_data, 0, 1, c, nullptr, 0, 1, 0, nullptr), 0);
    ASSERT_NE(block.gco_data[1].attributes, nullptr);
    const GCO_Attribute& row = block.gco_data[1].attributes->rows[0];
    EXPECT_STREQ(row.name, "ENT VIS ATTR");
    EXPECT_EQ(row.code, 2);
    EXPECT_EQ(row.values[0].i, -1); // the whole element
    EXPECT_DOUBLE_EQ(row.values[4].d, 1.0);
    EXPECT_EQ(row.values[5].i, 2); // dashed
    EXPECT_EQ(row.values[6].i, 20);
    EXPECT_EQ(row.values[7].i, -1);
    block.num_ents = 2;
    EXPECT_EQ(texture_to_line_font(4), 7);
    EXPECT_EQ(texture_to_line_font(0), 0);
    // Texture 9 comes back as its own negative, which a caller can tell from a mapped font such as
    // the 7 for texture 4.
    EXPECT_EQ(texture_to_line_font(9), -9);
}

TEST_F(Catia4DriverTest, SetAttributeKeepsTheFirstSet)
{
    ASSERT_EQ(expand_gco_block(&block, 1), 0);
    // This row occupies row 0 beforehand, so the set name must land in row 1.
    GCO_Attributes* other =
        create_attributes(GCO_ATTRIBUTES_VALUES, 1, 1001, ATTR_KNOWN, "TAG", 't', 1, "A");
    add_attribute_record(block.gco_data, 0, other);
    free_attributes(&other);
    EXPECT_EQ(add_set_attribute(block.gco_data, 0, "FIRST"), 0);
    EXPECT_EQ(add_set_attribute(block.gco_data, 0, "SECOND"), -2);
    // One TAG row plus FIRST: a count of 3 would mean that the refused second call, answered with
    // -2, had still added its row.
    ASSERT_EQ(block.gco_data[0].attributes->count, 2); // appended beside the rows it had
    EXPECT_STREQ(block.gco_data[0].attributes->rows[1].values[0].t, "FIRST");
    block.num_ents = 1;
}

TEST_F(Catia4DriverTest, ViewModeColourOfADrawElementComesFromItsPlanesView)
{
    // A draw element on plane 2 under a set-type owner, and the view of plane 2
    // whose extra pointer leads to that owner.
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    // The owner needs its entry number before it is filled in, because its link7 and the view's
    // links both refer to it.
    const uint32_t owner = catia4_new_entry(b, 5);
    Catia4Entry o = typed(0, 35);
    o.link7 = owner;
    put_index_entry(b.index, owner, o);
    Catia4Entry view = typed(30);
    view.plane = 2;
    view.colour = 12;
    view.links = {owner};
    catia4_add_element(b, view, {{2, Bytes(8, 0)}});
    Catia4Entry line = typed(81);
    line.plane = 2;
    line.flags = 0x04;
    const uint32_t n = catia4_add_element(b, line, {{2, Bytes(40, 0)}});
    // The line's ring passes its owner before it comes back.
    put_be32(b.index, (catia4_entry_of(b, n) - 1) * 8 + 28, owner);
    // Entry numbers start at 1 and count units of eight bytes, and byte 28 is word 7, the ring
    // link. For entry 6 the offset would be (6 - 1) * 8 + 28 = 68. Owner and line now point at
    // each other, so following the line's ring reaches the owner.
    put_be32(b.index, (owner - 1) * 8 + 28, catia4_entry_of(b, n));
    ASSERT_EQ(load_single(b), 0);
    int found_owner = 0, view_pointer = 0, status = -1;
    find_view_for_plane_v4(1, n, &found_owner, &view_pointer, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(found_owner, static_cast<int>(owner));
    catia4_driver_settings.colour_mode = CVM_VIEW;
    // The line was given no colour of its own above, so 12 can come only from the view on plane 2.
    EXPECT_EQ(colour_from_visualisation_mode(1, n, 81), 12);
    // A plane without a view under the owner answers no view, and no colour.
    put_u8(b.index, (catia4_entry_of(b, n) - 1) * 8 + 7, 5);
    // The line's plane was changed in the builder's bytes, so the reader has to drop the model it
    // holds and load the Index again to see plane 5.
    reset_catia4_reader_v4();
    ASSERT_EQ(load_single(b), 0);
    find_view_for_plane_v4(1, n, &found_owner, &view_pointer, &status);
    EXPECT_NE(status, 0);
    catia4_driver_settings.colour_mode = CVM_VIEW;
    EXPECT_EQ(colour_from_visualisation_mode(1, n, 81), 0);
}

TEST_F(Catia4DriverTest, APartlyDegenerateFaceThatCannotBeSplitIsReported)
{
    // A B-rep solid of one face on a NURBS psurface flagged PDEGEN 6, and one flagged 5.
    ASSERT_EQ(expand_gco_block(&block, 3), 0);
    GCO_Data* s = block.gco_data;
    const int32_t counts[1] = {2}, faces[2] = {1, 3};
    s[0].header = create_entity_header(GCO_HEADER_FULL, GCO_BREP, 0, 'm', 'y', 'y', 'n');
    s[0].entity = create_bsolid(GCO_BSOLID_FULL, 1, 1, counts, faces);
    s[0].he_id = 4;
    // Each face sits in slot f with its psurface in slot f + 1, giving pairs 1, 2 and 3, 4. With
    // the solid in slot 0 that makes the five entities counted below.
    for (int f : {1, 3}) {
        s[f].header = create_entity_header(GCO_HEADER_FULL, GCO_FACE, 0, 'm', 'y', 'y', 'g');
        s[f].entity = create_face(GCO_FACE_FULL, 0, f + 1, 1, 0, 1);
        s[f + 1].header =
            create_entity_header(GCO_HEADER_FULL, GCO_PSURFACE, 0, 'm', 'y', 'y', 'g');
        GCO_Psurface* p = create_psurface(GCO_MODE_EMPTY);
        p->kind = 'n';
        s[f + 1].entity = p;
        add_int_attribute_k_u(s, f + 1, 200108, "PDEGEN", f == 1 ? 6 : 5, ATTR_UNKNOWN);
    }
    block.num_ents = 5;
    capture_all();
    catia4_driver_settings.pdegen = 1;
    int failed = 0;
    fix_partial_degeneracy(&block, &failed);
    // Both psurfaces are equally empty, so the flag alone makes the difference: the 6 under face 1
    // gives one failure and one message, the 5 under face 3 gives neither.
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(take_log(), "Error whilst checking Face id 1 for partial degeneracy\n");
}

TEST_F(Catia4DriverTest, AWorkspaceMadeCurrentBringsItsBackgroundPlane)
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    Catia4Ring with_plane = catia4_add_workspace(b);
    catia4_add_element_to(b, with_plane, typed(1), {{2, Bytes(24, 0)}});
    Catia4Entry plane = typed(83, 128);
    plane.plane = 6;
    catia4_add_element_to(b, with_plane, plane, {{2, Bytes(48, 0)}});
    // A second workspace differing in the sign of its plane number: -3 must be answered as 0, the
    // same as having no plane element.
    Catia4Ring negative = catia4_add_workspace(b);
    plane.plane = -3;
    catia4_add_element_to(b, negative, plane, {{2, Bytes(48, 0)}});
    Catia4Ring plain = catia4_add_workspace(b);
    ASSERT_EQ(load_single(b), 0);
    struct Case {
        uint32_t workspace;
        int plane;
    };
    for (const Case& c :
         {Case{with_plane.workspace, 6}, Case{negative.workspace, 0}, Case{plain.workspace, 0},
          Case{catia4_entry_of(b, 1), 0}}) { // an element's entry is no workspace
        // Starts at -1 so that an answer of 0 is known to have been written by the call.
        int found = -1;
        find_workspace_bpln_v4(static_cast<int>(c.workspace), &found);
        EXPECT_EQ(found, c.plane) << c.workspace;
    }
    // Saved so that switching to the workspace without a plane can be shown to leave the value
    // alone, whatever it was after loading.
    const int before = reader_state_v4.background_plane;
    int ier = -1;
    make_workspace_current_v4(1, static_cast<int>(plain.workspace), &ier);
    EXPECT_EQ(ier, 0);
    EXPECT_EQ(reader_state_v4.workspace_entry, static_cast<int>(plain.workspace));
    EXPECT_EQ(reader_state_v4.background_plane, before); // no plane: kept
    // The same call on a workspace that has a plane element does replace the value, with that
    // element's plane 6.
    make_workspace_current_v4(1, static_cast<int>(with_plane.workspace), &ier);
    EXPECT_EQ(reader_state_v4.background_plane, 6);
    int entity = -1;
    get_workspace_ident_entity_v4(1, 0, &entity, &ier);
    EXPECT_EQ(ier, 8001);
}
