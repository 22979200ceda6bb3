// GD&T in the part file: tolerance features with their faces, FCFs and frames, size tolerances,
// directed dimensions, datums, multiple datums, targets on smart points, display instances and
// what instances and FCFs draw come back in another process after a save; a damaged record
// refuses the file with its line.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "platform/nx/core/session.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_gdt.h"
#include "platform/nx/nx_uf_modl.h"
#include "platform/nx/nx_uf_notes.h"
#include "tests/platform/nx/nx_child.h"
#include "tests/platform/nx/nx_fixture.h"
#include "tests/platform/nx/part/record_text_edits.h"
#include "tests/support/scratch_dir.h"

namespace {

// The object's id in its part ("-" for none): the same in every process.
std::string id_of(tag_t t)
{
    // Three answers stay apart: "-" for no object, "?" for a tag without a handle, and otherwise
    // the part of the handle after its first colon. A handle without a colon is kept whole,
    // because npos + 1 wraps to 0.
    if (t == NULL_TAG) return "-";
    char* handle = UF_TAG_ask_handle_of_tag(t);
    if (handle == nullptr) return "?";
    const std::string text = handle;
    UF_free(handle);
    return text.substr(text.find(':') + 1);
}

// Joins with commas in a stream of its own, so doubles get the default six significant digits
// whatever precision the caller's stream has. Values that differ only beyond that look equal in a
// description. An empty list gives "".
template <typename T>
std::string joined(const std::vector<T>& values)
{
    std::ostringstream out;
    for (size_t i = 0; i < values.size(); ++i) out << (i ? "," : "") << values[i];
    return out.str();
}

// Order and repeats are kept, so a note drawn twice shows twice; a null tag in the list shows as
// "-".
std::string ids(const std::vector<tag_t>& tags)
{
    std::vector<std::string> out;
    for (tag_t t : tags) out.push_back(id_of(t));
    return joined(out);
}

// Faces, tolerance types and the feature type are asked through the UF calls, the rest is read
// from the stored object. A reload must therefore restore both the data and the answers derived
// from it.
void describe_feature(std::ostringstream& out, tag_t o, const nx::Gdt_Data& g)
{
    // Starting from zero and null makes an empty list of a call that answers nothing.
    int count = 0;
    tag_t* faces = nullptr;
    UF_GDT_ask_faces(o, &count, &faces);
    out << " faces=" << ids(std::vector<tag_t>(faces, faces + count));
    // The array belongs to the caller; ids() has already turned it into text.
    UF_free(faces);
    int* types = nullptr;
    UF_GDT_ask_tolerance_types(o, &count, &types);
    out << " types=" << joined(std::vector<int>(types, types + count));
    UF_free(types);
    // Stays -1 in the text if the call sets nothing.
    int type = -1;
    UF_GDT_ask_feature_type(o, &type);
    // The two display lists are split by a slash: the values, then the last values. A single value
    // 5 prints as "5/", and a lone last value 0 as "/0".
    out << " name=\"" << g.name << "\" description=\"" << g.description << "\" type=" << type
        << " option=" << g.option << " display=" << joined(g.display.values) << "/"
        << joined(g.display.last_values) << " sets=";
    for (const std::vector<tag_t>& set : g.face_sets) out << "[" << ids(set) << "]";
    out << " fcfs=" << ids(g.fcfs) << " label=\"" << g.label << "\" members=" << ids(g.members)
        << " targets=" << ids(g.targets) << " instances=" << ids(g.instances);
    // Printed only when present, so a size tolerance lost or gained on reload changes the line.
    if (g.has_size)
        out << " size=" << g.size.type << "," << g.size.nominal << "," << g.size.upper << ","
            << g.size.lower << "," << g.size.field4 << "," << g.size.field8 << "," << g.size.field10
            << "," << joined(g.size.display.values);
    if (g.has_directed)
        out << " directed=" << g.directed.kind << "," << g.directed.size.nominal << ","
            << ids(g.directed.origins);
}

void describe_fcf(std::ostringstream& out, const nx::Gdt_Data& g)
{
    // The frames follow in stored order, each in its own brackets, so frames that swap places also
    // make the descriptions differ.
    out << " feature=" << id_of(g.feature) << " characteristic=" << g.characteristic;
    for (const nx::Gdt_Frame& f : g.frames) {
        out << " frame(" << f.zone_shape << "," << f.value << "," << f.field4 << ","
            << f.material_modifier;
        // A reference that is not there still takes its place as "absent", which keeps the
        // position of the others visible. Datum A with modifier 2 prints as ";", its id, then
        // ":2"; a datum without modifiers ends at the colon.
        for (const nx::Gdt_Datum_Ref& r : f.refs)
            out << ";" << (r.present ? id_of(r.datum) : "absent") << ":" << joined(r.modifiers);
        out << ")";
    }
    // Slot 0 holds the lines set above the frame and slot 1 those below, as make_fcf sets them and
    // the spot checks expect.
    for (int location : {0, 1})
        out << " appended" << location << "=" << joined(g.appended[location]);
}

void describe_target(std::ostringstream& out, const nx::Gdt_Target& t)
{
    out << " kind=" << t.kind << " datum=" << id_of(t.datum) << " number=" << t.number;
    // Unused point slots are skipped. For the others the coordinates are asked from the point
    // itself, so a smart point that comes back with its id but at another place is noticed.
    for (tag_t p : t.points) {
        if (p == NULL_TAG) continue;
        double at[3] = {0, 0, 0};
        UF_CURVE_ask_point_data(p, at);
        out << " point=" << id_of(p) << "(" << at[0] << "," << at[1] << "," << at[2] << ")";
    }
    out << " location=" << t.location[0] << "," << t.location[1] << "," << t.location[2]
        << " sizes=" << t.sizes[0] << "," << t.sizes[1] << " fields=" << t.size_fields[0] << ","
        << t.size_fields[1] << "," << t.flag << "," << t.flag_field;
}

// What an instance or FCF answers UF_GDT_ask_tags: " drawn=curves/texts" (ids).
void describe_drawn(std::ostringstream& out, tag_t o)
{
    // A refused call gives "?", which differs from "/", the answer of an object that draws
    // nothing. Without that a failing query would pass for an empty display.
    int curves = 0, texts = 0;
    tag_t *curve_tags = nullptr, *text_tags = nullptr;
    if (UF_GDT_ask_tags(o, &curves, &curve_tags, &texts, &text_tags) != 0) {
        out << " drawn=?";
        return;
    }
    out << " drawn=" << ids(std::vector<tag_t>(curve_tags, curve_tags + curves)) << "/"
        << ids(std::vector<tag_t>(text_tags, text_tags + texts));
    // Both arrays are the caller's to free; the early return above comes before either is used.
    UF_free(curve_tags);
    UF_free(text_tags);
}

// The WCS is the one kept with the instance, printed as nine matrix values, a slash and the
// origin, for example "0,1,0,-1,0,0,0,0,1/1,2,3.25".
void describe_instance(std::ostringstream& out, const nx::Gdt_Instance& i)
{
    out << " type=" << i.instance_type << " object=" << id_of(i.object) << " view=" << id_of(i.view)
        << " attach=" << id_of(i.attach)
        << " origin=" << joined(std::vector<double>(i.origin, i.origin + 3))
        << " attach_point=" << joined(std::vector<double>(i.attach_point, i.attach_point + 3))
        << " wcs=" << joined(std::vector<double>(i.wcs_matrix, i.wcs_matrix + 9)) << "/"
        << joined(std::vector<double>(i.wcs_origin, i.wcs_origin + 3));
}

// Every GD&T object and display instance of the part, as the calls and the object keep it.
std::string describe(tag_t part)
{
    // One line per object, naming ids and not tags, so texts made in two processes can be compared
    // as plain strings. The lines follow the order of the cycle, so a changed order counts as a
    // difference too.
    std::ostringstream out;
    // Seventeen digits tell any two doubles apart, so 0.1 appears as 0.10000000000000001. It holds
    // for numbers written straight to this stream, not for those that go through joined().
    out.precision(17);
    for (int type : {UF_gdt_type, UF_gdt_instance_type}) {
        tag_t o = NULL_TAG;
        // The cycle starts from the null tag and hands it back at the end; an error status ends
        // the loop as well.
        while (UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o != NULL_TAG) {
            int t = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &t, &subtype);
            char name[UF_OBJ_NAME_BUFSIZE] = "";
            UF_OBJ_ask_name(o, name);
            UF_OBJ_disp_props_t d;
            UF_OBJ_ask_display_properties(o, &d);
            out << id_of(o) << " " << t << "/" << subtype << " \"" << name
                << "\" color=" << d.color;
            // Reads the stored object directly for fields that the calls above do not give. The
            // tag has just come from the cycle, so it names an object of the session's store.
            const nx::Gdt_Data& g = nx::alive_object(nx::session()->store, o)->gdt;
            // The type is tested before the subtype, since a subtype number only has meaning
            // within its type. What is neither an instance, a feature nor an FCF is described as a
            // datum target.
            if (t == UF_gdt_instance_type)
                describe_instance(out, g.instance);
            else if (subtype == NX_gdt_feature_subtype)
                describe_feature(out, o, g);
            else if (subtype == NX_gdt_fcf_subtype)
                describe_fcf(out, g);
            else
                describe_target(out, g.target);
            // Has to stay the last field of the line: instance_drawn() and fcf_drawn() end in a
            // newline and match only there.
            if (t == UF_gdt_instance_type || subtype == NX_gdt_fcf_subtype) describe_drawn(out, o);
            out << "\n";
        }
    }
    return out.str();
}

class Nx_Gdt_Records : public Nx_Test {
protected:
    // A block with datums A and B on two faces, a multiple datum A-B, an FCF of two frames
    // (position, M on A, B; then A alone) with appended lines and a size tolerance over two
    // faces, a size tolerance with a directed dimension, targets of all four kinds on smart
    // points, and display instances of the FCF and of datum A in a turned WCS; the FCF's
    // instance draws a frame line, an arc and a point and two notes (one twice), the FCF a note
    // of its own, datum A's instance nothing.
    void make_part()
    {
        // The order of the steps matters. The datums come first because the multiple datum, the
        // frames and the targets refer to them; the FCF's second frame needs the multiple datum;
        // the instances need the FCF's feature, and make_drawn needs the FCF's instance.
        part_ = new_part("gdt.prt");
        const Nx_Test_Block block = make_test_block();
        ASSERT_EQ(block.faces.size(), 6u);
        faces_ = block.faces;
        body_ = block.body;
        const tag_t da = datum(faces_[0], "A"), db = datum(faces_[1], "B");
        make_multiple(da, db);
        make_fcf(da, db);
        make_size();
        make_targets(da, db);
        make_instances(da);
        make_drawn();
    }

    // The struct returned points into the fixture (name_, display_) and into the caller's faces
    // and name. Use it before the next call, which overwrites those members, and keep the vector
    // and the text alive until the create call is done.
    UF_GDT_feature_s feature_over(std::vector<tag_t>& faces, char* name, int type)
    {
        UF_GDT_feature_s f;
        EXPECT_EQ(UF_GDT_init(UF_GDT_FEATURE_KIND, &f), 0);
        // An empty vector is allowed and gives a count of 0, which is how the multiple datum is
        // made without faces.
        f.face_count = static_cast<int>(faces.size());
        f.faces = faces.data();
        EXPECT_EQ(UF_GDT_init(UF_GDT_NAME_KIND, &name_), 0);
        name_.name = name;
        // The description is a single space, so the tests can see that a blank one is kept:
        // description=" ".
        name_.description = blank_;
        f.name = &name_;
        f.feature_type = type;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DISPLAY_KIND, &display_), 0);
        display_.count = 1;
        display_.values = &five_;
        f.display = &display_;
        return f;
    }

    // Makes a plane feature over one face and gives it the datum label. The returned tag is what
    // frames, targets and instances take as the datum.
    tag_t datum(tag_t face, const char* label)
    {
        std::vector<tag_t> faces = {face};
        std::string text = label;
        UF_GDT_feature_s f = feature_over(faces, text.data(), UF_GDT_PLANE_FEATURE);
        UF_GDT_datum_s d;
        EXPECT_EQ(UF_GDT_init(UF_GDT_DATUM_KIND, &d), 0);
        // One buffer serves as both the feature's name and the datum's label, so datum A reads
        // name="A" and label="A".
        d.label = text.data();
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_GDT_create_datum_identifier(&f, &d, &t), 0);
        return t;
    }

    void make_multiple(tag_t da, tag_t db)
    {
        // A multiple datum stands on other datums and not on faces, hence the empty list.
        std::vector<tag_t> none;
        char name[] = "A-B";
        UF_GDT_feature_s f = feature_over(none, name, UF_GDT_PLANE_FEATURE);
        UF_GDT_multiple_s m;
        ASSERT_EQ(UF_GDT_init(UF_GDT_MULTIPLE_KIND, &m), 0);
        m.count = 2;
        m.datums[0] = da;
        m.datums[1] = db;
        ASSERT_EQ(UF_GDT_create_datum_multiple(&f, &m, &multiple_), 0);
    }

    // Makes the feature and its FCF in one call, then adds the colour, the appended lines and the
    // size. The structs passed in point at locals of this method, so they must all live until
    // UF_GDT_create_fcf returns.
    void make_fcf(tag_t da, tag_t db)
    {
        std::vector<tag_t> faces = {faces_[2], faces_[3]};
        char name[] = "#12";
        UF_GDT_feature_s f = feature_over(faces, name, UF_GDT_PIN_FEATURE);
        f.option = UF_GDT_ALL_OVER_OPTION;
        int zero = 0;
        UF_GDT_display_s last;
        UF_GDT_init(UF_GDT_DISPLAY_KIND, &last);
        last.last_count = 1;
        last.last_values = &zero;
        // Replaces the value 5 set by feature_over with a lone last value of 0, so both display
        // lists are covered by some object. The description then reads display=/0.
        f.display = &last;
        // One set of both faces. It is saved with set_counts=2, which the damage cases change to 3
        // (past the faces listed) and to 1 (a face left over).
        UF_GDT_face_set_s set{2, faces.data()};
        f.face_set_count = 1;
        f.face_sets = &set;
        UF_GDT_tolerance_s t1, t2;
        UF_GDT_init(UF_GDT_TOLERANCE_KIND, &t1);
        UF_GDT_init(UF_GDT_TOLERANCE_KIND, &t2);
        t1.zone_shape = 1;
        t1.value = 0.1;
        t1.field4 = 4;
        t1.material_modifier = 0;
        t2.value = 0.05;
        // Only datum A carries a modifier, so the first frame is saved with counts=1,0,0. Several
        // damage cases start from exactly that text.
        int modifier = 2;
        UF_GDT_datum_ref_s ra{da, &modifier, 1}, rb{db, nullptr, 0}, rm{multiple_, nullptr, 0};
        UF_GDT_frame_s frames[2];
        // References not set below keep what UF_GDT_init gives them: the first frame names two
        // datums, the second one.
        UF_GDT_init(UF_GDT_FRAME_KIND, &frames[0]);
        UF_GDT_init(UF_GDT_FRAME_KIND, &frames[1]);
        frames[0].tolerance = &t1;
        frames[0].primary = &ra;
        frames[0].secondary = &rb;
        frames[1].tolerance = &t2;
        // The second frame refers to the multiple datum A-B through its single tag, so a reference
        // to something other than a plain datum identifier is saved as well.
        frames[1].primary = &rm;
        UF_GDT_fcf_s fcf;
        UF_GDT_init(UF_GDT_FCF_KIND, &fcf);
        fcf.characteristic = 9;
        fcf.frame_count = 2;
        fcf.frames = frames;
        ASSERT_EQ(UF_GDT_create_fcf(&f, &fcf, &fcf_feature_, &fcf_), 0);
        // A colour of its own lets the test find the FCF's line by "color=6 feature=".
        ASSERT_EQ(UF_OBJ_set_color(fcf_, 6), 0);
        // Quotes inside the text and a backslash at its end are the hard cases for a quoted record
        // field: written as they are, either would upset where the field closes.
        char line1[] = "2X \"quoted\"", line2[] = "BELOW\\";
        char* one[1] = {line1};
        char* two[1] = {line2};
        ASSERT_EQ(UF_GDT_set_appended_text(fcf_, NX_GDT_APPENDED_ABOVE, 1, one), 0);
        ASSERT_EQ(UF_GDT_set_appended_text(fcf_, NX_GDT_APPENDED_BELOW, 1, two), 0);
        // Added to the feature once the FCF exists, so one feature carries two tolerances and
        // answers the types 5,6.
        UF_GDT_size_s s;
        UF_GDT_init(UF_GDT_SIZE_KIND, &s);
        s.type = 2;
        s.nominal = 5;
        s.upper = 0.05;
        s.lower = -0.025;
        ASSERT_EQ(UF_GDT_add_size_tolerance(fcf_feature_, &s), 0);
    }

    // Makes a feature with a size tolerance and then a directed dimension on it, which together
    // answer the types 6,9. The 6 is shared with the FCF's feature, the other one that has a size.
    void make_size()
    {
        std::vector<tag_t> faces = {faces_[4]};
        char name[] = "#7";
        UF_GDT_feature_s f = feature_over(faces, name, UF_GDT_GENERAL_FEATURE);
        UF_GDT_size_s s;
        UF_GDT_init(UF_GDT_SIZE_KIND, &s);
        s.type = 1;
        s.nominal = 20;
        s.upper = 0.1;
        s.lower = -0.1;
        s.field4 = 4;
        s.field8 = 6;
        s.field10 = 4;
        // Points at the display that feature_over filled just above, so the size's own display
        // shows the value 5.
        s.display = &display_;
        tag_t t = NULL_TAG;
        ASSERT_EQ(UF_GDT_create_size_tolerance(&f, &s, &t), 0);
        UF_GDT_directed_s d;
        UF_GDT_init(UF_GDT_DIRECTED_KIND, &d);
        // Copies the size with its display pointer; the next line clears the pointer, so the
        // directed dimension's size has no display and differs from the feature's size.
        d.size = s;
        d.size.display = nullptr;
        tag_t origins[2] = {faces_[5], faces_[1]};
        d.origin_count = 2;
        d.origins = origins;
        ASSERT_EQ(UF_GDT_set_directed_dimension(t, &d), 0);
    }

    // Builds the point from three scalars, one per coordinate, on the block's body. The saved part
    // then has smart_scalar and smart_point records, and the point names its scalars by id.
    tag_t smart_point(double x, double y, double z)
    {
        tag_t s[3];
        const double v[3] = {x, y, z};
        for (int i = 0; i < 3; ++i) EXPECT_EQ(UF_SO_create_scalar_double(body_, 0, v[i], &s[i]), 0);
        tag_t p = NULL_TAG;
        EXPECT_EQ(UF_SO_create_point_3_scalars(body_, 3, s, &p), 0);
        return p;
    }

    void make_targets(tag_t da, tag_t db)
    {
        // Both points are shared by several targets, so the file must keep references to one point
        // and not a copy for each target. The 30.5 shows that a fraction survives.
        const tag_t p1 = smart_point(1, 2, 0), p2 = smart_point(30.5, 2, 0);
        tag_t t = NULL_TAG;
        UF_GDT_target_point_s tp;
        UF_GDT_init(UF_GDT_TARGET_POINT_KIND, &tp);
        // The braces give the whole struct a new value, so nothing set by UF_GDT_init remains in
        // it.
        tp = {p1, {1, 2, 0}, da, 1};
        ASSERT_EQ(UF_GDT_create_target_point(&tp, &t), 0);
        UF_GDT_target_line_s tl{p1, p2, da, 2};
        ASSERT_EQ(UF_GDT_create_target_line(&tl, &t), 0);
        // The two area targets stand on datum B, the point and line targets on A. The test that
        // deletes B relies on this split.
        UF_GDT_target_dia_s td{db, 12, p2, 4.5, 2, 0, 2, 1, 0};
        ASSERT_EQ(UF_GDT_create_target_dia_area(&td, &t), 0);
        UF_GDT_target_rect_s tr{db, 3, p1, 1, 0, 6, 2, 2.5, 2};
        ASSERT_EQ(UF_GDT_create_target_rect_area(&tr, &t), 0);
    }

    void make_instances(tag_t da)
    {
        // A quarter turn about Z: the new X axis is (0,1,0) and the new Y axis (-1,0,0). With an
        // origin away from zero, an instance that lost its WCS could not pass for one kept at the
        // identity.
        const double m[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1}, origin[3] = {1, 2, 3.25};
        tag_t matrix = NULL_TAG, csys = NULL_TAG, instance = NULL_TAG;
        ASSERT_EQ(UF_CSYS_create_matrix(m, &matrix), 0);
        ASSERT_EQ(UF_CSYS_create_csys(origin, matrix, &csys), 0);
        // Must come before the instances, which keep the WCS in force when they are made.
        ASSERT_EQ(UF_CSYS_set_wcs(csys), 0);
        const double at[3] = {20, 0, 5}, text[3] = {20, -15, 5};
        // The instance is given the tolerance feature, not the FCF's own tag, and attaches to one
        // of that feature's faces. No view is given, so its record has no view field until a
        // damage case puts one in.
        ASSERT_EQ(UF_GDT_create_instance(UF_GDT_FCF_INSTANCE, fcf_feature_, NULL_TAG, faces_[2],
                                         text, at, &fcf_instance_),
                  0);
        ASSERT_EQ(UF_GDT_create_instance(UF_GDT_DATUM_INSTANCE, da, NULL_TAG, faces_[0], text, at,
                                         &instance),
                  0);
    }

    tag_t note(const char* text, double x)
    {
        // The call takes char*, so the literal is copied into a string that can be written to and
        // lasts until the note is made.
        std::string line = text;
        char* lines[1] = {line.data()};
        const double origin[3] = {x, 0, 5};
        tag_t n = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, origin, NX_NOTE_ORIENTATION_HORIZONTAL, &n), 0);
        return n;
    }

    void make_drawn()
    {
        UF_CURVE_line_s l{{0, 0, 5}, {12, 0, 5}};
        ASSERT_EQ(UF_CURVE_create_line(&l, &drawn_[0]), 0);
        UF_CURVE_arc_s a;
        const double identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        // The arc needs a matrix object of its own, so one more object is created between the line
        // and the arc.
        ASSERT_EQ(UF_CSYS_create_matrix(identity, &a.matrix_tag), 0);
        a.radius = 2;
        a.end_angle = 1;
        ASSERT_EQ(UF_CURVE_create_arc(&a, &drawn_[1]), 0);
        const double at[3] = {1, 1, 5};
        ASSERT_EQ(UF_CURVE_create_point(at, &drawn_[2]), 0);
        drawn_[3] = note("<&70><+><$s>0.1<+>A<+><&90>", 1);
        drawn_[4] = note("2X", 20);
        drawn_[5] = note("FCF", 30);
        // The second note is listed twice on purpose: the list must keep its length and order and
        // not be reduced to distinct objects.
        const tag_t texts[3] = {drawn_[3], drawn_[4], drawn_[4]};
        ASSERT_EQ(nx_set_gdt_drawn_objects(fcf_instance_, 3, drawn_, 3, texts), 0);
        // The FCF draws only a note, which covers an empty curve list, printed as " drawn=/" and
        // the note's id.
        ASSERT_EQ(nx_set_gdt_drawn_objects(fcf_, 0, nullptr, 1, &drawn_[5]), 0);
    }

    // The description's drawn field of the FCF's instance and of the FCF as made.
    std::string instance_drawn() const
    {
        // Asks the ids from the open part, so call it before saved() closes the part. The newline
        // at the end ties the match to the end of the line, so a longer list does not match.
        return " drawn=" + ids({drawn_[0], drawn_[1], drawn_[2]}) + "/" +
               ids({drawn_[3], drawn_[4], drawn_[4]}) + "\n";
    }
    std::string fcf_drawn() const { return " drawn=/" + id_of(drawn_[5]) + "\n"; }

    // Saves, closes and returns the file's text. The fixture's tags are of no use afterwards, so
    // take any ids a test needs before calling it.
    std::string saved()
    {
        EXPECT_EQ(UF_PART_save(), 0);
        EXPECT_EQ(UF_PART_close(part_, 1, 1), 0);
        return quillon_test::read_all(path("gdt.prt"));
    }

    tag_t part_ = NULL_TAG, body_ = NULL_TAG, multiple_ = NULL_TAG;
    tag_t fcf_feature_ = NULL_TAG, fcf_ = NULL_TAG, fcf_instance_ = NULL_TAG;
    // The line, arc and point, the frame's note, a second note and the FCF's own note.
    tag_t drawn_[6] = {};
    std::vector<tag_t> faces_;
    // A member and not a local of feature_over, because the feature struct still points at it
    // after that method returns. The same goes for blank_, five_ and display_.
    UF_GDT_name_s name_;
    char blank_[2] = " ";
    int five_ = 5;
    UF_GDT_display_s display_;
};

// The test the other process runs. Its suite name must stay the one passed to reopened_in_child
// below.
TEST(Nx_Gdt_Records_Child, DescribesThePartItIsGiven)
{
    nx_test::describe_in_child("Nx_Gdt_Records", describe);
}

TEST_F(Nx_Gdt_Records, EveryObjectComesBackInAnotherProcess)
{
    make_part();
    // Described while the part is open; the same function then runs on the reopened file, and the
    // two texts must be equal.
    const std::string expected = describe(part_);
    // Spot checks of the description itself.
    EXPECT_NE(expected.find("\"#12\" color="), std::string::npos) << expected;
    // Guards against two descriptions that agree only because both lack something. The types 5,6
    // are the FCF and the size added later; "/0" is the lone last display value.
    EXPECT_NE(expected.find("types=5,6 name=\"#12\" description=\" \" type=4 option=3 "
                            "display=/0 sets=["),
              std::string::npos)
        << expected;
    EXPECT_NE(expected.find("color=6 feature="), std::string::npos) << expected;
    // Zone shape 1, value 0.1 at seventeen digits, field4 4 and modifier 0, as make_fcf sets them.
    EXPECT_NE(expected.find("characteristic=9 frame(1,0.10000000000000001,4,0;"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("appended0=2X \"quoted\" appended1=BELOW\\"), std::string::npos)
        << expected;
    EXPECT_NE(expected.find("types=6,9 name=\"#7\""), std::string::npos) << expected;
    EXPECT_NE(expected.find("types=4 name=\"A-B\""), std::string::npos) << expected;
    EXPECT_NE(expected.find("kind=7"), std::string::npos) << expected;
    EXPECT_NE(expected.find("(30.5,2,0)"), std::string::npos) << expected;
    EXPECT_NE(expected.find("wcs=0,1,0,-1,0,0,0,0,1/1,2,3.25"), std::string::npos) << expected;
    EXPECT_NE(expected.find(instance_drawn()), std::string::npos) << expected;
    EXPECT_NE(expected.find(fcf_drawn()), std::string::npos) << expected;
    // With "drawn=/" directly after the WCS this can only be the datum's instance, as the FCF's
    // draws something. It shows that both instances kept the turned WCS.
    EXPECT_NE(expected.find("wcs=0,1,0,-1,0,0,0,0,1/1,2,3.25 drawn=/\n"), std::string::npos)
        << expected;
    ASSERT_EQ(UF_PART_save(), 0);
    ASSERT_EQ(UF_PART_close(part_, 1, 1), 0);
    EXPECT_EQ(
        nx_test::reopened_in_child("Nx_Gdt_Records_Child", path("gdt.prt"), path("child.txt")),
        expected);
}

using record_edits::line_of;
using record_edits::replaced;

// The text without its record lines that begin with the prefix.
std::string without_lines(std::string text, const std::string& prefix)
{
    // The newline before the record stays and the one after it goes, so adjacent records are found
    // on the next pass. In "\nab\n" the match is at 0 and the next newline at 3, so 3 characters
    // from index 1 are erased. A record on the very first line is not matched.
    for (size_t at = text.find("\n" + prefix); at != std::string::npos;
         at = text.find("\n" + prefix))
        text.erase(at + 1, text.find('\n', at + 1) - at);
    return text;
}

// The value of the field in the record line ("" when absent).
std::string value_of(const std::string& line, const std::string& key)
{
    // The space in front keeps "faces" from matching inside "set_faces".
    const size_t at = line.find(" " + key + "=");
    if (at == std::string::npos) return "";
    // Skips the space, the key and the equals sign. In "x id=5" the match is at 1, so the value
    // starts at 1 + 2 + 2 = 5. A last field runs to the end of the line, and a value holding a
    // space is cut there.
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find(' ', from) - from);
}

TEST_F(Nx_Gdt_Records, DamagedRecordsRefuseTheFileWithTheirLine)
{
    make_part();
    // Ids of what the displays draw, asked while the part is open.
    const std::string instance_id = id_of(fcf_instance_), fcf_id = id_of(fcf_);
    const std::string line_id = id_of(drawn_[0]), note_id = id_of(drawn_[3]);
    const std::string own_id = id_of(drawn_[5]);
    const std::string good = saved();
    // The cases need datum A's feature here: one face, type=8 and types=3. Creating something
    // before datum A in make_part would change what they edit.
    const std::string feature = line_of(good, "gdt_feature id=");
    const std::string frame = line_of(good, "gdt_frame ");
    const std::string fcf = line_of(good, "gdt_fcf ");
    const std::string target = line_of(good, "gdt_target ");
    const std::string point = line_of(good, "smart_point ");
    const std::string instance = line_of(good, "gdt_instance ");
    const std::string size = line_of(good, "gdt_size ");
    const std::string directed = line_of(good, "gdt_directed ");
    const std::string text = line_of(good, "gdt_text ");
    const std::string directed_size = line_of(good, "gdt_size of=" + value_of(directed, "of"));
    // The space at the end closes the id, so that id 4 does not also match 43.
    const std::string drawn = line_of(good, "gdt_drawn of=@" + instance_id + " ");
    const std::string fcf_drawn = line_of(good, "gdt_drawn of=@" + fcf_id + " ");
    const std::string shown = line_of(good, "gdt_instance id=" + instance_id + " ");
    // An edit needs a line to work on, so a missing record stops the test here and shows the file.
    ASSERT_FALSE(feature.empty() || frame.empty() || fcf.empty() || target.empty() ||
                 point.empty() || instance.empty() || size.empty() || directed.empty() ||
                 text.empty() || drawn.empty() || fcf_drawn.empty() || shown.empty())
        << good;
    // The face and the scalar are real objects of the wrong kind for most fields they are put
    // into. The reference resolves, and the refusal has to come from the check of its kind.
    const std::string face = value_of(feature, "faces");
    const std::string scalar =
        value_of(point, "scalars").substr(0, value_of(point, "scalars").find(','));
    // Edits the chosen line first and then puts it back into the good text, so the same field in
    // other records stays untouched.
    auto in = [&](const std::string& line, const std::string& what, const std::string& with) {
        return replaced(good, line, replaced(line, what, with));
    };
    // One id and then NX_GDT_DRAWN_MAX more, which is one entry over the limit.
    std::string overlong = "curves=" + line_id;
    for (int k = 0; k < NX_GDT_DRAWN_MAX; ++k) overlong += "," + line_id;
    // The whole damaged file and a piece of the message it must give. An empty reason matches any
    // message, so those cases check only the refusal and the line prefix.
    struct Case {
        std::string text;
        const char* reason;
    };
    // Each case has one fault: a wrong kind, a missing or repeated record, a record ahead of what
    // it names, or a value out of range. Some edits just put a digit in front, so type=1 becomes
    // type=91. The number 4294967296 is 2^32, which must be refused and not wrap to 0 in 32 bits.
    const Case cases[] = {
        {in(drawn, "curves=" + line_id, "curves=" + face), "names nothing a display draws"},
        {in(drawn, "texts=" + note_id, "texts=" + instance_id), "names nothing a display draws"},
        {in(drawn, "curves=", "curves=999999,"), "names nothing a display draws"},
        {in(drawn, "curves=", "curves=-3,"), "a bad or overlong list of what a display draws"},
        {in(drawn, "curves=" + line_id, overlong),
         "a bad or overlong list of what a display draws"},
        {in(drawn, "of=@" + instance_id, "of=@" + face), "names no display instance or FCF"},
        {in(fcf_drawn, "texts=" + own_id, "texts="), "a gdt_drawn drawing nothing"},
        {replaced(good, drawn, drawn + "\n" + drawn), "a second gdt_drawn"},
        {replaced(replaced(good, drawn + "\n", ""), shown, drawn + "\n" + shown),
         "names no object"},
        {in(feature, "faces=" + face, "faces=" + scalar), "names no face of the tolerance feature"},
        {in(feature, "faces=" + face, "faces=" + face + "," + face), "a face twice"},
        {in(feature, "faces=" + face, "faces=999999"), "names no face"},
        {in(feature, "faces=" + face, "faces=-3"), "a bad or overlong list"},
        {in(feature, " type=8", " type=33"), "bad tolerance feature type or option"},
        {in(feature, " types=3", " types=3,3"), "disagree with what it carries"},
        {in(feature, " types=3", " types="), "disagree with what it carries"},
        {in(feature, " types=3", " types=3,2"), "disagree with what it carries"},
        {in(line_of(good, "gdt_feature id=" + value_of(fcf, "feature").substr(1)), "set_counts=2",
            "set_counts=3"),
         "face set counts past their faces"},
        {in(line_of(good, "gdt_feature id=" + value_of(fcf, "feature").substr(1)), "set_counts=2",
            "set_counts=1"),
         "face set faces beyond their counts"},
        {in(fcf, "characteristic=9", "characteristic=14"), "bad FCF characteristic"},
        {in(fcf, "feature=" + value_of(fcf, "feature"), "feature=@" + scalar),
         "names no tolerance feature"},
        {in(frame, "counts=1,0,0", "counts=2,0,0"), "bad frame values"},
        {in(frame, "counts=1,0,0", "counts=0,0,0"), "bad frame values"},
        {in(frame, "counts=1,0,0", "counts=1,0,1"), "bad frame values"},
        {in(frame, "tolerance=1,", "tolerance=3,"), "bad frame values"},
        {in(frame, "value=0.1", "value=-0.1"), "bad frame values"},
        {in(frame,
            "datums=" + value_of(frame, "datums").substr(0, value_of(frame, "datums").find(',')),
            "datums=" + face),
         "names no datum"},
        {in(text, "location=", "location=2"), "bad appended text location"},
        {in(size, "type=", "type=9"), "bad size tolerance values"},
        {in(size, "values=", "values=nan,"), ""},
        {in(directed, "origins=" + value_of(directed, "origins"), "origins="),
         "bad directed dimension values"},
        {in(target, "kind=0", "kind=2"), "bad datum target values"},
        {in(target, "number=1", "number=-1"), "bad datum target values"},
        {in(target, "number=1", "number=4294967296"), "bad value of field \"number\""},
        {in(target, "datum=" + value_of(target, "datum"), "datum=@" + scalar),
         "names no datum identifier"},
        {in(point, "scalars=" + scalar, "scalars=" + face), "names no smart scalar"},
        {in(point, "at=", "at=inf,"), ""},
        {in(instance, "type=5", "type=4"), "bad display instance values"},
        {in(instance, "attach=" + value_of(instance, "attach"), "attach=@" + scalar),
         "names no face or edge"},
        {in(instance, "object=" + value_of(instance, "object"), "object=@" + face),
         "names nothing the instance can show"},
        {in(instance, "attach=", "view=@" + face + " attach="), "names no view"},
        {replaced(good, size, size + "\n" + size), "a second size tolerance"},
        {replaced(replaced(good, directed + "\n", ""), directed_size,
                  directed + "\n" + directed_size),
         "a directed dimension without its size"},
        {without_lines(good, "gdt_frame "), "an FCF without frames"},
        {in(line_of(good, "gdt_feature id=" + value_of(fcf, "feature").substr(1)),
            "set_faces=" +
                value_of(line_of(good, "gdt_feature id=" + value_of(fcf, "feature").substr(1)),
                         "set_faces"),
            "set_faces=" + face + "," + face),
         "is no face of its feature"},
        {in(line_of(good, "gdt_feature id=" + value_of(instance, "object").substr(1)),
            "types=", "types=3,"),
         "disagree with what it carries"},
        {in(line_of(good, "smart_scalar "), "value=", "value=nan"), ""},
        {in(target, "points=" + value_of(target, "points"), "points=" + scalar + "," + scalar),
         "bad datum target values"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.reason);
        // An edit whose text was not found would leave the good file, and the case would test
        // nothing.
        ASSERT_NE(k.text, good);
        // Any value but the null tag will do: the check below then shows that a refused load
        // resets it.
        tag_t part = 7;
        std::string message;
        EXPECT_EQ(nx_load_part_text(k.text.data(), k.text.size(), "bad.prt", &part, &message),
                  NX_status_file_damaged);
        EXPECT_EQ(part, NULL_TAG);
        EXPECT_NE(message.find(k.reason), std::string::npos) << message;
        EXPECT_NE(message.find("bad.prt: line "), std::string::npos) << message;
    }
    // A drawn object checked once every object is read is told at the gdt_drawn line.
    const std::string late = in(drawn, "curves=" + line_id, "curves=" + face);
    // Looks for the edited line itself, since its position gives the line number the message must
    // name.
    const size_t at = late.find(replaced(drawn, "curves=" + line_id, "curves=" + face));
    const long line = 1 + std::count(late.begin(), late.begin() + static_cast<long>(at), '\n');
    record_edits::expect_refused(late, "bad.prt: line " + std::to_string(line) + ": ");
    tag_t part = NULL_TAG;
    std::string message;
    // The unedited text must load; otherwise every case above could have been refused for some
    // other reason.
    ASSERT_EQ(nx_load_part_text(good.data(), good.size(), "good.prt", &part, &message), 0)
        << message;
}

// The fuzz seeds are stored files, so they also show that text written earlier still loads, apart
// from what the fixture would write now.
TEST_F(Nx_Gdt_Records, TheFuzzSeedsLoadOrFailWithTheirLine)
{
    const std::string dir = std::string(QUILLON_FIXTURES) + "/fuzz/nx_part_fuzz/";
    const std::string text = quillon_test::read_all(dir + "gdt.prt");
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "seed.prt", &part, &message), 0)
        << message;
    const std::string seen = describe(part);
    EXPECT_NE(seen.find("types=5,6 name=\"#12\""), std::string::npos) << seen;
    EXPECT_NE(seen.find("kind=8"), std::string::npos) << seen;
    const std::string bad = quillon_test::read_all(dir + "gdt_frame_modifiers_past.prt");
    // Not null, so that the reset on a refused load can be seen.
    tag_t other = 7;
    EXPECT_EQ(nx_load_part_text(bad.data(), bad.size(), "bad.prt", &other, &message),
              NX_status_file_damaged);
    EXPECT_EQ(other, NULL_TAG);
    EXPECT_NE(message.find("bad frame values"), std::string::npos) << message;
    // What the FCF's instance and the FCF draw.
    const std::string drawn = quillon_test::read_all(dir + "gdt_drawn.prt");
    ASSERT_EQ(nx_load_part_text(drawn.data(), drawn.size(), "drawn.prt", &part, &message), 0)
        << message;
    const std::string described = describe(part);
    // Ids come from the file, so they can be written out here. 48 appears twice, like the second
    // note in make_drawn; the line below is the FCF with its single note and no curves.
    EXPECT_NE(described.find(" drawn=43,45,46/47,48,48\n"), std::string::npos) << described;
    EXPECT_NE(described.find(" drawn=/49\n"), std::string::npos) << described;
    // The line number belongs to the expectation, so adding or removing lines in that seed means
    // changing it here.
    record_edits::expect_refused(quillon_test::read_all(dir + "gdt_drawn_bad_kind.prt"),
                                 "line 88: @3 names nothing a display draws");
}

TEST_F(Nx_Gdt_Records, WhatHangsOnAnObjectGoneIsLeftOutAndThePartStillOpens)
{
    make_part();
    // Datum B goes: the frames lose their references to it, the multiple datum keeps A, the
    // targets on B are not written.
    tag_t b = NULL_TAG;
    // Finds datum B by its label among all GD&T objects. The status is tested first, as the label
    // may be read only after a successful ask, and the data is freed on each pass.
    for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part_, UF_gdt_type, &o) == 0 && o;) {
        Nx_Gdt_Feature_Data d;
        if (nx_ask_gdt_feature(o, &d) == 0 && d.has_label && std::string(d.label) == "B") b = o;
        nx_free_gdt_feature(&d);
    }
    ASSERT_NE(b, NULL_TAG);
    ASSERT_EQ(UF_OBJ_delete_object(b), 0);
    // The removal of references is judged from the saved text loaded as a new part, not from the
    // part still open.
    const std::string text = saved();
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "gone.prt", &part, &message), 0)
        << message << "\n"
        << text;
    const std::string seen = describe(part);
    EXPECT_EQ(seen.find("label=\"B\""), std::string::npos) << seen;
    // Kinds 7 and 8 are the two area targets, both on B, so neither may be left.
    EXPECT_EQ(seen.find("kind=7"), std::string::npos) << seen;
    EXPECT_EQ(seen.find("kind=8"), std::string::npos) << seen;
    // The line target on A stays. The space after the digit keeps longer numbers that begin with 1
    // from matching.
    EXPECT_NE(seen.find("kind=1 "), std::string::npos) << seen;
    EXPECT_NE(seen.find(";absent:)"), std::string::npos) << seen;
    // The multiple datum keeps its type and its name "A-B" although only A is left in it.
    EXPECT_NE(seen.find("types=4 name=\"A-B\""), std::string::npos) << seen;
}

TEST_F(Nx_Gdt_Records, WhatADisplayDrawsIsOfItsKindsAndLosesWhatIsGoneBeforeTheSave)
{
    make_part();
    // Only points, curves, drafting objects and dimensions are drawn; a refused list changes
    // nothing.
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf_instance_, 1, &faces_[0], 0, nullptr),
              NX_status_wrong_type);
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf_instance_, 0, nullptr, 1, &fcf_feature_),
              NX_status_wrong_type);
    EXPECT_EQ(nx_set_gdt_drawn_objects(fcf_, 1, &body_, 0, nullptr), NX_status_wrong_type);
    std::ostringstream before;
    describe_drawn(before, fcf_instance_);
    // The list from make_drawn must still be there after the refusals. The newline is added
    // because describe(), not describe_drawn(), writes it.
    EXPECT_EQ(before.str() + "\n", instance_drawn());
    // The frame line and the FCF's only note go: the instance keeps the rest, the FCF draws
    // nothing and has no record.
    const std::string own = id_of(drawn_[5]);
    ASSERT_EQ(UF_OBJ_delete_object(drawn_[0]), 0);
    ASSERT_EQ(UF_OBJ_delete_object(drawn_[5]), 0);
    const std::string text = saved();
    EXPECT_EQ(line_of(text, "gdt_drawn of=@" + id_of(fcf_) + " "), "") << text;
    tag_t part = NULL_TAG;
    std::string message;
    ASSERT_EQ(nx_load_part_text(text.data(), text.size(), "gone.prt", &part, &message), 0)
        << message;
    // The loaded instance draws the arc and the point, the frame's note and the second one twice.
    tag_t shown = NULL_TAG, fcf = NULL_TAG;
    // Finds both objects by type and subtype, because the loaded part has tags of its own and the
    // fixture's tags do not lead to them.
    for (int type : {UF_gdt_instance_type, UF_gdt_type})
        for (tag_t o = NULL_TAG; UF_OBJ_cycle_objs_in_part(part, type, &o) == 0 && o;) {
            int t = 0, subtype = 0;
            UF_OBJ_ask_type_and_subtype(o, &t, &subtype);
            if (subtype == NX_GDT_INSTANCE_FCF_SUBTYPE && t == UF_gdt_instance_type) shown = o;
            if (subtype == NX_gdt_fcf_subtype && t == UF_gdt_type) fcf = o;
        }
    ASSERT_NE(shown, NULL_TAG);
    ASSERT_NE(fcf, NULL_TAG);
    int curves = 0, texts = 0;
    tag_t *curve_tags = nullptr, *text_tags = nullptr;
    ASSERT_EQ(UF_GDT_ask_tags(shown, &curves, &curve_tags, &texts, &text_tags), 0);
    // Compares the types of the curves, since the tags are new: with the line gone, the arc and
    // then the point must remain in that order.
    std::vector<int> types;
    for (int k = 0; k < curves; ++k) {
        int t = 0, subtype = 0;
        UF_OBJ_ask_type_and_subtype(curve_tags[k], &t, &subtype);
        types.push_back(t);
    }
    EXPECT_EQ(types, (std::vector<int>{UF_circle_type, UF_point_type}));
    ASSERT_EQ(texts, 3);
    // Three entries but two notes: the repeated entry must lead to the same object again, not to a
    // second copy.
    EXPECT_NE(text_tags[0], text_tags[1]);
    EXPECT_EQ(text_tags[1], text_tags[2]);
    UF_free(curve_tags);
    UF_free(text_tags);
    std::ostringstream own_drawn;
    describe_drawn(own_drawn, fcf);
    // An FCF without a drawn record still answers the call, with both lists empty, and not with an
    // error, which would read "?".
    EXPECT_EQ(own_drawn.str(), " drawn=/") << own;
}

} // namespace
