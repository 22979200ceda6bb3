// Bodies of the drafting and feature kinds in the neutral file, and one model of every such kind
// read back from both forms by the test reader.
#include <gtest/gtest.h>

#include <cstdlib>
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

class NeutralDrafting : public Writer_Test {
protected:
    // The body of a one-slot model, its lines joined (items only wrap at 80 characters).
    std::string body_of(int type, void* record, int* result = nullptr)
    {
        Model m(1);
        m.put(0, type, record);
        std::vector<std::string> lines = lines_of(written(m, KVN_MODE_TEXT, result));
        std::string body;
        for (size_t i = 2; i < lines.size(); ++i) body += lines[i];
        return body;
    }
    // The model read back, in the form of mode.
    File read_back(Model& m, int mode)
    {
        Scratch f;
        EXPECT_EQ(put_gco(f.path.c_str(), mode, &m.block, m.block.num_ents), 0);
        return read_file(f.content());
    }
};

} // namespace

TEST_F(NeutralDrafting, MasksCarryTwoBytesPerInt)
{
    // Bytes 01 80 make 384; a drawing counts only a positive mask count.
    EXPECT_EQ(body_of(GCO_DRAWING, drawing_with_masks()),
              "1,5,SHEET,4,25.4,0,0,420,297,0.5,2,31,32,20,384,65535,16,384,1000,2000");
    GCO_Drawing* no_masks = drawing_with_masks();
    no_masks->layer_mask_count = -20;
    no_masks->entity_mask_count = 0;
    EXPECT_EQ(body_of(GCO_DRAWING, no_masks),
              "1,5,SHEET,4,25.4,0,0,420,297,0.5,2,31,32,-20,0,1000,2000");
    // A view's negative layer count stands for its magnitude: -20 and two mask ints.
    const std::string view = "3,5,FRONT,7,3,-1,-2,3,4,-5,5,2,2,0.5,0.25,1,0,0,0,1,0,0,0,1,-20,384,"
                             "65535,0,1,0.5,10,20,-1,-1,-1,-1,0,-1,-1,-1,-1,0,-1,-1,-1,1,-1,-1";
    EXPECT_EQ(body_of(GCO_VIEW, view_with_masks()), view);
    // Without display parameters, those a placed view is made with.
    GCO_View* bare = view_with_masks();
    std::free(bare->parms);
    bare->parms = nullptr;
    EXPECT_EQ(body_of(GCO_VIEW, bare), view);
}

TEST_F(NeutralDrafting, DrawingItemsAreTracedAtADebugLevel)
{
    progress_log.debug_on = 1;
    setenv("PUTGCODEBUG", "20001", 1);
    testing::internal::CaptureStdout();
    body_of(GCO_DRAWING, drawing_with_masks());
    testing::internal::GetCapturedStdout();
    unsetenv("PUTGCODEBUG");
    EXPECT_NE(progress().find("DEBUG in put_drawing\nDEBUG version\nDEBUG name is SHEET\nDEBUG "
                              "name\nDEBUG number\nDEBUG units\nDEBUG extents\nDEBUG scale\nDEBUG "
                              "view_count\nDEBUG view_ids\nDEBUG layer_mask_count\nDEBUG "
                              "layer_mask\nDEBUG entity_mask_count\nDEBUG entity_mask\nDEBUG "
                              "creation_date\nDEBUG last_modification_date\n"),
              std::string::npos)
        << progress();
    size_t before = progress().size();
    body_of(GCO_DRAWING, drawing_with_masks());
    EXPECT_EQ(progress().size(), before); // level 0: no traces
}

TEST_F(NeutralDrafting, Dimension2ValuesLinesAndMissingParts)
{
    // A line from (1, 2) to (3, 4) is written 1, 2, 4, 3.
    std::string body = body_of(GCO_DIMENSION2, dimension2_full());
    EXPECT_NE(body.find(",0,0,1,2,4,3,121,5,0,0,0.35,1,0,"), std::string::npos) << body;
    // An arc and the gco id of a curve.
    EXPECT_NE(body.find(",0,1,5,6,2,0,1.5,121,"), std::string::npos);
    EXPECT_NE(body.find(",0,3,7,121,"), std::string::npos);

    // Without appearance: 0 in its place and no dual tolerances, whatever the record holds.
    GCO_Dimension2* plain = dimension2_full();
    free_dim2_appearance(&plain->appearance);
    for (int i = 0; i < plain->ntext; ++i) free_dimension2_text(&plain->text[i]);
    plain->ntext = 0;
    for (int i = 0; i < plain->ngraphics; ++i) free_dim2_graphics(&plain->graphics[i]);
    plain->ngraphics = 0;
    EXPECT_EQ(body_of(GCO_DIMENSION2, plain).substr(0, 46),
              "8,0,-1,0,2,2,0,10,-0.1,0.1,0.3333333333333333,");

    // A missing text is written as the text its creator makes.
    GCO_Dimension2* missing = dimension2_full();
    free_dimension2_text(&missing->text[0]);
    GCO_Dimension2* made = dimension2_full();
    free_dimension2_text(&made->text[0]);
    made->text[0] = create_dim2_text(GCO_MODE_EMPTY);
    EXPECT_EQ(body_of(GCO_DIMENSION2, missing), body_of(GCO_DIMENSION2, made));

    // So are a missing sub-text and a missing graphics entry (all zero, as no creator fills it).
    missing = dimension2_full();
    free_dim2_subtext(&missing->text[0]->stxt[1]);
    free_dim2_graphics(&missing->graphics[1]);
    made = dimension2_full();
    free_dim2_subtext(&made->text[0]->stxt[1]);
    made->text[0]->stxt[1] = create_dim2_subtext(GCO_MODE_EMPTY);
    free_dim2_graphics(&made->graphics[1]);
    made->graphics[1] = zeroed<GCO_Dim2_Graphics>();
    EXPECT_EQ(body_of(GCO_DIMENSION2, missing), body_of(GCO_DIMENSION2, made));
}

TEST_F(NeutralDrafting, Utf8SubTextComesBackByteForByte)
{
    Model m(1);
    GCO_Dimension2* d = dimension2_full();
    m.put(0, GCO_DIMENSION2, d);
    const GCO_Char_String* s = d->text[0]->stxt[1]->string;
    std::string bytes(reinterpret_cast<const char*>(s->gco_chars), 4 * (size_t)s->nchars);
    for (int mode : {KVN_MODE_TEXT, KVN_MODE_BINARY}) {
        SCOPED_TRACE(mode);
        File f = read_back(m, mode);
        ASSERT_EQ(f.error, "");
        // The ints of the second sub-text's string follow its count.
        const std::vector<Item>& body = f.frames[0].body;
        size_t at = 0;
        for (size_t k = 0; k + 1 < body.size(); ++k)
            if (body[k].tag == 'i' && body[k].i == s->nchars && body[k + 1].i == s->gco_chars[0])
                at = k + 1;
        ASSERT_NE(at, 0u);
        std::string back;
        for (int k = 0; k < s->nchars; ++k) {
            int32_t v = (int32_t)body[at + k].i;
            back.append(reinterpret_cast<const char*>(&v), 4);
        }
        EXPECT_EQ(back, bytes);
    }
}

TEST_F(NeutralDrafting, FeatureBodies)
{
    struct Case {
        const char* what;
        std::function<GCO_Psol*()> make;
        std::string body;
    } cases[] = {
        {"an inline id",
         [] {
             GCO_Psol* p = create_psol(GCO_FEATURE_FULL, PSOL_VOLUME);
             p->prim.solid_id = 12;
             return p;
         },
         "8,14,12"},
        {"a kind the file does not know", [] { return create_psol(GCO_FEATURE_FULL, 0); }, "8,0"},
        {"a plane without its form",
         [] { return psol_of(PSOL_PLANE, create_plane(GCO_MODE_DEFAULT)); },
         "8,10,0,0,1,0,0,0,0,1,0,0,0,1,0"},
        {"a user feature",
         [] {
             static int32_t face = 25, flag = 1;
             GCO_Feature_Info fi = feature_info_of_one_face(&face, &flag);
             return psol_of(PSOL_USER, create_puser(GCO_FEATURE_FULL, &fi, 15));
         },
         "8,22,1,0,1,25,1,1,1,1,0,0,0,0,0,0,0,0,15"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int result = -7;
        EXPECT_EQ(body_of(GCO_PSOL, c.make(), &result), c.body);
        EXPECT_EQ(result, 0);
    }
}

TEST_F(NeutralDrafting, MissingRecordsAndParts)
{
    // A 3D view without record writes 4 and -1; a psol without one is an empty header.
    EXPECT_EQ(body_of(GCO_VIEW_3D, nullptr), "4,-1");
    testing::internal::CaptureStderr();
    int result = -7;
    EXPECT_EQ(body_of(GCO_PSOL, nullptr, &result), "");
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(result, 0);
    // Failures: a CSG solid, sketch, constraint or expression without record, a constraint
    // without one of its geometries, a primitive without its record or feature information.
    GCO_Constraint* c = create_gco_constraint(GCO_CONSTRAINT_FULL, 3, 0, nullptr);
    c->no_of_geoms = 1;
    c->con_geoms = zeroed<Constraint_geometry*>();
    GCO_Psol* no_record = create_psol(GCO_FEATURE_FULL, PSOL_HOLE);
    GCO_Psol* no_info = psol_of(PSOL_USER, create_puser(GCO_MODE_EMPTY));
    struct Case {
        int type;
        void* record;
    } cases[] = {{GCO_CSOL, nullptr},       {GCO_SKETCH, nullptr}, {GCO_CONSTRAINT, nullptr},
                 {GCO_EXPRESSION, nullptr}, {GCO_CONSTRAINT, c},   {GCO_PSOL, no_record},
                 {GCO_PSOL, no_info}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.type);
        run_status.write_status = 0;
        testing::internal::CaptureStderr();
        body_of(k.type, k.record, &result);
        testing::internal::GetCapturedStderr();
        EXPECT_EQ(result, -1);
        EXPECT_EQ(run_status.write_status, 1);
    }
}

TEST_F(NeutralDrafting, OldDimensionAndCrossHatch)
{
    Model m(2);
    m.put(0, GCO_DIMENSION, dimension_one_value());
    m.put(1, GCO_XHATCH, xhatch_full());
    File f = read_back(m, KVN_MODE_TEXT);
    ASSERT_EQ(f.error, "");
    // Per value slot a flag: four slots in each of five lists and ten texts, one text present.
    int flags = 0, present = 0;
    const std::vector<Item>& body = f.frames[0].body;
    // After the appearance (18 items), picture, nvals, factor and three values.
    for (size_t k = 1 + 2 + 18 + 3 + 3; k < body.size() && flags < 30; ++k) {
        if (body[k].tag != 'i') continue;
        ++flags;
        if (body[k].i == 1) {
            ++present;
            k += 29; // the text body, without its form
        }
    }
    EXPECT_EQ(flags, 30);
    EXPECT_EQ(present, 1);
    // Upper tolerance before lower.
    EXPECT_EQ(body[1 + 2 + 18 + 3 + 1].d(), 0.25);
    EXPECT_EQ(body[1 + 2 + 18 + 3 + 2].d(), -0.5);
    // The cross hatch writes its type code after its form.
    EXPECT_EQ(f.frames[1].body[0].i, 1);
    EXPECT_EQ(f.frames[1].body[1].i, 38);
}

TEST_F(NeutralDrafting, EveryWrittenKindReadsBackTheSameFromBothForms)
{
    // One model: the geometry, topology and structure kinds, then the drafting and feature ones.
    Model m(90);
    int n = fill_drafting_and_feature_kinds(m, fill_every_kind(m));
    m.block.num_ents = n;
    File text = read_back(m, KVN_MODE_TEXT);
    File binary = read_back(m, KVN_MODE_BINARY);
    ASSERT_EQ(text.error, "");
    ASSERT_EQ(binary.error, "");
    EXPECT_LE(text.longest_line, 80u);
    ASSERT_EQ((int)text.frames.size(), n);
    ASSERT_EQ(binary.frames.size(), text.frames.size());
    for (int id = 0; id < n; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(text.frames[id].type, m.slot(id).header->entity_type);
        EXPECT_EQ(text.frames[id].head, binary.frames[id].head);
        EXPECT_EQ(text.frames[id].body, binary.frames[id].body);
        EXPECT_FALSE(text.frames[id].body.empty());
    }
    EXPECT_EQ(run_status.write_status, 0);
}
