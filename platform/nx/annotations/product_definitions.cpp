// Smart model instances and their product definitions (nx_uf_labels.h): the fixture that makes
// an instance whole, and the UF_PD_ calls that hand its data out, each answer in one block.
#include "platform/nx/core/call.h"
#include "platform/nx/core/gdt_data.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

using namespace nx;

namespace {

// --- The fixture's checks (the product definition's: rules.h).

bool valid_references(const Part& part, const std::vector<tag_t>& references)
{
    if (!valid_pd_count(references.size())) return false;
    for (std::size_t k = 0; k < references.size(); ++k) {
        const Object* o = alive_object(store(), references[k]);
        if (o == nullptr || o->part != part.tag ||
            std::count(references.begin(), references.end(), references[k]) != 1)
            return false;
    }
    return true;
}

bool valid_annotation(const Nx_Smart_Instance_Spec& s)
{
    return std::all_of(s.origin, s.origin + 3, [](double v) { return std::isfinite(v); }) &&
           valid_matrix(s.matrix) && valid_pd_count(s.lines.size()) &&
           std::all_of(s.lines.begin(), s.lines.end(), valid_pd_text) &&
           (s.layer == 0 || valid_layer(s.layer));
}

bool valid_spec(const Part& part, const Nx_Smart_Instance_Spec& s)
{
    return s.subtype >= 0 && s.subtype <= NX_SMART_INSTANCE_SUBTYPE_MAX &&
           valid_pd_record(s.record) && valid_references(part, s.geometry_references) &&
           valid_pd_count(s.attributes.size()) &&
           std::all_of(s.attributes.begin(), s.attributes.end(), valid_pd_attribute) &&
           valid_annotation(s);
}

// The instance as an annotation: its origin, plane, lines and flag, and the drafting
// preferences in force, as a drafting object keeps them.
void keep_annotation(const Part& part, Object& o, const Nx_Smart_Instance_Spec& s)
{
    o.gdt.smart.made = true;
    o.gdt.smart.display_instance = s.display_instance;
    o.gdt.smart.lines = s.lines;
    Drafting_Object& d = o.drafting;
    std::copy_n(s.origin, 3, d.origin);
    std::copy_n(s.matrix, 9, d.matrix);
    const Drafting_Preferences& in_force = part.settings.drafting;
    d.preferences = {in_force.integers,
                     in_force.reals,
                     in_force.radius_symbol,
                     in_force.diameter_symbol,
                     {},
                     {}};
    if (s.layer != 0) o.display.layer = s.layer;
}

// --- One block of ours for each answer. Laid out twice by the same code: first into scratch
// pieces to learn its size, then into the block.
class Block {
public:
    explicit Block(unsigned char* base) : base_(base) {}

    template <typename T>
    T* take(std::size_t count)
    {
        if (count == 0) return nullptr;
        at_ = (at_ + alignof(T) - 1) / alignof(T) * alignof(T);
        // The sizing pass has no block: its pieces go to scratch, never an offset from null.
        unsigned char* place = nullptr;
        if (base_ != nullptr) {
            place = base_ + at_;
        } else {
            scratch_.push_back(std::make_unique<unsigned char[]>(count * sizeof(T)));
            place = scratch_.back().get();
        }
        at_ += count * sizeof(T);
        T* first = reinterpret_cast<T*>(place);
        for (std::size_t k = 0; k < count; ++k) new (first + k) T();
        return first;
    }

    char* text(const std::string& s)
    {
        char* to = take<char>(s.size() + 1);
        std::memcpy(to, s.c_str(), s.size() + 1);
        return to;
    }

    std::size_t size() const { return at_; }

private:
    unsigned char* base_;
    std::size_t at_ = 0;
    std::vector<std::unique_ptr<unsigned char[]>> scratch_;
};

// The head is the block's first piece: laid out into the block, it is the block.
template <typename Head, typename Fill>
Head* hand_out_block(Fill fill)
{
    Block measure(nullptr);
    fill(measure);
    auto* base = static_cast<unsigned char*>(allocate(measure.size()));
    if (base == nullptr) return nullptr;
    Block block(base);
    fill(block);
    return reinterpret_cast<Head*>(base);
}

void put_strings(Block& b, const std::vector<std::string>& strings, UF_PD_string_list_s* out)
{
    out->num_strings = static_cast<int>(strings.size());
    out->strings = b.take<char*>(strings.size());
    for (std::size_t k = 0; k < strings.size(); ++k) out->strings[k] = b.text(strings[k]);
}

UF_PD_titled_strings_s* put_titled(Block& b, const std::vector<Nx_Pd_Titled_Strings>& entries)
{
    UF_PD_titled_strings_s* to = b.take<UF_PD_titled_strings_s>(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
        to[k].title = b.text(entries[k].title);
        put_strings(b, entries[k].strings, &to[k].dat);
    }
    return to;
}

bool holds_string(int value_type)
{
    return value_type == UF_PD_VALUE_STRING || value_type == UF_PD_VALUE_LIST ||
           value_type == UF_PD_VALUE_URL_NOTE;
}

void put_attribute(Block& b, const Nx_Pd_Attribute_Spec& a, UF_PD_product_attribute_s* out)
{
    out->type = a.type;
    out->type_name = b.text(a.type_name);
    out->name = b.text(a.name);
    out->num_values = static_cast<int>(a.values.size());
    out->values = b.take<UF_PD_attribute_value_s>(a.values.size());
    for (std::size_t k = 0; k < a.values.size(); ++k) {
        const Nx_Pd_Value_Spec& v = a.values[k];
        UF_PD_attribute_value_s& to = out->values[k];
        to.type = v.type;
        to.title = b.text(v.title);
        to.integer_value = v.type == UF_PD_VALUE_INTEGER ? v.integer_value : 0;
        to.number_value = v.type == UF_PD_VALUE_NUMBER ? v.number_value : 0;
        to.string_value = holds_string(v.type) ? b.text(v.string_value) : nullptr;
    }
    out->num_value_dats = static_cast<int>(a.value_dats.size());
    out->value_dats = put_titled(b, a.value_dats);
}

void put_definition(Block& b, const Product_Definition_Kept& kept)
{
    auto* data = b.take<UF_PD_product_definition_data_t>(1);
    data->num_geometry_references = static_cast<int>(kept.references.size());
    data->geometry_references = b.take<tag_t>(kept.references.size());
    std::copy(kept.references.begin(), kept.references.end(), data->geometry_references);
    if (!kept.has_record) return;
    UF_PD_attribute_record_s* r = data->attribute = b.take<UF_PD_attribute_record_s>(1);
    r->type = kept.record.type;
    r->group = b.text(kept.record.group);
    r->name = b.text(kept.record.name);
    r->symbol_display = b.text(kept.record.symbol_display);
    r->num_texts = static_cast<int>(kept.record.texts.size());
    r->texts = put_titled(b, kept.record.texts);
}

} // namespace

int nx_create_smart_model_instance(const Nx_Smart_Instance_Spec& spec, tag_t* instance)
{
    Call c("nx_create_smart_model_instance");
    c.in("subtype", spec.subtype).in("type", spec.record.type);
    c.in("attributes", static_cast<int>(spec.attributes.size()));
    if (!c.proceed()) return c.status();
    if (instance == nullptr) return c.finish(NX_status_null_argument);
    *instance = NULL_TAG;
    Part* part = work_part(store());
    if (part == nullptr) return c.finish(NX_status_no_work_part);
    if (!valid_spec(*part, spec)) return c.finish(NX_status_bad_value);
    Object* o = add_object(store(), *part, UF_smart_object_type, spec.subtype);
    if (o == nullptr) return c.finish(NX_status_tags_exhausted);
    keep_annotation(*part, *o, spec);
    Product_Definition_Kept definition;
    definition.has_record = spec.has_record;
    definition.record = spec.record;
    definition.references = spec.geometry_references;
    if (spec.has_product_definition &&
        !add_product_definition(store(), *part, *o, definition, spec.attributes)) {
        // Made whole or not at all: what was made goes.
        delete_members(store(), *o);
        o->status = NX_OBJ_DELETED;
        return c.finish(NX_status_tags_exhausted);
    }
    *instance = o->tag;
    c.out_tag("instance", o->tag);
    return c.finish(0);
}

int UF_PD_ask_product_definition_from_instance(tag_t instance, tag_t* product_definition)
{
    Call c("UF_PD_ask_product_definition_from_instance");
    c.in_tag("instance", instance);
    if (!c.proceed()) return c.status();
    if (product_definition == nullptr) return c.finish(NX_status_null_argument);
    *product_definition = NULL_TAG;
    int status = 0;
    const Object* o = alive_of_type(instance, UF_smart_object_type, &status);
    if (o == nullptr) return c.finish(status);
    // NX finds a product definition only through the display part.
    if (o->part == store().display_part) *product_definition = o->gdt.product.product_definition;
    c.out_tag("product_definition", *product_definition);
    return c.finish(0);
}

int UF_PD_ask_product_definition_data(tag_t product_definition,
                                      UF_PD_product_definition_data_t** data)
{
    Call c("UF_PD_ask_product_definition_data");
    c.in_tag("product_definition", product_definition);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = nullptr;
    int status = 0;
    const Object* o = alive_of_type(product_definition, NX_product_definition_type, &status);
    if (o == nullptr) return c.finish(status);
    const Product_Definition_Kept& kept = o->gdt.product;
    *data = hand_out_block<UF_PD_product_definition_data_t>(
        [&kept](Block& b) { put_definition(b, kept); });
    if (*data == nullptr) return c.finish(NX_status_no_memory);
    c.out("num_geometry_references", (*data)->num_geometry_references);
    c.out("attribute_type", kept.has_record ? kept.record.type : -1);
    return c.finish(0);
}

int UF_PD_free_product_definition_data(UF_PD_product_definition_data_t** data)
{
    Call c("UF_PD_free_product_definition_data");
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    // References, the record and every text lie in the data's block: one release frees them.
    if (*data != nullptr && !release(*data)) return c.finish(NX_status_bad_value);
    *data = nullptr;
    return c.finish(0);
}

int UF_PD_ask_product_attributes(tag_t product_definition, int* count, tag_t** attributes)
{
    Call c("UF_PD_ask_product_attributes");
    c.in_tag("product_definition", product_definition);
    if (!c.proceed()) return c.status();
    if (count == nullptr || attributes == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *attributes = nullptr;
    int status = 0;
    const Object* o = alive_of_type(product_definition, NX_product_definition_type, &status);
    if (o == nullptr) return c.finish(status);
    if (!hand_out_tags(o->gdt.product.attributes, attributes)) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(o->gdt.product.attributes.size());
    c.out("count", *count);
    return c.finish(0);
}

int UF_PD_ask_product_attribue_data(tag_t attribute, UF_PD_product_attribute_t** data)
{
    Call c("UF_PD_ask_product_attribue_data");
    c.in_tag("attribute", attribute);
    if (!c.proceed()) return c.status();
    if (data == nullptr) return c.finish(NX_status_null_argument);
    *data = nullptr;
    int status = 0;
    const Object* o = alive_of_type(attribute, NX_product_attribute_type, &status);
    if (o == nullptr) return c.finish(status);
    const Nx_Pd_Attribute_Spec& a = o->gdt.product.attribute;
    *data = hand_out_block<UF_PD_product_attribute_t>(
        [&a](Block& b) { put_attribute(b, a, b.take<UF_PD_product_attribute_t>(1)); });
    if (*data == nullptr) return c.finish(NX_status_no_memory);
    c.out("type", a.type).out("num_values", (*data)->num_values);
    c.out("num_value_dats", (*data)->num_value_dats);
    return c.finish(0);
}

int UF_PD_ask_product_attribues(tag_t product_definition, int* count,
                                UF_PD_product_attribute_t** attributes)
{
    Call c("UF_PD_ask_product_attribues");
    c.in_tag("product_definition", product_definition);
    if (!c.proceed()) return c.status();
    if (count == nullptr || attributes == nullptr) return c.finish(NX_status_null_argument);
    *count = 0;
    *attributes = nullptr;
    int status = 0;
    const Object* o = alive_of_type(product_definition, NX_product_definition_type, &status);
    if (o == nullptr) return c.finish(status);
    std::vector<const Nx_Pd_Attribute_Spec*> kept;
    for (tag_t t : o->gdt.product.attributes)
        if (const Object* a = alive_object(store(), t)) kept.push_back(&a->gdt.product.attribute);
    if (kept.empty()) return c.finish(0);
    *attributes = hand_out_block<UF_PD_product_attribute_t>([&kept](Block& b) {
        UF_PD_product_attribute_t* to = b.take<UF_PD_product_attribute_t>(kept.size());
        for (std::size_t k = 0; k < kept.size(); ++k) put_attribute(b, *kept[k], &to[k]);
    });
    if (*attributes == nullptr) return c.finish(NX_status_no_memory);
    *count = static_cast<int>(kept.size());
    c.out("count", *count);
    return c.finish(0);
}
