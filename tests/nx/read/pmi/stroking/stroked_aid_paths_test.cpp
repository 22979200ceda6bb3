// The stroked drafting aid reader where the rest of the reader calls it, with the process's own
// readers: the entity cycle's rendered mode (a rendered text record finished in the slot at the
// counter, the first aid with text the text default) and its linked mode (the semantic record in
// the slot kept before the stroked one, which points at it); a tabular note handed to the table
// reader, which renders it through that text default (none before it); a cutting plane text rendered with
// the text default that read set; the annotation a PMI's origin is aligned with measured by the
// reader itself; a view-dependent crosshatch of a model view read and linked with the view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "addin/options/addin_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/named_attributes.h"
#include "gco/attributes/named_attributes_more.h"
#include "gco/store/attributes.h"
#include "gco/store/drafting_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "gco/store/records.h"
#include "gco/store/tables/drafting_codes.h"
#include "nx/read/entities/entity_reader.h"
#include "nx/read/pmi/drafting_aid_reader.h"
#include "nx/read/pmi/pmi_readers.h"
#include "nx/read/pmi/stroking/view_orientation.h"
#include "nx/read/reader_state.h"
#include "nx/read/views/cutting_plane_text.h"
#include "nx/read/views/cutting_planes.h"
#include "nx/read/views/view_visibility.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/nx_uf_patterns.h"
#include "runtime/settings.h"
#include "tests/nx/read/base_fixture.h"
#include "tests/support/store/drafting_fixtures.h"
#include <algorithm>

namespace {

using reader_base_test::has;
namespace A = NXOpen::Annotations;

constexpr int CAPACITY = 64;

class Stroked_Aid_Paths : public reader_base_test::Reader_Base_Test {
protected:
    void SetUp() override
    {
        Reader_Base_Test::SetUp();
        part_ = saved_part("aids.prt");
        nx_reader_state.top_part_path = "aids.prt";
        nx_reader_state.initial_capacity = CAPACITY;
        pmi_release_ok = 1;
        for (int& m : entity_mask) m = 1;
        noshow_option = 0;
        m_.add(GCO_DESIGN, nullptr); // slot 0, as a read has it: no PMI record links to 0
        first_ = m_.block.num_ents;
        // Drafting aid text: size 3.5, aspect 0.6, gap 0.1, line spacing 1.
        int mpi[NX_DRF_INTEGER_PREFERENCES];
        double mpr[NX_DRF_REAL_PREFERENCES];
        char r[NX_DRF_SYMBOL_BUFSIZE], d[NX_DRF_SYMBOL_BUFSIZE];
        ASSERT_EQ(UF_DRF_ask_preferences(mpi, mpr, r, d), 0);
        mpr[44] = 3.5, mpr[45] = 0.6, mpr[46] = 0.1, mpr[47] = 1;
        ASSERT_EQ(UF_DRF_set_preferences(mpi, mpr, r, d), 0);
    }
    void TearDown() override
    {
        nx_pmi_readers = default_pmi_readers();
        Reader_Base_Test::TearDown();
    }

    static tag_t note(double x, double y, const char* text)
    {
        std::string line = text;
        char* lines[] = {line.data()};
        const double at[3] = {x, y, 0};
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_note(1, lines, at, NX_NOTE_ORIENTATION_HORIZONTAL, &t), 0);
        return t;
    }
    // A label at (x, y) whose leader ends at the model position.
    static tag_t label(double x, double y, const char* text, const double end[3])
    {
        char rows[1][NX_NOTE_ROW_SIZE] = {};
        std::snprintf(rows[0], NX_NOTE_ROW_SIZE, "%s", text);
        const double at[3] = {x, y, 0};
        UF_DRF_object_t none;
        UF_DRF_init_object_structure(&none);
        tag_t t = NULL_TAG;
        EXPECT_EQ(UF_DRF_create_label(1, rows, at, NX_LEADER_ATTACH_POSITION, &none, end, &t), 0);
        return t;
    }
    // NX's text box of the annotation in its plane: xmin, ymin, xmax, ymax.
    static std::vector<double> nx_box(tag_t annotation)
    {
        double corner[3] = {}, length = 0, height = 0, a[9] = {};
        tag_t matrix = NULL_TAG;
        EXPECT_EQ(UF_DRF_ask_annotation_text_box(annotation, corner, &length, &height), 0);
        EXPECT_EQ(UF_CSYS_ask_matrix_of_object(annotation, &matrix), 0);
        EXPECT_EQ(UF_CSYS_ask_matrix_values(matrix, a), 0);
        double c[3];
        for (int r = 0; r < 3; ++r)
            c[r] = a[3 * r] * corner[0] + a[3 * r + 1] * corner[1] + a[3 * r + 2] * corner[2];
        return {c[0], c[1] - height, c[0] + length, c[1]};
    }

    std::string read(std::vector<tag_t> tags)
    {
        return messages([&] {
            read_ug_gco(m_.block.max_ents, m_.slots(), &m_.block.num_ents, tags.data(),
                        static_cast<int>(tags.size()), "aids.prt");
        });
    }
    const GCO_Dimension2* record(int id) { return m_.record<GCO_Dimension2>(id); }
    int int_attribute(int id, int code)
    {
        int row = -1;
        if (find_attribute(m_.slots(), id, code, &row) != 0) return -1;
        return m_.slot(id).attributes->rows[row].values[0].i;
    }
    static int count_role(const GCO_Dimension2* d, int role)
    {
        int n = 0;
        for (int g = 0; g < d->ngraphics; ++g) n += d->graphics[g]->type == role ? 1 : 0;
        return n;
    }

    tag_t part_ = NULL_TAG;
    quillon_test::Model m_{CAPACITY};
    int first_ = 0; // the first free slot
};

TEST_F(Stroked_Aid_Paths, RenderedModeStrokesEachAidIntoTheSlotAtTheCounterAndFinishesIt)
{
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    tag_t blank = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, UF_draft_note_subtype, &blank), 0);
    const tag_t first = note(10, 20, "AB");
    const double end[3] = {0, 0, 0};
    const tag_t flag = label(40, 20, "FLAG", end);
    const std::string log = read({blank, first, flag});
    // The note without texts gives nothing and takes no slot; the two with text one each.
    ASSERT_EQ(m_.block.num_ents, first_ + 2) << log;
    const int ids[2] = {first_, first_ + 1};
    const tag_t tags[2] = {first, flag};
    // A note's kind code is its first line's frame code (-1 without one); a label's is 2.
    const int pictures[2] = {DIM2_TEXT * 100 - 1, DIM2_TEXT * 100 + 2};
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        ASSERT_NE(m_.slot(ids[k]).header, nullptr);
        EXPECT_EQ(m_.slot(ids[k]).header->entity_type, GCO_DIMENSION2);
        EXPECT_EQ(m_.slot(ids[k]).he_id, static_cast<int>(tags[k]));
        const GCO_Dimension2* d = record(ids[k]);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->dim_type, DIM2_TEXT);
        EXPECT_EQ(d->sub_type, DIM2_SUB_RENDERED);
        EXPECT_EQ(d->picture_number, pictures[k]);
        EXPECT_GT(count_role(d, DIM2_ROLE_RENDER_TEXT), 0);
    }
    EXPECT_GE(count_role(record(first_ + 1), DIM2_ROLE_LEADER), 1) << "the label's leader";
    EXPECT_EQ(nx_reader_state.default_text_tag, first) << "the first aid with text";
    EXPECT_TRUE(nx_reader_state.cutting_plane_symbols.empty());
    EXPECT_EQ(run_status.read_status, 0) << log;
}

TEST_F(Stroked_Aid_Paths, LinkedModeKeepsTheSemanticRecordBeforeTheStrokedOneWhichPointsAtIt)
{
    addin_options.view.read_pmi = PMI_READ_LINKED;
    addin_options.view.pmi_pcurves = 1;
    const tag_t n = note(10, 20, "AB");
    const std::string log = read({n});
    ASSERT_EQ(m_.block.num_ents, first_ + 2) << log;
    const int semantic = first_, stroked = first_ + 1;
    for (int id : {semantic, stroked}) {
        ASSERT_NE(m_.slot(id).header, nullptr) << id;
        EXPECT_EQ(m_.slot(id).he_id, static_cast<int>(n)) << id;
    }
    EXPECT_EQ(record(semantic)->dim_type, DIM2_TEXT);
    EXPECT_NE(record(semantic)->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(count_role(record(semantic), DIM2_ROLE_RENDER_TEXT), 0);
    EXPECT_EQ(record(stroked)->sub_type, DIM2_SUB_RENDERED);
    EXPECT_GT(count_role(record(stroked), DIM2_ROLE_RENDER_TEXT), 0);
    EXPECT_EQ(m_.slot(semantic).header->usage, 'g') << "it serves the stroked record";
    EXPECT_EQ(int_attribute(stroked, GCO_ATTR_LINKED_DIM2_CODE), semantic);
    EXPECT_EQ(addin_options.view.pmi_pcurves, 1);
    EXPECT_EQ(run_status.read_status, 0) << log;
}

TEST_F(Stroked_Aid_Paths, ACuttingPlaneTextIsRenderedWithTheTextDefaultTheReadSet)
{
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    const tag_t n = note(10, 20, "AB");
    read({n});
    ASSERT_EQ(nx_reader_state.default_text_tag, n);
    GCO_Dimension2* symbol = create_dimension2(GCO_DIM2_EMPTY);
    const int id = m_.add(GCO_DIMENSION2, symbol);
    int next = m_.block.num_ents;
    const double origin[3] = {0, 0, 0}, frame[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    int result = -2;
    const std::string journal = journal_of([&] {
        result = add_pmi_cutting_plane_stroke_text(&m_.block, &next, id, origin, frame, 5, 1, "A");
    });
    m_.block.num_ents = std::max(m_.block.num_ents, next);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(journal, "UF_DRF_render_text(")) << journal;
    EXPECT_GT(symbol->ngraphics, 0);
    EXPECT_GT(next, id + 1) << "the strokes' pcurves";
}

TEST_F(Stroked_Aid_Paths, AnOriginAlignedWithANoteTakesTheBoxTheReaderGivesTheNote)
{
    const tag_t n = note(10, 20, "AB");
    tag_t pmi = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, 6, &pmi), 0);
    A::AssociativeOriginData data;
    data.OriginType = A::AssociativeOriginTypeAtAPoint;
    data.AlignmentPosition = 1;
    data.OtherAnnotation = dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(n));
    dynamic_cast<A::Annotation*>(NXOpen::NXObjectManager::Get(pmi))
        ->SetAssociativeOrigin(data, {1, 2, 3});
    tag_t offset = NULL_TAG;
    int alignment = -1;
    double extents[8] = {};
    std::string log;
    log = messages(
        [&] { EXPECT_EQ(check_pmi_aligned_origin(pmi, &offset, &alignment, extents), 0); });
    EXPECT_EQ(offset, n);
    EXPECT_EQ(alignment, 1);
    // Lower left, lower right, upper left, upper right of NX's box of the note.
    const std::vector<double> b = nx_box(n);
    const double want[8] = {b[0], b[1], b[2], b[1], b[0], b[3], b[2], b[3]};
    for (int k = 0; k < 8; ++k) EXPECT_NEAR(extents[k], want[k], 1e-9) << k << "\n" << log;
    EXPECT_FALSE(has(log, "not available")) << log;
}

// A tabular note of the work part: one row 10 high of two columns 30 and 20 wide, "A1", "B1",
// text 2 high, its upper-left corner at (0, 100, 0).
tag_t make_table()
{
    Nx_Tabular_Note_Spec spec;
    spec.origin[1] = 100;
    spec.row_heights = {10};
    spec.column_widths = {30, 20};
    Nx_Tabular_Cell_Spec a, b;
    a.text = "A1";
    b.text = "B1";
    for (Nx_Tabular_Cell_Spec* c : {&a, &b}) {
        c->prefs.text_height = 2;
        c->prefs.text_aspect_ratio = 1;
        c->prefs.text_cfw.color = 1;
        c->prefs.text_cfw.font = 1;
    }
    spec.cells = {{a, b}};
    spec.text_size = 2;
    tag_t t = NULL_TAG;
    EXPECT_EQ(nx_create_tabular_note(spec, &t), 0);
    return t;
}

TEST_F(Stroked_Aid_Paths, RenderedModeHandsATabularNoteToTheTableReaderWithTheAidsTextDefault)
{
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    // Before any aid with text: no text default, the table not read.
    const tag_t alone = make_table();
    std::string log = read({alone});
    EXPECT_TRUE(has(log, "ERROR: can't process Tabular Data  -no text default (Contact Veltrano)"))
        << log;
    EXPECT_EQ(m_.block.num_ents, first_) << log;
    // After a note: the table read into the slot after the note's, its cells rendered.
    const tag_t n = note(10, 20, "AB");
    log = read({n, alone});
    ASSERT_EQ(m_.block.num_ents, first_ + 2) << log;
    EXPECT_EQ(nx_reader_state.default_text_tag, n);
    ASSERT_NE(m_.slot(first_ + 1).header, nullptr) << log;
    EXPECT_EQ(m_.slot(first_ + 1).header->entity_type, GCO_DIMENSION2);
    const GCO_Dimension2* d = record(first_ + 1);
    ASSERT_NE(d, nullptr);
    EXPECT_GT(count_role(d, DIM2_ROLE_RENDER_TEXT), 0) << "the cells' texts";
    // The grid: the outer box's top and bottom 50 long, its sides and the cells' right edges 10
    // high (the cells' own bottoms are 30 and 20 long).
    int across = 0, down = 0;
    for (int g = 0; g < d->ngraphics; ++g) {
        if (d->graphics[g]->sub_type != DIM2_GEOM_LINE) continue;
        const Dim2_Line& l = d->graphics[g]->dim_graphics.dim_line;
        if (std::abs(l.start.y - l.end.y) < 1e-9 &&
            std::abs(std::abs(l.end.x - l.start.x) - 50) < 1e-9)
            ++across;
        if (std::abs(l.start.x - l.end.x) < 1e-9 &&
            std::abs(std::abs(l.end.y - l.start.y) - 10) < 1e-9)
            ++down;
    }
    EXPECT_EQ(across, 2);
    EXPECT_GE(down, 3);
}

// A cutting plane symbol the entity cycle reads renders nothing of its own: kept (30 / 99), its
// gco id on the cutting plane list, its text origin the symbol's; the pass after the views
// rebuilds it in its lightweight section and strokes its text with the note the read made the
// text default.
TEST_F(Stroked_Aid_Paths, ACuttingPlaneSymbolReadIsListedAndRebuiltWithTheTextDefault)
{
    addin_options.view.read_pmi = PMI_READ_RENDERED;
    progress_log.debug_on = 1; // the warnings of a symbol rendering nothing
    const tag_t n = note(10, 20, "AB");
    tag_t symbol = NULL_TAG;
    ASSERT_EQ(nx_create_pmi_object(UF_drafting_entity_type, NX_DRAFT_CUTTING_PLANE_SYMBOL, &symbol),
              0);
    double at[3] = {};
    ASSERT_EQ(UF_DRF_ask_origin(symbol, at), 0);
    auto* sections =
        NXOpen::Session::GetSession()->Parts()->Work()->PmiManager()->PmiLightweightSections();
    A::LightweightSectionBuilder* b = sections->CreateLightweightSectionBuilder(nullptr);
    b->SetViewName("CUT");
    b->SetOrigin({at[0], at[1], at[2]});
    b->SetNormal({0, 0, 1});
    b->CuttingPlaneSymbol()->SetDisplayCuttingPlaneSymbol(true);
    b->CuttingPlaneSymbol()->SetCuttingPlaneSymbolText("A");
    b->CuttingPlaneSymbol()->Style()->LetteringStyle()->SetGeneralTextSize(5);
    b->CuttingPlaneSymbol()->Style()->LineArrowStyle()->SetArrowheadLength(3);
    b->CuttingPlaneSymbol()->SetArrowDirection(1);
    b->Commit();
    b->Destroy();
    tag_t view = NULL_TAG;
    ASSERT_EQ(UF_VIEW_ask_tag_of_view_name("CUT", &view), 0);
    const std::string log = read({n, symbol});
    ASSERT_EQ(m_.block.num_ents, first_ + 2) << log;
    const int id = first_ + 1;
    ASSERT_NE(record(id), nullptr) << log;
    EXPECT_EQ(record(id)->dim_type, DIM2_CUTTING_PLANE);
    EXPECT_EQ(record(id)->sub_type, DIM2_SUB_RENDERED);
    EXPECT_EQ(nx_reader_state.cutting_plane_symbols, std::vector<int>{id});
    EXPECT_TRUE(has(log, "Warning 1 - No render info returned for tag " + std::to_string(symbol)))
        << log;
    EXPECT_TRUE(has(log, "Warning 2 - No render info returned for tag " + std::to_string(symbol)))
        << log;
    ASSERT_GE(record(id)->ntext, 1);
    EXPECT_NEAR(record(id)->text[0]->origin.x, at[0], 1e-9);
    EXPECT_NEAR(record(id)->text[0]->origin.y, at[1], 1e-9);
    EXPECT_NEAR(record(id)->text[0]->origin.z, at[2], 1e-9);
    // The section's view as the view pass reads it, then the pass after the views.
    const int view_id = m_.add(GCO_VIEW_3D, create_view_3d(GCO_MODE_EMPTY), GCO_REALM_MODEL, 0,
                               static_cast<int>(view));
    ASSERT_EQ(add_named_double_array_attribute(m_.slots(), view_id,
                                               GCO_ATTR_SECTION_PLANE_ORIGIN_CODE,
                                               GCO_ATTR_SECTION_PLANE_ORIGIN_NAME, 3, at),
              0);
    const double lo[3] = {-50, -50, -50}, hi[3] = {50, 50, 50};
    std::copy(lo, lo + 3, nx_reader_state.extents_min);
    std::copy(hi, hi + 3, nx_reader_state.extents_max);
    int result = -2;
    const std::string journal = journal_of(
        [&] { screen([&] { result = process_pmi_cutting_plane_symbols(&m_.block, view_id); }); });
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(has(journal, "UF_DRF_render_text(")) << journal;
    EXPECT_GT(record(id)->ngraphics, 4) << "the outline, the arrow and the text's strokes";
}

} // namespace
