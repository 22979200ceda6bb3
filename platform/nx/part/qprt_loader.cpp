// The checked loader: the whole text is parsed and checked into a Loaded part first; only a
// text with no fault reaches commit, which gives the tags.
#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"
#include "platform/nx/core/curve_rules.h"
#include "platform/nx/core/expression_parser.h"
#include "platform/nx/core/part_settings.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_types.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_notes.h"
#include "platform/nx/part/qprt_bodies.h"
#include "platform/nx/part/qprt_check.h"
#include "platform/nx/part/qprt_drawings.h"
#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"
#include "platform/nx/part/qprt_sketches.h"
#include "platform/nx/part/qprt_symbol_records.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <tuple>

namespace nx::qprt {
namespace {

// Longest part file id the loader takes, counted in bytes: 64 passes, 65 is refused.
constexpr size_t file_id_max = 64;

// Refuses the characters that would break the places a file id is written to: the colon, which
// parts the id from the object number in a handle, the quote and backslash, and control characters
// below the space.
bool valid_file_id(const std::string& id)
{
    if (id.empty() || id.size() > file_id_max) return false;
    // Reading the bytes as unsigned char matters: with a signed char, a byte of 0x80 or above
    // would compare below the space and a non-ASCII id would be refused.
    for (unsigned char ch : id)
        if (ch < ' ' || ch == ':' || ch == '"' || ch == '\\') return false;
    return true;
}

// Fills the part's own values and sets two limits that later records are held to: next_id bounds
// the object ids, and objects_announced is compared with the count of objects once the whole text
// has been read.
bool check_part(Check& c, const Record& r, size_t records_left)
{
    Part& p = c.out->part;
    p.file_id = field(r, "file_id").text;
    const long long units = field(r, "units").integer, modified = field(r, "modified").integer;
    p.tolerance = field(r, "tolerance").reals[0];
    const long long next_id = field(r, "next_id").integer;
    c.objects_announced = field(r, "objects").integer;
    if (!valid_file_id(p.file_id)) return fail(c, "bad part file id");
    if (units != UF_PART_METRIC && units != UF_PART_ENGLISH) return fail(c, "bad units");
    // Written as a negated test so that a NaN fails too; tolerance <= 0 would let it through.
    if (!(p.tolerance > 0)) return fail(c, "the tolerance must be above 0");
    if (modified != 0 && modified != 1) return fail(c, "bad modified flag");
    if (next_id < 1) return fail(c, "bad next id");
    // An object takes at least one record, so more objects than remaining lines cannot be right.
    // With 5 lines in the text, 3 follow the opening two, and an announced count of 4 is refused
    // at once.
    if (c.objects_announced < 0 || static_cast<size_t>(c.objects_announced) > records_left)
        return fail(c, "the object count is beyond the data");
    p.units = static_cast<int>(units);
    // The settings start from the defaults for the units, so this comes after the units are
    // checked. Later settings, layer, colour, view and drafting records change these defaults, and
    // a text without such records keeps them.
    p.settings = new_part_settings(p.units);
    p.modified = modified != 0;
    p.next_id = static_cast<int>(next_id);
    return true;
}

// Reads the lexeme by the type already set in a->type, so the caller sets the type first. The
// other value members of the attribute keep their defaults.
bool parse_attribute_value(const std::string& lexeme, Attribute* a)
{
    long long v = 0;
    switch (a->type) {
    case UF_ATTR_integer:
        // The comma expression yields true after the assignment; returning the assigned value
        // itself would make an integer attribute of 0 look like a parse failure.
        return parse_int(lexeme, &v) && ((a->integer = static_cast<int>(v)), true);
    case UF_ATTR_real: return parse_real(lexeme, &a->real);
    case UF_ATTR_string:
    case UF_ATTR_reference: return unquote(lexeme, &a->text);
    case UF_ATTR_null: return lexeme == "null";
    case UF_ATTR_time: {
        // A time is two integers with a comma between them: "120,45" gives time[0] = 120 and
        // time[1] = 45. Both are parsed before either is stored.
        const size_t comma = lexeme.find(',');
        long long d = 0, t = 0;
        if (comma == std::string::npos || !parse_int(lexeme.substr(0, comma), &d) ||
            !parse_int(lexeme.substr(comma + 1), &t))
            return false;
        a->time[0] = static_cast<int>(d);
        a->time[1] = static_cast<int>(t);
        return true;
    }
    default: return false;
    }
}

} // namespace

// Builds the attribute in a local and copies it to *out as the last step, so a refused record
// leaves the caller's attribute as it was. It stands outside the unnamed namespace and so has
// external linkage.
bool read_attribute_fields(Check& c, const Record& r, Attribute* out)
{
    Attribute a;
    a.title = field(r, "title").text;
    a.type = static_cast<int>(field(r, "type").integer);
    a.index = static_cast<int>(field(r, "index").integer);
    // The reference type is tested by itself because it lies outside the run from integer to
    // string. A type inside the run that has no case in parse_attribute_value is still refused
    // there, as a bad value.
    const bool known =
        (a.type >= UF_ATTR_integer && a.type <= UF_ATTR_string) || a.type == UF_ATTR_reference;
    if (!known) return fail(c, "bad attribute type");
    if (!parse_attribute_value(field(r, "value").text, &a)) return fail(c, "bad attribute value");
    const long long locked = field(r, "locked").integer;
    if (locked != 0 && locked != 1) return fail(c, "bad attribute lock");
    a.locked = locked == 1;
    // A quoted lexeme can yield a std::string with a NUL inside it, and code that takes the text
    // as a C string would see it cut short there.
    if (a.title.find('\0') != std::string::npos || a.text.find('\0') != std::string::npos)
        return fail(c, "a NUL in an attribute's title or text");
    *out = a;
    return true;
}

namespace {

bool check_attribute(Check& c, const Record& r)
{
    Attribute a;
    if (!read_attribute_fields(c, r, &a)) return false;
    // An "of" field of 0 means the attribute belongs to the part itself; another number goes
    // through owner, which must find an object already read. An attribute record therefore comes
    // after its object's record.
    Attribute_List* list = &c.out->part_attributes;
    if (field(r, "of").integer != 0) {
        size_t index = 0;
        Object* o = owner(c, r, &index);
        if (o == nullptr) return false;
        list = &o->attributes;
    }
    // The size is compared because set_attribute can return 0 without the list growing, which here
    // means that the attribute was there before. A repeated attribute is a fault of the text, not
    // an update.
    const size_t before = list->size();
    if (set_attribute(list, a) != 0 || list->size() == before)
        return fail(c, "attribute \"" + a.title + "\" refused or given twice");
    return true;
}

// A record that makes an object: its id, then its kind's values.
bool check_geometry(Check& c, const Record& r, int type)
{
    // Ids run from 1 to next_id - 1: with next_id 5, the ids 1 to 4 pass and 5 is refused. An
    // object made later in the part can then take next_id without meeting a loaded one.
    const long long id = field(r, "id").integer;
    if (id < 1 || id >= c.out->part.next_id) return fail(c, "object id out of range");
    if (c.object_of_id.count(id) != 0) return fail(c, "object id given twice");
    Object o;
    o.type = type;
    o.id = static_cast<int>(id);
    // Starts at 1 because field 0 is the id. The numbers of the reals fields are strung together
    // in the order the record kind declares them, and the validity checks below depend on that
    // layout.
    for (size_t i = 1; i < r.values.size(); ++i)
        if (r.kind->fields[i].type == Field_Type::reals)
            o.values.insert(o.values.end(), r.values[i].reals.begin(), r.values[i].reals.end());
    if (type == UF_line_type && !valid_line(o.values.data())) return fail(c, "a line of no length");
    if (type == NX_matrix_type && !valid_matrix(o.values.data()))
        return fail(c, "the matrix is not orthonormal");
    if (type == UF_datum_axis_type) {
        if (!valid_line(o.values.data())) return fail(c, "a datum axis of no length");
        o.subtype = NX_fixed_datum_axis_subtype;
    }
    // The matrix must have been read before the csys that uses it. place_objects relies on this
    // order, as it looks up the matrix's tag at the moment it places the csys.
    if (type == UF_coordinate_system_type) {
        const long long m = field(r, "matrix").integer;
        const auto it = c.object_of_id.find(m);
        if (it == c.object_of_id.end() || c.out->objects[it->second].type != NX_matrix_type)
            return fail(c, reference_text(m) + " names no matrix");
        // Still the matrix's id in the file, held in a tag_t; place_objects swaps it for the tag.
        o.reference = static_cast<tag_t>(m);
    }
    // Taken before the push, the size is the index the object is about to get. Other records find
    // the object by this index, which stays right when the vector grows and moves its elements.
    c.object_of_id[id] = c.out->objects.size();
    c.out->objects.push_back(o);
    // has_display and has_name run parallel to objects and are indexed by the same position, so an
    // object pushed without these two entries would shift the flags of the objects after it.
    c.has_display.push_back(false);
    c.has_name.push_back(false);
    return true;
}

bool check_display_record(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    // The type table decides what may carry a display, looked up by type and subtype together; a
    // pair unknown to the table is refused like one that is not displayable.
    const Nx_Type_Entry* entry = nx_find_type(o->type, o->subtype);
    if (entry == nullptr || !entry->displayable) return fail(c, "the object is not displayable");
    if (c.has_display[index]) return fail(c, "a second display of the object");
    c.has_display[index] = true;
    const auto get = [&](const char* key) { return static_cast<int>(field(r, key).integer); };
    // Display is filled by position, so the five keys must stay in the order of its members:
    // layer, colour, blank, font, width.
    o->display = Display{get("layer"), get("color"), get("blank"), get("font"), get("width")};
    o->translucency = get("translucency");
    if (o->translucency < 0 || o->translucency > NX_TRANSLUCENCY_MAX)
        return fail(c, "bad translucency");
    // fail returns false, so "check || fail(...)" gives true when the check holds and otherwise
    // records the message and gives false. Many checks in the loader end this way.
    return check_display(o->display) == 0 || fail(c, "a display value out of its range");
}

bool check_name_record(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (c.has_name[index]) return fail(c, "a second name of the object");
    c.has_name[index] = true;
    o->name = field(r, "text").text;
    // The NUL test must come before check_name, which is given a C string: a name such as "AB",
    // NUL, "CD" would be judged there as the two-character "AB".
    if (o->name.empty() || o->name.find('\0') != std::string::npos) return fail(c, "bad name");
    // View names are unique within a part, while other objects may share a name. The set is filled
    // as names arrive, so the second of two equal view names is the one reported.
    if (o->type == UF_view_type && !c.view_names.insert(o->name).second)
        return fail(c, "a second view named \"" + o->name + "\"");
    return check_name(o->name.c_str()) == 0 || fail(c, "the name is too long");
}

// Ids as tags until commit gives the tags (a list's id 0 would name the part: refused later).
std::vector<tag_t> id_list(const std::vector<long long>& ids)
{
    // Numbers below 1 become NULL_TAG: {3, 0, -2} gives 3 and two NULL_TAGs. The list keeps its
    // length and order, and check_links later refuses the NULL_TAG entries of a deferred object.
    std::vector<tag_t> out;
    for (long long id : ids) out.push_back(id < 1 ? NULL_TAG : static_cast<tag_t>(id));
    return out;
}

// Puts off the checks that need the complete object list. It records the object read last, so it
// must be called in the same record that made the object, before another is added. The index is
// kept instead of a pointer, since the objects vector moves as it grows, and the line is kept so
// that a later fault can name it.
void defer(Check& c)
{
    c.pending.push_back({c.out->objects.size() - 1, c.line});
}

// "<file_id>:<id>", the handle of an object of a saved part.
bool valid_handle(const std::string& handle)
{
    // Splits at the last colon. In "part1:12" the file id is "part1" and the id 12; in "a:b:12"
    // the left side is "a:b", which valid_file_id refuses for its colon. ":12" fails on the empty
    // file id and "part1:0" on the id.
    const size_t colon = handle.rfind(':');
    long long id = 0;
    return colon != std::string::npos && valid_file_id(handle.substr(0, colon)) &&
           parse_int(handle.substr(colon + 1), &id) && id > 0;
}

bool check_feature(Check& c, const Record& r)
{
    Object* o = new_object(c, r, UF_feature_type, NX_feature_subtype);
    if (o == nullptr) return false;
    o->text = field(r, "kind").text;
    if (!plain_text(o->text, NX_OBJ_NAME_MAX)) return fail(c, "bad feature kind");
    // Inputs and objects may name records further down the text, so nothing is looked up here. The
    // ids are checked in check_references and become tags in resolve_links.
    o->inputs = id_list(field(r, "inputs").integers);
    o->links = id_list(field(r, "objects").integers);
    o->values = field(r, "parameters").reals;
    // The id of the feature's body, or 0 when it names none; check_references sees to it that a
    // nonzero one is a body.
    o->reference = static_cast<tag_t>(field(r, "body").integer);
    const long long suppressed = field(r, "suppressed").integer;
    const long long broken = field(r, "link_broken").integer;
    if ((suppressed != 0 && suppressed != 1) || (broken != 0 && broken != 1))
        return fail(c, "bad feature flag");
    o->suppressed = suppressed == 1;
    o->link_broken = broken == 1;
    // A 0 is accepted and kept as NX_FEATURE_BOOLEAN_NONE, so code after the loader meets one
    // value for "no Boolean". A number other than 0 must be one of the four named kinds.
    const long long boolean = field(r, "boolean").integer;
    if (boolean != 0 && boolean != NX_FEATURE_BOOLEAN_NONE && boolean != NX_FEATURE_BOOLEAN_UNITE &&
        boolean != NX_FEATURE_BOOLEAN_SUBTRACT && boolean != NX_FEATURE_BOOLEAN_INTERSECT)
        return fail(c, "bad feature Boolean kind");
    o->boolean = boolean == 0 ? NX_FEATURE_BOOLEAN_NONE : static_cast<int>(boolean);
    o->master = static_cast<tag_t>(field(r, "master").integer);      // an id until the commit
    o->mirror_plane = static_cast<tag_t>(field(r, "plane").integer); // likewise
    // An empty link means that the feature is not linked. The handle is checked for its form
    // alone, since it may name an object of another part.
    o->link_handle = field(r, "link").text;
    if (!o->link_handle.empty() && !valid_handle(o->link_handle))
        return fail(c, "bad WAVE link source");
    defer(c);
    return true;
}

bool check_facet_model(Check& c, const Record& r)
{
    Object* o = new_object(c, r, UF_faceted_model_type, NX_facet_model_subtype);
    if (o == nullptr) return false;
    const long long finished = field(r, "finished").integer;
    if (finished != 0 && finished != 1) return fail(c, "bad finished flag");
    o->finished = finished == 1;
    const long long faces = field(r, "faces").integer, solid = field(r, "solid").integer;
    if (faces < 0 || faces > INT_MAX) return fail(c, "bad facet face count");
    if (solid < 0 || solid > INT_MAX) return fail(c, "bad faceted solid");
    o->facet_faces = static_cast<int>(faces);
    o->facet_solid = static_cast<tag_t>(solid); // an id until the commit gives the tag
    // Face tags are optional, but if given there must be a solid and exactly one tag for each
    // facet face: a model of 6 facet faces carries 6 tags or none. A model without a solid
    // therefore has an empty links list.
    const std::vector<long long>& face_tags = field(r, "face_tags").integers;
    if (!face_tags.empty() && (solid == 0 || face_tags.size() != static_cast<size_t>(faces)))
        return fail(c, "facet face tags need the solid and one a facet face");
    o->links = id_list(face_tags); // the faces of its facet faces, checked once all are read
    // A model with no solid has no references to check, so it is not deferred. Its facets'
    // adjacencies are still checked, as check_references goes through the facets of all objects
    // for that.
    if (o->facet_solid != NULL_TAG) defer(c);
    return true;
}

// The face tags of a facet model: each a face object of its solid, once.
bool check_facet_face_tags(Check& c, const Object& model)
{
    std::set<tag_t> seen;
    for (tag_t id : model.links) {
        const Object& face = c.out->objects[c.object_of_id.at(id)];
        // The face must belong to the very solid the model names. Both sides of the comparison are
        // file ids at this point, as no tags have been given yet.
        const bool of_solid = face.type == UF_solid_type && face.subtype == UF_solid_face_subtype &&
                              face.body == model.facet_solid;
        if (!of_solid) return fail(c, reference_text(id) + " names no face of the faceted solid");
        if (!seen.insert(id).second) return fail(c, reference_text(id) + " tags two facet faces");
    }
    return true;
}

bool check_facet(Check& c, const Record& r)
{
    Object* model = owner_of_type(c, r, UF_faceted_model_type, "facet model");
    if (model == nullptr) return false;
    Facet f;
    f.vertices = field(r, "vertices").reals;
    f.normals = field(r, "normals").reals;
    const std::vector<long long>& adjacencies = field(r, "adjacencies").integers;
    // Three numbers make a vertex, so 12 values are 4 vertices. That facet then needs 4
    // adjacencies, one for each edge, and either 12 normal values or none.
    const size_t count = f.vertices.size() / 3;
    if (f.vertices.size() % 3 != 0 || count < static_cast<size_t>(NX_FACET_VERTICES_MIN))
        return fail(c, "a facet needs three values a vertex and three vertices");
    if (!f.normals.empty() && f.normals.size() != f.vertices.size())
        return fail(c, "a facet needs one normal a vertex or none");
    for (size_t i = 0; i < f.normals.size(); i += 3)
        if (f.normals[i] == 0 && f.normals[i + 1] == 0 && f.normals[i + 2] == 0)
            return fail(c, "a normal of no length");
    if (adjacencies.size() != count) return fail(c, "a facet needs one adjacency an edge");
    const long long face = field(r, "face").integer;
    // With 6 facet faces the face field may be -1 to 5, where -1 stands for no face. A model
    // without facet faces must write 0, which is stored as -1, so in memory -1 means "no face" in
    // both cases.
    const bool beyond =
        model->facet_faces > 0 ? face < -1 || face >= model->facet_faces : face != 0;
    if (beyond) return fail(c, "a facet face beyond the model's");
    f.face = model->facet_faces > 0 ? static_cast<int>(face) : -1;
    // Only the lower bound can be tested here, because an adjacency may name a facet whose record
    // has not been read. check_references tests the upper bound once the model's facet list is
    // complete.
    for (long long a : adjacencies) {
        if (a < NX_FACET_NO_ADJACENCY) return fail(c, "bad facet adjacency");
        f.adjacencies.push_back(static_cast<int>(a));
    }
    model->facets.push_back(std::move(f));
    return true;
}

bool check_group(Check& c, const Record& r)
{
    // A group may list members that come after it in the text, hence the defer. A member id that
    // is 0, unknown or the group's own is refused in check_links.
    Object* o = new_object(c, r, UF_group_type, NX_group_subtype);
    if (o == nullptr) return false;
    o->links = id_list(field(r, "members").integers);
    defer(c);
    return true;
}

// A reference set: origin and matrix kept as values (12), its members as links.
bool check_refset(Check& c, const Record& r)
{
    // The subtype comes from the record, so it is held to the two known ones before new_object
    // makes an object of it.
    const long long subtype = field(r, "subtype").integer;
    if (subtype != NX_reference_set_subtype && subtype != UF_reference_design_model_subtype)
        return fail(c, "bad reference set subtype");
    Object* o = new_object(c, r, UF_reference_set_type, static_cast<int>(subtype));
    if (o == nullptr) return false;
    // The layout is the origin's 3 numbers followed by the matrix's 9; readers of values count on
    // this order.
    o->values = field(r, "origin").reals;
    const std::vector<double>& m = field(r, "matrix").reals;
    o->values.insert(o->values.end(), m.begin(), m.end());
    o->links = id_list(field(r, "members").integers);
    defer(c);
    return true;
}

bool check_layer_category(Check& c, const Record& r)
{
    Object* o = new_object(c, r, UF_layer_category_type, NX_layer_category_subtype);
    if (o == nullptr) return false;
    o->text = field(r, "name").text;
    o->description = field(r, "description").text;
    // Each layer is range-checked as a long long before it is narrowed to int;
    // valid_layer_category then judges name, description and layers together.
    for (long long layer : field(r, "layers").integers) {
        if (layer < NX_LAYER_MIN || layer > NX_LAYER_MAX) return fail(c, "bad category layer");
        o->layers.push_back(static_cast<int>(layer));
    }
    if (!valid_layer_category(o->text, o->description, o->layers))
        return fail(c, "bad layer category");
    // The names of layer categories are unique in a part; inserting into the set both tests the
    // name and remembers it.
    if (!c.category_names.insert(o->text).second)
        return fail(c, "a second layer category of the name");
    return true;
}

bool check_expression(Check& c, const Record& r)
{
    Object* o = new_object(c, r, NX_expression_type, NX_expression_subtype);
    if (o == nullptr) return false;
    o->text = field(r, "text").text;
    o->values = field(r, "value").reals;
    if (o->text.find('\0') != std::string::npos || !valid_expression_text(o->text))
        return fail(c, "bad expression");
    // The name is the text before the first '=': "width=2*depth" is entered as "width", so
    // "width=5" later in the file is refused as a second expression of that name.
    if (!c.expression_names.insert(o->text.substr(0, o->text.find('='))).second)
        return fail(c, "a second expression of the name");
    return check_expression_group(c, r, o);
}

bool check_font(Check& c, const Record& r)
{
    Object* table = owner_of_type(c, r, UF_font_table_type, "font table");
    if (table == nullptr) return false;
    const std::string& name = field(r, "name").text;
    if (!plain_text(name, NX_FONT_NAME_MAX)) return fail(c, "bad font name");
    // Fonts are appended in the order of their records, so that order fixes a font's position in
    // the table; sorting or dropping font records would shift the positions.
    table->fonts.push_back(name);
    return true;
}

// Adds one text to a note read earlier. The text is built in a local and moved into the note at
// the end, so texts keep the order of their records.
bool check_note_text(Check& c, const Record& r)
{
    Object* note = owner_of_type(c, r, UF_drafting_entity_type, "note");
    if (note == nullptr) return false;
    Note_Text t;
    t.type = integer_field(r, "type");
    t.font = integer_field(r, "font");
    const std::vector<double>& origin = field(r, "origin").reals;
    std::copy(origin.begin(), origin.end(), t.origin);
    t.size = field(r, "size").reals[0];
    t.height = field(r, "height").reals[0];
    t.gap = field(r, "gap").reals[0];
    t.line_spacing = field(r, "line_spacing").reals[0];
    // Angle and aspect may be empty. An empty angle leaves the default of Note_Text in place,
    // while an empty aspect takes NX_NOTE_DEFAULT_ASPECT.
    const Value& angle = field(r, "angle");
    if (!angle.reals.empty()) t.angle = angle.reals[0];
    const Value& aspect = field(r, "aspect");
    t.aspect_ratio = aspect.reals.empty() ? NX_NOTE_DEFAULT_ASPECT : aspect.reals[0];
    // The gap and the angle are not in this test: both may be negative.
    if (t.font < 0 || t.size < 0 || t.height < 0 || t.line_spacing < 0 || t.aspect_ratio < 0)
        return fail(c, "a note text value out of its range");
    const std::string& lines = field(r, "lines").text;
    if (lines.find('\0') != std::string::npos) return fail(c, "a NUL in a note's text");
    // Splits at line feeds and keeps empty lines: "A\n\nB" gives "A", "" and "B", and "A\n" gives
    // "A" and "". An empty field gives one empty line, so a text has at least one line. When no
    // line feed is left, end is npos and substr takes the rest.
    for (size_t start = 0;;) {
        const size_t end = lines.find('\n', start);
        t.lines.push_back(lines.substr(start, end == std::string::npos ? end : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    t.text_mode = integer_field(r, "text_mode");
    // The mode is checked first because lines_fit_text_mode judges the lines by it.
    if (!valid_text_mode(t.text_mode)) return fail(c, "bad note text mode");
    if (!lines_fit_text_mode(t.text_mode, t.lines)) return fail(c, "a note's text not UTF-8");
    note->texts.push_back(std::move(t));
    return true;
}

// Each id of the list names an object other than the owner; false with the error.
bool check_links(Check& c, const Object& owner, const std::vector<tag_t>& ids)
{
    // NULL_TAG stands for a listed id below 1 and is refused first. An owner may not list itself.
    // Looking the id up shows that the object exists, not what type it is; tests of type are made
    // by the callers.
    for (tag_t id : ids)
        if (id == NULL_TAG || static_cast<int>(id) == owner.id || c.object_of_id.count(id) == 0)
            return fail(c, reference_text(id) + " names no object of the list");
    return true;
}

// An instance's master: another feature of the part that is no instance itself.
bool check_master(Check& c, const Object& feature)
{
    // NULL_TAG means that the feature is not an instance, which is the plain case.
    if (feature.master == NULL_TAG) return true;
    const auto it = c.object_of_id.find(feature.master);
    const Object* master = it == c.object_of_id.end() ? nullptr : &c.out->objects[it->second];
    // Refusing a master that has a master of its own keeps instances one level deep. If feature 7
    // names 4 and 4 names 2, feature 7 is refused; loops such as 4 naming 7 and 7 naming 4 are
    // ruled out by the same test.
    if (master == nullptr || master->type != UF_feature_type || master->id == feature.id ||
        master->master != NULL_TAG)
        return fail(c, reference_text(feature.master) + " names no master feature");
    return true;
}

// The deferred lists and the facet adjacencies, once every object is read; false with the
// line of the fault in c.line.
bool check_references(Check& c)
{
    for (const Check::Pending& p : c.pending) {
        // Set before the checks so that a failure is reported at the line of the object that holds
        // the reference, not at the end of the text, where the reading stopped.
        c.line = p.line;
        const Object& o = c.out->objects[p.object];
        // Runs before the checks of each type below, which look up the same ids and may count on
        // finding them.
        if (!check_links(c, o, o.links) || !check_links(c, o, o.inputs)) return false;
        // A facet model is here because it has a solid, so facet_solid is nonzero and must be a
        // body. The continue skips the feature checks, which do not concern it.
        if (o.type == UF_faceted_model_type) {
            const auto solid = c.object_of_id.find(o.facet_solid);
            if (solid == c.object_of_id.end() || !is_body_record(c.out->objects[solid->second]))
                return fail(c, reference_text(o.facet_solid) + " names no body");
            if (!check_facet_face_tags(c, o)) return false;
            continue;
        }
        if (o.type == UF_feature_type && !(check_master(c, o) && feature_set_valid(c, o)))
            return false;
        if (o.type == UF_smart_container_type && !smart_container_valid(c, o)) return false;
        // For a feature, reference is its body, and a feature without one is finished here. Other
        // types use reference for something else, such as a csys for its matrix, and must not be
        // held to naming a body.
        if (o.type != UF_feature_type || o.reference == NULL_TAG) continue;
        const auto it = c.object_of_id.find(o.reference);
        if (it == c.object_of_id.end() || !is_body_record(c.out->objects[it->second]))
            return fail(c, reference_text(o.reference) + " names no body");
    }
    // A model with 4 facets allows adjacencies up to 3. Lines are not kept for facets, so c.line
    // is set to 0, which load_text takes as a sign to name the last line of the text.
    for (const Object& o : c.out->objects)
        for (const Facet& f : o.facets)
            for (int a : f.adjacencies)
                if (a >= static_cast<int>(o.facets.size()))
                    return c.line = 0, fail(c, "a facet adjacency beyond the model's facets");
    return true;
}

// The first time of a record kind that a part has once; false with the error after.
bool first_of_kind(Check& c, const Record& r)
{
    // insert reports whether the kind was new, so the first record passes and leaves its mark, and
    // a second one reaches fail.
    return c.once_seen.insert(r.kind->kind).second ||
           fail(c, std::string("a second ") + r.kind->word + " record");
}

bool check_settings(Check& c, const Record& r)
{
    // Values go straight into the part's settings and are checked afterwards. That leaves no
    // half-read settings behind on a fault, because load_text then resets the whole Loaded.
    Part_Settings& s = c.out->part.settings;
    const std::vector<long long>& display = field(r, "display").integers;
    s.display_parameters.assign(display.begin(), display.end());
    s.gdt_standard = integer_field(r, "gdt_standard");
    s.gdt_edge_selection = integer_field(r, "gdt_edge_selection");
    s.work_layer = integer_field(r, "work_layer");
    s.creation.color = integer_field(r, "color");
    s.creation.font = integer_field(r, "font");
    s.creation.width = integer_field(r, "width");
    if (!valid_display_parameters(s.display_parameters))
        return fail(c, "a display parameter out of its range");
    // A GD&T value of 0 is accepted as it stands; another value must be one that the rules know.
    if ((s.gdt_standard != 0 && !valid_gdt_standard(s.gdt_standard)) ||
        (s.gdt_edge_selection != 0 && !valid_gdt_edge_selection(s.gdt_edge_selection)))
        return fail(c, "a GD&T setting out of its range");
    if (!valid_layer(s.work_layer)) return fail(c, "bad work layer");
    if (!valid_color(s.creation.color) || !valid_font(s.creation.font) ||
        !valid_width(s.creation.width))
        return fail(c, "a creation default out of its range");
    return true;
}

bool check_layer(Check& c, const Record& r)
{
    const int layer = integer_field(r, "number"), status = integer_field(r, "status");
    if (!valid_layer(layer)) return fail(c, "bad layer number");
    if (status != NX_LAYER_STATUS_VISIBLE && status != NX_LAYER_STATUS_INVISIBLE)
        return fail(c, "bad layer status");
    // emplace does not overwrite, so .second is false when the layer has a status already and the
    // record is refused. With operator[] the later record would win unnoticed.
    return c.out->part.settings.layer_status.emplace(layer, status).second ||
           fail(c, "a second status of layer " + std::to_string(layer));
}

bool check_create_width(Check& c, const Record& r)
{
    const int type = integer_field(r, "type"), subtype = integer_field(r, "subtype");
    const int width = integer_field(r, "width");
    // The type is looked up without a subtype, and the subtype has only a lower bound,
    // NX_ANY_SUBTYPE. The pair of both is the key, so one type may have a width for several
    // subtypes but one width for each.
    const Nx_Type_Entry* entry = nx_find_type(type);
    if (entry == nullptr || !entry->displayable || subtype < NX_ANY_SUBTYPE)
        return fail(c, "bad type of a creation width");
    if (!valid_width(width)) return fail(c, "bad creation width");
    return c.out->part.settings.creation.widths.emplace(std::make_pair(type, subtype), width)
               .second ||
           fail(c, "a second creation width of the type");
}

bool check_color(Check& c, const Record& r)
{
    const long long number = field(r, "number").integer;
    if (!valid_palette_number(static_cast<int>(number))) return fail(c, "bad colour number");
    // Without this test a second entry would replace the first in the palette, and which colour
    // held would hang on the order of the records.
    if (!c.colors.insert(number).second) return fail(c, "a second entry of the colour");
    Colour colour;
    colour.name = field(r, "name").text;
    const std::vector<double>& rgb = field(r, "rgb").reals;
    std::copy(rgb.begin(), rgb.end(), colour.rgb);
    if (!valid_colour(colour)) return fail(c, "bad colour name or values");
    c.out->part.settings.palette[static_cast<size_t>(number)] = colour;
    return true;
}

bool check_view(Check& c, const Record& r)
{
    View_Settings& v = c.out->part.settings.work_view;
    const auto& m = field(r, "matrix").reals;
    const auto& centre = field(r, "centre").reals;
    const auto& display = field(r, "display").integers;
    std::copy(m.begin(), m.end(), v.matrix);
    std::copy(centre.begin(), centre.end(), v.centre);
    v.size = field(r, "size").reals[0];
    for (int i = 0; i < NX_VIEW_DISPLAY_VALUE_COUNT; ++i)
        v.display[i] = static_cast<int>(display[static_cast<size_t>(i)]);
    // Clipping and projection are read into the same view before valid_view, so that the view is
    // judged with all its values in place.
    if (!read_view_clipping(c, r, &v) || !read_view_projection(c, r, &v)) return false;
    return valid_view(v) || fail(c, "bad work view");
}

bool check_drafting(Check& c, const Record& r)
{
    Drafting_Preferences& d = c.out->part.settings.drafting;
    // The preferences are taken over as whole lists; their lengths and values are judged together
    // by valid_drafting at the end.
    const auto& integers = field(r, "integers").integers;
    const auto& text_integers = field(r, "text_integers").integers;
    d.integers.assign(integers.begin(), integers.end());
    d.reals = field(r, "reals").reals;
    d.radius_symbol = field(r, "radius").text;
    d.diameter_symbol = field(r, "diameter").text;
    d.text_integers.assign(text_integers.begin(), text_integers.end());
    d.text_reals = field(r, "text_reals").reals;
    return valid_drafting(d) || fail(c, "bad drafting preferences");
}

bool check_wcs(Check& c, const Record& r)
{
    // Stays an id until commit maps it. The csys must come before this record in the text. Without
    // a wcs record wcs_id stays 0, and commit then leaves the part's wcs alone.
    c.out->wcs_id = field(r, "csys").integer;
    const auto it = c.object_of_id.find(c.out->wcs_id);
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != UF_coordinate_system_type)
        return fail(c, reference_text(c.out->wcs_id) + " names no coordinate system");
    return true;
}

// An arc's or conic's matrix: the id of a matrix read before it; false with the error.
bool matrix_reference(Check& c, const Record& r, Object* o)
{
    // The matrix has to precede the curve for the same reason as with a csys: place_objects maps
    // this reference while placing the curve, when tags exist just for the objects before it.
    const long long m = field(r, "matrix").integer;
    const auto it = c.object_of_id.find(m);
    if (it == c.object_of_id.end() || c.out->objects[it->second].type != NX_matrix_type)
        return fail(c, reference_text(m) + " names no matrix");
    o->reference = static_cast<tag_t>(m);
    return true;
}

// Strings lists of numbers together in the order given, which fixes the layout of an object's
// values. It takes pointers because an initializer_list of vectors would copy each of them.
std::vector<double> joined(std::initializer_list<const std::vector<double>*> parts)
{
    std::vector<double> v;
    for (const std::vector<double>* p : parts) v.insert(v.end(), p->begin(), p->end());
    return v;
}

bool check_arc(Check& c, const Record& r)
{
    // The layout is angles, centre, radius. The values are checked before new_object is called, so
    // a bad arc adds no object.
    std::vector<double> v =
        joined({&field(r, "angles").reals, &field(r, "centre").reals, &field(r, "radius").reals});
    if (!valid_arc(v.data())) return fail(c, "bad arc");
    Object* o = new_object(c, r, UF_circle_type, NX_subtype_none);
    if (o == nullptr || !matrix_reference(c, r, o)) return false;
    o->values = std::move(v);
    return true;
}

bool check_conic(Check& c, const Record& r)
{
    // The conic's type does double duty: it selects the rules in valid_conic and becomes the
    // object's subtype.
    const int type = integer_field(r, "type");
    std::vector<double> v = joined({&field(r, "rotation").reals, &field(r, "range").reals,
                                    &field(r, "centre").reals, &field(r, "sizes").reals});
    if (!valid_conic(type, v.data())) return fail(c, "bad conic");
    Object* o = new_object(c, r, UF_conic_type, type);
    if (o == nullptr || !matrix_reference(c, r, o)) return false;
    o->values = std::move(v);
    return true;
}

bool check_spline(Check& c, const Record& r)
{
    const std::vector<double>& knots = field(r, "knots").reals;
    const std::vector<double>& poles = field(r, "poles").reals;
    const std::vector<double>& range = field(r, "range").reals;
    const long long order = field(r, "order").integer;
    // The number of poles is not written in the record but follows from the length of the pole
    // list. A spline of 4 poles and order 4 needs 4 + 4 = 8 knots; 7 or 9 are refused.
    const size_t count = poles.size() / pole_values;
    // The order is tested before the knot count, so the sum on the last line of the test is never
    // formed with a negative order.
    if (poles.size() % pole_values != 0 || order < 1 || order > NX_SPLINE_ORDER_MAX ||
        count > static_cast<size_t>(max_poles) || knots.size() != count + order)
        return fail(c, "bad spline counts");
    // Four leading numbers, count, order and the two ends of the range, let a reader of the flat
    // list find where the knots end and the poles begin.
    std::vector<double> v = {static_cast<double>(count), static_cast<double>(order), range[0],
                             range[1]};
    // Passing &v while assigning to v works because joined builds a separate vector and returns it
    // before v is replaced.
    v = joined({&v, &knots, &poles});
    if (!valid_spline_values(v)) return fail(c, "bad spline");
    Object* o = new_object(c, r, UF_spline_type, NX_subtype_none);
    if (o == nullptr) return false;
    o->values = std::move(v);
    return true;
}

bool check_bsurf(Check& c, const Record& r)
{
    const std::vector<long long>& counts = field(r, "counts").integers;
    const std::vector<long long>& orders = field(r, "orders").integers;
    std::vector<double> v;
    // Counts and orders lead the list, then follow the U knots, the V knots and the poles.
    // valid_bsurf_values gets this one flat list, so the order here has to match what it reads.
    for (long long n : {counts[0], counts[1], orders[0], orders[1]})
        v.push_back(static_cast<double>(n));
    v = joined(
        {&v, &field(r, "knots_u").reals, &field(r, "knots_v").reals, &field(r, "poles").reals});
    if (!valid_bsurf_values(v)) return fail(c, "bad B-surface");
    Object* o = new_object(c, r, UF_bsurf_type, NX_subtype_none);
    if (o == nullptr) return false;
    o->values = std::move(v);
    return true;
}

bool check_plane(Check& c, const Record& r)
{
    // Origin first, then normal: valid_plane and later readers take the numbers by position.
    std::vector<double> v = joined({&field(r, "origin").reals, &field(r, "normal").reals});
    if (!valid_plane(v.data())) return fail(c, "bad plane");
    Object* o = new_object(c, r, UF_plane_type, NX_subtype_none);
    if (o == nullptr) return false;
    o->values = std::move(v);
    return true;
}

// The body's text is read by the kernel at commit, into the part's partition, and must give one
// body of the record's kind.
bool check_body(Check& c, const Record& r)
{
    const std::string& body = field(r, "body").text;
    // An empty body can be refused without the kernel; whether the text is a readable body is
    // found out at commit.
    if (body.empty()) return fail(c, std::string("a ") + r.kind->word + " without its body");
    Object* o = new_object(c, r, UF_solid_type, UF_solid_body_subtype);
    if (o == nullptr) return false;
    o->text = body;
    // Kept beside the object, because the object itself has the same type and subtype for a solid
    // and a sheet. Commit gets the expected kernel type from this map.
    c.out->body_types[o->id] = r.kind->kind == Kind::solid ? KI_body_solid : KI_body_sheet;
    return true;
}

// A face or edge object: a body read before it, a label above 0 that no other face (edge) of
// the body has, consumed 0 or 1; commit finds the kernel face (edge) that carries it, or for a
// consumed one that none does.
bool check_topology(Check& c, const Record& r)
{
    const long long body = field(r, "body").integer, label = field(r, "label").integer;
    const long long consumed = field(r, "consumed").integer;
    const auto it = c.object_of_id.find(body);
    if (it == c.object_of_id.end() || !is_body_record(c.out->objects[it->second]))
        return fail(c, reference_text(body) + " names no body");
    const int subtype = r.kind->kind == Kind::face ? UF_solid_face_subtype : UF_solid_edge_subtype;
    if (label < 1) return fail(c, "bad label");
    if (consumed != 0 && consumed != 1) return fail(c, "bad consumed flag");
    // The key is body, subtype and label together, so a face and an edge of one body may both have
    // label 7, and so may faces of two bodies, but not two faces of the same body.
    if (!c.labels.emplace(body, subtype, label).second)
        return fail(c, std::string("a second ") + r.kind->word + " of label " +
                           std::to_string(label) + " in the body");
    Object* o = new_object(c, r, UF_solid_type, subtype);
    if (o == nullptr) return false;
    o->body = static_cast<tag_t>(body);
    o->label = static_cast<int>(label);
    if (consumed == 1) o->status = NX_OBJ_CONSUMED;
    return true;
}

bool check_density(Check& c, const Record& r)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o == nullptr) return false;
    if (!is_body_record(*o)) return fail(c, reference_text(o->id) + " names no body");
    // The set of body ids shows that a density was given; the value in the object could not, as it
    // has a default there.
    if (!c.densities.insert(o->id).second) return fail(c, "a second density of the body");
    const double value = field(r, "value").reals[0];
    const int units = integer_field(r, "units");
    // The negated comparison refuses a NaN along with 0 and negative densities.
    if (!(value > 0)) return fail(c, "the density must be above 0");
    if (units != NX_DENSITY_UNITS_INCH && units != NX_DENSITY_UNITS_METRE)
        return fail(c, "bad density units");
    o->density = value;
    o->density_units = units;
    return true;
}

bool check_curve_or_surface(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::arc: return check_arc(c, r);
    case Kind::conic: return check_conic(c, r);
    case Kind::spline: return check_spline(c, r);
    case Kind::bsurf: return check_bsurf(c, r);
    case Kind::plane: return check_plane(c, r);
    case Kind::face:
    case Kind::edge: return check_topology(c, r);
    case Kind::density: return check_density(c, r);
    // Sheets and solids arrive here, being the two kinds that check_record sends to this function
    // without a case of their own above.
    default: return check_body(c, r);
    }
}

// Font tables, their fonts and notes with their texts, planes and Kanji codes.
bool check_text_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::font_table:
        return new_object(c, r, UF_font_table_type, NX_font_table_subtype) != nullptr;
    case Kind::font: return check_font(c, r);
    // The pointer turns into the bool result: new_object gives null when it refuses the record.
    // The note starts without texts, which note_text records add.
    case Kind::note: return new_object(c, r, UF_drafting_entity_type, UF_draft_note_subtype);
    case Kind::note_text: return check_note_text(c, r);
    // Takes note planes, Kanji notes, labels, GD&T symbols and crosshatches.
    default: return check_drawing_record(c, r);
    }
}

// Sends a record to the check for its kind. Records are handled strictly in file order, so a check
// may look up objects read before it, and what may come later has to be deferred.
bool check_record(Check& c, const Record& r)
{
    switch (r.kind->kind) {
    case Kind::daxis: return check_geometry(c, r, UF_datum_axis_type);
    // first_of_kind stands before the &&, so a second settings record is refused before it can
    // change any setting. The view, drafting and wcs records are guarded in the same way.
    case Kind::settings: return first_of_kind(c, r) && check_settings(c, r);
    case Kind::layer: return check_layer(c, r);
    case Kind::create_width: return check_create_width(c, r);
    case Kind::color: return check_color(c, r);
    case Kind::view: return first_of_kind(c, r) && check_view(c, r);
    case Kind::drafting: return first_of_kind(c, r) && check_drafting(c, r);
    case Kind::wcs: return first_of_kind(c, r) && check_wcs(c, r);
    case Kind::attribute: return check_attribute(c, r);
    case Kind::point: return check_geometry(c, r, UF_point_type);
    case Kind::line: return check_geometry(c, r, UF_line_type);
    case Kind::matrix: return check_geometry(c, r, NX_matrix_type);
    case Kind::csys: return check_geometry(c, r, UF_coordinate_system_type);
    case Kind::display: return check_display_record(c, r);
    case Kind::name: return check_name_record(c, r);
    case Kind::feature: return check_feature(c, r);
    case Kind::sketch:
    case Kind::sketch_constraint:
    case Kind::sketch_dimension:
    case Kind::object_preferences:
    case Kind::sketch_subtype:
    case Kind::feature_order: return check_sketch_record(c, r);
    case Kind::facet_model: return check_facet_model(c, r);
    case Kind::facet: return check_facet(c, r);
    case Kind::group: return check_group(c, r);
    case Kind::refset: return check_refset(c, r);
    case Kind::layer_category: return check_layer_category(c, r);
    case Kind::expression: return check_expression(c, r);
    case Kind::font_table:
    case Kind::font:
    case Kind::note:
    case Kind::note_text:
    case Kind::note_plane:
    case Kind::kanji_note:
    case Kind::label:
    case Kind::gdt_symbol:
    case Kind::crosshatch: return check_text_record(c, r);
    case Kind::arc:
    case Kind::conic:
    case Kind::spline:
    case Kind::bsurf:
    case Kind::plane:
    case Kind::sheet:
    case Kind::solid:
    case Kind::face:
    case Kind::edge:
    case Kind::density: return check_curve_or_surface(c, r);
    case Kind::dplane:
    case Kind::traceline:
    case Kind::pmi_object:
    case Kind::smart_container:
    case Kind::gdt_feature:
    case Kind::gdt_size:
    case Kind::gdt_directed:
    case Kind::gdt_fcf:
    case Kind::gdt_frame:
    case Kind::gdt_text:
    case Kind::gdt_target:
    case Kind::smart_scalar:
    case Kind::smart_point:
    case Kind::gdt_instance:
    case Kind::gdt_drawn: return check_datum_record(c, r);
    case Kind::pmi:
    case Kind::pmi_occurrence:
    case Kind::assoc_origin:
    case Kind::builder_bag:
    case Kind::bag_leader:
    case Kind::bag_note:
    case Kind::bag_affix:
    case Kind::bag_finish:
    case Kind::annotation_views:
    case Kind::annotation_pick_points:
    case Kind::label_leaders:
    case Kind::label_leader:
    case Kind::leader_symbol:
    case Kind::weld_symbol:
    case Kind::dimension_texts:
    case Kind::dimension_text:
    case Kind::pmi_dimension:
    case Kind::callout_parameter:
    case Kind::hole_package:
    case Kind::pmi_numbering:
    case Kind::instance_class:
    case Kind::pmi_region:
    case Kind::region_data:
    case Kind::centerline_3d:
    case Kind::surface_finish: return check_pmi_record(c, r);
    case Kind::tabular_note:
    case Kind::tabular_section:
    case Kind::tabular_row:
    case Kind::tabular_column:
    case Kind::tabular_cell:
    case Kind::tabular_merge: return check_tabular_record(c, r);
    case Kind::association:
    case Kind::point_parents: return check_association_record(c, r);
    case Kind::direction:
    case Kind::section:
    case Kind::section_rule:
    case Kind::section_input:
    case Kind::section_output:
    case Kind::extrude_data: return check_section_record(c, r);
    case Kind::occurrence:
    case Kind::occurrence_attribute:
    case Kind::object_occurrence:
    case Kind::object_occurrence_view:
    case Kind::group_occurrence:
    case Kind::occurrence_hidden: return check_occurrence_record(c, r);
    // A kind with no case above ends up here, so a new record kind needs its own case unless
    // check_reading_record handles it.
    default: return check_reading_record(c, r);
    }
}

// The lines of the text, each without its line end; false when the last one has none.
bool split_lines(const char* text, size_t size, std::vector<std::string>* lines, std::string* error)
{
    // Each line must end in a line feed, the last one too: that is how a file cut off in its last
    // record is noticed. An empty text gives no lines and no error here; check_opening refuses it.
    size_t start = 0;
    while (start < size) {
        const void* found = std::memchr(text + start, '\n', size - start);
        if (found == nullptr) return *error = "a truncated record (no line end)", false;
        const size_t end = static_cast<size_t>(static_cast<const char*>(found) - text);
        std::string line(text + start, end - start);
        // Takes off one carriage return, so a text with CRLF line ends reads the same as one with
        // LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines->push_back(std::move(line));
        start = end + 1;
    }
    return true;
}

// The header and part lines; the line number of a fault in *line.
bool check_opening(Check& c, const std::vector<std::string>& lines, int* line)
{
    Record header, part;
    *line = 1;
    if (lines.empty()) return fail(c, "an empty file");
    if (!parse_record(lines[0], &header, &c.error)) return false;
    // The version is compared for equality, so both older and newer format versions are refused
    // before a further record is read.
    if (header.kind->kind != Kind::header || field(header, "version").integer != format_version)
        return fail(c, "not a QPRT 1 file");
    *line = 2;
    if (lines.size() < 2) return fail(c, "no part record");
    if (!parse_record(lines[1], &part, &c.error)) return false;
    if (part.kind->kind != Kind::part) return fail(c, "the second record is not the part");
    // The subtraction cannot wrap, because fewer than two lines were refused above.
    return check_part(c, part, lines.size() - 2);
}

} // namespace

int load_text(const char* text, size_t size, const std::string& file_name, Loaded* loaded,
              std::string* message)
{
    Check c;
    c.out = loaded;
    std::vector<std::string> lines;
    int line = 0;
    bool ok = split_lines(text, size, &lines, &c.error);
    line = static_cast<int>(lines.size()) + 1;
    if (ok) ok = check_opening(c, lines, &line);
    long long objects = 0;
    // Index 2 is the third line, hence i + 1 for the number shown. Both line and c.line are set:
    // the first is for faults found in this loop, the second is what defer stores. The loop stops
    // at the first fault.
    for (size_t i = 2; ok && i < lines.size(); ++i) {
        line = c.line = static_cast<int>(i) + 1;
        Record r;
        ok = !lines[i].empty() || fail(c, "an empty line");
        ok = ok && parse_record(lines[i], &r, &c.error) && check_record(c, r);
        // A record counts as an object when its first field is called "id"; displays, names,
        // facets and other records that add to an object do not count.
        if (ok && r.kind->fields[0].key == std::string("id")) ++objects;
    }
    if (ok && objects != c.objects_announced) {
        line = 2;
        ok = fail(c, "the part announces " + std::to_string(c.objects_announced) +
                         " objects, the file holds " + std::to_string(objects));
    }
    // These checks need the full object list and run in this order, so the later ones work on
    // references that check_references has passed. A c.line of 0 means that no single line is to
    // blame, and the last one is named.
    if (ok && !(check_references(c) && check_late_records(c) && gdt_objects_valid(c))) {
        ok = false;
        line = c.line == 0 ? static_cast<int>(lines.size()) : c.line;
    }
    const Part_Settings& settings = loaded->part.settings;
    // Waits until the end because layer and settings records may come in either order. The work
    // layer's status is implied, so a layer record for it contradicts the settings, whichever
    // status it gives.
    if (ok && settings.layer_status.count(settings.work_layer) != 0) {
        line = static_cast<int>(lines.size());
        ok = fail(c, "the work layer has another status");
    }
    if (ok) return 0;
    *message = file_name + ": line " + std::to_string(line) + ": " + c.error;
    *loaded = Loaded();
    return NX_status_file_damaged;
}

// The loaded objects given tags of the new part, in file order; their file ids mapped to the tags.
int place_objects(Store& store, Loaded& loaded, Part& part, std::map<int, tag_t>& tag_of_id)
{
    // Each object is copied and loaded.objects stays as read, ids included. A failure midway
    // leaves the objects placed so far in the store, and the caller has to remove the part.
    for (const Object& o : loaded.objects) {
        const tag_t t = new_tag();
        if (t == NULL_TAG) return NX_status_tags_exhausted;
        Object& placed = store.objects[t] = o;
        placed.tag = t;
        placed.part = part.tag;
        // These types name an object that stands before them in the file, so its tag is in the map
        // by now. resolve_links leaves the reference of these types alone; mapping it again would
        // take the new tag for a file id.
        if (o.type == UF_coordinate_system_type || o.type == UF_circle_type ||
            o.type == UF_conic_type || o.type == UF_traceline_type)
            placed.reference = tag_of_id[static_cast<int>(o.reference)];
        tag_of_id[o.id] = t;
        // The object's position in the part, read before the push: 0 for the first object, 1 for
        // the next.
        placed.order = part.objects.size();
        part.objects.push_back(t);
    }
    return 0;
}

// Lists may name objects placed after their owner: given tags once all are placed.
void resolve_links(Store& store, const Part& part, std::map<int, tag_t>& tag_of_id)
{
    // Each field goes through the map exactly once. With ids 3 and 7 given tags 1003 and 1007, a
    // link of 7 becomes 1007; a second pass would look up 1007 as an id, and operator[] would add
    // an empty entry and return 0. The null test keeps an unset field unset and the map free of an
    // entry for id 0.
    auto resolve = [&tag_of_id](tag_t& t) {
        if (t != NULL_TAG) t = tag_of_id[static_cast<int>(t)];
    };
    for (tag_t t : part.objects) {
        Object& placed = store.objects[t];
        for (tag_t& link : placed.links) link = tag_of_id[static_cast<int>(link)];
        for (tag_t& input : placed.inputs) input = tag_of_id[static_cast<int>(input)];
        // A reference is mapped here just for the types listed. Adding a type that place_objects
        // has already mapped would destroy its tag, and leaving out a type whose reference may
        // point forward would keep a file id in the store.
        if (placed.type == UF_feature_type || placed.type == NX_layout_type ||
            placed.type == UF_camera_type || placed.type == NX_lightweight_section_type ||
            placed.type == NX_section_segment_type)
            resolve(placed.reference);
        resolve(placed.body);
        resolve(placed.facet_solid);
        if (placed.type == UF_feature_type) resolve(placed.master);
        if (placed.type == UF_feature_type) resolve(placed.mirror_plane);
        resolve(placed.view);
        if (placed.type == UF_view_type) resolve(placed.explosion);
        for (View_Edit& e : placed.view_edits) e.view = tag_of_id[static_cast<int>(e.view)];
        resolve(placed.pattern_drawing);
        resolve(placed.drafting.drawing);
        resolve(placed.drafting.section_line.parent_view);
        resolve(placed.drafting.section_line.line);
        for (tag_t* m : {&placed.member.drawing, &placed.member.source, &placed.member.parent})
            resolve(*m);
        for (Feature_Parent& p : placed.parents) p.parent = tag_of_id[static_cast<int>(p.parent)];
        for (tag_t& p : placed.model.parents) p = tag_of_id[static_cast<int>(p)];
        for (tag_t& p : placed.model.made_parents) p = tag_of_id[static_cast<int>(p)];
        for (tag_t& e : placed.model.expressions) e = tag_of_id[static_cast<int>(e)];
        for (Blend_Edge& e : placed.form_data.edges) {
            resolve(e.edge);
            resolve(e.cliff_edge);
        }
        for (tag_t* t : {&placed.transform_data.point, &placed.transform_data.direction,
                         &placed.transform_data.csys})
            resolve(*t);
        resolve(placed.promotion_component);
        // The helpers map the ids held in an object's specialised data by the same table. A new
        // member that holds an id needs a line in this loop or in one of them.
        resolve_sketch_links(placed, tag_of_id);
        resolve_face_operation_links(placed, tag_of_id);
        resolve_section_links(placed, tag_of_id);
        resolve_dimension_links(placed, tag_of_id);
        resolve_gdt_links(placed, tag_of_id);
        resolve_pmi_links(placed, tag_of_id);
        resolve_association_links(placed, tag_of_id);
    }
    // Runs after the loop, when the references of all the part's objects are tags.
    link_gdt_objects(store, part);
}

// The work view's state is the part's work view settings (a file written before views held
// their own state gives them only there); a view record of its own state wins.
void restore_work_view(Store& store, Part& part)
{
    // The layout's reference leads to its work view, and it must be a tag already, so
    // resolve_links has to run first. Without a layout or a work view nothing changes.
    const Object* layout = find_object(store, part.layout);
    Object* work = layout != nullptr ? find_object(store, layout->reference) : nullptr;
    if (work == nullptr) return;
    // Compares the view's state with a default one, leaving the matrix out by copying the default
    // matrix into the compared copy. A view that differs from the default in another value, its
    // size for instance, counts as having its own state.
    View_Settings own = work->view_state, fresh;
    std::copy_n(fresh.matrix, 9, own.matrix);
    if (!same_view(own, fresh)) {
        // For a view with its own state the matrix comes from the object's values, not from
        // view_state. The min keeps the copy within a list shorter than 9. The part's work view
        // then takes over this state.
        std::copy_n(work->values.data(), std::min<size_t>(9, work->values.size()),
                    work->view_state.matrix);
        part.settings.work_view = work->view_state;
    }
    // After either branch the view and the part's settings agree, and the view's values are
    // rewritten as the same 9 matrix numbers, so the three places that hold the matrix do not
    // drift apart.
    work->view_state = part.settings.work_view;
    work->values.assign(work->view_state.matrix, work->view_state.matrix + 9);
}

// Works in a fixed order: part, objects, references, members built from the references, then the
// kernel. A failure after the part is stored goes through remove_part, and *part_tag is written on
// success alone.
int commit(Store& store, Loaded& loaded, tag_t* part_tag)
{
    const tag_t tag = new_tag();
    if (tag == NULL_TAG) return NX_status_tags_exhausted;
    loaded.part.tag = tag;
    store.parts.push_back(loaded.part);
    // The reference into store.parts has to last to the end of this function, so nothing called
    // from here may add another part.
    Part& part = store.parts.back();
    // The part has an entry among the objects as well, under the same tag, and its own attributes
    // are kept there.
    Object& self = store.objects[tag];
    self.tag = tag;
    self.type = NX_part_type;
    self.part = tag;
    self.attributes = loaded.part_attributes;
    std::map<int, tag_t> tag_of_id;
    if (const int status = place_objects(store, loaded, part, tag_of_id); status != 0) {
        remove_part(store, tag);
        return status;
    }
    resolve_links(store, part, tag_of_id);
    // Needs the filled tag_of_id, since the notes and definitions in loaded are still keyed by
    // file ids. The one failure reported for this step is running out of tags.
    if (!make_tabular_members(store, part, loaded, tag_of_id) ||
        !make_smart_definitions(store, part, loaded, tag_of_id)) {
        remove_part(store, tag);
        return NX_status_tags_exhausted;
    }
    // The history was read as ids too and is mapped in place, which keeps the order of the
    // features.
    for (tag_t& f : part.history) f = tag_of_id[static_cast<int>(f)];
    if (loaded.wcs_id != 0) part.wcs = tag_of_id[static_cast<int>(loaded.wcs_id)];
    // With no layout record marked current, part.layout and the work view settings stay as they
    // are.
    if (loaded.current_layout_id != 0) {
        part.layout = tag_of_id[static_cast<int>(loaded.current_layout_id)];
        restore_work_view(store, part);
    }
    if (part.active_arrangement != NULL_TAG)
        part.active_arrangement = tag_of_id[static_cast<int>(part.active_arrangement)];
    // The part is attached before its bodies are received, because the kernel reads them into the
    // part's partition. If attaching fails, receive_bodies is not called, and either failure takes
    // the part out of the store again.
    int status = attach_part(store, part);
    if (status == 0) status = receive_bodies(store, part, loaded, &loaded.commit_error);
    if (status != 0) {
        remove_part(store, tag);
        return status;
    }
    *part_tag = tag;
    return 0;
}

} // namespace nx::qprt
