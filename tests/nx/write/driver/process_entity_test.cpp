// The entity dispatch: the work-layer rule, line widths by millimetres and by code, the report
// line of a written entity and of a failed one, datum-axis strings, the old dimension type,
// masked and generator entities, comp_crv members, colour, blank status, the layer tables, and
// the extra save.
#include <gtest/gtest.h>

#include <cstring>

#include "catia4/read/driver_codes.h"
#include "catia4/read/driver_settings.h"
#include "gco/attributes/colour_attributes.h"
#include "nx/write/session/nx_part_setup.h"
#include "nx/write/driver/process_entity.h"
#include "tests/nx/write/driver/driver_test_support.h"

namespace {

using driver_test::has;
using driver_test::occurrences;

// Each test starts with a fresh millimetre part. Tests add entities to the model block, send them
// through process_entity with write(), then read the results back from the slot, the run status,
// the printed text and the UF queries.
class ProcessEntity : public driver_test::Driver_Test {
protected:
    void SetUp() override
    {
        // The base set-up runs first, and a fatal failure in the part creation below keeps the
        // test body from running, so no test works with a null part_.
        Driver_Test::SetUp();
        ASSERT_EQ(
            create_new_part_ug(path("pe").c_str(), NX_SEED_NONE, NX_UNITS_MILLIMETRES, 0, &part_),
            0);
    }

    // Gives process_entity's own status. The entity count is read at each call, so entities added
    // since the last write are in range. Scale 1.0 and the identity transform leave coordinates as
    // they were given, which lets tests compare them directly.
    int write(int id)
    {
        return process_entity(path("pe").c_str(), slots(), block_.num_ents, id, 1.0,
                              NX_IDENTITY_TRANSFORM);
    }

    // Finds the work layer by asking each layer from 1 to 256 for its status. The 0 given when
    // none is found is no valid layer, so it cannot match an expected one.
    int work_layer()
    {
        for (int l = 1; l <= 256; ++l) {
            int status = 0;
            if (UF_LAYER_ask_status(l, &status) == 0 && status == NX_LAYER_STATUS_WORK) return l;
        }
        return 0;
    }

    // Uses EXPECT because the ASSERT macros compile only in functions that return void. A failed
    // query is therefore reported while the test goes on.
    UF_OBJ_disp_props_t props(tag_t tag)
    {
        UF_OBJ_disp_props_t p;
        EXPECT_EQ(UF_OBJ_ask_display_properties(tag, &p), 0);
        return p;
    }

    // The entity most tests write: a string from the origin to (10, 0, 0) that becomes a datum
    // axis. It is made without UF_CURVE_create_point, so it still succeeds in tests where that
    // call is made to fail. A null name leaves the string unnamed.
    int axis(const char* name = "AX")
    {
        const double a[3] = {0, 0, 0}, b[3] = {10, 0, 0};
        return add_string(a, b, "AXIS", name);
    }

    // Has a meaning only after a successful write; a failed, masked or skipped entity keeps
    // GCO_ID_NONE in its slot.
    tag_t tag_of(int id) { return static_cast<tag_t>(slot(id).tg_id); }

    tag_t part_ = NULL_TAG;
};

// Layers 1 to 256 are used as they are. Without cycling, any other layer goes to the base layer if
// that lies in 1 to 256, otherwise to 256. With cycling, a layer above 256 goes to its remainder
// by 256, and a result that is no layer is refused.
TEST_F(ProcessEntity, LayersOutsideTheRangeGoTo256TheBaseLayerOrTheirRemainder)
{
    struct Case {
        int layer, base;
        bool cycle;
        int work; // 0: refused
    };
    // With cycling, 300 gives 300 - 256 = 44, while 512 leaves remainder 0 and is refused, as is
    // -3. Layer 7 is in range and stays 7 although the base is 12. Bases 0, 257 and -1 are not
    // layers, so those rows fall back to 256.
    for (const Case& c :
         {Case{0, -1, false, 256}, Case{257, -1, false, 256}, Case{-3, -1, false, 256},
          Case{0, 12, false, 12}, Case{300, 0, false, 256}, Case{300, 257, false, 256},
          Case{300, -1, true, 44}, Case{7, 12, true, 7}, Case{512, -1, true, 0},
          Case{-3, -1, true, 0}}) {
        base_layer = c.base;
        cycle_layer = c.cycle;
        // Cleared for each row, so that a refusal must set it again and an accepted layer must
        // leave it at 0.
        run_status.write_status = 0;
        // Layer 1 is no row's expected result, so finding it as the work layer afterwards shows
        // that a refused call changed nothing.
        ASSERT_EQ(UF_LAYER_set_status(1, NX_LAYER_STATUS_WORK), 0);
        const std::string text =
            messages([&] { EXPECT_EQ(set_work_layer_ug(c.layer) == 0, c.work != 0) << c.layer; });
        if (c.work != 0) {
            EXPECT_EQ(work_layer(), c.work) << c.layer << " base " << c.base;
            EXPECT_EQ(run_status.write_status, 0);
            continue;
        }
        EXPECT_TRUE(has(text, "setting work layer - ")) << text;
        EXPECT_TRUE(has(text, "Objects will appear on incorrect layers\n")) << text;
        EXPECT_EQ(run_status.write_status, 1) << c.layer;
        EXPECT_EQ(work_layer(), 1) << "the work layer stays";
    }
}

// Checks the two conversions alone first, then which of them decides the width of a written
// entity.
TEST_F(ProcessEntity, WidthsByMillimetresAndByCode)
{
    // The samples stand on both sides of the steps: 0.2 still gives 6 but 0.249 gives 7, and from
    // 1.999 upwards the result stays 13. The two values below 0.13 give 10, not the 5 of the
    // thinnest listed width.
    for (const auto& [mm, width] : {std::pair{0.13, 5},
                                    {0.179, 6},
                                    {0.2, 6},
                                    {0.249, 7},
                                    {0.5, 9},
                                    {1.999, 13},
                                    {2.0, 13},
                                    {2.5, 13},
                                    {0.1, 10},
                                    {0.0, 10}})
        EXPECT_EQ(nx_width_of_millimetres(mm), width) << mm;
    // Only codes 1 and 3 give a width other than 0 here; 2, 7 and 0 all end at 0.
    for (const auto& [code, width] : {std::pair{3, 1}, {1, 2}, {2, 0}, {7, 0}, {0, 0}})
        EXPECT_EQ(nx_width_of_code(code), width) << code;

    // On a written string: the millimetres win over the code, whichever row comes first.
    const int both = axis("W1"), code_only = axis("W2");
    ASSERT_EQ(add_named_int_attribute(slots(), both, NX_ATTR_LINE_WIDTH, "LINE_WIDTH", 3), 0);
    ASSERT_EQ(add_named_double_attribute(slots(), both, NX_ATTR_LINE_WIDTH, "LINE_WIDTH_MM", 0.13),
              0);
    // The same code 3 as on the first string, so the millimetre row is the only difference: 0.13
    // gives width 5 there, and the code alone gives 1 here.
    ASSERT_EQ(add_named_int_attribute(slots(), code_only, NX_ATTR_LINE_WIDTH, "LINE_WIDTH", 3), 0);
    ASSERT_EQ(write(both), 0);
    ASSERT_EQ(write(code_only), 0);
    EXPECT_EQ(props(tag_of(both)).line_width, 5);
    EXPECT_EQ(props(tag_of(code_only)).line_width, 1);
}

// Follows one axis from its model record to the NX object and its report line, then a second one
// that has no name.
TEST_F(ProcessEntity, AnAxisStringIsADatumAxisWithItsReportLine)
{
    const int id = axis("AX 1"), unnamed = axis(nullptr);
    ASSERT_EQ(add_colour_attribute_k_u(slots(), id, 1, 5, 'k'), 0); // CATIA V4 code 5: NX 6
    slot(id).header->layer_number = 9;
    std::string text = messages([&] { EXPECT_EQ(write(id), 0); });
    const tag_t tag = tag_of(id);
    ASSERT_NE(tag, NULL_TAG);
    int type = 0, subtype = -1;
    ASSERT_EQ(UF_OBJ_ask_type_and_subtype(tag, &type, &subtype), 0);
    EXPECT_EQ(type, UF_datum_axis_type);
    EXPECT_EQ(subtype, 0);
    double from[3], to[3];
    ASSERT_EQ(nx_datum_axis_points(tag, from, to), 0);
    // The far end is the second point given by axis(), so the axis keeps the string's direction
    // and length.
    EXPECT_EQ(to[0], 10.0);
    const UF_OBJ_disp_props_t p = props(tag);
    EXPECT_EQ(p.color, 6);
    EXPECT_EQ(p.layer, 9);
    // The space in "AX 1" is reported as an underscore, and the colour shown is the NX colour 6,
    // not the code 5 of the attribute.
    const std::string line = "INFO : gco id " + std::to_string(id) + " NX id " +
                             std::to_string(tag) + " Ident AX_1 Type 196 Colour 6 ent type " +
                             "Datum Axis\n";
    EXPECT_TRUE(has(text, line)) << text;
    // Checked before the second write, so the count belongs to the named axis alone.
    EXPECT_EQ(nx_write_run.objects_written, 1);
    // No name: the fallback ENT name, which the report shows.
    text = messages([&] { EXPECT_EQ(write(unnamed), 0); });
    EXPECT_TRUE(has(text, " Ident ENT" + std::to_string(tag_of(unnamed)) + " Type 196")) << text;
    EXPECT_EQ(run_status.write_status, 0);
}

// Four entities fail for different reasons. Each must give a non-zero status, an error line with
// its type text, an untouched slot and a failed run status.
TEST_F(ProcessEntity, EntitiesNothingIsMadeForFailTheWriteWithTheErrorLine)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    const double a[3] = {0, 0, 0}, b[3] = {1, 0, 0};
    const int plane = add_string(a, b, "Plane");
    // The lower-case type is still recognised: the error line says Datum Axis, whereas the "Plane"
    // string is reported as a plain string.
    const int one_point = add_string(a, b, "axis", nullptr, 1);
    const int point = add_point(1, 2, 3);
    const int dim = add(GCO_DIMENSION, nullptr);
    struct Case {
        int id;
        const char* line;
    };
    for (const Case& c : {Case{plane, "type string\n"}, Case{one_point, "type Datum Axis\n"},
                          Case{point, "type point\n"}, Case{dim, "type dimension\n"}}) {
        // Without this reset the first failure would hide a later entity that fails without
        // marking the run.
        run_status.write_status = 0;
        const std::string text = messages([&] { EXPECT_NE(write(c.id), 0); });
        EXPECT_TRUE(has(text, "ERROR : Error in NX write on gco id " + std::to_string(c.id) +
                                  "   " + c.line))
            << text;
        EXPECT_EQ(slot(c.id).tg_id, GCO_ID_NONE);
        EXPECT_EQ(run_status.write_status, 1) << c.line;
    }
    // The dimension is written once more to look for the message that comes in addition to its
    // error line; its status was already checked in the loop.
    const std::string text = messages([&] { write(dim); });
    EXPECT_TRUE(has(text, "Error : DIMENSION entity no longer supported \n")) << text;
    // Failed writes are not counted, not even the dimension that was tried twice.
    EXPECT_EQ(nx_write_run.objects_written, 0);
}

// Masking leaves out the entity and its messages, but the steps at the end of process_entity, the
// display state and the extra save, still run and the status is 0.
TEST_F(ProcessEntity, AMaskedEntityHasNoReportButTheStateIsRestoredAndThePartSaved)
{
    // The mask is a global table shared by all tests. It is put back straight after the write,
    // before any expectation is checked.
    int saved_entity_mask[ENTITY_MASK_ENTRIES];
    std::memcpy(saved_entity_mask, entity_mask, sizeof entity_mask);
    const int id = axis("M");
    entity_mask[MASK_FILE_READ] = 1;
    // With the file-read entry set, a 0 here shuts out the axis string.
    entity_mask[MASK_LINE] = 0;
    nx_write_settings.nx_extra_save = 1;
    tag_t other = NULL_TAG;
    const double p[3] = {0, 0, 0};
    // This unrelated point makes the part modified. Otherwise the masked write would leave nothing
    // to save and the check after it would prove nothing.
    ASSERT_EQ(UF_CURVE_create_point(p, &other), 0);
    // Starts from the drawing state, so that modelling afterwards can only come from the write.
    ASSERT_EQ(UF_DRAW_set_display_state(NX_DISPLAY_STATE_DRAWING), 0);
    ASSERT_EQ(UF_PART_is_modified(part_), 1);
    const std::string text = messages([&] { EXPECT_EQ(write(id), 0); });
    std::memcpy(entity_mask, saved_entity_mask, sizeof entity_mask);
    EXPECT_FALSE(has(text, "gco id " + std::to_string(id))) << text;
    EXPECT_FALSE(has(text, "Processing Gco id")) << text;
    int state = 0;
    ASSERT_EQ(UF_DRAW_ask_display_state(&state), 0);
    EXPECT_EQ(state, NX_DISPLAY_STATE_MODELLING);
    EXPECT_EQ(UF_PART_is_modified(part_), 0) << "saved with nx_extra_save";
    // No object was made even though write() gave 0: a masked entity is skipped, not failed.
    EXPECT_EQ(slot(id).tg_id, GCO_ID_NONE);
}

// A generator is passed over when it comes up by itself and is written when its composite curve
// is. One failing member fails the curve but does not undo the members already written.
TEST_F(ProcessEntity, GeneratorsAreNeverWrittenAloneButAsMembersOfACompCurve)
{
    // NX refuses every point: the entity whose write fails.
    ASSERT_EQ(nx_inject_faults("UF_CURVE_create_point=ifail:947004@1+"), 0);
    const int a = axis("A"), b = axis("B");
    const int point = add_point(0, 0, 0);
    // Only the first axis becomes a generator; the second keeps its usage, so the curve has a
    // member of each sort.
    slot(a).header->usage = GCO_USAGE_GENERATOR;
    EXPECT_EQ(write(a), 0);
    EXPECT_EQ(slot(a).tg_id, GCO_ID_NONE) << "a generator alone";
    // The point comes last and cannot be made, so both axes before it are already written when the
    // failure occurs.
    const int32_t members[3] = {a, b, point}, dirs[3] = {1, 1, 1}, cont[3] = {0, 0, 0};
    const int comp =
        add(GCO_COMP_CRV, create_comp_crv(GCO_COMP_CRV_FULL, 3, members, dirs, cont, 0, -1.0));
    const std::string text = messages([&] { EXPECT_EQ(write(comp), -1); });
    EXPECT_GT(slot(a).tg_id, 0);
    EXPECT_GT(slot(b).tg_id, 0);
    EXPECT_EQ(slot(comp).tg_id, GCO_ID_NONE) << "no tag of its own";
    // The lone write above shows that this usage stops an entity from being written, so the member
    // must come out of the curve's write with it unchanged, or a later pass would write it a
    // second time.
    EXPECT_EQ(slot(a).header->usage, GCO_USAGE_GENERATOR) << "usage back";
    EXPECT_TRUE(has(text, "Error in NX write on gco id " + std::to_string(point))) << text;
    // The failure is reported twice, once for the member and once for the curve that holds it.
    EXPECT_TRUE(has(text, "Error in NX write on gco id " + std::to_string(comp))) << text;
}

// Four axes differ in one setting each: hidden, nothing set, on a mapped layer, and on a layer
// beyond the map.
TEST_F(ProcessEntity, BlankStatusDefaultColourAndTheLayerTables)
{
    const int hidden = axis("H"), plain = axis("P"), mapped = axis("L"), far = axis("F");
    slot(hidden).header->visible = 'n';
    // The variable must be set before the environment is read on the next line, or the default
    // colour would not be taken up.
    setenv("KW_DEF_NO_COLOUR", "186", 1);
    read_nx_write_environment();
    Nx_Mapping_Tables& t = nx_mapping_tables;
    t.layer_map_on = t.layer_width_on = true;
    // Layer 5 is mapped to 7 and the width is stored under 7. The mapped axis gets width 1, so the
    // width is looked up with the layer after mapping, not before.
    t.layer_map[5] = 7;
    t.layer_width[7] = 1;
    slot(mapped).header->layer_number = 5;
    slot(far).header->layer_number = 300;
    for (int id : {hidden, plain, mapped, far}) ASSERT_EQ(write(id), 0);
    EXPECT_EQ(props(tag_of(hidden)).blank_status, UF_OBJ_BLANKED);
    EXPECT_EQ(props(tag_of(plain)).blank_status, UF_OBJ_NOT_BLANKED);
    EXPECT_EQ(props(tag_of(plain)).color, 186);
    // The mapping changes the model's own header as well as the NX object.
    EXPECT_EQ(slot(mapped).header->layer_number, 7);
    EXPECT_EQ(props(tag_of(mapped)).layer, 7);
    EXPECT_EQ(props(tag_of(mapped)).line_width, 1) << "the layer's width";
    EXPECT_EQ(slot(far).header->layer_number, 300) << "the map holds layers 0..256 only";
    // Layer 300 passes the map unchanged, and the work-layer rule then puts the object on 256.
    EXPECT_EQ(props(tag_of(far)).layer, 256);
    // Starts at -1 so that the 0 expected below must come from the query.
    int colour = 0, font = 0, width = -1;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&colour, &font, &width), 0);
    EXPECT_EQ(width, 0) << "the creation width is back after the entity";
}

} // namespace

namespace {

// Adds nothing to the fixture; it gives the dispatch tests a suite name of their own.
class ProcessEntityKinds : public ProcessEntity {};

// Every kind reaches the wrapper of its row; none of their creators is built yet, so each fails
// with the row's type text and fails the write.
TEST_F(ProcessEntityKinds, EachKindGoesToItsWrapperAndNamesItsTypeWhenItFails)
{
    struct Case {
        int type;
        const char* text;
        int poly_sol = NX_POLY_SOL_ON;
    };
    // GCO_FSOL is listed twice because the poly_sol setting decides its type text: polyhedral when
    // on, facetted data when 0.
    const Case cases[] = {
        {GCO_CONIC, "conic"},
        {GCO_TEXT, "text"},
        {GCO_PCURVE, "curve"},
        {GCO_PSURFACE, "surface"},
        {GCO_TCYLINDER, "tcyl"},
        {GCO_SREVOLUTION, "srev"},
        {GCO_RSURFACE, "surface"},
        {GCO_DRAWING, "drawing"},
        {GCO_VIEW, "view"},
        {GCO_ESPACE, "csys"},
        {GCO_PLANE, "plane"},
        {GCO_FACE, "trimmed surface"},
        {GCO_BREP, "brep solid"},
        {GCO_OPEN_SOLID, "open solid"},
        {GCO_FSOL, "polyhedral solid"},
        {GCO_FSOL, "facetted solid data", 0},
        {GCO_PSOL, "primitive solid"},
        {GCO_CSOL, "csg solid"},
        {GCO_DITTO, "ditto"},
        {GCO_DIMENSION2, "dimension2"},
        {GCO_XHATCH, "cross hatch"},
        {GCO_GROUP, "group"},
        {GCO_FSOL2, "polyhedral solid"},
        {GCO_STRING, "string"},
    };
    for (const Case& c : cases) {
        // Set on every round, so the one row with 0 does not carry over to the rows after it.
        nx_write_settings.poly_sol = c.poly_sol;
        run_status.write_status = 0;
        const int id = add(c.type, nullptr);
        const std::string text = messages([&] { EXPECT_NE(write(id), 0) << c.text; });
        EXPECT_TRUE(has(text, "ERROR : Error in NX write on gco id " + std::to_string(id) +
                                  "   type " + c.text + "\n"))
            << c.type << text;
        EXPECT_EQ(run_status.write_status, 1) << c.text;
    }
    // The open solid is counted although its write failed, while objects_written counts successes
    // only and stays 0.
    EXPECT_EQ(nx_write_run.open_solids_written, 1);
    EXPECT_EQ(nx_write_run.objects_written, 0);
    // A smart CSG solid goes to the feature writer, which gives no tag.
    catia4_driver_settings.smart = 1;
    // The status is still a failure, since a write that leaves no tag counts as one, and the type
    // text is the same as without smart.
    const int csg = add(GCO_CSOL, nullptr);
    const std::string text = messages([&] { EXPECT_NE(write(csg), 0); });
    EXPECT_TRUE(has(text, "type csg solid\n")) << text;
}

// A ditto of an empty detail that names an outside part is a drawing pattern at both drafting
// levels tried, and an ordinary ditto when drafting is unset or the detail carries the no-name
// attribute.
TEST_F(ProcessEntityKinds, AnEmptyOutsideDetailIsADrawingPatternOnlyWithDraftingOn)
{
    const int detail = add(GCO_DETAIL, create_detail(GCO_DETAIL_MEMBERS, 0, nullptr));
    ASSERT_EQ(add_named_text_attribute(slots(), detail, NX_ATTR_EXT_REF_PART, "EXT_REF_PART", "p"),
              0);
    const double placement[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    const int ditto = add(GCO_DITTO, create_ditto(GCO_DITTO_FULL, detail, 1.0, placement));
    struct Case {
        int drafting;
        bool no_name;
        const char* text;
    };
    for (const Case& c : {Case{DRAFTING_UNSET, false, "type ditto\n"},
                          Case{DRAFTING_ALL, false, "type drawing pattern\n"},
                          Case{DRAFTING_LISTED, false, "type drawing pattern\n"},
                          Case{DRAFTING_ALL, true, "type ditto\n"}}) {
        catia4_driver_settings.drafting_level = c.drafting;
        if (c.no_name) {
            // The attribute stays on the shared detail from here on, so this row has to be the
            // last.
            ASSERT_EQ(add_named_text_attribute(slots(), detail, NX_ATTR_DETAIL_NO_NAME, "D", "x"),
                      0);
        }
        const std::string text = messages([&] { write(ditto); });
        EXPECT_TRUE(has(text, c.text)) << c.drafting << text;
    }
}

// A surface that cannot be converted and a conic without a type letter both give -1 and leave an
// error text.
TEST_F(ProcessEntityKinds, AnRsurfaceThatDoesNotConvertIsNamedAndAConicNeedsItsLetter)
{
    const int r = add(GCO_RSURFACE, nullptr);
    std::string text = messages([&] { EXPECT_EQ(write(r), -1); });
    EXPECT_TRUE(
        has(text, "ERROR - Error converting RSURF to PSURF (gco id " + std::to_string(r) + ")\n"))
        << text;
    EXPECT_EQ(slot(r).header->entity_type, GCO_RSURFACE) << "the model keeps what it had";
    GCO_Conic* no_letter = create_conic(-1);
    // The letter is cleared by hand, so the conic has a record but nothing that says which curve
    // it is.
    no_letter->type = '\0';
    const int arc = add(GCO_CONIC, no_letter);
    text = messages([&] { EXPECT_EQ(write(arc), -1); });
    EXPECT_TRUE(has(text, "type conic\n")) << text;
}

} // namespace

namespace {

// The attribute part runs before qex is switched on, so the layer table plays no part in the first
// two fonts.
TEST_F(ProcessEntity, LineFontsFromTheAttributeAndFromTheQexLayerTable)
{
    const int font = axis("F1"), out_of_range = axis("F2"), by_layer = axis("F3");
    ASSERT_EQ(add_named_int_attribute(slots(), font, NX_ATTR_LINE_FONT, "FONT", 3), 0);
    // A font of 9 is ignored rather than failing the write, and the object gets the default font.
    ASSERT_EQ(add_named_int_attribute(slots(), out_of_range, NX_ATTR_LINE_FONT, "FONT", 9), 0);
    ASSERT_EQ(write(font), 0);
    ASSERT_EQ(write(out_of_range), 0);
    EXPECT_EQ(props(tag_of(font)).font, 3);
    EXPECT_EQ(props(tag_of(out_of_range)).font, NX_DEFAULT_FONT) << "only 0 to 7 are taken";

    // With qex, the layer's font is the creation default for the entity alone.
    nx_write_settings.qex = 1;
    nx_mapping_tables.layer_font_on = true;
    nx_mapping_tables.layer_font[4] = 5;
    slot(by_layer).header->layer_number = 4;
    ASSERT_EQ(write(by_layer), 0);
    EXPECT_EQ(props(tag_of(by_layer)).font, 5);
    int colour = 0, def_font = 0, width = 0;
    ASSERT_EQ(UF_OBJ_ask_def_cre_settings(&colour, &def_font, &width), 0);
    EXPECT_EQ(def_font, NX_DEFAULT_FONT) << "the creation font is back after the entity";
}

} // namespace

namespace {

// The title alone is not enough: the attribute must also be of the null type. A null tag gives 0
// instead of an error.
TEST_F(ProcessEntity, APointAssociativeDimensionCarriesTheNullAttribute)
{
    const double p[3] = {0, 0, 0};
    tag_t marked = NULL_TAG, plain = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(p, &marked), 0);
    ASSERT_EQ(UF_CURVE_create_point(p, &plain), 0);
    ASSERT_EQ(UF_ATTR_set_null_user_attribute(marked, NX_PT_ASSOC_TITLE, UF_ATTR_NOT_ARRAY, 1), 0);
    ASSERT_EQ(
        UF_ATTR_set_string_user_attribute(plain, NX_PT_ASSOC_TITLE, UF_ATTR_NOT_ARRAY, "x", 1), 0);
    EXPECT_EQ(is_pt_assoc_dim_ug(marked), 1);
    EXPECT_EQ(is_pt_assoc_dim_ug(plain), 0) << "a title of another type";
    EXPECT_EQ(is_pt_assoc_dim_ug(NULL_TAG), 0);
}

} // namespace
