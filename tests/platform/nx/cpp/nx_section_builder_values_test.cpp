// A lightweight section builder's kind, cap and planes: a new section's defaults, a box's three
// planes kept on Commit, saved (lwsection_shape) and reopened in another process, damaged records
// refused; the section curves of the bodies at the first plane as line, arc and spline objects of
// the part (never cycled or saved, gone with an undo), evaluated as curves; the bodies' box.
#include "tests/platform/nx/cpp/class_test_helpers.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_modl.h"
#include "tests/support/scratch_dir.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

namespace {

using nx_class_test::as;
using nx_class_test::code_of;
using Builder = NXOpen::Annotations::LightweightSectionBuilder;

// Looked up afresh on each call, so it follows the work part as the tests make, load and close
// parts. No step of the chain is checked for null, so a part must be open first.
NXOpen::Annotations::PmiLightweightSectionCollection* sections()
{
    return NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->PmiLightweightSections();
}

// The sides are given as expression text, one string per axis, and the body is asked from the
// feature afterwards. A length of more than 15 characters would be cut short by snprintf without
// an error. The checks are EXPECT because ASSERT cannot be used in a function that returns a
// value; after a failure the caller may get NULL_TAG.
tag_t block(double x, double y, double z, const char* dx, const char* dy, const char* dz)
{
    double corner[3] = {x, y, z};
    char a[16], b[16], c[16];
    std::snprintf(a, sizeof a, "%s", dx);
    std::snprintf(b, sizeof b, "%s", dy);
    std::snprintf(c, sizeof c, "%s", dz);
    // The call takes pointers to writable characters, so the literals are first copied into
    // arrays.
    char* lengths[3] = {a, b, c};
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_block1(UF_NULLSIGN, corner, lengths, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// A cylinder of diameter 20, 50 high, on the z axis from the origin.
tag_t cylinder()
{
    double origin[3] = {0, 0, 0}, axis[3] = {0, 0, 1};
    char height[] = "50", diameter[] = "20";
    tag_t feature = NULL_TAG, body = NULL_TAG;
    EXPECT_EQ(UF_MODL_create_cyl1(UF_NULLSIGN, origin, height, diameter, axis, &feature), 0);
    EXPECT_EQ(UF_MODL_ask_feat_body(feature, &body), 0);
    return body;
}

// What a builder gives back of its kind, cap and planes, through the journalled getters.
std::string shape_of(Builder* b)
{
    std::ostringstream out;
    const NXOpen::NXColor::Rgb cap = b->CapColor()->GetRgb();
    out << "type " << b->Type() << " clip " << b->ClipType() << " cap " << b->ShowCap() << " ("
        << cap.R << "," << cap.G << "," << cap.B << ")";
    // Asking for axis 2 on anything but a box throws NX_status_bad_value, so the other types are
    // read at axis 1 alone.
    const int axes = b->Type() == Builder::TypeBox ? 3 : 1;
    for (int axis = 1; axis <= axes; ++axis) {
        // The origin, normal and thickness getters answer for the active plane, so it has to be
        // chosen before they are read.
        b->SetActivePlane(axis, NX_SECTION_NEAR_PLANE);
        const NXOpen::Point3d o = b->GetOrigin();
        const NXOpen::Vector3d n = b->GetNormal();
        out << " | " << o.X << "," << o.Y << "," << o.Z << " n " << n.X << "," << n.Y << "," << n.Z
            << " t " << b->GetPlaneThickness();
    }
    // Axis 1 is left active whatever was active before, so a caller that goes on to set an origin
    // or normal writes to the first plane.
    b->SetActivePlane(1, NX_SECTION_NEAR_PLANE);
    return out.str();
}

// A box section "BOX" of the body: X at 10 (20 deep), Y at 20 along -y (30), Z at 30 (40),
// capped in red.
void make_box_section(tag_t body)
{
    Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
    b->SetViewName("BOX");
    // The type comes before the planes: axes 2 and 3 are refused until the builder is a box.
    b->SetType(Builder::TypeBox);
    b->SetShowCap(true);
    b->SetCapColor({1, 0, 0});
    const struct {
        NXOpen::Point3d origin;
        NXOpen::Vector3d normal;
        double thickness;
    } planes[] = {
        {{10, 0, 0}, {1, 0, 0}, 20}, {{0, 20, 0}, {0, -1, 0}, 30}, {{0, 0, 30}, {0, 0, 1}, 40}};
    for (int axis = 1; axis <= 3; ++axis) {
        // The three setters below write to the active plane; without this step each pass would
        // overwrite the same one.
        b->SetActivePlane(axis, NX_SECTION_NEAR_PLANE);
        b->SetOrigin(planes[axis - 1].origin);
        b->SetNormal(planes[axis - 1].normal);
        b->SetPlaneThickness(planes[axis - 1].thickness);
    }
    // With NULL_TAG the section is committed without bodies, which is enough where just its stored
    // values matter.
    if (body != NULL_TAG) b->ObjectsToSection()->Add(as<NXOpen::NXObject>(body));
    b->Commit();
    b->Destroy();
}

// Has to match the output of shape_of character for character. The stream's default format prints
// 10.0 as 10, a bool as 0 or 1 and the type as its number, 2 for a box.
const char* const box_shape = "type 2 clip 0 cap 1 (1,0,0) | 10,0,0 n 1,0,0 t 20 | 0,20,0 n "
                              "0,-1,0 t 30 | 0,0,30 n 0,0,1 t 40";

// The name is also passed as text to describe_in_child below, so a rename has to change both
// places.
class Nx_Section_Builder_Values_Test : public Nx_Test {};

TEST_F(Nx_Section_Builder_Values_Test, ANewSectionHasOnePlaneClippedWithoutACap)
{
    new_part("fresh.prt");
    Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
    // A new builder's normal is the zero vector, so a normal must be set before a Commit or a
    // request for curves can succeed.
    EXPECT_EQ(shape_of(b), "type 0 clip 0 cap 0 (0,0,0) | 0,0,0 n 0,0,0 t 0");
    EXPECT_EQ(b->GetOffset(), 0);
    EXPECT_EQ(b->GetRotationAngle(), 0);
    // One plane only, asked at its near origin; a box has three.
    const struct {
        // The order of the rows matters. The last but one makes axis 3 active and the last one
        // axis 1, so the SetNormal calls further down write to the first plane.
        int type, axis, plane;
        int code;
    } cases[] = {
        {Builder::TypeOnePlane, 2, NX_SECTION_NEAR_PLANE, NX_status_bad_value},
        {Builder::TypeTwoParallel, 2, NX_SECTION_NEAR_PLANE, NX_status_bad_value},
        {Builder::TypeBox, 0, NX_SECTION_NEAR_PLANE, NX_status_bad_value},
        {Builder::TypeBox, 4, NX_SECTION_NEAR_PLANE, NX_status_bad_value},
        {Builder::TypeBox, 3, 1, NX_status_bad_value},
        {Builder::TypeBox, 3, NX_SECTION_NEAR_PLANE, 0},
        {Builder::TypeTwoParallel, 1, NX_SECTION_NEAR_PLANE, 0},
    };
    for (const auto& c : cases) {
        // Set before the axis, because the type decides which axes exist: axis 3 is accepted for a
        // box, while axis 2 is refused for one plane and for two parallel planes.
        b->SetType(c.type);
        EXPECT_EQ(code_of([&] { b->SetActivePlane(c.axis, c.plane); }), c.code)
            << c.type << " " << c.axis << " " << c.plane;
    }
    EXPECT_EQ(b->ActiveAxis(), 1) << "a refused axis leaves the one before";
    // Values outside their kinds are refused by Commit.
    for (int type : {-1, 3}) {
        // The name and normal are valid, which leaves the type as the one reason for a refusal.
        // The values -1 and 3 lie just outside the range 0 to 2.
        b->SetViewName("CUT");
        b->SetNormal({0, 0, 1});
        b->SetType(type);
        EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value) << type;
    }
    // From here each bad value is put right before the next is tried, so every refusal belongs to
    // a single value: a clip type of 2, then a red of 1.5 where 1 is the most, then a thickness of
    // -1.
    b->SetType(Builder::TypeOnePlane);
    b->SetClipType(2);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->SetClipType(Builder::ClipTypeSlice);
    b->SetCapColor({1.5, 0, 0});
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->SetCapColor({0, 1, 0});
    b->SetPlaneThickness(-1);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->SetPlaneThickness(0);
    // A box whose Y plane has no normal.
    b->SetType(Builder::TypeBox);
    EXPECT_EQ(code_of([&] { b->Commit(); }), NX_status_bad_value);
    b->Destroy();
    // The refused commits must leave nothing behind, so the name they all carried is not found.
    EXPECT_EQ(code_of([&] { sections()->FindObject("CUT"); }), NX_status_not_found);
    // The fault text joins the method's full name to the code it fails with. The getter then has
    // to throw that same code, 947001, instead of returning a type.
    ASSERT_EQ(
        nx_inject_faults("NXOpen::Annotations::LightweightSectionBuilder::Type=ifail:947001@1"), 0);
    b = sections()->CreateLightweightSectionBuilder(nullptr);
    EXPECT_EQ(code_of([&] { b->Type(); }), 947001);
    // Cleared at once, so that the fault cannot reach a later call or another test.
    nx_clear_faults();
    b->Destroy();
}

// Derives from the plain test class and not from Nx_Test, as it works on a file that another
// process has saved. Its name is passed as text to reopened_in_child, so both have to change
// together.
class Nx_Section_Builder_Values_Child : public ::testing::Test {};

// Used in both processes, so the two texts can be compared directly. The tag is not needed, since
// the sections are found by name in the work part. A missing section makes FindObject throw.
std::string describe_sections(tag_t)
{
    std::string out;
    for (const char* name : {"BOX", "ONE"}) {
        // Passing an existing section fills the builder with that section's values. It is
        // destroyed without a Commit, as it serves for reading alone.
        Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject(name));
        out += std::string(name) + ": " + shape_of(b) + "\n";
        b->Destroy();
    }
    return out;
}

// Supplies the other process's half of ABoxKeepsItsPlanesAndCapSavedAndReopened: that test names
// this suite, and the text described here is what it compares.
TEST_F(Nx_Section_Builder_Values_Child, DescribeTheSections)
{
    nx_test::describe_in_child("Nx_Section_Builder_Values_Test", describe_sections);
}

TEST_F(Nx_Section_Builder_Values_Test, ABoxKeepsItsPlanesAndCapSavedAndReopened)
{
    const tag_t part = new_part("box.prt");
    make_box_section(NULL_TAG);
    // Apart from its name and normal this section keeps the defaults, which is why it must add no
    // shape record to the file.
    Builder* one = sections()->CreateLightweightSectionBuilder(nullptr);
    one->SetViewName("ONE");
    one->SetNormal({0, 0, 1});
    one->Commit();
    one->Destroy();
    const std::string expected = std::string("BOX: ") + box_shape +
                                 "\nONE: type 0 clip 0 cap 0 (0,0,0) | 0,0,0 n 0,0,1 t 0\n";
    // Compared once before saving, so a value lost by Commit can be told from one lost by the
    // file.
    EXPECT_EQ(describe_sections(part), expected);
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string text = quillon_test::read_all(path("box.prt"));
    EXPECT_NE(text.find("lwsection_shape of=@"), std::string::npos);
    // The first and last occurrence are at the same place only if there is one record. The check
    // above is needed too, because with no record at all both searches would give npos and be
    // equal.
    EXPECT_EQ(text.find("lwsection_shape"), text.rfind("lwsection_shape"))
        << "a new section's values are not written";
    // The part is closed here before the other process opens the file.
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("Nx_Section_Builder_Values_Child", path("box.prt"),
                                         path("child.txt")),
              expected);
}

TEST_F(Nx_Section_Builder_Values_Test, DamagedShapeRecordsRefuseTheFile)
{
    // objects=3 counts the records with an id of their own: the model view, the section and the
    // point. Name and shape records point at another object with "of" and are not counted, so a
    // shape record can be appended without changing the header.
    const std::string head = "QPRT version=1\npart file_id=\"s\" units=1 tolerance=0.01 "
                             "modified=0 next_id=20 objects=3\n"
                             "modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1\n"
                             "name of=@1 text=\"CUT\"\n"
                             "lwsection id=2 view=@1 origin=0,0,0 normal=0,0,1 bodies=\n"
                             "name of=@2 text=\"CUT\"\n"
                             "point id=3 at=0,0,0\n";
    // The shape record holds three thicknesses but only two origins and two normals, those of axes
    // 2 and 3. The first plane comes from the lwsection record, so the expected text shows 0,0,1
    // for it, then 0,1,0 and 0,0,1 from here.
    const std::string good = "lwsection_shape of=@2 type=2 clip=0 cap=1 cap_colour=1,0,0 "
                             "thickness=1,2,3 origins=0,0,0,0,0,0 normals=0,1,0,0,0,1";
    tag_t part = NULL_TAG;
    std::string message;
    const std::string good_text = head + good + "\n";
    // The undamaged text is loaded first, which shows that the refusals further down come from the
    // changed record and not from the shared head.
    ASSERT_EQ(nx_load_part_text(good_text.data(), good_text.size(), "good.prt", &part, &message), 0)
        << message;
    Builder* b = sections()->CreateLightweightSectionBuilder(sections()->FindObject("CUT"));
    EXPECT_EQ(shape_of(b), "type 2 clip 0 cap 1 (1,0,0) | 0,0,0 n 0,0,1 t 1 | 0,0,0 n 0,1,0 t 2 "
                           "| 0,0,0 n 0,0,1 t 3");
    b->Destroy();
    UF_PART_close_all();
    // The fuzz seeds: the good one loads, the damaged one is refused.
    const std::string seeds = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    for (const auto& [file, code] :
         {std::pair<const char*, int>{"section_shapes.prt", 0},
          std::pair<const char*, int>{"section_shapes_bad_cap.prt", NX_status_file_damaged}}) {
        const std::string text = quillon_test::read_all(seeds + file);
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), file, &part, &message), code)
            << file << ": " << message;
        UF_PART_close_all();
    }
    const std::string rules = "the section's shape values break their rules";
    // Each record spoils one thing. A value that can be read but is out of range gives the shared
    // rules message, such as type 3 or a box with no third normal. One that cannot be read as its
    // field, such as nan or two thicknesses instead of three, is reported by the field's name. In
    // the last two, @3 is the point and @9 is an id that no record has.
    const struct {
        std::string record;
        std::string reason;
    } cases[] = {
        {"lwsection_shape of=@2 type=3 clip=0 cap=0 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=0 clip=2 cap=0 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=0 clip=0 cap=2 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=0 clip=0 cap=1 cap_colour=0,1.5,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=1 clip=0 cap=1 cap_colour=0,0,0 thickness=-1,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=2 clip=0 cap=1 cap_colour=0,0,0 thickness=1,1,1 "
         "origins=0,0,0,0,0,0 normals=0,1,0,0,0,0",
         rules},
        {"lwsection_shape of=@2 type=0 clip=0 cap=0 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=nan,0,0,0,0,0 normals=0,0,0,0,0,0",
         "\"origins\""},
        {"lwsection_shape of=@2 type=0 clip=0 cap=0 cap_colour=0,0,0 thickness=0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         "\"thickness\""},
        {good + "\n" + good, "a second lwsection_shape of the section"},
        {"lwsection_shape of=@3 type=0 clip=0 cap=0 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         "@3 names no lightweight section"},
        {"lwsection_shape of=@9 type=0 clip=0 cap=0 cap_colour=0,0,0 thickness=0,0,0 "
         "origins=0,0,0,0,0,0 normals=0,0,0,0,0,0",
         "@9 names no object"},
    };
    for (const auto& k : cases) {
        const std::string text = head + k.record + "\n";
        // Starts as something other than NULL_TAG, so the check below proves that a refused load
        // resets it.
        part = 7;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
    }
}

// A curve's type and its points at both limits, through the evaluator.
struct Evaluated {
    // The object type as UF_OBJ_ask_type_and_subtype gives it, which tells a line, a circle and a
    // spline apart.
    int type = 0;
    double start[3] = {}, end[3] = {};
};
// The evaluator has to be initialized before its limits are asked, and the limits are needed
// before a point can be. For a line the two points give its length; for a closed curve they
// coincide and say nothing about it.
Evaluated evaluated(tag_t curve)
{
    Evaluated e;
    int subtype = 0;
    EXPECT_EQ(UF_OBJ_ask_type_and_subtype(curve, &e.type, &subtype), 0);
    UF_EVAL_p_t ev = nullptr;
    double limits[2] = {};
    EXPECT_EQ(UF_EVAL_initialize(curve, &ev), 0);
    EXPECT_EQ(UF_EVAL_ask_limits(ev, limits), 0);
    // No derivatives are asked for, hence the 0 and the null array.
    EXPECT_EQ(UF_EVAL_evaluate(ev, 0, limits[0], e.start, nullptr), 0);
    EXPECT_EQ(UF_EVAL_evaluate(ev, 0, limits[1], e.end, nullptr), 0);
    // Reached even after a failed check, because EXPECT does not leave the function.
    UF_EVAL_free(ev);
    return e;
}

double distance(const double a[3], const double b[3])
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// This is no plain getter: each call has the builder make new curve objects. A null entry becomes
// tag 0, so it still counts in the size and fails the caller's checks instead of being
// dereferenced here.
std::vector<tag_t> curves_of(Builder* b)
{
    std::vector<tag_t> tags;
    for (NXOpen::NXObject* o : b->GetSectionCurves()) tags.push_back(o == nullptr ? 0 : o->Tag());
    return tags;
}

// The builder is not committed, since the curves are worked out from the values it holds at the
// moment. The caller has to destroy it.
Builder* one_plane(tag_t body, NXOpen::Point3d origin, NXOpen::Vector3d normal)
{
    Builder* b = sections()->CreateLightweightSectionBuilder(nullptr);
    b->SetOrigin(origin);
    b->SetNormal(normal);
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(body));
    return b;
}

// Starting from NULL_TAG, each call replaces the tag with the next object's until NULL_TAG comes
// back. An error code ends the loop too, and so looks like the end of the list.
int cycled(tag_t part, int type)
{
    int n = 0;
    tag_t o = NULL_TAG;
    while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) ++n;
    return n;
}

TEST_F(Nx_Section_Builder_Values_Test, ACubeCutAtItsMiddleGivesFourLinesOf100)
{
    const tag_t part = new_part("curves.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    NXOpen::Session* s = NXOpen::Session::GetSession();
    // Set after the block and before the first curves, so that going back to it removes the curves
    // and leaves the block.
    const NXOpen::Session::UndoMarkId mark =
        s->SetUndoMark(NXOpen::Session::MarkVisibilityVisible, "Start");
    // A normal of length 2 has to give the same cut as a unit one: the curves still lie at z 50.
    Builder* b = one_plane(cube, {0, 0, 50}, {0, 0, 2});
    const std::vector<tag_t> curves = curves_of(b);
    // ASSERT, because the first tag is used by index further down.
    ASSERT_EQ(curves.size(), 4u);
    double perimeter = 0;
    for (tag_t c : curves) {
        const Evaluated e = evaluated(c);
        EXPECT_EQ(e.type, UF_line_type);
        EXPECT_NEAR(distance(e.start, e.end), 100, 1e-9);
        EXPECT_NEAR(e.start[2], 50, 1e-9);
        perimeter += distance(e.start, e.end);
        // Although cycling does not find these curves, the ordinary calls for display properties
        // and line data must accept their tags.
        UF_OBJ_disp_props_t props;
        EXPECT_EQ(UF_OBJ_ask_display_properties(c, &props), 0);
        UF_CURVE_line_s line;
        EXPECT_EQ(UF_CURVE_ask_line_data(c, &line), 0);
    }
    EXPECT_NEAR(perimeter, 400, 1e-9);
    // Made anew on each call; never among the part's objects, never saved.
    const std::vector<tag_t> again = curves_of(b);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_NE(again[0], curves[0]);
    EXPECT_EQ(cycled(part, UF_line_type), 0);
    ASSERT_EQ(UF_PART_save(), 0);
    // The leading newline limits the search to records that begin with the word, so the same
    // letters inside another record do not count.
    EXPECT_EQ(quillon_test::read_all(path("curves.prt")).find("\nline "), std::string::npos);
    // A plane that misses gives none.
    b->SetOrigin({0, 0, 150});
    EXPECT_TRUE(curves_of(b).empty());
    b->Destroy();
    s->UndoToMark(mark, "Start");
    // The tag from the first call must no longer name an object, so a caller cannot keep curves
    // across an undo.
    int type = 0, subtype = 0;
    EXPECT_NE(UF_OBJ_ask_type_and_subtype(curves[0], &type, &subtype), 0) << "undone";
}

TEST_F(Nx_Section_Builder_Values_Test, ACylinderGivesACircleAcrossItsAxisAndASplineAtASlant)
{
    new_part("round.prt");
    const tag_t body = cylinder();
    Builder* b = one_plane(body, {0, 0, 25}, {0, 0, 1});
    std::vector<tag_t> curves = curves_of(b);
    ASSERT_EQ(curves.size(), 1u);
    Evaluated e = evaluated(curves[0]);
    ASSERT_EQ(e.type, UF_circle_type);
    UF_CURVE_arc_s arc;
    ASSERT_EQ(UF_CURVE_ask_arc_data(curves[0], &arc), 0);
    EXPECT_NEAR(arc.radius, 10, 1e-9);
    // The ends of a whole circle coincide, so the angle it spans is what tells it from an arc of
    // no length.
    EXPECT_NEAR(arc.end_angle - arc.start_angle, 2 * std::numbers::pi, 1e-9) << "a whole circle";
    EXPECT_NEAR(distance(e.start, e.end), 0, 1e-9);
    EXPECT_NEAR(std::hypot(e.start[0], e.start[1]), 10, 1e-9);
    EXPECT_NEAR(e.start[2], 25, 1e-9);
    // Three rows of three values, the last row being the z axis of the arc's matrix. rows[8] is
    // that axis's z component, and its absolute value is taken because the axis may point either
    // way along the cut's normal.
    double rows[9];
    ASSERT_EQ(UF_CSYS_ask_matrix_values(arc.matrix_tag, rows), 0);
    EXPECT_NEAR(std::fabs(rows[8]), 1, 1e-12) << "the arc's plane is the cut";
    // Along the axis: two lines of 50 and the two end faces' lines of 20.
    b->SetNormal({1, 0, 0});
    b->SetOrigin({0, 0, 0});
    curves = curves_of(b);
    ASSERT_EQ(curves.size(), 4u);
    double lengths = 0;
    for (tag_t c : curves) {
        e = evaluated(c);
        EXPECT_EQ(e.type, UF_line_type);
        lengths += distance(e.start, e.end);
    }
    // 50 + 50 + 20 + 20. Just the sum is checked, not which line has which length.
    EXPECT_NEAR(lengths, 140, 1e-9);
    // At a slant the cut is an ellipse, given as a spline lying on the plane and the cylinder.
    b->SetOrigin({0, 0, 25});
    // The plane is x + z = 25. On a radius of 10 the cut's height runs from 15 to 35, clear of the
    // end faces at 0 and 50, so it stays one closed curve.
    b->SetNormal({1, 0, 1});
    curves = curves_of(b);
    ASSERT_EQ(curves.size(), 1u);
    e = evaluated(curves[0]);
    EXPECT_EQ(e.type, UF_spline_type);
    UF_EVAL_p_t ev = nullptr;
    double limits[2];
    ASSERT_EQ(UF_EVAL_initialize(curves[0], &ev), 0);
    ASSERT_EQ(UF_EVAL_ask_limits(ev, limits), 0);
    // Nine points, at every eighth of the parameter range. The first check puts x and z into the
    // plane's equation, the second measures the distance from the axis. The tolerance is 1e-5
    // here, against 1e-9 for lines and arcs.
    for (int k = 0; k <= 8; ++k) {
        double p[3];
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, limits[0] + (limits[1] - limits[0]) * k / 8, p, nullptr),
                  0);
        EXPECT_NEAR(p[0] + p[2] - 25, 0, 1e-5) << k;
        EXPECT_NEAR(std::hypot(p[0], p[1]), 10, 1e-5) << k;
    }
    UF_EVAL_free(ev);
    b->Destroy();
}

TEST_F(Nx_Section_Builder_Values_Test, ACylinderCutFlatGivesAnArcOf240DegreesAndItsChord)
{
    new_part("flat.prt");
    const tag_t body = cylinder();
    // Everything at x above 5 taken away: the section at z 25 is the arc from 60 to 300
    // degrees and the chord at x 5, 2 sqrt(100 - 25) long.
    const tag_t cut = block(5, -20, -10, "30", "40", "70");
    int count = 0;
    tag_t* left = nullptr;
    ASSERT_EQ(UF_MODL_subtract_bodies(body, cut, &count, &left), 0);
    ASSERT_EQ(count, 1);
    // The remaining body is taken from the returned list, which UF allocated and which is freed
    // once the tag has been copied.
    const tag_t flat = left[0];
    UF_free(left);
    Builder* b = one_plane(flat, {0, 0, 25}, {0, 0, 1});
    const std::vector<tag_t> curves = curves_of(b);
    // The curves are used after this, so they must outlive the builder that made them.
    b->Destroy();
    ASSERT_EQ(curves.size(), 2u);
    int arcs = 0, lines = 0;
    for (tag_t c : curves) {
        const Evaluated e = evaluated(c);
        // The order of the two curves is not relied on: each is sorted by its type, and the counts
        // at the end demand one of each.
        if (e.type == UF_line_type) {
            ++lines;
            EXPECT_NEAR(distance(e.start, e.end), 2 * std::sqrt(75.0), 1e-9);
            EXPECT_NEAR(e.start[0], 5, 1e-9);
            continue;
        }
        ASSERT_EQ(e.type, UF_circle_type);
        ++arcs;
        UF_CURVE_arc_s arc;
        ASSERT_EQ(UF_CURVE_ask_arc_data(c, &arc), 0);
        EXPECT_NEAR(arc.radius, 10, 1e-9);
        EXPECT_NEAR(arc.end_angle - arc.start_angle, 4 * std::numbers::pi / 3, 1e-9);
        // Its ends on the chord, and its middle point opposite the cut, at x = -10.
        EXPECT_NEAR(e.start[0], 5, 1e-9);
        EXPECT_NEAR(e.end[0], 5, 1e-9);
        UF_EVAL_p_t ev = nullptr;
        double limits[2], middle[3];
        ASSERT_EQ(UF_EVAL_initialize(c, &ev), 0);
        ASSERT_EQ(UF_EVAL_ask_limits(ev, limits), 0);
        // Halfway from 60 to 300 degrees is 180, so x is 10 times -1. The short arc over the same
        // chord would have its middle at x = 10, which is how this point tells the two apart.
        ASSERT_EQ(UF_EVAL_evaluate(ev, 0, (limits[0] + limits[1]) / 2, middle, nullptr), 0);
        UF_EVAL_free(ev);
        EXPECT_NEAR(middle[0], -10, 1e-9);
        EXPECT_NEAR(middle[2], 25, 1e-9);
    }
    EXPECT_EQ(arcs, 1);
    EXPECT_EQ(lines, 1);
}

TEST_F(Nx_Section_Builder_Values_Test, TheBoxAndCurvesOfTheObjectsAndTheirRefusals)
{
    new_part("box.prt");
    const tag_t cube = block(0, 0, 0, "100", "100", "100");
    // Spans x 200 to 210, y -10 to 0 and z 5 to 15. The joint box therefore takes its low y and
    // high x from this block and its other limits from the cube, with z 0 shared by no other body.
    const tag_t small = block(200, -10, 5, "10", "10", "10");
    Builder* b = one_plane(cube, {0, 0, 50}, {0, 0, 1});
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(small));
    NXOpen::Point3d low, high;
    b->GetBoundingBox(&low, &high);
    EXPECT_NEAR(low.X, 0, 1e-9);
    EXPECT_NEAR(low.Y, -10, 1e-9);
    EXPECT_NEAR(low.Z, 0, 1e-9);
    EXPECT_NEAR(high.X, 210, 1e-9);
    EXPECT_NEAR(high.Y, 100, 1e-9);
    EXPECT_NEAR(high.Z, 100, 1e-9);
    EXPECT_EQ(curves_of(b).size(), 4u) << "the plane at 50 misses the small block";
    EXPECT_EQ(code_of([&] { b->GetBoundingBox(nullptr, &high); }), NX_status_null_argument);
    b->ObjectsToSection()->Clear();
    b->GetBoundingBox(&low, &high);
    EXPECT_GT(low.X, high.X) << "no bodies: min above max";
    EXPECT_TRUE(curves_of(b).empty());
    // Add accepts a point; the refusal comes only when the curves are asked for. The list is
    // cleared afterwards so that the next refusal has a single cause.
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(point(1, 2, 3)));
    EXPECT_EQ(code_of([&] { b->GetSectionCurves(); }), NX_status_wrong_type) << "a point";
    b->ObjectsToSection()->Clear();
    b->ObjectsToSection()->Add(as<NXOpen::NXObject>(cube));
    b->SetNormal({0, 0, 0});
    EXPECT_EQ(code_of([&] { b->GetSectionCurves(); }), NX_status_bad_value) << "no normal";
    b->SetNormal({0, 0, 1});
    ASSERT_EQ(nx_inject_faults("NXOpen::Annotations::LightweightSectionBuilder::"
                               "GetSectionCurves=ifail:947002@1"),
              0);
    EXPECT_EQ(code_of([&] { b->GetSectionCurves(); }), 947002);
    nx_clear_faults();
    // The same builder works again after three kinds of failure, so a refused call must leave its
    // values and objects intact.
    EXPECT_EQ(curves_of(b).size(), 4u);
    b->Destroy();
}

} // namespace
