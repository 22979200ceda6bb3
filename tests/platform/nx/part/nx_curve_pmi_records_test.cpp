// The part file's PMI kept as curves: a region's curves, objects, plane and origin point, a
// centre line's ends and colour, a custom symbol's components and smash flag, made, saved and
// reopened in another process as made (the components still out of the part's cycles and
// smashed there); every damaged record refusing the file with its line and what is wrong.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_datums.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_sket.h"
#include "platform/nx/nx_uf_sket_reading.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/support/scratch_dir.h"

namespace {

namespace A = NXOpen::Annotations;

// The cast gives null when the tag's object is of another class, which is how describe sorts a
// part's objects.
template <typename T>
T* as(tag_t t)
{
    return dynamic_cast<T*>(NXOpen::NXObjectManager::Get(t));
}

// The descriptions print these type numbers as they are: 3 is a line and 5 an arc in
// made_description.
int type_of(tag_t t)
{
    int type = 0, subtype = 0;
    UF_OBJ_ask_type_and_subtype(t, &type, &subtype);
    return type;
}

// Counts what the part's own cycle gives. Components of a custom symbol are kept out of it, so the
// count shows whether they stay hidden after a reopening.
int cycled(tag_t part, int type)
{
    int n = 0;
    for (tag_t t = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &t) == 0 && t != NULL_TAG;) ++n;
    return n;
}

void describe_region(std::ostream& out, A::Region* r, NXOpen::Part* p)
{
    out << "region";
    // Curves are printed in the order the region gives them, so a boundary that came back
    // reordered would fail: line, arc, line must read "b3 b5 b3".
    for (NXOpen::Curve* c : r->GetBoundaryCurves()) out << " b" << type_of(c->Tag());
    for (NXOpen::Curve* c : r->GetHatchCurves()) out << " h" << type_of(c->Tag());
    out << " objects " << r->GetAssociatedObject()->GetObjects().size();
    // A region made without a plane gives null here and prints nothing for it, as the bare region
    // does.
    if (NXOpen::Xform* plane = r->AnnotationPlane()) {
        const NXOpen::Matrix3x3 m = plane->Orientation();
        // These two entries tell the test's turned plane from others: its X axis (0, 1, 0) and Y
        // axis (-1, 0, 0) print "1 -1", while an unturned plane would print "0 0" and a transposed
        // one "-1 1".
        out << " plane " << plane->Origin().Z << " " << m.Xy << " " << m.Yx;
    }
    // The builder is opened on the existing region just to read its origin point, and is destroyed
    // without a commit, so the region is not edited.
    A::RegionBuilder* b = p->PmiManager()->PmiRegions()->CreateRegionBuilder(r);
    if (NXOpen::Point* origin = b->Origin()) out << " origin " << origin->Coordinates().Y;
    b->Destroy();
    out << "\n";
}

// What a smash of the symbol makes: each object's type, a line's end.
void describe_smash(std::ostream& out, tag_t symbol, NXOpen::Part* p)
{
    A::SmashCustomSymbolBuilder* b =
        p->Annotations()->CustomSymbols()->CreateSmashCustomSymbolBuilder();
    b->Symbol()->Add(as<NXOpen::NXObject>(symbol));
    out << "symbol " << (b->Validate() ? "smashable" : "unsmashable");
    // An unsmashable symbol must stop here: the commit and the list of made objects are only asked
    // for when the builder validates.
    if (b->Validate()) {
        b->Commit();
        for (NXOpen::NXObject* o : b->GetCommittedObjects()) {
            out << " " << type_of(o->Tag());
            // The end's x tells which line was copied: the component line ends at x 7, giving
            // "3(7)".
            UF_CURVE_line_t l;
            if (type_of(o->Tag()) == UF_line_type && UF_CURVE_ask_line_data(o->Tag(), &l) == 0)
                out << "(" << l.end_point[0] << ")";
            if (type_of(o->Tag()) == UF_sketch_type) {
                int count = 0;
                tag_t* geoms = nullptr;
                // UF allocates the array of geometry tags and the caller has to free it with
                // UF_free.
                UF_SKET_ask_geoms_of_sketch(o->Tag(), &count, &geoms);
                out << "[" << count << "]";
                UF_free(geoms);
            }
        }
    }
    // Done on both paths, whether or not the symbol was smashed.
    b->Destroy();
    out << "\n";
}

// What the class interface tells of the part's regions, centre lines and custom symbols, and
// how many lines and sketches its cycles give before and after the smashes.
std::string describe(tag_t part)
{
    std::ostringstream out;
    auto* p = as<NXOpen::Part>(part);
    // Has to come before the loop, since the smashes there add lines to the part. Of the made
    // part's lines only the two of the boundary and the hatch line count here, which gives 3; the
    // component line and the sketch's two are hidden.
    out << "lines " << cycled(part, UF_line_type) << " sketches " << cycled(part, UF_sketch_type)
        << "\n";
    // All tags are gathered before any is described, because describe_smash creates new objects; a
    // cycle still running could meet those copies or be upset by them.
    std::vector<tag_t> all;
    for (tag_t t = UF_OBJ_cycle_all(part, NULL_TAG); t != NULL_TAG; t = UF_OBJ_cycle_all(part, t))
        all.push_back(t);
    for (tag_t t : all) {
        if (auto* r = as<A::Region>(t)) describe_region(out, r, p);
        if (auto* c = as<A::PmiCenterline3d>(t)) {
            // Opened on the existing centre line to read its colour, then destroyed without a
            // commit. The green part is printed because the test gives it 0.25, unlike the 1 and 0
            // beside it.
            A::PmiCenterline3dBuilder* b =
                p->Annotations()->Centerlines()->CreatePmiCenterline3dBuilder(c);
            out << "centre line " << b->Settings()->Color()->GetRgb().G << "\n";
            b->Destroy();
        }
        if (as<A::PmiCustomSymbol>(t)) describe_smash(out, t, p);
    }
    // The smash copies one component line and the sketch's two, so the count goes from 3 to 6.
    // Describing therefore changes the part: a second describe of the same open part would not
    // start from 3 lines again.
    out << "lines " << cycled(part, UF_line_type) << "\n";
    return out.str();
}

// What describe tells of the part MadeObjectsReopenInAnotherProcessAsMade makes (the seed
// curve_pmi.prt is that part as saved): three lines in the cycles, the region's curves (a line,
// the arc, a line; a hatch line), its one object, plane (origin z 5, X along y) and origin point,
// the bare region, the centre line's colour, the symbol smashed into a line to x 7, an arc, a note
// and a sketch of two lines, the symbol that refuses its smash, and the three copied lines more.
constexpr const char* made_description = "lines 3 sketches 0\n"
                                         "region b3 b5 b3 h3 objects 1 plane 5 1 -1 origin 2.5\n"
                                         "region objects 0\n"
                                         "centre line 0.25\n"
                                         "symbol smashable 3(7) 5 25 134[2]\n"
                                         "symbol unsmashable\n"
                                         "lines 6\n";

// Helpers that make the curves, sketch and PMI objects for the tests, and a loader for record
// text. They use EXPECT since they return a value, so a failed step is reported and the test runs
// on.
class NxCurvePmiRecords : public Nx_Test {
protected:
    tag_t line(double x0, double y0, double x1, double y1)
    {
        UF_CURVE_line_t l{{x0, y0, 0}, {x1, y1, 0}};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_line(&l, &t), 0);
        return t;
    }

    // The end angle is in radians. The identity matrix leaves the arc in the plane of the absolute
    // axes.
    tag_t arc()
    {
        const double m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        UF_CURVE_arc_t a;
        EXPECT_EQ(UF_CSYS_create_matrix(m, &a.matrix_tag), 0);
        a.end_angle = 2;
        a.radius = 4;
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_CURVE_create_arc(&a, &t), 0);
        return t;
    }

    tag_t sketch()
    {
        char name[UF_OBJ_NAME_BUFSIZE] = "SYMBOL_SKETCH";
        double matrix[9] = {1, 0, 0, 0, 1, 0, 0, 0, 0};
        tag_t objects[2] = {NULL_TAG, NULL_TAG};
        int references[2] = {0, 0};
        tag_t s = NULL_TAG;
        // The calls depend on this order: the sketch is initialised and created, takes its
        // members, is updated, and is terminated last so that it is no longer the active sketch
        // when the next objects are made.
        EXPECT_EQ(UF_SKET_initialize_sketch(name, &s), 0);
        EXPECT_EQ(UF_SKET_create_sketch(name, UF_SKET_ON_MATRIX, matrix, objects, references,
                                        NX_SKET_PLANE_AS_MATRIX, &s),
                  0);
        tag_t members[2] = {line(0, 0, 9, 0), line(9, 0, 9, 9)};
        EXPECT_EQ(UF_SKET_add_objects(s, 2, members), 0);
        EXPECT_EQ(UF_SKET_update_sketch(s), 0);
        EXPECT_EQ(UF_SKET_terminate_sketch(), 0);
        return s;
    }

    // Makes a PMI object of note type and turns it into what the test needs. The centre line is
    // told by its instance class and has no builder bag; a custom symbol is told by the kind of
    // its bag and stays a plain annotation. NX_BUILDER_BAG_NONE and Nx_Class::annotation mean that
    // the step is skipped.
    tag_t aid(int builder_bag_kind, Nx_Class cls)
    {
        tag_t t = NULL_TAG;
        EXPECT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &t), 0);
        if (builder_bag_kind != NX_BUILDER_BAG_NONE) {
            Nx_Builder_Bag bag;
            bag.kind = builder_bag_kind;
            EXPECT_EQ(nx_set_builder_bag(t, bag), 0);
        }
        if (cls != Nx_Class::annotation) {
            EXPECT_EQ(nx_set_instance_class(t, cls), 0);
        }
        return t;
    }

    // Loads the text; 0 or the status with the message.
    int load(const std::string& text, std::string* message)
    {
        tag_t part = NULL_TAG;
        return nx_load_part_text(text.data(), text.size(), "bad.prt", &part, message);
    }
};

// Run by name in the second process that reopened_in_child starts; the string passed there must
// stay equal to this suite's name.
TEST(NxCurvePmiRecordsChild, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("NxCurvePmiRecords", describe);
}

TEST_F(NxCurvePmiRecords, MadeObjectsReopenInAnotherProcessAsMade)
{
    const tag_t part = new_part("made.prt");
    // A cylindrical region with three boundary curves and one hatch curve, a plane and a point.
    const tag_t b1 = line(0, 0, 1, 0), b2 = arc(), b3 = line(1, 0, 1, 1), h = line(0, 1, 1, 1);
    // Only this region sets the optional members; the bare one made below sets none and must come
    // back as "region objects 0", with no curves, plane or origin.
    Nx_Pmi_Region_Spec spec = nx_region_of_kind(0, A::RegionBuilder::TypesCylindrical);
    spec.boundary = {b1, b2, b3};
    spec.hatch = {h};
    // The arc is a boundary curve and the associated object at once: a curve may not appear twice
    // among the region's curves, but the associated objects are a separate list.
    spec.associated = {b2};
    spec.has_plane = true;
    spec.plane_origin = {0, 0, 5};
    // Three axes in a row: X is (0, 1, 0), Y is (-1, 0, 0), Z is (0, 0, 1). A quarter turn is used
    // because an identity matrix would look the same if rows and columns were swapped.
    spec.plane_orientation = {0, 1, 0, -1, 0, 0, 0, 0, 1};
    spec.has_origin_point = true;
    spec.origin_point = {1, 2.5, 3};
    tag_t region = NULL_TAG, bare = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_region(spec, &region), 0);
    ASSERT_EQ(nx_create_pmi_region(nx_region_of_kind(1, A::RegionBuilder::TypesArbitrary), &bare),
              0);
    const tag_t centre = aid(NX_BUILDER_BAG_NONE, Nx_Class::pmi_centerline_3d);
    ASSERT_EQ(nx_set_centerline_3d(centre, {0, 0, 0}, {0, 0, 50}, {1, 0.25, 0}), 0);
    // A custom symbol of a line, an arc, a note and a sketch of two lines; another scripted
    // unsmashable.
    const tag_t symbol = aid(NX_BUILDER_BAG_CUSTOM_SYMBOL, Nx_Class::annotation);
    const tag_t stuck = aid(NX_BUILDER_BAG_CUSTOM_SYMBOL, Nx_Class::annotation);
    // A writable array, because the call takes its lines as char* and a string literal does not
    // convert to that.
    char text[] = "N";
    char* lines[] = {text};
    const double at[3] = {0, 0, 0};
    tag_t note = NULL_TAG;
    ASSERT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &note), 0);
    const tag_t component_line = line(0, 0, 7, 0);
    // One component of each kind the description can show. From here on the line and the sketch
    // are no longer met in the part's cycles.
    ASSERT_EQ(nx_set_custom_symbol_components(symbol, {component_line, arc(), note, sketch()}), 0);
    ASSERT_EQ(nx_set_custom_symbol_smashable(stuck, false), 0);
    // Saved before describe runs on the open part, because describe smashes the symbol and the
    // copies must not get into the file.
    ASSERT_EQ(UF_PART_save(), 0);
    const std::string expected = made_description;
    EXPECT_EQ(
        nx_test::reopened_in_child("NxCurvePmiRecordsChild", path("made.prt"), path("child.txt")),
        expected);
    // Here too, as made.
    EXPECT_EQ(describe(part), expected);
}

TEST_F(NxCurvePmiRecords, DamagedRecordsRefuseTheFileNamingTheirLine)
{
    // These are the file's first two lines, so the record at index i stands on line i + 3. The
    // count objects=7 covers the two lines, the point and the four pmi_object records; the cases
    // only change records that come after those, so it stays true.
    const std::string head = "QPRT version=1\npart file_id=\"curves\" units=1 tolerance=0.01 "
                             "modified=0 next_id=20 objects=7\n";
    // The cases refer to these by index: 9 is the region's data, 10 the centre line's ends, 11 the
    // symbol's components. Object 7 is left without data of its own, for cases that need one more
    // note.
    const std::vector<std::string> good = {
        "line id=1 start=0,0,0 end=1,0,0",
        "line id=2 start=0,1,0 end=1,1,0",
        "point id=3 at=0,0,0",
        "pmi_object id=4 type=151 subtype=0",
        "pmi_object id=5 type=25 subtype=1",
        "pmi_object id=6 type=25 subtype=1",
        "pmi_object id=7 type=25 subtype=1",
        "instance_class of=@5 class=\"PmiCenterline3d\"",
        "builder_bag of=@6 kind=5 colour=0,0,0 text_size=0 id_symbol_size=0 draw_x=0 leaders=0 "
        "lines=",
        "region_data of=@4 boundary=1 hatch=2 associated=3 plane=0,0,5,1,0,0,0,1,0,0,0,1 "
        "point=1,2,3",
        "centerline_3d of=@5 start=0,0,0 end=0,0,1 colour=1,0,0.5",
        "symbol_components of=@6 components=1 unsmashable=1",
    };
    const auto text_of = [&](const std::vector<std::string>& records) {
        std::string text = head;
        for (const std::string& r : records) text += r + "\n";
        return text;
    };
    std::string message;
    // The unchanged records have to load first; only then does a refusal below come from the one
    // record that a case changes.
    ASSERT_EQ(load(text_of(good), &message), 0) << message;
    // Closed so that the check for a display part in the loop finds only what a refused load might
    // leave behind.
    UF_PART_close_all();
    struct Case {
        std::string record;
        const char* reason;
        int replaces = -1; // the index of the good record it replaces, else added at the end
    };
    // Each case breaks one rule. A plane is 12 numbers, three for the origin and nine for the
    // axes: one case has an X axis of length 2, another stops after the origin. The appended cases
    // leave the good records in place, so they show clashes between two records, such as object 1
    // being claimed by @7 when @6 already holds it.
    const Case cases[] = {
        {"region_data of=@4 boundary=1,3 hatch=2 associated= plane= point=", "@3 names no curve",
         9},
        {"region_data of=@4 boundary=1 hatch=1 associated= plane= point=",
         "@1 is a region curve twice", 9},
        {"region_data of=@4 boundary=1 hatch= associated=3,3 plane= point=",
         "an object twice in associated", 9},
        {"region_data of=@4 boundary= hatch= associated=4 plane= point=", "@4 names no object", 9},
        {"region_data of=@4 boundary= hatch= associated= plane=0,0,5,2,0,0,0,1,0,0,0,1 point=",
         "bad region plane", 9},
        {"region_data of=@4 boundary= hatch= associated= plane=0,0,5 point=", "bad region plane",
         9},
        {"region_data of=@4 boundary= hatch= associated= plane= point=1,2", "bad region origin", 9},
        {"region_data of=@5 boundary= hatch= associated= plane= point=", "@5 names no region", 9},
        {"region_data of=@4 boundary= hatch= associated= plane= point=",
         "a second region_data of the object"},
        {"centerline_3d of=@7 start=0,0,0 end=0,0,1 colour=0,0,0", "@7 names no centre line", 10},
        {"centerline_3d of=@5 start=0,0,1 end=0,0,1 colour=0,0,0", "bad centre line ends", 10},
        {"centerline_3d of=@5 start=0,0,0 end=0,0,1 colour=0,2,0", "bad centre line colour", 10},
        {"centerline_3d of=@5 start=0,0,0 end=0,0,1 colour=0,0,0",
         "a second centerline_3d of the object"},
        {"symbol_components of=@6 components=3 unsmashable=0", "@3 names no component", 11},
        {"symbol_components of=@6 components=6 unsmashable=0", "@6 names no component", 11},
        {"symbol_components of=@6 components=1,1 unsmashable=0", "@1 is a component twice", 11},
        {"symbol_components of=@6 components=1 unsmashable=2", "bad custom symbol smash flag", 11},
        {"symbol_components of=@4 components=1 unsmashable=0", "@4 names no custom symbol", 11},
        {"symbol_components of=@7 components=1 unsmashable=0", "@1 is a component twice"},
        {"symbol_components of=@7 components=6 unsmashable=0", "@6 names no component"},
        {"symbol_components of=@1 components= unsmashable=0", "@1 names no custom symbol"},
    };
    for (const Case& k : cases) {
        std::vector<std::string> records = good;
        int line = 0;
        if (k.replaces >= 0) {
            records[static_cast<size_t>(k.replaces)] = k.record;
            line = k.replaces + 3;
        } else {
            records.push_back(k.record);
            line = static_cast<int>(records.size()) + 2;
        }
        EXPECT_EQ(load(text_of(records), &message), NX_status_file_damaged) << k.record;
        EXPECT_NE(message.find("bad.prt: line " + std::to_string(line) + ": "), std::string::npos)
            << k.record << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.record << ": " << message;
        // A refused file must leave no part open, even though the records before the bad one were
        // read without fault.
        EXPECT_EQ(UF_PART_ask_display_part(), NULL_TAG) << "nothing kept";
    }
    // A symbol that is another's component holds none itself.
    std::vector<std::string> nested = good;
    nested[11] = "symbol_components of=@6 components=7 unsmashable=0";
    nested.push_back("symbol_components of=@7 components=1 unsmashable=0");
    EXPECT_EQ(load(text_of(nested), &message), NX_status_file_damaged);
    EXPECT_NE(message.find("line 15: @7 names no custom symbol"), std::string::npos) << message;
}

TEST_F(NxCurvePmiRecords, TheFuzzSeedsLoadOrAreRefused)
{
    const std::string folder = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const struct {
        const char* file;
        int status;
        const char* reason;
    } seeds[] = {
        {"curve_pmi.prt", 0, ""},
        {"curve_pmi_bad_plane.prt", NX_status_file_damaged, "line 14: bad region plane"},
        {"curve_pmi_bad_centre_line.prt", NX_status_file_damaged, "line 21: bad centre line ends"},
        {"curve_pmi_bad_components.prt", NX_status_file_damaged,
         "line 25: @12 is a component twice"},
    };
    for (const auto& k : seeds) {
        const std::string text = quillon_test::read_all(folder + k.file);
        tag_t part = NULL_TAG;
        std::string message;
        EXPECT_EQ(nx_load_part_text(text.data(), text.size(), k.file, &part, &message), k.status)
            << k.file << ": " << message;
        EXPECT_NE(message.find(k.reason), std::string::npos) << k.file << ": " << message;
        if (k.status == 0) {
            // The seed has to give the same description as the part made by code, so a change to
            // what that test makes also needs the seed saved again.
            EXPECT_EQ(describe(part), made_description);
        }
        // Closes what a good seed opened, so each seed is loaded with no other part present.
        UF_PART_close_all();
    }
}

} // namespace
