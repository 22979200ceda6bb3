// What each keyword of v4toneutral means, its value and its default, for the
// program's user page (doc/v4toneutral.md), which is generated from the
// keyword tables with these texts; a test keeps the page and the tables in step.
#include "programs/v4toneutral/option_help.h"

#include <cstring>
#include <iterator>

namespace {

// clang-format off
const Keyword_Help help[] = {
    // names and files
    {"mask", "file", "mask file of entity kinds, layers, sets, tags and drafts to read", "none"},
    {"progress_file", "file", "progress file name; a missing name sets the read status to 1", "kwcprogress1a.log in the temporary folder"},
    {"component", "name", "geometry of the named component only", "whole model"},
    {"components", "name", "exploded geometry of the component and below", "whole model"},
    {"subassy", "name", "assembly and geometry of the component and below", "whole model"},
    {"entity_list", "file", "only the entities listed in the file", "whole model"},
    // switches
    {"mprops", "", "stored mass properties attached to solids and faces", "off"},
    {"mprops_off", "", "no mass properties", "off"},
    {"smart", "", "smart solids (feature processing)", "off"},
    {"smart_sketch", "", "smart sketch and smart solids", "off"},
    {"pt_assoc", "", "point-associative dimensions: dimension values in the model's units", "off"},
    {"no_pt_assoc", "", "point-associative dimensions off", "off"},
    {"draft", "", "read every draft", "drafts not read"},
    {"struct_read", "", "read the structure only, no geometry", "off"},
    {"ent_messages", "", "per-entity messages on the read and write channels", "on"},
    {"no_ent_messages", "", "per-entity message channels off", "on"},
    {"csg_brep", "", "B-rep created as back-up for CSG solids", "off"},
    {"face_feat_attr", "", "feature attributes on faces", "off"},
    {"off_ditto", "", "remove the assembly structure; in lower or upper case also explode dittos and details", "off"},
    {"validate", "", "translation validation: dimension texts take the justification of their standard", "off"},
    // reader keywords
    {"model", "integer", "model of a multi-model file to read", "1"},
    {"mvs", "", "the model comes from MVS", "off"},
    {"cnode", "", "CNODE code 51095", "51095"},
    {"ppoin", "", "CNODE code 61095 (as in ppoint)", "51095"},
    {"read_attr", "[existing file]", "read user properties and attributes, with the site file given", "off"},
    {"props", "[existing file]", "the same as read_attr", "off"},
    {"prop", "integer", "property code (shown in the option table)", "36902"},
    {"cont", "real", "continuity check with this tolerance (0: -1)", "off, -1"},
    {"debug_level", "integer", "debug level; turns the debug channel on (0: 10)", "0"},
    {"prim_surf", "", "redefine primitive surfaces", "off"},
    {"primsurf", "", "the same as prim_surf", "off"},
    {"cvm", "set, layer, etype, view or 1-4", "colour visualisation mode", "0 (model)"},
    {"dim_view_realm", "", "annotations in the view realm", "view realm"},
    {"dim_draw_realm", "", "annotations in the drawing realm", "view realm"},
    {"set_read", "", "process CATIA sets", "off"},
    {"keep_sets", "", "the same as set_read", "off"},
    {"heal_degen_surf", "real", "heal degenerate surfaces with this tolerance (0: 0.1)", "off, 0.1"},
    {"show_info", "", "display the model's comment page", "on"},
    {"read_set", "set name", "read only the named sets", "every set"},
    {"read_tag", "tag name", "read only the entities of the named tags", "every tag"},
    {"merge_edges", "", "merge ill-defined edges in volumes", "off"},
    {"surf_check_file", "file", "surface check on, its results to the file", "none"},
    {"catia_fonts", "file", "CATIA font file", "KW_CATIA_FONTS, else the built-in fonts"},
    {"only_use_search_path", "", "look for referenced models in the search path folders only", "off"},
    {"face_colours", "", "faces keep their own colours", "on"},
    {"face_colour", "", "the same as face_colours", "on"},
    {"solid_colours", "", "faces take their solid's colour", "face colours"},
    {"solid_colour", "", "the same as solid_colours", "face colours"},
    {"convert_cntr_form", "", "contours converted", "converted"},
    {"keep_cntr_form", "", "contours kept in their original form", "converted"},
    {"csg_entity", "integer", "CSG entity code (-1: CSG solids only)", "0"},
    {"fea_analysis", "", "read FEA data (shown in the option table)", "off"},
    {"pdegen", "real in (0, 1]", "fix partially degenerate surfaces with this tolerance", "off, -1"},
    {"group_pipes", "", "keep pipe groups", "ungrouped"},
    {"group_pipelines", "", "group pipeline segments", "ungrouped"},
    {"ungroup_pipelines", "", "pipe segments ungrouped", "ungrouped"},
    {"use_axs_txt_name", "", "axis names from text entities", "on"},
    {"use_axs_name", "", "axis names from the axes", "text names"},
    {"pipeline_layer", "", "a pipe's entities take the pipe's layer", "off"},
    {"facet_colour", "", "facet colours on faceted solids", "off"},
    {"no_facet_colour", "", "facet colours off", "off"},
    {"read_pmi", "", "the Text entry of the entity mask on", "on"},
    {"tmz", "", "model pre-processing", "off"},
    {"tmz_dont_subtract", "", "model pre-processing without subtraction", "subtract"},
    {"tmz_absolute", "", "model pre-processing, absolute", "off"},
    {"tmz_noshow", "", "model pre-processing, no-show", "off"},
    {"tmz_repfile", "file", "model pre-processing report file", "none"},
    {"tmz_outfile", "file", "model pre-processing output model", "none"},
    {"noshow", "", "read the no-show space", "off"},
    {"add_refassyname", "", "part models of an assembly are located and opened, not read", "off"},
    {"ascii", "", "text neutral file", "binary"},
    {"binary", "", "binary neutral file", "binary"},
    {"zfa_prep", "[real > 0]", "facet section (rendering data) with this tolerance", "off"},
    {"kvn_prep", "[real > 0]", "the same as zfa_prep", "off"},
    {"KVN_prep", "[real > 0]", "the same as zfa_prep", "off"},
    {"force_units_mm", "", "neutral file in millimetres", "the model's units"},
    {"force_units_inch", "", "neutral file in inches", "the model's units"},
    {"force_units_m", "", "neutral file in metres", "the model's units"},
};
// clang-format on

} // namespace

// Looks a keyword up in this program's table first and in the shared tables after that. The text
// must be spelled as the keyword tables spell it, because the comparison is of whole words and
// minds the case: "kvn_prep" and "KVN_prep" each have a row and each find their own. A word as a
// user may type it, such as a longer form of a prefix keyword, is not reduced to its row here. The
// keyword must not be null, since strcmp reads it. A row found in this table lives as long as the
// program, so the caller keeps the pointer freely and never frees it.
const Keyword_Help* keyword_help(const char* keyword)
{
    // The loop variable has to be a reference: its address is the address of the table row,
    // whereas the address of a copy would be dead once the function returns. The first equal row
    // ends the search, so a second row for the same keyword would never be returned. Rows that
    // begin alike do not disturb each other: a search for "face_colour" passes over
    // "face_colours", which stands before it, because strcmp also compares the ends of the two
    // texts. The order of the rows therefore makes no difference to the lookup as long as keywords
    // are not repeated.
    for (const Keyword_Help& h : help)
        if (std::strcmp(h.keyword, keyword) == 0) return &h;
    // Reached only when no row above is equal, so a row in this table hides a shared row of the
    // same keyword. "KVN_PREP", for example, has no row here in that spelling, and the answer is
    // whatever the shared tables give. Their null for an unknown keyword is passed on unchanged,
    // so a caller must test the result before it reads the texts.
    return shared_keyword_help(keyword);
}
