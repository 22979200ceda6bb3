/*
 * Turns the records of a part into lines of text and back, one record a line: a word, then
 * key=value fields parted by single blanks. One table of record kinds drives both directions, so
 * format_record and parse_record follow the same keys, types and counts. A record holds its values
 * by position, in the table's field order, though a line being read may give its fields in any
 * order. Optional fields at their default are left out of the line and come back as that default.
 * Only the form is checked here; whether an id names a fitting object is left to the code that
 * takes the records.
 */
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/nx_uf_sket.h"

#include "platform/nx/core/view_display.h"
#include "platform/nx/nx_tokens.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/nx_uf_notes.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nx::qprt {
namespace {

using F = Field_Type;

// The view display record: the view, then one field per member of the settings.
std::vector<Field> view_display_fields()
{
    // The view takes position 0, so the settings start one later: member 0 of the settings list is
    // values[1] of the record, member 1 is values[2], and so on. Code that fills or reads a
    // view_display record by position has to allow for that shift.
    std::vector<Field> fields = {{"of", F::reference}};
    // Key, type and optional flag all come from the settings list, and its order becomes the order
    // of the record's values. A member with a real is written as a real, any other as an integer.
    // A member added to the list gets its field here without a change, but lines written before it
    // was added read only if the member is optional.
    for (const View_Display_Member& m : view_display_members())
        fields.push_back({m.key, m.real != nullptr ? F::real : F::integer, 1, m.optional});
    // This runs while the table of kinds below is being built, in the static initialisation of
    // this source, so view_display_members has to be callable before main starts.
    return fields;
}

// A label's record; a GD&T symbol's adds its leader type and frame corner.
std::vector<Field> label_fields(bool gdt_symbol)
{
    // The fields a label and a GD&T symbol share, at positions 0 (id) to 14 (above) in both
    // records, so code can fill this common part the same way for either kind. A field put in the
    // middle would move those after it, and the code that indexes the values would have to move
    // with it.
    std::vector<Field> fields = {{"id", F::integer},
                                 {"drawing", F::reference, 1, true},
                                 {"matrix", F::reals, 9},
                                 {"plane", F::reals, 3},
                                 {"rows", F::text},
                                 {"origin", F::reals, 3},
                                 {"attach", F::integer},
                                 {"object", F::reference, 1, true},
                                 {"view", F::reference, 1, true},
                                 {"assoc_type", F::integer, 1, true},
                                 {"assoc_modifier", F::integer, 1, true},
                                 {"object2", F::reference, 1, true},
                                 {"position", F::reals, 2},
                                 {"model", F::reals, 3},
                                 {"above", F::integer, 1, true}};
    // The two extra fields go at the end, leader at position 15 and corner at 16, which leaves the
    // shared positions as they are. Both are optional, so a zero in either is not written.
    if (gdt_symbol) {
        fields.push_back({"leader", F::integer, 1, true});
        fields.push_back({"corner", F::integer, 1, true});
    }
    return fields;
}

// Each entry gives the kind, the word that starts its line, and its fields as key, type, count and
// optional flag; a field without the last two holds one value and is required. Field order is the
// order of values in a record, so a new field belongs at the end unless the code using the
// positions changes too. Make it optional as well, or parse_record refuses lines written without
// it. With any_count a list may have any length, none included; a number as count is the exact
// length. A one-number optional list, as note_text's angle, can tell a missing value from 0.
const std::vector<Record_Kind> kinds = {
    {Kind::header, "QPRT", {{"version", F::integer}}},
    {Kind::part,
     "part",
     {{"file_id", F::text},
      {"units", F::integer},
      {"tolerance", F::real},
      {"modified", F::integer},
      {"next_id", F::integer},
      {"objects", F::integer}}},
    {Kind::attribute,
     "attribute",
     {{"of", F::reference},
      {"title", F::text},
      {"type", F::integer},
      {"index", F::integer},
      {"value", F::value},
      {"locked", F::integer, 1, true}}},
    {Kind::point, "point", {{"id", F::integer}, {"at", F::reals, 3}}},
    {Kind::display,
     "display",
     {{"of", F::reference},
      {"layer", F::integer},
      {"color", F::integer},
      {"blank", F::integer},
      {"font", F::integer},
      {"width", F::integer},
      {"translucency", F::integer, 1, true}}},
    {Kind::name, "name", {{"of", F::reference}, {"text", F::text}}},
    {Kind::line, "line", {{"id", F::integer}, {"start", F::reals, 3}, {"end", F::reals, 3}}},
    {Kind::matrix, "matrix", {{"id", F::integer}, {"values", F::reals, 9}}},
    {Kind::csys, "csys", {{"id", F::integer}, {"origin", F::reals, 3}, {"matrix", F::reference}}},
    {Kind::daxis, "daxis", {{"id", F::integer}, {"from", F::reals, 3}, {"to", F::reals, 3}}},
    {Kind::settings,
     "settings",
     {{"display", F::integers, NX_DISP_SYSTEM_PARAMETER_COUNT},
      {"gdt_standard", F::integer},
      {"gdt_edge_selection", F::integer},
      {"work_layer", F::integer},
      {"color", F::integer},
      {"font", F::integer},
      {"width", F::integer}}},
    {Kind::layer, "layer", {{"number", F::integer}, {"status", F::integer}}},
    {Kind::create_width,
     "create_width",
     {{"type", F::integer}, {"subtype", F::integer}, {"width", F::integer}}},
    {Kind::color, "color", {{"number", F::integer}, {"name", F::text}, {"rgb", F::reals, 3}}},
    {Kind::view,
     "view",
     {{"matrix", F::reals, 9},
      {"centre", F::reals, 3},
      {"size", F::real},
      {"display", F::integers, NX_VIEW_DISPLAY_VALUE_COUNT},
      {"clipping", F::integers, any_count, true},
      {"clip_distances", F::reals, any_count, true},
      {"xy_clip", F::reals, any_count, true},
      {"projection", F::integer, 1, true},
      {"eye_distance", F::reals, any_count, true}}},
    {Kind::drafting,
     "drafting",
     {{"integers", F::integers, NX_DRF_INTEGER_PREFERENCES},
      {"reals", F::reals, NX_DRF_REAL_PREFERENCES},
      {"radius", F::text},
      {"diameter", F::text},
      {"text_integers", F::integers, NX_TEXT_PARAMETER_INTEGERS},
      {"text_reals", F::reals, NX_TEXT_PARAMETER_REALS}}},
    {Kind::wcs, "wcs", {{"csys", F::reference}}},
    {Kind::feature,
     "feature",
     {{"id", F::integer},
      {"kind", F::text},
      {"inputs", F::integers, any_count},
      {"parameters", F::reals, any_count},
      {"objects", F::integers, any_count},
      {"body", F::reference},
      {"suppressed", F::integer, 1, true},
      {"link", F::text, 1, true},
      {"link_broken", F::integer, 1, true},
      {"master", F::reference, 1, true},
      {"boolean", F::integer, 1, true},
      {"plane", F::reference, 1, true}}},
    {Kind::facet_model,
     "facet_model",
     {{"id", F::integer},
      {"finished", F::integer},
      {"solid", F::reference, 1, true},
      {"faces", F::integer, 1, true},
      {"face_tags", F::integers, any_count, true}}},
    {Kind::facet,
     "facet",
     {{"of", F::reference},
      {"vertices", F::reals, any_count},
      {"normals", F::reals, any_count},
      {"adjacencies", F::integers, any_count},
      {"face", F::integer, 1, true}}},
    {Kind::group, "group", {{"id", F::integer}, {"members", F::integers, any_count}}},
    {Kind::expression,
     "expression",
     {{"id", F::integer},
      {"text", F::text},
      {"value", F::real},
      {"group", F::text, 1, true},
      {"type", F::text, 1, true}}},
    {Kind::font_table, "font_table", {{"id", F::integer}}},
    {Kind::font, "font", {{"of", F::reference}, {"name", F::text}}},
    {Kind::note, "note", {{"id", F::integer}}},
    {Kind::refset,
     "refset",
     {{"id", F::integer},
      {"origin", F::reals, 3},
      {"matrix", F::reals, 9},
      {"members", F::integers, any_count},
      {"subtype", F::integer, 1, true}}},
    {Kind::layer_category,
     "layer_category",
     {{"id", F::integer},
      {"name", F::text},
      {"description", F::text},
      {"layers", F::integers, any_count}}},
    {Kind::note_text,
     "note_text",
     {{"of", F::reference},
      {"type", F::integer},
      {"font", F::integer},
      {"origin", F::reals, 3},
      {"size", F::real},
      {"height", F::real},
      {"gap", F::real},
      {"line_spacing", F::real},
      {"lines", F::text},
      {"angle", F::reals, 1, true},
      {"aspect", F::reals, 1, true},
      {"text_mode", F::integer, 1, true}}},
    // Curves, surfaces and sheets: as their calls took them; a sheet's body as transmit text.
    {Kind::arc,
     "arc",
     {{"id", F::integer},
      {"matrix", F::reference},
      {"angles", F::reals, 2},
      {"centre", F::reals, 3},
      {"radius", F::real}}},
    {Kind::conic,
     "conic",
     {{"id", F::integer},
      {"type", F::integer},
      {"matrix", F::reference},
      {"rotation", F::real},
      {"range", F::reals, 2},
      {"centre", F::reals, 3},
      {"sizes", F::reals, 2}}},
    {Kind::spline,
     "spline",
     {{"id", F::integer},
      {"order", F::integer},
      {"range", F::reals, 2},
      {"knots", F::reals, any_count},
      {"poles", F::reals, any_count}}},
    {Kind::bsurf,
     "bsurf",
     {{"id", F::integer},
      {"counts", F::integers, 2},
      {"orders", F::integers, 2},
      {"knots_u", F::reals, any_count},
      {"knots_v", F::reals, any_count},
      {"poles", F::reals, any_count}}},
    {Kind::plane, "plane", {{"id", F::integer}, {"origin", F::reals, 3}, {"normal", F::reals, 3}}},
    {Kind::sheet, "sheet", {{"id", F::integer}, {"body", F::text}}},
    {Kind::solid, "solid", {{"id", F::integer}, {"body", F::text}}},
    {Kind::face,
     "face",
     {{"id", F::integer},
      {"body", F::reference},
      {"label", F::integer},
      {"consumed", F::integer, 1, true}}},
    {Kind::edge,
     "edge",
     {{"id", F::integer},
      {"body", F::reference},
      {"label", F::integer},
      {"consumed", F::integer, 1, true}}},
    {Kind::density, "density", {{"of", F::reference}, {"value", F::real}, {"units", F::integer}}},
    // Assemblies: components, explosions, promotions.
    {Kind::component,
     "component",
     {{"id", F::integer},
      {"file", F::text},
      {"refset", F::text},
      {"instance", F::text},
      {"origin", F::reals, 3},
      {"matrix", F::reals, 9},
      {"layer", F::integer},
      {"color", F::integer},
      {"blank", F::integer},
      {"layer_option", F::integer, 1, true}}},
    {Kind::explosion, "explosion", {{"id", F::integer}}},
    {Kind::explosion_view, "explosion_view", {{"of", F::reference}, {"explosion", F::reference}}},
    {Kind::explosion_position,
     "explosion_position",
     {{"of", F::reference}, {"path", F::integers, any_count}, {"e", F::reals, 16}}},
    {Kind::promotion,
     "promotion",
     {{"of", F::reference}, {"component", F::reference}, {"body", F::integer}}},
    // Model views, layouts, view dependence, feature parents.
    {Kind::modelview,
     "modelview",
     {{"id", F::integer},
      {"type", F::integer},
      {"matrix", F::reals, 9},
      {"layers", F::integers, any_count},
      {"centre", F::reals, any_count, true},
      {"size", F::reals, any_count, true},
      {"display", F::integers, any_count, true},
      {"clipping", F::integers, any_count, true},
      {"clip_distances", F::reals, any_count, true},
      {"xy_clip", F::reals, any_count, true},
      {"projection", F::integer, 1, true},
      {"eye_distance", F::reals, any_count, true}}},
    {Kind::layout,
     "layout",
     {{"id", F::integer},
      {"views", F::integers, any_count},
      {"work", F::reference},
      {"current", F::integer, 1, true}}},
    {Kind::view_dependent, "view_dependent", {{"of", F::reference}, {"view", F::reference}}},
    {Kind::view_erased, "view_erased", {{"of", F::reference}, {"view", F::reference}}},
    {Kind::view_edit,
     "view_edit",
     {{"of", F::reference},
      {"view", F::reference},
      {"range", F::reals, 2},
      {"color", F::integer},
      {"font", F::integer},
      {"width", F::integer}}},
    {Kind::sketch,
     "sketch",
     {{"id", F::integer},
      {"matrix", F::reals, 9},
      {"preferences", F::reals, NX_SKET_PREFERENCES},
      {"members", F::integers, any_count},
      {"feature", F::reference},
      {"evaluated", F::integer, 1, true}}},
    {Kind::sketch_constraint,
     "sketch_constraint",
     {{"id", F::integer},
      {"sketch", F::reference},
      {"type", F::integer},
      {"objects", F::integers, any_count},
      {"vertex", F::integers, any_count},
      {"vertex_index", F::integers, any_count},
      {"help", F::integers, any_count},
      {"help_points", F::reals, any_count},
      {"help_params", F::reals, any_count}}},
    {Kind::sketch_dimension,
     "sketch_dimension",
     {{"id", F::integer},
      {"sketch", F::reference},
      {"type", F::integer},
      {"objects", F::integers, any_count},
      {"assoc", F::integers, any_count},
      {"modifiers", F::integers, any_count},
      {"origin", F::reals, 3},
      {"expression", F::reference}}},
    {Kind::sketch_subtype, "sketch_subtype", {{"of", F::reference}, {"subtype", F::integer}}},
    {Kind::feature_order, "feature_order", {{"features", F::integers, any_count}}},
    {Kind::object_preferences,
     "object_preferences",
     {{"of", F::reference},
      {"integers", F::integers, NX_DRF_INTEGER_PREFERENCES},
      {"reals", F::reals, NX_DRF_REAL_PREFERENCES},
      {"radius", F::text},
      {"diameter", F::text},
      {"text_integers", F::integers, NX_TEXT_PARAMETER_INTEGERS, true},
      {"text_reals", F::reals, NX_TEXT_PARAMETER_REALS, true}}},
    {Kind::feature_parent,
     "feature_parent",
     {{"of", F::reference}, {"parent", F::reference}, {"text", F::text}}},
    {Kind::feature_model,
     "feature_model",
     {{"of", F::reference},
      {"kind", F::text},
      {"sign", F::integer},
      {"texts", F::text},
      {"parents", F::integers, any_count},
      {"expressions", F::integers, any_count},
      {"faces", F::integers, any_count},
      {"edges", F::integers, any_count},
      {"trim_faces", F::integers, any_count, true},
      {"trim_option", F::integer, 1, true},
      {"targets", F::integers, any_count, true},
      {"made_parents", F::integers, any_count, true}}},
    // Drawings and the display settings of views.
    {Kind::drawing, "drawing", {{"id", F::integer}, {"layers", F::integers, any_count}}},
    {Kind::view_display, "view_display", view_display_fields()},
    {Kind::drawing_sheet,
     "drawing_sheet",
     {{"of", F::reference},
      {"size_state", F::integer},
      {"code", F::integer},
      {"size", F::reals, 2},
      {"scale", F::real},
      {"units", F::integer},
      {"projection", F::integer}}},
    {Kind::member_view,
     "member_view",
     {{"of", F::reference},
      {"drawing", F::reference},
      {"view", F::reference, 1, true},
      {"order", F::integer},
      {"reference", F::reals, 2},
      {"scale", F::real},
      {"bounded", F::integer, 1, true},
      {"rect", F::reals, 4},
      {"angle", F::real},
      {"perspective", F::integer, 1, true}}},
    {Kind::section_view,
     "section_view",
     {{"of", F::reference},
      {"parent", F::reference},
      {"step", F::reals, 3},
      {"arrow", F::reals, 3},
      {"point", F::reals, 2},
      {"background", F::integer},
      {"crosshatch", F::integer}}},
    // Datum planes, trace lines and PMI objects without data.
    {Kind::dplane,
     "dplane",
     {{"id", F::integer}, {"origin", F::reals, 3}, {"normal", F::reals, 3}, {"size", F::real}}},
    {Kind::traceline, "traceline", {{"id", F::integer}, {"shape", F::reference}}},
    {Kind::pmi_object,
     "pmi_object",
     {{"id", F::integer}, {"type", F::integer}, {"subtype", F::integer}}},
    // What part occurrences hold of their own, by instance path.
    {Kind::occurrence,
     "occurrence",
     {{"path", F::integers, any_count}, {"color", F::integer}, {"blank", F::integer}}},
    {Kind::occurrence_attribute,
     "occurrence_attribute",
     {{"path", F::integers, any_count},
      {"title", F::text},
      {"type", F::integer},
      {"index", F::integer},
      {"value", F::value},
      {"locked", F::integer, 1, true}}},
    // What object occurrences hold of their own.
    {Kind::object_occurrence,
     "object_occurrence",
     {{"path", F::integers, any_count}, {"object", F::text}, {"blank", F::integer}}},
    {Kind::object_occurrence_view,
     "object_occurrence_view",
     {{"path", F::integers, any_count},
      {"object", F::text},
      {"view", F::reference},
      {"range", F::reals, 2},
      {"color", F::integer},
      {"font", F::integer},
      {"width", F::integer},
      {"erased", F::integer}}},
    {Kind::group_occurrence,
     "group_occurrence",
     {{"of", F::reference}, {"path", F::integers, any_count}, {"object", F::text}}},
    // Drawing patterns.
    {Kind::pattern,
     "pattern",
     {{"id", F::integer},
      {"file", F::text},
      {"mode", F::integer},
      {"parameters", F::reals, NX_PATTERN_PARAMETER_COUNT},
      {"display", F::integers, NX_PATTERN_DISPLAY_VALUES},
      {"drawing", F::reference, 1, true}}},
    // Arrangements of an assembly part.
    {Kind::arrangement,
     "arrangement",
     {{"id", F::integer},
      {"components", F::integers, any_count},
      {"placements", F::reals, any_count},
      {"active", F::integer, 1, true}}},
    // Cameras, lightweight sections and views kept in step.
    {Kind::camera,
     "camera",
     {{"id", F::integer}, {"view", F::reference, 1, true}, {"values", F::reals, 26}}},
    {Kind::lwsection,
     "lwsection",
     {{"id", F::integer},
      {"view", F::reference, 1, true},
      {"origin", F::reals, 3},
      {"normal", F::reals, 3},
      {"bodies", F::integers, any_count}}},
    {Kind::view_sync, "view_sync", {{"of", F::reference}}},
    {Kind::sxline,
     "sxline",
     {{"id", F::integer},
      {"kind", F::integer},
      {"arrow", F::reals, 3},
      {"parent", F::reference, 1, true},
      {"views", F::integers, any_count},
      {"display", F::reals, 2},
      {"style", F::integer}}},
    {Kind::sxsegment,
     "sxsegment",
     {{"id", F::integer}, {"of", F::reference}, {"type", F::integer}, {"curve", F::reference}}},
    {Kind::kanji_object,
     "kanji_object",
     {{"id", F::integer},
      {"data", F::integers, any_count},
      {"density", F::integer},
      {"values", F::reals, 8}}},
    {Kind::id_symbol,
     "id_symbol",
     {{"id", F::integer},
      {"type", F::integer},
      {"origin", F::reals, 3},
      {"size", F::real},
      {"lines", F::reals, any_count},
      {"arcs", F::reals, any_count},
      {"matrix", F::reals, 9},
      {"plane", F::reals, 3}}},
    {Kind::ud_symbol,
     "ud_symbol",
     {{"id", F::integer},
      {"anchor", F::reals, 3},
      {"angle", F::real},
      {"length", F::real},
      {"height", F::real},
      {"entries", F::integer},
      {"matrix", F::reals, 9},
      {"plane", F::reals, 3}}},
    {Kind::ud_symbol_entry,
     "ud_symbol_entry",
     {{"of", F::reference},
      {"anchor", F::integer},
      {"count", F::integer},
      {"points", F::integers, any_count}}},
    {Kind::smart_instance,
     "smart_instance",
     {{"id", F::integer},
      {"subtype", F::integer},
      {"origin", F::reals, 3},
      {"matrix", F::reals, 9},
      {"display_instance", F::integer},
      {"lines", F::integer},
      {"definition", F::integer}}},
    {Kind::smart_line, "smart_line", {{"of", F::reference}, {"text", F::text}}},
    {Kind::product_definition,
     "product_definition",
     {{"of", F::reference},
      {"record", F::integer},
      {"type", F::integer},
      {"group", F::text},
      {"name", F::text},
      {"symbol", F::text},
      {"texts", F::integer},
      {"references", F::integers, any_count},
      {"attributes", F::integer}}},
    {Kind::pd_text, "pd_text", {{"of", F::reference}, {"title", F::text}, {"strings", F::integer}}},
    {Kind::pd_attribute,
     "pd_attribute",
     {{"of", F::reference},
      {"type", F::integer},
      {"type_name", F::text},
      {"name", F::text},
      {"values", F::integer},
      {"value_dats", F::integer}}},
    {Kind::pd_value,
     "pd_value",
     {{"of", F::reference},
      {"type", F::integer},
      {"title", F::text},
      {"integer", F::integer},
      {"number", F::real},
      {"text", F::text}}},
    {Kind::pd_value_data,
     "pd_value_data",
     {{"of", F::reference}, {"title", F::text}, {"strings", F::integer}}},
    {Kind::pd_string, "pd_string", {{"of", F::reference}, {"text", F::text}}},
    {Kind::lwsection_symbol,
     "lwsection_symbol",
     {{"of", F::reference},
      {"clip", F::integer},
      {"displayed", F::integer},
      {"text", F::text},
      {"size", F::real},
      {"font", F::integer},
      {"arrow_length", F::real},
      {"direction", F::integer},
      {"two_arrows", F::integer},
      {"listing", F::integer}}},
    {Kind::lwsection_shape,
     "lwsection_shape",
     {{"of", F::reference},
      {"type", F::integer},
      {"clip", F::integer},
      {"cap", F::integer},
      {"cap_colour", F::reals, 3},
      {"thickness", F::reals, 3},
      {"origins", F::reals, 6},
      {"normals", F::reals, 6}}},
    {Kind::pmi,
     "pmi",
     {{"id", F::integer},
      {"kind", F::integer},
      {"instances", F::integers, any_count},
      {"objects", F::integers, any_count},
      {"label", F::text},
      {"number", F::integer, 1, true}}},
    {Kind::pmi_numbering, "pmi_numbering", {{"next", F::integer}}},
    {Kind::instance_class, "instance_class", {{"of", F::reference}, {"class", F::text}}},
    {Kind::pmi_region, "pmi_region", {{"of", F::reference}, {"type", F::integer}}},
    {Kind::surface_finish,
     "surface_finish",
     {{"of", F::reference}, {"angle", F::real}, {"standard", F::integer}}},
    {Kind::pmi_occurrence,
     "pmi_occurrence",
     {{"of", F::reference},
      {"place", F::integer},
      {"path", F::integers, any_count},
      {"object", F::text}}},
    {Kind::assoc_origin,
     "assoc_origin",
     {{"of", F::reference},
      {"type", F::integer},
      {"alignment", F::integer},
      {"annotation", F::reference, 1, true},
      {"origin", F::reals, 3}}},
    {Kind::association,
     "association",
     {{"of", F::reference},
      {"object1", F::reference, 1, true},
      {"object2", F::reference, 1, true},
      {"view", F::reference, 1, true},
      {"point_type", F::integer},
      {"point", F::reals, 3, true}}},
    {Kind::point_parents,
     "point_parents",
     {{"of", F::reference}, {"parents", F::integers, any_count}}},
    {Kind::builder_bag,
     "builder_bag",
     {{"of", F::reference},
      {"kind", F::integer},
      {"colour", F::reals, 3},
      {"text_size", F::real},
      {"id_symbol_size", F::real},
      {"draw_x", F::integer},
      {"leaders", F::integer},
      {"lines", F::reals, any_count},
      {"index", F::integer, 1, true}}},
    {Kind::bag_leader,
     "bag_leader",
     {{"of", F::reference},
      {"arrow", F::reals, 3},
      {"object", F::reference, 1, true},
      {"view", F::reference, 1, true},
      {"stub_size", F::real},
      {"arrowhead", F::integer},
      {"stub_side", F::integer},
      {"terminator", F::integer},
      {"jog_array", F::integer},
      {"jogs", F::reals, any_count}}},
    {Kind::bag_note,
     "bag_note",
     {{"of", F::reference},
      {"number", F::real},
      {"places", F::integer},
      {"tracking", F::reals, 3},
      {"toggles", F::integers, NX_COORDINATE_ELEMENTS}}},
    {Kind::bag_affix,
     "bag_affix",
     {{"of", F::reference}, {"element", F::integer}, {"prefix", F::text}, {"suffix", F::text}}},
    {Kind::bag_finish,
     "bag_finish",
     {{"of", F::reference},
      {"tolerance", F::real},
      {"lower_tolerance", F::real},
      {"finish", F::integer},
      {"e", F::text},
      {"tolerance_type", F::integer},
      {"precision", F::integer}}},
    {Kind::annotation_views,
     "annotation_views",
     {{"of", F::reference}, {"views", F::integers, any_count}}},
    {Kind::annotation_pick_points,
     "annotation_pick_points",
     {{"of", F::reference}, {"points", F::reals, any_count}}},
    {Kind::label_leaders, "label_leaders", {{"of", F::reference}, {"leaders", F::integer}}},
    {Kind::label_leader,
     "label_leader",
     {{"of", F::reference},
      {"attach", F::integer},
      {"objects", F::integers, any_count},
      {"segments", F::reals, any_count}}},
    {Kind::leader_symbol,
     "leader_symbol",
     {{"of", F::reference},
      {"type", F::integer},
      {"filled", F::integer},
      {"position", F::reals, 3},
      {"angle", F::real},
      {"size", F::real}}},
    {Kind::weld_symbol, "weld_symbol", {{"of", F::reference}}},
    {Kind::centerline_3d,
     "centerline_3d",
     {{"of", F::reference}, {"start", F::reals, 3}, {"end", F::reals, 3}, {"colour", F::reals, 3}}},
    {Kind::region_data,
     "region_data",
     {{"of", F::reference},
      {"boundary", F::integers, any_count},
      {"hatch", F::integers, any_count},
      {"associated", F::integers, any_count},
      {"plane", F::reals, any_count},
      {"point", F::reals, any_count}}},
    {Kind::dimension_texts,
     "dimension_texts",
     {{"of", F::reference}, {"frames", F::integer}, {"texts", F::integer}}},
    {Kind::dimension_text,
     "dimension_text",
     {{"of", F::reference}, {"type", F::integer}, {"origin", F::reals, 3}, {"lines", F::text}}},
    {Kind::pmi_dimension,
     "pmi_dimension",
     {{"of", F::reference},
      {"class", F::integer},
      {"reference", F::integer},
      {"tolerance_type", F::integer},
      {"method", F::integer},
      {"hole_style", F::integer},
      {"objects", F::integers, any_count},
      {"features", F::integers, any_count},
      {"parameters", F::integers, any_count}}},
    {Kind::callout_parameter,
     "callout_parameter",
     {{"of", F::reference},
      {"type", F::integer},
      {"display", F::integer},
      {"prefixes", F::integer},
      {"prefix_texts", F::text},
      {"value", F::text},
      {"suffixes", F::integer},
      {"suffix_texts", F::text},
      {"tolerance", F::real}}},
    {Kind::hole_package,
     "hole_package",
     {{"of", F::reference},
      {"type", F::integer},
      {"depth_limit", F::integer},
      {"threaded_hole_depth", F::reference, 1, true},
      {"thread_depth", F::reference, 1, true},
      {"drill_size_hole_depth", F::reference, 1, true},
      {"thread_size", F::text}}},
    {Kind::tabular_note,
     "tabular_note",
     {{"id", F::integer},
      {"header_rows", F::integer},
      {"rows", F::integer},
      {"columns", F::integer},
      {"sections", F::integer},
      {"builder", F::reals, 5},
      {"font", F::integer},
      {"alignment", F::integer}}},
    {Kind::tabular_section,
     "tabular_section",
     {{"id", F::integer},
      {"note", F::reference},
      {"first_row", F::integer},
      {"rows", F::integer},
      {"matrix", F::reals, 9},
      {"origin", F::reals, 3},
      {"border", F::integers, 3},
      {"max_height", F::real}}},
    {Kind::tabular_row,
     "tabular_row",
     {{"of", F::reference}, {"height", F::real}, {"cfw", F::integers, 3}}},
    {Kind::tabular_column, "tabular_column", {{"of", F::reference}, {"width", F::real}}},
    {Kind::tabular_cell,
     "tabular_cell",
     {{"of", F::reference},
      {"text", F::text},
      {"evaluated", F::text},
      {"just", F::integers, 2},
      {"angle", F::real},
      {"cfw", F::integers, 3},
      {"height", F::real},
      {"font", F::integer},
      {"aspect", F::real}}},
    {Kind::tabular_merge,
     "tabular_merge",
     {{"of", F::reference},
      {"row", F::integer},
      {"column", F::integer},
      {"end_row", F::integer},
      {"end_column", F::integer}}},
    {Kind::sweep_path,
     "sweep_path",
     {{"of", F::reference},
      {"form", F::integer},
      {"guide", F::integers, any_count},
      {"guide_dirs", F::integers, any_count},
      {"section", F::integers, any_count},
      {"section_dirs", F::integers, any_count},
      {"spine", F::integers, any_count},
      {"spine_dirs", F::integers, any_count},
      {"orientation", F::integers, 3},
      {"orientation_values", F::reals, 3},
      {"scaling", F::integers, 3},
      {"scaling_values", F::reals, 3},
      {"settings", F::integers, 3},
      {"tolerances", F::reals, 3}}},
    // What blends, face blends and chamfers answer a history reader; smart containers.
    {Kind::form_data,
     "form_data",
     {{"of", F::reference},
      {"flag", F::integer},
      {"options", F::integers, NX_EDGE_BLEND_OPTION_COUNT},
      {"tolerance", F::real},
      {"radius", F::text},
      {"subtype", F::integer},
      {"offset1", F::text},
      {"offset2", F::text},
      {"angle", F::text}}},
    {Kind::blend_edge,
     "blend_edge",
     {{"of", F::reference},
      {"edge", F::reference},
      {"cliff", F::reference, 1, true},
      {"first", F::text},
      {"second", F::text}}},
    {Kind::blend_point,
     "blend_point",
     {{"of", F::reference}, {"edge", F::integer}, {"radius", F::text}, {"parameter", F::real}}},
    {Kind::smart_container,
     "smart_container",
     {{"id", F::integer},
      {"subtype", F::integer},
      {"rules", F::integer},
      {"members", F::integers, any_count}}},
    // What scales and instance sets as data answer a history reader.
    {Kind::transform_data,
     "transform_data",
     {{"of", F::reference},
      {"type", F::integer},
      {"point", F::reference, 1, true},
      {"direction", F::reference, 1, true},
      {"csys", F::reference, 1, true},
      {"absent", F::integer},
      {"first", F::text},
      {"second", F::text},
      {"third", F::text},
      {"fourth", F::text}}},
    // What hollows and subdivided faces answer a history reader beyond their creators' data.
    {Kind::hollow_data,
     "hollow_data",
     {{"of", F::reference}, {"tolerance", F::real}, {"boundary", F::integers, any_count}}},
    {Kind::hollow_offset,
     "hollow_offset",
     {{"of", F::reference}, {"face", F::reference}, {"thickness", F::text}}},
    {Kind::subdiv_data,
     "subdiv_data",
     {{"of", F::reference},
      {"face", F::reference},
      {"curves", F::integers, any_count},
      {"projection_type", F::integer},
      {"projection", F::reals, 3}}},
    // What a placed feature as data answers a history reader.
    {Kind::placed_parms,
     "placed_parms",
     {{"of", F::reference},
      {"through", F::integer},
      {"given", F::integers, any_count},
      {"texts", F::text}}},
    // Direction objects, sections with their rules and output objects, and what an extrude
    // feature as data answers a history reader.
    {Kind::direction, "direction", {{"id", F::integer}, {"vector", F::reals, 3}}},
    {Kind::section,
     "section",
     {{"id", F::integer},
      {"starting", F::reference, 1, true},
      {"point", F::reals, 3},
      {"direction", F::reals, 3}}},
    {Kind::section_rule,
     "section_rule",
     {{"of", F::reference},
      {"chaining", F::real},
      {"distance", F::real},
      {"start_connector", F::reference, 1, true},
      {"end_connector", F::reference, 1, true},
      {"help", F::reals, 3},
      {"intersections", F::reals, 6}}},
    {Kind::section_input,
     "section_input",
     {{"of", F::reference},
      {"depth", F::integer},
      {"type", F::integer},
      {"list1", F::integers, any_count, true},
      {"list2", F::integers, any_count, true},
      {"tags", F::integers, any_count, true},
      {"flags", F::integers, any_count, true},
      {"reals", F::reals, any_count, true}}},
    {Kind::section_output,
     "section_output",
     {{"of", F::reference},
      {"object", F::reference},
      {"start_connected", F::reference, 1, true},
      {"start", F::reals, 3},
      {"end_connected", F::reference, 1, true},
      {"end", F::reals, 3}}},
    {Kind::extrude_data,
     "extrude_data",
     {{"of", F::reference},
      {"section", F::reference, 1, true},
      {"direction", F::reference, 1, true},
      {"limits", F::integers, 2},
      {"taper_type", F::integer, 1, true},
      {"offset", F::integer, 1, true},
      {"absent", F::integer, 1, true},
      {"start", F::text},
      {"end", F::text},
      {"start_offset", F::text},
      {"end_offset", F::text},
      {"taper", F::text},
      {"faces", F::integers, any_count, true}}},
    // What an SWP104 sweep as data answers a history reader.
    {Kind::sweep_data,
     "sweep_data",
     {{"of", F::reference},
      {"kind", F::integer},
      {"profile", F::integers, any_count},
      {"guides", F::integers, any_count},
      {"absent", F::integer},
      {"taper", F::text},
      {"limit1", F::text},
      {"limit2", F::text},
      {"offset1", F::text},
      {"offset2", F::text},
      {"trimmed", F::integer, 1, true},
      {"trim_objects", F::integers, any_count, true},
      {"trim_option", F::integer, 1, true},
      {"region_point", F::reals, 3},
      {"region", F::integer},
      {"solid", F::integer},
      {"point", F::reals, 3},
      {"direction", F::reals, 3}}},
    // Drafting objects made from loose pieces, their texts, a dimension's inspection display.
    {Kind::assorted_parts,
     "assorted_parts",
     {{"id", F::integer},
      {"type", F::integer},
      {"drawing", F::reference, 1, true},
      {"matrix", F::reals, 9},
      {"origin", F::reals, 3},
      {"arc_flags", F::integers, any_count},
      {"arcs", F::reals, any_count},
      {"arrow_types", F::integers, any_count},
      {"arrows", F::reals, any_count},
      {"segments", F::integers, any_count},
      {"lines", F::reals, any_count},
      {"text_flags", F::integers, any_count},
      {"texts", F::reals, any_count}}},
    {Kind::assorted_string, "assorted_string", {{"of", F::reference}, {"text", F::text}}},
    {Kind::dim_inspection, "dim_inspection", {{"of", F::reference}, {"type", F::integer}}},
    // Associative dimensions and ordinates.
    {Kind::dimension,
     "dimension",
     {{"id", F::integer},
      {"subtype", F::integer},
      {"drawing", F::reference, 1, true},
      {"matrix", F::reals, 9},
      {"origin", F::reals, 3},
      {"at", F::reals, 3},
      {"user_text", F::text, 1, true}}},
    {Kind::dim_object,
     "dim_object",
     {{"of", F::reference},
      {"object", F::reference, 1, true},
      {"view", F::reference, 1, true},
      {"type", F::integer},
      {"modifier", F::integer},
      {"object2", F::reference, 1, true},
      {"position", F::reals, 2}}},
    {Kind::dim_text, "dim_text", {{"of", F::reference}, {"text", F::text}}},
    {Kind::dim_appended,
     "dim_appended",
     {{"of", F::reference}, {"location", F::integer}, {"lines", F::text}}},
    // GD&T.
    {Kind::gdt_feature,
     "gdt_feature",
     {{"id", F::integer},
      {"faces", F::integers, any_count},
      {"name", F::text},
      {"description", F::text},
      {"type", F::integer},
      {"option", F::integer},
      {"display", F::integers, any_count},
      {"last_display", F::integers, any_count},
      {"set_counts", F::integers, any_count},
      {"set_faces", F::integers, any_count},
      {"types", F::integers, any_count},
      {"label", F::text, 1, true},
      {"members", F::integers, any_count, true},
      {"multiple_field", F::integer, 1, true}}},
    {Kind::gdt_size,
     "gdt_size",
     {{"of", F::reference},
      {"type", F::integer},
      {"values", F::reals, 3},
      {"fields", F::integers, 6},
      {"display", F::integers, any_count},
      {"last_display", F::integers, any_count}}},
    {Kind::gdt_directed,
     "gdt_directed",
     {{"of", F::reference},
      {"kind", F::integer},
      {"type", F::integer},
      {"values", F::reals, 3},
      {"fields", F::integers, 6},
      {"display", F::integers, any_count},
      {"last_display", F::integers, any_count},
      {"origins", F::integers, any_count}}},
    {Kind::gdt_fcf,
     "gdt_fcf",
     {{"id", F::integer}, {"feature", F::reference}, {"characteristic", F::integer}}},
    {Kind::gdt_frame,
     "gdt_frame",
     {{"of", F::reference},
      {"tolerance", F::integers, 5},
      {"value", F::real},
      {"datums", F::integers, 3},
      {"counts", F::integers, 3},
      {"modifiers", F::integers, any_count},
      {"display", F::integers, any_count},
      {"last_display", F::integers, any_count}}},
    {Kind::gdt_text,
     "gdt_text",
     {{"of", F::reference}, {"location", F::integer}, {"text", F::text}}},
    {Kind::gdt_target,
     "gdt_target",
     {{"id", F::integer},
      {"kind", F::integer},
      {"datum", F::reference},
      {"number", F::integer},
      {"points", F::integers, 2},
      {"location", F::reals, 3},
      {"sizes", F::reals, 2},
      {"fields", F::integers, 4}}},
    {Kind::smart_scalar,
     "smart_scalar",
     {{"id", F::integer}, {"value", F::real}, {"context", F::reference}, {"update", F::integer}}},
    {Kind::smart_point,
     "smart_point",
     {{"id", F::integer},
      {"scalars", F::integers, 3},
      {"at", F::reals, 3},
      {"context", F::reference},
      {"update", F::integer}}},
    {Kind::gdt_instance,
     "gdt_instance",
     {{"id", F::integer},
      {"type", F::integer},
      {"object", F::reference},
      {"view", F::reference, 1, true},
      {"attach", F::reference},
      {"origin", F::reals, 3},
      {"attach_point", F::reals, 3},
      {"wcs_matrix", F::reals, 9},
      {"wcs_origin", F::reals, 3}}},
    {Kind::gdt_drawn,
     "gdt_drawn",
     {{"of", F::reference}, {"curves", F::integers, any_count}, {"texts", F::integers, any_count}}},
    {Kind::note_plane,
     "note_plane",
     {{"of", F::reference},
      {"drawing", F::reference, 1, true},
      {"matrix", F::reals, 9},
      {"origin", F::reals, 3}}},
    {Kind::label, "label", label_fields(false)},
    {Kind::gdt_symbol, "gdt_symbol", label_fields(true)},
    {Kind::crosshatch,
     "crosshatch",
     {{"id", F::integer},
      {"drawing", F::reference, 1, true},
      {"view", F::reference, 1, true},
      {"counts", F::integers, any_count},
      {"curves", F::integers, any_count},
      {"material", F::integer},
      {"color", F::integer},
      {"density", F::integer},
      {"angle", F::real},
      {"distance", F::real},
      {"tolerance", F::real}}},
    {Kind::kanji_note,
     "kanji_note",
     {{"of", F::reference},
      {"codes", F::integers, any_count},
      {"mode", F::integer},
      {"flag", F::integer},
      {"values", F::reals, NX_KANJI_NOTE_VALUES}}},
    {Kind::ordinate_origin,
     "ordinate_origin",
     {{"of", F::reference},
      {"pos_quad", F::integer},
      {"inherit", F::integer},
      {"display", F::integer}}},
    {Kind::ordinate_margin,
     "ordinate_margin",
     {{"id", F::integer},
      {"origin", F::reference},
      {"type", F::integer},
      {"drawing", F::reference, 1, true},
      {"matrix", F::reals, 9},
      {"plane", F::reals, 3},
      {"point", F::reals, 3},
      {"direction", F::reals, 3},
      {"offset", F::reals, 1}}},
    {Kind::ordinate_dim,
     "ordinate_dim",
     {{"of", F::reference},
      {"margin", F::reference},
      {"dogleg", F::reals, 2},
      {"text_origin", F::integer}}},
    // Hidden components and boolean user attributes.
    {Kind::occurrence_hidden,
     "occurrence_hidden",
     {{"path", F::integers, any_count}, {"view", F::reference}}},
    {Kind::boolean_attribute,
     "boolean_attribute",
     {{"of", F::reference}, {"title", F::text}, {"value", F::integer}}},
};

// Writes one value so that parse_value reads the same value back. The type decides which member of
// the value is used, and the field's count is not looked at: the caller supplies lists of the
// length the table states, since parse_value refuses any other.
std::string format_value(const Field& field, const Value& v)
{
    switch (field.type) {
    case F::integer: return std::to_string(v.integer);
    // Items are joined by commas without blanks, because an unquoted value ends at the first
    // blank: 4 and 7 become 4,7. An empty list gives an empty text, so a required list without
    // items is written as the key and '=' alone, which reads back as an empty list if its count is
    // any_count.
    case F::integers: {
        std::string text;
        for (size_t i = 0; i < v.integers.size(); ++i) {
            // The comma goes before each item but the first, so none is left at the end;
            // parse_list would take a trailing comma for one more, empty item and refuse the line.
            if (i) text += ',';
            text += std::to_string(v.integers[i]);
        }
        return text;
    }
    // A single real is kept as the first item of the reals, the place parse_value puts it. A value
    // whose reals were never filled is written as 0 instead of reading past the empty list.
    case F::real: return format_real(v.reals.empty() ? 0.0 : v.reals[0]);
    case F::reals: {
        std::string text;
        for (size_t i = 0; i < v.reals.size(); ++i) {
            if (i) text += ',';
            text += format_real(v.reals[i]);
        }
        return text;
    }
    // Quoting lets a text hold blanks and '=' signs, and an empty text still appears as two
    // quotes, so a required text is never an empty lexeme.
    case F::text: return quote(v.text);
    // A reference uses the integer member, like a plain integer; only the '@' in front tells them
    // apart in the line.
    case F::reference: return reference_text(v.integer);
    // This type is passed through as it stands, with no quoting or number formatting. Whoever
    // fills it must supply one complete lexeme: either a text already quoted or a run without
    // blanks, and not an empty one, as parse_value refuses that.
    case F::value: return v.text;
    }
    // Reached only by a field type that has no case above. A type added to Field_Type needs its
    // case here, in parse_value and in is_default.
    return std::string();
}

// count values joined by ',', each read by parse_one.
template <typename T, typename Parse>
bool parse_list(const std::string& lexeme, int count, std::vector<T>* out, Parse parse_one)
{
    // For a list of any length the count is found first, so that the loop below works the same for
    // both sorts of list. The empty lexeme is handled apart: it means no items, while counting
    // commas would give one empty item and a refusal.
    if (count == any_count) {
        if (lexeme.empty()) return true;
        count = 1;
        // There is one item more than there are commas: 5,6,7 has two commas, so count goes from 1
        // to 3.
        for (char ch : lexeme) count += ch == ',';
    }
    size_t start = 0;
    for (int i = 0; i < count; ++i) {
        // On the last item this finds nothing and gives npos, which is the expected end and not an
        // error; the test two lines down tells the two cases apart.
        const size_t comma = lexeme.find(',', start);
        const bool last = i == count - 1;
        // The last item must have no comma after it and any earlier item must have one, which
        // refuses both too few and too many. With count 3, "1,2" fails at its second item, where
        // no comma follows though a third is due; "1,2,3,4" fails at its third, where a comma
        // still follows.
        if (last != (comma == std::string::npos)) return false;
        T v{};
        // The last item runs to the end of the lexeme, an earlier one up to its comma. An empty
        // item, as in "1,,2", reaches parse_one as an empty text, and both parsers used here
        // refuse that.
        if (!parse_one(lexeme.substr(start, last ? std::string::npos : comma - start), &v))
            return false;
        // Items are appended and out is not cleared first, so the caller hands in an empty list.
        // When a later item fails, the earlier ones stay in out; the false result means its
        // contents are not to be used.
        out->push_back(v);
        // After the last item comma is npos and this wraps round to 0, which does no harm because
        // the loop ends there and start is not used again.
        start = comma + 1;
    }
    return true;
}

// Reads a comma list of exactly count reals, or of any number for any_count. Each item passes
// through parse_real, so a list that was accepted holds finite numbers only.
bool parse_reals(const std::string& lexeme, int count, std::vector<double>* reals)
{
    return parse_list(lexeme, count, reals, parse_real);
}

// The same for integers. Each item passes parse_int, whose range is that of a 32-bit int, so code
// that takes the items from a record can narrow them to a 32-bit int without loss, though they are
// stored as long long.
bool parse_integers(const std::string& lexeme, int count, std::vector<long long>* integers)
{
    return parse_list(lexeme, count, integers, parse_int);
}

// The reverse of format_value: reads the lexeme as the field's type into the matching member of
// the value and leaves the other members alone. It expects a fresh Value, because lists are
// appended to. False means the lexeme has the wrong form; parse_record adds the field's name to
// the error.
bool parse_value(const Field& field, const std::string& lexeme, Value* v)
{
    switch (field.type) {
    case F::integer: return parse_int(lexeme, &v->integer);
    case F::integers: return parse_integers(lexeme, field.count, &v->integers);
    // Read as a list of exactly one, so the number ends up in reals[0], where format_value looks
    // for it, and a lexeme with a comma in it is refused.
    case F::real: return parse_reals(lexeme, 1, &v->reals);
    case F::reals: return parse_reals(lexeme, field.count, &v->reals);
    case F::text: return unquote(lexeme, &v->text);
    // A reference needs the '@' and at least one character after it. "@12" gives 12 and "@0" gives
    // 0, the form for no object; "12", "@" and "@-3" are refused, the last by the test that the id
    // is not negative. Whether an object has that id is not known here.
    case F::reference:
        return lexeme.size() > 1 && lexeme[0] == '@' && parse_int(lexeme.substr(1), &v->integer) &&
               v->integer >= 0;
    // The lexeme is kept raw, with its quotes and escapes if it has them, for the reader of the
    // record to take apart according to the record's other fields.
    case F::value: v->text = lexeme; return !lexeme.empty();
    }
    return false;
}

// The next lexeme from pos: a quoted text (to its closing quote) or a run without blanks.
bool next_lexeme(const std::string& line, size_t* pos, std::string* lexeme)
{
    // The position comes in just after the '=' of a field and goes out just after the lexeme, on
    // the separating blank or at the end of the line. On failure it is left where it was.
    const size_t start = *pos;
    // Only a quote as the first character starts a quoted text. A quote further on in an unquoted
    // run is an ordinary character at this stage.
    if (start < line.size() && line[start] == '"') {
        // The scan starts behind the opening quote and steps over a backslash together with the
        // character after it, so an escaped quote does not end the text. For the six characters
        // "a\"b" it visits positions 1, 2, 4 and 5, stops at the closing quote at 5 and leaves the
        // position at 6.
        size_t i = start + 1;
        while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
        // No closing quote was found. A backslash as the last character makes the step of two go
        // past the end of the line, which is why the test is for greater or equal and not just
        // equal.
        if (i >= line.size()) return false;
        *pos = i + 1;
    } else {
        *pos = line.find(' ', start);
        // An unquoted run ends at the next blank or, for the last field, at the end of the line.
        // The run may be empty, as after the '=' of a list without items; whether that is allowed
        // is for parse_value to decide.
        if (*pos == std::string::npos) *pos = line.size();
    }
    *lexeme = line.substr(start, *pos - start);
    // The lexeme still has its quotes and escapes here; unquote takes them off for a text field.
    return true;
}

} // namespace

// Gives out the table itself, not a copy. A record's kind points into it, and those pointers stay
// good because the table is const and lasts as long as the program.
const std::vector<Record_Kind>& record_kinds()
{
    return kinds;
}

// Finds a kind's entry by a walk through the table, so the order of the entries need not match the
// order of the enumerators.
const Record_Kind& record_kind(Kind kind)
{
    for (const Record_Kind& k : kinds)
        if (k.kind == kind) return k;
    // A kind without an entry falls back to the first one, the header. Every enumerator that is
    // passed to add_record therefore needs its own entry in the table, or its values would be
    // written under the header's word and fields.
    return kinds.front();
}

// Seventeen significant digits are enough for any double to read back as exactly the same number,
// so saving and loading a part again does not make its coordinates drift. The price is longer
// text: 0.1 is written as 0.10000000000000001. The value has to be finite, because parse_real
// refuses the texts for infinity and not-a-number.
std::string format_real(double value)
{
    // The longest result has 24 characters, as in -1.7976931348623157e+308, so 40 leaves room for
    // it and the closing zero.
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.17g", value);
    return buffer;
}

// Puts a text between quotes and escapes what would break the line apart. A raw line feed would
// end the record early, and a raw quote would end the text early. The backslash is escaped too, so
// that a text holding a backslash and an n stays different from one holding a line feed. All other
// characters go through unchanged.
std::string quote(const std::string& text)
{
    std::string q = "\"";
    for (char ch : text) {
        if (ch == '\n')
            q += "\\n";
        else if (ch == '\r')
            q += "\\r";
        else if (ch == '"' || ch == '\\')
            (q += '\\') += ch;
        else
            q += ch;
    }
    return q + "\"";
}

// The written form of an object id, 12 becoming @12. The checks of feature records use it as well
// to name an object in their messages, so a message shows the id just as it stands in the line.
std::string reference_text(long long id)
{
    std::string text(1, '@');
    text += std::to_string(id);
    return text;
}

// Takes off what quote put on. Only the four escapes quote writes are known; any other is refused
// instead of being passed on, so a damaged text shows up as an error. On failure the output may
// hold the part read so far.
bool unquote(const std::string& lexeme, std::string* text)
{
    // The length is tested apart from the quotes because a lone quote is both the first and the
    // last character and would pass the other two tests.
    if (lexeme.size() < 2 || lexeme.front() != '"' || lexeme.back() != '"') return false;
    text->clear();
    // Runs over the characters between the two outer quotes. For the five characters of "abc" in
    // its quotes, i goes from 1 to 3.
    for (size_t i = 1; i + 1 < lexeme.size(); ++i) {
        char ch = lexeme[i];
        // A bare quote inside means the text ended earlier than the lexeme does. next_lexeme cuts
        // at that point already, so this matters to callers that bring a lexeme from elsewhere.
        if (ch == '"') return false;
        if (ch == '\\') {
            // The character after the backslash would be the closing quote, so the escape has
            // nothing to escape. In the four characters "a\" the backslash is at 2, and 2 + 2
            // reaches the length of 4.
            if (i + 2 >= lexeme.size()) return false;
            // Moves i on to the escape's second character, so the loop does not read it again as a
            // character of its own.
            const char e = lexeme[++i];
            if (e == 'n')
                ch = '\n';
            else if (e == 'r')
                ch = '\r';
            else if (e == '"' || e == '\\')
                ch = e;
            else
                return false;
        }
        *text += ch;
    }
    return true;
}

// Reads a whole lexeme as a decimal integer in the range of a 32-bit int. The value is set only on
// success, so a caller's earlier content stays when the lexeme is bad.
bool parse_int(const std::string& lexeme, long long* value)
{
    // An empty lexeme has to be refused here: strtoll would give 0 for it without an error, and
    // the test for the end of the text would pass. The length limit stops overlong input before it
    // is converted; the longest number in range, -2147483648, needs 11 characters.
    if (lexeme.empty() || lexeme.size() > 20) return false;
    // strtoll sets errno when a number does not fit but does not clear it on success, so an error
    // left by an earlier call would otherwise be taken for this one's.
    errno = 0;
    char* end = nullptr;
    const long long v = std::strtoll(lexeme.c_str(), &end, 10);
    // The end test refuses anything after the digits, as in 12a, and a lexeme with no digits at
    // all, where end stays at the start. The range is tested on the wider type: 2147483648
    // converts without an error and is refused here, while 2147483647 passes.
    if (errno != 0 || *end != '\0' || v < -2147483648LL || v > 2147483647LL) return false;
    *value = v;
    return true;
}

// Reads a whole lexeme as a finite real, setting the value only on success. Other code counts on
// this and does not test for infinity again where it takes a real from a record.
bool parse_real(const std::string& lexeme, double* value)
{
    // The empty lexeme is refused for the same reason as in parse_int. 64 characters are well
    // above the 24 that format_real needs, so a number given with more digits still reads.
    if (lexeme.empty() || lexeme.size() > 64) return false;
    errno = 0;
    char* end = nullptr;
    const double v = std::strtod(lexeme.c_str(), &end);
    // A number too large for a double, such as 1e999, sets ERANGE. The words inf and nan are
    // converted by strtod without an error, so they need the separate test for a finite value.
    if (errno == ERANGE || *end != '\0' || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

namespace {

// Whether the value is what a left-out optional field reads as.
bool is_default(const Field& field, const Value& v)
{
    // For an integer or a reference, 0 and absent are one and the same: a reader of the record
    // cannot tell whether the field was written. A field where 0 and absent must differ cannot be
    // an optional integer; an optional list can serve, since only an empty one counts as default.
    switch (field.type) {
    case F::integer:
    case F::reference: return v.integer == 0;
    case F::integers: return v.integers.empty();
    case F::reals: return v.reals.empty();
    case F::text:
    case F::value: return v.text.empty();
    // A single real has no default, so it is written even when its field is optional, 0 included.
    // When a line does leave such a field out, its reals stay empty, and code that takes the value
    // has to look for that before using reals[0].
    case F::real: return false;
    }
    return false;
}

} // namespace

// Builds the line without its line end. The record needs its kind set and one value for each field
// of that kind, in the table's order, as values are fetched by the field's position. A display
// record gives, for example: display of=@12 layer=1 color=3 blank=0 font=1 width=2, with
// translucency left out because it is 0.
std::string format_record(const Record& record)
{
    std::string line = record.kind->word;
    for (size_t i = 0; i < record.kind->fields.size(); ++i) {
        const Field& field = record.kind->fields[i];
        // Only optional fields are left out. A required field is written even when it is empty or
        // 0, because parse_record reports a required field that is missing.
        if (field.optional && is_default(field, record.values[i])) continue;
        line += ' ';
        line += field.key;
        line += '=';
        line += format_value(field, record.values[i]);
    }
    return line;
}

// Splits a line into its word and fields and reads each value by its type. The line comes without
// its line end. On false, error says what was wrong and the record may be half filled, so it is
// not to be used.
bool parse_record(const std::string& line, Record* record, std::string* error)
{
    // A line with no blank gives npos here. The whole line is then the word, the loop over the
    // fields does not run, and the check for missing fields at the end decides.
    const size_t blank = line.find(' ');
    const std::string word = line.substr(0, blank);
    // Cleared first, so that a record used for an earlier line does not keep its old kind when
    // this line's word is unknown.
    record->kind = nullptr;
    for (const Record_Kind& k : kinds)
        if (word == k.word) record->kind = &k;
    // The comma expression sets the message and then returns false; the error returns further down
    // work the same way.
    if (record->kind == nullptr) return *error = "unknown record kind \"" + word + "\"", false;
    const std::vector<Field>& fields = record->kind->fields;
    // Every field starts from an empty value. This is what an optional field missing from the line
    // reads as, and it clears what an earlier line left, which matters because lists are appended
    // to.
    record->values.assign(fields.size(), Value());
    // Kept beside the values because a value alone does not show whether its field was given: an
    // integer given as 0 looks like one left out.
    std::vector<bool> seen(fields.size(), false);
    size_t pos = blank;
    while (pos != std::string::npos && pos < line.size()) {
        // This catches text stuck to a closing quote, as in "a"b; after an unquoted value the
        // position is on a blank or at the end anyway. A second blank is not caught here but
        // becomes the start of the next key, which is then unknown.
        if (line[pos] != ' ') return *error = "fields must be separated by one blank", false;
        // Steps over the blank before searching. A blank at the end of the line leaves nothing to
        // search, so such a line is refused for a field without '='.
        const size_t equals = line.find('=', ++pos);
        if (equals == std::string::npos) return *error = "a field without '='", false;
        // The key is everything up to the next '='. If a field in between lacks its '=', its name
        // runs into the key that follows, and the result is reported as an unknown field.
        const std::string key = line.substr(pos, equals - pos);
        // The field is looked up by key and its index is then used for the value, so values land
        // in the table's order whatever order the line has.
        size_t f = 0;
        while (f < fields.size() && key != fields[f].key) ++f;
        if (f == fields.size()) return *error = "unknown field \"" + key + "\"", false;
        // Without this a repeated list would be appended to the first one and a repeated number
        // would silently replace it.
        if (seen[f]) return *error = "field \"" + key + "\" given twice", false;
        seen[f] = true;
        pos = equals + 1;
        std::string lexeme;
        // next_lexeme moves the position past the value, so the loop goes on at the next blank. An
        // unclosed quote and a value of the wrong type or count give the same message, which names
        // the field.
        if (!next_lexeme(line, &pos, &lexeme) ||
            !parse_value(fields[f], lexeme, &record->values[f]))
            return *error = "bad value of field \"" + key + "\"", false;
    }
    // Checked after the whole line, since fields may come in any order. The error names the first
    // missing field in the table's order.
    for (size_t f = 0; f < fields.size(); ++f)
        if (!seen[f] && !fields[f].optional)
            return *error = std::string("missing field \"") + fields[f].key + "\"", false;
    return true;
}

// Appends one finished record and its line end to the output. The values are given in the table's
// order for the kind, one for each field, optional ones included: to leave an optional field out,
// pass an empty Value in its place and do not shorten the list.
void add_record(std::string* out, Kind kind, std::vector<Value> values)
{
    Record record;
    // The record only points to its table entry, so nothing of the kind's description is copied
    // for a line.
    record.kind = &record_kind(kind);
    // The list is taken by value and moved on, so a caller that moves its own list in saves a copy
    // of long texts such as a body's.
    record.values = std::move(values);
    *out += format_record(record);
    *out += '\n';
}

// Makes a value for an integer field and equally for a reference, since format_value takes both
// from the same member; the field's type in the table decides whether the '@' is written. Passing
// 0 to an optional field of either type leaves it out.
Value integer(long long v)
{
    Value value;
    value.integer = v;
    return value;
}

} // namespace nx::qprt
