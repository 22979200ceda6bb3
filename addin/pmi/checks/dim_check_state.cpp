/*
 * Keeps the scratch data of the dimension consistency check and writes its findings to the debug
 * channel. One process-wide state is reset and then filled by the steps, which append framed texts
 * to its growing list. Beside it, a table owned by the caller holds one parameter entry per text,
 * initialised entry by entry and dumped in one go. Findings go through a single writer that also
 * raises the caller's counter.
 */
#include "addin/pmi/checks/dim_check_state.h"

#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "gco/store/records.h"
#include "gco/store/memory/store_memory.h"
#include "runtime/messages.h"

// Zero initialisation leaves the role indices at 0, which is a valid text index, so
// reset_dim_check_state must run before the first use.
Dim_Check_State dim_check_state = {};

namespace {

// Unlike a zero byte, a blank keeps the quoted dump of an unset character readable.
constexpr char UNSET_CHAR = ' ';

void int_row(const char* name, int value)
{
    print_debug_message("     :%20s = %d\n", name, value);
}

void real_row(const char* name, double value)
{
    print_debug_message("     :%20s = %f\n", name, value);
}

void char_row(const char* name, char value)
{
    print_debug_message("     :%20s = '%c'\n", name, value);
}

void print_text_param(int k, const Dim2_Text_Param& p)
{
    print_debug_message("     : Text[%d]\n", k);
    int_row("is_stxt", p.is_stxt);
    int_row("err_stxt", p.err_stxt);
    int_row("stxt_frame", p.stxt_frame);
    int_row("characteristic", p.characteristic);
    int_row("colour", p.colour);
    int_row("tot_chars", p.tot_chars);
    int_row("tot_chars_actual", p.tot_chars_actual);
    int_row("nl_char", p.nl_char);
    real_row("height", p.height);
    real_row("width", p.width);
    real_row("line_spacing", p.line_spacing);
    real_row("inter_char_spacing", p.inter_char_spacing);
    int_row("err_text", p.err_text);
    char_row("justification", p.justification);
    char_row("vjustification", p.vjustification);
    char_row("horiz_just", p.horiz_just);
    char_row("proportional", p.proportional);
    char_row("mirror", p.mirror);
    char_row("direction", p.direction);
    real_row("base_angle", p.base_angle);
    print_debug_message("     :%20s = %f, %f, %f\n", "origin", p.origin[0], p.origin[1],
                        p.origin[2]);
    int_row("text_frame", p.text_frame);
}

} // namespace

void reset_dim_check_state(Dim_Check_State* state)
{
    // The list must go before the overwrite, which loses the pointer to it. The state passed in
    // must already be initialised, since a stray pointer would be freed here.
    std::free(state->framed_texts);
    *state = Dim_Check_State{};
    for (int* role :
         {&state->value_text, &state->simple_text, &state->prefix_text, &state->suffix_text,
          &state->tol_text, &state->above_text, &state->below_text})
        *role = -1;
}

int add_framed_text(Dim_Check_State* state, int text)
{
    // Capacity goes 0, 4, 8, 16, so the fifth text causes the second allocation.
    if (state->nframed >= state->framed_capacity) {
        int capacity = state->framed_capacity > 0 ? 2 * state->framed_capacity : 4;
        auto* grown = static_cast<int*>(
            gco_realloc(state->framed_texts, static_cast<size_t>(capacity) * sizeof(int)));
        // Nothing in the state has changed yet, so list, count and capacity still agree after a
        // failure.
        if (grown == nullptr) return -1;
        state->framed_texts = grown;
        state->framed_capacity = capacity;
    }
    state->framed_texts[state->nframed++] = text;
    return 0;
}

void report_dim2_error(const char* text, int* count)
{
    print_debug_message("<ERR-DIM2> : %s\n", text);
    ++*count;
}

void init_text_param(Dim2_Text_Param* table, int index)
{
    // The index is not checked; it must lie inside the table.
    Dim2_Text_Param& p = table[index];
    p = Dim2_Text_Param{};
    p.is_stxt = 1;
    p.tol_show = UNSET_CHAR;
    p.justification = p.vjustification = p.horiz_just = UNSET_CHAR;
    p.proportional = p.mirror = p.direction = UNSET_CHAR;
}

int clear_empty_stxt_lists(GCO_Dimension2* d)
{
    int changed = 0;
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        Gco_char_block2* b = d->text[t];
        // Only a list whose count is already 0 is dropped, so freeing the array strands no counted
        // sub-text.
        if (b == nullptr || b->nstxt != 0 || b->stxt == nullptr) continue;
        std::free(b->stxt);
        b->stxt = nullptr;
        changed = 1;
    }
    return changed;
}

void print_text_params(int gco_id, const Dim2_Text_Param* table, int ntext)
{
    print_debug_message("INFO : Text param for gco id %d\n", gco_id);
    if (ntext <= 0 || table == nullptr) return;
    print_debug_message("     : Tolerance info\n");
    // Tolerance data is taken from entry 0 alone, on behalf of the whole dimension.
    print_debug_message("     :%20s = '%d'\n", "tol_val", table[0].tol_val);
    print_debug_message("     :%20s = '%c'\n", "tol_show", table[0].tol_show);
    print_debug_message("     :%20s = %d\n", "tol_type", table[0].tol_type);
    for (int k = 0; k < ntext; ++k) print_text_param(k, table[k]);
}
