// The NX reading switches of passes B, C and D. A keyword given only in lower case is compared in
// any case (but interACTIVE and ondemand, exactly as spelled); one given in lower and upper case
// only in those two spellings.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/write/conversion_keywords.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "programs/hosttov4/nxv4_reading_keywords.h"
#include "runtime/settings.h"

namespace {

// Turns command-line words into stored settings: three constant tables pair a spelling, and a way
// of comparing it, with a small function to run for that word, and nxv4_reading_switch_rows hands
// out the table of one pass. Plain switches store a constant. Options with a value look at the
// following word through the Option_Cursor; some take it off the command line, others leave it
// there. The results live in shared global settings, so where two plain rows write the same field,
// the one that runs last decides. The references below are aliases into addin_options, so a write
// through them changes that shared object itself.
Addin_Run_Options& run = addin_options.run;
Addin_Assembly_Options& assy = addin_options.assembly;
Addin_View_Options& view = addin_options.view;
Addin_Body_Options& body = addin_options.body;

// The faceting's and the write driver's tolerances and diagnostics: their own keyword functions.
constexpr auto facet = subsystem_keyword<apply_facet_keyword>;
// Both constants stand in a row where a local function would, so pass_d_rules holds just the
// spelling and the parsing of the value stays with the subsystem.
constexpr auto conversion = subsystem_keyword<apply_catia_conversion_keyword>;

// ---- pass B: structure, names, colours, views, sections, PMI and facets

// Read in place: a number matches no keyword at the next position.
void apply_xsec_org_adjust(Option_Cursor& c)
{
    // With no word after it the keyword turns the adjustment off, even if an earlier one had
    // turned it on; the offset keeps its old value.
    if (c.next() == nullptr) {
        nxv4_missing("XSEC origin adjust command line argument specified with no value - "
                     "ignored\n",
                     false);
        view.xsec_org_adjust = 0;
        return;
    }
    view.xsec_org_adjust = 1;
    // next() without take() leaves the number as the following word. With "xsec_org_adjust 2.5"
    // the offset becomes 2.5, and 2.5 is then looked up like any other word and matches no row.
    view.xsec_org_offset = option_real(c.next());
}

void apply_pmi_assoc_limit(Option_Cursor& c)
{
    // A missing value still sets the limit, to the default, so a limit given earlier is replaced.
    // That differs from port_no, where a missing value changes nothing.
    if (c.next() == nullptr) {
        nxv4_missing("pmi_assoc_limit arg specified with no value - default = 500 assumed\n",
                     false);
        view.pmi_assoc_limit = PMI_ASSOC_LIMIT_DEFAULT;
        return;
    }
    // Read in place as for the section origin: the number stays on the command line. The words
    // no_pmi_assoc_limit and pmi_assoc_limit_off write PMI_ASSOC_LIMIT_OFF to this same field, so
    // the limit and its off state cannot be held together.
    view.pmi_assoc_limit = option_int(c.next());
}

// One word sets two things: the pipeline mode, and reference set use, which is switched off even
// if ref_set had set it to 1 before.
void upload_wqx(Option_Cursor&)
{
    run.pipeline_mode = PIPELINE_SAVED_PART;
    assy.ref_set = 0;
}

// The two fields are set together: facets are asked for failed solids, and facet_solid_read is
// cleared. The plain create_facet words write create_facet alone and leave facet_solid_read as it
// stands.
void facets_for_failed_solids(Option_Cursor&)
{
    body.create_facet = CREATE_FACET_FAILED_SOLID;
    body.facet_solid_read = 0;
}

// The stored value sits in a lambda that captures nothing, so lvalue and v must be reachable
// without a capture: constants, globals or the namespace-scope references above. A local variable
// would not compile.
#define NXV4_WORD(text, lvalue, v)  NXV4_SET(ANY_CASE, text, lvalue, v)
// Adds the "_on" spelling by joining string literals, so text must be a literal.
// NXV4_WORD2("fsol2", body.fsol2, 1) gives the two rows fsol2 and fsol2_on. Unlike NXV4_SWITCH it
// makes no off words; where they are wanted they are rows of their own.
#define NXV4_WORD2(text, lvalue, v) NXV4_WORD(text, lvalue, v), NXV4_WORD(text "_on", lvalue, v)

// Several fields here hold more than on and off. instance_colour takes three values, and
// no_use_instance_colour stores BODY_COLOURS, not 0. fit_view and show_cap take 0 and 1 from their
// switch and a further value from fit_view_as_saved and show_cap_asis. create_facet and read_facet
// also have a partial and a full mode. Alternative spellings such as read_name and read_names, or
// colour and color, share one field, so a new value has to be added to both sets of rows. The word
// fsol has no field of its own: it clears fsol2.
const Keyword_Rule pass_b_rules[] = {
    NXV4_SWITCH("read_empty_parts", assy.read_empty_parts),
    NXV4_SWITCH("unique_occ", assy.unique_occ),
    NXV4_SWITCH("read_arrangements", assy.read_arrangements),
    {ANY_CASE, "upload_WQX", upload_wqx},
    NXV4_SWITCH("read_name", assy.read_name),
    NXV4_SWITCH("read_names", assy.read_name),
    NXV4_SWITCH("read_groups", assy.read_groups),
    NXV4_WORD2("use_instance_colour", assy.instance_colour, INSTANCE_COLOURS),
    NXV4_WORD2("use_instance_color", assy.instance_colour, INSTANCE_COLOURS),
    NXV4_WORD2("use_body_colour", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD2("use_body_color", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD("no_use_instance_colour", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD("no_use_instance_color", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD("use_instance_colour_off", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD("use_instance_color_off", assy.instance_colour, BODY_COLOURS),
    NXV4_WORD2("derive_instance_colour", assy.instance_colour, DERIVE_INSTANCE_COLOURS),
    NXV4_WORD2("derive_instance_color", assy.instance_colour, DERIVE_INSTANCE_COLOURS),
    NXV4_SWITCH("read_translucency", view.read_translucency),
    NXV4_SWITCH("read_blank", assy.read_blank),
    NXV4_SWITCH("read_datum_axis", view.read_datum_axis),
    NXV4_SWITCH("create_datum_plane_border", view.create_datum_plane_border),
    NXV4_SWITCH("read_views", view.read_views),
    NXV4_SWITCH("read_exploded_views", view.read_exploded_views),
    NXV4_SWITCH("ignore_std_views", view.ignore_std_views),
    NXV4_SWITCH("fit_view", view.fit_view),
    NXV4_WORD2("fit_view_as_saved", view.fit_view, FIT_VIEW_AS_SAVED),
    NXV4_WORD("views_hide_child_nodes_on", view.views_hide_child_nodes, CHILD_NODES_ON),
    NXV4_WORD("views_hide_child_nodes_off", view.views_hide_child_nodes, CHILD_NODES_OFF),
    NXV4_WORD("views_hide_child_nodes_auto", view.views_hide_child_nodes, CHILD_NODES_AUTO),
    NXV4_WORD2("print_vismask", assy.print_vismask, 1),
    NXV4_SWITCH("show_cap", view.show_cap),
    NXV4_WORD("show_cap_asis", view.show_cap, SHOW_CAP_CHECKBOX),
    NXV4_WORD("show_cap_checkbox", view.show_cap, SHOW_CAP_CHECKBOX),
    NXV4_WORD("cut_plane_section", view.cut_plane_section, 1),
    NXV4_WORD("cut_plane_sec", view.cut_plane_section, 1),
    NXV4_WORD("no_cut_plane_section", view.cut_plane_section, 0),
    NXV4_WORD("no_cut_plane_sec", view.cut_plane_section, 0),
    NXV4_WORD("cut_plane_section_face", view.cut_plane_section_face, 1),
    NXV4_WORD("cut_plane_sec_face", view.cut_plane_section_face, 1),
    NXV4_WORD("no_cut_plane_section_face", view.cut_plane_section_face, 0),
    NXV4_WORD("no_cut_plane_sec_face", view.cut_plane_section_face, 0),
    NXV4_SWITCH("trim_section_bodies", view.trim_section_bodies),
    NXV4_SWITCH("keep_trim_bodies", view.keep_trim_bodies),
    {ANY_CASE, "xsec_org_adjust", apply_xsec_org_adjust},
    {ANY_CASE, "xsec_org_adjust_on", apply_xsec_org_adjust},
    NXV4_WORD("no_xsec_org_adjust", view.xsec_org_adjust, 0),
    NXV4_WORD("xsec_org_adjust_off", view.xsec_org_adjust, 0),
    {ANY_CASE, "pmi_assoc_limit", apply_pmi_assoc_limit},
    {ANY_CASE, "pmi_assoc_limit_on", apply_pmi_assoc_limit},
    NXV4_WORD("no_pmi_assoc_limit", view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF),
    NXV4_WORD("pmi_assoc_limit_off", view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF),
    NXV4_SWITCH("pmi_assoc_body_prefer", view.pmi_assoc_body_prefer),
    NXV4_SWITCH("pmi_pcurves", view.pmi_pcurves),
    NXV4_SWITCH("orient_pmi_in_view", view.orient_pmi_in_view),
    NXV4_SWITCH("basic_leaders", view.basic_leaders),
    NXV4_SWITCH("check_leaders", view.check_leaders),
    NXV4_SWITCH("check_stub", view.check_stub),
    NXV4_SWITCH("calc_dim_extents", view.calc_dim_extents),
    NXV4_WORD("blank_pmi_numbers", view.blank_pmi_numbers, 1),
    NXV4_WORD2("read_facet", body.read_facet, READ_FACET_STANDALONE),
    NXV4_WORD2("read_facets", body.read_facet, READ_FACET_STANDALONE),
    NXV4_WORD("no_read_facet", body.read_facet, READ_FACET_NONE),
    NXV4_WORD("no_read_facets", body.read_facet, READ_FACET_NONE),
    NXV4_WORD("read_facet_off", body.read_facet, READ_FACET_NONE),
    NXV4_WORD("read_facets_off", body.read_facet, READ_FACET_NONE),
    NXV4_WORD2("read_facet_all", body.read_facet, READ_FACET_ALL),
    NXV4_WORD2("read_facets_all", body.read_facet, READ_FACET_ALL),
    NXV4_WORD2("read_all_facet", body.read_facet, READ_FACET_ALL),
    NXV4_WORD2("read_all_facets", body.read_facet, READ_FACET_ALL),
    NXV4_WORD2("create_facet", body.create_facet, CREATE_FACET_ALL),
    NXV4_WORD2("create_facets", body.create_facet, CREATE_FACET_ALL),
    {ANY_CASE, "create_facet_failed_solid", facets_for_failed_solids},
    {ANY_CASE, "create_facet_for_failed_solid", facets_for_failed_solids},
    {ANY_CASE, "create_facets_failed_solid", facets_for_failed_solids},
    {ANY_CASE, "create_facet_failed_brep", facets_for_failed_solids},
    {ANY_CASE, "create_facets_failed_solid_on", facets_for_failed_solids},
    {ANY_CASE, "create_facet_failed_solid_on", facets_for_failed_solids},
    NXV4_WORD("no_create_facet", body.create_facet, CREATE_FACET_NONE),
    NXV4_WORD("no_create_facets", body.create_facet, CREATE_FACET_NONE),
    NXV4_WORD("create_facet_off", body.create_facet, CREATE_FACET_NONE),
    NXV4_WORD("create_facets_off", body.create_facet, CREATE_FACET_NONE),
    NXV4_SWITCH("facet_solid_read", body.facet_solid_read),
    NXV4_WORD2("fsol2", body.fsol2, 1),
    NXV4_WORD2("fsol", body.fsol2, 0),
    NXV4_SWITCH("fsol_cgr", body.fsol_cgr),
    NXV4_SWITCH("regen_brep", body.regen_brep),
    NXV4_SWITCH("heal_ug_read", body.heal_nx_read),
    NXV4_SWITCH("heal_nx_read", body.heal_nx_read),
    NXV4_SWITCH("part_cleanup", body.part_cleanup),
};

// ---- pass C: the read's mode, attributes, reference sets and layers

void apply_port_no(Option_Cursor& c)
{
    // A missing number leaves the port as it was; the message is printed and the read status is
    // not changed.
    if (c.next() == nullptr) {
        nxv4_missing("PORT_NO command line argument specified with no value - ignored\n", false);
        return;
    }
    // The number is read but not taken, so it is the next word to be looked up.
    run.port_no = option_int(c.next());
}

// The names between vertical bars, replacing an earlier list.
void apply_ref_sets(Option_Cursor& c)
{
    const char* v = c.next();
    // Checked before the list is cleared, so a keyword without names keeps an earlier list.
    if (v == nullptr) {
        nxv4_missing("REF_SETS command line argument specified with no names - ignored\n", false);
        return;
    }
    assy.ref_sets.clear();
    try {
        // Each turn adds the text up to the next bar or the end; p = bar followed by ++p steps
        // over the bar. For "A|BC" the first turn finds n = 1 and adds "A", the second starts at
        // B, finds no bar, takes strlen = 2, adds "BC" and stops. Empty pieces are kept as empty
        // names: "A|" gives "A" and "".
        for (const char* p = v;; ++p) {
            const char* bar = std::strchr(p, '|');
            const size_t n = bar != nullptr ? static_cast<size_t>(bar - p) : std::strlen(p);
            assy.ref_sets.emplace_back(p, n);
            if (bar == nullptr) break;
            p = bar;
        }
    } catch (const std::bad_alloc&) {
        // Running out of memory leaves an empty list, not the first few names. The code after it
        // still runs, so the word is taken and ref_set is still switched off.
        assy.ref_sets.clear();
    }
    // Names are free text and could be spelled like a keyword, so the word is taken here; left in
    // place it would be looked up as an option.
    c.take();
    // A list and the single ref_set switch exclude each other, and the list wins: ref_set goes
    // from 1 to 0 and the user is told. With ref_set at any other value nothing is changed or
    // printed.
    if (assy.ref_set != 1) return;
    assy.ref_set = 0;
    std::fputs("REF_SET arg disabled ignored\n", stdout);
    std::fputs("'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n", stdout);
}

// A name of at most 30 characters; a longer one is consumed and refused.
void ref_set_name(Option_Cursor& c, std::string* target, const char* too_long, const char* missing)
{
    // The three outcomes treat an earlier name differently: no word keeps it, a name that is too
    // long empties it, and a good name replaces it.
    const char* v = c.next();
    if (v == nullptr) {
        nxv4_missing(missing, false);
        return;
    }
    // The length is counted in bytes, and a name of exactly the maximum passes: 30 characters are
    // stored, 31 are refused. The 30 is also written out in the callers' messages, so changing
    // REF_SET_NAME_MAX means changing those texts too.
    if (std::strlen(v) > REF_SET_NAME_MAX) {
        // The refused name is still taken, so that it is not looked up as a keyword afterwards.
        c.take();
        target->clear();
        std::fputs(too_long, stdout);
        return;
    }
    nxv4_take_text(c, target);
}

// This and the two functions below differ in the target string and the messages; the length rule
// and the handling of the cursor are shared in ref_set_name.
void apply_single_ref_set(Option_Cursor& c)
{
    ref_set_name(c, &assy.single_ref_set,
                 "Error - Single reference set name more than 30 characters\n",
                 "Error - Single reference set option specified but no ref set supplied\n");
}

void apply_facet_ref_set(Option_Cursor& c)
{
    ref_set_name(
        c, &assy.facet_ref_set,
        "Error - FACET replacement reference set name more than 30 characters\n",
        "Error - FACET replacement reference set option specified but no ref set supplied\n");
}

void apply_force_ref_set(Option_Cursor& c)
{
    ref_set_name(c, &assy.force_ref_set,
                 "Error - FORCE reference set name more than 30 characters\n",
                 "Error - FORCE reference set option specified but no ref set supplied\n");
}

// System and null-value attributes count only while attributes are read.
void attribute_detail(int* target)
{
    // Tested at the moment the row runs, so order matters: while read_attrs is 0 the word has no
    // effect, and turning attributes on later does not bring it back. With read_attrs on, the
    // target becomes 1, and no row in these tables sets it back to 0.
    if (body.read_attrs) *target = 1;
}

// The part_layer and vis_layer words write layer_mode, the same field as all_layers and top_layer
// in pass_d_rules, so these are alternatives and not independent switches; none of them has an off
// word. The attribute detail rows use lambdas because a row's function receives just the cursor,
// while attribute_detail needs to know which field to set.
const Keyword_Rule pass_c_rules[] = {
    NXV4_WORD("internal", run.internal_mode, 1),
    NXV4_SET(EXACT, "interACTIVE", run.run_mode, RUN_MODE_INTERACTIVE),
    NXV4_SET(EXACT, "ondemand", run.run_mode, RUN_MODE_ON_DEMAND),
    {CASE2, "port_no", apply_port_no},
    NXV4_WORD("rddim_diags", run.rddim_diags, RDDIM_DIAGS_ON),
    NXV4_WORD("old_dims", run.old_dims, OLD_DIMS_ON),
    NXV4_WORD2("ref_set", assy.ref_set, 1),
    NXV4_WORD("no_ref_set", assy.ref_set, 0),
    NXV4_WORD("ref_set_off", assy.ref_set, 0),
    {ANY_CASE, "ref_sets", apply_ref_sets},
    {ANY_CASE, "ref_sets_on", apply_ref_sets},
    {ANY_CASE, "single_ref_set", apply_single_ref_set},
    {ANY_CASE, "single_ref_set_on", apply_single_ref_set},
    {ANY_CASE, "facet_ref_set", apply_facet_ref_set},
    {ANY_CASE, "facet_ref_set_on", apply_facet_ref_set},
    {ANY_CASE, "force_ref_set", apply_force_ref_set},
    {ANY_CASE, "force_ref_set_on", apply_force_ref_set},
    NXV4_SWITCH("ref_set_part_name", assy.ref_set_part_name),
    NXV4_WORD("noref_set_part_name", assy.ref_set_part_name, 0),
    NXV4_WORD2("part_layer", assy.layer_mode, VISIBLE_LAYERS),
    NXV4_WORD2("part_layers", assy.layer_mode, VISIBLE_LAYERS),
    NXV4_WORD2("vis_layer", assy.layer_mode, VISIBLE_LAYERS),
    NXV4_WORD2("vis_layers", assy.layer_mode, VISIBLE_LAYERS),
    NXV4_SWITCH("use_assy_original_layer", assy.use_assy_original_layer),
    NXV4_WORD("read_attrs", body.read_attrs, 1),
    NXV4_WORD("attr_on", body.read_attrs, 1),
    NXV4_WORD("read_attrs_on", body.read_attrs, 1),
    NXV4_WORD("no_read_attrs", body.read_attrs, 0),
    NXV4_WORD("attr_off", body.read_attrs, 0),
    NXV4_WORD("read_attrs_off", body.read_attrs, 0),
    {ANY_CASE, "read_system_attrs",
     [](Option_Cursor&) { attribute_detail(&body.read_system_attrs); }},
    {ANY_CASE, "attrs_system_on",
     [](Option_Cursor&) { attribute_detail(&body.read_system_attrs); }},
    {ANY_CASE, "read_null_value_attrs",
     [](Option_Cursor&) { attribute_detail(&body.read_null_value_attrs); }},
    {ANY_CASE, "attrs_null_value_on",
     [](Option_Cursor&) { attribute_detail(&body.read_null_value_attrs); }},
    NXV4_WORD("read_expressions", body.read_expressions, 1),
    NXV4_WORD("expressions_on", body.read_expressions, 1),
    NXV4_WORD("read_expressions_on", body.read_expressions, 1),
    NXV4_WORD("no_read_expressions", body.read_expressions, 0),
    NXV4_WORD("expressions_off", body.read_expressions, 0),
    NXV4_WORD("read_expressions_off", body.read_expressions, 0),
};

// ---- pass D: layers, PMI, structure, surfaces and the solid tolerances

// A PMI read mode; any mode but none makes a negative 3D view setting positive.
void read_pmi_mode(int mode)
{
    view.read_pmi = mode;
    // Negative is kept apart from 0 here. With read_views at -1, read_pmi makes it 1; with 0, as
    // no_read_views stores it, the views stay off although PMI is read. PMI_READ_NONE leaves
    // read_views alone, including a 1 that an earlier PMI word put there.
    if (mode != PMI_READ_NONE && view.read_views < 0) view.read_views = 1;
}

// A row's function has no parameter for the mode, so the mode is a template argument and each mode
// used in the table gets a function of its own.
template <int Mode>
void apply_pmi_mode(Option_Cursor&)
{
    read_pmi_mode(Mode);
}

// Semantic PMI: no stroking, pre-processing or stroked output.
void read_semantic_pmi(Option_Cursor&)
{
    // The same mode as read_gdt, which leaves the stroke settings untouched; the difference
    // between the two words is the line below.
    read_pmi_mode(PMI_READ_SEMANTIC);
    pmi_stroke_settings.stroke = pmi_stroke_settings.preprocess = 0;
}

void publish_filter(Option_Cursor&)
{
    // Asking for the filter also turns on the views it applies to. The reverse does not hold:
    // pfd_views alone leaves the filter as it was.
    view.pfd_views_filter = view.pfd_views = 1;
}

void apply_surf_tol(Option_Cursor& c)
{
    // Fetched before the number is tried, because the message for a bad value prints the word as
    // typed.
    const char* v = c.next();
    if (v == nullptr) {
        std::printf("Error - %s option specified but no value supplied\n", c.word());
        // A missing value marks the whole read as failed, which the two trimming tolerances below
        // do not do.
        run_status.read_status = RUN_STATUS_FAILED;
        return;
    }
    // The range is open at both ends, so 0, negative numbers and infinity are refused. "surf_tol
    // 0.01" stores 0.01 and takes the word; "surf_tol 0" prints the message and keeps the earlier
    // tolerance. A refused word stays on the command line: in "surf_tol checksol" the word
    // checksol is reported as invalid and can still act as a keyword.
    if (!nxv4_take_number(c, &surf_tol, 0, HUGE_VAL))
        std::printf("Error - %s value invalid - %s\n", c.word(), v);
}

void apply_trim_face_surfs_tol(Option_Cursor& c)
{
    const char* v = c.next();
    // Set before the value is looked at, so the mode changes even when the value is missing or
    // refused; trimming then uses the tolerance already in force.
    face_surf_trim_mode = FACE_SURF_TRIM_FACE_BOX;
    if (v == nullptr) {
        // The figure printed as the default is the present content of face_surf_trim_tol, which an
        // earlier keyword may have changed.
        std::printf("Warning - %s option specified but no value supplied, default %f assumed\n",
                    c.word(), face_surf_trim_tol);
        return;
    }
    const char* word = c.word();
    if (!nxv4_take_number(c, &face_surf_trim_tol, 0, HUGE_VAL))
        std::printf("Error - %s value invalid - %s, default %f assumed\n", word, v,
                    face_surf_trim_tol);
}

// A missing value keeps the present setting, while a refused one switches this trimming off.
void apply_trim_infinite_surfs_tol(Option_Cursor& c)
{
    const char* v = c.next();
    if (v == nullptr) {
        std::printf("Error - %s option specified but no value supplied\n", c.word());
        return;
    }
    // The final true lets 0 through, unlike the other two tolerances. "trim_infinite_surfs_tol 0"
    // stores 0, while -2 is refused, stays on the command line and leads to the off value below.
    if (nxv4_take_number(c, &infinite_surf_trim_tol, 0, HUGE_VAL, true)) return;
    // -1 lies outside the accepted range, so it cannot be mistaken for a tolerance the user gave.
    // It replaces an earlier good value too.
    infinite_surf_trim_tol = -1;
    std::printf("Error - %s value invalid - %s, infinite surface trimming switched OFF\n", c.word(),
                v);
}

// From off only, so that an extension tolerance given before stays in force.
void trim_face_surfs(Option_Cursor&)
{
    // The mode has three states: SURFACE_BOX is off, FIT_FACE comes from this word and FACE_BOX
    // from trim_face_surfs_tol. After "trim_face_surfs_tol 0.5 trim_face_surfs" the mode is still
    // FACE_BOX with 0.5, and the opposite order ends the same way, because the tolerance keyword
    // sets FACE_BOX unconditionally.
    if (face_surf_trim_mode == FACE_SURF_TRIM_SURFACE_BOX)
        face_surf_trim_mode = FACE_SURF_TRIM_FIT_FACE;
}

// Names without a prefix, such as ditto, read_nurbs, prepsol and surf_tol, are globals outside
// addin_options. read_native_surfaces is another spelling of no_read_nurbs, and prepsol, liteprep
// and noprep choose between three values of one setting. The tolerance rows do not follow their
// names: facet_tol goes to the conversion function, while edge_tol and curve_tol go to the facet
// one, so look at the third entry before moving a row.
const Keyword_Rule pass_d_rules[] = {
    NXV4_WORD2("all_layers", assy.layer_mode, ALL_LAYERS),
    NXV4_WORD2("all_layer", assy.layer_mode, ALL_LAYERS),
    NXV4_WORD2("top_layer", assy.layer_mode, TOP_PART_LAYERS),
    NXV4_SWITCH("read_lay_cat", assy.read_lay_cat),
    NXV4_WORD("noread_lay_cat", assy.read_lay_cat, 0),
    NXV4_SWITCH("read_jt_parts", assy.read_jt_parts),
    NXV4_SET(CASE2, "ditto", ditto, 1),
    NXV4_SET(CASE2, "noditto", ditto, 0),
    {ANY_CASE, "read_pmi", apply_pmi_mode<PMI_READ_RENDERED>},
    {ANY_CASE, "read_pmi_on", apply_pmi_mode<PMI_READ_RENDERED>},
    {ANY_CASE, "no_read_pmi", apply_pmi_mode<PMI_READ_NONE>},
    {ANY_CASE, "read_pmi_off", apply_pmi_mode<PMI_READ_NONE>},
    {ANY_CASE, "read_gdt", apply_pmi_mode<PMI_READ_SEMANTIC>},
    {ANY_CASE, "read_gdt_on", apply_pmi_mode<PMI_READ_SEMANTIC>},
    {ANY_CASE, "read_pmi_2", read_semantic_pmi},
    {ANY_CASE, "read_semantic_pmi", read_semantic_pmi},
    {ANY_CASE, "read_linked_pmi", apply_pmi_mode<PMI_READ_LINKED>},
    {ANY_CASE, "read_linked_pmi_on", apply_pmi_mode<PMI_READ_LINKED>},
    NXV4_SWITCH("read_assy_pmi", view.read_assy_pmi),
    NXV4_SWITCH("read_subassy_pmi", view.read_assy_pmi),
    NXV4_WORD2("pmi_assoc", view.pmi_assoc, PMI_ASSOC_NEW),
    NXV4_WORD("no_pmi_assoc", view.pmi_assoc, PMI_ASSOC_NONE),
    NXV4_WORD("pmi_assoc_off", view.pmi_assoc, PMI_ASSOC_NONE),
    NXV4_WORD2("pmi_assoc_all", view.pmi_assoc, PMI_ASSOC_ALL),
    NXV4_SWITCH("use_pmi_text_angle", view.use_pmi_text_angle),
    NXV4_SWITCH("read_3d_ann", view.read_3d_ann),
    NXV4_WORD("noread_3d_ann", view.read_3d_ann, 0),
    NXV4_WORD2("publish_for_disclosure_views", view.pfd_views, 1),
    NXV4_WORD2("pfd_views", view.pfd_views, 1),
    {ANY_CASE, "publish_for_disclosure_views_filter", publish_filter},
    {ANY_CASE, "publish_for_disclosure_views_filter_on", publish_filter},
    {ANY_CASE, "pfd_views_filter", publish_filter},
    {ANY_CASE, "pfd_views_filter_on", publish_filter},
    NXV4_WORD2("tag_solids", body.tag_solids, 1),
    NXV4_SET(CASE2, "read_nurbs", read_nurbs, 1),
    NXV4_SET(CASE2, "no_read_nurbs", read_nurbs, 0),
    NXV4_SET(CASE2, "read_native_surfaces", read_nurbs, 0),
    NXV4_SET(CASE2, "rd_native_edge", rd_native_edge, 1),
    NXV4_SET(CASE2, "no_rd_native_edge", rd_native_edge, 0),
    NXV4_SET(CASE2, "prepsol", prepsol, PREPSOL_FULL),
    NXV4_SET(CASE2, "liteprep", prepsol, PREPSOL_LITE),
    NXV4_SET(CASE2, "noprep", prepsol, PREPSOL_NONE),
    NXV4_SET(CASE2, "checksol", checksol, 1),
    NXV4_SET(CASE2, "nochecksol", checksol, 0),
    NXV4_SET(CASE2, "no_mergen", mergen, 0),
    {CASE2, "surf_tol", apply_surf_tol},
    {CASE2, "surftol", apply_surf_tol},
    {CASE2, "force", facet},
    {CASE2, "force_cont", facet},
    {CASE2, "noforce", facet},
    {CASE2, "soltol", conversion},
    {CASE2, "sol_tol", conversion},
    {CASE2, "facet_tol", conversion},
    {CASE2, "edgetol", facet},
    {CASE2, "curve_tol", facet},
    {CASE2, "curvetol", facet},
    {CASE2, "edge_tol", facet},
    {ANY_CASE, "trim_face_surfs_tol", apply_trim_face_surfs_tol},
    {ANY_CASE, "trim_infinite_surfs_tol", apply_trim_infinite_surfs_tol},
    {CASE2, "trim_face_surfs", trim_face_surfs},
    NXV4_SET(CASE2, "no_trim_face_surfs", face_surf_trim_mode, FACE_SURF_TRIM_SURFACE_BOX),
    NXV4_SET(CASE2, "read_diags", read_diags, 1),
    NXV4_SET(CASE2, "jt_read_diags", jt_read_diags, 1),
    {CASE2, "soldiags", conversion},
    {CASE2, "soldiag", conversion},
    {CASE2, "ugdiags", facet},
};

} // namespace

// The view points at the constant tables above, which last as long as the program, so a caller may
// keep it. Taking the count from std::size keeps it right when rows are added.
Keyword_Table_View nxv4_reading_switch_rows(Nxv4_Pass pass)
{
    switch (pass) {
    case NXV4_PASS_B: return {"NX reading switches", pass_b_rules, std::size(pass_b_rules)};
    case NXV4_PASS_C:
        return {"NX attributes and reference sets", pass_c_rules, std::size(pass_c_rules)};
    case NXV4_PASS_D:
        return {"NX reading and solid tolerances", pass_d_rules, std::size(pass_d_rules)};
    // Pass A also ends up here, as its rows are held elsewhere. The row pointer is null and the
    // count 0, so a loop over the count does nothing.
    default: return {"", nullptr, 0};
    }
}
