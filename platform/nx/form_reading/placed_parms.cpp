// The parameters of placed features (holes, slots, grooves, pockets, bosses, pads) as a history
// reader asks them: a made feature's texts as its creator kept them, in the order each ask call
// gives them, a feature as data's as its fixture left them (a text it has none for null).
#include "platform/nx/core/call.h"
#include "platform/nx/core/memory.h"
#include "platform/nx/core/rules.h"
#include "platform/nx/features/modelling.h"
#include "platform/nx/nx_uf.h"
#include "platform/nx/nx_uf_form_parms.h"
#include "platform/nx/nx_uf_history.h"
#include "platform/nx/objects/access.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace nx;

namespace {

// The most texts one ask call gives (a rectangular pocket's).
constexpr int MOST_PLACED_TEXTS = 6;

// One ask call: the kind it answers, its text outputs as the creator's text indices
// (placed_rules' order), and whether a through flag follows them.
struct Parms_Row {
    // Both the key row_of_call searches for and the name the wrapper passes on to Call, so the two
    // spellings must agree exactly.
    const char* call;
    // Compared with the feature's text, by ask_placed to refuse another kind and by row_of_kind to
    // find the row.
    const char* kind;
    int count;
    // Output k is read from the creator's text order[k]. Only the first count entries are used;
    // the rest are zero filler.
    int order[MOST_PLACED_TEXTS];
    // When true, the ask call insists on a flag pointer and a fixture may set the flag to 1.
    bool through;
};

// A row's count must equal the number of text pointers its wrapper passes, and order must follow
// the wrapper's argument order, because hand_out pairs texts and pointers by position alone.
constexpr Parms_Row rows[] = {
    {"UF_MODL_ask_boss_parms", NX_FEATURE_BOSS, 3, {0, 1, 2}, false},
    {"UF_MODL_ask_rect_pad_parms", NX_FEATURE_RECT_PAD, 5, {0, 1, 2, 3, 4}, false},
    {"UF_MODL_ask_cyl_pocket_parms", NX_FEATURE_CYL_POCKET, 4, {0, 1, 2, 3}, false},
    {"UF_MODL_ask_rect_pocket_parms", NX_FEATURE_RECT_POCKET, 6, {0, 1, 2, 3, 4, 5}, false},
    {"UF_MODL_ask_rect_slot_parms", NX_FEATURE_RECT_SLOT, 3, {0, 1, 2}, true},
    {"UF_MODL_ask_ball_slot_parms", NX_FEATURE_BALL_SLOT, 3, {0, 1, 2}, true},
    {"UF_MODL_ask_u_slot_parms", NX_FEATURE_U_SLOT, 4, {0, 1, 2, 3}, true},
    // The creator takes the wide bottom first, then the neck.
    {"UF_MODL_ask_t_slot_parms", NX_FEATURE_T_SLOT, 5, {2, 3, 0, 1, 4}, true},
    {"UF_MODL_ask_dovetail_slot_parms", NX_FEATURE_DOVE_TAIL_SLOT, 4, {0, 1, 2, 3}, true},
    {"UF_MODL_ask_rect_groove_parms", NX_FEATURE_RECT_GROOVE, 2, {0, 1}, false},
    {"UF_MODL_ask_ball_groove_parms", NX_FEATURE_BALL_GROOVE, 2, {0, 1}, false},
    {"UF_MODL_ask_u_groove_parms", NX_FEATURE_U_GROOVE, 3, {0, 1, 2}, false},
    {"UF_MODL_ask_simple_hole_parms", NX_FEATURE_SIMPLE_HOLE, 3, {0, 1, 2}, true},
    // The creators take the hole's own diameter and depth first.
    {"UF_MODL_ask_c_bore_hole_parms", NX_FEATURE_CBORE_HOLE, 5, {2, 0, 3, 1, 4}, true},
    {"UF_MODL_ask_c_sunk_hole_parms", NX_FEATURE_CSUNK_HOLE, 5, {2, 0, 1, 3, 4}, true},
};

// Null for a kind without a row, which nx_set_placed_feature_parms turns into
// NX_status_wrong_type.
const Parms_Row* row_of_kind(const std::string& kind)
{
    const auto r = std::find_if(std::begin(rows), std::end(rows),
                                [&](const Parms_Row& row) { return kind == row.kind; });
    return r == std::end(rows) ? nullptr : r;
}

// The result of the search is dereferenced unchecked, so the name must be one in the table. A new
// wrapper needs its row added along with it.
const Parms_Row& row_of_call(const char* call)
{
    // The std::string makes this compare characters; two plain char pointers would compare
    // addresses.
    return *std::find_if(std::begin(rows), std::end(rows),
                         [&](const Parms_Row& row) { return std::string(call) == row.call; });
}

// What the feature answers: texts (null where it has none) and its through flag.
struct Answer {
    // Already in the ask call's output order, whichever branch of answer_of filled them.
    std::vector<std::string> texts;
    // Runs parallel to texts: 0 marks a missing text, whose slot holds an empty string, so that a
    // missing text and an empty one stay distinct.
    std::vector<int> given;
    int through = 0;
};

// A made feature's texts as its expressions read now; it runs through a face when it was given
// one (a hole's through face, a slot's end faces follow its body among its inputs).
int answer_of(const Parms_Row& row, const Object& f, Answer* a)
{
    // A modelled feature is answered from its model alone; kept fixture data counts only for the
    // others.
    if (f.model.modelled) {
        for (int k = 0; k < row.count; ++k) {
            const auto i = static_cast<size_t>(row.order[k]);
            // A feature holding fewer texts than the row reaches for is refused instead of read
            // past its end.
            if (i >= f.model.texts.size()) return NX_status_wrong_type;
            a->texts.push_back(parameter_text(f, f.model.texts[i]));
            a->given.push_back(1);
        }
        // With the body as the only input the flag is 0; a body and one face make two inputs and
        // give 1. Kinds without a through flag stay at 0 however many inputs they have.
        a->through = row.through && f.inputs.size() > 1 ? 1 : 0;
        return 0;
    }
    // data_answer sets kept once a fixture's texts have passed its checks; without it there is
    // nothing to answer.
    if (!f.placed_parms.kept) return NX_status_wrong_type;
    // Copied without row.order, since a fixture gives its texts in the ask call's order already. A
    // T slot's fixture starts with the top width, while its creator's texts start with the bottom.
    a->texts = f.placed_parms.texts;
    a->given = f.placed_parms.given;
    a->through = f.placed_parms.through;
    return 0;
}

// The texts into outs, all or none (a missing one null).
int hand_out(Call& c, const Answer& a, char** const* outs)
{
    // Copies are collected here first and reach the caller's pointers only when every allocation
    // has succeeded, so a failure halfway leaves the outputs null as ask_placed set them.
    std::vector<char*> made(a.texts.size(), nullptr);
    for (size_t k = 0; k < a.texts.size(); ++k) {
        if (!a.given[k]) continue;
        made[k] = allocate_text(a.texts[k]);
        if (made[k] != nullptr) continue;
        for (char* m : made) release(m);
        return NX_status_no_memory;
    }
    // Relies on outs having at least as many pointers as there are texts, which the row counts
    // ensure.
    for (size_t k = 0; k < made.size(); ++k) {
        *outs[k] = made[k];
        if (made[k] != nullptr)
            c.out_text("text", made[k]);
        else
            c.out_raw("text", "null");
    }
    return 0;
}

// The shared body of the ask calls.
int ask_placed(const char* call, tag_t feature, int edit, std::vector<char**> outs,
               int* through_flag)
{
    const Parms_Row& row = row_of_call(call);
    Call c(call);
    c.in_tag("feature", feature).in("edit", edit);
    if (!c.proceed()) return c.status();
    // Checked before anything is written, so a call with one null pointer leaves its other outputs
    // untouched.
    if (std::any_of(outs.begin(), outs.end(), [](char** o) { return o == nullptr; }) ||
        (row.through && through_flag == nullptr))
        return c.finish(NX_status_null_argument);
    // Cleared ahead of the feature checks, so that each refusal below leaves null texts and a flag
    // of 0.
    for (char** o : outs) *o = nullptr;
    if (through_flag != nullptr) *through_flag = 0;
    int status = 0;
    const Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    // The kind is tested before edit, so a wrong kind with a wrong edit value reports
    // NX_status_wrong_type.
    if (f->text != row.kind) return c.finish(NX_status_wrong_type);
    if (edit != NX_PARMS_EDIT) return c.finish(NX_status_bad_value);
    Answer a;
    if (const int s = answer_of(row, *f, &a); s != 0) return c.finish(s);
    if (const int s = hand_out(c, a, outs.data()); s != 0) return c.finish(s);
    if (through_flag != nullptr) {
        *through_flag = a.through;
        c.out("through_flag", a.through);
    }
    return c.finish(0);
}

// The fixture's texts checked: the kind's count, each within NX's expression buffer and on one
// line.
int data_answer(const Parms_Row& row, const char* const* texts, int count, int through,
                Placed_Parms* out)
{
    // The count must match exactly: a boss takes 3, and a text it lacks is passed as a null entry,
    // not left out.
    if (count != row.count || (count > 0 && texts == nullptr)) return NX_status_bad_value;
    // The flag is 0 or 1, and 1 only for kinds with a through flag: a simple hole may have it, a
    // boss may not.
    if (through != 0 && (through != 1 || !row.through)) return NX_status_bad_value;
    for (int k = 0; k < count; ++k) {
        out->given.push_back(texts[k] != nullptr ? 1 : 0);
        out->texts.emplace_back(texts[k] != nullptr ? texts[k] : "");
        // The part file keeps the texts one a line.
        if (!fits_expression_buffer(out->texts.back()) ||
            out->texts.back().find('\n') != std::string::npos)
            return NX_status_bad_value;
    }
    out->through = through;
    out->kept = true;
    return 0;
}

} // namespace

// Stores a fixture's texts on a feature that was not modelled, for the ask calls to return through
// answer_of. Setting them again replaces the earlier ones as a whole.
int nx_set_placed_feature_parms(tag_t feature, const char* const* texts, int count,
                                int through_flag)
{
    Call c("nx_set_placed_feature_parms");
    c.in_tag("feature", feature).in("count", count).in("through_flag", through_flag);
    // The count is not yet checked at this point, so logging stops at the largest row: a count of
    // 50 reads 6 entries at most.
    for (int k = 0; texts != nullptr && k < count && k < MOST_PLACED_TEXTS; ++k)
        c.in_text("text", texts[k]);
    if (!c.proceed()) return c.status();
    int status = 0;
    Object* f = alive_of_type(feature, UF_feature_type, &status);
    if (f == nullptr) return c.finish(status);
    const Parms_Row* row = row_of_kind(f->text);
    // A modelled feature is refused because answer_of would read its model and never these texts.
    if (row == nullptr || f->model.modelled) return c.finish(NX_status_wrong_type);
    // Filled apart from the feature, so that a text refused midway leaves the parameters it had
    // before.
    Placed_Parms kept;
    if (const int s = data_answer(*row, texts, count, through_flag, &kept); s != 0)
        return c.finish(s);
    f->placed_parms = std::move(kept);
    mark_modified(store(), *f);
    return c.finish(0);
}

int UF_MODL_ask_boss_parms(tag_t feature, int edit, char** diameter, char** height,
                           char** taper_angle)
{
    return ask_placed("UF_MODL_ask_boss_parms", feature, edit, {diameter, height, taper_angle},
                      nullptr);
}

// The three sizes become separate outputs pointing into the caller's array. A null array leaves
// null pointers in s, which ask_placed refuses with NX_status_null_argument.
int UF_MODL_ask_rect_pad_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                               char** taper_angle)
{
    char** s[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; sizes != nullptr && k < 3; ++k) s[k] = &sizes[k];
    return ask_placed("UF_MODL_ask_rect_pad_parms", feature, edit,
                      {s[0], s[1], s[2], corner_radius, taper_angle}, nullptr);
}

int UF_MODL_ask_cyl_pocket_parms(tag_t feature, int edit, char** diameter, char** depth,
                                 char** floor_radius, char** taper_angle)
{
    return ask_placed("UF_MODL_ask_cyl_pocket_parms", feature, edit,
                      {diameter, depth, floor_radius, taper_angle}, nullptr);
}

int UF_MODL_ask_rect_pocket_parms(tag_t feature, int edit, char* sizes[3], char** corner_radius,
                                  char** floor_radius, char** taper_angle)
{
    char** s[3] = {nullptr, nullptr, nullptr};
    for (int k = 0; sizes != nullptr && k < 3; ++k) s[k] = &sizes[k];
    return ask_placed("UF_MODL_ask_rect_pocket_parms", feature, edit,
                      {s[0], s[1], s[2], corner_radius, floor_radius, taper_angle}, nullptr);
}

int UF_MODL_ask_rect_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag)
{
    return ask_placed("UF_MODL_ask_rect_slot_parms", feature, edit, {width, depth, distance},
                      through_flag);
}

int UF_MODL_ask_ball_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                char** distance, int* through_flag)
{
    return ask_placed("UF_MODL_ask_ball_slot_parms", feature, edit, {width, depth, distance},
                      through_flag);
}

int UF_MODL_ask_u_slot_parms(tag_t feature, int edit, char** width, char** depth, char** radius,
                             char** distance, int* through_flag)
{
    return ask_placed("UF_MODL_ask_u_slot_parms", feature, edit, {width, depth, radius, distance},
                      through_flag);
}

// For a modelled slot top_width comes from the creator's text 2, top_depth from 3, bottom_width
// from 0, bottom_depth from 1 and distance from 4.
int UF_MODL_ask_t_slot_parms(tag_t feature, int edit, char** top_width, char** top_depth,
                             char** bottom_width, char** bottom_depth, char** distance,
                             int* through_flag)
{
    return ask_placed("UF_MODL_ask_t_slot_parms", feature, edit,
                      {top_width, top_depth, bottom_width, bottom_depth, distance}, through_flag);
}

int UF_MODL_ask_dovetail_slot_parms(tag_t feature, int edit, char** width, char** depth,
                                    char** angle, char** distance, int* through_flag)
{
    return ask_placed("UF_MODL_ask_dovetail_slot_parms", feature, edit,
                      {width, depth, angle, distance}, through_flag);
}

// The braces make a vector of these two pointers, not a range running from one to the other,
// because list initialization prefers the element list.
int UF_MODL_ask_rect_groove_parms(tag_t feature, int edit, char** diameter, char** width)
{
    return ask_placed("UF_MODL_ask_rect_groove_parms", feature, edit, {diameter, width}, nullptr);
}

int UF_MODL_ask_ball_groove_parms(tag_t feature, int edit, char** diameter, char** width)
{
    return ask_placed("UF_MODL_ask_ball_groove_parms", feature, edit, {diameter, width}, nullptr);
}

int UF_MODL_ask_u_groove_parms(tag_t feature, int edit, char** diameter, char** width,
                               char** radius)
{
    return ask_placed("UF_MODL_ask_u_groove_parms", feature, edit, {diameter, width, radius},
                      nullptr);
}

int UF_MODL_ask_simple_hole_parms(tag_t feature, int edit, char** diameter, char** depth,
                                  char** tip_angle, int* through_flag)
{
    return ask_placed("UF_MODL_ask_simple_hole_parms", feature, edit, {diameter, depth, tip_angle},
                      through_flag);
}

// By the row's order 2, 0, 3, 1, 4 a modelled hole gives cbore_diameter from text 2, diameter from
// 0, cbore_depth from 3, depth from 1 and tip_angle from 4.
int UF_MODL_ask_c_bore_hole_parms(tag_t feature, int edit, char** cbore_diameter, char** diameter,
                                  char** cbore_depth, char** depth, char** tip_angle,
                                  int* through_flag)
{
    return ask_placed("UF_MODL_ask_c_bore_hole_parms", feature, edit,
                      {cbore_diameter, diameter, cbore_depth, depth, tip_angle}, through_flag);
}

// Differs from the counterbore in its third and fourth outputs: depth is text 1 and csunk_angle
// text 3, so the two rows cannot be shared.
int UF_MODL_ask_c_sunk_hole_parms(tag_t feature, int edit, char** csunk_diameter, char** diameter,
                                  char** depth, char** csunk_angle, char** tip_angle,
                                  int* through_flag)
{
    return ask_placed("UF_MODL_ask_c_sunk_hole_parms", feature, edit,
                      {csunk_diameter, diameter, depth, csunk_angle, tip_angle}, through_flag);
}
