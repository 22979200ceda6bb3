// What the stroked readers ask of a drafting aid besides its texts: a GD&T symbol's texts,
// leaders and leader symbols; whether a label is a weld symbol; whether an annotation displays a
// PMI; and the session's view update suppression.
#include "platform/nx/annotations/annotation_items.h"
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/session.h"
#include "platform/nx/drafting/text_layout.h"
#include "platform/nx/nx_uf_labels.h"
#include "platform/nx/objects/access.h"
#include "platform/nx/objects/type_index.h"

#include <new>

using namespace nx;

namespace {

bool is_gdt_symbol(const Object& o)
{
    return o.type == UF_drafting_entity_type && o.subtype == UF_draft_gdt_subtype &&
           o.drafting.label.made;
}

bool is_label(const Object& o)
{
    return o.type == UF_drafting_entity_type && o.subtype == UF_draft_label_subtype &&
           o.drafting.label.made;
}

// The symbol's leader block with its texts in a block of their own (the info points at it);
// null without memory, nothing left allocated.
UF_DRF_gdt_symbol_info_t* hand_out_gdt_info(const Object& o)
{
    const std::vector<Note_Text> texts = annotation_texts(o);
    UF_DRF_draft_aid_text_info_t* text_info = nullptr;
    if (!texts.empty() && (text_info = hand_out_texts(texts)) == nullptr) return nullptr;
    Leader_Block b;
    if (!hand_out_leader_block(o, sizeof(UF_DRF_gdt_symbol_info_t), &b)) {
        if (text_info != nullptr) release(text_info);
        return nullptr;
    }
    auto* info = new (b.block) UF_DRF_gdt_symbol_info_t;
    info->num_text = static_cast<int>(texts.size());
    info->text_info = text_info;
    info->num_leaders = b.num_leaders;
    info->leaders = b.leaders;
    info->num_symbols = b.num_symbols;
    info->symbols = b.symbols;
    return info;
}

} // namespace

int UF_DRF_ask_gdt_symbol_info(tag_t symbol, UF_DRF_gdt_symbol_info_t** info)
{
    Call c("UF_DRF_ask_gdt_symbol_info");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = nullptr;
    int status = 0;
    const Object* o = alive(symbol, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_gdt_symbol(*o)) return c.finish(NX_status_wrong_type);
    *info = hand_out_gdt_info(*o);
    if (*info == nullptr) return c.finish(NX_status_no_memory);
    c.out("num_text", (*info)->num_text);
    journal_leaders(c, (*info)->num_leaders, (*info)->leaders, (*info)->num_symbols,
                    (*info)->symbols);
    return c.finish(0);
}

int UF_DRF_free_gdtsymbol(UF_DRF_gdt_symbol_info_t** info)
{
    Call c("UF_DRF_free_gdtsymbol");
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    if (*info != nullptr) {
        // The texts lie in a block of their own; leaders, segments, symbols and objects in the
        // info's. A block not ours is refused before anything is freed.
        UF_DRF_draft_aid_text_info_t* texts = (*info)->text_info;
        if (!release(*info)) return c.finish(NX_status_bad_value);
        if (texts != nullptr) release(texts);
    }
    *info = nullptr;
    return c.finish(0);
}

int nx_set_weld_symbol(tag_t label, int weld)
{
    Call c("nx_set_weld_symbol");
    c.in_tag("label", label).in("weld", weld);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* o = alive(label, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_label(*o)) return c.finish(NX_status_wrong_type);
    if (weld != 0 && weld != 1) return c.finish(NX_status_bad_value);
    o->drafting.weld_symbol = weld == 1;
    mark_modified(store(), *o);
    return c.finish(0);
}

int UF_DRF_ask_weld_symbol(tag_t symbol, UF_DRF_label_info_t** info)
{
    Call c("UF_DRF_ask_weld_symbol");
    c.in_tag("symbol", symbol);
    if (!c.proceed()) return c.status();
    if (info == nullptr) return c.finish(NX_status_null_argument);
    *info = nullptr;
    int status = 0;
    const Object* o = alive(symbol, &status);
    if (o == nullptr) return c.finish(status);
    if (!is_label(*o) || !o->drafting.weld_symbol) return c.finish(UF_DRF_NOT_WELD_SYMBOL);
    *info = hand_out_label_info(*o);
    if (*info == nullptr) return c.finish(NX_status_no_memory);
    journal_leaders(c, (*info)->num_leaders, (*info)->leaders, (*info)->num_symbols,
                    (*info)->symbols);
    return c.finish(0);
}

int UF_DRF_is_pmi_display_instance(tag_t annotation, logical* answer)
{
    Call c("UF_DRF_is_pmi_display_instance");
    c.in_tag("annotation", annotation);
    if (!c.proceed()) return c.status();
    if (answer == nullptr) return c.finish(NX_status_null_argument);
    *answer = 0;
    int status = 0;
    const Object* o = alive(annotation, &status);
    if (o == nullptr) return c.finish(status);
    if (is_smart_model_instance(*o))
        *answer = o->gdt.smart.display_instance ? 1 : 0;
    else if (!pmi_annotation_type(o->type))
        return c.finish(NX_status_wrong_type);
    else
        *answer = pmi_displayed_by(store(), *o) != nullptr ? 1 : 0;
    c.out("answer", *answer);
    return c.finish(0);
}

int UF_DRF_set_suppress_view_update(int suppress)
{
    Call c("UF_DRF_set_suppress_view_update");
    c.in("suppress", suppress);
    if (!c.proceed()) return c.status();
    if (suppress != 0 && suppress != 1) return c.finish(NX_status_bad_value);
    session()->suppress_view_update = suppress;
    return c.finish(0);
}

int UF_DRF_ask_suppress_view_update(int* suppress)
{
    Call c("UF_DRF_ask_suppress_view_update");
    if (!c.proceed()) return c.status();
    if (suppress == nullptr) return c.finish(NX_status_null_argument);
    *suppress = session()->suppress_view_update;
    c.out("suppress", *suppress);
    return c.finish(0);
}
