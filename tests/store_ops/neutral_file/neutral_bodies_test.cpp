// Bodies of the neutral file by entity type, and one model of every kind written in both forms
// and read back by the test reader.
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <functional>
#include <string>

#include "store_ops/neutral_file/neutral_bodies.h"
#include "store_ops/neutral_file/neutral_writer.h"
#include "gco/store/records.h"
#include "tests/support/store/kvn_test_models.h"
#include "tests/support/store/kvn_test_reader.h"
#include "tests/support/store/kvn_test_support.h"

using namespace kvn_test;

namespace {

// Checks the text that each entity record becomes in the neutral file, and that the text and
// binary forms carry the same items. The fixture puts one record in a one-slot model, writes it in
// text form and cuts off the two lines that come before the body. A table of records and expected
// bodies covers the plain cases, and further tests cover swept surfaces, facets with their own
// line breaks, and records that must make the write fail. The last two tests write whole models in
// both forms, parse them with the test reader and compare them frame by frame through one helper.
class NeutralBodies : public Writer_Test {
protected:
    // The body lines of a one-slot model holding the record, joined where the writer only
    // wrapped them at 80 characters.
    std::string body_of(int type, void* record, int* result = nullptr)
    {
        // The result pointer passes through to the write. A file that fails comes back as an empty
        // string, so the loop below has nothing to join and the body is empty too.
        Model m(1);
        m.put(0, type, record);
        std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT, result));
        std::string body;
        for (size_t i = 2; i < lines.size(); ++i) body += lines[i];
        return body;
    }
    // Keeps the line breaks that body_of removes, for kinds where the breaks are part of the
    // format. The write must succeed: the iterator arithmetic needs at least two lines.
    std::vector<std::string> body_lines(int type, void* record)
    {
        Model m(1);
        m.put(0, type, record);
        std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT));
        return std::vector<std::string>(lines.begin() + 2, lines.end());
    }
};

} // namespace

TEST_F(NeutralBodies, BodiesByKind)
{
    // Each record is made by a function, so it comes into being only when its own case runs. A
    // function that returns null stands for a slot whose record is missing.
    struct Case {
        const char* what;
        int type;
        std::function<void*()> make;
        // The exact items, joined by commas. A string follows its length, so PART is written
        // 4,PART and an empty name 0 and then nothing between two commas. The byte 0xFF comes out
        // as -1, because it is written as a signed value. A face writes its edge curves all or
        // none: one missing curve turns the flag to 0 and drops the other three.
        std::string body;
    } cases[] = {
        // A B-spline stops after its poles; NURBS adds knots, origin, trim, extents and flags.
        {"bspline pcurve", GCO_PCURVE, [] { return bspline_2(); }, "1,115,1,2,0,0,0,1,1,2,0,1"},
        {"nurbs pcurve", GCO_PCURVE, [] { return nurbs_2(); },
         "1,110,1,2,0,0,0,1,1,2,0,1,0,1,0,0,0,1,0,1,1,0,0,126,1"},
        // Domains of 3 and 1 edges; the second edge without (u,v) curve.
        {"face without every edge curve", GCO_FACE, [] { return face_3_1(false); },
         "1,9,8,2,3,1,11,12,13,-14,1,-1,1,1,0,-1"},
        {"face with every edge curve", GCO_FACE, [] { return face_3_1(true); },
         "1,9,8,2,3,1,11,12,13,-14,1,-1,1,1,1,1,115,1,2,0,0,0,1,1,2,0,1,1,115,1,2,0,0,0,1,1,2,0,1,"
         "1,115,1,2,0,0,0,1,1,2,0,1,1,115,1,2,0,0,0,1,1,2,0,1,-1"},
        {"face of no domain", GCO_FACE, [] { return create_face(GCO_FACE_FULL, 1, 2, 0, 0, 1); },
         "1,1,2,0,0,1"},
        // Codes 111, 100, 11, 5, 0: two vectors and a value, one vector, one vector and a
        // value, a value, nothing.
        {"cst", GCO_CST, [] { return cst_of_every_code(); },
         "1,5,0,1,2,3,0,111,4,5,6,7,8,9,10,1,1,1,0,100,2,2,2,3,3,3,0,11,4,4,4,5,6,6,6,0,5,7,8,8,8,"
         "0,0"},
        {"brep of two shells", GCO_BREP,
         [] {
             // The face ids of both shells lie in one array, so its length must be the sum of the
             // counts, here 4 + 2 = 6. The body gives the shell count, the counts per shell, then
             // the ids.
             const int32_t nf[2] = {4, 2}, ids[6] = {1, 2, 3, 4, 5, 6};
             return create_bsolid(GCO_BSOLID_FULL, 0, 2, nf, ids);
         },
         "666999666,0,2,4,2,1,2,3,4,5,6"},
        {"detail of no member", GCO_DETAIL,
         [] { return create_detail(GCO_DETAIL_MEMBERS, 0, nullptr); }, "3,0"},
        {"detail record missing", GCO_DETAIL, [] { return nullptr; }, "3,0"},
        {"group", GCO_GROUP,
         [] {
             const int32_t ids[2] = {4, 9};
             return create_detail(GCO_GROUP_MEMBERS, 2, ids);
         },
         "3,2,4,9"},
        {"ditto record missing", GCO_DITTO, [] { return nullptr; }, "3,-1"},
        {"ditto of no detail", GCO_DITTO,
         [] {
             // A ditto that names no detail is written like a missing one: the mark -1 ends the
             // body, and the scale and placement are left out.
             const double place[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
             return create_ditto(GCO_DITTO_FULL, -1, 1.0, place);
         },
         "3,-1"},
        {"ditto", GCO_DITTO,
         [] {
             // Nine values of rotation, then three of translation; the scale 2 goes before them.
             // The rotation is not symmetric, so rows and columns swapped by mistake would change
             // the body.
             const double place[12] = {0, 1, 0, -1, 0, 0, 0, 0, 1, 10, 20, 30};
             return create_ditto(GCO_DITTO_FULL, 24, 2.0, place);
         },
         "3,24,2,0,1,0,-1,0,0,0,0,1,10,20,30"},
        {"edge with its two element pairs", GCO_EDGE,
         [] {
             // Both face ids are written although the count is 1, with -1 in the unused place.
             const int32_t faces[2] = {2, -1}, verts[2] = {7, 8};
             GCO_Edge* e = create_edge(GCO_EDGE_FULL, 5, 1, faces, verts);
             // One value in each pair, at different positions, shows the order: 9,0 for the first
             // pair, then 0,-4 for the second.
             e->catia_edge[0] = 9, e->catia_curve[1] = -4;
             return e;
         },
         "1,5,1,2,-1,7,8,9,0,0,-4"},
        {"psurface without its NURBS part", GCO_PSURFACE,
         [] {
             // Two by two poles of four values each, hence 16 numbers. The value 0.25 is written
             // after the pole counts and before the net.
             const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0.5, 1};
             GCO_Psurface* s = create_psurface(GCO_PSURFACE_BSPLINE, 1, 1, 2, 2, net, 0.25);
             s->degenerate_code = 5; // a store value the file does not carry
             return s;
         },
         "1,115,1,1,2,2,0.25,0,0,0,1,1,0,0,1,0,1,0,1,1,1,0.5,1"},
        {"psurface", GCO_PSURFACE,
         [] {
             const double net[16] = {0, 0, 0, 1, 1, 0, 0, 1, 0, 1, 0, 1, 1, 1, 0.5, 1};
             // Degree 1 with 2 poles needs 2 + 1 - 1 = 2 knots, and the same array serves U and V.
             // The body therefore has 0,1 twice after the net, then the origin 1,2,3.
             const double k[2] = {0, 1}, o[3] = {1, 2, 3};
             GCO_Psurface* s = create_psurface(GCO_PSURFACE_NURBS, 1, 1, 2, 2, net, 0.0, k, k, o, 1,
                                               0, 0, 1, 0, 128, 1);
             s->degenerate_code = 5;
             return s;
         },
         "1,110,1,1,2,2,0,0,0,0,1,1,0,0,1,0,1,0,1,1,1,0.5,1,0,1,0,1,1,2,3,1,0,0,1,0,128,1"},
        {"string", GCO_STRING, [] { return segment(1, 2, 3, 4); }, "1,1,2,1,2,0,3,4,0"},
        {"conic", GCO_CONIC, [] { return create_conic(GCO_MODE_DEFAULT); },
         "1,97,0,0,0,0,1,0,0,6.283185307179586,1,0,0,0,1,0,0,0,1"},
        {"design", GCO_DESIGN,
         [] { return create_design(GCO_DESIGN_FULL, "PART", 6, 1, 2, kThird); },
         "1,4,PART,6,1,2,0.3333333333333333"},
        {"design of an empty name and a high byte", GCO_DESIGN,
         [] { return create_design(GCO_DESIGN_FULL, "", 0xFF, 0, 0, 1.0); }, "1,0,,-1,0,0,1"},
        {"text", GCO_TEXT, [] { return text_ab(); },
         "1,1,2,97,9786,1,2,3,108,98,1,110,4,1,0,2.5,0,1.5,0,1,0,0,0,1,0,0,0,1,7,19,"
         "font_with_19_chars_"},
        {"text whose font name fills its field", GCO_TEXT,
         [] {
             GCO_Text* t = text_ab();
             // The name takes up all 20 characters with no room for a terminating zero, so its
             // length has to be limited by the field and not by a search for the end.
             std::memcpy(t->font_name, "font_name_of_20_char", GCO_FONT_NAME_SIZE);
             return t;
         },
         "1,1,2,97,9786,1,2,3,108,98,1,110,4,1,0,2.5,0,1.5,0,1,0,0,0,1,0,0,0,1,7,20,"
         "font_name_of_20_char"},
        {"material", GCO_MATERIAL, [] { return material_with_parameters(); },
         "4,5,steel,5,metal,3,2,107,1,1,N,116,2,1,a,2,bc,117,2,1,R,100,2,0.3333333333333333,-2.5,"
         "1,107,1,1,N,116,2,1,a,2,bc"},
        {"material record missing", GCO_MATERIAL, [] { return nullptr; }, "4,-1"},
        {"material with a missing parameter", GCO_MATERIAL,
         [] {
             GCO_Material* m = material_with_parameters();
             // The analysis count stays 2 and -1 takes the place of the second parameter. The list
             // after it, with its count of 1, is thus still found where a reader expects it.
             free_material_parameter(&m->analysis[1]);
             return m;
         },
         "4,5,steel,5,metal,3,2,107,1,1,N,116,2,1,a,2,bc,-1,1,107,1,1,N,116,2,1,a,2,bc"},
        {"comp_crv", GCO_COMP_CRV,
         [] {
             // Three parallel arrays of two entries, written one whole array after the other: ids
             // 3,4, directions 1,-1, then 0,2.
             const int32_t ids[2] = {3, 4}, dirs[2] = {1, -1}, cont[2] = {0, 2};
             return create_comp_crv(GCO_COMP_CRV_FULL, 2, ids, dirs, cont, 1, 0.01);
         },
         "9,2,3,4,1,-1,0,2,1,0.01"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A value the writer does not return on success, so the 0 expected below must really have
        // been set by the call.
        int result = -7;
        EXPECT_EQ(body_of(c.type, c.make(), &result), c.body);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(NeutralBodies, SweptSurfacesWriteTheirGeneratorsWhole)
{
    // The axis and the generator go into several creators and are freed at the end, so the
    // surfaces must not take them over.
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Generator* gen = generator_of(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    GCO_Srev* srev = create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &gen);
    // The axis as a string body with its form, the angles, the generator with its curve's body.
    EXPECT_EQ(body_of(GCO_SREVOLUTION, srev), "1,1,1,2,0,0,0,0,5,0,0.5,1.5,1,1,1,1,2,3");
    // Here the four numbers come before the axis, where the surface of revolution puts its angles
    // after it. The one generator is passed twice and its body is written twice in full.
    GCO_Rsurface* rs = create_rsurface(GCO_RSURFACE_FULL, 1, 0, -2.0, 3.0, &axis, &gen, &gen);
    EXPECT_EQ(body_of(GCO_RSURFACE, rs), "1,1,0,-2,3,1,1,2,0,0,0,0,5,0,1,1,1,1,2,3,1,1,1,1,2,3");
    GCO_Tcyl* tc =
        create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &axis, GCO_STRING, &axis);
    // Each of the two curves is written as a generator: form 1, kind 3 for a string, then the
    // string's own body.
    EXPECT_EQ(body_of(GCO_TCYLINDER, tc), "1,0,1,1,3,1,1,2,0,0,0,0,5,0,1,3,1,1,2,0,0,0,0,5,0");
    free_generator(&gen);
    free_string(&axis);
}

TEST_F(NeutralBodies, AGeneratorOfAnotherCurveKindEndsTheFile)
{
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Tcyl* tc =
        create_tcylinder(GCO_TCYLINDER_FULL, 0.0, 1.0, GCO_STRING, &axis, GCO_STRING, &axis);
    free_string(&axis);
    Model m(2);
    m.put(0, GCO_TCYLINDER, tc);
    // A sound second entity, there to show that writing stops at the first failure and does not go
    // on to the next slot.
    m.put(1, GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    // Changed only after creation, so the creator still sees a valid kind. The record itself stays
    // a string.
    tc->generator->curve_type = GCO_TEXT;
    testing::internal::CaptureStderr();
    int result = 0;
    const std::string whole = written(m, KVN_MODE_TEXT, &result);
    // The body alone, as the writer leaves it at the failure.
    GcoFileWriter w;
    ASSERT_EQ(open_gco_file(file_.path.c_str(), KVN_MODE_TEXT, &w), 0);
    int status = KVN_STATUS_OK;
    put_gco_body(&w, &m.slot(0), &status);
    EXPECT_NE(status, KVN_STATUS_OK);
    EXPECT_EQ(close_gco_file(&w), 0);
    std::vector<std::string> lines = lines_of(file_.content());
    testing::internal::GetCapturedStderr();
    // Set back before the model goes out of scope, so that the kind and the record agree again.
    tc->generator->curve_type = GCO_STRING; // its record is still a string
    EXPECT_EQ(result, -1);
    EXPECT_EQ(run_status.write_status, 1);
    EXPECT_EQ(whole, ""); // the failed file did not take the name
    // Nothing after the failure: the directrix, then the generator's form and kind.
    ASSERT_EQ(lines.size(), 1u);
    // The closing 4 is the text kind: the kind is written before it is found to be unusable, and
    // no curve data follows it.
    EXPECT_EQ(lines[0], "KWC ZID ,1,0,1,1,3,1,1,2,0,0,0,0,5,0,1,4");
}

TEST_F(NeutralBodies, RecordsWhoseAbsenceFailsTheFile)
{
    for (int type : {GCO_PCURVE, GCO_ESPACE, GCO_COMP_CRV}) {
        SCOPED_TRACE(type);
        // The status keeps the 1 of the previous kind, so without this reset a later kind could
        // pass without having failed.
        run_status.write_status = 0;
        int result = 0;
        testing::internal::CaptureStderr();
        body_of(type, nullptr, &result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(run_status.write_status, 1);
    }
    // A swept surface without its generator, a face without its domain counts.
    GCO_String* axis = segment(0, 0, 0, 5);
    GCO_Generator* none = nullptr;
    testing::internal::CaptureStdout();
    // The creator is given a null generator; its output is captured to keep it out of the test
    // log.
    GCO_Srev* srev = create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &none);
    testing::internal::GetCapturedStdout();
    free_string(&axis);
    GCO_Face* face = create_face(GCO_FACE_FULL, 1, 2, 2, 4, 1);
    // The face still claims two domains while the array of their edge counts is gone. The pointer
    // is cleared so that nothing uses or frees it again.
    std::free(face->nedges);
    face->nedges = nullptr;
    // A generator that holds no curve.
    GCO_Generator* gen = generator_of(GCO_POINT, create_point(GCO_POINT_XYZ, 1.0, 2.0, 3.0));
    axis = segment(0, 0, 0, 5);
    GCO_Srev* hollow = create_srevolution(GCO_SREVOLUTION_FULL, 0.5, 1.5, &axis, &gen);
    free_string(&axis);
    free_generator(&gen);
    // Only the curve inside the surface's own generator is freed; the generator stays, still
    // marked as holding a point.
    free_point(reinterpret_cast<GCO_Point**>(&hollow->generator->curve));
    for (void* record : {(void*)srev, (void*)face, (void*)hollow}) {
        int result = 0;
        testing::internal::CaptureStderr();
        body_of(record == face ? GCO_FACE : GCO_SREVOLUTION, record, &result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
    }
}

TEST_F(NeutralBodies, FacetsStartTheirOwnLines)
{
    // The vertices come one to a line, then the facets. The first facet reads as 1 loop, the
    // vector 0,0,1, a loop of 3 vertices 0,1,2 and a last value.
    EXPECT_EQ(body_lines(GCO_FSOL, fsol_two_facets()),
              (std::vector<std::string>{"666999667,3,2", "0,1,2", "3,4,5", "6,7,8",
                                        "1,0,0,1,3,0,1,2,16711680", "0,0,0,0,16777216"}));
    GCO_Fsol* negative = fsol_two_facets();
    negative->facets[1].nloops = -2; // a count that is not positive writes no loops
    EXPECT_EQ(body_lines(GCO_FSOL, negative).back(), "-2,0,0,0,16777216");
    EXPECT_EQ(body_lines(GCO_FSOL2, fsol2_one_facet()),
              (std::vector<std::string>{"666999667,3,1", "0,1,2", "3,4,5", "6,7,8", "0,0,1",
                                        "0,0,1", "0,0,1", "3,1,21,0,3,0,1,2,7,1", "21,1,0"}));
}

namespace {

// Every frame of the two forms says the same items; the text form keeps its lines to 80.
void expect_same_items(const File& text, const File& binary)
{
    EXPECT_EQ(text.error, "");
    EXPECT_EQ(binary.error, "");
    EXPECT_TRUE(text.text);
    EXPECT_FALSE(binary.text);
    EXPECT_LE(text.longest_line, 80u);
    EXPECT_EQ(text.count, binary.count);
    // The loop below indexes both lists, so unequal lengths must end the helper here. This leaves
    // only the helper, and the calling test goes on.
    ASSERT_EQ(text.frames.size(), binary.frames.size());
    for (size_t k = 0; k < text.frames.size(); ++k) {
        SCOPED_TRACE("frame " + std::to_string(k));
        // Ids run from 0 without gaps, in the order of the slots.
        EXPECT_EQ(text.frames[k].id, (int)k);
        EXPECT_EQ(text.frames[k].type, binary.frames[k].type);
        EXPECT_EQ(text.frames[k].head, binary.frames[k].head);
        EXPECT_EQ(text.frames[k].body, binary.frames[k].body);
    }
    EXPECT_EQ(text.tail, binary.tail);
}

} // namespace

TEST_F(NeutralBodies, EveryKindReadsBackTheSameFromBothForms)
{
    // More slots than the kinds need; only the first n are written, and the frame count is checked
    // against n below.
    Model m(40);
    int n = fill_every_kind(m);
    // The counts 1 and 2 must match the values after them. These attributes end the head of frame
    // 0, so its last two items are 4/3 and DBL_MAX, which the checks below count back to. The
    // relations go to slot 1 and so do not disturb that.
    m.slot(0).attributes = create_attributes(GCO_ATTRIBUTES_VALUES, 2, 1001, 'k', "TAG", 't', 1,
                                             "a name, with commas,  and blanks ", 80001, 'u',
                                             "MPROPS", 'd', 2, kFourThirds, DBL_MAX);
    m.slot(1).relations = create_relations(GCO_RELATIONS_TRIPLES, 1, 1022, 'k', 5);
    // Must be set before the files are written, since the factor is read back from the file.
    units_factor = 25.4;
    Scratch text_file, binary_file;
    ASSERT_EQ(put_gco(text_file.path.c_str(), KVN_MODE_TEXT, &m.block, n), 0);
    ASSERT_EQ(put_gco(binary_file.path.c_str(), KVN_MODE_BINARY, &m.block, n), 0);
    File text = read_file(text_file.content());
    File binary = read_file(binary_file.content());
    expect_same_items(text, binary);
    EXPECT_EQ(text.version, 9);
    EXPECT_EQ(text.units, 25.4);
    ASSERT_EQ((int)text.frames.size(), n);
    for (int id = 0; id < n; ++id) EXPECT_EQ(text.frames[id].type, m.slot(id).header->entity_type);

    // Doubles come back to their own bits: the point (4/3, DBL_MAX, -0) and the attribute.
    const GCO_Point* p = static_cast<const GCO_Point*>(m.slot(0).entity);
    for (const File* f : {&text, &binary}) {
        const std::vector<Item>& body = f->frames[0].body;
        ASSERT_EQ(body.size(), 4u);
        EXPECT_EQ(body[1].d(), p->x);
        // Compared by bits, because -0 and 0 are equal as doubles and a lost sign would go
        // unnoticed.
        EXPECT_EQ(std::memcmp(&body[2].bits, &p->y, 8), 0);
        EXPECT_EQ(std::memcmp(&body[3].bits, &p->z, 8), 0);
        const std::vector<Item>& head = f->frames[0].head;
        EXPECT_EQ(head[head.size() - 1].d(), DBL_MAX);
        EXPECT_EQ(head[head.size() - 2].d(), kFourThirds);
    }
    // The string of the attribute, commas and blanks kept.
    auto tag_text = [](const File& f) {
        // Finds the string by its first characters; if none matches, the empty result makes the
        // check below fail. Only the text form needs it, where commas also separate items.
        for (const Item& it : f.frames[0].head)
            if (it.tag == 's' && it.s.rfind("a name", 0) == 0) return it.s;
        return std::string();
    };
    EXPECT_EQ(tag_text(text), "a name, with commas,  and blanks ");
}

TEST_F(NeutralBodies, ModelOfManyFramesOverManyBinaryBuffers)
{
    // Thousands of items straddle the 800-byte buffers of the binary form.
    Model m(400);
    // Bodies of 43 and 25 items take turns, 200 of each, so 13600 body items in all, and buffer
    // ends fall at many different places within them.
    for (int id = 0; id < 400; ++id)
        m.put(id, id % 2 ? GCO_PCURVE : GCO_CST, id % 2 ? (void*)nurbs_2() : cst_of_every_code());
    Scratch text_file, binary_file;
    ASSERT_EQ(put_gco(text_file.path.c_str(), KVN_MODE_TEXT, &m.block, 400), 0);
    ASSERT_EQ(put_gco(binary_file.path.c_str(), KVN_MODE_BINARY, &m.block, 400), 0);
    expect_same_items(read_file(text_file.content()), read_file(binary_file.content()));
}
