// Feature primitive records: creators by mode, copies, frees, and the move of a primitive by a
// transform.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "gco/store/records.h"
#include "gco/store/sketches.h"
#include "gco/store/memory/store_memory.h"
#include "store_ops/transforms/psol_transform.h"
#include "geometry/curves/curve_transforms.h"
#include "tests/support/geometry/surface_kernel_fixtures.h"

namespace {

using surface_test::Log_Capture;

// Runs fn with gtest's stdout capture switched on and returns what was printed. gtest allows one
// stdout capture at a time, so fn must not call out_of itself.
std::string out_of(const std::function<void()>& fn)
{
    testing::internal::CaptureStdout();
    fn();
    return testing::internal::GetCapturedStdout();
}

// Builds the exact text expected from an error report. The code indexes texts directly, so it must
// lie in 0 to 7, and the empty strings keep position equal to code. For example, gco_err(7,
// "create_prot") gives a blank line start, "%GCO_ERR% 7 in Function [create_prot]", then " [NULL
// POINTER]" on a line of its own.
std::string gco_err(int code, const char* routine)
{
    static const char* const texts[] = {"",
                                        "BAD OBJECT TYPE",
                                        "BAD ARGUMENT SENT TO CREATELIB",
                                        "",
                                        "",
                                        "",
                                        "MALLOC / REALLOC RETURNED A NULL POINTER",
                                        "NULL POINTER"};
    return std::string("\n%GCO_ERR% ") + std::to_string(code) + " in Function [" + routine +
           "]\n [" + texts[code] + "]\n";
}

// Value initialisation leaves the counts at 0 and the id arrays null, so a test sets just the
// fields it is about.
GCO_Feature_Info empty_info()
{
    return GCO_Feature_Info{};
}

const Vec3 kOrigin{0, 0, 0};
const Vec3 kZ{0, 0, 1};
// The braces hold the origin, then the x axis, then the y axis; the normal follows as x cross y,
// here +z.
const Plane_Frame kXY{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};

// The given radius lands in radius2, while radius1 is fixed at 0 with the text "0.0"; the
// transform tests rely on that text. The local fi may go out of scope because the creator copies
// it. The caller owns the psol, and free_psol releases the prot with it.
GCO_Psol* cylinder_psol(const Vec3& p1, const Vec3& p2, Feature_Value radius, Feature_Value height)
{
    GCO_Feature_Info fi = empty_info();
    GCO_Psol* p = create_psol(2600, PSOL_CYLINDER);
    p->prim.prot = create_prot(2600, &fi, &p1, &p2, {0.0, "0.0"}, radius, height);
    return p;
}

// The default tolerance absorbs rounding. With tol 0 the components must match exactly, and a
// not-a-number component fails at any tolerance.
void expect_vec(const Vec3& v, double x, double y, double z, double tol = 1e-12)
{
    EXPECT_NEAR(v.x, x, tol);
    EXPECT_NEAR(v.y, y, tol);
    EXPECT_NEAR(v.z, z, tol);
}

// Puts the 3x3 part in the first three rows and the translation in the fourth, so points act as
// row vectors: p' = p * R + t. Writing the translation into a column instead would break the
// expected positions in the transform tests.
Transform4x3 transform_of(const Mat3& r, const Vec3& t)
{
    Transform4x3 m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) m.m[i][j] = r.m[i][j];
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}

// Equal entries give a uniform scale; a single negative entry gives a mirror, whose determinant is
// below zero.
Mat3 diagonal(double a, double b, double c)
{
    return Mat3{{{a, 0, 0}, {0, b, 0}, {0, 0, c}}};
}

} // namespace

TEST(FeatureRecords, EmptyPsolCopiesWithoutPrimitiveAndAMessage)
{
    // Mode 0 asks for the default record: type 0 and no primitive attached.
    GCO_Psol* p = create_psol(0);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->record_type, GCO_PSOL);
    EXPECT_EQ(p->prim_type, 0);
    EXPECT_EQ(p->prim.record, nullptr);
    GCO_Psol* copy = nullptr;
    // The message is a plain line rather than the gco_err format, and it does not stop the copy:
    // the caller still gets a psol that it must free.
    EXPECT_EQ(out_of([&] { copy = copy_psol(&p); }), "ERROR: Primitive not set\n");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->prim_type, 0);
    EXPECT_EQ(copy->prim.record, nullptr);
    free_psol(&copy);
    // A type outside the list keeps its number and gets no primitive.
    p->prim_type = 40;
    EXPECT_EQ(out_of([&] { copy = copy_psol(&p); }), "ERROR: Primitive not set\n");
    EXPECT_EQ(copy->prim_type, 40);
    free_psol(&copy);
    // Frees take the address of the pointer so that they can also set the caller's pointer to
    // null.
    free_psol(&p);
    EXPECT_EQ(p, nullptr);
    // Here the address itself is null, which is reported as an error with code 1, unlike a psol
    // that merely has no primitive.
    EXPECT_EQ(out_of([&] { copy = copy_psol(nullptr); }), gco_err(1, "copy_psol"));
}

// Runs a table of creators through modes that do not fill a record. Modes 0 and -1 are silent and
// 7 and 2601 report code 2, but in all four cases a default record comes back that has to be
// freed.
TEST(FeatureRecords, UnknownModeReportsUnderTheCreatorsNameAndGivesDefaults)
{
    // The creators return different types, so a row passes its record around as void* and casts it
    // back in check and drop. The drop functions need a local typed pointer because the frees take
    // its address.
    struct Case {
        const char* routine;
        std::function<void*(int)> make;
        std::function<void(void*)> check;
        std::function<void(void*)> drop;
    };
    const Case cases[] = {
        {"create_prmd", [](int m) -> void* { return create_prmd(m); }, [](void*) {},
         [](void* r) {
             GCO_Pprmd* t = static_cast<GCO_Pprmd*>(r);
             free_pprmd(&t);
         }},
        {"create_prot", [](int m) -> void* { return create_prot(m); },
         [](void* r) {
             GCO_Prot* t = static_cast<GCO_Prot*>(r);
             // The default point2 lies one unit up z, which agrees with the default height of 1.
             expect_vec(t->point2, 0, 0, 1);
             EXPECT_EQ(t->radius1, 1.0);
             EXPECT_EQ(t->height, 1.0);
             EXPECT_EQ(t->feature_info, nullptr);
         },
         [](void* r) {
             GCO_Prot* t = static_cast<GCO_Prot*>(r);
             free_prot(&t);
         }},
        {"create_ppipd", [](int m) -> void* { return create_ppipd(m); },
         [](void* r) {
             GCO_Ppipd* t = static_cast<GCO_Ppipd*>(r);
             expect_vec(t->y_dir, 0, 1, 0);
             EXPECT_EQ(t->lengths[2], 1.0);
         },
         [](void* r) {
             GCO_Ppipd* t = static_cast<GCO_Ppipd*>(r);
             free_ppipd(&t);
         }},
        {"create_plswp", [](int m) -> void* { return create_plswp(m); },
         [](void* r) { EXPECT_EQ(static_cast<GCO_Plswp*>(r)->parallel_limits, 1); },
         [](void* r) {
             GCO_Plswp* t = static_cast<GCO_Plswp*>(r);
             free_plswp(&t);
         }},
        {"create_pproj", [](int m) -> void* { return create_pproj(m); },
         [](void* r) {
             GCO_Pproj* t = static_cast<GCO_Pproj*>(r);
             expect_vec(t->proj_dir, 0, 0, 1);
             expect_vec(t->proj_plane.y_axis, 0, 1, 0);
         },
         [](void* r) {
             GCO_Pproj* t = static_cast<GCO_Pproj*>(r);
             free_pproj(&t);
         }},
        {"create_cont_def", [](int m) -> void* { return create_cont_def(m); }, [](void*) {},
         [](void* r) {
             GCO_Cont_Def* t = static_cast<GCO_Cont_Def*>(r);
             free_cont_def(&t);
         }},
        {"create_csol", [](int m) -> void* { return create_csol(m); },
         [](void* r) { EXPECT_EQ(static_cast<GCO_Csol*>(r)->record_type, GCO_CSOL); },
         [](void* r) {
             GCO_Csol* t = static_cast<GCO_Csol*>(r);
             free_csol(&t);
         }},
        {"create_sketch", [](int m) -> void* { return create_sketch(m); },
         [](void* r) {
             // The nine numbers follow the order origin, x axis, y axis: 0,0,0, 1,0,0, 0,1,0. The
             // ones therefore sit at index 3 and index 7, the same frame as kXY.
             const double* c = static_cast<GCO_Sketch*>(r)->cpln;
             EXPECT_EQ(c[3], 1.0);
             EXPECT_EQ(c[7], 1.0);
             EXPECT_EQ(c[0] + c[1] + c[2] + c[4] + c[5] + c[6] + c[8], 0.0);
         },
         [](void* r) {
             GCO_Sketch* t = static_cast<GCO_Sketch*>(r);
             free_sketch(&t);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.routine);
        // 2601 is next to the filling mode 2600, so it shows that the mode is matched exactly and
        // not as a range.
        for (int mode : {0, -1, 7, 2601}) {
            void* r = nullptr;
            std::string said = out_of([&] { r = c.make(mode); });
            EXPECT_EQ(said, mode == 0 || mode == -1 ? "" : gco_err(2, c.routine)) << mode;
            // An assertion rather than an expectation, because check dereferences the record.
            ASSERT_NE(r, nullptr);
            c.check(r);
            c.drop(r);
        }
    }
}

TEST(FeatureRecords, FillingModeIsReadAsSixteenBits)
{
    GCO_Feature_Info fi = empty_info();
    // 2600 + 65536 is 68136, whose low sixteen bits are 2600 again, so the creator fills the
    // record. Comparing the full int would give a default record, with ref_id 0 and no feature
    // information.
    GCO_Pclos* r = create_pclos(2600 + 65536, &fi, 12);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->ref_id, 12);
    EXPECT_NE(r->feature_info, nullptr);
    free_pclos(&r);
}

// A required pointer left null in a filling mode must give a null result and one report, unlike an
// unknown mode, which gives a default record.
TEST(FeatureRecords, MissingRequiredInputIsCode7AndNothingIsKept)
{
    GCO_Feature_Info fi = empty_info();
    const int32_t ids[2] = {4, 5};
    // said_by names the routine that reports, which need not be the one called: incomplete feature
    // information passed to create_prot is reported by create_feature_info, with no second report
    // from create_prot.
    struct Case {
        const char* said_by;
        std::function<void*()> make;
    } cases[] = {
        {"create_prot", [] { return (void*)create_prot(2600, nullptr, &kOrigin, &kZ); }},
        {"create_prot",
         [&] {
             // Feature information and the first point are present, so the missing second point
             // alone has to stop the creation.
             return (void*)create_prot(2600, &fi, &kOrigin, nullptr, {1, "1"}, {1, "1"}, {1, "1"});
         }},
        {"create_prot",
         [&] {
             // A value counts as given only together with its text: radius2 has the number 1 but a
             // null text, and that is enough to fail.
             return (void*)create_prot(2600, &fi, &kOrigin, &kZ, {1, "1"}, {1, nullptr}, {1, "1"});
         }},
        {"create_prmd", [&] { return (void*)create_prmd(2600, &fi, 3, nullptr, &kZ, &kXY); }},
        {"create_ppipe",
         [&] {
             return (void*)create_ppipe(2600, &fi, 2, ids, {1, "1"}, {0, nullptr}, 0.01);
         }},
        {"create_feature_info",
         [&] {
             GCO_Feature_Info holes = empty_info();
             // A count above zero makes both face arrays required. The cast merely fits the
             // constant ids to the field's type.
             holes.num_faces = 2;
             holes.face_ids = const_cast<int32_t*>(ids); // but no face flags
             return (void*)create_prot(2600, &holes, &kOrigin, &kZ, {1, "1"}, {1, "1"}, {1, "1"});
         }},
        {"create_cont_def", [] { return (void*)create_cont_def(2600, 0, nullptr, nullptr); }},
        {"create_cont_dom",
         [&] {
             const double v[2] = {0, 0};
             return (void*)create_cont_dom(2600, 2, ids, v, nullptr);
         }},
        {"create_expression", [] { return (void*)create_expression(3600, 0, nullptr, 1.0); }},
        {"create_constraint_geometry",
         [] { return (void*)create_constraint_geometry(3500, 3, 0, 0, 0, nullptr, 0.0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.said_by);
        // Starts as a non-null address so that the null check below proves the creator's answer.
        // The address is never dereferenced or freed through r.
        void* r = &fi;
        EXPECT_EQ(out_of([&] { r = c.make(); }), gco_err(7, c.said_by));
        EXPECT_EQ(r, nullptr); // and the leak check sees that nothing made is left
    }
}

TEST(FeatureRecords, CreatorsCopyTheirInputsAndNormaliseDirections)
{
    int32_t faces[2] = {40, 41}, flags[2] = {0, 1}, edges[1] = {24};
    GCO_Feature_Info fi = empty_info();
    fi.num_faces = 2;
    fi.face_ids = faces;
    fi.face_flags = flags;
    fi.num_edges = 0;
    fi.edge_ids = edges; // count 0: not copied
    fi.x_dir = Vec3{0, 0, 1};
    GCO_Cont_Def* contour = build_cont_def(0, nullptr, nullptr, 1, &kXY);
    // The axis has length 5, so normalising gives (0, 3/5, 4/5) = (0, 0.6, 0.8). The zero vector
    // has no length to divide by and is used for the sweep direction further down.
    const Vec3 axis{0, 3, 4}, zero{0, 0, 0};
    GCO_Prswp* vase = create_prswp(2600, &fi, contour, &kOrigin, &axis, {0, "0"}, {6, "360"},
                                   {0, "0.0"}, {0, "0.0"});
    ASSERT_NE(vase, nullptr);
    expect_vec(vase->axis_dir, 0, 0.6, 0.8);
    faces[0] = 99; // the record holds its own copies
    EXPECT_EQ(vase->feature_info->face_ids[0], 40);
    EXPECT_EQ(vase->feature_info->face_flags[1], 1);
    EXPECT_EQ(vase->feature_info->edge_ids, nullptr);
    EXPECT_STREQ(vase->end_angle_exp, "360");
    // A different address with equal content shows a deep copy. The caller's contour stays the
    // caller's and is freed separately at the end, after serving two creators.
    EXPECT_NE(vase->contour, contour);
    EXPECT_TRUE(cont_def_equal(vase->contour, contour));
    // A zero sweep direction stays zero instead of becoming not-a-number.
    const Plswp_Limits limits{1, {0, "0"}, {5, "5"}, &kXY, &kXY};
    GCO_Plswp* prism =
        create_plswp(2600, &fi, contour, &zero, &limits, {0, "0"}, {0, "0"}, {0, "0"}, 0);
    ASSERT_NE(prism, nullptr);
    // Tolerance 0 asks for exact zeros, and a division by the zero length would fail here because
    // not-a-number is near nothing.
    expect_vec(prism->direction, 0, 0, 0, 0);
    free_plswp(&prism);
    free_prswp(&vase);
    free_cont_def(&contour);
}

TEST(FeatureRecords, ThickTakesOneOffsetPerFaceOfItsFeatureInformation)
{
    int32_t faces[3] = {25, 26, 27}, flags[3] = {0, 0, 0};
    const double offsets[3] = {1, 2, 3};
    const char* texts[3] = {"a=1", "b=2", "c=3"};
    GCO_Feature_Info fi = empty_info();
    fi.num_faces = 3;
    fi.face_ids = faces;
    fi.face_flags = flags;
    // No count is passed for the offsets: the creator takes it from num_faces, so both arrays must
    // hold at least that many entries, here three.
    GCO_Pthck* t = create_pthck(2600, &fi, offsets, texts);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->offsets[2], 3.0);
    EXPECT_STREQ(t->offsets_exp[2], "c=3");
    EXPECT_EQ(pthck_offset_count(t), 3u);
    free_pthck(&t);
    GCO_Feature_Info none = empty_info();
    // With num_faces 0 the arrays passed in are ignored, and the record keeps null pointers
    // instead of empty arrays.
    t = create_pthck(2600, &none, offsets, texts);
    EXPECT_EQ(t->offsets, nullptr);
    EXPECT_EQ(t->offsets_exp, nullptr);
    // Without offsets a thick copies as the empty record.
    GCO_Pthck* c = copy_pthck(&t);
    // The source does carry feature information, so null here shows that the copier drops it along
    // with the missing offsets.
    EXPECT_EQ(c->feature_info, nullptr);
    free_pthck(&c);
    free_pthck(&t);
}

// Separates two situations for the copiers: no record at all is an error with code 1, while a
// record that lacks its main content copies quietly to a default one.
TEST(FeatureRecords, KindCopiesOfMissingOrEmptyRecords)
{
    GCO_Prot* none = nullptr;
    GCO_Prot* copy = nullptr;
    // The address is valid but the pointer stored there is null; it is reported with the same code
    // as the null address given to copy_psol above.
    EXPECT_EQ(out_of([&] { copy = copy_prot(&none); }), gco_err(1, "copy_prot"));
    EXPECT_EQ(copy, nullptr);
    // A vase without a contour copies as the empty record of mode 0, without error.
    GCO_Feature_Info fi = empty_info();
    // Built by hand, because mode 0 leaves the contour out while the fields set next give the
    // copier something to lose. free_prswp later releases the attached feature information too.
    GCO_Prswp* vase = create_prswp(0);
    vase->feature_info = create_feature_info(2600, &fi);
    vase->axis_point = Vec3{5, 5, 5};
    GCO_Prswp* vc = nullptr;
    EXPECT_EQ(out_of([&] { vc = copy_prswp(&vase); }), "");
    ASSERT_NE(vc, nullptr);
    EXPECT_EQ(vc->feature_info, nullptr);
    // The source has (5, 5, 5), so the zeros come from the defaults and not from the source.
    expect_vec(vc->axis_point, 0, 0, 0);
    free_prswp(&vc);
    free_prswp(&vase);
    GCO_Pprmd* pyramid = nullptr;
    EXPECT_EQ(out_of([&] { copy_pprmd(&pyramid); }), gco_err(1, "copy_pprmd"));
}

TEST(FeatureRecords, UserFeatureCopiesItsFeatureInformation)
{
    int32_t faces[1] = {25}, flags[1] = {0};
    GCO_Feature_Info fi = empty_info();
    fi.num_faces = 1;
    fi.face_ids = faces;
    fi.face_flags = flags;
    GCO_Puser* source = create_puser(2600, &fi, 7);
    GCO_Puser* copy = copy_puser(&source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->ref_id, 7);
    // Releasing the source's information before reading the copy proves that the two do not share
    // it. The source is then freed without its feature information, which free_puser has to
    // accept.
    free_feature_info(&source->feature_info);
    EXPECT_EQ(copy->feature_info->face_ids[0], 25);
    GCO_Puser* bad = nullptr;
    // Valid arguments do not help when the mode is wrong: the record comes back with null feature
    // information and ref_id 0 instead of 7.
    EXPECT_EQ(out_of([&] { bad = create_puser(2599, &fi, 7); }), gco_err(2, "create_puser"));
    EXPECT_EQ(bad->feature_info, nullptr);
    EXPECT_EQ(bad->ref_id, 0);
    free_puser(&bad);
    free_puser(&copy);
    free_puser(&source);
}

TEST(FeatureRecords, FreesOfVolumeAndOfPsolWithoutPrimitive)
{
    GCO_Psol* v = create_psol(2600, PSOL_VOLUME);
    // prim holds one member at a time, chosen by prim_type. For a volume it is a plain number, so
    // code that copies or frees a psol must look at the type before it treats prim as a pointer.
    v->prim.solid_id = 26;
    GCO_Psol* copy = copy_psol(&v);
    EXPECT_EQ(copy->prim.solid_id, 26);
    free_psol(&copy);
    free_psol(&v); // the id is no allocation
    GCO_Psol* empty_cylinder = create_psol(2600, PSOL_CYLINDER);
    // A known type with a null record copies without any message, whereas type 0 or 40 prints
    // "ERROR: Primitive not set".
    EXPECT_EQ(out_of([&] { copy = copy_psol(&empty_cylinder); }), "");
    EXPECT_EQ(copy->prim.record, nullptr);
    free_psol(&copy);
    free_psol(&empty_cylinder);
    // A null address is accepted here, so callers need no check before freeing.
    free_psol(nullptr);
}

TEST(FeatureRecords, PsolWhosePrimitiveCannotBeCopiedGivesNoCopy)
{
    GCO_Psol* p = cylinder_psol(kOrigin, kZ, {5, "p2=5"}, {40, "p3=40"});
    // Set to a non-null value first, so that the null result below must come from copy_psol.
    GCO_Psol* copy = p;
    std::string said = out_of([&] {
        // The psol, the prot and its feature information are made; the first text is not.
        gco_fail_allocations_after(3);
        copy = copy_psol(&p);
        gco_fail_allocations_after(-1);
    });
    EXPECT_EQ(copy, nullptr);
    // The inner copier reports first, then the outer one, both with code 1 and not with the
    // allocation code 6. The pieces already made have to be released on the way out, since the
    // caller receives nothing to free.
    EXPECT_EQ(said, gco_err(1, "copy_prot") + gco_err(1, "copy_psol"));
    free_psol(&p);
}

// Two separate word lists exist and they differ in content and in fallback: a type without a word
// gives an empty string in the report list and "unknown" in the dump list. The spellings are
// matched exactly, "parallelpiped" included.
TEST(FeatureRecords, ReportAndDumpWords)
{
    EXPECT_STREQ(psol_report_word(PSOL_BOX), "Ppiped");
    EXPECT_STREQ(psol_report_word(PSOL_ISOL), "Isol");
    EXPECT_STREQ(psol_report_word(PSOL_HOLE), "");
    EXPECT_STREQ(psol_dump_word(PSOL_BOX), "parallelpiped");
    EXPECT_STREQ(psol_dump_word(PSOL_PLANE), "unknown");
    EXPECT_STREQ(psol_dump_word(PSOL_ISOL), "fsol");
    EXPECT_STREQ(psol_dump_word(PSOL_VAR_FILLET), "variable fillet");
    EXPECT_STREQ(psol_dump_word(PSOL_THICK), "thick");
    EXPECT_STREQ(psol_dump_word(0), "unknown");
    EXPECT_STREQ(psol_dump_word(32), "unknown");
}

TEST(FeatureRecords, PointListRebaseAndTranslation)
{
    // Four numbers per pole: x, y, z and weight. The poles are (1, 2, 3) with weight 1 and (4, 6,
    // 8) with weight 2.
    const double pts[8] = {1, 2, 3, 1, 4, 6, 8, 2};
    const double knots[2] = {0, 1}, origin[3] = {10, 0, 0}, ext[2] = {0, 1};
    GCO_Pcurve* pc = create_pcurve(702, 1, 2, pts, knots, origin, 0, ext, 0, 1, 0, 0, 0);
    // Moves the first pole into the origin and subtracts it from the poles, so absolute positions
    // stay the same. The origin becomes (10+1, 0+2, 0+3) = (11, 2, 3), and the second pole (4-1,
    // 6-2, 8-3) = (3, 4, 5).
    rebase_point_list(pc);
    expect_vec(pc->origin, 11, 2, 3);
    EXPECT_EQ(pc->points[0] + pc->points[1] + pc->points[2], 0.0);
    EXPECT_EQ(pc->points[4], 3.0);
    EXPECT_EQ(pc->points[6], 5.0);
    EXPECT_EQ(pc->points[7], 2.0); // weights stay
    rebase_point_list(pc);         // already on its first pole: nothing changes
    expect_vec(pc->origin, 11, 2, 3);
    free_pcurve(&pc);
    Vec3 p[2] = {{1, 1, 1}, {2, 2, 2}};
    // Shifts the array in place and returns 0 on success: (2, 2, 2) plus (1, 0, -1) is (3, 2, 1).
    EXPECT_EQ(translate_point_array(p, 2, Vec3{1, 0, -1}), 0);
    expect_vec(p[1], 3, 2, 1);
}

// ---- transform_psol

TEST(FeaturePsolTransform, ScaleNearOneChangesNoValueOrText)
{
    GCO_Psol* p = cylinder_psol(Vec3{1, 0, 0}, Vec3{1, 0, 40}, {5, "p2=5"}, {40, "p3=40"});
    // Differs from 1 by 0.00005, which counts as no scaling for values: the height stays exactly
    // 40 instead of becoming 40.002, and the texts gain no factor.
    const double s = 1.00005;
    Mat3 U = diagonal(1, 1, 1);
    Transform4x3 M = transform_of(diagonal(s, s, s), Vec3{0, 0, 0});
    // The arguments must agree with each other: M carries rotation, scale and translation for
    // points, U the rotation or mirror without scale for directions, and s the scale for lengths.
    EXPECT_EQ(transform_psol(M, U, s, &p), 0);
    EXPECT_EQ(p->prim.prot->height, 40.0);
    EXPECT_STREQ(p->prim.prot->height_exp, "p3=40");
    EXPECT_STREQ(p->prim.prot->radius2_exp, "p2=5");
    expect_vec(p->prim.prot->point2, s, 0, 40 * s); // points still move
    free_psol(&p);
}

TEST(FeaturePsolTransform, ScaleTwoScalesCylinderValuesAndTexts)
{
    GCO_Psol* p = cylinder_psol(Vec3{1, 0, 0}, Vec3{1, 0, 40}, {5, "p2=5"}, {40, "p3=40"});
    // The helper leaves the location at its default, so a value is set here to show that the
    // feature information moves with the primitive.
    p->prim.prot->feature_info->location = Vec3{1, 1, 1};
    Transform4x3 M = transform_of(diagonal(2, 2, 2), Vec3{0, 0, 10});
    EXPECT_EQ(transform_psol(M, diagonal(1, 1, 1), 2.0, &p), 0);
    const GCO_Prot* c = p->prim.prot;
    EXPECT_EQ(c->height, 80.0);
    // The new text keeps the name in front of the equals sign and appends the factor, so "p3=40"
    // becomes "p3*2". A text without a name is put in parentheses whole, as "(0.0)*2" below.
    EXPECT_STREQ(c->height_exp, "p3*2");
    EXPECT_EQ(c->radius2, 10.0);
    EXPECT_STREQ(c->radius2_exp, "p2*2");
    EXPECT_STREQ(c->radius1_exp, "(0.0)*2");
    // Points go through M: (1, 0, 0) doubles to (2, 0, 0) and moves up 10, and (1, 0, 40) becomes
    // (2, 0, 90).
    expect_vec(c->point1, 2, 0, 10);
    expect_vec(c->point2, 2, 0, 90);
    expect_vec(c->feature_info->location, 2, 2, 12);
    free_psol(&p);
}

TEST(FeaturePsolTransform, SpherePoint2AndTorusHeightStay)
{
    GCO_Feature_Info fi = empty_info();
    const Vec3 c{1, 2, 3};
    GCO_Psol* sphere = create_psol(2600, PSOL_SPHERE);
    // The centre is passed for both points and the radius sits in radius2; the unused values still
    // need texts.
    sphere->prim.prot = create_prot(2600, &fi, &c, &c, {0, "0.0"}, {4, "r=4"}, {0, "0.0"});
    GCO_Psol* torus = create_psol(2600, PSOL_TORUS);
    torus->prim.prot = create_prot(2600, &fi, &c, &kZ, {10, "R=10"}, {2, "r=2"}, {3, "h=3"});
    Transform4x3 M = transform_of(diagonal(3, 3, 3), Vec3{1, 0, 0});
    EXPECT_EQ(transform_psol(M, diagonal(1, 1, 1), 3.0, &sphere), 0);
    // 3 * (1, 2, 3) + (1, 0, 0) = (4, 6, 9). For a sphere point2 is left alone and keeps the old
    // centre, so code that reads a moved sphere must use point1.
    expect_vec(sphere->prim.prot->point1, 4, 6, 9);
    expect_vec(sphere->prim.prot->point2, 1, 2, 3);
    EXPECT_EQ(sphere->prim.prot->radius2, 12.0);
    EXPECT_EQ(transform_psol(M, diagonal(1, 1, 1), 3.0, &torus), 0);
    // A torus scales both radii but keeps its height and the text of it, unlike the cylinder
    // above.
    EXPECT_EQ(torus->prim.prot->height, 3.0);
    EXPECT_STREQ(torus->prim.prot->height_exp, "h=3");
    EXPECT_EQ(torus->prim.prot->radius1, 30.0);
    free_psol(&sphere);
    free_psol(&torus);
}

TEST(FeaturePsolTransform, MirroredPrismSwapsItsLimitsAndOffsets)
{
    GCO_Feature_Info fi = empty_info();
    GCO_Cont_Def* contour = build_cont_def(0, nullptr, nullptr, 1, &kXY);
    Plane_Frame start = kXY, end = kXY;
    end.origin = Vec3{0, 0, 50};
    const Plswp_Limits limits{1, {0, "0.0"}, {50, "p5=50"}, &start, &end};
    GCO_Psol* p = create_psol(2600, PSOL_PRISM);
    p->prim.plswp = create_plswp(2600, &fi, contour, &kZ, &limits, {1, "p6=1"}, {3, "p7=3"},
                                 {0.1, "p8=0.1"}, 0);
    // The prism holds its own copy of the contour, so this one can go before the transform.
    free_cont_def(&contour);
    // A pure mirror in the plane x = 0.
    Mat3 mirror = diagonal(-1, 1, 1);
    // The scale argument stays +1 for a mirror; the reversal of sides is carried by the matrix
    // alone.
    EXPECT_EQ(transform_psol(transform_of(mirror, Vec3{}), mirror, 1.0, &p), 0);
    const GCO_Plswp* r = p->prim.plswp;
    // The distances are negated and exchanged, which keeps start below end: 0 and 50 become -50
    // and 0. The texts travel with their values, so the old end text now describes the start.
    EXPECT_EQ(r->start_dist, -50.0);
    EXPECT_EQ(r->end_dist, 0.0);
    EXPECT_STREQ(r->start_dist_exp, "p5*-1");
    EXPECT_STREQ(r->end_dist_exp, "(0.0)*-1");
    // The mirror in x leaves +z as it is, so the sign comes from the extra flip for a mirrored
    // prism. It agrees with the distances: -50 along -z is z = 50, exactly where the exchanged
    // start plane lies.
    expect_vec(r->direction, 0, 0, -1);
    expect_vec(r->start_plane.origin, 0, 0, 50);
    expect_vec(r->end_plane.origin, 0, 0, 0);
    // The axis is simply mirrored. With y unchanged, x cross y now points to -z, the same way as
    // the new direction.
    expect_vec(r->start_plane.x_axis, -1, 0, 0);
    // The offsets follow the rule of the distances: 1 and 3 become -3 and -1.
    EXPECT_EQ(r->offset1, -3.0);
    EXPECT_EQ(r->offset2, -1.0);
    EXPECT_STREQ(r->offset1_exp, "p7*-1");
    EXPECT_EQ(r->taper_angle, 0.1); // angles are never scaled or swapped
    free_psol(&p);
}

TEST(FeaturePsolTransform, MirroredOffsetSolidVaseAndPyramid)
{
    GCO_Feature_Info fi = empty_info();
    Mat3 mirror = diagonal(1, 1, -1);
    Transform4x3 M = transform_of(mirror, Vec3{});
    GCO_Psol* offset = create_psol(2600, PSOL_OFFSET);
    offset->prim.pofst = create_pofst(2600, &fi, 7, {1, "a*-1"}, {3, "b=3"});
    EXPECT_EQ(transform_psol(M, mirror, 1.0, &offset), 0);
    // Negated and exchanged like the prism offsets, so 1 and 3 become -3 and -1, and the text of
    // the old second offset moves to the first.
    EXPECT_EQ(offset->prim.pofst->offset1, -3.0);
    EXPECT_EQ(offset->prim.pofst->offset2, -1.0);
    EXPECT_STREQ(offset->prim.pofst->offset1_exp, "b*-1");
    EXPECT_STREQ(offset->prim.pofst->offset2_exp, "a"); // the factor cancels
    free_psol(&offset);

    GCO_Cont_Def* contour = build_cont_def(0, nullptr, nullptr, 1, &kXY);
    GCO_Psol* vase = create_psol(2600, PSOL_VASE);
    vase->prim.prswp = create_prswp(2600, &fi, contour, &kOrigin, &kZ, {0.5, "0.5"}, {2.0, "2.0"},
                                    {0, "0.0"}, {0, "0.0"});
    free_cont_def(&contour);
    EXPECT_EQ(transform_psol(M, mirror, 1.0, &vase), 0);
    // A mirrored rotation turns the other way about the mirrored axis. The range 0.5 to 2.0 is
    // therefore negated and exchanged to -2.0 to -0.5, which keeps start below end.
    EXPECT_EQ(vase->prim.prswp->start_angle, -2.0);
    EXPECT_EQ(vase->prim.prswp->end_angle, -0.5);
    expect_vec(vase->prim.prswp->axis_dir, 0, 0, -1);
    free_psol(&vase);

    const int32_t curves[3] = {3, 4, 5};
    const Vec3 apex{0, 0, 9};
    GCO_Psol* pyramid = create_psol(2600, PSOL_PYRAMID);
    pyramid->prim.pprmd = create_prmd(2600, &fi, 3, curves, &apex, &kXY);
    EXPECT_EQ(transform_psol(M, mirror, 1.0, &pyramid), 0);
    expect_vec(pyramid->prim.pprmd->apex, 0, 0, -9);
    // The mirror in z leaves both plane axes unchanged, so their cross product would still point
    // to +z. Negating x turns the normal to -z, towards the mirrored apex. The prism planes above
    // get no such extra flip.
    expect_vec(pyramid->prim.pprmd->base_plane.x_axis, -1, 0, 0);
    expect_vec(pyramid->prim.pprmd->base_plane.y_axis, 0, 1, 0);
    free_psol(&pyramid);
}

// Sorts types by how the transform answers: a hole gives a warning and result 0, while a plane, a
// thick and numbers without a type give result -1.
TEST(FeaturePsolTransform, FormFeaturesWarnAndPlaneAndThickFail)
{
    GCO_Feature_Info fi = empty_info();
    fi.location = Vec3{1, 0, 0};
    Transform4x3 M = transform_of(diagonal(1, 1, 1), Vec3{0, 5, 0});
    Mat3 I = diagonal(1, 1, 1);
    {
        // The text must be read while the capture is alive. The braces end this one before the
        // loop below opens captures of its own.
        Log_Capture log;
        GCO_Psol* hole = create_psol(2600, PSOL_HOLE);
        hole->prim.phole = create_phole(2600, &fi, 1, {5, "5"}, {10, "10"}, {0, "0"}, 0, {0, "0"},
                                        {0, "0"}, {0, "0"}, {0, "0"});
        EXPECT_EQ(transform_psol(M, I, 1.0, &hole), 0);
        EXPECT_EQ(log.text(),
                  "WARNING : Transformation of Feature Primitives not supported\n type 16\n");
        // Success here covers the feature information: its location (1, 0, 0) moves by (0, 5, 0).
        expect_vec(hole->prim.phole->feature_info->location, 1, 5, 0);
        free_psol(&hole);
    }
    for (int type : {int(PSOL_PLANE), int(PSOL_THICK), 0, 32}) {
        SCOPED_TRACE(type);
        Log_Capture log;
        GCO_Psol* p = create_psol(2600, type);
        if (type == PSOL_PLANE) p->prim.plane = create_plane(-1);
        // Null offsets are accepted because fi lists no faces.
        if (type == PSOL_THICK) p->prim.pthck = create_pthck(2600, &fi, nullptr, nullptr);
        EXPECT_EQ(transform_psol(M, I, 1.0, &p), -1);
        EXPECT_EQ(log.text(), "Unsupported primitive type for transformation\n type " +
                                  std::to_string(type) + "\n");
        // The location has moved although the result is -1, so a caller cannot take a failed
        // transform as leaving the psol unchanged.
        if (type == PSOL_THICK) expect_vec(p->prim.pthck->feature_info->location, 1, 5, 0);
        free_psol(&p);
    }
}

namespace {

// One primitive of each type with values of its own, and a field of it that shows the values
// reached the right member.
struct Kind_Case {
    int type;
    // Returns a new record that the caller owns, here by storing it in a psol.
    std::function<void*(const GCO_Feature_Info*)> make;
    // Runs on the original and again on its copy, so it must not change the psol.
    std::function<void(const GCO_Psol*)> check;
};

std::vector<Kind_Case> every_kind()
{
    // The lambdas run after this function has returned, so these vectors are captured by value.
    const Vec3 a{1, 2, 3}, b{4, 5, 6}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    // Arrays reach the creators as pointers. Being static, they still exist when the lambdas run
    // later; ordinary locals would be gone once the function returned.
    static const int32_t ids[3] = {7, 8, 9};
    static const double lengths[3] = {10, 20, 30};
    static const char* length_texts[3] = {"l1=10", "l2=20", "l3=30"};
    static const double matrix[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 5, 6, 7};
    static const Plane_Frame frame{{0, 0, 1}, {1, 0, 0}, {0, 1, 0}};
    // Arguments within a call get different numbers and texts, so a value stored in the wrong
    // member shows up in check.
    auto V = [](double v, const char* t) { return Feature_Value{v, t}; };
    return {
        {PSOL_SPHERE,
         [=](auto fi) {
             return (void*)create_prot(2600, fi, &a, &a, V(0, "0"), V(2, "r=2"), V(0, "0"));
         },
         [](auto p) { EXPECT_STREQ(p->prim.prot->radius2_exp, "r=2"); }},
        {PSOL_BOX,
         [=](auto fi) {
             return (void*)create_ppipd(2600, fi, &a, &x, &y, &z, lengths, length_texts,
                                        V(4, "e=4"));
         },
         [](auto p) {
             EXPECT_STREQ(p->prim.ppipd->lengths_exp[2], "l3=30");
             EXPECT_EQ(p->prim.ppipd->extra_length, 4.0);
         }},
        {PSOL_PIPE,
         [=](auto fi) {
             return (void*)create_ppipe(2600, fi, 3, ids, V(5, "o=5"), V(4, "i=4"), 0.01);
         },
         [](auto p) {
             EXPECT_EQ(p->prim.ppipe->curve_ids[2], 9);
             EXPECT_STREQ(p->prim.ppipe->inner_radius_exp, "i=4");
         }},
        {PSOL_PYRAMID, [=](auto fi) { return (void*)create_prmd(2600, fi, 3, ids, &b, &frame); },
         [](auto p) { EXPECT_EQ(p->prim.pprmd->base_plane.origin.z, 1.0); }},
        {PSOL_PLANE, [](auto) { return (void*)create_plane(-1); },
         [](auto p) { EXPECT_NE(p->prim.plane, nullptr); }},
        {PSOL_CLOSE, [](auto fi) { return (void*)create_pclos(2600, fi, 12); },
         [](auto p) { EXPECT_EQ(p->prim.pclos->ref_id, 12); }},
        {PSOL_OFFSET,
         [=](auto fi) { return (void*)create_pofst(2600, fi, 13, V(1, "a"), V(2, "b")); },
         [](auto p) { EXPECT_STREQ(p->prim.pofst->offset2_exp, "b"); }},
        {PSOL_PROJECT, [=](auto fi) { return (void*)create_pproj(2600, fi, 14, &z, &frame); },
         [](auto p) { EXPECT_EQ(p->prim.pproj->ref_id, 14); }},
        {PSOL_HOLE,
         [=](auto fi) {
             return (void*)create_phole(2600, fi, 3, V(1, "d"), V(2, "h"), V(3, "t"), 1, V(4, "cd"),
                                        V(5, "bd"), V(6, "bh"), V(7, "ca"));
         },
         [](auto p) {
             EXPECT_EQ(p->prim.phole->phole_type, 3);
             EXPECT_STREQ(p->prim.phole->csunk_angle_exp, "ca");
             // The 6 was passed with the text "bh", which shows that this argument, and not the
             // one with "bd", fills the counterbore depth.
             EXPECT_EQ(p->prim.phole->cbore_depth, 6.0);
         }},
        {PSOL_SLOT,
         [=](auto fi) {
             return (void*)create_pslot(2600, fi, 4, V(1, "w"), V(2, "d"), V(3, "l"), 1, V(4, "bw"),
                                        V(5, "bd"), V(6, "r"), V(7, "a"));
         },
         [](auto p) {
             EXPECT_EQ(p->prim.pslot->slot_type, 4);
             EXPECT_STREQ(p->prim.pslot->bottom_depth_exp, "bd");
             EXPECT_EQ(p->prim.pslot->angle, 7.0);
         }},
        {PSOL_GROOVE,
         [=](auto fi) { return (void*)create_pgrve(2600, fi, 3, V(1, "d"), V(2, "w"), V(3, "r")); },
         [](auto p) { EXPECT_STREQ(p->prim.pgrve->radius_exp, "r"); }},
        {PSOL_POCKET,
         [=](auto fi) {
             return (void*)create_ppock(2600, fi, 2, V(1, "d"), V(2, "l"), V(3, "w"), V(4, "h"),
                                        V(5, "f"), V(6, "c"), V(7, "t"));
         },
         [](auto p) {
             EXPECT_EQ(p->prim.ppock->floor_radius, 5.0);
             EXPECT_STREQ(p->prim.ppock->taper_angle_exp, "t");
         }},
        {PSOL_BOSS,
         [=](auto fi) { return (void*)create_pboss(2600, fi, V(1, "d"), V(2, "h"), V(3, "t")); },
         [](auto p) { EXPECT_STREQ(p->prim.pboss->height_exp, "h"); }},
        {PSOL_PAD,
         [=](auto fi) {
             return (void*)create_ppad(2600, fi, 1, V(1, "l"), V(2, "w"), V(3, "h"), V(4, "c"),
                                       V(5, "t"));
         },
         [](auto p) { EXPECT_EQ(p->prim.ppad->corner_radius, 4.0); }},
        {PSOL_USER, [](auto fi) { return (void*)create_puser(2600, fi, 15); },
         [](auto p) { EXPECT_EQ(p->prim.puser->ref_id, 15); }},
        {PSOL_FILLET, [=](auto fi) { return (void*)create_pfill(2600, fi, V(2.5, "r")); },
         [](auto p) { EXPECT_EQ(p->prim.pfill->radius, 2.5); }},
        {PSOL_DRAFT,
         [=](auto fi) { return (void*)create_pdrft(2600, fi, V(0.1, "0.1000000000000000")); },
         [](auto p) { EXPECT_STREQ(p->prim.pdrft->taper_angle_exp, "0.1000000000000000"); }},
        {PSOL_CHAMFER,
         [=](auto fi) { return (void*)create_pchmf(2600, fi, 2, V(1, "a"), V(2, "b"), V(3, "c")); },
         [](auto p) { EXPECT_STREQ(p->prim.pchmf->angle_exp, "c"); }},
        {PSOL_SWEEP,
         [=](auto fi) {
             GCO_Cont_Def* c = build_cont_def(0, nullptr, nullptr, 1, &frame);
             // The sweep record takes its own copy of the contour, so the temporary is freed
             // before the record is returned.
             void* r = create_pswgd(2600, fi, c, V(1, "a"), V(2, "b"), V(0, "0.0"), 3, ids, 16, 17);
             free_cont_def(&c);
             return r;
         },
         [](auto p) {
             EXPECT_EQ(p->prim.pswgd->guide_ids[1], 8);
             EXPECT_EQ(p->prim.pswgd->axis_id, 17);
         }},
        {PSOL_INSTANCE,
         [=](auto fi) {
             const Pinst_Counts counts{6, "n=6", 0, "0.0", 0, "0.0"};
             return (void*)create_pinst(2600, fi, 2, &counts, V(30, "r"), V(0.5, "a"), V(0, "0.0"),
                                        V(0, "0.0"));
         },
         [](auto p) {
             EXPECT_EQ(p->prim.pinst->count, 6);
             EXPECT_STREQ(p->prim.pinst->count_exp, "n=6");
             EXPECT_EQ(p->prim.pinst->angle, 0.5);
         }},
        {PSOL_TRANSFORM,
         [=](auto fi) {
             return (void*)create_ptransf(2600, fi, 2, 1, "1", V(1, "1.000000"), matrix);
         },
         [](auto p) {
             EXPECT_EQ(p->prim.ptransf->matrix[11], 7.0);
             EXPECT_STREQ(p->prim.ptransf->number_exp, "1");
         }},
        {PSOL_THICK,
         [](auto fi) {
             // One entry only: the creator reads as many offsets as the feature information has
             // faces, so this row depends on the caller passing exactly one face.
             static const double offsets[1] = {2.0};
             static const char* texts[1] = {"t=2"};
             return (void*)create_pthck(2600, fi, offsets, texts);
         },
         [](auto p) { EXPECT_STREQ(p->prim.pthck->offsets_exp[0], "t=2"); }},
    };
}

} // namespace

TEST(FeatureRecords, EveryPrimitiveTypeCopiesWholeThroughThePsol)
{
    int32_t faces[1] = {25}, flags[1] = {1};
    GCO_Feature_Info fi{};
    fi.num_faces = 1;
    fi.face_ids = faces;
    fi.face_flags = flags;
    fi.location = Vec3{1, 1, 1};
    for (const Kind_Case& k : every_kind()) {
        SCOPED_TRACE(k.type);
        GCO_Psol* p = create_psol(2600, k.type);
        // Stores through the untyped member, while check reads through the typed one. Both name
        // the same storage, so type and record must match.
        p->prim.record = k.make(&fi);
        ASSERT_NE(p->prim.record, nullptr);
        k.check(p);
        GCO_Psol* copy = nullptr;
        EXPECT_EQ(out_of([&] { copy = copy_psol(&p); }), "");
        ASSERT_NE(copy, nullptr);
        // Together with the equality below this shows a deep copy: same content, separate record.
        EXPECT_NE(copy->prim.record, p->prim.record);
        EXPECT_TRUE(psol_equal(p, copy));
        k.check(copy);
        // Not all types carry feature information; the default plane is made without any, hence
        // the guard before the flag is read.
        if (GCO_Feature_Info* f = psol_feature_info(copy)) {
            EXPECT_EQ(f->face_flags[0], 1);
        }
        free_psol(&copy);
        free_psol(&p);
    }
}

TEST(FeaturePsolTransform, BoxAndPipeScale)
{
    GCO_Feature_Info fi{};
    const Vec3 o{1, 0, 0}, x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    const double lengths[3] = {10, 20, 30};
    const char* texts[3] = {"a=10", "b=20", "c=30"};
    GCO_Psol* box = create_psol(2600, PSOL_BOX);
    box->prim.ppipd = create_ppipd(2600, &fi, &o, &x, &y, &z, lengths, texts, {0, "0.0"});
    const int32_t ids[1] = {4};
    GCO_Psol* pipe = create_psol(2600, PSOL_PIPE);
    pipe->prim.ppipe = create_ppipe(2600, &fi, 1, ids, {5, "o=5"}, {0, "0.0"}, 0.01);
    // A quarter turn about z, scaled by 3.
    const Mat3 R{{{0, 3, 0}, {-3, 0, 0}, {0, 0, 3}}}, U{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}};
    const Transform4x3 M = transform_of(R, Vec3{0, 0, 1});
    EXPECT_EQ(transform_psol(M, U, 3.0, &box), 0);
    // With row vectors (1, 0, 0) * R is (0, 3, 0), and the translation lifts it to (0, 3, 1).
    expect_vec(box->prim.ppipd->origin, 0, 3, 1);
    // Directions go through U, which has no scale, so they stay unit length. The scale shows up in
    // the lengths alone, 20 * 3 = 60; applying it to both would count it twice.
    expect_vec(box->prim.ppipd->x_dir, 0, 1, 0);
    expect_vec(box->prim.ppipd->y_dir, -1, 0, 0);
    EXPECT_EQ(box->prim.ppipd->lengths[1], 60.0);
    EXPECT_STREQ(box->prim.ppipd->lengths_exp[1], "b*3");
    EXPECT_STREQ(box->prim.ppipd->extra_length_exp, "(0.0)*3");
    EXPECT_EQ(transform_psol(M, U, 3.0, &pipe), 0);
    EXPECT_EQ(pipe->prim.ppipe->outer_radius, 15.0);
    EXPECT_NEAR(pipe->prim.ppipe->tolerance, 0.03, 1e-15); // a value without a text
    free_psol(&box);
    free_psol(&pipe);
}

TEST(FeatureRecords, CsolAndContourCopies)
{
    const Csg_Operation ops[2] = {{CSG_UNION, 4, 5}, {CSG_SUBTRACT, -1, 6}};
    const int32_t values[2] = {0, -2}, breps[1] = {9};
    GCO_Csol* c = create_csol(2800, 2, ops, values, 1, breps);
    GCO_Csol* copy = copy_csol(&c);
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(csol_equal(c, copy));
    EXPECT_EQ(copy->ops[2], (Csg_Operation{0, 0, 0})); // room for one more operation
    free_csol(&copy);
    // Changes the count by hand while the arrays stay allocated. The source still lists one brep,
    // yet the copy has none, and free_csol must still release the source's arrays.
    c->num_ops = 0; // no operations: the defaults, brep ids and all
    copy = copy_csol(&c);
    EXPECT_EQ(copy->num_breps, 0);
    free_csol(&copy);
    free_csol(&c);
    GCO_Csol* none = nullptr;
    EXPECT_EQ(out_of([&] { copy_csol(&none); }), gco_err(1, "copy_csol"));

    GCO_Cont_Def* empty = create_cont_def(0);
    empty->plane.origin = Vec3{1, 2, 3};
    GCO_Cont_Def* dc = copy_cont_def(&empty);
    expect_vec(dc->plane.origin, 0, 0, 0); // without solids: an empty definition
    free_cont_def(&dc);
    free_cont_def(&empty);
    // The curve ids are one flat list cut up by the counts: the first domain takes 4, the second
    // takes 5 and 6. Both domains belong to a single solid, hence sols[0]->doms[1]->curve_ids[1]
    // is 6.
    const int32_t counts[2] = {1, 2}, curves[3] = {4, 5, 6};
    GCO_Cont_Def* def = build_cont_def(2, counts, curves, 0, &kXY);
    ASSERT_NE(def, nullptr);
    EXPECT_EQ(def->sols[0]->doms[1]->curve_ids[1], 6);
    EXPECT_STREQ(def->sols[0]->doms[1]->curve_value_exps[1], "0.0");
    dc = copy_cont_def(&def);
    EXPECT_TRUE(cont_def_equal(def, dc));
    free_cont_def(&dc);
    free_cont_def(&def);
    GCO_Cont_Def* nothing = nullptr;
    EXPECT_EQ(out_of([&] { copy_cont_def(&nothing); }), gco_err(1, "copy_cont_def"));
    // Two domains are announced without their counts, which is code 7. Elsewhere in these tests a
    // domain count of 0 lets both arrays be null.
    EXPECT_EQ(out_of([&] { build_cont_def(2, nullptr, curves, 0, &kXY); }),
              gco_err(7, "build_cont_def"));
}

TEST(FeaturePsolTransform, TextsStayWhenMemoryRunsOut)
{
    GCO_Psol* p = cylinder_psol(Vec3{0, 0, 0}, Vec3{0, 0, 40}, {5, "p2=5"}, {40, "p3=40"});
    // From here the first allocation already fails, so the transform can build no new text.
    gco_fail_allocations_after(0);
    int result =
        transform_psol(transform_of(diagonal(2, 2, 2), Vec3{}), diagonal(1, 1, 1), 2.0, &p);
    // Switched off before the checks and the free, so that the rest of the program allocates
    // normally.
    gco_fail_allocations_after(-1);
    EXPECT_EQ(result, 0);
    // Running out of memory is not reported: the result is 0, the value is scaled in place, and
    // the old text stays because a new one could not be made. After such a call the text still
    // says 40 while the height is 80.
    EXPECT_EQ(p->prim.prot->height, 80.0);
    EXPECT_STREQ(p->prim.prot->height_exp, "p3=40");
    free_psol(&p);
}
