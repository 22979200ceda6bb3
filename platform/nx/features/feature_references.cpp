// The creators' reference parents: one table of descriptions by feature kind and role, texts as
// NX words them (its doubled blanks too), so that the history reader tells each role apart.
#include "platform/nx/features/feature_references.h"

#include "platform/nx/nx_uf.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <iterator>

using namespace nx;

namespace {

using R = Reference_Role;

// Texts that name their source end "for ": after "from " a source named "TRIM..." would read as
// a trim's face.
constexpr Reference_Text table[] = {
    {NX_FEATURE_BLOCK, R::primitive_target, " target", false},
    {NX_FEATURE_CYLINDER, R::primitive_target, " target", false},
    {NX_FEATURE_CONE, R::primitive_target, " target", false},
    {NX_FEATURE_SPHERE, R::primitive_target, " target", false},
    {NX_FEATURE_BOOLEAN, R::target_body, "Target Body", false},
    {NX_FEATURE_BOOLEAN, R::tool_body, "Tool Body", false},
    {NX_FEATURE_TRIM, R::target_body, "Target Body", false},
    {NX_FEATURE_TRIM, R::trim_face, " Trim Face  for ", true},
    // An extrusion's trim faces (NX_FEATURE_EXTRUSION; a revolution takes none).
    {NX_FEATURE_EXTRUSION, R::trim_face, " Trim Face  for ", true},
    {NX_FEATURE_PATCH, R::target_body, "Target Body", false},
    {NX_FEATURE_PATCH, R::tool_sheet, " tool sheet body", false},
    {NX_FEATURE_BLEND, R::blend_edge, " edge  from ", true},
    {NX_FEATURE_CHAMFER, R::chamfer_edge, " Reference Edge  for ", true},
    // Face operations: a taper's or face offset's faces, the faces a hollow removes, the faces
    // of the sheet a thickened sheet was made of.
    {NX_FEATURE_TAPER, R::form_face, " Face  for ", true},
    {NX_FEATURE_HOLLOW, R::pierced_face, " pierced_face  for ", true},
    {NX_FEATURE_OFFSET, R::form_face, " Face  for ", true},
    {NX_FEATURE_THICKEN, R::form_face, " Face  for ", true},
    {NX_FEATURE_SIMPLE_HOLE, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_SIMPLE_HOLE, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_CSUNK_HOLE, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_CSUNK_HOLE, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_CBORE_HOLE, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_CBORE_HOLE, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_RECT_SLOT, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_RECT_SLOT, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_BALL_SLOT, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_BALL_SLOT, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_U_SLOT, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_U_SLOT, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_T_SLOT, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_T_SLOT, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_DOVE_TAIL_SLOT, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_DOVE_TAIL_SLOT, R::end_face, " Trim Face  for ", true},
    {NX_FEATURE_RECT_GROOVE, R::placement_face, "Placement Face  for ", true},
    {NX_FEATURE_BALL_GROOVE, R::placement_face, "Placement Face  for ", true},
    {NX_FEATURE_U_GROOVE, R::placement_face, "Placement Face  for ", true},
    {NX_FEATURE_RECT_POCKET, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_CYL_POCKET, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_BOSS, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_RECT_PAD, R::planar_placement, "Planar Placement Face  for ", true},
    {NX_FEATURE_FLANGE, R::attachment_face, "Attachment Face f ", true},
    // Scales and mirrors.
    {NX_FEATURE_MIRROR, R::mirror_plane, "Mirror Plane for ", true},
};

// The name a feature answers: its own, else its kind and id.
std::string source_name(const Object& feature)
{
    if (!feature.name.empty()) return feature.name;
    return feature.text + "(" + std::to_string(feature.id) + ")";
}

std::string description(const Object& feature, const Reference_Text& row, tag_t parent)
{
    std::string text = row.text;
    const Object* source = row.names_source ? feature_of_input(feature, parent) : nullptr;
    if (source != nullptr && source->tag != feature.tag) return text + source_name(*source);
    // Without a source the text ends at its last word.
    while (row.names_source && !text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

} // namespace

std::span<const Reference_Text> nx::reference_texts()
{
    return table;
}

const Reference_Text* nx::reference_text(const std::string& kind, Reference_Role role)
{
    const auto row = std::find_if(std::begin(table), std::end(table), [&](const Reference_Text& r) {
        return r.role == role && kind == r.kind;
    });
    return row == std::end(table) ? nullptr : row;
}

void nx::add_reference(Object& feature, Reference_Role role, tag_t parent)
{
    const Reference_Text* row = reference_text(feature.text, role);
    if (row == nullptr || parent == NULL_TAG) return;
    if (std::any_of(feature.parents.begin(), feature.parents.end(),
                    [parent](const Feature_Parent& p) { return p.parent == parent; }))
        return;
    feature.parents.push_back({parent, description(feature, *row, parent)});
}
