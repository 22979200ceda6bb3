// Patchwork surface elements: the record's sub-records and sizes by the
// display settings, the iso-lines, the entry, the solid-writing modes, the
// mainframe flavour, the failures, and the display settings from the start
// model's surface standard and the options.
#include <cmath>
#include <cstring>

#include "catia4/write/elements/surfaces/surface_patchwork.h"
#include "catia4/write/model/chain_copies.h"
#include "catia4/write/model/writer_codes.h"
#include "tests/catia4/write/elements/surfaces/surface_test_support.h"

namespace {

using namespace surface_test;

// One bicubic patch (c = d = 4) of a plane 10 x 5 lifted to z = 0.25.
std::vector<double> bicubic_plane()
{
    // Three doubles to a coefficient, the power of u running fastest: the x of a_ik is at 3 * (4k
    // + i), its y and z right after. So a01 starts at 12 and its y is c[13].
    std::vector<double> c(3 * 16, 0.0);
    c[2] = 0.25;        // a00 = (0, 0, 0.25)
    c[3 * 1] = 10.0;    // a10 = (10, 0, 0)
    c[3 * 4 + 1] = 5.0; // a01 = (0, 5, 0)
    return c;
}

// a x b copies of a bilinear unit square, each moved along x by its i.
std::vector<double> unit_squares(int a, int b)
{
    std::vector<double> c;
    for (int i = 0; i < a; ++i)
        for (int j = 0; j < b; ++j) {
            // The corner also moves along y by j, so the squares join into one a x b sheet. The
            // patches go in with j running fastest: for 3 x 2 the order is (0,0), (0,1), (1,0) and
            // so on.
            const std::vector<double> p =
                bilinear({double(i), double(j), 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 0});
            c.insert(c.end(), p.begin(), p.end());
        }
    return c;
}

Catia_Visu_Settings& surface_row()
{
    // A reference, so a test that sets an option here changes the table entry itself.
    return catia_write_settings.visu_settings_table[CATIA_VISU_STDSURF];
}

class SurfacePatchwork : public ElementTest {
protected:
    // Writes the packed surface; the element numbers.
    int write(Packed& p, int32_t element[2]) { return wr_patch_surface_catia(p.bytes, element); }
    // Gives the number of the ordinary element. The status check does not stop the test, so after
    // a failed write the caller may go on with a number that names no record.
    int32_t write_bicubic()
    {
        Packed p(1, 1, 4, 4, bicubic_plane());
        int32_t element[2] = {-7, -7};
        EXPECT_EQ(write(p, element), 0);
        return element[0];
    }
};

TEST_F(SurfacePatchwork, TheBicubicPatchGivesItsLengthsAndTheRecordItsSubrecordsByTheSettings)
{
    // The switches and counts that go into the settings, then the record's expected length in
    // units of 8 bytes and the kinds of its sub-records in their order.
    struct Case {
        const char* name;
        bool boundaries, isolines, shading;
        int nu, nv;
        int units;
        std::vector<int> kinds;
    };
    // The units add up: 2 for the record head, 2 for kind 1, 58 for kind 2, 6 for kind 30, 2 + nu
    // + nv for kind 29 and 9 for kind 45, which makes 81 by default. Shading adds 5 for kind 177
    // and 6 for kind 173, giving 92. Kind 30 goes, and kind 177 with it, when boundaries and
    // iso-lines are both off; with one of them still on, it stays and has its show bit cleared
    // instead.
    const Case cases[] = {
        {"defaults", true, true, false, 1, 1, 81, {1, 2, 30, 29, 45}},
        {"shaded", true, true, true, 1, 1, 92, {1, 2, 30, 29, 177, 173, 45}},
        {"no iso-lines", true, true, false, 0, 0, 79, {1, 2, 30, 29, 45}},
        {"three and two", true, true, false, 3, 2, 84, {1, 2, 30, 29, 45}},
        {"boundaries off", false, true, false, 1, 1, 81, {1, 2, 30, 29, 45}},
        {"iso-lines off", true, false, false, 1, 1, 81, {1, 2, 30, 29, 45}},
        {"both off", false, false, false, 1, 1, 75, {1, 2, 29, 45}},
        {"both off, shaded", false, false, true, 1, 1, 81, {1, 2, 29, 173, 45}},
    };
    open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Back to the defaults first, so that no case inherits a setting from the one before; the
        // five options must be set after this.
        reset_catia_write_settings();
        surface_row().options[CATIA_VISU_BOUNDSHO] = c.boundaries;
        surface_row().options[CATIA_VISU_ISOSHO] = c.isolines;
        surface_row().options[CATIA_VISU_DISPMODE] = c.shading;
        surface_row().options[CATIA_VISU_NU] = c.nu;
        surface_row().options[CATIA_VISU_NV] = c.nv;
        const Bytes r = record_at(write_bicubic());
        // An assertion that stops the test, because the reads below use offsets that a record of
        // another size might not have.
        ASSERT_EQ(r.size(), 8u * c.units);
        EXPECT_EQ(be32(r, 4), uint32_t(c.units));
        EXPECT_EQ(be16(r, 8), 0x8001);
        const std::vector<Subrecord> subs = subrecords(r);
        EXPECT_EQ(be16(r, 10), int(c.kinds.size()));
        EXPECT_EQ(kinds(subs), c.kinds);
        // Sub-records are numbered from 1 in the order they stand, whichever kinds are present.
        for (size_t k = 0; k < subs.size(); ++k) EXPECT_EQ(subs[k].number, int(k + 1));
        const Subrecord* packed = kind_of(subs, 2);
        ASSERT_NE(packed, nullptr);
        EXPECT_EQ(packed->units, 58); // P = 4 + L = 57
        EXPECT_EQ(be16(r, packed->data), 1);
        EXPECT_EQ(be16(r, packed->data + 2), 1);
        EXPECT_EQ(be16(r, packed->data + 32), 53); // L = 3 x 16 + 5
        EXPECT_EQ(be16(r, packed->data + 34), 4);
        EXPECT_EQ(be16(r, packed->data + 36), 4);
        // a10.x, the second x-coefficient; a01.y, the fifth y-coefficient.
        EXPECT_EQ(be_double(r, packed->data + 32 + 40 + 8), 10.0);
        // The input holds x, y, z together for one coefficient; the record holds 16 x, then 16 y,
        // then 16 z. So a01.y is at index 16 + 4 = 20, after the 32 bytes before the patch and the
        // patch's own 5 leading units.
        EXPECT_EQ(be_double(r, packed->data + 32 + 40 + 8 * (16 + 4)), 5.0);
        // One unit for the sub-record's head, one for the attributes and one for each line.
        EXPECT_EQ(kind_of(subs, 29)->units, c.nu + c.nv + 2);
        EXPECT_EQ(kind_of(subs, 45)->units, 9);
        if (const Subrecord* boundary = kind_of(subs, 30)) {
            EXPECT_EQ(boundary->units, 6);
            // Not pickable by default; the show bit follows the setting.
            EXPECT_EQ(r[boundary->data], c.boundaries ? 0x45 : 0x01);
        }
    }
}

// Unequal counts, 3 along u and 2 along v, so that a swap of the two directions shows in the line
// entries.
TEST_F(SurfacePatchwork, TheBlocksCarryTheirAttributesAndLineEntries)
{
    open();
    // Not a default value, so it can be recognised in byte 2 of both attribute groups and in byte
    // 14 of the entry.
    catia_write_settings.display_settings.thickness = 5;
    Packed p(3, 2, 2, 2, unit_squares(3, 2));
    int32_t element[2] = {0, 0};
    ASSERT_EQ(write(p, element), 0);
    const Bytes r = record_at(element[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    const size_t boundary = kind_of(subs, 30)->data, iso = kind_of(subs, 29)->data;
    // The iso-lines' 0x67 is the boundaries' 0x45 with the pick bits 0x22 added. The last byte
    // carries the line type in its upper half: type 2, dashed, gives 0x20.
    const int attributes[2][4] = {{0x45, 0, 5, 0}, {0x67, 0, 5, 0x20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[boundary + size_t(i)], attributes[0][i]) << i;
        EXPECT_EQ(r[iso + size_t(i)], attributes[1][i]) << i;
    }
    // Boundary lines: (0, a, 1), (1, b, 1), (0, 1, 0), (1, 1, 0).
    const int lines[4][2] = {{0, 3}, {1, 2}, {0, 1}, {1, 1}};
    // The parameter within the patch: 1 in the last patch is the far edge, 0 in patch 1 the near
    // one.
    const float at[4] = {1, 1, 0, 0};
    for (int e = 0; e < 4; ++e) {
        // The attributes take the first 8 bytes of the data, so line e starts at 8 * (e + 1): two
        // bytes of direction, two of patch number counted from 1, then a four-byte parameter.
        const size_t entry = boundary + 8 * size_t(e + 1);
        EXPECT_EQ(be16(r, entry), lines[e][0]) << e;
        EXPECT_EQ(be16(r, entry + 2), lines[e][1]) << e;
        EXPECT_EQ(be_single(r, entry + 4), at[e]) << e;
    }
    // One iso-line each way at 0.5, in patch trunc(3/2) + 1 = 2 and trunc(2/2) + 1 = 2.
    EXPECT_EQ(be16(r, iso + 8), 0);
    EXPECT_EQ(be16(r, iso + 10), 2);
    EXPECT_EQ(be_single(r, iso + 12), 0.5f);
    EXPECT_EQ(be16(r, iso + 16), 1);
    EXPECT_EQ(be16(r, iso + 18), 2);
    // The entry: type 5, 0, the current state, the thickness setting.
    const Bytes e = entry_of(element[0]);
    EXPECT_EQ(e.size(), 40u);
    EXPECT_EQ(e[4], 5);
    EXPECT_EQ(e[5], 0);
    EXPECT_EQ(e[12], 0x67);
    EXPECT_EQ(e[14], 5);
    EXPECT_EQ(e[15], 0);
    // The new entry is found in the list by the first word of its record.
    EXPECT_EQ(list_entries(CATIA_LIST_SET).back(), int32_t(be32(r, 0)));
}

TEST_F(SurfacePatchwork, IsoLinesLieInTheMiddlePatchAtStepsAddedInSinglePrecision)
{
    open();
    // Patches along u: 1, 2, 3, 4 put the lines in patch 1, 2, 2, 3.
    const int patch_of[5] = {0, 1, 2, 2, 3};
    for (int a = 1; a <= 4; ++a) {
        SCOPED_TRACE(a);
        // The patch is trunc(a / 2) + 1, so a = 4 gives 3. That case gets three lines, the others
        // two; with NV at 0 the block holds lines of the one direction alone.
        surface_row().options[CATIA_VISU_NU] = a == 4 ? 3 : 2;
        surface_row().options[CATIA_VISU_NV] = 0;
        Packed p(a, 1, 2, 2, unit_squares(a, 1));
        int32_t element[2] = {0, 0};
        ASSERT_EQ(write(p, element), 0);
        const Bytes r = record_at(element[0]);
        const size_t iso = kind_of(subrecords(r), 29)->data;
        for (int k = 1; k <= (a == 4 ? 3 : 2); ++k) {
            EXPECT_EQ(be16(r, iso + 8 * size_t(k)), 0);
            EXPECT_EQ(be16(r, iso + 8 * size_t(k) + 2), patch_of[a]);
        }
        // Three lines step by 1/4, which single precision holds exactly. Two lines step by 1/3,
        // which is rounded, so their bits are compared: adding 0x3EAAAAAB to itself raises the
        // exponent by one and keeps the fraction, which gives 0x3F2AAAAB.
        if (a == 4) {
            // Thirds: 0x3EAAAAAB added once and twice.
            EXPECT_EQ(be_single(r, iso + 12), 0.25f);
            EXPECT_EQ(be_single(r, iso + 20), 0.5f);
            EXPECT_EQ(be_single(r, iso + 28), 0.75f);
        } else {
            EXPECT_EQ(be32(r, iso + 12), 0x3EAAAAABu);
            EXPECT_EQ(be32(r, iso + 20), 0x3F2AAAABu);
        }
    }
}

// Mode 3 writes the solid copy alone and leaves element[0] as it was; mode 2 writes the ordinary
// element first and then the copy, hence the smaller number, and hides the ordinary one.
TEST_F(SurfacePatchwork, TheSolidWritingModesWriteTheSolidCopyInListFour)
{
    open();
    surface_row().options[CATIA_VISU_DISPMODE] = 1; // shading: the solid copy takes none
    // The ordinary element's entry has 8 in byte 13 for this colour; the solid copy's has 0x7F
    // there.
    catia_output_model.current_colour = 9;
    for (int mode : {3, 2}) {
        SCOPED_TRACE(mode);
        catia_write_settings.solid_mode = mode;
        Packed p(1, 1, 4, 4, bicubic_plane());
        int32_t element[2] = {-7, -7};
        ASSERT_EQ(write(p, element), 0);
        if (mode == 3) {
            EXPECT_EQ(element[0], -7);
        }
        ASSERT_GT(element[1], 0);
        const Bytes solid = record_at(element[1]);
        EXPECT_EQ(kinds(subrecords(solid)), std::vector<int>({2, 30, 29, 45}));
        // The ordinary record's 81 units without shading, less the 2 of the identifier sub-record,
        // kind 1, which the copy does not have.
        EXPECT_EQ(solid.size(), 8u * (81 - 2));
        const Bytes e = entry_of(element[1]);
        EXPECT_EQ(e[12], 0x67);
        EXPECT_EQ(e[13], 0x7F);
        EXPECT_EQ(list_entries(CATIA_LIST_SOLIDE).back(), int32_t(be32(solid, 0)));
        if (mode == 2) {
            ASSERT_GT(element[0], 0);
            EXPECT_LT(element[0], element[1]);
            const Bytes o = entry_of(element[0]);
            EXPECT_EQ(o[12], 0x01 | 0x22 | 0x80); // pickable, coloured, not shown
            EXPECT_EQ(o[13], 8);
            EXPECT_EQ(kinds(subrecords(record_at(element[0]))),
                      std::vector<int>({1, 2, 30, 29, 177, 173, 45}));
        }
    }
}

TEST_F(SurfacePatchwork, APendingViewVisibilityBlockGoesToTheOrdinaryElementOnly)
{
    open();
    catia_write_settings.solid_mode = 2;
    // The 32 bytes make 4 units, and the sub-record's head makes the 5 expected below. The 7 marks
    // one byte, to show that the content arrives in its place.
    catia_pending_views.visibility.assign(32, 0);
    catia_pending_views.visibility[1] = 7;
    Packed p(1, 1, 4, 4, bicubic_plane());
    int32_t element[2] = {0, 0};
    ASSERT_EQ(write(p, element), 0);
    const Bytes r = record_at(element[0]);
    const std::vector<Subrecord> subs = subrecords(r);
    ASSERT_EQ(subs.back().kind, 44);
    EXPECT_EQ(subs.back().units, 5);
    EXPECT_EQ(r[subs.back().data + 1], 7);
    // The solid copy still ends with kind 45, though the block was pending while both were
    // written.
    EXPECT_EQ(subrecords(record_at(element[1])).back().kind, 45);
    EXPECT_EQ(catia_pending_views.visibility.size(), 32u); // its owner clears it
}

TEST_F(SurfacePatchwork, TheMainframeFlavourKeepsZerosAndWritesIbmValues)
{
    // A margin of 0.2 / 0.8 = 0.25 takes the plane's z = 0.25 to a box value of 0.
    mainframe_model = 1;
    units_factor = 0.8;
    ASSERT_EQ(open_model(0.8, 10000.0), 0);
    const int32_t element = write_bicubic();
    const Bytes r = record_at(element);
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(ebcdic_text(r, subs[0].data, 8), "*SUR1   ");
    const size_t packed = kind_of(subs, 2)->data;
    EXPECT_EQ(ibm_double(r, packed + 32 + 40 + 8), 10.0);
    // Six singles, the z pair at 16 and 20, end where the coefficients begin: 16 + 24 = 40. With
    // the margin of 0.25 the pair is 0 and 0.5.
    const size_t patch_box = packed + 32 + 16;
    EXPECT_EQ(be32(r, patch_box + 16), 0u); // zmin 0.25 - 0.25
    EXPECT_NEAR(ibm_to_ieee_single(r.data() + patch_box + 20), 0.5, 1e-6);
    // The box at the front of the packed data reaches lower than the patch's own, by a further
    // 0.25.
    EXPECT_NEAR(ibm_to_ieee_single(r.data() + packed + 8 + 16), -0.25, 1e-6);
    const size_t summary = kind_of(subs, 45)->data;
    // Compared as bits, since a zero has to come out as four zero bytes and not as some tiny
    // number.
    EXPECT_EQ(be32(r, summary + 8), 0u); // the folded angles of a plane
    EXPECT_EQ(be32(r, summary + 12), 0u);
    EXPECT_NEAR(ibm_to_ieee_single(r.data() + summary), 10.0, 1e-5); // the gap across u
    EXPECT_NEAR(ibm_double(r, summary + 32), 5.0, 1e-9);             // the edge u = 0
    const size_t iso = kind_of(subs, 29)->data;
    EXPECT_NEAR(ibm_to_ieee_single(r.data() + iso + 12), 0.5, 1e-7);
}

TEST_F(SurfacePatchwork, AFailedAllocationWritesNothingAndGivesItsStatus)
{
    open();
    struct Case {
        long call;
        int status;
        bool message;
    };
    // The identifier, the iso-lines, the summary, the record, the entry.
    const Case cases[] = {{1, CATIA_IDENT_NO_MEMORY, false},
                          {2, CATIA_IDENT_NO_MEMORY, false},
                          {3, CATIA_RECORD_NO_MEMORY, true},
                          {4, CATIA_RECORD_NO_MEMORY, false},
                          {5, CATIA_ENTRY_NO_MEMORY, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // Emptied for each case, as the message of the third would otherwise still be found in the
        // fourth and fifth.
        clear_log();
        const int32_t t3 = catia_output_model.t3_counter, t5 = catia_output_model.t5_counter;
        Packed p(1, 1, 4, 4, bicubic_plane());
        int32_t element[2] = {-7, -7};
        arm_catia_file_fault(CATIA_OP_ALLOC, c.call);
        EXPECT_EQ(write(p, element), c.status);
        // Disarmed before anything else is done, so the fault cannot strike outside the write
        // under test.
        reset_catia_file_faults();
        // A failed write leaves the caller's numbers and both counters as they were, even when the
        // failure comes as late as the entry.
        EXPECT_EQ(element[0], -7);
        EXPECT_EQ(catia_output_model.t3_counter, t3);
        EXPECT_EQ(catia_output_model.t5_counter, t5);
        EXPECT_EQ(captured().find("Error: Failed to malloc memory for surface srec5 ni 1 nj 1\n") !=
                      std::string::npos,
                  c.message);
    }
    // No patches along u: the write is refused with a status of its own, with no fault armed.
    Packed none(0, 1, 4, 4, {});
    int32_t element[2] = {-7, -7};
    EXPECT_EQ(write(none, element), CATIA_ELEMENT_TOO_SHORT);
}

// ---------------------------------------------------------------- the settings

// A start model's visualisation options sub-record with one "STDSURF "
// option: BOUNDPK and ISOSHO from the byte area, BOUNDTYP and ISOTYP from
// the integers, HSAG, HSTEP, SAG and STEP from the reals.
Bytes stdsurf_options()
{
    // A fixed head of 72 bytes; the counts below are written into it, and the arrays they describe
    // are appended in the order bytes, reals, integers, options.
    Bytes s(72, 0);
    auto be32_into = [&s](size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s[at + size_t(i)] = static_cast<unsigned char>(v >> (24 - 8 * i));
    };
    auto append32 = [&](uint32_t v) {
        // The room has to be made first, because be32_into overwrites bytes and does not add them.
        s.resize(s.size() + 4);
        be32_into(s.size() - 4, v);
    };
    auto append_name = [&](const char* name) { s.insert(s.end(), name, name + 8); };
    s[1] = 1;
    s[2] = 10384 >> 8;
    s[3] = 10384 & 0xFF;
    be32_into(36, 1);                            // one option
    be32_into(40, 2);                            // its list after the two integers
    be32_into(44, 8);                            // the byte area
    be32_into(60, 4);                            // four reals
    s.insert(s.end(), {1, 0, 0, 0, 0, 0, 0, 0}); // BOUNDPK 1, ISOSHO 0
    for (double v : {2.0, 300.0, 0.5, 40.0}) {
        unsigned char b[8];
        // Pushed from the last byte to the first, which turns the double of a little-endian host
        // into the big-endian form of the record.
        std::memcpy(b, &v, 8);
        for (int i = 7; i >= 0; --i) s.push_back(b[i]);
    }
    append32(3); // BOUNDTYP dot-dash
    append32(1); // ISOTYP dotted
    append_name("STDSURF ");
    append32(6);
    // An index counts from 1 within the array of its own type: STEP 4 is the fourth real, 40.
    // HSTEP and SAG are not named here, so the 300 and the 0.5 in the reals must have no effect.
    const std::pair<const char*, int> subs[6] = {{"BOUNDPK ", 1}, {"ISOSHO  ", 2}, {"BOUNDTYP", 1},
                                                 {"ISOTYP  ", 2}, {"HSAG    ", 1}, {"STEP    ", 4}};
    for (const auto& [name, index] : subs) {
        append_name(name);
        append32(uint32_t(index));
        append32(0);
    }
    // 72 + 8 + 32 + 8 bytes, then 12 for the name and count and 6 x 16 for the entries, make 228.
    // They are padded to 232, and the length word, which can be filled in only now, is 29.
    s.resize((s.size() + 7) / 8 * 8, 0);
    be32_into(4, uint32_t(s.size() / 8));
    // A record head and the sub-record.
    Bytes record(16, 0);
    // The head's count of sub-records, two bytes at 10: one.
    record[11] = 1;
    record.insert(record.end(), s.begin(), s.end());
    return record;
}

TEST_F(SurfacePatchwork, TheDisplayComesFromTheStartModelsSurfaceStandard)
{
    open();
    // Without a start model: boundaries shown, iso-lines shown, pickable and
    // dashed, one each way, no shading, 0.2 and 100000 mm.
    const Catia_Surface_Display d = catia_surface_display();
    EXPECT_TRUE(d.boundary_show && !d.boundary_pick && d.boundary_type == 0);
    EXPECT_TRUE(d.iso_show && d.iso_pick && d.iso_type == 2);
    EXPECT_EQ(d.nu, 1);
    EXPECT_EQ(d.nv, 1);
    EXPECT_FALSE(d.shading);
    EXPECT_EQ(d.shading_sag, 0.2);
    EXPECT_EQ(d.shading_step, 100000.0);
    EXPECT_EQ(d.sag, 0.0);
    EXPECT_EQ(d.step, 0.0);

    const Bytes record = stdsurf_options();
    ASSERT_EQ(read_visu_options_catia(record.data(), int(record.size())), 1);
    // Set by hand, as the options record above names no display mode; without it kinds 177 and 173
    // would not be written.
    surface_row().options[CATIA_VISU_DISPMODE] = 1; // shade_surf
    // Must be set before the conversion, which divides the lengths by it: 40 mm becomes 20, 2 mm
    // becomes 1.
    units_factor = 2.0;
    catia_visual_lengths_to_model_units();
    const Bytes r = record_at(write_bicubic());
    const std::vector<Subrecord> subs = subrecords(r);
    EXPECT_EQ(r[kind_of(subs, 30)->data], 0x67); // pickable, shown
    EXPECT_EQ(r[kind_of(subs, 30)->data + 3], 0x30);
    EXPECT_EQ(r[kind_of(subs, 29)->data], 0x23); // pickable, not shown
    EXPECT_EQ(r[kind_of(subs, 29)->data + 3], 0x10);
    const size_t lines = kind_of(subs, 177)->data;
    const int words[4] = {0, 0, 0, 1};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(r[lines + size_t(i)], words[i]);
    // The same attribute bytes as in kinds 29 and 30, the iso-lines' first here. 0x23 is 0x67
    // without the show bits 0x44.
    const int iso_group[4] = {0x23, 0, 2, 0x10}, boundary_group[4] = {0x67, 0, 2, 0x30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(r[lines + 4 + size_t(i)], iso_group[i]) << i;
        EXPECT_EQ(r[lines + 24 + size_t(i)], boundary_group[i]) << i;
    }
    EXPECT_EQ(be_double(r, lines + 8), 0.0);   // SAG was not given
    EXPECT_EQ(be_double(r, lines + 16), 20.0); // STEP 40 mm
    const size_t shading = kind_of(subs, 173)->data;
    EXPECT_EQ(be32(r, shading), 1u);
    EXPECT_EQ(be32(r, shading + 4), 1u);
    EXPECT_EQ(be_double(r, shading + 8), 1.0);      // HSAG 2 mm
    EXPECT_EQ(be_double(r, shading + 16), 50000.0); // HSTEP's default 100000 mm
    EXPECT_EQ(be32(r, shading + 24), 0xFFFFFFFFu);
    EXPECT_EQ(be_single(r, shading + 28), 0.7f);
    EXPECT_EQ(be32(r, shading + 32), 65u);
    EXPECT_EQ(be32(r, shading + 36), 0u);
}

// The range is 0 to 99. A count outside it becomes 1 and is not moved to the nearer end: 100 gives
// 1, while 99 stays.
TEST_F(SurfacePatchwork, IsoLineCountsOutsideTheirRangeCountOne)
{
    for (int n : {-1, 100}) {
        surface_row().options[CATIA_VISU_NU] = n;
        surface_row().options[CATIA_VISU_NV] = 99;
        EXPECT_EQ(catia_surface_display().nu, 1) << n;
        EXPECT_EQ(catia_surface_display().nv, 99);
    }
}

} // namespace
