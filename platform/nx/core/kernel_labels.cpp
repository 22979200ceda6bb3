#include "platform/nx/core/kernel_labels.h"

#include "platform/kernel/kernel_ki.h"
#include "platform/kernel/kernel_session.h"
#include "platform/kernel/kernel_tokens.h"

#include <cstring>

namespace nx {
namespace {

// A new integer list holding the values; 0 or the ifail.
int integer_list(std::initializer_list<int> values, int* list)
{
    const int type = KI_list_integers, position = 1, count = static_cast<int>(values.size());
    int ifail = 0;
    CRLIST(&type, list, &ifail);
    if (ifail == 0) PTINLI(list, &position, &count, values.begin(), &ifail);
    return ifail;
}

void drop(int entity)
{
    int ifail = 0;
    if (entity != 0) DELENT(&entity, &ifail);
}

int define_label(int* definition)
{
    int owners = 0, fields = 0;
    int ifail = integer_list({KI_class_face, KI_class_edge}, &owners);
    if (ifail == 0) ifail = integer_list({KI_field_integer}, &fields);
    if (ifail == 0) {
        const int length = static_cast<int>(std::strlen(label_attribute_name)), nkeys = 2;
        const int keys[2] = {KI_attkey_owners, KI_attkey_fields}, lists[2] = {owners, fields};
        CRATDF(label_attribute_name, &length, &nkeys, keys, lists, definition, &ifail);
    }
    drop(owners);
    drop(fields);
    return ifail;
}

} // namespace

int label_definition(int* definition)
{
    const int length = static_cast<int>(std::strlen(label_attribute_name));
    int ifail = 0;
    *definition = 0;
    ENDFNM(label_attribute_name, &length, definition, &ifail);
    if (ifail != 0) return ifail;
    return *definition != 0 ? 0 : define_label(definition);
}

int read_label(int definition, int entity, int* label)
{
    int attribute = 0, ifail = 0;
    *label = 0;
    IDATEN(&entity, &definition, &attribute, &ifail);
    if (ifail != 0 || attribute == 0) return ifail;
    int ints = 0, reals = 0, strings = 0, count = 0;
    const int max_chars = 0, position = 1, one = 1;
    OUTATT(&attribute, &max_chars, &ints, &reals, &strings, &ifail);
    if (ifail == 0) COLIST(&ints, &count, &ifail);
    if (ifail == 0 && count == 1) GTINLI(&ints, &position, &one, label, &ifail);
    drop(ints);
    drop(reals);
    drop(strings);
    if (*label < 0) *label = 0; // not one of ours: the face is labelled afresh
    return ifail;
}

int write_label(int definition, int entity, int label)
{
    // The attribute is made in the current partition: that of its owner for the call, so that
    // it lives and goes with the body.
    int current = 0, holder = 0;
    if (int code = kernel_ask_current_partition(&current)) return code;
    if (int code = kernel_partition_of(entity, &holder)) return code;
    if (holder != current) kernel_set_current_partition(holder);
    const int nints = 1, none = 0;
    int attribute = 0, ifail = 0;
    CREATT(&entity, &definition, &nints, &label, &none, nullptr, &none, nullptr, &none, nullptr,
           &attribute, &ifail);
    if (holder != current) kernel_set_current_partition(current);
    return ifail;
}

int kernel_topology(int body, int kernel_class, std::vector<int>* entities)
{
    int list = 0, count = 0, ifail = 0;
    entities->clear();
    IDCOEN(&body, &kernel_class, &list, &count, &ifail);
    if (ifail == 0 && count > 0) {
        entities->resize(static_cast<size_t>(count));
        const int position = 1;
        GTTGLI(&list, &position, &count, entities->data(), &ifail);
    }
    drop(list);
    if (ifail != 0) entities->clear();
    return ifail;
}

} // namespace nx
