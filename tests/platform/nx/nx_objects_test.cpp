// The object store: status and type of objects, display properties and their ranges, names,
// deletion, cycling, points, lines, matrices and coordinate systems.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "tests/platform/nx/nx_fixture.h"

namespace {

// Drives the object calls through the C interface, compares the status codes they return, and
// reads values back after a refusal to show that nothing changed. Most tests call new_part first,
// because objects are created in the current work part; the last test leaves that out on purpose.
// Objects are held by tag alone, so a tag can still be asked about after its object is deleted or
// its part is closed. The class adds only a suite name to the shared fixture.
class NxObjects : public Nx_Test {};

// Perpendicular unit axes in a right-handed set, so matrix creation accepts it; the geometry test
// shows sheared and left-handed values being refused.
constexpr double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

// Uses EXPECT because an ASSERT returns without a value, which does not compile in a function that
// returns a tag. A failed creation is therefore recorded and the test goes on with whatever tag
// the call left.
tag_t line(double x0, double y0, double z0, double x1, double y1, double z1)
{
    UF_CURVE_line_t l{{x0, y0, z0}, {x1, y1, z1}};
    tag_t tag = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&l, &tag), 0);
    return tag;
}

TEST_F(NxObjects, ADeletedObjectKeepsItsRecordButAnswersNothingElse)
{
    new_part("deleted.prt");
    const tag_t p = point(1, 2, 3);
    EXPECT_EQ(UF_OBJ_ask_status(p), UF_OBJ_ALIVE);
    ASSERT_EQ(UF_OBJ_delete_object(p), 0);
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_DELETED);
    int type = 0, subtype = 0;
    double xyz[3];
    UF_OBJ_disp_props_t props;
    char name[UF_OBJ_NAME_BUFSIZE];
    // From here reads, writes, attribute calls and a second delete all fail with one status, so
    // only UF_OBJ_ask_status still tells that the object once existed.
    EXPECT_EQ(UF_OBJ_ask_type_and_subtype(p, &type, &subtype), NX_status_bad_tag);
    EXPECT_EQ(UF_CURVE_ask_point_data(p, xyz), NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_ask_display_properties(p, &props), NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_set_color(p, 5), NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_set_name(p, "P"), NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_ask_name(p, name), NX_status_bad_tag);
    EXPECT_EQ(UF_ATTR_set_integer_user_attribute(p, "N", UF_ATTR_NOT_ARRAY, 1, 1),
              NX_status_bad_tag);
    EXPECT_EQ(UF_OBJ_delete_object(p), NX_status_bad_tag);
    EXPECT_EQ(UF_TAG_ask_handle_of_tag(p), nullptr);
    EXPECT_EQ(UF_OBJ_ask_status(0), NX_OBJ_UNKNOWN);
    // The offset lies well past the few tags made here, so no record is found and the answer is
    // unknown, not deleted.
    EXPECT_EQ(UF_OBJ_ask_status(p + 1000), NX_OBJ_UNKNOWN);
    const tag_t q = point(4, 5, 6);
    EXPECT_NE(q, p) << "a tag is never given twice";
    EXPECT_EQ(UF_PART_close_all(), 0);
    // The same tag answered deleted above; closing the part drops the record, and the answer falls
    // back to that of a tag never given.
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_UNKNOWN) << "the record goes with its part";
}

TEST_F(NxObjects, DisplayPropertiesAreSetWithinTheirRangesAndRefusedOutside)
{
    new_part("display.prt");
    const tag_t p = point(0, 0, 0);
    // The setters share one signature, so a plain function pointer lets a single table cover five
    // properties.
    struct Case {
        const char* what;
        int (*set)(tag_t, int);
        int value;
        int status;
    };
    // Row order matters: for each property the last accepted value is the one read back below.
    // Layer goes 1, then 256, then the refused 0 and 257, and must still be 256. A row with
    // another accepted value changes what the later checks must expect. Width 3 is refused
    // although it is less than the accepted 13, so small positive widths are not valid merely for
    // being positive.
    const Case cases[] = {
        {"layer 1", UF_OBJ_set_layer, 1, 0},
        {"layer 256", UF_OBJ_set_layer, 256, 0},
        {"layer 0", UF_OBJ_set_layer, 0, NX_status_bad_value},
        {"layer 257", UF_OBJ_set_layer, 257, NX_status_bad_value},
        {"colour 216", UF_OBJ_set_color, 216, 0},
        {"colour 0", UF_OBJ_set_color, 0, NX_status_bad_value},
        {"blank 1", UF_OBJ_set_blank_status, 1, 0},
        {"blank 2", UF_OBJ_set_blank_status, 2, NX_status_bad_value},
        {"font 2", UF_OBJ_set_font, 2, 0},
        {"font 0", UF_OBJ_set_font, 0, NX_status_bad_value},
        {"width 13", UF_OBJ_set_line_width, 13, 0},
        {"width 3", UF_OBJ_set_line_width, 3, NX_status_bad_value},
        {"width 14", UF_OBJ_set_line_width, 14, NX_status_bad_value},
    };
    for (const Case& c : cases) EXPECT_EQ(c.set(p, c.value), c.status) << c.what;
    UF_OBJ_disp_props_t d;
    ASSERT_EQ(UF_OBJ_ask_display_properties(p, &d), 0);
    EXPECT_EQ(d.layer, 256) << "refused layers changed nothing";
    EXPECT_EQ(d.color, 216);
    EXPECT_EQ(d.blank_status, UF_OBJ_BLANKED);
    EXPECT_EQ(d.font, 2);
    EXPECT_EQ(d.line_width, 13);
    // A matrix is alive but has no display, so its refusal carries a status of its own, unlike the
    // bad tag of a deleted object.
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    EXPECT_EQ(UF_OBJ_set_color(m, 5), NX_status_not_displayable);
    EXPECT_EQ(UF_OBJ_ask_display_properties(m, &d), NX_status_not_displayable);
    // Asked of the displayable point, so that the null pointer is the only reason to refuse.
    EXPECT_EQ(UF_OBJ_ask_display_properties(p, nullptr), NX_status_null_argument);
}

TEST_F(NxObjects, NamesOf128CharactersAreKeptAndLongerOnesRefused)
{
    const tag_t part = new_part("names.prt");
    EXPECT_EQ(UF_OBJ_set_name(part, "PART"), NX_status_wrong_type)
        << "a part file keeps no part name";
    const tag_t p = point(0, 0, 0);
    // The buffer has to take the longest name and its terminator, since the 128-character name is
    // read back whole below.
    char name[UF_OBJ_NAME_BUFSIZE];
    EXPECT_EQ(UF_OBJ_ask_name(p, name), NX_status_not_found) << "unnamed";
    // The limit is tested from both sides: 128 characters are accepted and 129 refused. Different
    // letters make a partial overwrite by the refused name visible.
    const std::string longest(128, 'N');
    ASSERT_EQ(UF_OBJ_set_name(p, longest.c_str()), 0);
    ASSERT_EQ(UF_OBJ_ask_name(p, name), 0);
    EXPECT_EQ(std::string(name), longest);
    EXPECT_EQ(UF_OBJ_set_name(p, std::string(129, 'M').c_str()), NX_status_name_too_long);
    ASSERT_EQ(UF_OBJ_ask_name(p, name), 0);
    EXPECT_EQ(std::string(name), longest) << "the refused name changed nothing";
    EXPECT_EQ(UF_OBJ_set_name(p, nullptr), NX_status_null_argument);
}

TEST_F(NxObjects, TypesComeFromTheOneTable)
{
    new_part("types.prt");
    tag_t m = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {10, 20, 30};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, m, &csys), 0);
    // Runs parallel to the types array below: entry i here must have type i there, and the loop's
    // count of 4 must follow both.
    const tag_t objects[] = {point(1, 1, 1), line(0, 0, 0, 1, 0, 0), m, csys};
    const int types[] = {UF_point_type, UF_line_type, NX_matrix_type, UF_coordinate_system_type};
    for (int i = 0; i < 4; ++i) {
        // Starting at -1 shows that the calls write their results, since 0 is a valid answer for
        // subtype and for displayable.
        int type = -1, subtype = -1, displayable = -1;
        ASSERT_EQ(UF_OBJ_ask_type_and_subtype(objects[i], &type, &subtype), 0);
        EXPECT_EQ(type, types[i]);
        EXPECT_EQ(subtype, 0);
        ASSERT_EQ(UF_OBJ_is_type_displayable(type, &displayable), 0);
        // The expected answer is looked up in the type table rather than written out, so the call
        // and the table cannot drift apart.
        EXPECT_EQ(displayable, nx_find_type(type, subtype)->displayable ? 1 : 0);
    }
    // The loop compares symbol with symbol and would pass with any number behind the name; this
    // pins the number itself.
    EXPECT_EQ(types[3], 45) << "a coordinate system is 45/0";
    int displayable = 0;
    EXPECT_EQ(UF_OBJ_is_type_displayable(UF_solid_type, &displayable), 0);
    EXPECT_EQ(displayable, 1);
    EXPECT_EQ(UF_OBJ_is_type_displayable(9999, &displayable), NX_status_bad_value);
    tag_t back = NULL_TAG;
    double o[3];
    // The csys gives back the tag of the very matrix it was made with, not that of a copy.
    ASSERT_EQ(UF_CSYS_ask_csys_info(csys, &back, o), 0);
    EXPECT_EQ(back, m);
    EXPECT_EQ(o[2], 30);
}

TEST_F(NxObjects, CyclingFollowsCreationOrderAndSkipsTheDeleted)
{
    const tag_t part = new_part("cycle.prt");
    // Declarators in one declaration are initialized from left to right, so the creation order is
    // a, l, b, c. The line stands between points to show that the type filter skips it.
    const tag_t a = point(1, 0, 0), l = line(0, 0, 0, 0, 1, 0), b = point(2, 0, 0),
                c = point(3, 0, 0);
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    std::vector<tag_t> seen;
    tag_t t = NULL_TAG;
    // NULL_TAG both starts the cycle and marks its end, so the test has to come after the call; a
    // plain while loop would never begin.
    do {
        ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t), 0);
        if (t != NULL_TAG) seen.push_back(t);
    } while (t != NULL_TAG);
    EXPECT_EQ(seen, (std::vector<tag_t>{a, c}));
    t = b; // a deleted object's place is still known
    // This lets a caller delete the object it stands on and still go on: after b, the next living
    // point is c.
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t), 0);
    EXPECT_EQ(t, c);
    t = l + 100000;
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t), NX_status_bad_tag);
    t = NULL_TAG;
    // Here a is a point passed where a part is expected. The cycle tag is reset first so that it
    // cannot be the cause of the refusal.
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(a, UF_point_type, &t), NX_status_not_part);
    new_part("other.prt");
    const tag_t elsewhere = point(9, 9, 9);
    t = elsewhere; // an object of another part has no place in this one
    EXPECT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_point_type, &t), NX_status_bad_tag);
    // A refused cycle leaves the caller's tag as it was instead of setting it to NULL_TAG, which
    // would read as a normal end.
    EXPECT_EQ(t, elsewhere);
}

TEST_F(NxObjects, AMatrixInUseIsKeptUntilItsCsysGoes)
{
    new_part("in_use.prt");
    tag_t m = NULL_TAG, csys = NULL_TAG;
    const double origin[3] = {1, 2, 3};
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    ASSERT_EQ(UF_CSYS_create_csys(origin, m, &csys), 0);
    // The csys refers to its matrix by tag, so deleting the matrix first would leave the csys
    // naming nothing.
    EXPECT_EQ(UF_OBJ_delete_object(m), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_ask_status(m), UF_OBJ_ALIVE);
    // The part saved now reopens whole: the csys still names its matrix.
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close_all(), 0);
    tag_t part = NULL_TAG;
    UF_PART_load_status_t status;
    ASSERT_EQ(UF_PART_open(path("in_use.prt").c_str(), &part, &status), 0);
    UF_PART_free_load_status(&status);
    // Tags from before the close are no longer valid, so the csys is found again by cycling from
    // the start.
    csys = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(part, UF_coordinate_system_type, &csys), 0);
    tag_t back = NULL_TAG;
    double o[3];
    ASSERT_EQ(UF_CSYS_ask_csys_info(csys, &back, o), 0);
    // The use is known again after loading, not just in the session that made the csys. From here
    // the order must be csys first, then matrix.
    EXPECT_EQ(UF_OBJ_delete_object(back), NX_status_in_use);
    EXPECT_EQ(UF_OBJ_delete_object(csys), 0);
    EXPECT_EQ(UF_OBJ_delete_object(back), 0) << "free once its csys is deleted";
}

TEST_F(NxObjects, GeometryIsCheckedAndKeptToTheBit)
{
    new_part("geometry.prt");
    // 0.1 and 1/3 have no exact binary form and the last value is extremely small, so any rounding
    // or detour through short decimal text would show in the exact comparison below.
    const double odd[3] = {0.1, 1.0 / 3.0, -2.5e-300};
    tag_t p = NULL_TAG;
    ASSERT_EQ(UF_CURVE_create_point(odd, &p), 0);
    double back[3];
    ASSERT_EQ(UF_CURVE_ask_point_data(p, back), 0);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back[i], odd[i]);
    const double nan_point[3] = {0, 0, std::numeric_limits<double>::quiet_NaN()};
    // A non-null start value proves that a refused creation clears the output tag.
    tag_t refused = 7;
    EXPECT_EQ(UF_CURVE_create_point(nan_point, &refused), NX_status_bad_value);
    EXPECT_EQ(refused, NULL_TAG);
    // Both ends are the same point, so the line has no length or direction.
    UF_CURVE_line_t zero{{1, 2, 3}, {1, 2, 3}};
    tag_t l = NULL_TAG;
    EXPECT_EQ(UF_CURVE_create_line(&zero, &l), NX_status_bad_value);
    EXPECT_EQ(UF_CURVE_create_line(nullptr, &l), NX_status_null_argument);
    // The second row is (0.1, 1, 0); its product with the first row is 0.1 instead of 0, so the
    // axes are not perpendicular.
    const double sheared[9] = {1, 0, 0, 0.1, 1, 0, 0, 0, 1};
    // The axes are perpendicular and of unit length, but the determinant is -1.
    const double left[9] = {1, 0, 0, 0, 1, 0, 0, 0, -1};
    // A quarter turn about z, with determinant 1. It is accepted, and since it differs from its
    // transpose, swapped rows and columns would show on reading back.
    const double turned[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    tag_t m = NULL_TAG;
    EXPECT_EQ(UF_CSYS_create_matrix(sheared, &m), NX_status_bad_value);
    EXPECT_EQ(UF_CSYS_create_matrix(left, &m), NX_status_bad_value) << "left-handed";
    ASSERT_EQ(UF_CSYS_create_matrix(turned, &m), 0);
    double values[9];
    ASSERT_EQ(UF_CSYS_ask_matrix_values(m, values), 0);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(values[i], turned[i]) << i;
    EXPECT_EQ(UF_CSYS_ask_matrix_values(p, values), NX_status_wrong_type);
    EXPECT_EQ(UF_CSYS_ask_matrix_values(m, nullptr), NX_status_null_argument);
    tag_t csys = NULL_TAG;
    const double origin[3] = {0, 0, 0};
    EXPECT_EQ(UF_CSYS_create_csys(origin, p, &csys), NX_status_wrong_type) << "p is no matrix";
    UF_CURVE_line_t seg;
    EXPECT_EQ(UF_CURVE_ask_line_data(p, &seg), NX_status_wrong_type);
    // Starts non-null, so that the check below sees the call clear it. A point has no kernel
    // entity, and the lookup in the other direction finds none either.
    tag_t ps = 1;
    EXPECT_EQ(UF_PS_ask_ps_tag_of_object(p, &ps), NX_status_no_kernel_entity);
    EXPECT_EQ(ps, NULL_TAG);
    EXPECT_EQ(UF_PS_ask_object_of_ps_tag(1, &ps), NX_status_no_kernel_entity);
}

TEST_F(NxObjects, ObjectsAreMadeInTheWorkPartTheDisplayPartSets)
{
    const tag_t first = new_part("first.prt");
    const tag_t second = new_part("second.prt");
    EXPECT_EQ(UF_PART_ask_display_part(), second) << "a new part is the display part";
    // Made while second is the display part, so the matrix belongs to second; the csys check below
    // depends on this.
    tag_t m = NULL_TAG;
    ASSERT_EQ(UF_CSYS_create_matrix(identity, &m), 0);
    // Changing the display part also moves the place where new objects go, so the next point lands
    // in first.
    ASSERT_EQ(UF_PART_set_display_part(first), 0);
    EXPECT_EQ(UF_PART_ask_display_part(), first);
    const tag_t p = point(1, 2, 3);
    tag_t t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(first, UF_point_type, &t), 0);
    EXPECT_EQ(t, p);
    t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(second, UF_point_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG) << "the point is in the work part only";
    const double origin[3] = {0, 0, 0};
    tag_t csys = 7;
    // The matrix is alive and of the right type, yet it is refused because the csys would be made
    // in first and name an object in second.
    EXPECT_EQ(UF_CSYS_create_csys(origin, m, &csys), NX_status_wrong_type)
        << "a matrix of another part";
    EXPECT_EQ(csys, NULL_TAG);
    t = NULL_TAG;
    ASSERT_EQ(UF_OBJ_cycle_objs_in_part(first, UF_coordinate_system_type, &t), 0);
    EXPECT_EQ(t, NULL_TAG) << "the refused csys was not made";
    // The final 1 closes the part although the new point is unsaved. Second stays loaded but is
    // not promoted to display part.
    ASSERT_EQ(UF_PART_close(first, 0, 1), 0);
    EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << "the closed display part leaves none";
    EXPECT_EQ(UF_OBJ_ask_status(p), NX_OBJ_UNKNOWN);
    EXPECT_EQ(UF_OBJ_ask_status(m), UF_OBJ_ALIVE) << "the other part's objects stay";
}

TEST_F(NxObjects, NothingIsMadeWithoutAWorkPart)
{
    const double xyz[3] = {0, 0, 0};
    tag_t p = 7;
    EXPECT_EQ(UF_CURVE_create_point(xyz, &p), NX_status_no_work_part);
    EXPECT_EQ(p, NULL_TAG);
    // With the session stopped, the same call reports the missing initialization rather than the
    // missing work part, so that condition takes precedence.
    nx_stop();
    EXPECT_EQ(UF_CURVE_create_point(xyz, &p), NX_status_not_initialized);
}

} // namespace
