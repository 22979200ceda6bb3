/*
 * Carries one dimension to its NX object over a Dim2_Write, where the steps leave result, tag and
 * done for those after them. A model dimension has the WCS saved, becomes a 3D note or a 3D
 * dimension, and has the WCS set back. A drawing dimension needs its drawing opened first; then
 * its texts are tried as a note or label, then the associative attempts, then assorted parts, the
 * later steps running only while done is unset. The fonts, graphics counts and symbols of the
 * record choose the creator, which is called through dimension_creators.
 */
#include "nx/write/dimensions/dimension_paths.h"

#include <cstring>

#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "nx/write/dimensions/dimension_3d.h"
#include "nx/write/dimensions/dimension_creators.h"
#include "nx/write/dimensions/dimension_writer.h"
#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/settings/nx_write_settings.h"
#include "nx/write/utilities/drawing_of_entity.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf.h"
#include "runtime/messages.h"

namespace {

// A creator can answer 0 and still leave no object, so both the result and the tag are tested.
bool made(int result, tag_t tag)
{
    return result == 0 && tag != NULL_TAG;
}

// ---- model realm

// A model dimension without graphics, symbols or frames is a 3D note.
int write_model_note(Dim2_Write& w, tag_t saved_wcs)
{
    w.result = dimension_creators.note(w.slots, w.count, w.id, -1, &w.tag);
    // The note writer works in the text's plane: the WCS is the part's own again either way.
    report_uf_failure("UF_CSYS_set_wcs", UF_CSYS_set_wcs(saved_wcs));
    // Only the note decides the answer here; a WCS that could not be set back is reported but does
    // not fail the call.
    if (made(w.result, w.tag)) return 0;
    print_error_message("Error Creating UG 3D note entity %d\n", w.id);
    if (w.dimension->ntext == 0)
        print_error_message("Error - Only 3D text is supported and this dimension has no text\n");
    return -1;
}

void write_3d_dimension(Dim2_Write& w)
{
    const GCO_Dimension2* d = w.dimension;
    // All three must hold: the record asks for associativity, the run allows it, and NX takes the
    // kind. Otherwise the associative creator is not called at all.
    const bool associative = d->associative != DRAFT_NO && w.associative_mode &&
                             is_assoc_3d_dim_kind(w.slots, w.id) != 0;
    if (associative) {
        w.result = dimension_creators.associative_3d(w.slots, w.count, w.id, w.drawing, &w.tag);
        if (made(w.result, w.tag)) return;
    }
    // The failed attempt may have left a tag, which must not pass for the object of the second
    // creator.
    w.tag = NULL_TAG;
    w.result =
        dimension_creators.assorted_3d(w.slots, w.count, w.id, NX_DIM3D_VIEW_INDEPENDENT, &w.tag);
    // The messages tell of a downgrade, so they are printed only when an associative attempt came
    // first.
    if (associative && made(w.result, w.tag)) {
        print_info_message("Error creating 3D associative dimension %d\n", w.id);
        print_info_message("Assorted parts dimension created successfully\n");
    }
}

// ---- drawing realm: texts

enum class Font_Class { none, kanji, chinese };

struct Font_Scan {
    Font_Class special = Font_Class::none; // the kind met last decides
    bool ordinary = false;
};

bool begins_with(const char* name, const char* prefix)
{
    return std::strncmp(name, prefix, std::strlen(prefix)) == 0;
}

// Sorts the sub-text fonts into special and ordinary ones; null texts and null sub-texts are
// passed over.
Font_Scan scan_fonts(const GCO_Dimension2* d)
{
    Font_Scan scan;
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->stxt == nullptr) continue;
        for (int s = 0; s < b->nstxt; ++s) {
            if (b->stxt[s] == nullptr) continue;
            // The extra zeroed byte ends the name even when the font name fills its whole field,
            // as strncmp needs.
            char name[DIM2_FONT_NAME_SIZE + 1] = {};
            std::memcpy(name, b->stxt[s]->params.font_name, DIM2_FONT_NAME_SIZE);
            if (begins_with(name, ZID_KANJI_FONT_PREFIX)) {
                scan.special = Font_Class::kanji;
            } else if (begins_with(name, ZID_CHINESE_FONT_PREFIX)) {
                scan.special = Font_Class::chinese;
                // Leaves this text only; the next text is still scanned and can change the kind.
                // Chinese followed by Kanji within one text stays Chinese, but with the Kanji in a
                // later text the answer is Kanji.
                break;
            } else {
                scan.ordinary = true;
            }
        }
    }
    return scan;
}

// A Kanji or Chinese dimension with graphics is also written as a dimension after its note.
void write_special_note(Dim2_Write& w, Font_Class kind)
{
    const Dim2_Object_Writer writer =
        kind == Font_Class::kanji ? dimension_creators.kanji_note : dimension_creators.chinese_note;
    w.result = writer(w.slots, w.count, w.id, w.drawing, &w.tag);
    count_graphics(w);
    // Without graphics the note is the whole dimension, whatever its result. With graphics done
    // stays false, and the associative or assorted road goes on to write them.
    w.done = w.counts.none();
}

void write_assorted_after_label(Dim2_Write& w)
{
    if (w.associative_mode)
        print_info_message("<INFO> - <NON ASSOC> - Creating label as 'Assorted Parts Dimension'\n");
    // Tried first because it keeps the frames as text frames; the setting for frame graphics skips
    // it and goes straight to assorted parts.
    if (w.counts.frames > 0 && !nx_write_environment.use_frame_graphics) {
        w.tag = NULL_TAG;
        w.result = dimension_creators.framed_label(w.slots, w.count, w.id, w.drawing, &w.tag);
        w.done = made(w.result, w.tag);
    }
    if (!w.done) write_assorted(w, Assorted_For::label);
}

// A text or GD&T annotation with graphics: a label where it has symbols, leaders or frames.
void write_text_annotation(Dim2_Write& w)
{
    const GCO_Dimension2* d = w.dimension;
    // Must precede the label creator, and is needed only from the second leader on.
    if (w.counts.leaders > 1) dimension_creators.leader_stub(w.slots, w.id);
    const auto label = [&w] {
        // Set before the call, so that a label that fails still leads to the label's own fallback
        // below.
        w.label_attempted = true;
        w.result = dimension_creators.label(w.slots, w.count, w.id, w.drawing, &w.tag);
    };
    // Symbols decide before the counts do. With no symbols, 0 leaders, 0 frames and 2 dimension
    // lines no branch applies: result stays as it was, no label is attempted, and the later steps
    // of the drawing road take over.
    if (d->nsymbols > 0)
        label();
    else if (w.counts.none())
        w.result = dimension_creators.note(w.slots, w.count, w.id, w.drawing, &w.tag);
    else if (w.counts.leaders > 0 || w.counts.frames > 0)
        label();
    if (made(w.result, w.tag)) w.done = true;
    if (!w.done && w.label_attempted) write_assorted_after_label(w);
}

// Plain text becomes a note, text and GD&T kinds with graphics go on to the note or label choice,
// and other kinds are left to the associative and assorted steps.
void write_ordinary_text(Dim2_Write& w)
{
    const GCO_Dimension2* d = w.dimension;
    count_graphics(w);
    if (d->ngraphics == 0 && d->nsymbols == 0) {
        w.result = dimension_creators.note(w.slots, w.count, w.id, w.drawing, &w.tag);
        // Set even when the note fails, so a dimension that is text alone gets no associative or
        // assorted attempt.
        w.done = true;
    } else if (d->ngraphics > 0 && (d->dim_type == DIM2_TEXT || d->dim_type == DIM2_GDT)) {
        write_text_annotation(w);
    }
    // Success without an object is the only case counted here; otherwise text_count keeps -1,
    // which means not counted and not zero.
    if (w.result == 0 && w.tag == NULL_TAG) w.text_count = count_filled_subtexts(d);
}

void write_texts(Dim2_Write& w)
{
    const Font_Scan scan = scan_fonts(w.dimension);
    // One special font is enough to send the whole dimension to the special writer, ordinary
    // sub-texts included. A dimension with no usable sub-text writes nothing here.
    if (scan.special != Font_Class::none)
        write_special_note(w, scan.special);
    else if (scan.ordinary && w.dimension->ntext > 0)
        write_ordinary_text(w);
}

} // namespace

void colour_dimension(const Dim2_Write& w)
{
    // Having no object is normal after a failed creator, so it is passed over without a message.
    if (!w.has_colour || w.tag == NULL_TAG) return;
    report_uf_failure("UF_OBJ_set_color", UF_OBJ_set_color(w.tag, w.colour));
}

void count_graphics(Dim2_Write& w)
{
    Dim2_Graphics_Counts& c = w.counts;
    dimension_creators.count_graphics(w.dimension, &c.leaders, &c.frames, &c.dimension_lines,
                                      &c.others);
}

// Lets the model road keep framed text away from the plain note even when the record has no
// graphics or symbols.
bool has_framed_subtext(const GCO_Dimension2* d)
{
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->stxt == nullptr) continue;
        for (int s = 0; s < b->nstxt; ++s)
            if (b->stxt[s] != nullptr && b->stxt[s]->frame != nullptr) return true;
    }
    return false;
}

int count_filled_subtexts(const GCO_Dimension2* d)
{
    int n = 0;
    for (int t = 0; d->text != nullptr && t < d->ntext; ++t) {
        const Gco_char_block2* b = d->text[t];
        if (b == nullptr || b->stxt == nullptr) continue;
        for (int s = 0; s < b->nstxt; ++s) {
            const GCO_Dim2_Subtext* st = b->stxt[s];
            // Sub-texts of 4, 0 and 2 characters count as 2.
            if (st != nullptr && st->string != nullptr && st->string->nchars > 0) ++n;
        }
    }
    return n;
}

int write_model_dimension(Dim2_Write& w)
{
    const GCO_Dimension2* d = w.dimension;
    w.drawing = -1;
    tag_t saved_wcs = NULL_TAG;
    report_uf_failure("UF_CSYS_ask_wcs", UF_CSYS_ask_wcs(&saved_wcs));
    // Any graphics, symbol or framed sub-text rules out the note, which would carry the text only.
    if (d->ngraphics == 0 && d->nsymbols == 0 && !has_framed_subtext(d))
        return write_model_note(w, saved_wcs);

    print_debug_message("<INFO> - creating 3D dimension\n");
    write_3d_dimension(w);
    // Set back before the result is looked at, so a failed creator does not leave the part with
    // another WCS.
    const int restored = report_uf_failure("UF_CSYS_set_wcs", UF_CSYS_set_wcs(saved_wcs));
    // Unlike on the note road, a WCS that could not be set back makes the call fail even when the
    // dimension was made.
    if (restored == 0 && made(w.result, w.tag)) return 0;
    print_error_message("Error Creating UG 3D note entity %d\n", w.id);
    return -1;
}

int write_drawing_dimension(Dim2_Write& w)
{
    // Comes first because the creators take the drawing's id from w.drawing. Returning here leaks
    // nothing, since no working copy exists yet.
    if (open_drawing_of_entity_ug(w.slots, w.count, w.id, &w.drawing) != 0) return -1;
    write_texts(w);
    if (!w.done && w.associative_mode) try_associative(w);
    // The label fallback may already have run the assorted creator; a second run on the same
    // record is avoided.
    if (!w.done && !w.assorted_tried) write_assorted(w, Assorted_For::dimension);
    free_dimension2(&w.working_copy);
    return finish_drawing_dimension(w);
}
