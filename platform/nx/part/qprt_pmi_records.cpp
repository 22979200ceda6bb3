// PMIs and associative origins in the part file: a PMI (NX_pmi_type) with its kind, display
// instances, associated objects and label, and an annotation's associative origin, builder bag,
// views, leaders and symbols, a dimension's texts and frames; a PMI dimension's class
// interface data and a hole package's; then a drafting object's associativity entries and a
// smart point's parents. All are checked once
// every object is read, as they may name objects written after them.
#include "platform/nx/part/qprt_check.h"

#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_open.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf_dimensions.h"
#include "platform/nx/objects/type_index.h"
#include "platform/nx/part/occurrence_data.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <iterator>
#include <limits>
#include <set>

namespace nx::qprt {
namespace {

// Wraps one number as a one-element list, because the readers here take a single real back as
// reals[0] of its field.
Value real_value(double v)
{
    Value value;
    value.reals = {v};
    return value;
}

// An association's point; none (left out) at (0, 0, 0).
Value point_value(const UF_DRF_assoc_data_s& e)
{
    Value value;
    // The point is left out only when all three coordinates are exactly zero: (0, 0, 5) is written
    // in full as three reals. late_association takes the missing point as (0, 0, 0), so nothing is
    // lost.
    if (e.assoc_point[0] != 0 || e.assoc_point[1] != 0 || e.assoc_point[2] != 0)
        value.reals.assign(e.assoc_point, e.assoc_point + 3);
    return value;
}

// Turns tags into the ids the file uses, in the same order. A tag for which id_of gives 0 or less
// drops out instead of being written as 0, since read_ids would refuse the whole record for an id
// below 1. Tags that map to 4, 0 and 9 are written as 4, 9.
Value id_list(const std::vector<tag_t>& tags, const std::function<long long(tag_t)>& id_of)
{
    Value value;
    for (tag_t t : tags)
        if (const long long id = id_of(t); id > 0) value.integers.push_back(id);
    return value;
}

// A list of file ids, each above 0 and at most once; false with the error.
bool read_ids(Check& c, const Record& r, const char* key, std::vector<tag_t>* out)
{
    // The set lives for one call, so an id may stand in two different lists of a record but not
    // twice in one. What goes into out is still a file id in the form of a tag_t;
    // resolve_pmi_links swaps it for the real tag once the object is placed.
    std::set<long long> seen;
    for (long long id : field(r, key).integers) {
        // Ids as read lie within 32 bits.
        if (id < 1) return fail(c, std::string("an id out of range in ") + key);
        if (!seen.insert(id).second) return fail(c, std::string("an object twice in ") + key);
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// The object of a file id read before, or null.
Object* object_of(Check& c, long long id)
{
    // The map holds a position in the part's object list rather than a pointer, so the pointer is
    // taken afresh at each call. Ids of objects that were never read are simply not found, which
    // is how callers detect a dangling reference.
    const auto it = c.object_of_id.find(id);
    return it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
}

// Runs as soon as the record is read, unlike the late_ functions. It checks what the record can
// show by itself and makes the PMI object, so that records before or after it can name it; whether
// the ids in its lists exist is left to late_pmi.
bool check_pmi(Check& c, const Record& r)
{
    const long long kind = field(r, "kind").integer;
    if (kind < NX_PMI_KIND_OTHER || kind > NX_PMI_KIND_MAX) return fail(c, "bad PMI kind");
    const std::string& label = field(r, "label").text;
    if (label.size() > static_cast<size_t>(NX_GDT_TEXT_MAX)) return fail(c, "PMI label too long");
    Pmi_Kept kept;
    kept.kind = static_cast<int>(kind);
    kept.label = label;
    // 0: a file of before numbers were kept; numbered late, in file order.
    const long long number = field(r, "number").integer;
    // A number must lie below the part's counter, so the pmi_numbering record has to be read
    // before any numbered PMI. With a counter of 5 the numbers 1 to 4 pass and 5 is refused; 0
    // passes as not numbered yet. The bound also keeps the later cast to int in range.
    if (number != 0 && (number < 1 || number >= c.out->part.next_pmi_number))
        return fail(c, "PMI number out of range");
    // Zero is not entered in the set, so several PMIs may come without a number, while a given
    // number belongs to one PMI.
    if (number != 0 && !c.pmi_numbers.insert(number).second) return fail(c, "a PMI number twice");
    kept.number = static_cast<int>(number);
    if (!read_ids(c, r, "instances", &kept.instances) || !read_ids(c, r, "objects", &kept.objects))
        return false;
    // The object is made only after the kind, label, number and both id lists have passed, so a
    // refused record leaves no half-filled PMI behind.
    Object* o = new_object(c, r, NX_pmi_type, NX_pmi_subtype);
    if (o == nullptr) return false;
    o->gdt.pmi = std::move(kept);
    return true;
}

// Second stage of a pmi record, once every object is known: gives a missing number and checks that
// the displays and associated objects exist. There is no null test on the PMI because check_pmi
// made it before the record was queued.
bool late_pmi(Check& c, const Record& r)
{
    Object* pmi = object_of(c, field(r, "id").integer);
    int& next = c.out->part.next_pmi_number;
    // Numbers are handed out in the order the late records are worked through. With 3 and 7 taken
    // and a counter of 8, the first unnumbered PMI gets 8 and the counter moves to 9, the second
    // gets 9. Each new number joins the set as well, so the next maximum takes it into account.
    if (pmi->gdt.pmi.number == 0) {
        // Past the numbers given, so that none is given twice.
        if (!c.pmi_numbers.empty()) next = std::max<long long>(next, *c.pmi_numbers.rbegin() + 1);
        // Stops before the increment below could overflow. A counter one short of the int maximum
        // still yields a number; the next unnumbered PMI is then refused.
        if (next == std::numeric_limits<int>::max()) return fail(c, "PMI numbers exhausted");
        pmi->gdt.pmi.number = next++;
        c.pmi_numbers.insert(pmi->gdt.pmi.number);
    }
    // Each display instance must be an existing object of a type that can show a PMI. The set is
    // shared by all PMIs of the file, so an annotation displays one PMI at most; a repeat within
    // the same PMI was already refused by read_ids.
    for (tag_t id : pmi->gdt.pmi.instances) {
        const Object* a = object_of(c, id);
        if (a == nullptr || !pmi_display_type(a->type))
            return fail(c, reference_text(id) + " names no annotation");
        if (!c.pmi_shown.insert(id).second)
            return fail(c, reference_text(id) + " displays a second PMI");
    }
    // Associated objects may be of any type except the PMI itself, and unlike display instances
    // the same object may be associated with several PMIs.
    for (tag_t id : pmi->gdt.pmi.objects) {
        const Object* o = object_of(c, id);
        if (o == nullptr || o == pmi) return fail(c, reference_text(id) + " names no object");
    }
    return true;
}

// An occurrence among a PMI's objects, after its pmi record: places ascending, its path
// within the tree's bound, its handle as object occurrence records give it, its key once.
bool late_occurrence(Check& c, const Record& r)
{
    Object* pmi = owner_of_type(c, r, NX_pmi_type, "PMI");
    if (pmi == nullptr) return false;
    std::vector<Pmi_Occurrence>& kept = pmi->gdt.pmi.occurrences;
    const long long place = field(r, "place").integer;
    // The first place may be any number from 0 up, and each later one must be larger than the one
    // before. Places 0, 2, 5 pass, gaps included, while 2, 2 or 5, 2 are refused. The comparison
    // with the last kept entry is enough because the list grows only here.
    if (place < 0 || (!kept.empty() && place <= static_cast<long long>(kept.back().place)))
        return fail(c, "PMI occurrence places not ascending");
    Pmi_Occurrence k;
    k.place = static_cast<size_t>(place);
    for (long long id : field(r, "path").integers) {
        if (id < 1) return fail(c, "bad PMI occurrence path");
        k.path.push_back(static_cast<int>(id));
    }
    // An occurrence needs at least one step in its path. The length is compared after copying,
    // which also covers a path that is too deep for the assembly tree.
    if (k.path.empty() || k.path.size() > assembly::occurrence_path_max)
        return fail(c, "bad PMI occurrence path");
    k.handle = field(r, "object").text;
    // The handle may be empty, but one that is given must contain a colon and stay within the
    // length bound.
    if (k.handle.size() > assembly::occurrence_handle_max ||
        (!k.handle.empty() && k.handle.find(':') == std::string::npos))
        return fail(c, "bad PMI occurrence handle");
    // Path and handle form the key together: two entries may share a path when their handles
    // differ, or share a handle under different paths. Only the same pair twice is refused.
    for (const Pmi_Occurrence& o : kept)
        if (o.path == k.path && o.handle == k.handle)
            return fail(c, "an occurrence twice in the PMI");
    kept.push_back(std::move(k));
    return true;
}

// Fills an annotation's associative origin from its own record, at most one per annotation. It
// runs late because the other annotation it may refer to can stand further down in the file.
bool late_origin(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (!pmi_annotation_type(o->type))
        return fail(c, reference_text(field(r, "of").integer) + " names no annotation");
    if (!c.origins.insert(o->id).second) return fail(c, "a second assoc_origin of the annotation");
    const long long type = field(r, "type").integer, alignment = field(r, "alignment").integer;
    const long long other = field(r, "annotation").integer;
    if (type < 0 || type > NX_ORIGIN_TYPE_MAX || alignment < 0 ||
        alignment > NX_ORIGIN_ALIGNMENT_MAX)
        return fail(c, "bad associative origin type or alignment");
    // Reals as read are finite.
    const std::vector<double>& at = field(r, "origin").reals;
    // Zero means the origin hangs on no other annotation. A given id must be an existing
    // annotation and not the owner, so an origin cannot refer to itself.
    if (other != 0) {
        const Object* a = object_of(c, other);
        if (a == nullptr || a == o || !pmi_annotation_type(a->type))
            return fail(c, reference_text(other) + " names no other annotation");
    }
    Associative_Origin& kept = o->gdt.associative_origin;
    // Sets the whole structure at once, with true marking it as given, which is what
    // add_pmi_records looks at when writing. The values go in by position, so a change to the
    // order of the structure's members must be followed here. The annotation is a file id until
    // resolve_pmi_links runs.
    kept = {true,
            static_cast<int>(type),
            static_cast<int>(alignment),
            static_cast<tag_t>(other),
            {at[0], at[1], at[2]}};
    return true;
}

// ---- builder bags, annotation views and label leaders

// A reference field of a leader: @0 none, else an object other than the owner, which must be a
// view or drawing when view is set; false with the error.
bool picked(Check& c, const Record& r, const char* key, const Object& owner, bool view, tag_t* out)
{
    // The output is cleared first, so the caller sees a null reference both for 0 and for a
    // refused id. The view test also admits a drawing; late_annotation_views is stricter and takes
    // model views only.
    const long long id = field(r, key).integer;
    *out = NULL_TAG;
    if (id == 0) return true;
    const Object* o = object_of(c, id);
    if (o == nullptr || o == &owner) return fail(c, reference_text(id) + " names no object");
    if (view && o->type != UF_view_type && o->type != UF_drawing_type)
        return fail(c, reference_text(id) + " names no view");
    *out = static_cast<tag_t>(id);
    return true;
}

// A list of points of `values` reals each, at most `max` of them; false with the error.
template <std::size_t N>
bool read_points(Check& c, const Record& r, const char* key, int max,
                 std::vector<std::array<double, N>>* out)
{
    // Reals as read are finite.
    const std::vector<double>& v = field(r, key).reals;
    // The file holds the points as one flat run of reals. With N = 3, six reals make two points
    // and seven are refused; an empty list passes as no points. The count is compared before
    // anything is copied.
    if (v.size() % N != 0 || v.size() / N > static_cast<std::size_t>(max))
        return fail(c, std::string("bad number of values in ") + key);
    for (std::size_t i = 0; i < v.size(); i += N) {
        std::array<double, N> p;
        std::copy_n(v.begin() + static_cast<std::ptrdiff_t>(i), N, p.begin());
        out->push_back(p);
    }
    return true;
}

// The object of=@ names, of an annotation type or a smart model instance; null with the error.
Object* annotation_owner(Check& c, const Record& r)
{
    // The failing return uses the comma operator: fail records the error and the null pointer is
    // what the caller gets. The other functions that return an owner do the same, so a null from
    // them means the error is already set and the caller just returns false.
    Object* o = object_of(c, field(r, "of").integer);
    if (o == nullptr || (!pmi_annotation_type(o->type) && !is_smart_model_instance(*o)))
        return fail(c, reference_text(field(r, "of").integer) + " names no annotation"), nullptr;
    return o;
}

// Reads the main record of a builder bag and announces how many bag_leader records follow. It must
// come before the leader, note, affix and finish records of the same annotation, since these add
// to the bag set here.
bool late_builder_bag(Check& c, const Record& r)
{
    Object* o = annotation_owner(c, r);
    if (o == nullptr) return false;
    // The entry in bag_leaders_due doubles as the mark that this annotation has a bag. It stays in
    // the map when its count is or reaches 0, so the second-record test and the tests in
    // late_bag_leader and bag_values_owner keep working.
    if (c.bag_leaders_due.count(o->id) != 0)
        return fail(c, "a second builder_bag of the annotation");
    Nx_Builder_Bag bag;
    bag.kind = integer_field(r, "kind");
    const std::vector<double>& colour = field(r, "colour").reals;
    std::copy_n(colour.begin(), 3, bag.text_colour);
    bag.text_size = field(r, "text_size").reals[0];
    bag.id_symbol_size = field(r, "id_symbol_size").reals[0];
    const long long draw_x = field(r, "draw_x").integer, leaders = field(r, "leaders").integer;
    if (bag.kind < NX_BUILDER_BAG_KIND_MIN || bag.kind > NX_BUILDER_BAG_KIND_MAX)
        return fail(c, "bad builder bag kind");
    // Each colour component must lie in 0 to 1, both ends included.
    for (double v : colour)
        if (v < 0 || v > 1) return fail(c, "a builder bag colour out of 0..1");
    if (draw_x != 0 && draw_x != 1) return fail(c, "bad builder bag draw_x");
    if (leaders < 0 || leaders > NX_BAG_LEADERS_MAX) return fail(c, "bad number of bag leaders");
    bag.draw_x = draw_x == 1;
    // Left out (0): the first target.
    const long long index = field(r, "index").integer;
    if (index < 0 || index > NX_BAG_INDEX_MAX) return fail(c, "bad datum target index");
    // add_bag_records writes index 1 as 0, so a 0 turns back into 1 here. An explicit 1 is
    // accepted too and means the same.
    bag.index = index == 0 ? 1 : static_cast<int>(index);
    if (!read_points(c, r, "lines", NX_BAG_LINE_COMPONENTS_MAX, &bag.line_components)) return false;
    // Replaces the whole bag, leaders and note values included. This is why the records that fill
    // the bag are refused until this one has been read.
    o->drafting.builder_bag = std::move(bag);
    // Keeps the number of leaders still to come with the line of this record, so that
    // bag_leaders_valid can report a shortfall at the announcement.
    c.bag_leaders_due[o->id] = {leaders, c.line};
    return true;
}

// Adds one leader to the bag in file order and counts it off. After an announcement of 2 the count
// goes 2, 1, 0 and a third record is refused; a count that has not reached 0 at the end is caught
// by bag_leaders_valid.
bool late_bag_leader(Check& c, const Record& r)
{
    Object* o = annotation_owner(c, r);
    if (o == nullptr) return false;
    const auto due = c.bag_leaders_due.find(o->id);
    if (due == c.bag_leaders_due.end()) return fail(c, "a bag_leader before its builder_bag");
    if (due->second.first == 0) return fail(c, "more bag_leader records than announced");
    Nx_Leader_Bag l;
    std::copy_n(field(r, "arrow").reals.begin(), 3, l.arrow);
    // The object may be anything but the annotation itself, while the view must be a view or a
    // drawing. Either may be 0 for none, and both stay file ids until resolve_pmi_links.
    if (!picked(c, r, "object", *o, false, &l.arrow_object) ||
        !picked(c, r, "view", *o, true, &l.arrow_view))
        return false;
    l.stub_size = field(r, "stub_size").reals[0];
    // Integers as read lie within 32 bits: a bag keeps any of them.
    l.arrowhead = integer_field(r, "arrowhead");
    l.stub_side = integer_field(r, "stub_side");
    l.terminator_type = integer_field(r, "terminator");
    if (!read_points(c, r, "jogs", NX_BAG_JOGS_MAX, &l.jogs)) return false;
    const long long array = field(r, "jog_array").integer;
    // Can be checked only after the jogs are read. Besides the special value for the whole array,
    // the size may run from 0 to the number of jogs: with three jogs, 0 to 3 pass and 4 does not.
    if (array != NX_JOG_ARRAY_WHOLE && (array < 0 || array > static_cast<long long>(l.jogs.size())))
        return fail(c, "bad bag_leader jog_array");
    l.jog_array_size = static_cast<int>(array);
    o->drafting.builder_bag.leaders.push_back(std::move(l));
    // Counted off only once the leader has been accepted and stored, so the count and the list
    // stay in step.
    --due->second.first;
    return true;
}

// The bag a bag_note, bag_affix or bag_finish record fills: its owner's, read once per element
// (-1 for a record of the whole bag), after its builder_bag; null with the error.
Nx_Builder_Bag* bag_values_owner(Check& c, const Record& r, int element)
{
    Object* o = annotation_owner(c, r);
    if (o == nullptr) return nullptr;
    const std::string name = r.kind->word;
    if (c.bag_leaders_due.count(o->id) == 0)
        return fail(c, "a " + name + " before its builder_bag"), nullptr;
    // The key joins record kind, object and element. Affixes for elements 0 and 1 of one
    // annotation are thus two different entries, a second one for element 0 is refused, and a
    // bag_note does not stand in the way of a bag_finish although both use -1.
    if (!c.bag_values_read.insert({static_cast<int>(r.kind->kind), o->id, element}).second)
        return fail(c, "a second " + name + " of the annotation"), nullptr;
    return &o->drafting.builder_bag;
}

// Range shared by coordinate notes and surface finishes. It takes the wide integer so that callers
// test the value before narrowing it to int.
bool decimal_places(long long v)
{
    return v >= 0 && v <= NX_BAG_DECIMAL_PLACES_MAX;
}

// The limit counts bytes, not characters, so text with multi-byte characters reaches it sooner.
bool bag_text(const std::string& text)
{
    return text.size() <= static_cast<std::size_t>(NX_BAG_TEXT_MAX);
}

// Fills the number and coordinate values of a bag that already exists. The places and toggles are
// checked before the first value is stored, so a refused record leaves the bag's values as they
// were.
bool late_bag_note(Check& c, const Record& r)
{
    Nx_Builder_Bag* bag = bag_values_owner(c, r, -1);
    if (bag == nullptr) return false;
    const long long places = field(r, "places").integer;
    if (!decimal_places(places)) return fail(c, "bad bag_note places");
    const std::vector<long long>& toggles = field(r, "toggles").integers;
    for (long long t : toggles)
        if (t != 0 && t != 1) return fail(c, "bad bag_note toggles");
    // Reals as read are finite.
    bag->number_value = field(r, "number").reals[0];
    bag->coordinate.decimal_places = static_cast<int>(places);
    std::copy_n(field(r, "tracking").reals.begin(), 3, bag->coordinate.tracking_point);
    // Takes one toggle per coordinate element by position, which matches the list
    // add_bag_value_records writes: an entry for each element, on or off.
    for (int e = 0; e < NX_COORDINATE_ELEMENTS; ++e)
        bag->coordinate.toggles[e] = toggles[static_cast<std::size_t>(e)] == 1;
    return true;
}

bool late_bag_affix(Check& c, const Record& r)
{
    const long long element = field(r, "element").integer;
    // Tested before the narrowing and before the element is used as a key and as an index into the
    // prefix and suffix arrays.
    if (element < 0 || element >= NX_COORDINATE_ELEMENTS) return fail(c, "bad bag_affix element");
    Nx_Builder_Bag* bag = bag_values_owner(c, r, static_cast<int>(element));
    if (bag == nullptr) return false;
    const std::string& prefix = field(r, "prefix").text;
    const std::string& suffix = field(r, "suffix").text;
    // Both texts are checked before either is stored, so an element never ends up with only its
    // prefix set by a refused record.
    if (!bag_text(prefix) || !bag_text(suffix)) return fail(c, "a bag_affix text too long");
    bag->coordinate.prefixes[element] = prefix;
    bag->coordinate.suffixes[element] = suffix;
    return true;
}

// Fills the surface finish part of an existing bag, once per annotation. The precision follows the
// same range as a note's decimal places.
bool late_bag_finish(Check& c, const Record& r)
{
    Nx_Builder_Bag* bag = bag_values_owner(c, r, -1);
    if (bag == nullptr) return false;
    const long long precision = field(r, "precision").integer;
    if (!decimal_places(precision)) return fail(c, "bad bag_finish precision");
    if (!bag_text(field(r, "e").text)) return fail(c, "a bag_finish text too long");
    Nx_Surface_Finish_Bag& f = bag->finish;
    f.tolerance = field(r, "tolerance").reals[0];
    f.lower_tolerance = field(r, "lower_tolerance").reals[0];
    // Integers as read lie within 32 bits: a bag keeps any finish and tolerance type.
    f.finish = integer_field(r, "finish");
    f.e = field(r, "e").text;
    f.tolerance_type = integer_field(r, "tolerance_type");
    f.tolerance_precision = static_cast<int>(precision);
    return true;
}

// Sets the model views an annotation is shown in, from a single record per annotation. The list
// replaces what was there, and read_ids has already refused a view named twice.
bool late_annotation_views(Check& c, const Record& r)
{
    Object* o = annotation_owner(c, r);
    if (o == nullptr) return false;
    if (!c.viewed_annotations.insert(o->id).second)
        return fail(c, "a second annotation_views of the annotation");
    std::vector<tag_t> views;
    if (!read_ids(c, r, "views", &views)) return false;
    if (views.size() > static_cast<std::size_t>(NX_ANNOTATION_VIEWS_MAX))
        return fail(c, "too many annotation views");
    for (tag_t id : views) {
        const Object* v = object_of(c, id);
        // Being a view is not enough: the view must also be of the modeling type, so a drawing or
        // a view of another kind is refused.
        if (v == nullptr || v->type != UF_view_type || v->view_type != NX_VIEW_TYPE_MODELING)
            return fail(c, reference_text(id) + " names no model view");
    }
    o->drafting.shown_in_views = std::move(views);
    return true;
}

// Sets an annotation's pick points from one record. They are plain coordinates without references,
// so only their number is limited and nothing needs resolving later.
bool late_annotation_pick_points(Check& c, const Record& r)
{
    Object* o = annotation_owner(c, r);
    if (o == nullptr) return false;
    if (!c.picked_annotations.insert(o->id).second)
        return fail(c, "a second annotation_pick_points of the annotation");
    std::vector<std::array<double, 3>> points;
    if (!read_points(c, r, "points", NX_ANNOTATION_PICK_POINTS_MAX, &points)) return false;
    o->drafting.pick_points = std::move(points);
    return true;
}

// The object of=@ names, a label (or, with gdt, a GD&T symbol too); null with the error.
Object* label_owner(Check& c, const Record& r, bool gdt = true)
{
    Object* o = object_of(c, field(r, "of").integer);
    const bool kind =
        o != nullptr && o->type == UF_drafting_entity_type &&
        (o->subtype == UF_draft_label_subtype || (gdt && o->subtype == UF_draft_gdt_subtype));
    // The kind flag is false for a missing object, so the second test never touches a null
    // pointer. A label or GD&T symbol also counts only once its label data has been made.
    if (!kind || !o->drafting.label.made)
        return fail(c, reference_text(field(r, "of").integer) + " names no label"), nullptr;
    return o;
}

// Adds one leader symbol to a label or GD&T symbol. Several records may name the same owner; they
// accumulate in file order up to the limit, with no announced count to match.
bool late_leader_symbol(Check& c, const Record& r)
{
    Object* o = label_owner(c, r);
    if (o == nullptr) return false;
    if (o->drafting.leader_symbols.size() >= static_cast<std::size_t>(NX_LEADER_SYMBOLS_MAX))
        return fail(c, "too many leader symbols");
    UF_DRF_label_symbol_s y;
    const long long type = field(r, "type").integer, filled = field(r, "filled").integer;
    // Checked before narrowing, so that a huge number is not taken for a small one.
    if (type < NX_LEADER_SYMBOL_TYPE_MIN || type > NX_LEADER_SYMBOL_TYPE_MAX || filled < 0 ||
        filled > 1)
        return fail(c, "bad leader symbol values");
    y.type = static_cast<int>(type);
    y.filled = static_cast<int>(filled);
    const std::vector<double>& at = field(r, "position").reals;
    std::copy(at.begin(), at.end(), y.position);
    y.angle = field(r, "angle").reals[0];
    y.size = field(r, "size").reals[0];
    // The ranges above cover the type and the filled flag; this tests the finished symbol as a
    // whole, position, angle and size included, before it is stored.
    if (!nx_valid_leader_symbol(y)) return fail(c, "bad leader symbol values");
    o->drafting.leader_symbols.push_back(y);
    return true;
}

// The record carries nothing but its owner: its presence alone sets the flag. Only true labels
// qualify, since passing false shuts out GD&T symbols.
bool late_weld_symbol(Check& c, const Record& r)
{
    Object* o = label_owner(c, r, false);
    if (o == nullptr) return false;
    if (o->drafting.weld_symbol) return fail(c, "a second weld_symbol of the label");
    o->drafting.weld_symbol = true;
    return true;
}

// Announces how many label_leader records follow for a label, in the same way a builder bag
// announces its leaders.
bool late_label_leaders(Check& c, const Record& r)
{
    Object* o = label_owner(c, r);
    if (o == nullptr) return false;
    if (o->drafting.label_leaders_set) return fail(c, "a second label_leaders of the label");
    const long long leaders = field(r, "leaders").integer;
    if (leaders < 0 || leaders > NX_LABEL_LEADERS_MAX)
        return fail(c, "bad number of label leaders");
    // The flag is kept apart from the list because a label may have its leaders set to none.
    // add_bag_records goes by the flag, so such a label gets its record back with a count of 0.
    o->drafting.label_leaders_set = true;
    c.label_leaders_due[o->id] = {leaders, c.line};
    return true;
}

// Adds one announced leader to a label. It is built in a local value and stored last, so the list
// and the remaining count change only when the whole record has passed.
bool late_label_leader(Check& c, const Record& r)
{
    Object* o = label_owner(c, r);
    if (o == nullptr) return false;
    const auto due = c.label_leaders_due.find(o->id);
    if (due == c.label_leaders_due.end()) return fail(c, "a label_leader before its label_leaders");
    if (due->second.first == 0) return fail(c, "more label_leader records than announced");
    Nx_Label_Leader l;
    const long long attach = field(r, "attach").integer;
    if (attach != NX_LEADER_ATTACH_OBJECT && attach != NX_LEADER_ATTACH_POSITION)
        return fail(c, "bad label leader attach type");
    l.attach_type = static_cast<int>(attach);
    const std::vector<long long>& pairs = field(r, "objects").integers;
    // The integers come in pairs of object and view, so an odd number is refused. The list 12, 0,
    // 15, 3 means object 12 without a view and object 15 in view 3. An empty list is accepted.
    if (pairs.size() % 2 != 0 ||
        pairs.size() / 2 > static_cast<std::size_t>(NX_LABEL_LEADER_OBJECTS_MAX))
        return fail(c, "bad number of label leader objects");
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const Object* object = object_of(c, pairs[i]);
        // The first id of a pair is required and may not be the label itself; only the second one
        // may be 0.
        if (object == nullptr || object == o)
            return fail(c, reference_text(pairs[i]) + " names no object");
        const Object* view = pairs[i + 1] == 0 ? nullptr : object_of(c, pairs[i + 1]);
        if (pairs[i + 1] != 0 &&
            (view == nullptr || (view->type != UF_view_type && view->type != UF_drawing_type)))
            return fail(c, reference_text(pairs[i + 1]) + " names no view");
        l.objects.push_back({static_cast<tag_t>(pairs[i]), static_cast<tag_t>(pairs[i + 1])});
    }
    if (!read_points(c, r, "segments", NX_LABEL_LEADER_SEGMENTS_MAX, &l.segments)) return false;
    o->drafting.label_leaders.push_back(std::move(l));
    --due->second.first;
    return true;
}

// ---- class refinements, regions and surface finish symbols

// The record's owner, once for the record's kind; null with the error.
Object* refined_owner(Check& c, const Record& r, const char* what)
{
    Object* o = object_of(c, field(r, "of").integer);
    if (o == nullptr)
        return fail(c, reference_text(field(r, "of").integer) + " names no object"), nullptr;
    // The key is record kind and object, so one object may have both an instance_class and a
    // surface_finish record but not two of either. The entry is made before the caller checks the
    // object's type.
    if (!c.instance_records.emplace(static_cast<int>(r.kind->kind), o->id).second)
        return fail(c, std::string("a second ") + what + " of the object"), nullptr;
    return o;
}

// Refines an object's class by name. The record has to be worked through before a centerline_3d
// record of the same object, because late_centerline looks at the class set here;
// add_instance_records writes them in that order.
bool late_instance_class(Check& c, const Record& r)
{
    Object* o = refined_owner(c, r, "instance_class");
    if (o == nullptr) return false;
    const Nx_Instance_Class_Entry* entry = nx_find_instance_class(field(r, "class").text.c_str());
    if (entry == nullptr) return fail(c, "unknown instance class");
    // The table entry says whether the class is for dimensions. Such a class needs a dimension,
    // and any other class needs a drafting entity or a smart model instance, so the two groups
    // cannot be mixed.
    const bool fits = entry->dimension
                          ? o->type == UF_dimension_type
                          : o->type == UF_drafting_entity_type || is_smart_model_instance(*o);
    if (!fits) return fail(c, "the instance class does not fit the object");
    o->instance_class = entry->cls;
    return true;
}

// Sets the type of a drafting region. Type 0 is accepted here, though the writer leaves the record
// out for it because it is what a region has without one.
bool late_pmi_region(Check& c, const Record& r)
{
    Object* o = refined_owner(c, r, "pmi_region");
    if (o == nullptr) return false;
    if (o->type != UF_drafting_region_type)
        return fail(c, reference_text(field(r, "of").integer) + " names no region");
    const long long type = field(r, "type").integer;
    if (type < 0 || type > NX_REGION_TYPE_MAX) return fail(c, "bad region type");
    o->region_type = static_cast<int>(type);
    return true;
}

// The curves of a region's list: objects of the file of a curve type, none twice in its lists.
bool read_region_curves(Check& c, const Record& r, const char* key, std::set<long long>& seen,
                        std::vector<tag_t>* out)
{
    for (long long id : field(r, key).integers) {
        const Object* o = object_of(c, id);
        if (o == nullptr || (o->type != UF_line_type && o->type != UF_circle_type &&
                             o->type != UF_conic_type && o->type != UF_spline_type))
            return fail(c, reference_text(id) + " names no curve");
        // The caller passes one set for both the boundary and the hatch list, so a curve in the
        // boundary cannot appear among the hatch curves either.
        if (!seen.insert(id).second)
            return fail(c, reference_text(id) + " is a region curve twice");
        out->push_back(static_cast<tag_t>(id));
    }
    return true;
}

// A region's plane (none, or origin and orthonormal rows) and origin point (none, or 3 reals).
bool read_region_places(Check& c, const Record& r, Object* o)
{
    const std::vector<double>& plane = field(r, "plane").reals;
    const std::vector<double>& point = field(r, "point").reals;
    if (!plane.empty()) {
        // A plane is twelve reals: three for the origin, then nine for the matrix, which therefore
        // starts at offset 3. It is kept in the object's general drafting origin and matrix, and
        // the region only notes that it has one.
        if (plane.size() != 12 || !valid_matrix(plane.data() + 3))
            return fail(c, "bad region plane");
        std::copy_n(plane.begin(), 3, o->drafting.origin);
        std::copy_n(plane.begin() + 3, 9, o->drafting.matrix);
        o->region.has_plane = true;
    }
    // The flag tells a region without an origin point from one whose point is (0, 0, 0). Leaving
    // the point out is valid, so this ends in success.
    if (point.empty()) return true;
    if (point.size() != 3) return fail(c, "bad region origin point");
    std::copy_n(point.begin(), 3, o->region.origin_point);
    o->region.has_origin_point = true;
    return true;
}

// Reads the curves, associated objects, plane and origin point of a region, once per region. The
// lists are filled in the object directly, not in a local copy.
bool late_region_data(Check& c, const Record& r)
{
    Object* o = refined_owner(c, r, "region_data");
    if (o == nullptr) return false;
    if (o->type != UF_drafting_region_type)
        return fail(c, reference_text(field(r, "of").integer) + " names no region");
    std::set<long long> curves;
    if (!read_region_curves(c, r, "boundary", curves, &o->region.boundary) ||
        !read_region_curves(c, r, "hatch", curves, &o->region.hatch) ||
        !read_ids(c, r, "associated", &o->region.associated))
        return false;
    // Associated objects may be of any type but not the region itself. They are not entered in the
    // curve set, so a boundary curve may also be an associated object.
    for (tag_t id : o->region.associated)
        if (const Object* a = object_of(c, id); a == nullptr || a == o)
            return fail(c, reference_text(id) + " names no object");
    return read_region_places(c, r, o);
}

bool late_centerline(Check& c, const Record& r)
{
    Object* o = refined_owner(c, r, "centerline_3d");
    if (o == nullptr) return false;
    // Only an object already refined to the centre line class may carry these ends, so its
    // instance_class record must have been handled first.
    if (o->instance_class != Nx_Class::pmi_centerline_3d)
        return fail(c, reference_text(field(r, "of").integer) + " names no centre line");
    const std::vector<double>& start = field(r, "start").reals;
    const std::vector<double>& end = field(r, "end").reals;
    const std::vector<double>& colour = field(r, "colour").reals;
    // Start and end are laid side by side, start in 0 to 2 and end in 3 to 5, because valid_line
    // judges the two points together.
    double ends[6];
    std::copy(start.begin(), start.end(), ends);
    std::copy(end.begin(), end.end(), ends + 3);
    if (!valid_line(ends)) return fail(c, "bad centre line ends");
    if (std::any_of(colour.begin(), colour.end(), [](double v) { return v < 0 || v > 1; }))
        return fail(c, "bad centre line colour");
    Centerline_Kept& k = o->centerline;
    // Set only after the ends and the colour have passed; add_instance_records writes the centre
    // line back by this flag.
    k.set = true;
    std::copy_n(ends, 3, k.start);
    std::copy_n(ends + 3, 3, k.end);
    std::copy(colour.begin(), colour.end(), k.colour);
    return true;
}

// Sets the standard and angle of a surface finish symbol. Only smart model instances take them,
// and the writer leaves out the record when the angle is 0 and the standard is ISO.
bool late_surface_finish(Check& c, const Record& r)
{
    Object* o = refined_owner(c, r, "surface_finish");
    if (o == nullptr) return false;
    if (!is_smart_model_instance(*o))
        return fail(c, reference_text(field(r, "of").integer) + " names no smart model instance");
    const long long standard = field(r, "standard").integer;
    if (standard < 0 || standard > NX_SURFACE_FINISH_STANDARD_MAX)
        return fail(c, "bad surface finish standard");
    // Reals as read are finite.
    o->finish_angle = field(r, "angle").reals[0];
    o->finish_standard = static_cast<int>(standard);
    return true;
}

// Writing: what a region was made with, when it has any of it.
void add_region_record(std::string* out, const Object& o,
                       const std::function<long long(tag_t)>& id_of)
{
    const Region_Kept& k = o.region;
    // A region with none of these data gets no record. With at least one of them, the full record
    // is written and the missing parts stay empty lists, which the reader takes as not given.
    if (k.boundary.empty() && k.hatch.empty() && k.associated.empty() && !k.has_plane &&
        !k.has_origin_point)
        return;
    Value plane, point;
    if (k.has_plane) {
        plane.reals.assign(o.drafting.origin, o.drafting.origin + 3);
        plane.reals.insert(plane.reals.end(), o.drafting.matrix, o.drafting.matrix + 9);
    }
    if (k.has_origin_point) point.reals.assign(k.origin_point, k.origin_point + 3);
    add_record(out, Kind::region_data,
               {integer(o.id), id_list(k.boundary, id_of), id_list(k.hatch, id_of),
                id_list(k.associated, id_of), plane, point});
}

// Writing: the refinement, the region's kind and data and the symbol's data where they are not
// a new object's.
void add_instance_records(std::string* out, const Object& o,
                          const std::function<long long(tag_t)>& id_of)
{
    // A class without an entry in the table gives a null pointer and no record, so the object
    // reads back without a refinement. This record must stay ahead of the centre line one below,
    // whose reader depends on it.
    if (const Nx_Instance_Class_Entry* e = nx_find_instance_class(o.instance_class)) {
        Value name;
        name.text = e->name;
        add_record(out, Kind::instance_class, {integer(o.id), name});
    }
    if (o.type == UF_drafting_region_type && o.region_type != 0)
        add_record(out, Kind::pmi_region, {integer(o.id), integer(o.region_type)});
    if (o.type == UF_drafting_region_type) add_region_record(out, o, id_of);
    // Refined into another class since, it is no centre line and keeps no ends.
    if (o.centerline.set && o.instance_class == Nx_Class::pmi_centerline_3d) {
        Value start, end, colour;
        start.reals.assign(o.centerline.start, o.centerline.start + 3);
        end.reals.assign(o.centerline.end, o.centerline.end + 3);
        colour.reals.assign(o.centerline.colour, o.centerline.colour + 3);
        add_record(out, Kind::centerline_3d, {integer(o.id), start, end, colour});
    }
    if (is_smart_model_instance(o) &&
        (o.finish_angle != 0 || o.finish_standard != NX_SURFACE_FINISH_STANDARD_ISO))
        add_record(out, Kind::surface_finish,
                   {integer(o.id), real_value(o.finish_angle), integer(o.finish_standard)});
}

// ---- dimension texts

// The lines of a text field, one a line: an empty text is one empty line, as written.
std::vector<std::string> split_text_lines(const std::string& text)
{
    // The result has at least one line. "a\n\nb" gives "a", "" and "b", and "a\n" gives "a" and
    // "", so a final newline is not lost. joined_text_lines puts the same text together again.
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Inverse of split_text_lines for any list with at least one line. A list without lines and a list
// with one empty line both give an empty text, which is read back as one empty line.
std::string joined_text_lines(const std::vector<std::string>& lines)
{
    std::string text;
    for (size_t i = 0; i < lines.size(); ++i) (text += i ? "\n" : "") += lines[i];
    return text;
}

// The dimension of=@ names, one that takes texts; null with the error.
Object* text_dimension_owner(Check& c, const Record& r)
{
    Object* o = object_of(c, field(r, "of").integer);
    // Dimensions with the assorted mark take no texts and are refused like objects of another
    // type.
    if (o == nullptr || o->type != UF_dimension_type || o->drafting.assorted)
        return fail(c, reference_text(field(r, "of").integer) + " names no dimension with texts"),
               nullptr;
    return o;
}

// Sets a dimension's frame flags and announces its texts. The entry in dimension_texts_due also
// marks the dimension as done and stays there at a count of 0, so a second record is noticed.
bool late_dimension_texts(Check& c, const Record& r)
{
    Object* o = text_dimension_owner(c, r);
    if (o == nullptr) return false;
    if (c.dimension_texts_due.count(o->id) != 0)
        return fail(c, "a second dimension_texts of the dimension");
    const long long frames = field(r, "frames").integer, texts = field(r, "texts").integer;
    if (texts < 0 || texts > NX_DIM_TEXTS_MAX) return fail(c, "bad number of dimension texts");
    // The flags are checked with the whole set (bag_leaders_valid), once its texts are read.
    o->drafting.dimension_frames = static_cast<int>(frames);
    c.dimension_texts_due[o->id] = {texts, c.line};
    return true;
}

// Adds one announced text to a dimension, in file order. The steps run from cheap to costly: the
// count, the type, the byte size, then splitting and checking the lines.
bool late_dimension_text(Check& c, const Record& r)
{
    Object* o = text_dimension_owner(c, r);
    if (o == nullptr) return false;
    const auto due = c.dimension_texts_due.find(o->id);
    if (due == c.dimension_texts_due.end())
        return fail(c, "a dimension_text before its dimension_texts");
    if (due->second.first == 0) return fail(c, "more dimension_text records than announced");
    Nx_Dimension_Text_Spec t;
    const long long type = field(r, "type").integer;
    // Checked before narrowing, so that a huge number is not taken for a small one.
    if (type < NX_DIM_TEXT_VALUE || type > NX_DIM_TEXT_APPENDED_AFTER)
        return fail(c, "bad dimension text type");
    t.type = static_cast<int>(type);
    // Reals as read are finite.
    std::copy_n(field(r, "origin").reals.begin(), 3, t.origin);
    const std::string& text = field(r, "lines").text;
    // More lines or bytes than a text holds are refused before they are split.
    if (text.size() > static_cast<size_t>(NX_DIM_TEXT_LINES_MAX) * (NX_DIM_TEXT_LINE_MAX + 1))
        return fail(c, "bad dimension text lines");
    t.lines = split_text_lines(text);
    // Judges this text alone, with no frames, so that an error is reported at its own line. The
    // complete set is judged again with the real frame flags in bag_leaders_valid.
    if (!nx_valid_dimension_texts({t}, 0)) return fail(c, "bad dimension text lines");
    o->drafting.dimension_texts.push_back(std::move(t));
    --due->second.first;
    return true;
}

// Writing: a dimension's texts and frames as set.
void add_dimension_text_records(std::string* out, const Object& o)
{
    const Drafting_Object& d = o.drafting;
    // Frames alone are enough for a record, which then announces 0 texts. The count must equal the
    // number of dimension_text records written below, or the reader refuses the file.
    if (o.type != UF_dimension_type || (d.dimension_texts.empty() && d.dimension_frames == 0))
        return;
    add_record(out, Kind::dimension_texts,
               {integer(o.id), integer(d.dimension_frames),
                integer(static_cast<long long>(d.dimension_texts.size()))});
    for (const Nx_Dimension_Text_Spec& t : d.dimension_texts) {
        Value origin, lines;
        origin.reals.assign(t.origin, t.origin + 3);
        lines.text = joined_text_lines(t.lines);
        add_record(out, Kind::dimension_text, {integer(o.id), integer(t.type), origin, lines});
    }
}

// Writing: a note's values where they are not a new bag's.
void add_bag_value_records(std::string* out, const Object& o)
{
    // Called after the builder_bag record is written, as the reader needs the bag before its
    // values. Each group is left out when its values equal those of a new bag, which is what the
    // reader starts from.
    const Nx_Builder_Bag& bag = o.drafting.builder_bag;
    const Nx_Coordinate_Note_Bag& k = bag.coordinate;
    const bool toggled =
        std::any_of(std::begin(k.toggles), std::end(k.toggles), [](bool t) { return t; });
    const bool tracked = std::any_of(std::begin(k.tracking_point), std::end(k.tracking_point),
                                     [](double v) { return v != 0; });
    if (bag.number_value != 0 || k.decimal_places != 0 || tracked || toggled) {
        Value tracking, toggles;
        tracking.reals.assign(k.tracking_point, k.tracking_point + 3);
        // Writes an entry for every element, off ones included, because the reader assigns toggles
        // by position.
        for (bool t : k.toggles) toggles.integers.push_back(t ? 1 : 0);
        add_record(out, Kind::bag_note,
                   {integer(o.id), real_value(bag.number_value), integer(k.decimal_places),
                    tracking, toggles});
    }
    for (int e = 0; e < NX_COORDINATE_ELEMENTS; ++e) {
        // One non-empty text of the two is enough. The element number goes into the record, so
        // skipped elements leave no doubt about where a later one belongs.
        if (k.prefixes[e].empty() && k.suffixes[e].empty()) continue;
        Value prefix, suffix;
        prefix.text = k.prefixes[e];
        suffix.text = k.suffixes[e];
        add_record(out, Kind::bag_affix, {integer(o.id), integer(e), prefix, suffix});
    }
    const Nx_Surface_Finish_Bag& f = bag.finish;
    if (f.tolerance != 0 || f.lower_tolerance != 0 || f.finish != 0 || !f.e.empty() ||
        f.tolerance_type != 0 || f.tolerance_precision != 0) {
        Value e;
        e.text = f.e;
        add_record(out, Kind::bag_finish,
                   {integer(o.id), real_value(f.tolerance), real_value(f.lower_tolerance),
                    integer(f.finish), e, integer(f.tolerance_type),
                    integer(f.tolerance_precision)});
    }
}

// Writing: the bag with its leaders, the views, the label's leaders as set.
void add_bag_records(std::string* out, const Object& o,
                     const std::function<long long(tag_t)>& id_of)
{
    // Null references are written as 0 without asking id_of, and the readers take 0 back as none.
    const auto id = [&id_of](tag_t t) { return t == NULL_TAG ? 0 : id_of(t); };
    const Nx_Builder_Bag& bag = o.drafting.builder_bag;
    // An annotation without a bag writes none of the bag records. The main record goes first with
    // the number of leaders, then exactly that many bag_leader records, then the note, affix and
    // finish values.
    if (bag.kind != NX_BUILDER_BAG_NONE) {
        Value colour, lines;
        colour.reals.assign(bag.text_colour, bag.text_colour + 3);
        // Flattens the lines into one run of reals, component after component, which read_points
        // cuts up again by its fixed size.
        for (const auto& l : bag.line_components)
            lines.reals.insert(lines.reals.end(), l.begin(), l.end());
        add_record(out, Kind::builder_bag,
                   {integer(o.id), integer(bag.kind), colour, real_value(bag.text_size),
                    real_value(bag.id_symbol_size), integer(bag.draw_x ? 1 : 0),
                    integer(static_cast<long long>(bag.leaders.size())), lines,
                    integer(bag.index == 1 ? 0 : bag.index)});
        for (const Nx_Leader_Bag& l : bag.leaders) {
            Value arrow, jogs;
            arrow.reals.assign(l.arrow, l.arrow + 3);
            for (const auto& j : l.jogs) jogs.reals.insert(jogs.reals.end(), j.begin(), j.end());
            add_record(out, Kind::bag_leader,
                       {integer(o.id), arrow, integer(id(l.arrow_object)),
                        integer(id(l.arrow_view)), real_value(l.stub_size), integer(l.arrowhead),
                        integer(l.stub_side), integer(l.terminator_type), integer(l.jog_array_size),
                        jogs});
        }
        add_bag_value_records(out, o);
    }
    if (!o.drafting.shown_in_views.empty())
        add_record(out, Kind::annotation_views,
                   {integer(o.id), id_list(o.drafting.shown_in_views, id_of)});
    if (!o.drafting.pick_points.empty()) {
        Value points;
        for (const auto& p : o.drafting.pick_points)
            points.reals.insert(points.reals.end(), p.begin(), p.end());
        add_record(out, Kind::annotation_pick_points, {integer(o.id), points});
    }
    for (const UF_DRF_label_symbol_s& y : o.drafting.leader_symbols) {
        Value at;
        at.reals.assign(y.position, y.position + 3);
        add_record(out, Kind::leader_symbol,
                   {integer(o.id), integer(y.type), integer(y.filled), at, real_value(y.angle),
                    real_value(y.size)});
    }
    if (o.drafting.weld_symbol) add_record(out, Kind::weld_symbol, {integer(o.id)});
    add_dimension_text_records(out, o);
    // Everything below is for labels with leaders set. A record for other annotations has to be
    // written above this return, or it would be skipped for them.
    if (!o.drafting.label_leaders_set) return;
    // A leader is written even when all its objects have dropped out, so this count always matches
    // the records that follow.
    add_record(out, Kind::label_leaders,
               {integer(o.id), integer(static_cast<long long>(o.drafting.label_leaders.size()))});
    for (const Nx_Label_Leader& l : o.drafting.label_leaders) {
        Value objects, segments;
        for (const UF_DRF_label_object_s& e : l.objects)
            // An object not written (deleted) drops out, as it does from the label's info.
            if (const long long object = id(e.object); object > 0)
                objects.integers.insert(objects.integers.end(), {object, id(e.view)});
        for (const auto& g : l.segments)
            segments.reals.insert(segments.reals.end(), g.begin(), g.end());
        add_record(out, Kind::label_leader,
                   {integer(o.id), integer(l.attach_type), objects, segments});
    }
}

// ---- PMI dimensions' data, their callouts' parameters and hole packages

Value text_value(const std::string& text)
{
    Value value;
    value.text = text;
    return value;
}

// Puts texts together with a newline between them. No texts and a single empty text give the same
// result, so the callout records carry the number of texts as well.
std::string joined(const std::vector<std::string>& texts)
{
    std::string out;
    for (size_t k = 0; k < texts.size(); ++k) out += (k == 0 ? "" : "\n") + texts[k];
    return out;
}

// True when a dimension differs from one with default data. It decides whether a pmi_dimension
// record is written, so a member added to the data needs a test here or it would be lost on its
// own.
bool has_pmi_data(const Nx_Pmi_Dimension_Data& d)
{
    return d.dimension_class != NX_PMI_DIMENSION_PLAIN || d.reference || d.tolerance_type != 0 ||
           d.measurement_method != 0 || d.hole_style || !d.associated_objects.empty() ||
           !d.callout.empty();
}

void add_pmi_dimension_records(std::string* out, const Object& o,
                               const std::function<long long(tag_t)>& id_of)
{
    const Nx_Pmi_Dimension_Data& d = o.drafting.pmi_dimension;
    if (!has_pmi_data(d)) return;
    Value features, parameters;
    // The two lists run in parallel: entry k of the first is a feature's type and entry k of the
    // second the number of its parameters. The parameters follow as records of their own.
    for (const Nx_Hole_Callout_Feature& f : d.callout) {
        features.integers.push_back(f.type);
        parameters.integers.push_back(static_cast<long long>(f.parameters.size()));
    }
    add_record(out, Kind::pmi_dimension,
               {integer(o.id), integer(d.dimension_class), integer(d.reference ? 1 : 0),
                integer(d.tolerance_type), integer(d.measurement_method),
                integer(d.hole_style ? 1 : 0), id_list(d.associated_objects, id_of), features,
                parameters});
    // A callout_parameter record does not say which feature it belongs to. The reader works that
    // out from the counts and the order, so the parameters must be written in exactly the order of
    // the features above.
    for (const Nx_Hole_Callout_Feature& f : d.callout)
        for (const Nx_Hole_Callout_Parameter& p : f.parameters)
            add_record(out, Kind::callout_parameter,
                       {integer(o.id), integer(p.type), integer(p.display ? 1 : 0),
                        integer(static_cast<long long>(p.prefixes.size())),
                        text_value(joined(p.prefixes)), text_value(p.value),
                        integer(static_cast<long long>(p.suffixes.size())),
                        text_value(joined(p.suffixes)), real_value(p.upper_tolerance_metric)});
}

// Writes a hole package's data for each feature the caller recognises as one, default values
// included. Depth expressions that are not set go out as 0.
void add_hole_package_record(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of)
{
    const auto id = [&id_of](tag_t t) { return t == NULL_TAG ? 0 : id_of(t); };
    const Nx_Hole_Package_Spec& h = o.hole_package;
    add_record(out, Kind::hole_package,
               {integer(o.id), integer(h.type), integer(h.depth_limit_option),
                integer(id(h.threaded_hole_depth)), integer(id(h.thread_depth)),
                integer(id(h.drill_size_hole_depth)), text_value(h.thread_size)});
}

// The object of=@ names, a dimension; null with the error.
Object* dimension_owner(Check& c, const Record& r)
{
    Object* o = object_of(c, field(r, "of").integer);
    if (o == nullptr || o->type != UF_dimension_type)
        return fail(c, reference_text(field(r, "of").integer) + " names no dimension"), nullptr;
    return o;
}

// The callout's feature types with no parameters yet, and the counts announced; false with the
// error.
bool read_callout_features(Check& c, const Record& r, Nx_Pmi_Dimension_Data* d,
                           std::vector<long long>* counts)
{
    const std::vector<long long>& types = field(r, "features").integers;
    *counts = field(r, "parameters").integers;
    // The types and the counts pair up by position, so lists of different length are refused
    // before either is indexed.
    if (types.size() != counts->size()) return fail(c, "bad pmi_dimension parameters");
    if (types.size() > static_cast<size_t>(NX_HOLE_CALLOUT_FEATURES_MAX))
        return fail(c, "too many callout feature types");
    for (size_t k = 0; k < types.size(); ++k) {
        // Searches only the types before k. For 4, 7, 4 the third is found at position 0 and
        // refused; at k = 0 the range is empty, find returns its end and the test passes.
        if (std::find(types.begin(), types.begin() + static_cast<std::ptrdiff_t>(k), types[k]) !=
            types.begin() + static_cast<std::ptrdiff_t>(k))
            return fail(c, "a callout feature type twice");
        if ((*counts)[k] < 0 || (*counts)[k] > NX_HOLE_CALLOUT_PARAMETERS_MAX)
            return fail(c, "bad number of callout parameters");
        // Integers as read lie within 32 bits.
        d->callout.push_back({static_cast<int>(types[k]), {}});
    }
    return true;
}

// Sets the class interface data of a dimension and announces its callout parameters. It must come
// before the dimension's callout_parameter records, as it replaces the whole data with callout
// features that have no parameters yet.
bool late_pmi_dimension(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    // The entry made at the end serves as the mark of a record already read, even for a dimension
    // without any callout feature.
    if (c.callout_due.count(o->id) != 0) return fail(c, "a second pmi_dimension of the dimension");
    const long long cls = field(r, "class").integer, reference = field(r, "reference").integer,
                    hole_style = field(r, "hole_style").integer;
    if (cls < NX_PMI_DIMENSION_PLAIN || cls > NX_PMI_DIMENSION_CLASS_MAX)
        return fail(c, "bad PMI dimension class");
    if (reference < 0 || reference > 1 || hole_style < 0 || hole_style > 1)
        return fail(c, "bad PMI dimension flag");
    Nx_Pmi_Dimension_Data d;
    d.dimension_class = static_cast<int>(cls);
    d.reference = reference == 1;
    d.hole_style = hole_style == 1;
    d.tolerance_type = integer_field(r, "tolerance_type");
    d.measurement_method = integer_field(r, "method");
    if (!read_ids(c, r, "objects", &d.associated_objects)) return false;
    if (d.associated_objects.size() > static_cast<size_t>(NX_PMI_DIMENSION_OBJECTS_MAX))
        return fail(c, "too many PMI dimension objects");
    for (tag_t id : d.associated_objects) {
        const Object* a = object_of(c, id);
        if (a == nullptr || a == o) return fail(c, reference_text(id) + " names no object");
    }
    std::vector<long long> counts;
    if (!read_callout_features(c, r, &d, &counts)) return false;
    o->drafting.pmi_dimension = std::move(d);
    // Keeps the announced counts, one per feature, and the line of the record for
    // late_callout_parameter and pmi_dimensions_valid.
    c.callout_due[o->id] = {std::move(counts), c.line};
    return true;
}

// A count of prefixes or suffixes and their texts one a line; false with the error.
bool read_affixes(Check& c, const Record& r, const char* count_key, const char* texts_key,
                  std::vector<std::string>* out)
{
    const long long count = field(r, count_key).integer;
    const std::string& texts = field(r, texts_key).text;
    if (count < 0 || count > NX_HOLE_CALLOUT_AFFIXES_MAX)
        return fail(c, std::string("bad number of ") + count_key);
    // With a count of 0 the text must be empty as well. As fail returns false, the expression
    // gives true for an empty text and otherwise records the error.
    if (count == 0) return texts.empty() || fail(c, std::string("bad ") + texts_key);
    size_t from = 0;
    for (long long k = 0; k < count; ++k) {
        // All affixes but the last end at a newline, and the last takes the rest. For a count of 2
        // and "A\nBC" the first ends at 1 and gives "A", the second starts at 2, ends at 4 and
        // gives "BC". Too few newlines give npos and are refused.
        const size_t end = k + 1 < count ? texts.find('\n', from) : texts.size();
        if (end == std::string::npos) return fail(c, std::string("bad ") + texts_key);
        out->push_back(texts.substr(from, end - from));
        // As the last affix takes the rest of the text, any surplus newline ends up in it; the
        // check of each affix is what judges such a text.
        if (!valid_hole_callout_affix(out->back())) return fail(c, std::string("bad ") + texts_key);
        from = end + 1;
    }
    return true;
}

bool late_callout_parameter(Check& c, const Record& r)
{
    Object* o = dimension_owner(c, r);
    if (o == nullptr) return false;
    const auto due = c.callout_due.find(o->id);
    if (due == c.callout_due.end()) return fail(c, "a callout_parameter before its pmi_dimension");
    std::vector<Nx_Hole_Callout_Feature>& callout = o->drafting.pmi_dimension.callout;
    size_t k = 0;
    // Finds the first feature that still lacks parameters. With counts 2, 0, 1 the first two
    // records go to feature 0, feature 1 is passed over since it needs none, and the third goes to
    // feature 2. A fourth finds all of them full and is refused.
    while (k < callout.size() &&
           static_cast<long long>(callout[k].parameters.size()) >= due->second.first[k])
        ++k;
    if (k == callout.size()) return fail(c, "more callout_parameter records than announced");
    Nx_Hole_Callout_Parameter p;
    p.type = integer_field(r, "type");
    const long long display = field(r, "display").integer;
    if (display < 0 || display > 1) return fail(c, "bad callout parameter display");
    p.display = display == 1;
    if (!read_affixes(c, r, "prefixes", "prefix_texts", &p.prefixes) ||
        !read_affixes(c, r, "suffixes", "suffix_texts", &p.suffixes))
        return false;
    p.value = field(r, "value").text;
    if (!valid_hole_callout_text(p.value)) return fail(c, "bad callout parameter value");
    // Reals as read are finite.
    p.upper_tolerance_metric = field(r, "tolerance").reals[0];
    // Stored only when all parts have passed. The size of this list is also the progress counter,
    // so there is no separate count to lower as there is for leaders.
    callout[k].parameters.push_back(std::move(p));
    return true;
}

// A depth expression of a hole package: @0 none, else an expression; false with the error.
bool depth_expression(Check& c, const Record& r, const char* key, tag_t* out)
{
    const long long id = field(r, key).integer;
    *out = static_cast<tag_t>(id);
    if (id == 0) return true;
    const Object* e = object_of(c, id);
    // The type test fails over to fail, which records the error and returns false. The id is
    // already in out by then, but late_hole_package gives up its local data on a failure.
    return (e != nullptr && e->type == NX_expression_type) ||
           fail(c, reference_text(id) + " names no expression");
}

// Fills the data of a hole package feature, once per feature. The values are gathered in a local
// structure and moved to the object after the thread size has passed.
bool late_hole_package(Check& c, const Record& r)
{
    Object* o = object_of(c, field(r, "of").integer);
    // A hole package is not a type of its own: it is a feature whose text equals the hole package
    // name. add_pmi_records uses the same test when writing.
    if (o == nullptr || o->type != UF_feature_type || o->text != NX_HOLE_PACKAGE_FEATURE)
        return fail(c, reference_text(field(r, "of").integer) + " names no hole package");
    if (!c.hole_packages.insert(o->id).second)
        return fail(c, "a second hole_package of the feature");
    Nx_Hole_Package_Spec h;
    h.type = integer_field(r, "type");
    h.depth_limit_option = integer_field(r, "depth_limit");
    if (!depth_expression(c, r, "threaded_hole_depth", &h.threaded_hole_depth) ||
        !depth_expression(c, r, "thread_depth", &h.thread_depth) ||
        !depth_expression(c, r, "drill_size_hole_depth", &h.drill_size_hole_depth))
        return false;
    h.thread_size = field(r, "thread_size").text;
    if (!valid_hole_package_texts(h)) return fail(c, "bad hole package thread size");
    o->hole_package = std::move(h);
    return true;
}

} // namespace

// Writes an object's PMI-related records, those that apply to its type. The order inside each
// group matters for reading: occurrences follow their pmi record, leaders and values follow their
// bag, and parameters follow their pmi_dimension.
void add_pmi_records(std::string* out, const Object& o,
                     const std::function<long long(tag_t)>& id_of)
{
    if (o.type == NX_pmi_type) {
        const Pmi_Kept& p = o.gdt.pmi;
        Value label;
        label.text = p.label;
        add_record(out, Kind::pmi,
                   {integer(o.id), integer(p.kind), id_list(p.instances, id_of),
                    id_list(p.objects, id_of), label, integer(p.number)});
        // Relies on the occurrences being held by ascending place, since late_occurrence refuses
        // any other order.
        for (const Pmi_Occurrence& k : p.occurrences) {
            Value path, handle;
            path.integers.assign(k.path.begin(), k.path.end());
            handle.text = k.handle;
            add_record(out, Kind::pmi_occurrence,
                       {integer(o.id), integer(static_cast<long long>(k.place)), path, handle});
        }
    }
    const Associative_Origin& a = o.gdt.associative_origin;
    // Written only if an origin was set and the object is an annotation, the same condition
    // late_origin puts on the owner.
    if (a.set && pmi_annotation_type(o.type)) {
        Value origin;
        origin.reals.assign(a.origin, a.origin + 3);
        const long long other = a.annotation == NULL_TAG ? 0 : id_of(a.annotation);
        add_record(out, Kind::assoc_origin,
                   {integer(o.id), integer(a.type), integer(a.alignment), integer(other), origin});
    }
    // Takes the same two groups of owners that annotation_owner accepts, so that the records
    // written can be read back.
    if (pmi_annotation_type(o.type) || is_smart_model_instance(o)) add_bag_records(out, o, id_of);
    add_instance_records(out, o, id_of);
    if (o.type == UF_dimension_type) add_pmi_dimension_records(out, o, id_of);
    if (o.type == UF_feature_type && o.text == NX_HOLE_PACKAGE_FEATURE)
        add_hole_package_record(out, o, id_of);
}

// Writes the counter only when it has moved on from 1. The record has to stand before the PMI
// records, because check_pmi compares each number with the counter at the moment it is read.
void add_pmi_numbering_record(std::string* out, const Part& part)
{
    if (part.next_pmi_number != 1)
        add_record(out, Kind::pmi_numbering, {integer(part.next_pmi_number)});
}

// First stage for the records of this file, called as each one is read. The counter takes effect
// at once, a pmi record makes its object at once, and every record except the counter is queued
// for late_pmi_record.
bool check_pmi_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::pmi_numbering) {
        const long long next = field(r, "next").integer;
        if (!c.once_seen.insert(Kind::pmi_numbering).second)
            return fail(c, "a second pmi_numbering");
        // The counter starts at 1 at the lowest and must fit an int. The maximum itself is
        // accepted, though late_pmi can then give out no further number.
        if (next < 1 || next > std::numeric_limits<int>::max())
            return fail(c, "bad next PMI number");
        c.out->part.next_pmi_number = static_cast<int>(next);
        return true;
    }
    if (r.kind->kind == Kind::pmi && !check_pmi(c, r)) return false;
    c.late.push_back(r);
    // The queued copy keeps the line it was read at, which would otherwise be gone by the time the
    // record is worked through.
    c.late.back().line = c.line;
    return true;
}

// Second stage: passes each queued record to its function once all objects are read. Records that
// depend on one another, such as a bag and its leaders, must arrive here in file order. A kind
// without a line here passes unchecked, so a new kind that is queued needs one.
bool late_pmi_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::pmi) return late_pmi(c, r);
    if (r.kind->kind == Kind::assoc_origin) return late_origin(c, r);
    if (r.kind->kind == Kind::pmi_occurrence) return late_occurrence(c, r);
    if (r.kind->kind == Kind::builder_bag) return late_builder_bag(c, r);
    if (r.kind->kind == Kind::bag_leader) return late_bag_leader(c, r);
    if (r.kind->kind == Kind::bag_note) return late_bag_note(c, r);
    if (r.kind->kind == Kind::bag_affix) return late_bag_affix(c, r);
    if (r.kind->kind == Kind::bag_finish) return late_bag_finish(c, r);
    if (r.kind->kind == Kind::annotation_views) return late_annotation_views(c, r);
    if (r.kind->kind == Kind::annotation_pick_points) return late_annotation_pick_points(c, r);
    if (r.kind->kind == Kind::label_leaders) return late_label_leaders(c, r);
    if (r.kind->kind == Kind::label_leader) return late_label_leader(c, r);
    if (r.kind->kind == Kind::leader_symbol) return late_leader_symbol(c, r);
    if (r.kind->kind == Kind::weld_symbol) return late_weld_symbol(c, r);
    if (r.kind->kind == Kind::dimension_texts) return late_dimension_texts(c, r);
    if (r.kind->kind == Kind::dimension_text) return late_dimension_text(c, r);
    if (r.kind->kind == Kind::pmi_dimension) return late_pmi_dimension(c, r);
    if (r.kind->kind == Kind::callout_parameter) return late_callout_parameter(c, r);
    if (r.kind->kind == Kind::hole_package) return late_hole_package(c, r);
    if (r.kind->kind == Kind::instance_class) return late_instance_class(c, r);
    if (r.kind->kind == Kind::pmi_region) return late_pmi_region(c, r);
    if (r.kind->kind == Kind::region_data) return late_region_data(c, r);
    if (r.kind->kind == Kind::centerline_3d) return late_centerline(c, r);
    if (r.kind->kind == Kind::surface_finish) return late_surface_finish(c, r);
    return true;
}

// To be called after all late records are done, when the remaining counts are final. Records
// beyond the announced number were refused on arrival, so a count other than 0 means some are
// missing.
bool bag_leaders_valid(Check& c)
{
    for (const auto* due : {&c.bag_leaders_due, &c.label_leaders_due})
        for (const auto& [id, left] : *due)
            if (left.first != 0) {
                // Moves the error to the line of the record that announced the leaders, as there
                // is no line for the missing one.
                c.line = left.second;
                return fail(c, "fewer leader records than announced");
            }
    for (const auto& [id, left] : c.dimension_texts_due) {
        c.line = left.second;
        if (left.first != 0) return fail(c, "fewer dimension_text records than announced");
        const Object* o = object_of(c, id);
        // Only now are all texts of the dimension present, so this is where they are judged
        // together with the frame flags. The line was set above for this error too, and the object
        // was found when its entry was made.
        if (!nx_valid_dimension_texts(o->drafting.dimension_texts, o->drafting.dimension_frames))
            return fail(c, "bad dimension texts or frames");
    }
    return true;
}

// Counterpart of bag_leaders_valid for callouts, also to be called after all late records. Surplus
// parameters were refused by late_callout_parameter, so a difference here means too few. The
// counts and the features have the same length, as both come from read_callout_features.
bool pmi_dimensions_valid(Check& c)
{
    for (const auto& [id, due] : c.callout_due) {
        const Object* o = object_of(c, id);
        const std::vector<Nx_Hole_Callout_Feature>& callout = o->drafting.pmi_dimension.callout;
        for (size_t k = 0; k < callout.size(); ++k)
            if (static_cast<long long>(callout[k].parameters.size()) != due.first[k]) {
                c.line = due.second;
                return fail(c, "fewer callout_parameter records than announced");
            }
    }
    return true;
}

// Replaces the file ids left in an object's links by the tags of the placed objects. It must run
// once per object, since a second pass would look up tags as if they were ids. A new link field
// filled by a late_ function here needs a line in this function too.
void resolve_pmi_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    // These lists need no null test because read_ids admits only ids from 1 up.
    for (tag_t& t : placed.gdt.pmi.instances) t = tag_of_id[static_cast<int>(t)];
    for (tag_t& t : placed.gdt.pmi.objects) t = tag_of_id[static_cast<int>(t)];
    tag_t& other = placed.gdt.associative_origin.annotation;
    if (other != NULL_TAG) other = tag_of_id[static_cast<int>(other)];
    // Zero means no reference and must stay so. Looking it up with the index operator would add an
    // entry for 0 to the map.
    const auto resolve = [&tag_of_id](tag_t& t) {
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (Nx_Leader_Bag& l : placed.drafting.builder_bag.leaders) {
        resolve(l.arrow_object);
        resolve(l.arrow_view);
    }
    for (tag_t& t : placed.drafting.shown_in_views) resolve(t);
    // The three region lists have the same type, so one loop over their addresses covers them all.
    for (auto* list : {&placed.region.boundary, &placed.region.hatch, &placed.region.associated})
        for (tag_t& t : *list) resolve(t);
    for (tag_t& t : placed.drafting.pmi_dimension.associated_objects) resolve(t);
    Nx_Hole_Package_Spec& h = placed.hole_package;
    for (tag_t* t : {&h.threaded_hole_depth, &h.thread_depth, &h.drill_size_hole_depth})
        resolve(*t);
    for (Nx_Label_Leader& l : placed.drafting.label_leaders)
        for (UF_DRF_label_object_s& e : l.objects) {
            resolve(e.object);
            resolve(e.view);
        }
}

// ---- associativity entries and point parents
namespace {

// Used by both the reader and the writer of association entries, so that entries are written only
// for owners the reader accepts.
bool drafting_owner(const Object& o)
{
    return valid_pmi_object(o.type, 0);
}

// An entry's object field: @0 none, else an object other than the owner; false with the error.
bool entry_object(Check& c, const Record& r, const char* key, const Object& owner, tag_t* out)
{
    // The output is null unless the id is found, so a refused or absent reference leaves no stray
    // id in the entry.
    const long long id = field(r, key).integer;
    *out = NULL_TAG;
    if (id == 0) return true;
    const Object* o = object_of(c, id);
    if (o == nullptr || o == &owner) return fail(c, reference_text(id) + " names no object");
    *out = static_cast<tag_t>(id);
    return true;
}

// Adds one associativity entry to a drafting object. An object may have several, kept in file
// order up to the limit, and each of the three references in an entry may be none.
bool late_association(Check& c, const Record& r)
{
    Object* o = object_of(c, field(r, "of").integer);
    if (o == nullptr || !drafting_owner(*o))
        return fail(c, reference_text(field(r, "of").integer) + " names no drafting object");
    if (o->drafting.assoc_entries.size() >= static_cast<size_t>(NX_ASSOC_ENTRIES_MAX))
        return fail(c, "too many association records of the object");
    UF_DRF_assoc_data_s e;
    if (!entry_object(c, r, "object1", *o, &e.assoc_object_1) ||
        !entry_object(c, r, "object2", *o, &e.assoc_object_2) ||
        !entry_object(c, r, "view", *o, &e.object_view))
        return false;
    // The lookup cannot give null here, since entry_object has just found this id. Only a view
    // will do; a drawing, which a leader accepts, is refused.
    if (e.object_view != NULL_TAG && object_of(c, e.object_view)->type != UF_view_type)
        return fail(c, reference_text(field(r, "view").integer) + " names no view");
    // Integers as read lie within 32 bits.
    e.point_type = integer_field(r, "point_type");
    // Left out: none given, (0, 0, 0); reals as read are finite.
    const std::vector<double>& point = field(r, "point").reals;
    if (!point.empty()) std::copy_n(point.begin(), 3, e.assoc_point);
    o->drafting.assoc_entries.push_back(e);
    return true;
}

// Sets the parents of a smart point from a single record, as the point's inputs. The order of the
// ids is kept, and each parent must exist and differ from the point.
bool late_point_parents(Check& c, const Record& r)
{
    const long long point = field(r, "of").integer;
    Object* o = object_of(c, point);
    if (o == nullptr || o->type != UF_point_type)
        return fail(c, reference_text(point) + " names no point");
    if (!c.parented_points.insert(point).second)
        return fail(c, "a second point_parents of the point");
    const std::vector<long long>& ids = field(r, "parents").integers;
    // A point without parents has no such record, so an empty list is refused;
    // add_association_records keeps to this by writing nothing in that case.
    if (ids.empty() || ids.size() > static_cast<size_t>(NX_POINT_PARENTS_MAX))
        return fail(c, "bad number of point parents");
    std::vector<tag_t> parents;
    for (long long id : ids) {
        const Object* p = object_of(c, id);
        if (p == nullptr || p == o) return fail(c, reference_text(id) + " names no parent");
        parents.push_back(static_cast<tag_t>(id));
    }
    o->inputs = std::move(parents);
    return true;
}

} // namespace

void add_association_records(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of)
{
    const auto id = [&id_of](tag_t t) { return t == NULL_TAG ? 0 : id_of(t); };
    // Entries are written only for an object that has no associations of its own and no label
    // made.
    if (drafting_owner(o) && o.drafting.associations.empty() && !o.drafting.label.made)
        for (const UF_DRF_assoc_data_s& e : o.drafting.assoc_entries)
            add_record(out, Kind::association,
                       {integer(o.id), integer(id(e.assoc_object_1)), integer(id(e.assoc_object_2)),
                        integer(id(e.object_view)), integer(e.point_type), point_value(e)});
    if (o.type != UF_point_type) return;
    Value parents;
    // Parents whose id is 0 or less are dropped. If none is left the record is left out
    // altogether, as the reader takes no empty list.
    for (tag_t t : o.inputs)
        if (const long long p = id(t); p > 0) parents.integers.push_back(p);
    if (!parents.integers.empty()) add_record(out, Kind::point_parents, {integer(o.id), parents});
}

// Nothing is checked while reading: both kinds only refer to other objects, which may come later,
// so the record is queued with its line for late_association_record.
bool check_association_record(Check& c, const Record& r)
{
    c.late.push_back(r);
    c.late.back().line = c.line;
    return true;
}

// Second stage for the queued entries and point parents. As in late_pmi_record, a kind not named
// here passes without a check.
bool late_association_record(Check& c, const Record& r)
{
    if (r.kind->kind == Kind::association) return late_association(c, r);
    if (r.kind->kind == Kind::point_parents) return late_point_parents(c, r);
    return true;
}

// Does for associativity entries what resolve_pmi_links does for PMI data, and likewise must run
// once per object. The null test keeps an absent reference absent.
void resolve_association_links(Object& placed, std::map<int, tag_t>& tag_of_id)
{
    const auto resolve = [&tag_of_id](tag_t& t) {
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (UF_DRF_assoc_data_s& e : placed.drafting.assoc_entries) {
        resolve(e.assoc_object_1);
        resolve(e.assoc_object_2);
        resolve(e.object_view);
    }
}

} // namespace nx::qprt
