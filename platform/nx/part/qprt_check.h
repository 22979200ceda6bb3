// The loader's state while it checks a part's text (qprt_loader.cpp), shared with the checks of
// the assembly and view records (qprt_records.cpp).
#pragma once

#include "platform/nx/part/qprt_format.h"
#include "platform/nx/part/qprt_io.h"

#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace nx::qprt {

struct Check {
    Loaded* out = nullptr;
    std::map<long long, size_t> object_of_id; // id in the file -> index in out->objects
    std::vector<bool> has_display, has_name;
    long long objects_announced = 0;
    std::set<Kind> once_seen; // settings, view, drafting, wcs
    std::set<long long> colors;
    std::string error;
    // Lists of references (group members, a feature's inputs, objects and body), checked once
    // every object is read, as they may name objects written after them.
    struct Pending {
        size_t object = 0;
        int line = 0;
    };
    std::vector<Pending> pending;
    std::set<std::string> expression_names;
    std::set<std::string> category_names;
    // Face and edge labels by body id and subtype; bodies with a density.
    std::set<std::tuple<long long, int, long long>> labels;
    std::set<long long> densities;
    int line = 0;
    // Records whose references are checked once every object is read (promotions, view
    // dependence, feature parents), in file order.
    std::vector<Record> late;
    std::set<std::string> view_names;        // one view a name
    std::set<std::string> drawing_names;     // one drawing a name
    std::set<long long> view_displays;       // the views given display settings
    std::set<long long> segment_curves;      // the curves of section line segments
    std::set<long long> sheets;              // the drawings given sheet data
    std::set<long long> member_views;        // the views given a placement
    std::set<long long> sxviews;             // the member views made section views
    std::set<long long> member_orders;       // the places in the placement order taken
    std::set<std::string> arrangement_names; // one arrangement a name
    std::set<long long> camera_views;        // the views given their camera
    std::set<long long> sectioned_views;     // the views showing a lightweight section
    std::set<long long> section_symbols;     // the sections given their symbol record
    std::set<long long> section_shapes;      // the sections given their shape record
    std::set<long long> pmi_shown;           // the annotations displaying a PMI
    std::set<long long> pmi_numbers;         // the PMI numbers given
    // The instance_class, pmi_region and surface_finish records read: (kind, owner id).
    std::set<std::pair<int, long long>> instance_records;
    std::set<long long> origins;       // the annotations given an associative origin
    std::set<long long> dimension_ids; // associative dimensions, ordinate origins, margins
    std::set<long long> note_planes;   // the notes given their plane
    // A user-defined symbol's id -> its font entries still to come and the line of its record.
    std::map<long long, std::pair<long long, int>> ud_symbol_entries;
    std::set<long long> parented_points; // the points given their parents
    // An annotation's id -> the bag_leader records its builder_bag announced still to come and
    // the line of that record; a label's id -> its label_leader records likewise; the
    // annotations given their views.
    std::map<long long, std::pair<long long, int>> bag_leaders_due;
    // The bag_note, bag_affix (kind, owner id, element; -1 for none) and bag_finish records read.
    std::set<std::tuple<int, long long, int>> bag_values_read;
    std::map<long long, std::pair<long long, int>> label_leaders_due;
    std::set<long long> viewed_annotations;
    std::set<long long> picked_annotations;
    // A dimension's dimension_text records still due: how many, and its dimension_texts line.
    std::map<long long, std::pair<long long, int>> dimension_texts_due;
    // A dimension's id -> the parameters its pmi_dimension announced per feature type and the
    // line of that record; the features given their hole_package record.
    std::map<long long, std::pair<std::vector<long long>, int>> callout_due;
    std::set<long long> hole_packages;
    // The custom symbols given components and the components taken (ids).
    std::set<long long> symbol_owners, symbol_components;
    // GD&T objects and smart objects (index in out->objects, line), their references checked
    // once every object is read.
    std::vector<std::pair<size_t, int>> gdt_objects;
    // The display instances and FCFs given what they draw: owner id -> the line of its gdt_drawn
    // record.
    std::map<long long, int> drawn_lines;
    // A tabular note's id -> its members as its records gave them, what it announced, the rows
    // its sections have shown so far and the line of its record.
    struct Tabular_Load {
        Nx_Tabular_Note_Spec spec;
        long long header_rows = 0, rows = 0, columns = 0, sections = 0;
        long long cells_read = 0, sections_read = 0, next_row = 0;
        int line = 0;
    };
    std::map<long long, Tabular_Load> tabular;
    // A smart model instance's id -> the records its records announced still to come: its lines,
    // its product definition (0/1), the definition's texts and attributes, the last attribute's
    // values and value data, and the strings of the last text or value data entry (of_value_data);
    // the line of its record.
    struct Smart_Load {
        long long lines = 0, definition = 0, texts = 0, attributes = 0;
        long long values = 0, value_dats = 0, strings = 0;
        bool of_value_data = false;
        int line = 0;
    };
    std::map<long long, Smart_Load> smart;
};

inline bool fail(Check& c, const std::string& what)
{
    c.error = what;
    return false;
}

inline const Value& field(const Record& r, const char* key)
{
    size_t i = 0;
    while (std::strcmp(r.kind->fields[i].key, key) != 0) ++i;
    return r.values[i];
}

inline int integer_field(const Record& r, const char* key)
{
    return static_cast<int>(field(r, key).integer);
}

// The object an of=@id field names; null with the error.
inline Object* owner(Check& c, const Record& r, size_t* index)
{
    const long long id = field(r, "of").integer;
    const auto it = c.object_of_id.find(id);
    if (it == c.object_of_id.end())
        return fail(c, reference_text(id) + " names no object"), nullptr;
    *index = it->second;
    return &c.out->objects[it->second];
}

// A record that makes an object of the type and subtype, its other fields read by the caller.
inline Object* new_object(Check& c, const Record& r, int type, int subtype)
{
    const long long id = field(r, "id").integer;
    if (id < 1 || id >= c.out->part.next_id) return fail(c, "object id out of range"), nullptr;
    if (c.object_of_id.count(id) != 0) return fail(c, "object id given twice"), nullptr;
    Object o;
    o.type = type;
    o.subtype = subtype;
    o.id = static_cast<int>(id);
    c.object_of_id[id] = c.out->objects.size();
    c.out->objects.push_back(o);
    c.has_display.push_back(false);
    c.has_name.push_back(false);
    return &c.out->objects.back();
}

// The object an of=@id field names, if of the type; null with the error.
inline Object* owner_of_type(Check& c, const Record& r, int type, const char* what)
{
    size_t index = 0;
    Object* o = owner(c, r, &index);
    if (o != nullptr && o->type != type)
        return fail(c, reference_text(field(r, "of").integer) + " names no " + what), nullptr;
    return o;
}

inline bool plain_text(const std::string& text, size_t max)
{
    return !text.empty() && text.size() <= max && text.find('\0') == std::string::npos;
}

// The assembly and view records (component, explosion, promotion, modelview, layout,
// view_dependent, feature_parent); false with the error.
bool check_reading_record(Check& c, const Record& r);
// The late records; false with the error and the line of the fault in c.line.
bool check_late_records(Check& c);
// A late feature_model record (qprt_feature_records.cpp); false with the error.
bool late_feature_model(Check& c, const Record& r);
// A feature set's references, its lists still file ids (qprt_feature_records.cpp): a mirror
// set's mirrored features, members and datum plane (no other feature has a plane), an
// instance's master among its set's features; false with the error.
bool feature_set_valid(Check& c, const Object& feature);
// The skins' sweeps, once every late record is read: a modelled "SKIN" needs its free-form
// sweep_path.
bool body_features_valid(Check& c);
// A late form_data, blend_edge or blend_point record (qprt_feature_records.cpp): what a blend,
// face blend or chamfer answers a history reader; true for a record of another kind. False with
// the error.
bool late_form_record(Check& c, const Record& r);
// A late hollow_data, hollow_offset, subdiv_data or sweep_data record
// (qprt_face_operations.cpp); true for a record of another kind. False with the error.
bool late_face_operation_record(Check& c, const Record& r);
// Writes a hollow's, subdivided face's or SWP104 sweep as data's records (nothing for another
// object); id_of gives the written id of an object (0: not written, left out).
void add_face_operation_data(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of);
// At commit: the ids of that data made tags.
void resolve_face_operation_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// A smart container's members, once every object is read (qprt_datum_records.cpp): faces or
// edges as its subtype says, each once. False with the error.
bool smart_container_valid(Check& c, const Object& container);
// Direction objects, sections and the extrude feature as data (qprt_section_records.cpp): the
// direction and section records (objects), the others kept late; a late section, section_rule,
// section_input, section_output or extrude_data record (true for a record of another kind);
// false with the error. Writing: the records of a direction, a section or an extrude as data
// (nothing for another object), id_of the written id of an object (0: not written). At commit:
// their ids made tags.
bool check_section_record(Check& c, const Record& r);
bool late_section_record(Check& c, const Record& r);
void add_section_records(std::string* out, Store& store, const Object& o,
                         const std::function<long long(tag_t)>& id_of);
void resolve_section_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// A late sweep_path record (qprt_feature_records.cpp), after its feature's feature_model; false
// with the error.
bool late_sweep_path(Check& c, const Record& r);
// A late erasure or view-dependent edit record (view_erased, view_edit; qprt_edit_records.cpp);
// true for a record of another kind. False with the error.
bool check_late_edit_record(Check& c, const Record& r);
// The datum plane, trace line, PMI object, smart container and GD&T records
// (qprt_datum_records.cpp); false with the error.
bool check_datum_record(Check& c, const Record& r);
// The references of the GD&T and smart objects, once every object is read: faces, datums,
// smart points and scalars, FCFs' features, instances' objects, what instances and FCFs draw,
// and what each feature carries against its records. False with the error and the line in
// c.line.
bool gdt_objects_valid(Check& c);
// Writing: the records of a GD&T, smart scalar or point or display instance object (nothing for
// another), an instance's or FCF's what it draws among them; id_of the written id of an object
// (0: not written, left out). At commit: their ids made tags.
void add_gdt_records(std::string* out, Store& store, const Object& o,
                     const std::function<long long(tag_t)>& id_of);
void resolve_gdt_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// At commit, once every link is a tag: the FCFs, targets and display instances each feature
// holds, in file order.
void link_gdt_objects(Store& store, const Part& part);
// Whether a GD&T, smart or instance object is written: what it hangs on is alive (true for any
// other object; depth counts the hangings followed).
bool gdt_written(Store& store, const Object& o, int depth = 0);
// PMIs and associative origins (qprt_pmi_records.cpp). Writing: the object's pmi records (with
// its pmi_occurrence records) or its assoc_origin record (nothing for another object); id_of
// gives the written id of an object (0: not written, left out of a list, none as the other
// annotation). Reading: a pmi record (its object made, its fields within their rules), and the
// pmi_occurrence and assoc_origin records, all kept late; a late one: what it names exists and is
// of its kind, each once, an annotation displaying one PMI and having one origin (true for a
// record of another kind); false with the error. At commit: the file ids the PMI and origin data
// hold made tags.
void add_pmi_records(std::string* out, const Object& o,
                     const std::function<long long(tag_t)>& id_of);
// The same file also writes an annotation's builder_bag with its bag_leader records, its
// annotation_views, annotation_pick_points and a label's label_leaders with its label_leader records (nothing for an
// annotation without them), all kept late and checked as their field lists say; the leaders of
// a bag or label follow its record, as many as it announced (bag_leaders_valid, once every late
// record is read: false with the error and the announcing line in c.line). So do a dimension's
// dimension_texts with its dimension_text records, the whole set checked there too.
// A dimension's pmi_dimension record with its callout_parameter records and a hole package's
// hole_package record likewise (nothing for another object or one without them); the parameters
// fill the feature types in order, as many as announced (pmi_dimensions_valid, once every late
// record is read: false with the error and the announcing line in c.line); at commit their
// objects and expressions made tags.
// The part's pmi_numbering record (written before the objects, nothing while it is 1) and the
// PMI records numbered by it; instance_class, pmi_region and surface_finish records kept late.
void add_pmi_numbering_record(std::string* out, const Part& part);
bool check_pmi_record(Check& c, const Record& r);
bool late_pmi_record(Check& c, const Record& r);
void resolve_pmi_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// At commit, once every link is a tag: each custom symbol's components (with what they take
// along) out of the part's creation order again, kept as its members.
void keep_symbol_components(Store& store, Part& part);
bool bag_leaders_valid(Check& c);
bool pmi_dimensions_valid(Check& c);
// Associativity entries and point parents (qprt_pmi_records.cpp). Writing: a drafting
// object's association records, a point's point_parents record (nothing for another object);
// id_of gives the written id of an object (0: not written, none in an entry, left out of the
// parents). Reading: both kept late; a late one: its owner of its kind, what it names exists,
// within the counts (true for a record of another kind); false with the error. At commit: the
// entries' file ids made tags (a point's parents are its inputs, made tags with every object's).
void add_association_records(std::string* out, const Object& o,
                             const std::function<long long(tag_t)>& id_of);
bool check_association_record(Check& c, const Record& r);
bool late_association_record(Check& c, const Record& r);
void resolve_association_links(Object& placed, std::map<int, tag_t>& tag_of_id);
// An attribute record's title, type, index, value and lock (an attribute or
// occurrence_attribute record); false with the error.
bool read_attribute_fields(Check& c, const Record& r, Attribute* attribute);
// The records of what part occurrences hold of their own (occurrence, occurrence_attribute;
// occurrence_data.cpp); false with the error.
bool check_occurrence_record(Check& c, const Record& r);
// An object_occurrence_view record's view, once every object is read: a modelview or drawing.
bool late_object_occurrence_view(Check& c, const Record& r);
// An occurrence_hidden record's view, once every object is read: a modelview.
bool late_occurrence_hidden(Check& c, const Record& r);
// An object's boolean_attribute records (qprt_boolean_attributes.cpp), and one such record
// checked into its object; false with the error.
void add_boolean_attribute_records(std::string* out, const Object& o);
bool check_boolean_attribute(Check& c, const Record& r);
// An expression record's group and class interface type into the expression; false with the
// error.
bool check_expression_group(Check& c, const Record& r, Object* expression);

// Explosions (qprt_explosion_records.cpp): an explosion's explosion_position records and a model
// view's explosion_view record (nothing for another object); an explosion_view or
// explosion_position record as read, and once every object is read (true for a record of
// another kind); false with the error.
void add_explosion_records(std::string* out, Store& store, const Object& o);
bool check_explosion_record(Check& c, const Record& r);
bool late_explosion_record(Check& c, const Record& r);

// A view record's optional clipping and clip_distances fields into the view's state (left out:
// a new view's); false with the error for a count, status or order out of its rule.
bool read_view_clipping(Check& c, const Record& r, View_Settings* view);
// A view record's XY clip and projection (left out: a new view's).
bool read_view_projection(Check& c, const Record& r, View_Settings* view);

} // namespace nx::qprt
