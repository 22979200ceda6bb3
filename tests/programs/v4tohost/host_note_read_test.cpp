// A V4 note and a V4 label on the view "FRONT" of a draft, read back semantically from the NX part
// v4tohost wrote, in another process: the child reads the saved part with the drawings and
// semantic PMI on, and each drafting aid becomes a text dimension2 (9 / -1) whose texts and
// heights are those the read leg's model (v4toneutral's reading of the same model) holds for it,
// at its origin placed on the sheet by the view.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "nx/read/driver/read_driver.h"
#include "parasolid/bridge/readback_settings.h"
#include "store_ops/neutral_file/neutral_reader.h"
#include "tests/nx/read/driver/read_driver_fixture.h"
#include "tests/programs/program_runner.h"
#include "tests/programs/v4tohost/host_assoc_models.h"
#include "tests/support/child_suite.h"
#include "tests/support/catia4/catia4_model_builder.h"

using program_test::run_program;
using program_test::Scratch;
using quillon_test::read_file;

namespace {

// Environment variables that carry the part's path and the result file's path from the parent test
// to the child process. The child test skips itself unless both are set.
constexpr const char* child_part = "QUILLON_HOST_NOTE_READ_CHILD_PART";
constexpr const char* child_out = "QUILLON_HOST_NOTE_READ_CHILD_OUT";

constexpr int V4_DRAW_TEXT = 99;
// Anchors in the view's own coordinates. The sheet position read back from NX is the anchor plus
// SHEET_TR, so the note's x of 30 returns as 30 + SHEET_TR[0].
constexpr double NOTE_AT[2] = {30, 60}, LABEL_AT[2] = {80, 150};
constexpr double NOTE_HEIGHT = 5.0;

// Builds the model in memory: a plane, the dimension defaults, a draft with one view on that
// plane, then the note and the label. The note is added first, and the parent test relies on that
// order when it takes index 0 as NOTE and index 1 as DATUM.
Bytes note_model()
{
    Catia4Builder b = catia4_builder(CATIA4_WORKSTATION);
    std::vector<Catia4Plane> planes(1);
    planes[0].number = 1;
    catia4_add_planes(b, planes);
    catia4_add_misc_record(b, 1, {{2, catia4_dimension_defaults(Catia4DimDefaults{}, b.flavour)}});
    Catia4Draft d = catia4_add_draft(b, "SHEET");
    Catia4View v;
    v.plane = 1;
    v.name = "FRONT";
    v.tr[0] = host_assoc_models::SHEET_TR[0];
    v.tr[1] = host_assoc_models::SHEET_TR[1];
    for (int k = 0; k < 4; ++k) v.clip[k] = host_assoc_models::VIEW_CLIP[k];
    catia4_add_view(b, d, v);
    Catia4DrawText note;
    note.subtexts = {{1, "NOTE"}};
    note.anchor[0] = NOTE_AT[0];
    note.anchor[1] = NOTE_AT[1];
    note.height = NOTE_HEIGHT;
    Catia4Entry text = catia4_draw_entry(V4_DRAW_TEXT, 1);
    catia4_add_element(b, text, {{2, catia4_draw_text_record(note, b.flavour)}});
    // No height is set here, so the label keeps the builder's default, which the parent test
    // expects to come out as 3.5.
    Catia4DrawText label;
    label.subtexts = {{1, "DATUM"}};
    label.anchor[0] = LABEL_AT[0];
    label.anchor[1] = LABEL_AT[1];
    label.note = true;
    label.left = {{host_assoc_models::PI, 20}};
    // The entry used for the note is used again for the label; its subtype has to change before
    // the second add, or both elements would carry the same one.
    text.stype = 1;
    catia4_add_element(b, text, {{2, catia4_draw_text_record(label, b.flavour)}});
    return catia4_file_bytes({catia4_structure(b)});
}

// "dim2 <dim_type> <sub_type>" per dimension2, then "text <x> <y> <height> <string>" per sub-text
// (its block's origin and its own height).
std::string describe(const GCO_Block& block)
{
    std::ostringstream out;
    // The numbers are parsed back from this text and compared to within 1e-9 and 1e-6; the
    // stream's default of six significant digits could round them too far for that.
    out << std::setprecision(12);
    for (int id = 0; id < block.num_ents; ++id) {
        // A slot without a header or an entity is passed over, so num_ents is a bound on the ids
        // and not a count of usable entities.
        const GCO_Data& s = block.gco_data[id];
        if (s.header == nullptr || s.entity == nullptr || s.header->entity_type != GCO_DIMENSION2)
            continue;
        const auto* d = static_cast<const GCO_Dimension2*>(s.entity);
        out << "dim2 " << d->dim_type << " " << d->sub_type << "\n";
        for (int t = 0; t < d->ntext; ++t) {
            const Gco_char_block2* b = d->text[t];
            // The null test sits in the loop condition, so a missing text block prints no line and
            // the next one is still visited.
            for (int k = 0; b != nullptr && k < b->nstxt; ++k) {
                const GCO_Dim2_Subtext* sub = b->stxt[k];
                std::string chars;
                for (int c = 0; c < sub->string->nchars; ++c)
                    chars += static_cast<char>(sub->string->gco_chars[c]);
                out << "text " << b->origin.x << " " << b->origin.y << " " << sub->params.height
                    << " " << chars << "\n";
            }
        }
    }
    return out.str();
}

struct Text_Line {
    double x = 0, y = 0, height = 0;
    std::string chars;
};

// The "text" lines of a description.
std::vector<Text_Line> texts_of(const std::string& described)
{
    std::vector<Text_Line> out;
    std::istringstream in(described);
    for (std::string line; std::getline(in, line);) {
        std::istringstream w(line);
        std::string key;
        Text_Line t;
        // The key is tested last, after the line has parsed as five fields. "dim2 9 -1" reads 9 as
        // x and -1 as y, then finds no height and is dropped. The string is read up to the next
        // blank, so a text of several words would come back as its first word; NOTE and DATUM are
        // single words.
        if (w >> key >> t.x >> t.y >> t.height >> t.chars && key == "text") out.push_back(t);
    }
    return out;
}

int count_of(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// An empty class that gives the child test a suite name of its own, by which the parent test has
// it run in a separate process.
class HostNoteReadChild : public read_driver_test::Read_Driver_Test {};

} // namespace

TEST_F(HostNoteReadChild, DescribesTheReadDraftingAids)
{
    const char* part_file = std::getenv(child_part);
    const char* out_file = std::getenv(child_out);
    if (part_file == nullptr || out_file == nullptr) GTEST_SKIP() << "run by HostNoteRead only";
    // Drawings and semantic PMI are both switched on before the read, since the parent test
    // expects the drafting aids back as dimension2 records.
    draft = DRAFT_ALL;
    addin_options.view.read_pmi = PMI_READ_SEMANTIC;
    int result = 0;
    const std::string log =
        messages([&] { result = read_ug_part(part_file, &block_, path("out").c_str()); });
    // The status and the description come before the marker and the captured messages after it, so
    // the parent can cut the log off and still show it when a check fails.
    std::ofstream(out_file) << "result " << (result > 0 ? "read" : "failed") << "\n"
                            << describe(block_) << "--- log\n"
                            << log;
}

TEST(HostNoteRead, ANoteAndALabelReadBackAsTheModelReadsThem)
{
    Scratch s("host_note_read");
    const std::string model = s.path("notes.model");
    catia4_write_file(model, note_model());
    const std::string part_file = s.path("notes.prt");
    const auto w = run_program(s, {model, part_file, "draft", "dim_draw_realm"},
                               s.path("write.log"), V4TOHOST_PATH);
    EXPECT_EQ(w.code, 0) << w.screen << read_file(s.path("write.log"));
    // The same model and keywords go through the neutral-file program, whose result serves as the
    // reference for the NX part.
    const auto n = run_program(s, {model, s.path("notes.kvn"), "draft", "dim_draw_realm"},
                               s.path("neutral.log"));
    ASSERT_EQ(n.code, 0) << n.screen << read_file(s.path("neutral.log"));
    GCO_Block v4{};
    v4.block_mode = GCO_BLOCK_NEUTRAL_FILE;
    ASSERT_GT(get_gco(s.path("notes.kvn").c_str(), &v4), 0);
    // The description is a plain string, so the block can be freed before the child is started.
    const std::string source = describe(v4);
    free_gco_block(&v4);

    const std::string seen = child_suite::run_child_suite("HostNoteReadChild", child_part, part_file,
                                                         child_out, s.path("child.txt"));
    ASSERT_FALSE(seen.empty()) << "the child failed";
    // Dropping the log keeps a message that happens to contain "dim2 " out of the counts below.
    const std::string described = seen.substr(0, seen.find("--- log\n"));
    EXPECT_NE(described.find("result read\n"), std::string::npos) << seen;

    // Both drafting aids text records (9 / -1), in the source's order, each text with the
    // source's string and height at the source's origin placed on the sheet by the view (scale 1,
    // its plane origin at SHEET_TR).
    const std::vector<Text_Line> from_v4 = texts_of(source), from_nx = texts_of(described);
    EXPECT_EQ(count_of(described, "dim2 9 -1\n"), 2) << seen;
    // Both counts being 2 means that no dimension2 of another type was read beside the two text
    // records.
    EXPECT_EQ(count_of(described, "dim2 "), 2) << seen;
    ASSERT_EQ(from_v4.size(), 2u) << source;
    ASSERT_EQ(from_nx.size(), from_v4.size()) << "source:\n" << source << "read:\n" << seen;
    const char* strings[2] = {"NOTE", "DATUM"};
    const double heights[2] = {NOTE_HEIGHT, 3.5};
    for (size_t k = 0; k < from_v4.size(); ++k) {
        SCOPED_TRACE(strings[k]);
        EXPECT_EQ(from_v4[k].chars, strings[k]);
        EXPECT_EQ(from_nx[k].chars, from_v4[k].chars);
        EXPECT_NEAR(from_v4[k].height, heights[k], 1e-9);
        EXPECT_NEAR(from_nx[k].height, from_v4[k].height, 1e-9);
        EXPECT_NEAR(from_nx[k].x, from_v4[k].x + host_assoc_models::SHEET_TR[0], 1e-6);
        EXPECT_NEAR(from_nx[k].y, from_v4[k].y + host_assoc_models::SHEET_TR[1], 1e-6);
    }
    // Ties the reference to the anchors given to the builder. Without this, an origin wrong in the
    // same way on both legs would still agree in the loop above.
    EXPECT_NEAR(from_v4[0].x, NOTE_AT[0], 1e-9);
    EXPECT_NEAR(from_v4[0].y, NOTE_AT[1], 1e-9);
    EXPECT_NEAR(from_v4[1].x, LABEL_AT[0], 1e-9);
    EXPECT_NEAR(from_v4[1].y, LABEL_AT[1], 1e-9);
}
