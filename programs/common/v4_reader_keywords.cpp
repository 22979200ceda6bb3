/*
 * Turns the word after a reader keyword into a setting and decides whether that word is used up.
 * The rules look at it with c.next() and call c.take() only on accepting it, so a refused word is
 * left for the caller. Results go to the driver settings or to globals, and notes about missing
 * values are collected instead of printed.
 */
#include "programs/common/v4_reader_keywords.h"

#include <sys/stat.h>

#include "catia4/read/driver_settings.h"
#include "catia4/read/masks/mask_file.h"
#include "catia4/read/reader_settings.h"
#include "gco/attributes/transform_settings.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

Catia4_Driver_Settings& d = catia4_driver_settings;

// A null path gives false, so callers can pass c.next() unchecked; a directory is refused too.
bool is_file(const char* path)
{
    struct stat st;
    return path != nullptr && stat(path, &st) == 0 && S_ISREG(st.st_mode);
}

} // namespace

void apply_model_keyword(Option_Cursor& c, Option_Notes& notes)
{
    if (c.next() == nullptr) {
        notes.emplace_back("  MODEL option specified with no model number\n");
        notes.emplace_back("  Default model 1 assumed\n");
        return;
    }
    const int n = option_int(c.next());
    // The word 3 selects model 3 and is taken; 0 selects model 1 and stays untaken.
    catia_model_number = n != 0 ? n : 1;
    if (n != 0) c.take();
}

void apply_debug_level_keyword(Option_Cursor& c, Option_Notes& notes)
{
    if (c.next() == nullptr) {
        // A level that is already set is kept.
        if (debug_level == 0) debug_level = V4_DEFAULT_DEBUG_LEVEL;
        notes.emplace_back("  DEBUG_LEVEL option specified with no number\n");
        notes.emplace_back("  Default level 10 assumed\n");
        return;
    }
    const int n = option_int(c.next());
    progress_log.debug_on = 1;
    debug_level = n != 0 ? n : V4_DEFAULT_DEBUG_LEVEL;
    if (n != 0) c.take();
}

void apply_set_or_tag_keyword(Option_Cursor& c, bool set, Option_Notes& notes)
{
    if (c.next() == nullptr) {
        notes.emplace_back(set ? "  No set name given\n" : "  No tag name given\n");
        return;
    }
    if (set) {
        // The default goes off first, so that names not listed are left out.
        set_set_mask_default(0);
        add_set_mask_name(c.next(), MASK_STATE_ON);
    } else {
        set_ent_tag_mask_default(0);
        add_ent_tag_mask_name(c.next(), MASK_STATE_ON);
    }
    c.take();
}

void apply_read_attr_keyword(Option_Cursor& c)
{
    d.read_attributes = 1;
    // Reading attributes is already on here, so a word that is no file may be the next keyword and
    // stays untaken.
    if (!is_file(c.next())) return;
    d.attribute_file = c.next();
    c.take();
}

void apply_pdegen_keyword(Option_Cursor& c)
{
    d.pdegen = 1;
    const double v = option_real(c.next());
    // For example, 0.05 is stored and taken, while 2 stores -1 and is left.
    d.pdegen_tolerance = v > 0.0 && v <= 1.0 ? v : -1.0;
    if (d.pdegen_tolerance > 0.0) c.take();
}

bool apply_cvm_name_keyword(Option_Cursor& c, Option_Notes& notes)
{
    const char* v = c.next();
    if (v == nullptr) {
        notes.emplace_back("  CVM option specified with no argument\n");
        notes.emplace_back("  Default level 0 - assumed\n");
        return true;
    }
    static const struct {
        const char* word;
        int mode;
    } words[] = {
        {"set", CVM_SET}, {"layer", CVM_LAYER}, {"etype", CVM_ELEMENT_TYPE}, {"view", CVM_VIEW}};
    for (const auto& m : words)
        if (settings_keyword_is(v, m.word)) {
            d.colour_mode = m.mode;
            c.take();
            return true;
        }
    // An unknown word leaves the colour mode unchanged and untaken.
    return false;
}

void apply_surf_check_file_keyword(Option_Cursor& c, Option_Notes& notes)
{
    surf_check = 1;
    // The check stays on even when the file name is missing, so the result is not needed.
    take_noted_value(c, &d.surface_check_file, "  No surf check file given\n", notes);
}

bool take_noted_value(Option_Cursor& c, std::string* target, const char* missing,
                      Option_Notes& notes)
{
    // Without a word, target keeps its earlier value.
    if (c.next() == nullptr) {
        notes.emplace_back(missing);
        return false;
    }
    *target = c.next();
    c.take();
    return true;
}
