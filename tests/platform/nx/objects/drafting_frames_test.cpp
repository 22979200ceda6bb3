// A drafting object's frame as a matrix object: a note's plane asked, edited through another matrix
// and given back through the one saved; the edit journalled, refused for what it does not take and
// failing when injected; the edited plane kept in the part file and pushed by the renderer.
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_drafting_objects.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

constexpr double kEps = 1e-12;
// X along the model's Y, Y along its Z, Z along its X: a right-handed frame.
constexpr double kTurned[9] = {0, 1, 0, 0, 0, 1, 1, 0, 0};
constexpr double kIdentity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

std::vector<double> values_of(tag_t matrix)
{
    std::vector<double> v(9, -7);
    EXPECT_EQ(UF_CSYS_ask_matrix_values(matrix, v.data()), 0);
    return v;
}

std::vector<double> of(const double* v)
{
    return {v, v + 9};
}

class Drafting_Frames : public Nx_Test {
protected:
    void SetUp() override
    {
        Nx_Test::SetUp();
        load(0);
    }

    // A part of a point (id 1) and a note (id 2) whose text at (10, 20, 0) has the angle.
    void load(double angle)
    {
        const std::string name = "frames.prt";
        const std::string text = "QPRT version=1\n"
                                 "part file_id=\"frames\" units=1 tolerance=0.01 modified=0 "
                                 "next_id=3 objects=2\n"
                                 "point id=1 at=0,0,0\n"
                                 "note id=2\n"
                                 "note_text of=@2 type=1 font=1 origin=10,20,0 size=2 height=2 "
                                 "gap=0.25 line_spacing=1.5 lines=\"I\" angle=" +
                                 std::to_string(angle) + "\n";
        std::string message;
        ASSERT_EQ(nx_load_part_text(text.data(), text.size(), path(name).c_str(), &part_, &message),
                  0)
            << message;
        note_ = point_ = NULL_TAG;
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &note_), 0);
        EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_point_type, &point_), 0);
    }

    tag_t matrix_of(tag_t object)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(object, &m), 0);
        return m;
    }

    tag_t created(const double* values)
    {
        tag_t m = NULL_TAG;
        EXPECT_EQ(UF_CSYS_create_matrix(values, &m), 0);
        return m;
    }

    std::vector<double> plane_of_note()
    {
        tag_t drawing = NULL_TAG;
        double matrix[9], origin[3];
        EXPECT_EQ(nx_ask_drafting_plane(note_, &drawing, matrix, origin), 0);
        return of(matrix);
    }

    tag_t part_ = NULL_TAG, note_ = NULL_TAG, point_ = NULL_TAG;
};

TEST_F(Drafting_Frames, ANotesFrameIsAskedEditedAndGivenBackThroughTheSavedMatrix)
{
    const tag_t saved = matrix_of(note_);
    ASSERT_NE(saved, NULL_TAG);
    EXPECT_EQ(values_of(saved), of(kIdentity));
    EXPECT_EQ(matrix_of(note_), saved) << "asked again: the same matrix";

    const tag_t turned = created(kTurned);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note_, turned), 0);
    EXPECT_EQ(matrix_of(note_), turned);
    EXPECT_EQ(plane_of_note(), of(kTurned));
    EXPECT_EQ(values_of(saved), of(kIdentity)) << "a matrix handed out never changes";

    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note_, saved), 0);
    EXPECT_EQ(matrix_of(note_), saved);
    EXPECT_EQ(plane_of_note(), of(kIdentity));
    EXPECT_NE(nx_journal_text().find("UF_CSYS_edit_matrix_of_object"), std::string::npos);
}

TEST_F(Drafting_Frames, WhatTheEditDoesNotTakeIsRefusedAndNothingChanges)
{
    const tag_t turned = created(kTurned);
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(point_, turned), NX_status_wrong_type);
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(note_, point_), NX_status_wrong_type);
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(note_, NULL_TAG), NX_status_bad_tag);
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(NULL_TAG, turned), NX_status_bad_tag);
    ASSERT_EQ(nx_inject_faults("UF_CSYS_edit_matrix_of_object=ifail:947004@1"), 0);
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(note_, turned), 947004);
    EXPECT_EQ(plane_of_note(), of(kIdentity));
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(note_, turned), 0) << "only the first use fails";
    EXPECT_EQ(plane_of_note(), of(kTurned));
}

// A dimension is turned for the time it is read and given its own frame back; a drafting object
// other than a note is not.
TEST_F(Drafting_Frames, ADimensionTakesAFrameAndItsOwnBack)
{
    tag_t dimension = NULL_TAG, other = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_dimension_type, UF_dim_vertical_subtype, &dimension), 0);
    ASSERT_EQ(
        nx_create_pmi_object(UF_drafting_entity_type, UF_draft_assorted_parts_subtype, &other), 0);
    const tag_t own = matrix_of(dimension);
    EXPECT_EQ(values_of(own), of(kIdentity));
    const tag_t turned = created(kTurned);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(dimension, turned), 0);
    EXPECT_EQ(matrix_of(dimension), turned);
    EXPECT_EQ(values_of(matrix_of(dimension)), of(kTurned));
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(dimension, own), 0);
    EXPECT_EQ(matrix_of(dimension), own);
    EXPECT_EQ(values_of(own), of(kIdentity));
    EXPECT_EQ(UF_CSYS_edit_matrix_of_object(other, turned), NX_status_wrong_type);
    EXPECT_EQ(values_of(matrix_of(other)), of(kIdentity));
}

TEST_F(Drafting_Frames, TheEditedPlaneIsKeptInThePartFile)
{
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note_, created(kTurned)), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    std::ifstream in(path("frames.prt"));
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find("note_plane of=@2 matrix=0,1,0,0,0,1,1,0,0"), std::string::npos)
        << text.str();
    UF_PART_close_all();
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("frames.prt").c_str(), &part_, &status), 0);
    note_ = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part_, UF_drafting_entity_type, &note_), 0);
    EXPECT_EQ(values_of(matrix_of(note_)), of(kTurned));
}

// The pushed orientation: the plane's rows turned by the text's angle; positions stay in the
// plane's coordinates.
struct Pushed {
    std::vector<double> matrix;
    std::vector<double> first_position;
};

int on_push(const double m[9], void* u)
{
    static_cast<Pushed*>(u)->matrix.assign(m, m + 9);
    return 0;
}

int on_position(const double p[3], void* u, bool* output)
{
    *output = false;
    Pushed& r = *static_cast<Pushed*>(u);
    if (r.first_position.empty()) r.first_position.assign(p, p + 3);
    return 0;
}

Pushed render(tag_t part, tag_t note)
{
    UF_DRF_render_callbacks_t cb;
    cb.push_orientation = on_push;
    cb.set_to_position = on_position;
    UF_DRF_draft_aid_text_info_t info;
    info.size = 2;
    info.height = 2;
    info.aspect_ratio = 0.5;
    info.gap = 0.25;
    info.line_spacing = 1.5;
    info.text_font = 1;
    info.origin[0] = 10;
    info.origin[1] = 20;
    info.origin[2] = 3;
    char line[] = "I";
    char* lines[] = {line};
    Pushed r;
    EXPECT_EQ(UF_DRF_render_text(part, note, 1, lines, &info, &cb, &r), 0);
    return r;
}

TEST_F(Drafting_Frames, TheRendererPushesTheEditedPlaneOfTheAnnotation)
{
    const Pushed before = render(part_, note_);
    ASSERT_EQ(before.matrix.size(), 9u);
    EXPECT_EQ(before.matrix, of(kIdentity));
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note_, created(kTurned)), 0);
    const Pushed after = render(part_, note_);
    EXPECT_EQ(after.matrix, of(kTurned));
    EXPECT_EQ(after.first_position, before.first_position) << "in the plane's coordinates";
    ASSERT_EQ(after.first_position.size(), 3u);
    EXPECT_EQ(after.first_position[2], 3);

    // A text at 90 degrees turns its positions within the plane; the plane pushed stays the
    // annotation's matrix (pushing the turned axes would turn those positions twice).
    UF_PART_close_all();
    load(90);
    ASSERT_EQ(UF_CSYS_edit_matrix_of_object(note_, created(kTurned)), 0);
    const Pushed turned = render(part_, note_);
    EXPECT_EQ(turned.matrix, of(kTurned));
}

} // namespace
