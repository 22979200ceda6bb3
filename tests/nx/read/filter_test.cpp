// The reader's common filter: each NX type under its mask flag, blanked objects, datum axes,
// bodies by their body type and the layer mask.
#include <gtest/gtest.h>

#include "nx/read/display_props.h"
#include "tests/nx/read/filter_fixture.h"

using reader_filter_test::Reader_Filter_Test;

namespace {

// The type is taken by value, so if the filter rewrites it through the pointer the change is lost
// here. Tests that check the rewritten type call is_entity_required_ug directly with a variable of
// their own. The defaults, layer 1 and shown, leave the entity mask as the deciding check, because
// the fixture turns every layer on.
int required(tag_t tag, int type, int layer = 1, int shown = 1)
{
    return is_entity_required_ug(tag, &type, layer, shown);
}

// Leaves the other kinds off after it returns, so a test that needs them again must set them back
// itself; the fixture's SetUp does so between tests.
void only_mask(int kind)
{
    for (int& m : entity_mask) m = 0;
    entity_mask[kind] = 1;
}

} // namespace

TEST_F(Reader_Filter_Test, EachTypeIsReadUnderItsOwnMaskFlagAlone)
{
    // The datum axis row needs this option as well as its mask flag; with the option off its first
    // expectation would fail.
    addin_options.view.read_datum_axis = 1;
    const struct {
        int type, kind;
    } cases[] = {{2, MASK_POINT},  {3, MASK_LINE},   {5, MASK_ARC},    {6, MASK_CONIC},
                 {8, MASK_CURVE},  {9, MASK_CURVE},  {13, MASK_TEXT},  {25, MASK_TEXT},
                 {151, MASK_TEXT}, {165, MASK_TEXT}, {22, MASK_FACE},  {26, MASK_DIMENSION},
                 {45, MASK_AXIS},  {196, MASK_AXIS}, {197, MASK_AXIS}, {46, MASK_SURFACE},
                 {43, MASK_SURFACE}};
    // One point serves for every row because for these types the filter goes by the type passed
    // in, not by what the tag really is. Solid bodies are left out of the table, since their flag
    // depends on the body behind the tag.
    const tag_t object = point(1, 2, 3);
    for (const auto& c : cases) {
        only_mask(c.kind);
        EXPECT_EQ(required(object, c.type), 1) << "type " << c.type << " under its flag";
        // The reverse case shows that no other flag can admit the type: type 2 is read with only
        // MASK_POINT on, and refused with everything on except MASK_POINT.
        for (int& m : entity_mask) m = 1;
        entity_mask[c.kind] = 0;
        EXPECT_EQ(required(object, c.type), 0) << "type " << c.type << " with its flag off";
    }
}

TEST_F(Reader_Filter_Test, SomeTypesAreAlwaysReadAndOthersNever)
{
    const tag_t object = point(0, 0, 0);
    for (int& m : entity_mask) m = 0;
    for (int type : {10, 63, 139, 158, 164, 202, 251})
        EXPECT_EQ(required(object, type), 1) << "type " << type << " with every flag off";
    for (int& m : entity_mask) m = 1;
    for (int type : {0, 1, 4, 7, 12, 14, 60, 62, 64, 155, 205, 247, 300})
        EXPECT_EQ(required(object, type), 0) << "type " << type << " with every flag on";
}

TEST_F(Reader_Filter_Test, ABlankedLineIsSkippedWithoutNoshowButGdtIsKept)
{
    const tag_t l = line(0, 0, 0, 1, 0, 0);
    ASSERT_EQ(UF_OBJ_set_blank_status(l, UF_OBJ_BLANKED), 0);
    EXPECT_EQ(required(l, UF_line_type, 1, 0), 0);
    EXPECT_EQ(required(l, NX_READ_GDT_TYPE, 1, 0), 1);
    EXPECT_EQ(required(l, UF_line_type, 1, 1), 1) << "the same line shown";
    noshow_option = 1;
    EXPECT_EQ(required(l, UF_line_type, 1, 0), 1) << "NOSHOW admits blanked objects";
    // The value is -6, so NOSHOW has to count as on for negative values too; a check for 1 or for
    // greater than zero would fail here.
    noshow_option = -(5 + 1); // a mask file's NOSHOW line with a layer
    EXPECT_EQ(required(l, UF_line_type, 1, 0), 1);
}

TEST_F(Reader_Filter_Test, DatumAxesNeedTheirOwnOptionEvenWithTheAxisFlagOn)
{
    const tag_t object = point(0, 0, 0);
    EXPECT_EQ(required(object, UF_datum_axis_type), 0);
    EXPECT_EQ(required(object, UF_coordinate_system_type), 1) << "other axis types are not";
    addin_options.view.read_datum_axis = 1;
    EXPECT_EQ(required(object, UF_datum_axis_type), 1);
    // The option does not replace the axis flag: a datum axis needs both.
    entity_mask[MASK_AXIS] = 0;
    EXPECT_EQ(required(object, UF_datum_axis_type), 0);
}

TEST_F(Reader_Filter_Test, SolidAndSheetBodiesAreReadUnderTheSolidAndSurfaceFlags)
{
    const tag_t solid = solid_block();
    const tag_t face_body = sheet();
    EXPECT_EQ(required(solid, UF_solid_type), 1);
    EXPECT_EQ(required(face_body, UF_solid_type), 1);
    entity_mask[MASK_SOLID] = 0;
    EXPECT_EQ(required(solid, UF_solid_type), 0);
    EXPECT_EQ(required(face_body, UF_solid_type), 1) << "a sheet does not ask the Solid flag";
    entity_mask[MASK_SOLID] = 1;
    entity_mask[MASK_SURFACE] = 0;
    EXPECT_EQ(required(solid, UF_solid_type), 1);
    EXPECT_EQ(required(face_body, UF_solid_type), 0);
    entity_mask[MASK_FACE] = 0;
    EXPECT_EQ(required(solid, UF_solid_type), 1) << "the Face flag is only the fallback's";
}

TEST_F(Reader_Filter_Test, ABodyOfUnknownTypeIsASolidThenFacesOfTheFaceBodyType)
{
    const tag_t not_a_body = point(0, 0, 0); // NX cannot tell its body type
    // Passed by address because the filter may change it, and the value carries over from one call
    // to the next.
    int type = UF_solid_type;
    EXPECT_EQ(is_entity_required_ug(not_a_body, &type, 1, 1), 1);
    EXPECT_EQ(type, UF_solid_type) << "read as a solid under the Solid flag";
    entity_mask[MASK_SOLID] = 0;
    EXPECT_EQ(is_entity_required_ug(not_a_body, &type, 1, 1), 1);
    EXPECT_EQ(type, NX_READ_FACE_BODY_TYPE);
    EXPECT_EQ(NX_READ_FACE_BODY_TYPE, 201);
    // The previous call left 201 here, so the solid type is put back to make the next call start
    // again from the body check. The Solid flag is still off, which leaves only the Face flag to
    // decide.
    type = UF_solid_type;
    entity_mask[MASK_FACE] = 0;
    EXPECT_EQ(is_entity_required_ug(not_a_body, &type, 1, 1), 0);
    EXPECT_EQ(type, UF_solid_type) << "the type is changed only when read as faces";
    type = UF_solid_type;
    entity_mask[MASK_FACE] = 1;
    layer_mask[7] = 0;
    EXPECT_EQ(is_entity_required_ug(not_a_body, &type, 7, 1), 0) << "the layer mask still holds";
}

TEST_F(Reader_Filter_Test, TheLayerMaskHoldsForLayersOneTo1024Only)
{
    const tag_t object = point(0, 0, 0);
    // Entry 0 is switched off to show that it is not consulted: layer 0 is still read below.
    layer_mask[0] = 0;
    layer_mask[5] = 0;
    layer_mask[6] = 2; // hidden in the part, shown in a 3D view
    layer_mask[1024] = 0;
    EXPECT_EQ(required(object, UF_point_type, 5), 0);
    EXPECT_EQ(required(object, UF_point_type, 6), 1);
    EXPECT_EQ(required(object, UF_point_type, 1024), 0);
    EXPECT_EQ(required(object, UF_point_type, 0), 1) << "layer 0 bypasses the mask";
    EXPECT_EQ(required(object, UF_point_type, 1025), 1);
    EXPECT_EQ(required(object, UF_point_type, 5000), 1);
    EXPECT_EQ(required(object, UF_point_type, -3), 1);
    // Unlike blanking, which this type ignores, a layer that is switched off does exclude it.
    EXPECT_EQ(required(object, NX_READ_GDT_TYPE, 5), 0) << "always-read types on a skipped layer";
    entity_mask[MASK_POINT] = 0;
    EXPECT_EQ(required(object, UF_point_type, 6), 0) << "a flag of 2 reads only what is read";
}

TEST_F(Reader_Filter_Test, ANullTypeIsNotRead)
{
    // The tag, layer and shown state would all pass, so the null type pointer alone causes the
    // refusal.
    EXPECT_EQ(is_entity_required_ug(point(0, 0, 0), nullptr, 1, 1), 0);
}
