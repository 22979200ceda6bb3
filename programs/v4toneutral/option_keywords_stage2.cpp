// Stage 2 of the option parser: the progress channels and the reader keywords.
#include <cmath>
#include <cstdio>
#include <iterator>

#include "catia4/read/drafting/drafting_codes.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "fixer/core/fixer_settings.h"
#include "gco/attributes/transform_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "programs/common/v4_reader_keywords.h"
#include "programs/v4toneutral/neutral_options.h"
#include "programs/v4toneutral/option_keywords.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"

namespace {

// References to the global objects, which the handlers below write through. The parser's reset
// assigns to neutral_options in place, so this reference stays good from one parse to the next.
Neutral_Options& o = neutral_options;
Catia4_Driver_Settings& d = catia4_driver_settings;

// ---- table 5: reader keywords

// A named mode is taken; a number above 4 is taken and gives 0, one of 1 to 4 is taken and sets
// its mode; 0 gives 0 and stays; a negative number leaves the mode and stays.
void apply_cvm(Option_Cursor& c)
{
    // The named modes are dealt with first, so from here on only a number is looked at.
    if (apply_cvm_name_keyword(c, o.pending_lines)) return;
    const int n = option_int(c.next());
    // "cvm 7" ends here: the mode is CVM_MODEL and the 7 is used up, so it is not tested as a
    // keyword.
    if (n > CVM_VIEW) {
        d.colour_mode = CVM_MODEL;
        c.take();
    } else if (n > 0) {
        d.colour_mode = n;
        c.take();
    } else if (n == 0) {
        // The 0 is not taken, so the parse loop comes to it next as a word of its own.
        d.colour_mode = CVM_MODEL;
    }
}

// A following word that is a number other than 0 is the value and is taken; 0 or no number (a
// "nan" would pass every tolerance test as false) gives `zero`.
void take_nonzero_real(Option_Cursor& c, double* target, double zero)
{
    const double v = c.next() != nullptr ? option_real(c.next()) : 0.0;
    // A NaN is unequal to 0, so the first test alone would let it through. Negative values count
    // as numbers: -0.5 is stored and taken.
    const bool number = v != 0.0 && !std::isnan(v);
    *target = number ? v : zero;
    if (number) c.take();
}

void apply_prop(Option_Cursor& c)
{
    // As the last word, the keyword leaves the property code as it was.
    if (c.next() == nullptr) return;
    o.property_code = option_int(c.next());
    // The code is stored before this test, so a 0 becomes the value but its word stays for the
    // parse loop.
    if (o.property_code != 0) c.take();
}

void apply_file_value(Option_Cursor& c, std::string* target, const char* missing, int prep_mode)
{
    // The mode changes only when a value was taken, so "tmz_outfile" as the last word does not
    // turn pre-processing on. A prep_mode of 0, as catia_fonts passes, leaves the mode alone.
    if (take_noted_value(c, target, missing, o.pending_lines) && prep_mode != 0)
        o.model_prep_mode = prep_mode;
}

void apply_kvn_prep(Option_Cursor& c)
{
    // The section goes on whatever follows; the next word decides only the tolerance.
    facet_section_on = 1;
    // With nothing after the keyword, a tolerance set earlier on the line is kept.
    if (c.next() == nullptr) return;
    const double v = option_real(c.next());
    // "kvn_prep 0.05" sets 0.05 and takes the word. The test is false for a NaN too, which then
    // counts as no tolerance.
    if (v > 0.0) {
        set_facet_tolerance(v);
        c.take();
    } else {
        // A following word that is no positive number clears a tolerance given earlier and is left
        // to be tested as a keyword.
        set_facet_tolerance(KVN_FACET_TOL_UNSET);
    }
}

void set_tmz(int* target, int value)
{
    *target = value;
    // Each detail keyword turns pre-processing on by itself, so "tmz_noshow" works without "tmz".
    o.model_prep_mode = MODEL_PREP_TMZ;
}

// Each adapter passes the word to the keyword function of the part of the reader that keeps the
// setting. They are local to this file, so solids and drafting do not clash with the same names in
// the first stage.
constexpr auto reader = subsystem_keyword<apply_catia4_read_keyword>;
constexpr auto driver = subsystem_keyword<apply_catia4_driver_keyword>;
constexpr auto solids = subsystem_keyword<apply_catia4_solid_keyword>;
constexpr auto drafting = subsystem_keyword<apply_catia4_drafting_keyword>;

// The row props stands ahead of the prefix row prop, with which its own text begins; keep that
// order when adding rows. The mixed-case KVN_prep has an EXACT row of its own beside kvn_prep.
// Handlers that may use up a following word receive the cursor by name; the plain switches ignore
// it.
const Keyword_Rule reader_rules[] = {
    {CASE2, "model", [](Option_Cursor& c) { apply_model_keyword(c, o.pending_lines); }},
    {CASE2, "mvs", [](Option_Cursor&) { mainframe_model = 1; }},
    {PREFIX2, "cnode", [](Option_Cursor&) { d.node_mode = NODE_MODE_CNODE; }},
    {PREFIX2, "ppoin", [](Option_Cursor&) { d.node_mode = NODE_MODE_PPOINT; }},
    {CASE2, "read_attr", apply_read_attr_keyword},
    {CASE2, "props", apply_read_attr_keyword},
    {PREFIX2, "prop", apply_prop},
    {CASE2, "cont",
     [](Option_Cursor& c) {
         // The check goes on even without a tolerance: "cont 0.01" stores 0.01 and takes it, while
         // "cont ascii" stores -1 and leaves ascii to act as a keyword.
         d.cont = 1;
         take_nonzero_real(c, &d.cont_tolerance, -1.0);
     }},
    {CASE2, "debug_level", [](Option_Cursor& c) { apply_debug_level_keyword(c, o.pending_lines); }},
    {CASE2, "prim_surf", driver},
    {CASE2, "primsurf", driver},
    {CASE2, "offditto", [](Option_Cursor&) { d.ditto_structure = 0; }},
    {CASE2, "off_ditto", [](Option_Cursor&) { d.ditto_structure = 0; }},
    {CASE2, "cvm", apply_cvm},
    {CASE2, "dim_view_realm", drafting},
    {CASE2, "dim_draw_realm", drafting},
    {CASE2, "set_read", [](Option_Cursor&) { d.set_read = 1; }},
    {CASE2, "keep_sets", [](Option_Cursor&) { d.set_read = 1; }},
    {CASE2, "heal_degen_surf", solids},
    {CASE2, "show_info", [](Option_Cursor&) { o.show_info = 1; }},
    {CASE2, "read_set",
     [](Option_Cursor& c) { apply_set_or_tag_keyword(c, true, o.pending_lines); }},
    {CASE2, "read_tag",
     [](Option_Cursor& c) { apply_set_or_tag_keyword(c, false, o.pending_lines); }},
    {CASE2, "merge_edges", solids},
    {CASE2, "surf_check_file",
     [](Option_Cursor& c) { apply_surf_check_file_keyword(c, o.pending_lines); }},
    {CASE2, "catia_fonts",
     [](Option_Cursor& c) { apply_file_value(c, &d.font_file, "  No font file given\n", 0); }},
    {EXACT, "only_use_search_path", reader},
    {CASE2, "face_colours", solids},
    {CASE2, "face_colour", solids},
    {CASE2, "solid_colours", solids},
    {CASE2, "solid_colour", solids},
    {CASE2, "convert_cntr_form", driver},
    {CASE2, "keep_cntr_form", driver},
    {CASE2, "csg_entity",
     [](Option_Cursor& c) {
         if (c.next() == nullptr) return;
         csg_entity = option_int(c.next());
         // Only 0 is left in place, so the -1 that selects CSG solids only is taken like any other
         // code.
         if (csg_entity != 0) c.take();
     }},
    {CASE2, "fea_analysis", [](Option_Cursor&) { o.fea_analysis = 1; }},
    {PREFIX2, "pdegen", apply_pdegen_keyword},
    {PREFIX2, "group_pipes", [](Option_Cursor&) { d.pipe_grouping = PIPES_GROUPED; }},
    {PREFIX2, "group_pipelines", [](Option_Cursor&) { d.pipe_grouping = PIPELINES_GROUPED; }},
    {PREFIX2, "ungroup_pipelines", [](Option_Cursor&) { d.pipe_grouping = PIPES_UNGROUPED; }},
    {PREFIX2, "use_axs_txt_name", [](Option_Cursor&) { d.axis_text_names = 1; }},
    {PREFIX2, "use_axs_name", [](Option_Cursor&) { d.axis_text_names = 0; }},
    {PREFIX2, "pipeline_layer", driver},
    {CASE2, "facet_colour", [](Option_Cursor&) { facet_colour_option = 1; }},
    {PREFIX2, "no_facet_colour", [](Option_Cursor&) { facet_colour_option = 0; }},
    {PREFIX2, "read_pmi", [](Option_Cursor&) { entity_mask[MASK_TEXT] = 1; }},
    {CASE2, "tmz", [](Option_Cursor&) { o.model_prep_mode = MODEL_PREP_TMZ; }},
    {CASE2, "tmz_dont_subtract", [](Option_Cursor&) { set_tmz(&o.tmz_subtract, 0); }},
    {CASE2, "tmz_absolute", [](Option_Cursor&) { set_tmz(&o.tmz_absolute, 1); }},
    {CASE2, "tmz_noshow", [](Option_Cursor&) { set_tmz(&o.tmz_noshow, 1); }},
    {CASE2, "tmz_repfile",
     [](Option_Cursor& c) {
         apply_file_value(c, &o.tmz_repfile, "  No tmz report file given\n", MODEL_PREP_TMZ);
     }},
    {CASE2, "tmz_outfile",
     [](Option_Cursor& c) {
         // The name given here also replaces the model's title, without folder and extension, when
         // the run opens the input.
         apply_file_value(c, &o.tmz_outfile, "  No output model file given\n", MODEL_PREP_TMZ);
     }},
    {CASE2, "noshow", [](Option_Cursor&) { noshow_option = 1; }},
    {CASE2, "add_refassyname", reader},
    {CASE2, "ascii", [](Option_Cursor&) { neutral_file_form = KVN_FORM_TEXT; }},
    {CASE2, "binary", [](Option_Cursor&) { neutral_file_form = KVN_FORM_BINARY; }},
    {CASE2, "zfa_prep", apply_kvn_prep},
    {CASE2, "kvn_prep", apply_kvn_prep},
    {EXACT, "KVN_prep", apply_kvn_prep},
    {CASE2, "force_units_mm", [](Option_Cursor&) { force_units_code = KVN_UNITS_MM; }},
    {CASE2, "force_units_inch", [](Option_Cursor&) { force_units_code = KVN_UNITS_INCH; }},
    {CASE2, "force_units_m", [](Option_Cursor&) { force_units_code = KVN_UNITS_M; }},
};

} // namespace

int apply_stage_two_keyword(Option_Cursor& c)
{
    // The first table that knows the word ends the search: the channels, then the reader keywords,
    // then the facet keywords. The parse loop ignores the result, so it simply steps past a word
    // that no table knows.
    return apply_channel_keyword(c) || apply_keyword_rules(reader_rules, c) ||
           apply_facet_keyword(c);
}

Keyword_Table_View stage_two_keyword_table(int n)
{
    // The tables are numbered in the order in which apply_stage_two_keyword tries them; a new
    // table has to be added in both places.
    if (n == 0) return channel_keyword_table();
    if (n == 1) return {"reader keywords", reader_rules, std::size(reader_rules)};
    if (n == 2) return facet_keyword_table();
    // A view with no rows answers an index outside 0 to 2, so a caller can count upwards until it
    // meets one.
    return {nullptr, nullptr, 0};
}
