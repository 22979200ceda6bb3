// The part file's camera, lightweight section and view_sync records: loaded and written back as
// read, made by the class interface and reopened in another process as made, every damaged
// record refusing the file with its line and what is wrong, and the fuzz seed that holds them.
#include "tests/platform/nx/nx_bodies_fixture.h"

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_reading.h"
#include "platform/nx/nx_uf_refsets.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/support/scratch_dir.h"

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

using nx_bodies_test::body_object;
using nx_bodies_test::kernel_block;

namespace {

// Keeps what follows the last colon of the object's handle, so "views:4" becomes "4". The text is
// copied before the handle is freed. Without a handle the result is "?": rfind finds no colon and
// returns npos, and npos + 1 wraps to 0, which keeps the whole text.
std::string id_of(tag_t t)
{
    char* handle = UF_TAG_ask_handle_of_tag(t);
    const std::string text = handle == nullptr ? "?" : handle;
    UF_free(handle);
    return text.substr(text.rfind(':') + 1);
}

// %a writes a double exactly, in hexadecimal, so two descriptions agree only if their numbers
// agree to the last bit: 100 becomes 0x1.9p+6. The longest finite value takes 24 characters, which
// fits the buffer.
std::string hex(std::initializer_list<double> values)
{
    std::string s;
    char buffer[40];
    for (double v : values) {
        std::snprintf(buffer, sizeof buffer, "%a", v);
        s += (s.empty() ? "" : ",") + std::string(buffer);
    }
    return s;
}

// The cast gives null when the tag's object is of another class. The callers here use the result
// at once, so they must pass a tag of the right type.
template <typename T>
T* as(tag_t tag)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(tag));
}

NXOpen::Part* part_object(tag_t part)
{
    return as<NXOpen::Part>(part);
}

// Reads an existing camera through a builder that is destroyed without a Commit, so describing a
// part does not write to its cameras. Of the target matrix just the three diagonal terms are
// printed.
void describe_camera(std::ostream& out, tag_t part, tag_t t)
{
    auto* b = part_object(part)->Cameras()->CreateCameraBuilder(as<NXOpen::Display::Camera>(t));
    const NXOpen::Point3d e = b->CameraPosition(), g = b->TargetPosition();
    const NXOpen::Matrix3x3 m = b->CameraMatrix(), n = b->TargetMatrix();
    out << " eye " << hex({e.X, e.Y, e.Z}) << " target " << hex({g.X, g.Y, g.Z}) << " matrix "
        << hex({m.Xx, m.Xy, m.Xz, m.Yx, m.Yy, m.Yz, m.Zx, m.Zy, m.Zz}) << " target_matrix "
        << hex({n.Xx, n.Yy, n.Zz}) << " angle " << hex({b->FieldOfViewAngle()}) << " magnification "
        << hex({b->Magnification()});
    b->Destroy();
}

// Like the camera, the section is read through a builder that is never committed. With no bodies
// the word "bodies" is followed directly by the view, which is how the loading test recognises an
// empty list.
void describe_section(std::ostream& out, tag_t part, tag_t t)
{
    auto* b =
        part_object(part)->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(
            as<NXOpen::Annotations::LightweightSection>(t));
    const NXOpen::Point3d o = b->GetOrigin();
    const NXOpen::Vector3d n = b->GetNormal();
    out << " view '" << b->ViewName() << "' origin " << hex({o.X, o.Y, o.Z}) << " normal "
        << hex({n.X, n.Y, n.Z}) << " bodies";
    for (NXOpen::NXObject* body : b->ObjectsToSection()->Objects())
        out << " " << id_of(body->Tag());
    if (NXOpen::LightweightSectionView* v = b->View()) out << " shown in " << id_of(v->Tag());
    b->Destroy();
}

// Every object: id, type, subtype, name, and what the class interface gives of cameras,
// sections and views.
std::string describe(tag_t part)
{
    std::ostringstream out;
    // NULL_TAG both starts the cycle and ends it, and the tag last returned is the place to go on
    // from. Objects are listed in cycle order, so comparing two descriptions compares that order
    // too.
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t)) {
        int type = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
        char name[UF_OBJ_NAME_BUFSIZE] = {};
        UF_OBJ_ask_name(t, name);
        out << id_of(t) << " " << type << "/" << subtype << " '" << name << "'";
        if (type == UF_camera_type) describe_camera(out, part, t);
        if (type == NX_lightweight_section_type) describe_section(out, part, t);
        // A section view is a modeling view as well, so one cast serves both kinds and the second
        // cast tells them apart. The flags print as 0 or 1.
        if (type == UF_view_type) {
            auto* v = as<NXOpen::ModelingView>(t);
            out << " sync " << v->SyncViews() << " section view "
                << (dynamic_cast<NXOpen::LightweightSectionView*>(v) != nullptr);
        }
        out << "\n";
    }
    return out.str();
}

// Puts two header lines before the records. The header's object count must fit the records: those
// with an id and no "of=" are objects, while names, displays and view_sync belong to one. The good
// records give 6. next_id=20 stays above the ids used in these tests.
std::string part_text(const std::vector<std::string>& records)
{
    int objects = 0;
    for (const std::string& r : records)
        if (r.find(" id=") != std::string::npos && r.find(" of=") == std::string::npos) ++objects;
    std::string text = "QPRT version=1\npart file_id=\"views\" units=1 tolerance=0.01 "
                       "modified=0 next_id=20 objects=" +
                       std::to_string(objects) + "\n";
    for (const std::string& r : records) text += r + "\n";
    return text;
}

// 26 numbers in the order describe_camera prints them: eye (3), target (3), matrix (9), target
// matrix (9), angle, magnification. It must be defined above good_records, which is built from it
// at start-up.
const std::string camera_values = "0,0,100,0,0,0,1,0,0,0,1,0,0,0,1,1,0,0,0,1,0,0,0,1,30,1";

// A smallest part with each case once: view 1 has a camera and is synchronised, view 2 belongs to
// section 4, and camera 5 has no view. The normal is written with 17 significant digits, enough
// for a double to come back from text unchanged. The damaged records below lean on these ids.
const std::vector<std::string> good_records = {
    "modelview id=1 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1,2",
    "view_sync of=@1",
    "name of=@1 text=\"FRONT_1\"",
    "modelview id=2 type=0 matrix=1,0,0,0,1,0,0,0,1 layers=1",
    "name of=@2 text=\"CUT\"",
    "camera id=3 view=@1 values=" + camera_values,
    "name of=@3 text=\"CAMERA_1\"",
    "lwsection id=4 view=@2 origin=1,2,3 normal=0,0.59999999999999998,0.80000000000000004 "
    "bodies=",
    "name of=@4 text=\"CUT\"",
    "camera id=5 values=" + camera_values,
    "point id=6 at=0,0,0",
    "display of=@6 layer=1 color=1 blank=0 font=1 width=0",
};

class NxViewRecords : public Nx_Test {};

TEST_F(NxViewRecords, TheRecordsLoadAsWrittenAndWriteBackTheSame)
{
    const std::string text = part_text(good_records);
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "views.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    EXPECT_NE(described.find("1 60/0 'FRONT_1' sync 1 section view 0\n"), std::string::npos)
        << described;
    // The record of view 2 says nothing of a section. It becomes a section view, subtype 17,
    // because section 4 names it.
    EXPECT_NE(described.find("2 60/17 'CUT' sync 0 section view 1\n"), std::string::npos)
        << described;
    EXPECT_NE(described.find("3 59/0 'CAMERA_1' eye 0x0p+0,0x0p+0,0x1.9p+6"), std::string::npos)
        << described;
    EXPECT_NE(described.find("angle 0x1.ep+4 magnification 0x1p+0"), std::string::npos)
        << described;
    // 0.6 and 0.8 in exact form, so the normal was kept as read and not rescaled on the way.
    EXPECT_NE(described.find("4 230/0 'CUT' view 'CUT' origin 0x1p+0,0x1p+1,0x1.8p+1 normal "
                             "0x0p+0,0x1.3333333333333p-1,0x1.999999999999ap-1 bodies shown in 2"),
              std::string::npos)
        << described;
    // The camera of no view is no view's: the listing of view 1 names its own.
    ASSERT_EQ(UF_PART_save_as(path("views.prt").c_str()), 0);
    std::string saved = quillon_test::read_all(path("views.prt"));
    // The 9 skips file_id=" itself. Whatever identifier the save wrote is replaced by the one
    // loaded, so that the comparison covers the rest of the file byte for byte, header counts and
    // record order included.
    const size_t id = saved.find("file_id=\"") + 9;
    saved.replace(id, saved.find('"', id) - id, "views");
    EXPECT_EQ(saved, text) << "written as it was read";
}

// The child's half of the reopening test, which finds it by this suite name: rename both together.
// It hands over the same describe function, so parent and child produce comparable text.
TEST(NxViewRecordsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxViewRecords", describe);
}

// Made through the class interface, saved, reopened by another process: the same cameras,
// section with its body and view, and synchronisation.
TEST_F(NxViewRecords, MadeObjectsReopenInAnotherProcessAsMade)
{
    const tag_t part = new_part("made.prt");
    Nx_Model_View_Spec spec;
    spec.name = "MAIN";
    tag_t main = NULL_TAG, layout = NULL_TAG;
    ASSERT_EQ(nx_create_model_view(&spec, &main), 0);
    ASSERT_EQ(nx_create_layout("L1", &main, 1, main, &layout), 0);
    const tag_t block = body_object(kernel_block(0, 0, 0, 1, 1, 1));
    NXOpen::Part* p = part_object(part);
    // Set on this view alone, so that the section's view, made later, can be seen to have its own
    // value, 0.
    as<NXOpen::ModelingView>(main)->SetSyncViews(true);

    // A null section asks for a new one. Commit makes it together with the view named here, which
    // the description then lists as a section view.
    auto* sb = p->PmiManager()->PmiLightweightSections()->CreateLightweightSectionBuilder(nullptr);
    sb->SetViewName("MAIN_CUT");
    sb->SetOrigin({0.5, 0.25, 0});
    sb->SetNormal({1, 0, 0});
    sb->ObjectsToSection()->Add(as<NXOpen::NXObject>(block));
    sb->Commit();
    sb->Destroy();

    auto* cb = p->Cameras()->CreateCameraBuilder(nullptr);
    // 1/3 and 0.1 have no finite binary form, so they come back equal only if the file keeps their
    // full precision.
    cb->SetCameraPosition({1.0 / 3, 7, -2});
    cb->SetFieldOfViewAngle(12.5);
    cb->SetMagnification(0.1);
    NXOpen::NXObject* camera = cb->Commit();
    cb->Destroy();
    // Applying gives the view a camera of its own, named CAMERA_ and the view's id, with the
    // applied values. The free camera just committed is a separate object.
    as<NXOpen::Display::Camera>(camera->Tag())->ApplyToView(as<NXOpen::ModelingView>(main));

    // Taken before the part is saved and closed, as its tags are needed. The checks that follow
    // make sure the text holds the interesting values; otherwise two equally poor descriptions
    // could pass as equal.
    const std::string expected = describe(part);
    ASSERT_NE(expected.find(" view 'MAIN_CUT' origin 0x1p-1,0x1p-2,0x0p+0 normal "
                            "0x1p+0,0x0p+0,0x0p+0 bodies " +
                            id_of(block)),
              std::string::npos)
        << expected;
    ASSERT_NE(expected.find("'MAIN' sync 1 section view 0"), std::string::npos) << expected;
    ASSERT_NE(expected.find("'MAIN_CUT' sync 0 section view 1"), std::string::npos) << expected;
    ASSERT_NE(expected.find("'CAMERA_" + id_of(main) + "' eye 0x1.5555555555555p-2,0x1.cp+2"),
              std::string::npos)
        << "the view's own camera took the applied values\n"
        << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part, 1, 1), 0);
    EXPECT_EQ(nx_test::reopened_in_child("NxViewRecordsChild", path("made.prt"), path("child.txt")),
              expected);
}

// One damaged record after the good ones: refused whole, its line named.
TEST_F(NxViewRecords, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    // Each of these differs from camera_values in one place: the eye lies on the target, so there
    // is no direction of view; the angle is 180; the first two matrix rows have a dot product of
    // 0.5 and are not perpendicular; the magnification is 0.
    const std::string eye_on_target = "0,0,0,0,0,0,1,0,0,0,1,0,0,0,1,1,0,0,0,1,0,0,0,1,30,1";
    const std::string straight_angle = "0,0,100,0,0,0,1,0,0,0,1,0,0,0,1,1,0,0,0,1,0,0,0,1,180,1";
    const std::string skewed_matrix = "0,0,100,0,0,0,1,0,0,0.5,1,0,0,0,1,1,0,0,0,1,0,0,0,1,30,1";
    const std::string no_magnification = "0,0,100,0,0,0,1,0,0,0,1,0,0,0,1,1,0,0,0,1,0,0,0,1,30,0";
    // The reason is a fragment of the message. Some records break two rules, and the fragment
    // fixes which is reported: the zero normal comes with view @2, which already has a section,
    // and the bad bodies come in a section without a name. 99999999999 does not fit a 32-bit
    // integer and fails as a field, while -5 is read and fails as a body.
    const struct {
        std::string record;
        const char* reason;
    } cases[] = {
        {"camera id=7 values=" + eye_on_target, "the camera's values make no camera"},
        {"camera id=7 values=" + straight_angle, "the camera's values make no camera"},
        {"camera id=7 values=" + skewed_matrix, "the camera's values make no camera"},
        {"camera id=7 values=" + no_magnification, "the camera's values make no camera"},
        {"camera id=7 values=0,0,100,0,0,0", "values"},
        {"camera id=7 view=@4 values=" + camera_values, "@4 names no model view"},
        {"camera id=7 view=@9 values=" + camera_values, "@9 names no model view"},
        {"camera id=7 view=@1 values=" + camera_values, "a second camera of view @1"},
        {"camera id=3 values=" + camera_values, "object id given twice"},
        {"lwsection id=7 view=@2 origin=0,0,0 normal=0,0,0 bodies=", "non-zero normal"},
        {"lwsection id=7 view=@2 origin=nan,0,0 normal=0,0,1 bodies=", "\"origin\""},
        {"lwsection id=7 view=@2 origin=0,0,0 normal=0,0,1 bodies=", "a second section of view @2"},
        {"lwsection id=7 view=@6 origin=0,0,0 normal=0,0,1 bodies=", "@6 names no model view"},
        {"lwsection id=7 origin=0,0,0 normal=0,0,1 bodies=3", "@3 names no body"},
        {"lwsection id=7 origin=0,0,0 normal=0,0,1 bodies=99999999999", "\"bodies\""},
        {"lwsection id=7 origin=0,0,0 normal=0,0,1 bodies=-5", "@-5 names no body"},
        {"lwsection id=7 origin=0,0,0 normal=0,0,1 bodies=6", "@6 names no body"},
        {"lwsection id=7 origin=0,0,0 normal=0,0,1 bodies=", "a section without a name"},
        {"view_sync of=@3", "@3 names no model view"},
        {"view_sync of=@1", "a second view_sync of the view"},
    };
    for (const auto& k : cases) {
        std::vector<std::string> records = good_records;
        records.push_back(k.record);
        const int line = static_cast<int>(records.size()) + 2;
        const std::string text = part_text(records);
        // Starts as a value other than NULL_TAG, so the check below shows that a failed load
        // clears it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged)
            << k.record;
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << "nothing kept";
    }
}

TEST_F(NxViewRecords, TheViewsFuzzSeedLoads)
{
    const std::string text =
        quillon_test::read_all(std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/cameras.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "cameras.prt", &part, &message), 0)
        << message;
    // Looks for a camera, a section and a synchronised view without fixing ids or values, so the
    // seed may change as long as it still holds all three.
    const std::string described = describe(part);
    EXPECT_NE(described.find(" 59/0 "), std::string::npos) << described;
    EXPECT_NE(described.find(" 230/0 "), std::string::npos) << described;
    EXPECT_NE(described.find("sync 1"), std::string::npos) << described;
}

} // namespace
