// A 3D drafting object's origin in model space: NX's origin turned by the object's matrix, its
// steps traced with KWL_DEBUG; what NX cannot give is warned of and answered by its status.
#include <gtest/gtest.h>

#include <string>

#include "nx/read/notes/gdt_display_readers.h"
#include "nx/read/reader_environment.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_assemblies.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/platform/nx/nx_assembly_fixture.h"

namespace {

using reader_base_test::has;

class Gdt_Object_Origin_Test : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        saved_part("origin.prt");
        progress_log.debug_on = 1;
    }
    void TearDown() override
    {
        progress_log.debug_on = 0;
        Reader_Base_Test::TearDown();
    }
    // A note at the origin, made while the WCS has the rows.
    tag_t note(const double at[3], const double rows[9])
    {
        tag_t matrix = NULL_TAG, csys = NULL_TAG;
        const double zero[3] = {0, 0, 0};
        EXPECT_EQ(UF_CSYS_create_matrix(rows, &matrix), 0);
        EXPECT_EQ(UF_CSYS_create_csys(zero, matrix, &csys), 0);
        EXPECT_EQ(UF_CSYS_set_wcs(csys), 0);
        char text[] = "A";
        char* lines[] = {text};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }
    std::string origin_of(tag_t tag, double o[3], int* status)
    {
        return messages([&] { *status = ask_drafting_object_origin_ug(tag, o); });
    }
};

// The origin NX gives turned by the note's matrix (rows times the point): in a plane turned a
// quarter about z, (1, 2, 3) is (2, -1, 3); the traces only with KWL_DEBUG.
TEST_F(Gdt_Object_Origin_Test, OriginIsTurnedByTheObjectsMatrix)
{
    const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const double at[3] = {1, 2, 3};
    struct Case {
        const double* rows;
        bool debug;
        double expected[3];
    };
    const Case cases[] = {{identity, false, {1, 2, 3}}, {quarter, true, {2, -1, 3}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.debug);
        nx_reader_environment.debug = c.debug;
        const tag_t t = note(at, c.rows);
        double o[3] = {9, 9, 9};
        int status = -1;
        const std::string log = origin_of(t, o, &status);
        EXPECT_EQ(status, 0);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(o[i], c.expected[i], 1e-12) << i;
        EXPECT_EQ(has(log, "INFO : UF_DRF_ask_origin gives = (1.000000 2.000000 3.000000)\n"),
                  c.debug)
            << log;
        EXPECT_EQ(has(log, "rot_matrix for dim tag is\n"), c.debug) << log;
        EXPECT_EQ(has(log, "org for dim tag is\n2.000000 -1.000000 3.000000\n"), c.debug) << log;
        EXPECT_FALSE(has(log, "Warning")) << log;
    }
}

// An object without an origin or a matrix (a line): (0, 0, 0), NX's status, the warnings; a matrix NX
// cannot read leaves the origin unturned.
TEST_F(Gdt_Object_Origin_Test, WhatNxCannotGiveIsWarnedOf)
{
    const double at[3] = {1, 2, 3};
    const double quarter[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    const tag_t t = note(at, quarter);
    const tag_t line = [&] {
        UF_CURVE_line_t l{{0, 0, 0}, {1, 0, 0}};
        tag_t made = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &made), 0);
        return made;
    }();
    double o[3] = {9, 9, 9};
    int status = 0;
    std::string log = origin_of(line, o, &status);
    EXPECT_NE(status, 0);
    for (double v : o) EXPECT_EQ(v, 0.0);
    const std::string id = std::to_string(line);
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object origin for tag " + id))
        << log;
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object matrix tag for tag " + id))
        << log;
    ASSERT_EQ(nx_inject_faults("UF_CSYS_ask_matrix_values=ifail:947002@1"), 0);
    log = origin_of(t, o, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(o[0], 1, 1e-12);
    EXPECT_NEAR(o[1], 2, 1e-12);
    EXPECT_TRUE(has(log, "Warning - Failure to obtain 3D drafting object matrix for tag " +
                             std::to_string(t) + "\n"))
        << log;
    EXPECT_EQ(ask_drafting_object_origin_ug(t, nullptr), -1);
}

// An occurrence whose origin NX will not give (an arc of b.prt through a component at
// (100, 20, 5), its prototype taken as a note of b.prt with its text at (1, 2, 3)): the
// occurrence's translation turned by its matrix (rows y, z, x) plus the text origin, and the
// transform query's status.
TEST_F(Gdt_Object_Origin_Test, OccurrenceTakesItsTranslationAndItsPrototypesTextOrigin)
{
    nx_test::write_text(
        path("b.prt"),
        nx_test::part_file("b", 4,
                           {"matrix id=1 values=0,1,0,0,0,1,1,0,0",
                            "arc id=2 matrix=@1 angles=0,3 centre=0,0,0 radius=5", "note id=3",
                            "note_text of=@3 type=1 font=0 origin=1,2,3 size=2.5 height=3 "
                            "gap=0.5 line_spacing=1 aspect=0.5 lines=\"A\" angle=0"}));
    nx_test::write_text(
        path("a.prt"),
        nx_test::part_file("a", 2, {nx_test::component(1, "b.prt", "", "B", "100,20,5")}));
    tag_t a = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("a.prt").c_str(), &a, &status), 0) << nx_last_load_error();
    UF_PART_free_load_status(&status);
    tag_t occurrence = NULL_TAG, note = NULL_TAG;
    for (const tag_t t : nx_test::objects_of_type(a, UF_circle_type))
        if (UF_ASSEM_is_occurrence(t)) occurrence = t;
    for (const tag_t t : nx_test::objects_of_type(UF_PART_ask_part_tag(path("b.prt").c_str()),
                                                  UF_drafting_entity_type))
        note = t;
    ASSERT_NE(occurrence, NULL_TAG);
    ASSERT_NE(note, NULL_TAG);
    ASSERT_EQ(nx_inject_faults(
                  ("UF_ASSEM_ask_prototype_of_occ=answer:" + std::to_string(note) + "@1").c_str()),
              0);
    double o[3] = {0, 0, 0};
    int result = -1;
    const std::string log = origin_of(occurrence, o, &result);
    EXPECT_EQ(result, 0);
    EXPECT_DOUBLE_EQ(o[0], 21);
    EXPECT_DOUBLE_EQ(o[1], 7);
    EXPECT_DOUBLE_EQ(o[2], 103);
    EXPECT_TRUE(has(log, "INFO : occurrence tag " + std::to_string(occurrence) + ", proto tag " +
                             std::to_string(note) + "\n"))
        << log;
    EXPECT_TRUE(has(log, "INFO : draft aid origin = (1.000000 2.000000 3.000000)\n")) << log;
    EXPECT_TRUE(has(log, " UF_ASSEM_ask_transform_of_occ gives :-\n")) << log;
    EXPECT_FALSE(has(log, "Warning")) << log;
}

} // namespace
