// The shared keywords that govern the read: order-dependent switches, values
// that move the position or are read in place, and the names they keep.
#include <gtest/gtest.h>

#include <string>

#include "addin/options/addin_settings.h"
#include "addin/pmi/stroke_settings.h"
#include "catia4/read/drafting/drafting_settings.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/solids/brep/solid_settings.h"
#include "gco/attributes/transform_settings.h"
#include "gco/store/settings/store_settings.h"
#include "geometry/curves/geometry_settings.h"
#include "geometry/face_prep/facet_settings.h"
#include "parasolid/bridge/readback_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"
#include "store_ops/neutral_file/writer_settings.h"
#include "tests/addin/options/addin_test_support.h"

using namespace addin_test;

namespace {

// A reference to the global that the parser fills, so it shows the values of the latest parse.
// Check a result before parsing again, because the next parse overwrites it.
const Addin_Options& o = addin_options;

TEST(AddinReadingKeywords, SystemAttributesNeedAttributesOnAlready)
{
    // Two spellings lead to the null value setting: attrs_null_value_on here and
    // read_null_value_attrs in the next parse.
    parse(parse_nx_to_catia5_options, {"read_attrs", "read_system_attrs", "attrs_null_value_on"});
    EXPECT_EQ(o.body.read_system_attrs, 1);
    EXPECT_EQ(o.body.read_null_value_attrs, 1);
    // With read_attrs last, the two dependent words meet attributes that are still off and have no
    // effect. Turning attributes on afterwards does not bring them back, so both settings stay 0.
    parse(parse_nx_to_catia5_options, {"read_system_attrs", "read_null_value_attrs", "read_attrs"});
    EXPECT_EQ(o.body.read_attrs, 1);
    EXPECT_EQ(o.body.read_system_attrs, 0);
    EXPECT_EQ(o.body.read_null_value_attrs, 0);
}

TEST(AddinReadingKeywords, NamedReferenceSetsSwitchProcessingOffOnce)
{
    // The value is split at the bars, so A|B|C gives three names. Reference set processing is on
    // by default, and naming the sets switches it off, which is what prints the two messages.
    Parse_Result r = parse(parse_nx_to_catia5_options, {"ref_sets", "A|B|C"});
    EXPECT_EQ(o.assembly.ref_sets, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(o.assembly.ref_set, 0);
    EXPECT_EQ(r.out, "REF_SET arg disabled ignored\n"
                     "'ref_sets' & 'ref_set' args are mutually exclusive - ref_set disabled\n");

    // no_ref_set has already cleared the setting when ref_sets arrives, so there is nothing left
    // to switch off and nothing is printed. The order of the two words matters here.
    r = parse(parse_nx_to_catia5_options, {"no_ref_set", "ref_sets", "A"});
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(o.assembly.ref_sets, (std::vector<std::string>{"A"}));

    // A second list replaces the first; empty names between bars are kept.
    r = parse(parse_nx_to_catia5_options, {"ref_sets", "A|B", "REF_SETS_ON", "|X"});
    EXPECT_EQ(o.assembly.ref_sets, (std::vector<std::string>{"", "X"}));
}

TEST(AddinReadingKeywords, ReferenceSetNamesLongerThan30AreConsumedAndRefused)
{
    // Thirty characters is the longest name accepted; the 31 letters used further down are the
    // shortest that must be refused.
    const std::string thirty(30, 'n');
    parse(parse_nx_to_catia5_options, {"single_ref_set", thirty});
    EXPECT_EQ(o.assembly.single_ref_set, thirty);

    // The refused word is consumed: the visibility keyword it spells is not applied.
    Parse_Result r = parse(parse_nx_to_catia5_options,
                           {"single_ref_set", "create_default_visibility_state_view"});
    // The keyword used as a name has 36 characters, over the limit of 30. It is refused as a name,
    // and the empty string checked next also shows that the name from the parse before is gone.
    EXPECT_EQ(r.out, "Error - Single reference set name more than 30 characters\n");
    EXPECT_EQ(o.assembly.single_ref_set, "");
    EXPECT_EQ(o.view.visibility_state_view, 0);

    // A refusal does not end the parse: the second name is still reached, and the messages come in
    // the order of the words.
    r = parse(parse_nx_to_catia5_options,
              {"facet_ref_set", std::string(31, 'f'), "force_ref_set", std::string(40, 'g')});
    EXPECT_EQ(r.out, "Error - FACET replacement reference set name more than 30 characters\n"
                     "Error - FORCE reference set name more than 30 characters\n");
}

TEST(AddinReadingKeywords, PmiReadingTurnsViewsOnOnlyWhileUnset)
{
    // Nothing has set read_views when read_pmi is met, so the PMI word turns it on as well.
    parse(parse_nx_to_catia5_options, {"read_pmi"});
    EXPECT_EQ(o.view.read_pmi, PMI_READ_RENDERED);
    EXPECT_EQ(o.view.read_views, 1);
    // An explicit no_read_views counts as set, though its value is 0. The PMI word that follows
    // changes its own mode and leaves the views off.
    parse(parse_nx_to_catia5_options, {"no_read_views", "READ_LINKED_PMI_ON"});
    EXPECT_EQ(o.view.read_pmi, PMI_READ_LINKED);
    EXPECT_EQ(o.view.read_views, 0);
    // The semantic mode undoes the stroking asked for by the word before it. The sum is 0 when
    // both flags are 0, so one check covers the two.
    parse(parse_nx_to_catia5_options, {"write_stroked_pmi", "read_semantic_pmi"});
    EXPECT_EQ(o.view.read_pmi, PMI_READ_SEMANTIC);
    EXPECT_EQ(pmi_stroke_settings.stroke + pmi_stroke_settings.preprocess, 0);
}

TEST(AddinReadingKeywords, ValuesTakenConsumedOrReadInPlace)
{
    // The keyword takes up to two numbers, first the face size and then the smallest edge.
    parse(parse_nx_to_catia5_options, {"scale_datum_plane_face", "8", "0.25"});
    EXPECT_EQ(o.body.scale_datum_plane_face, 1);
    EXPECT_EQ(o.body.datum_face_size, 8);
    EXPECT_EQ(o.body.datum_min_edge, 0.25);
    // A size of 0 is not kept: the default size takes its place. With no second number the
    // smallest edge is -1, not the 0.25 of the parse before.
    parse(parse_nx_to_catia5_options, {"scale_datum_plane_face", "0"});
    EXPECT_EQ(o.body.datum_face_size, SCALE_DATUM_DEFAULT_SIZE);
    EXPECT_EQ(o.body.datum_min_edge, -1);

    // Read in place: the number is then a word of its own.
    parse(parse_nx_to_catia5_options, {"surf_check_tol", "0.5", "pmi_assoc_limit", "200"});
    // Reading in place leaves the position on the keyword, so the loop comes to 0.5 next as an
    // option. A number matches no keyword, and pmi_assoc_limit after it is still found.
    EXPECT_EQ(o.body.surf_check_tol, 0.5);
    EXPECT_EQ(o.view.pmi_assoc_limit, 200);
    parse(parse_nx_to_catia5_options, {"port_no", "quiet", "xsec_org_adjust", "2.5"});
    // The word after port_no is not a number, so the port ends as 0.
    EXPECT_EQ(o.run.port_no, 0);
    EXPECT_EQ(quiet_mode, 1); // the value word was read as a keyword too
    EXPECT_EQ(o.view.xsec_org_adjust, 1);
    EXPECT_EQ(o.view.xsec_org_offset, 2.5);
    // The second max_nerr has no word after it and falls back to the default, which replaces the 7
    // read earlier.
    parse(parse_nx_to_catia5_options, {"max_nerr", "7", "max_nerr"});
    EXPECT_EQ(o.run.max_nerr, MAX_NERR_DEFAULT);
    parse(parse_nx_to_catia5_options, {"trim_infinite_surfs_tol", "0", "quads_feature_angle", "45",
                                       "n_threads", "4", "mprops_tol", "0.5"});
    EXPECT_EQ(infinite_surf_trim_tol, 0);
    EXPECT_EQ(o.body.quads_feature_angle, 45);
    EXPECT_EQ(o.body.n_threads, 4);
    EXPECT_EQ(o.body.mprops_tol, 0.5);
    // 45 was kept above, but 90 is not and the setting ends as 0. The largest angle accepted
    // therefore lies below 90.
    parse(parse_nx_to_catia5_options, {"quads_feature_angle", "90"});
    EXPECT_EQ(o.body.quads_feature_angle, 0);
    // The off form stores a value of its own, PMI_ASSOC_LIMIT_OFF, which lets readers tell a limit
    // switched off from a number that was given.
    parse(parse_nx_to_catia5_options, {"no_pmi_assoc_limit"});
    EXPECT_EQ(o.view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF);

    // Group 1 moves the position onto its value: later groups test that word.
    parse(parse_nx_to_catia5_options, {"collapse_file", "read_pmi"});
    // The one word serves twice: it is stored as the file name, and it also switches PMI reading
    // on.
    EXPECT_EQ(o.assembly.collapse_file, "read_pmi");
    EXPECT_EQ(o.view.read_pmi, PMI_READ_RENDERED);
}

TEST(AddinReadingKeywords, TrimmingKeepsTheExtensionTolerance)
{
    // The tolerance comes before the mode word, so this shows that choosing a mode does not reset
    // a tolerance of 0.1 already given.
    parse(parse_nx_to_catia5_options, {"trim_face_surfs_tol", "0.1", "trim_face_surfs"});
    EXPECT_EQ(face_surf_trim_mode, FACE_SURF_TRIM_FACE_BOX);
    EXPECT_EQ(face_surf_trim_tol, 0.1);
    // Case chooses the mode here: the lower case word gives the face box, the upper case one fits
    // to the face. Folding the words to one case would merge two different modes. The no_ form in
    // front does not block the later word.
    parse(parse_nx_to_catia5_options, {"no_trim_face_surfs", "TRIM_FACE_SURFS"});
    EXPECT_EQ(face_surf_trim_mode, FACE_SURF_TRIM_FIT_FACE);
    parse(parse_nx_to_catia5_options, {"surftol", "0.02"});
    EXPECT_EQ(surf_tol, 0.02); // the read-back's own, which the reader reads
}

// A word and the setting it must reach. The setting is held by address, so the value is read after
// the parse and not when the table is built.
struct Mode_Case {
    const char* word;
    const int* setting;
    int expected;
};

TEST(AddinReadingKeywords, ModesOfTheMultiValuedSettings)
{
    // Spellings are matched as listed, not without regard to case: OffDitto works in mixed case,
    // while Stroke_Debug and Attrs_System_On must leave their settings at 0. Some words reach a
    // setting with another name, as upload_wqx does when it clears ref_set.
    const Mode_Case cases[] = {
        {"views_hide_child_nodes_on", &o.view.views_hide_child_nodes, CHILD_NODES_ON},
        {"VIEWS_HIDE_CHILD_NODES_OFF", &o.view.views_hide_child_nodes, CHILD_NODES_OFF},
        {"fit_view_off", &o.view.fit_view, FIT_VIEW_OFF},
        {"show_cap", &o.view.show_cap, SHOW_CAP_ALWAYS},
        {"top_layer_on", &o.assembly.layer_mode, TOP_PART_LAYERS},
        {"ALL_LAYER", &o.assembly.layer_mode, ALL_LAYERS},
        {"pmi_assoc_all", &o.view.pmi_assoc, PMI_ASSOC_ALL},
        {"read_all_facets_on", &o.body.read_facet, READ_FACET_ALL},
        {"create_facet_for_failed_solid", &o.body.create_facet, CREATE_FACET_FAILED_SOLID},
        {"liteprep", &prepsol, PREPSOL_LITE},
        {"read_native_surfaces", &read_nurbs, 0},
        {"derive_instance_color_on", &o.assembly.instance_colour, DERIVE_INSTANCE_COLOURS},
        {"no_use_instance_colour", &o.assembly.instance_colour, BODY_COLOURS},
        {"noref_set_part_name", &o.assembly.ref_set_part_name, 0},
        {"rddim_diags", &o.run.rddim_diags, RDDIM_DIAGS_ON},
        {"OLD_DIMS", &o.run.old_dims, OLD_DIMS_ON},
        {"pfd_views_filter", &o.view.pfd_views, 1},
        {"heal_ug_read_on", &o.body.heal_nx_read, 1},
        {"OffDitto", &o.assembly.off_ditto, 1},
        {"smart_sketch", &catia4_driver_settings.smart, 1},
        {"non_assoc", &o.view.assoc, ASSOC_DIMENSIONS_OFF},
        {"ASSOC", &o.view.assoc, ASSOC_DIMENSIONS_ON},
        {"ent_messages", &catia4_driver_settings.entity_messages, 1},
        {"no_ent_messages", &progress_log.read_ents_on, 0},
        {"use_iseg_n_off", &g_use_iseg_n, 0},
        {"surf_chck_diags_all", &o.body.surf_check_diags, 2},
        {"SURF_CHCK", &surf_check, 1},
        {"groups_on", &o.assembly.groups, 1},
        {"upload_wqx", &o.assembly.ref_set, 0},
        {"stroke_debug_on", &pmi_stroke_settings.stroke_debug, 1},
        {"NO_STROKE_DEBUG", &pmi_stroke_settings.stroke_debug, 0},
        {"Stroke_Debug", &pmi_stroke_settings.stroke_debug, 0},
        {"REMOVE_GROUPS_WITH_AXIS_SYSTEMS", &o.assembly.remove_groups_with_axis_systems, 1},
        {"remove_groups_with_axis_systems_off", &o.assembly.remove_groups_with_axis_systems, 0},
        {"stroke_all_pmi", &pmi_stroke_settings.stroke, 1},
        {"pfd_views_filter_on", &o.view.pfd_views_filter, 1},
        {"READ_GDT", &o.view.read_pmi, PMI_READ_SEMANTIC},
        {"Attrs_System_On", &o.body.read_system_attrs, 0},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(c.word);
        // Every row is parsed alone and from the defaults, so the rows do not depend on their
        // order. A row that expects the default value shows just that its word does not move the
        // setting.
        parse(parse_nx_to_catia5_options, {c.word});
        EXPECT_EQ(*c.setting, c.expected);
    }
}

// The view readers take these from the options alone: each word sets its very setting, and its
// "no_" form (where it has one) clears it again.
TEST(AddinReadingKeywords, ViewReadingWordsReachTheViewReadersSettings)
{
    // A word with its off form, if it has one, and the setting both must reach.
    struct View_Word {
        const char* on;
        const char* off; // nullptr: the word has no off form
        const int* setting;
    };
    const View_Word words[] = {
        {"ignore_std_views", "no_ignore_std_views", &o.view.ignore_std_views},
        {"pfd_views", nullptr, &o.view.pfd_views},
        {"pfd_views_filter", nullptr, &o.view.pfd_views_filter},
        {"print_vismask", nullptr, &o.assembly.print_vismask},
        {"cut_plane_section", "no_cut_plane_section", &o.view.cut_plane_section},
        {"cut_plane_section_face", "no_cut_plane_section_face", &o.view.cut_plane_section_face},
        {"read_exploded_views", "read_exploded_views_off", &o.view.read_exploded_views},
    };
    // The off form is parsed after the on form. Parsed alone it could pass without doing anything,
    // because the setting might be 0 already.
    for (const View_Word& w : words) {
        SCOPED_TRACE(w.on);
        parse(parse_nx_to_catia5_options, {w.on});
        EXPECT_EQ(*w.setting, 1);
        if (w.off == nullptr) continue;
        parse(parse_nx_to_catia5_options, {w.on, w.off});
        EXPECT_EQ(*w.setting, 0);
    }
}

// The association settings an annotation's datums are read with: each word reaches the very
// setting dr_ug_dim2_associativity reads, from its default.
TEST(AddinReadingKeywords, AssociationWordsReachTheAssociationSettings)
{
    // An empty parse pins down the defaults first, so the rows below are changes from known
    // values. It also keeps PMI_ASSOC_UNSET apart from PMI_ASSOC_NONE, which no_pmi_assoc stores.
    parse(parse_nx_to_catia5_options, {});
    EXPECT_EQ(o.view.pmi_assoc, PMI_ASSOC_UNSET);
    EXPECT_EQ(o.view.pmi_assoc_limit, PMI_ASSOC_LIMIT_DEFAULT);
    EXPECT_EQ(o.view.pmi_assoc_body_prefer, 0);
    EXPECT_EQ(o.assembly.unique_occ, 0);
    const Mode_Case cases[] = {
        {"pmi_assoc", &o.view.pmi_assoc, PMI_ASSOC_NEW},
        {"pmi_assoc_all", &o.view.pmi_assoc, PMI_ASSOC_ALL},
        {"no_pmi_assoc", &o.view.pmi_assoc, PMI_ASSOC_NONE},
        {"pmi_assoc_limit_off", &o.view.pmi_assoc_limit, PMI_ASSOC_LIMIT_OFF},
        {"pmi_assoc_body_prefer", &o.view.pmi_assoc_body_prefer, 1},
        {"unique_occ", &o.assembly.unique_occ, 1},
    };
    for (const Mode_Case& c : cases) {
        SCOPED_TRACE(c.word);
        parse(parse_nx_to_catia5_options, {c.word});
        EXPECT_EQ(*c.setting, c.expected);
    }
    // The number given replaces the default limit that was checked at the start.
    parse(parse_nx_to_catia5_options, {"pmi_assoc_limit", "2"});
    EXPECT_EQ(o.view.pmi_assoc_limit, 2);
    parse(parse_nx_to_catia5_options, {"pmi_assoc_body_prefer", "no_pmi_assoc_body_prefer"});
    EXPECT_EQ(o.view.pmi_assoc_body_prefer, 0);
}

TEST(AddinReadingKeywords, SimplificationTakesATolerancePerMode)
{
    // One number serves faces and edges: the face tolerance is 0.5 and the edge tolerance a tenth
    // of it, 0.05. EXPECT_EQ compares doubles exactly, so a change in how the edge value is worked
    // out may fail here by rounding alone.
    parse(parse_nx_to_catia5_options, {"simplify_solids", "0.5"});
    EXPECT_EQ(o.body.simplify_faces, SIMPLIFY_FACES_ANALYTIC);
    EXPECT_EQ(o.body.simplify_face_tol, 0.5);
    EXPECT_EQ(o.body.simplify_edge_tol, 0.05);
    // A refused tolerance does not cancel the mode: the faces stay in the SREV mode with -1 as
    // their tolerance. The edges take their own 0.2, so the two tolerances can be set apart.
    parse(parse_nx_to_catia5_options, {"simplify_faces_srev", "12", "simplify_edges", "0.2"});
    EXPECT_EQ(o.body.simplify_faces, SIMPLIFY_FACES_SREV);
    EXPECT_EQ(o.body.simplify_face_tol, -1); // 12 is outside (0, 10)
    EXPECT_EQ(o.body.simplify_edges, 1);
    EXPECT_EQ(o.body.simplify_edge_tol, 0.2);
}

TEST(AddinReadingKeywords, LandedSettingsAreSetInTheirOwnHomes)
{
    // These words land in globals that belong to several modules, not in addin_options. One parse
    // sets them together, which also shows that the words taking a value (component, base_layer,
    // search_path) do not swallow the keywords after them.
    parse(parse_nx_to_catia5_options,
          {"component", "wheel", "cycle_layer", "base_layer", "3", "validate", "pt_assoc",
           "face_feat_attr", "csg_brep", "struct_read", "ugdiags", "viewer", "search_path", "/p"});
    // The component word does two things: it sets the mode and takes the next word, wheel, as the
    // name.
    EXPECT_EQ(catia4_driver_settings.component_mode, COMPONENT_ONLY);
    EXPECT_EQ(catia4_driver_settings.component_name, "wheel");
    EXPECT_TRUE(cycle_layer);
    EXPECT_EQ(base_layer, 3);
    EXPECT_TRUE(catia4_drafting_settings.validate);
    EXPECT_TRUE(catia4_drafting_settings.pt_assoc);
    EXPECT_EQ(catia4_solid_settings.face_feat_attr, 1);
    EXPECT_EQ(catia4_driver_settings.csg_brep, 1);
    EXPECT_EQ(catia4_driver_settings.struct_read, 1);
    // The setting behind ugdiags has a different name from its word, so a search for the word
    // alone will not lead to it.
    EXPECT_EQ(face_split_diags, 1);
    EXPECT_EQ(viewer_mode, 1);
    // The option is a plain C string. The assertion ends the test on a null pointer, and
    // EXPECT_STREQ then compares the characters, where EXPECT_EQ would compare addresses.
    ASSERT_NE(search_path_option, nullptr);
    EXPECT_STREQ(search_path_option, "/p");
}

} // namespace

// The model view reader's settings: every form of the fitting, disclosure filter and internal
// words, as written and in upper case, reaches the setting the reader reads.
TEST(AddinReadingKeywords, ModelViewReaderWordsReachTheirSettings)
{
    // An initializer_list does not own its words; it refers to an array that lives as long as the
    // table it is written in. Use the rows in place and do not keep a copy of a list beyond the
    // table.
    struct Words_Case {
        std::initializer_list<std::string> words;
        const int* setting;
        int expected;
    };
    // In the rows with two words the first moves the setting away from its default, so the check
    // proves that the second word really changes it. The later word wins.
    const Words_Case cases[] = {
        {{"fit_view"}, &o.view.fit_view, FIT_VIEW_ON},
        {{"FIT_VIEW_ON"}, &o.view.fit_view, FIT_VIEW_ON},
        {{"fit_view", "no_fit_view"}, &o.view.fit_view, FIT_VIEW_OFF},
        {{"fit_view", "FIT_VIEW_OFF"}, &o.view.fit_view, FIT_VIEW_OFF},
        {{"fit_view", "fit_view_as_saved"}, &o.view.fit_view, FIT_VIEW_AS_SAVED},
        {{"fit_view", "FIT_VIEW_AS_SAVED_ON"}, &o.view.fit_view, FIT_VIEW_AS_SAVED},
        {{"publish_for_disclosure_views_filter"}, &o.view.pfd_views_filter, 1},
        {{"PUBLISH_FOR_DISCLOSURE_VIEWS_FILTER_ON"}, &o.view.pfd_views_filter, 1},
        {{"PFD_VIEWS_FILTER"}, &o.view.pfd_views_filter, 1},
        {{"pfd_views_filter_on"}, &o.view.pfd_views_filter, 1},
        {{"internal"}, &o.run.internal_mode, 1},
        {{"INTERNAL"}, &o.run.internal_mode, 1},
    };
    for (const Words_Case& c : cases) {
        // Names the last word of the row, the one under test. This needs a list that is not empty,
        // so a new row must have at least one word.
        SCOPED_TRACE(*(c.words.end() - 1));
        parse(parse_nx_to_catia5_options, c.words);
        EXPECT_EQ(*c.setting, c.expected);
    }
}

// The section readers' settings: every form of the cap, trimming and origin adjustment words, as
// written and in upper case, reaches the setting the readers read.
TEST(AddinReadingKeywords, SectionViewWordsReachTheirSettings)
{
    struct Words_Case {
        std::initializer_list<std::string> words;
        const int* setting;
        int expected;
    };
    // The cap has three states, not two: always, never and as the checkbox says, the last reached
    // by both show_cap_asis and SHOW_CAP_CHECKBOX. The origin adjustment rows carry a number
    // because that word takes an offset, and an off form may follow the number.
    const Words_Case cases[] = {
        {{"show_cap"}, &o.view.show_cap, SHOW_CAP_ALWAYS},
        {{"SHOW_CAP_ON"}, &o.view.show_cap, SHOW_CAP_ALWAYS},
        {{"show_cap", "no_show_cap"}, &o.view.show_cap, SHOW_CAP_NEVER},
        {{"show_cap", "SHOW_CAP_OFF"}, &o.view.show_cap, SHOW_CAP_NEVER},
        {{"show_cap", "show_cap_asis"}, &o.view.show_cap, SHOW_CAP_CHECKBOX},
        {{"show_cap", "SHOW_CAP_CHECKBOX"}, &o.view.show_cap, SHOW_CAP_CHECKBOX},
        {{"trim_section_bodies"}, &o.view.trim_section_bodies, 1},
        {{"TRIM_SECTION_BODIES_ON"}, &o.view.trim_section_bodies, 1},
        {{"trim_section_bodies", "NO_TRIM_SECTION_BODIES"}, &o.view.trim_section_bodies, 0},
        {{"trim_section_bodies", "trim_section_bodies_off"}, &o.view.trim_section_bodies, 0},
        {{"KEEP_TRIM_BODIES"}, &o.view.keep_trim_bodies, 1},
        {{"keep_trim_bodies_on"}, &o.view.keep_trim_bodies, 1},
        {{"keep_trim_bodies", "no_keep_trim_bodies"}, &o.view.keep_trim_bodies, 0},
        {{"keep_trim_bodies", "KEEP_TRIM_BODIES_OFF"}, &o.view.keep_trim_bodies, 0},
        {{"xsec_org_adjust", "2"}, &o.view.xsec_org_adjust, 1},
        {{"XSEC_ORG_ADJUST_ON", "2"}, &o.view.xsec_org_adjust, 1},
        {{"xsec_org_adjust", "2", "NO_XSEC_ORG_ADJUST"}, &o.view.xsec_org_adjust, 0},
        {{"xsec_org_adjust", "2", "xsec_org_adjust_off"}, &o.view.xsec_org_adjust, 0},
    };
    for (const Words_Case& c : cases) {
        SCOPED_TRACE(*(c.words.end() - 1));
        parse(parse_nx_to_catia5_options, c.words);
        EXPECT_EQ(*c.setting, c.expected);
    }
    // The table can point to int settings only, so the offset, which holds 2.5, is checked on its
    // own.
    parse(parse_nx_to_catia5_options, {"XSEC_ORG_ADJUST_ON", "2.5"});
    EXPECT_EQ(o.view.xsec_org_offset, 2.5);
}
