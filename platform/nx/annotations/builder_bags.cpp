// What an annotation's PMI builders show (its builder bag), the model views it is shown in, and
// a label's leaders: the fixtures that set them and UF_DRF_ask_label_info / UF_DRF_free_label.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <iterator>
#include <new>
#include <string>
#include <vector>

using namespace nx;

namespace {

std::string tags_text(const std::vector<tag_t>& tags)
{
    std::string text = "[";
    for (std::size_t k = 0; k < tags.size(); ++k)
        text += (k == 0 ? "" : ", ") + std::to_string(tags[k]);
    return text + "]";
}

// An object a leader or bag names: an alive object of the owner's part other than the owner.
bool named_object(const Object& owner, tag_t tag)
{
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o != &owner && o->part == owner.part;
}

// A view it was picked in: none, or an alive view or drawing of the owner's part.
bool picked_view(const Object& owner, tag_t tag)
{
    if (tag == NULL_TAG) return true;
    const Object* o = alive_object(store(), tag);
    return o != nullptr && o->part == owner.part &&
           (o->type == UF_view_type || o->type == UF_drawing_type);
}

bool finite_points(const double* values, std::size_t count)
{
    return finite_values(values, static_cast<int>(count));
}

bool valid_leader(const Object& owner, const Nx_Leader_Bag& l)
{
    if (!finite_values(l.arrow, 3) || !std::isfinite(l.stub_size)) return false;
    if (l.arrow_object != NULL_TAG && !named_object(owner, l.arrow_object)) return false;
    if (!picked_view(owner, l.arrow_view)) return false;
    if (l.jogs.size() > static_cast<std::size_t>(NX_BAG_JOGS_MAX)) return false;
    for (const auto& j : l.jogs)
        if (!finite_points(j.data(), j.size())) return false;
    return l.jog_array_size == NX_JOG_ARRAY_WHOLE ||
           (l.jog_array_size >= 0 && l.jog_array_size <= static_cast<int>(l.jogs.size()));
}

bool valid_bag_text(const std::string& text)
{
    return text.size() <= static_cast<std::size_t>(NX_BAG_TEXT_MAX);
}

bool valid_decimal_places(int places)
{
    return places >= 0 && places <= NX_BAG_DECIMAL_PLACES_MAX;
}

// A note's typed number, coordinate note and surface finish values.
bool valid_note_values(const Nx_Builder_Bag& bag)
{
    const Nx_Coordinate_Note_Bag& k = bag.coordinate;
    const Nx_Surface_Finish_Bag& f = bag.finish;
    return std::isfinite(bag.number_value) && valid_decimal_places(k.decimal_places) &&
           finite_values(k.tracking_point, 3) &&
           std::all_of(std::begin(k.prefixes), std::end(k.prefixes), valid_bag_text) &&
           std::all_of(std::begin(k.suffixes), std::end(k.suffixes), valid_bag_text) &&
           std::isfinite(f.tolerance) && std::isfinite(f.lower_tolerance) && valid_bag_text(f.e) &&
           valid_decimal_places(f.tolerance_precision);
}

bool valid_bag(const Object& owner, const Nx_Builder_Bag& bag)
{
    if (!valid_note_values(bag)) return false;
    if (bag.kind < NX_BUILDER_BAG_KIND_MIN || bag.kind > NX_BUILDER_BAG_KIND_MAX) return false;
    if (bag.index < 1 || bag.index > NX_BAG_INDEX_MAX) return false;
    for (double c : bag.text_colour)
        if (!std::isfinite(c) || c < 0 || c > 1) return false;
    if (!std::isfinite(bag.text_size) || !std::isfinite(bag.id_symbol_size)) return false;
    if (bag.leaders.size() > static_cast<std::size_t>(NX_BAG_LEADERS_MAX) ||
        bag.line_components.size() > static_cast<std::size_t>(NX_BAG_LINE_COMPONENTS_MAX))
        return false;
    for (const Nx_Leader_Bag& l : bag.leaders)
        if (!valid_leader(owner, l)) return false;
    for (const auto& line : bag.line_components)
        if (!finite_points(line.data(), line.size())) return false;
    return true;
}

bool is_label(const Object& o)
{
    return o.type == UF_drafting_entity_type && o.subtype == UF_draft_label_subtype &&
           o.drafting.label.made;
}

bool is_label_or_gdt_symbol(const Object& o)
{
    return o.type == UF_drafting_entity_type &&
           (o.subtype == UF_draft_label_subtype || o.subtype == UF_draft_gdt_subtype) &&
           o.drafting.label.made;
}

bool valid_label_leader(const Object& owner, const Nx_Label_Leader& l)
{
    if (l.attach_type != NX_LEADER_ATTACH_OBJECT && l.attach_type != NX_LEADER_ATTACH_POSITION)
        return false;
    if (l.objects.size() > static_cast<std::size_t>(NX_LABEL_LEADER_OBJECTS_MAX) ||
        l.segments.size() > static_cast<std::size_t>(NX_LABEL_LEADER_SEGMENTS_MAX))
        return false;
    for (const UF_DRF_label_object_s& e : l.objects)
        if (!named_object(owner, e.object) || !picked_view(owner, e.view)) return false;
    for (const auto& s : l.segments)
        if (!finite_points(s.data(), s.size())) return false;
    return true;
}

// A label's one leader from what it was made with: its attach type, its association's object
// and view when it is attached to one, and the line from the model position to the origin.
Nx_Label_Leader made_leader(const Label_Kept& k)
{
    Nx_Label_Leader l;
    l.attach_type = k.attach_type;
    if (k.attach_type == NX_LEADER_ATTACH_OBJECT && k.association.object_tag != NULL_TAG)
        l.objects.push_back({k.association.object_tag, k.association.object_view_tag});
    l.segments.push_back({k.model_position[0], k.model_position[1], k.model_position[2],
                          k.origin[0], k.origin[1], k.origin[2]});
    return l;
}

// The label's leaders now: as set, else its one from its making; deleted objects left out.
std::vector<Nx_Label_Leader> label_leaders_of(const Object& o)
{
    std::vector<Nx_Label_Leader> leaders =
        o.drafting.label_leaders_set ? o.drafting.label_leaders
                                     : std::vector<Nx_Label_Leader>{made_leader(o.drafting.label)};
    for (Nx_Label_Leader& l : leaders)
        std::erase_if(l.objects, [](const UF_DRF_label_object_s& e) {
            return alive_object(store(), e.object) == nullptr;
        });
    return leaders;
}

} // namespace

// One block: the head, the leaders, every segment, the symbols and every object (in that order,
// so that each part keeps its alignment: the head's size is a multiple of a double's).
bool nx::hand_out_leader_block(const Object& o, std::size_t head_size, Leader_Block* out)
{
    const std::vector<Nx_Label_Leader> leaders = label_leaders_of(o);
    const std::vector<UF_DRF_label_symbol_s>& symbols = o.drafting.leader_symbols;
    std::size_t segments = 0, objects = 0;
    for (const Nx_Label_Leader& l : leaders) {
        segments += l.segments.size();
        objects += l.objects.size();
    }
    const std::size_t segment_at = head_size + leaders.size() * sizeof(UF_DRF_label_leader_s);
    const std::size_t symbol_at = segment_at + segments * 6 * sizeof(double);
    const std::size_t object_at = symbol_at + symbols.size() * sizeof(UF_DRF_label_symbol_s);
    out->block =
        static_cast<unsigned char*>(allocate(object_at + objects * sizeof(UF_DRF_label_object_s)));
    if (out->block == nullptr) return false;
    auto* leader = reinterpret_cast<UF_DRF_label_leader_s*>(out->block + head_size);
    auto* segment = reinterpret_cast<double*>(out->block + segment_at);
    auto* symbol = reinterpret_cast<UF_DRF_label_symbol_s*>(out->block + symbol_at);
    auto* object = reinterpret_cast<UF_DRF_label_object_s*>(out->block + object_at);
    out->num_leaders = static_cast<int>(leaders.size());
    out->leaders = leaders.empty() ? nullptr : leader;
    for (const Nx_Label_Leader& l : leaders) {
        UF_DRF_label_leader_s* to = new (leader++) UF_DRF_label_leader_s;
        to->leader_attach_type = l.attach_type;
        to->num_objects = static_cast<int>(l.objects.size());
        to->objects = l.objects.empty() ? nullptr : object;
        for (const UF_DRF_label_object_s& e : l.objects) *new (object++) UF_DRF_label_object_s = e;
        to->num_segments = static_cast<int>(l.segments.size());
        to->segments = l.segments.empty() ? nullptr : segment;
        for (const auto& g : l.segments) segment = std::copy(g.begin(), g.end(), segment);
    }
    out->num_symbols = static_cast<int>(symbols.size());
    out->symbols = symbols.empty() ? nullptr : symbol;
    for (const UF_DRF_label_symbol_s& y : symbols) *new (symbol++) UF_DRF_label_symbol_s = y;
    return true;
}

void nx::journal_leaders(Call& c, int num_leaders, const UF_DRF_label_leader_s* leaders,
                         int num_symbols, const UF_DRF_label_symbol_s* symbols)
{
    c.out("num_leaders", num_leaders);
    for (int k = 0; k < num_leaders; ++k) {
        const UF_DRF_label_leader_s& l = leaders[k];
        std::string objects = "[";
        for (int j = 0; j < l.num_objects; ++j)
            objects += (j == 0 ? "" : ", ") + std::to_string(l.objects[j].object) + "/" +
                       std::to_string(l.objects[j].view);
        c.out("attach_type", l.leader_attach_type).out_raw("objects", objects + "]");
        if (l.num_segments > 0) c.out("segments", l.segments, 6 * l.num_segments);
    }
    c.out("num_symbols", num_symbols);
    for (int k = 0; k < num_symbols; ++k) {
        const UF_DRF_label_symbol_s& y = symbols[k];
        c.out("symbol_type", y.type).out("filled", y.filled).out("position", y.position, 3);
        c.out("angle", y.angle).out("size", y.size);
    }
}

UF_DRF_label_info_t* nx::hand_out_label_info(const Object& o)
{
    Leader_Block b;
    if (!hand_out_leader_block(o, sizeof(UF_DRF_label_info_t), &b)) return nullptr;
    auto* info = new (b.block) UF_DRF_label_info_t;
    info->num_leaders = b.num_leaders;
    info->leaders = b.leaders;
    info->num_symbols = b.num_symbols;
    info->symbols = b.symbols;
    return info;
}

int nx_set_builder_bag(tag_t annotation, const Nx_Builder_Bag& bag)
{
    Call c("nx_set_builder_bag");
    c.in_tag("annotation", annotation).in("kind", bag.kind);
    c.in("leaders", static_cast<int>(bag.leaders.size()));
    c.in("line_components", static_cast<int>(bag.line_components.size()));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!pmi_annotation_type(o->type) && !is_smart_model_instance(*o))
        return c.finish(NX_status_wrong_type);
    if (!valid_bag(*o, bag)) return c.finish(NX_status_bad_value);
    o->drafting.builder_bag = bag;
    mark_modified(store(), *o);
    return c.finish(0);
}

int nx_ask_builder_bag(tag_t annotation, Nx_Builder_Bag* bag)
{
    Call c("nx_ask_builder_bag");
    c.in_tag("annotation", annotation);
    if (!c.proceed()) return c.status();
    if (bag == nullptr) return c.finish(NX_status_null_argument);
    int status = 0;
    const Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (o->drafting.builder_bag.kind == NX_BUILDER_BAG_NONE) return c.finish(NX_status_not_found);
    *bag = o->drafting.builder_bag;
    c.out("kind", bag->kind).out("leaders", static_cast<int>(bag->leaders.size()));
    return c.finish(0);
}

int nx_set_annotation_views(tag_t annotation, const std::vector<tag_t>& views)
{
    Call c("nx_set_annotation_views");
    c.in_tag("annotation", annotation).in_raw("views", tags_text(views));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!pmi_annotation_type(o->type) && !is_smart_model_instance(*o))
        return c.finish(NX_status_wrong_type);
    if (views.size() > static_cast<std::size_t>(NX_ANNOTATION_VIEWS_MAX))
        return c.finish(NX_status_bad_value);
    for (std::size_t k = 0; k < views.size(); ++k) {
        const Object* v = alive_object(store(), views[k]);
        if (v == nullptr || v->part != o->part || v->type != UF_view_type ||
            v->view_type != NX_VIEW_TYPE_MODELING ||
            std::find(views.begin(), views.begin() + static_cast<std::ptrdiff_t>(k), views[k]) !=
                views.begin() + static_cast<std::ptrdiff_t>(k))
            return c.finish(NX_status_bad_value);
    }
    o->drafting.shown_in_views = views;
    mark_modified(store(), *o);
    return c.finish(0);
}

int nx_set_annotation_pick_points(tag_t annotation,
                                  const std::vector<std::array<double, 3>>& points)
{
    Call c("nx_set_annotation_pick_points");
    c.in_tag("annotation", annotation).in("points", static_cast<int>(points.size()));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!pmi_annotation_type(o->type)) return c.finish(NX_status_wrong_type);
    if (points.size() > static_cast<std::size_t>(NX_ANNOTATION_PICK_POINTS_MAX))
        return c.finish(NX_status_bad_value);
    for (const auto& p : points)
        if (!finite_points(p.data(), p.size())) return c.finish(NX_status_bad_value);
    o->drafting.pick_points = points;
    mark_modified(store(), *o);
    return c.finish(0);
}

int nx_set_label_leaders(tag_t label, const std::vector<Nx_Label_Leader>& leaders)
{
    Call c("nx_set_label_leaders");
    c.in_tag("label", label).in("leaders", static_cast<int>(leaders.size()));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(label, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_label_or_gdt_symbol(*o)) return c.finish(NX_status_wrong_type);
    if (leaders.size() > static_cast<std::size_t>(NX_LABEL_LEADERS_MAX))
        return c.finish(NX_status_bad_value);
    for (const Nx_Label_Leader& l : leaders)
        if (!valid_label_leader(*o, l)) return c.finish(NX_status_bad_value);
    o->drafting.label_leaders = leaders;
    o->drafting.label_leaders_set = true;
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_ask_label_info(tag_t label, UF_DRF_label_info_t** info)
{
    Call c("UF_DRF_ask_label_info");
    c.in_tag("label", label);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = nullptr;
    int status = 0;
    const Object* o = alive(label, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_label(*o)) return c.finish(NX_status_wrong_type);
    *info = hand_out_label_info(*o);
    if (*info == nullptr) return c.finish(NX_status_no_memory);
    journal_leaders(c, (*info)->num_leaders, (*info)->leaders, (*info)->num_symbols,
                    (*info)->symbols);
    return c.finish(0);
}

int nx_set_leader_symbols(tag_t annotation, const std::vector<UF_DRF_label_symbol_s>& symbols)
{
    Call c("nx_set_leader_symbols");
    c.in_tag("annotation", annotation).in("symbols", static_cast<int>(symbols.size()));
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_label_or_gdt_symbol(*o)) return c.finish(NX_status_wrong_type);
    if (symbols.size() > static_cast<std::size_t>(NX_LEADER_SYMBOLS_MAX) ||
        !std::all_of(symbols.begin(), symbols.end(), nx_valid_leader_symbol))
        return c.finish(NX_status_bad_value);
    o->drafting.leader_symbols = symbols;
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_free_label(UF_DRF_label_info_t** info)
{
    Call c("UF_DRF_free_label");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    // Leaders, segments and objects lie in the info's block: one release frees them all.
    if (*info != nullptr && !release(*info)) return c.finish(NX_status_bad_value);
    *info = nullptr;
    return c.finish(0);
}
