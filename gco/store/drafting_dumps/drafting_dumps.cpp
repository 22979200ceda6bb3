// Dumps of the drafting records: dimension2 with its text blocks, the type-11 dimension, text,
// cross hatch, drawing, view and 3D view.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "gco/store/drafting_dumps/drafting_names.h"
#include "gco/store/entity_dumps.h"
#include "gco/store/records.h"
#include "gco/store/settings/store_settings.h"
#include "runtime/messages.h"

namespace {

// Last line of the dumps here except the cross hatch, which closes with a plain rule of its own.
const char* const kEndRule = "---------------------- END ---------------------------\n";
constexpr int kGraphicsShown = 10; // graphics entries a dimension2 dump shows by default

// The lines of one record: a type tag in nine columns, the path under "rd->", " = " and the value.
class Lines {
public:
    // The path is glued to the member name as it stands, so a path that is not empty must end in
    // "->". Lines("appearance->") printing member "folded" starts its line with "<int>
    // rd->appearance->folded".
    explicit Lines(std::string path) : path_(std::move(path)) {}
    // Gives a new object one level deeper and leaves this one unchanged, so a caller can descend
    // into a member and then go on printing at its own level.
    Lines sub(const char* member) const { return Lines(path_ + member); }

    void i(const char* f, int v) const { put("<int>", f, std::to_string(v)); }
    // Puts the meaning of the number after it, separated by a blank. name must not be null, since
    // it is appended to a std::string.
    void i(const char* f, int v, const char* name) const
    {
        put("<int>", f, std::to_string(v) + " " + name);
    }
    void d(const char* f, double v) const { put("<double>", f, fixed(v)); }
    void c(const char* f, char v) const { put("<char>", f, std::string(1, v)); }
    // An empty word prints the character alone, without a trailing blank. A null word is not
    // allowed, because its first character is tested.
    void c(const char* f, char v, const char* word) const
    {
        put("<char>", f, *word != '\0' ? std::string(1, v) + " " + word : std::string(1, v));
    }
    // A null string prints as '' and so looks the same as an empty one.
    void s(const char* f, const char* v) const
    {
        put("<char*>", f, std::string("'") + (v != nullptr ? v : "") + "'");
    }
    // The other members end here, so the column layout is decided in one place. The value is
    // passed as an argument and not as part of the format, so a percent sign in a text prints as
    // it is.
    void put(const char* tag, const char* f, const std::string& value) const
    {
        print_info_message("%-9srd->%s%s = %s\n", tag, path_.c_str(), f, value.c_str());
    }
    static std::string fixed(double v)
    {
        // Holds 63 characters and the terminator. A positive number with up to 56 digits before
        // the point fits with its point and six decimals; snprintf cuts a longer one instead of
        // writing past the buffer.
        char b[64];
        std::snprintf(b, sizeof b, "%f", v);
        return b;
    }

private:
    std::string path_;
};

// indexed("value", 2) gives "value[2]" without an arrow; callers append "->" when the element is
// itself a structure. Where c_str() is taken from the result, the temporary lives until the end of
// that call, so the pointer must not be kept.
std::string indexed(const char* name, int i)
{
    return std::string(name) + "[" + std::to_string(i) + "]";
}

// Only DRAFT_NO reads as invisible; any other character, an unexpected one included, reads as
// visible.
const char* visibility_word(char v)
{
    return v == DRAFT_NO ? "invisible" : "visible";
}

// Gives null for a character outside the list, because the two users fall back differently: one
// prints no word, the other "Unknown". The result must be tested before it is passed on to Lines.
const char* angular_word(char p)
{
    switch (p) {
    case 'd': return "decimal";
    case 'l': return "linear";
    case 'm': return "minutes";
    case 's': return "seconds";
    default: return nullptr;
    }
}

// ---- dimension2 appearance

void dump_value_format(const Lines& at, const GCO_Dim2_Value_Format* f, bool dual)
{
    // The first and the dual value share this routine. dual selects the name table for value_show
    // and, further down, the layout of the angular precision; the remaining members print alike
    // for both.
    at.i("value_show", f->value_show,
         dual ? dim2_dual_value_show_name(f->value_show) : dim2_value_show_name(f->value_show));
    at.i("linear_precision", f->linear_precision);
    at.i("toler_precision", f->toler_precision);
    at.i("fraction_denominator", f->fraction_denominator);
    const char* word = angular_word(f->angular_precision);
    // The dual value has character and word on one line, as in "l linear". The first value prints
    // the character alone and puts the word on a line of its own, indented by the nine columns of
    // the type tag.
    if (dual) {
        at.c("angular_precision", f->angular_precision, word != nullptr ? word : "");
    } else {
        at.c("angular_precision", f->angular_precision);
        print_info_message("         %s\n", word != nullptr ? word : "Unknown");
    }
    at.c("decimal_separator", f->decimal_separator);
    at.c("suppress_trailing_zeros", f->suppress_trailing_zeros,
         f->suppress_trailing_zeros == DRAFT_NO ? "don't suppress" : "suppressed");
    at.c("tolerance_show", f->tolerance_show,
         f->tolerance_show == DRAFT_NO ? "don't show" : "show");
    at.i("tolerance_type", f->tolerance_type, dim2_tolerance_type_name(f->tolerance_type));
    at.i("tolerance_site", f->tolerance_site, dim2_tolerance_site_name(f->tolerance_site));
    char units[DIM2_UNITS_SIZE + 1] = {};
    std::memcpy(units, f->units, DIM2_UNITS_SIZE); // a full field still ends here
    at.s("units", units);
}

// Unlike a missing text frame or score, which leaves no trace in the dump, a missing appearance
// prints one line with the value 0.
void dump_appearance(const GCO_Dim2_Appearance* a)
{
    Lines rd("");
    if (a == nullptr) {
        rd.i("appearance", 0);
        return;
    }
    Lines at("appearance->");
    at.i("standard", a->standard, dim2_standard_name(a->standard));
    at.i("dual_mode_display", a->dual_mode_display, dim2_dual_display_name(a->dual_mode_display));
    at.i("dual_mode_position", a->dual_mode_position,
         dim2_dual_position_name(a->dual_mode_position));
    // An absent block prints 0 in place of its members, so the dump tells an absent block from one
    // filled with zeros.
    if (a->first_value == nullptr)
        at.i("first_value", 0);
    else
        dump_value_format(at.sub("first_value->"), a->first_value, false);
    if (a->dual_value == nullptr)
        at.i("dual_value", 0);
    else
        dump_value_format(at.sub("dual_value->"), a->dual_value, true);
    at.i("presentation_type", a->presentation_type, dim2_presentation_name(a->presentation_type));
    at.i("folded", a->folded, dim2_folded_name(a->folded));
    at.i("text_pos", a->text_pos, dim2_text_pos_name(a->text_pos));
    at.d("break_pos", a->break_pos);
}

// ---- dimension2 values, graphics, symbols, datums

double value_at(const double* values, int i)
{
    // A missing array reads as zeros, so a record with nvals set but without tolerances still
    // prints its full set of lines. The index is not checked here; callers stay below nvals.
    return values != nullptr ? values[i] : 0.0;
}

void dump_values(const GCO_Dimension2* d)
{
    Lines rd("");
    rd.i("picture_number", d->picture_number);
    rd.i("nvals", d->nvals);
    // Printed directly because this line has no blank before the equals sign, which Lines::put
    // would insert.
    print_info_message("<double> rd->value_factor= %f\n", d->value_factor);
    // The dual tolerances depend on the appearance as well as on their own arrays: without a
    // dual_value block they are not printed even if the arrays exist. A missing dual array drops
    // its lines, while a missing first array prints 0.0.
    bool dual = d->appearance != nullptr && d->appearance->dual_value != nullptr;
    for (int i = 0; i < d->nvals; ++i) {
        rd.d(indexed("value", i).c_str(), value_at(d->value, i));
        rd.d(indexed("lower_tol_value", i).c_str(), value_at(d->lower_tol_value, i));
        rd.d(indexed("upper_tol_value", i).c_str(), value_at(d->upper_tol_value, i));
        if (dual && d->dual_lower_tol_value != nullptr)
            rd.d(indexed("dual_lower_tol_value", i).c_str(), d->dual_lower_tol_value[i]);
        if (dual && d->dual_upper_tol_value != nullptr)
            rd.d(indexed("dual_upper_tol_value", i).c_str(), d->dual_upper_tol_value[i]);
    }
}

// The union of a graphics entry, by its geometry kind; each line ends in a blank.
void dump_entry_geometry(const std::string& path, const GCO_Dim2_Graphics* g)
{
    auto real = [&](const char* member, double v) {
        print_info_message("<double> rd->%sdim_graphics.%s = %f \n", path.c_str(), member, v);
    };
    auto id = [&](const char* member, int v) {
        print_info_message("<int>    rd->%sdim_graphics.%s = %d \n", path.c_str(), member, v);
    };
    // sub_type tells which member of the union is in use, so the switch must read only the
    // matching one. The two fsol kinds share a single id member, and an unknown kind prints an
    // error line without touching the union.
    const Dim2_Graphics_Geometry& u = g->dim_graphics;
    switch (g->sub_type) {
    case DIM2_GEOM_LINE:
        real("dim_line.start.x", u.dim_line.start.x);
        real("dim_line.start.y", u.dim_line.start.y);
        real("dim_line.end.x", u.dim_line.end.x);
        real("dim_line.end.y", u.dim_line.end.y);
        break;
    case DIM2_GEOM_ARC:
        real("dim_arc.origin.x", u.dim_arc.origin.x);
        real("dim_arc.origin.y", u.dim_arc.origin.y);
        real("dim_arc.radius", u.dim_arc.radius);
        real("dim_arc.start_angle", u.dim_arc.start_angle);
        real("dim_arc.end_angle", u.dim_arc.end_angle);
        break;
    case DIM2_GEOM_CONIC: id("dim_conic", u.dim_conic); break;
    case DIM2_GEOM_PCURVE: id("dim_pcurve", u.dim_pcurve); break;
    case DIM2_GEOM_FSOL:
    case DIM2_GEOM_FSOL_3D: id("dim_fsol", u.dim_fsol); break;
    default: print_info_message("Error - sub_type is not a valid value\n"); break;
    }
}

// One graphics entry under its path; view_fonts names the line fonts as the view dumps do (the
// cross-hatch dump).
void dump_graphics_entry(const std::string& path, const GCO_Dim2_Graphics* g, bool view_fonts)
{
    // Serves both the dimension2 and the cross-hatch dump. The path is passed as text because
    // dump_entry_geometry builds its own lines from it instead of going through Lines.
    Lines at(path);
    at.i("type", g->type, dim2_role_name(g->type));
    at.i("sub_type", g->sub_type, dim2_geometry_name(g->sub_type));
    dump_entry_geometry(path, g);
    at.c("visible", g->visible, visibility_word(g->visible));
    at.i("colour", g->colour);
    at.i("line_font", g->line_font,
         view_fonts ? view_line_font_name(g->line_font) : line_font_name(g->line_font));
    at.i("line_density", g->line_density, line_density_name(g->line_density));
    at.d("line_width", g->line_width);
    // Besides changing the font names, view_fonts ends the entry here, so a cross-hatch dump does
    // not list the terminal symbols of its graphics.
    if (view_fonts) return;
    at.i("nsymbols", g->nsymbols);
    for (int k = 0; g->term_symbols != nullptr && k < g->nsymbols; ++k)
        at.i(indexed("term_symbols", k).c_str(), g->term_symbols[k]);
}

// Prints at most kGraphicsShown entries unless all is set. With 25 graphics, entries 0 to 9
// appear, followed by the notice; with 7, the 7 appear and there is no notice.
void dump_graphics(const GCO_Dimension2* d, bool all)
{
    int shown = d->ngraphics;
    if (!all && shown > kGraphicsShown) shown = kGraphicsShown;
    // A null entry is skipped but still uses up its index, so the printed numbers match the array
    // and fewer than ten entries may appear.
    for (int k = 0; d->graphics != nullptr && k < shown; ++k)
        if (d->graphics[k] != nullptr)
            dump_graphics_entry(indexed("graphics", k) + "->", d->graphics[k], false);
    // The notice belongs only to a list that was really cut short. Its text spells out the number
    // 10, so it has to change together with kGraphicsShown.
    if (shown == d->ngraphics || d->graphics == nullptr) return;
    const char* colons = "\n    :      :       :       :  \n";
    print_info_message("%s", colons);
    print_info_message("%s", colons);
    print_info_message(" Graphics dump restricted to 1st 10 graphics\n");
    print_info_message("%s", colons);
}

// weld changes only the tables that name type and sub_type; the members printed are the same for
// both sorts of symbol. The graphics of a symbol are plain integers and are listed without being
// followed.
void dump_symbol(const Lines& at, const GCO_Dim2_Term_Symbol* s, bool weld)
{
    at.i("type", s->type, weld ? weld_symbol_name(s->type) : term_symbol_name(s->type));
    at.i("sub_type", s->sub_type,
         weld ? weld_variant_name(s->sub_type) : term_variant_name(s->sub_type));
    at.i("assoc_graphics", s->assoc_graphics);
    at.i("location", s->location, term_location_name(s->location));
    at.c("visible", s->visible);
    at.d("length", s->length);
    at.d("diam", s->diam);
    at.d("angle", s->angle);
    at.i("symbol_in", s->symbol_in, term_symbol_in_name(s->symbol_in));
    at.i("colour", s->colour);
    at.i("int_colour", s->int_colour);
    at.i("line_font", s->line_font, line_font_name(s->line_font));
    at.i("line_density", s->line_density, line_density_name(s->line_density));
    at.d("line_width", s->line_width);
    at.d("position.x", s->position.x);
    at.d("position.y", s->position.y);
    at.i("ngraphics", s->ngraphics);
    for (int k = 0; s->graphics != nullptr && k < s->ngraphics; ++k)
        at.i(indexed("graphics", k).c_str(), s->graphics[k]);
}

// dim_point by the datum's kind.
std::string datum_point_text(const GCO_Dim2_Datum* t)
{
    // The order of the tests matters. For a tangent point the number is a parameter, so 0 must be
    // caught there before it can read as "All vertices". The end codes are tested before the
    // origin kind, so an origin datum with DATUM_END_1 prints "End 1" and not "(Origin)". What
    // remains is shown as a vertex id.
    std::string n = std::to_string(t->dim_point);
    if (t->type == DATUM_TANGENT_POINT) return n + " (tangency parameter (0-100))";
    if (t->dim_point == 0) return n + " All vertices";
    if (t->dim_point == DATUM_END_1) return n + " End 1";
    if (t->dim_point == DATUM_END_2) return n + " End 2";
    if (t->type == DATUM_ORIGIN) return n + " (Origin)";
    return n + " (= vertex id)";
}

// Whether symbols are named as weld symbols is decided by the dimension's dim_type, once for the
// whole list and not symbol by symbol. Null symbols and datums are skipped and keep their index.
void dump_symbols_and_datums(const GCO_Dimension2* d)
{
    Lines rd("");
    rd.i("nsymbols", d->nsymbols);
    for (int k = 0; d->term_symbols != nullptr && k < d->nsymbols; ++k)
        if (d->term_symbols[k] != nullptr)
            dump_symbol(Lines(indexed("term_symbols", k) + "->"), d->term_symbols[k],
                        d->dim_type == DIM2_WELD);
    rd.i("ndatum", d->ndatum);
    for (int k = 0; d->datum != nullptr && k < d->ndatum; ++k) {
        const GCO_Dim2_Datum* t = d->datum[k];
        if (t == nullptr) continue;
        Lines at(indexed("datum", k) + "->");
        at.i("he_id", t->he_id);
        at.i("picture", t->picture);
        at.i("type", t->type, datum_kind_name(t->type));
        // The explanation varies with the datum's kind and value, so the finished text goes
        // straight to put under the tag of an integer.
        at.put("<int>", "dim_point", datum_point_text(t));
    }
}

// ---- dimension2 text blocks

void dump_frame(const Lines& at, const GCO_Text_Frame* f)
{
    // Used for the frame of a single sub-text and for that of the whole block; only the path tells
    // them apart, "stxt[0]->frame->" against "frame->".
    at.i("type", f->type, text_frame_name(f->type));
    at.d("length", f->length);
    at.d("height", f->height);
    at.d("end_size", f->end_size);
    at.i("colour", f->colour);
    at.i("int_colour", f->int_colour);
    at.i("line_font", f->line_font, line_font_name(f->line_font));
    at.i("line_density", f->line_density, line_density_name(f->line_density));
    at.d("line_width", f->line_width);
    at.i("ngraphics", f->ngraphics);
    for (int k = 0; f->graphics != nullptr && k < f->ngraphics; ++k)
        at.i(indexed("graphics", k).c_str(), f->graphics[k]);
}

// Like the frame, a score can belong to a sub-text or to the block. Its graphics member is a
// single number here, not a counted list.
void dump_score(const Lines& at, const GCO_Text_Score* s)
{
    at.i("type", s->type, text_score_name(s->type));
    at.i("colour", s->colour);
    at.d("dist", s->dist);
    at.i("line_font", s->line_font, line_font_name(s->line_font));
    at.i("line_density", s->line_density, line_density_name(s->line_density));
    at.d("line_width", s->line_width);
    at.i("graphics", s->graphics);
}

// The characters of a sub-text: one UTF-8 line, or one line per code.
void dump_characters(int k, const GCO_Dim2_Subtext* t)
{
    // Nothing is printed for a missing or empty string; the nchars line that dump_subtext prints
    // beforehand is then the only trace of it.
    const GCO_Char_String* s = t->string;
    if (s == nullptr || s->gco_chars == nullptr || s->nchars <= 0) return;
    // The font decides how the same buffer is read: for DIM2_FONT_UTF8 it holds a run of bytes,
    // otherwise one integer code per character.
    if (t->params.font_id == DIM2_FONT_UTF8) {
        // Read no further than the buffer, even when its NUL is missing.
        const char* bytes = dim2_string_chars(s);
        // The buffer size is four bytes per counted element, so nchars = 3 allows 12 bytes.
        // strnlen stops at a NUL or at that size, and the precision in %.*s prints just that many
        // bytes.
        size_t size = 4 * static_cast<size_t>(s->nchars);
        print_info_message("<utf8>   rd->stxt[%d]->string->chars = %.*s\n", k,
                           static_cast<int>(strnlen(bytes, size)), bytes);
        return;
    }
    for (int j = 0; j < s->nchars; ++j) {
        int code = s->gco_chars[j];
        // Codes from the blank up to 126, the last printable ASCII character, also appear as a
        // character. The rest show the number alone, since a control code would disturb the dump
        // and a larger code does not fit %c.
        if (code >= ZID_CHAR_BLANK && code <= 126)
            print_info_message("<int>    rd->stxt[%d]->string->gco_chars[%d] = %d  '%c'\n", k, j,
                               code, code);
        else
            print_info_message("<int>    rd->stxt[%d]->string->gco_chars[%d] = %d\n", k, j, code);
    }
}

// t must not be null; print_dimension2_text skips null slots before calling. k is the slot's index
// and appears in the path of the lines printed for it.
void dump_subtext(int k, const GCO_Dim2_Subtext* t)
{
    Lines at(indexed("stxt", k) + "->");
    at.i("nline", t->nline);
    // A missing string prints a count of 0, so this line is present for every sub-text dumped.
    at.i("string->nchars", t->string != nullptr ? t->string->nchars : 0);
    dump_characters(k, t);
    at.i("origin_in_use", t->origin_in_use, dim2_origin_use_name(t->origin_in_use));
    at.d("origin.x", t->origin.x);
    at.d("origin.y", t->origin.y);
    at.d("radius", t->radius);
    const GCO_Dim2_Subtext_Params& p = t->params;
    at.d("params.height", p.height);
    at.d("params.slant", p.slant);
    at.d("params.width", p.width);
    at.d("params.line_spacing", p.line_spacing);
    at.d("params.inter_char_spacing", p.inter_char_spacing);
    at.i("params.colour", p.colour);
    at.i("params.font_id", p.font_id);
    // font_name may fill its whole field without a terminator. The zeroed buffer has one byte more
    // than the field, so the copy ends in a NUL in any case.
    char font[DIM2_FONT_NAME_SIZE + 1] = {};
    std::memcpy(font, p.font_name, DIM2_FONT_NAME_SIZE);
    at.s("params.font_name", font);
    at.i("params.text_density", p.text_density, line_density_name(p.text_density));
    at.d("params.text_width", p.text_width);
    // Frame and score are optional and are left out silently when null, without the 0 line that a
    // missing appearance block gets.
    if (t->frame != nullptr) dump_frame(at.sub("frame->"), t->frame);
    if (t->score != nullptr) dump_score(at.sub("score->"), t->score);
}

// Prints what applies to the block as a whole, after its sub-texts: placement, justification,
// orientation, and the frame and score around the full text.
void dump_block_layout(const Gco_char_block2* b)
{
    Lines rd("");
    rd.d("origin.x", b->origin.x);
    rd.d("origin.y", b->origin.y);
    rd.d("origin.z", b->origin.z);
    rd.c("params.justification", b->params.justification);
    rd.c("params.vjustification", b->params.vjustification);
    rd.c("params.horiz_just", b->params.horiz_just);
    rd.c("params.proportional", b->params.proportional);
    rd.c("params.mirror", b->params.mirror);
    rd.c("params.direction", b->params.direction);
    rd.d("params.base_angle", b->params.base_angle);
    // The matrix goes out row by row, one element per line: [0][0], [0][1], [0][2], then [1][0]
    // and so on.
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            print_info_message("<double> rd->orient[%d][%d] = %f\n", r, c, b->orient.m[r][c]);
    rd.i("orientation_relative_to", b->orientation_relative_to,
         dim2_orientation_ref_name(b->orientation_relative_to));
    rd.i("text_orientation", b->text_orientation, dim2_text_orientation_name(b->text_orientation));
    rd.d("text_to_dim_line_dist", b->text_to_dim_line_dist);
    if (b->frame != nullptr) dump_frame(rd.sub("frame->"), b->frame);
    if (b->score != nullptr) dump_score(rd.sub("score->"), b->score);
}

} // namespace

// Usable alone and also called by print_dimension2 for each text of a dimension, so a dimension
// dump contains nested blocks, each with its own title and END rule. A null block prints nothing
// and gives 0, the same result as a printed one.
int print_dimension2_text(const Gco_char_block2* block)
{
    if (block == nullptr) return 0;
    print_info_message("----------- ZID DIMENSION2 TEXT OBJECT STRUCTURE -----------\n");
    Lines rd("");
    rd.i("text_type", block->text_type, dim2_text_type_name(block->text_type));
    rd.i("nlines", block->nlines);
    rd.i("nstxt", block->nstxt);
    for (int k = 0; block->stxt != nullptr && k < block->nstxt; ++k)
        if (block->stxt[k] != nullptr) dump_subtext(k, block->stxt[k]);
    dump_block_layout(block);
    print_info_message("%s", kEndRule);
    return 0;
}

// Prints the record in a fixed sequence: kind, appearance, values, texts, angles, graphics, then
// symbols and datums. The nested parts may be missing, since each helper or loop copes with null.
// The result is 0 whether or not there was a record.
int print_dimension2(const GCO_Dimension2* d)
{
    if (d == nullptr) return 0;
    // The setting lives outside the record. It is read once and handed down, so dump_graphics
    // itself depends only on its arguments.
    bool all_graphics = dim2_all_graphics;
    print_info_message("----------- ZID DIMENSION2 OBJECT STRUCTURE ----------\n");
    Lines rd("");
    rd.i("dim_type", d->dim_type, dim2_kind_name(d->dim_type));
    rd.i("sub_type", d->sub_type, dim2_variant_name(d->dim_type, d->sub_type));
    dump_appearance(d->appearance);
    dump_values(d);
    rd.i("ntext", d->ntext);
    for (int k = 0; d->text != nullptr && k < d->ntext; ++k) {
        // The heading appears even for a null text, where the call after it prints nothing, so the
        // k numbers of the headings run without a gap.
        print_info_message("<Gco_char_block2>  rd->text[%d] ====> \n", k);
        print_dimension2_text(d->text[k]);
    }
    rd.d("dim_angle", d->dim_angle);
    rd.d("proj_angle", d->proj_angle);
    rd.c("associative", d->associative);
    rd.i("ngraphics", d->ngraphics);
    dump_graphics(d, all_graphics);
    dump_symbols_and_datums(d);
    print_info_message("%s", kEndRule);
    return 0;
}

// ---- text

void print_text(const GCO_Text* t)
{
    // Null is accepted and prints nothing, without even a title. dump_text_list also calls this
    // for the texts of a type-11 dimension, so the title and END rule then appear inside that
    // dump.
    if (t == nullptr) return;
    print_info_message("----------- ZID TEXT OBJECT STRUCTURE -----------\n");
    print_info_message("<int>         rd->nlines = %d\n", t->nlines);
    for (int i = 0; t->string != nullptr && i < t->nlines; ++i) {
        const Text_Line& line = t->string[i];
        print_info_message("<int>         rd->string[%d].nchars = %d\n", i, line.nchars);
        // A line without a character array still shows its count, but none of its characters.
        for (int j = 0; line.gco_chars != nullptr && j < line.nchars; ++j) {
            int code = line.gco_chars[j];
            // The same rule as for sub-texts: the character is shown only for codes from the blank
            // up to 126, the others as numbers.
            if (code >= ZID_CHAR_BLANK && code <= 126)
                print_info_message("<int>         rd->string[%d].gco_chars[%d] = %d '%c'\n", i, j,
                                   code, code);
            else
                print_info_message("<int>         rd->string[%d].gco_chars[%d] = %d\n", i, j, code);
        }
    }
    print_info_message("<double>      rd->origin = %f %f %f\n", t->origin.x, t->origin.y,
                       t->origin.z);
    const GCO_Text_Params& p = t->params;
    print_info_message("<char>        rd->params.justification = %c\n", p.justification);
    print_info_message("<char>        rd->params.vjustification = %c\n", p.vjustification);
    print_info_message("<char>        rd->params.proportional = %c\n", p.proportional);
    print_info_message("<char>        rd->params.mirror = %c\n", p.mirror);
    print_info_message("<double>      rd->params.height = %f\n", p.height);
    print_info_message("<double>      rd->params.thickness = %f\n", p.thickness);
    print_info_message("<double>      rd->params.slant = %f\n", p.slant);
    print_info_message("<double>      rd->params.width = %f\n", p.width);
    print_info_message("<double>      rd->params.base_angle = %f\n", p.base_angle);
    print_info_message("<double>      rd->params.line_spacing = %f\n", p.line_spacing);
    print_info_message("<double>      rd->params.inter_char_spacing = %f\n", p.inter_char_spacing);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            print_info_message("<double> rd->orient[%d][%d] = %f\n", r, c, t->orient.m[r][c]);
    print_info_message("<int>         rd->font_id = %d\n", t->font_id);
    // One byte more than the field, zeroed, so that a name filling the field completely is still
    // terminated when printed with %s.
    char font[GCO_FONT_NAME_SIZE + 1] = {};
    std::memcpy(font, t->font_name, GCO_FONT_NAME_SIZE);
    print_info_message("<char*>       rd->font_name = \"%s\"\n", font);
    print_info_message("%s", kEndRule);
}

// ---- the type-11 dimension

namespace {

void dump_dim_appearance(const GCO_Dim_Appearance* a)
{
    // The mode fields are fixed arrays that may be full, with no terminator, so they are measured
    // with strnlen and not printed directly. Taking the array by reference makes its size part of
    // the type, and a field of another size would not compile. Each returned string lasts until
    // the end of the print call that uses it.
    auto mode_text = [](const char(&field)[DIM_MODE_SIZE]) {
        return std::string(field, strnlen(field, DIM_MODE_SIZE));
    };
    print_info_message("<int>\t rd->appearance->standard = %d\n", a->standard);
    print_info_message("<char>\t rd->appearance->value_show = %c\n", a->value_show);
    print_info_message("<char>\t rd->appearance->prefix_show = %c\n", a->prefix_show);
    print_info_message("<char>\t rd->appearance->suffix_show = %c\n", a->suffix_show);
    print_info_message("<char>\t rd->appearance->text_show = %c\n", a->text_show);
    print_info_message("<int>\t rd->appearance->linear_precision = %d\n", a->linear_precision);
    print_info_message("<int>\t rd->appearance->toler_precision = %d\n", a->toler_precision);
    print_info_message("<char>\t rd->appearance->angular_precision = %c\n", a->angular_precision);
    print_info_message("<char>\t rd->appearance->decimal_separator = %c\n", a->decimal_separator);
    print_info_message("<char>\t rd->appearance->tolerance_show = %c\n", a->tolerance_show);
    print_info_message("<char*>\t rd->appearance->tolerance_type = %s\n",
                       mode_text(a->tolerance_type).c_str());
    print_info_message("<char>\t rd->appearance->dual_mode = %c\n", a->dual_mode);
    print_info_message("<char*>\t rd->appearance->first_mode = %s\n",
                       mode_text(a->first_mode).c_str());
    print_info_message("<char*>\t rd->appearance->second_mode = %s\n",
                       mode_text(a->second_mode).c_str());
    print_info_message("<int>\t rd->appearance->arrow_type = %d\n", a->arrow_type);
    print_info_message("<char>\t rd->appearance->arrows_in = %c\n", a->arrows_in);
    print_info_message("<double>  rd->appearance->arrow_diam = %f\n", a->arrow_diam);
    print_info_message("<double>  rd->appearance->arrow_length = %f\n", a->arrow_length);
}

// A text list: its slots while they are filled, at most limit of them.
void dump_text_list(const char* name, GCO_Text* const* list, long long limit)
{
    // Stops at the first null slot instead of skipping it: with slots t0, null, t2 only t0 is
    // printed. limit ends the loop when the slots are all filled, as there need be no null after
    // them.
    for (long long i = 0; list != nullptr && i < limit && list[i] != nullptr; ++i) {
        print_info_message("<Gco_char_block>  rd->%s[%lld] ====> \n", name, i);
        print_text(list[i]);
    }
}

// Dimension lines and extension lines have the same structure, so name supplies the list shown in
// the path, "dimline" or "extline".
void dump_dim_line(const char* name, int i, const GCO_Dim_Line* l)
{
    print_info_message("<char>\t rd->%s[%d]->visible = %c\n", name, i, l->visible);
    print_info_message("<char>\t rd->%s[%d]->start_arrow = %c\n", name, i, l->start_arrow);
    print_info_message("<char>\t rd->%s[%d]->end_arrow = %c\n", name, i, l->end_arrow);
    print_info_message("<double>  rd->%s[%d]->start.x = %f\n", name, i, l->start.x);
    print_info_message("<double>  rd->%s[%d]->start.y = %f\n", name, i, l->start.y);
    print_info_message("<double>  rd->%s[%d]->end.x = %f\n", name, i, l->end.x);
    print_info_message("<double>  rd->%s[%d]->end.y = %f\n", name, i, l->end.y);
}

// The arc counterpart of dump_dim_line, with the same visibility and arrow flags. It has no name
// parameter because it serves the dimarc list only.
void dump_dim_arc(int i, const GCO_Dim_Arc* a)
{
    print_info_message("<char>\t rd->dimarc[%d]->visible = %c\n", i, a->visible);
    print_info_message("<char>\t rd->dimarc[%d]->start_arrow = %c\n", i, a->start_arrow);
    print_info_message("<char>\t rd->dimarc[%d]->end_arrow = %c\n", i, a->end_arrow);
    print_info_message("<double>  rd->dimarc[%d]->origin.x = %f\n", i, a->origin.x);
    print_info_message("<double>  rd->dimarc[%d]->origin.y = %f\n", i, a->origin.y);
    print_info_message("<double>  rd->dimarc[%d]->radius = %f\n", i, a->radius);
    print_info_message("<double>  rd->dimarc[%d]->start_angle = %f\n", i, a->start_angle);
    print_info_message("<double>  rd->dimarc[%d]->end_angle = %f\n", i, a->end_angle);
}

constexpr int kDimPartsShown = 20; // lines, arcs and datums of each list a type-11 dump shows

// Each count is printed in full, while its list stops after kDimPartsShown entries without any
// notice: with 30 dimension lines the dump says ndimline = 30 and shows indices 0 to 19. Null
// entries are skipped but use up a place under that limit.
void dump_dim_geometry(const GCO_Dimension* d)
{
    print_info_message("<int>\t rd->ndimline = %d\n", d->ndimline);
    for (int i = 0; d->dimline != nullptr && i < d->ndimline && i < kDimPartsShown; ++i)
        if (d->dimline[i] != nullptr) dump_dim_line("dimline", i, d->dimline[i]);
    print_info_message("<int>\t rd->nextline = %d\n", d->nextline);
    for (int i = 0; d->extline != nullptr && i < d->nextline && i < kDimPartsShown; ++i)
        if (d->extline[i] != nullptr) dump_dim_line("extline", i, d->extline[i]);
    print_info_message("<int>\t rd->ndimarc = %d\n", d->ndimarc);
    for (int i = 0; d->dimarc != nullptr && i < d->ndimarc && i < kDimPartsShown; ++i)
        if (d->dimarc[i] != nullptr) dump_dim_arc(i, d->dimarc[i]);
    print_info_message("<int>\t rd->ndatum = %d\n", d->ndatum);
    for (int i = 0; d->datum != nullptr && i < d->ndatum && i < kDimPartsShown; ++i) {
        const GCO_Dim2_Datum* t = d->datum[i];
        if (t == nullptr) continue;
        print_info_message("<int>\t rd->datum[%d]->he_id = %d\n", i, t->he_id);
        print_info_message("<int>\t rd->datum[%d]->picture = %d\n", i, t->picture);
        print_info_message("<int>\t rd->datum[%d]->type = %d\n", i, t->type);
        print_info_message("<int>\t rd->datum[%d]->dim_point = %d\n", i, t->dim_point);
    }
}

} // namespace

int print_dimension(const GCO_Dimension* d)
{
    if (d == nullptr) return 0;
    print_info_message("----------- ZID DIMENSION OBJECT STRUCTURE -----------\n");
    print_info_message("<int>\t rd->dim_type = %d\n", d->dim_type);
    print_info_message("<int>\t rd->sub_type = %d\n", d->sub_type);
    // Here a missing appearance leaves no line at all, unlike in the dimension2 dump.
    if (d->appearance != nullptr) dump_dim_appearance(d->appearance);
    print_info_message("<int>\t rd->picture_number = %d\n", d->picture_number);
    print_info_message("<double>  rd->value_factor = %f\n", d->value_factor);
    print_info_message("<int>\t rd->nvals = %d\n", d->nvals);
    // The loop runs to nvals whichever arrays exist; value_at supplies 0.0 for a missing one.
    for (int i = 0; i < d->nvals; ++i) {
        print_info_message("<double>  rd->value[%d] = %f\n", i, value_at(d->value, i));
        print_info_message("<double>  rd->lower_tol_value[%d] = %f\n", i,
                           value_at(d->lower_tol_value, i));
        print_info_message("<double>  rd->upper_tol_value[%d] = %f\n", i,
                           value_at(d->upper_tol_value, i));
    }
    // One limit serves the five lists that go with the values. The free texts follow their own
    // fixed limit, DIM_EXTRA_TEXTS, so the two must not be mixed up when a list is added.
    long long slots = dimension_text_slots(d);
    dump_text_list("value_text", d->value_text, slots);
    dump_text_list("upper_tol_text", d->upper_tol_text, slots);
    dump_text_list("lower_tol_text", d->lower_tol_text, slots);
    dump_text_list("prefix", d->prefix, slots);
    dump_text_list("suffix", d->suffix, slots);
    dump_text_list("text", d->text, DIM_EXTRA_TEXTS);
    print_info_message("<double>  rd->dim_angle = %f\n", d->dim_angle);
    print_info_message("<double>  rd->proj_angle = %f\n", d->proj_angle);
    print_info_message("<char>\t rd->associative = %c\n", d->associative);
    dump_dim_geometry(d);
    print_info_message("%s", kEndRule);
    return 0;
}

// ---- cross hatch

void print_xhatch(const GCO_Xhatch* x)
{
    // Null prints nothing. The boundary counts come first, because the graphics and the entity
    // list further down are split up by them.
    if (x == nullptr) return;
    print_info_message("------------- ZID X_HATCH OBJECT STRUCTURE ------------\n");
    print_info_message("<int>    rd->hatch_type = %d %s\n", x->hatch_type,
                       hatch_type_name(x->hatch_type));
    print_info_message("<int>    rd->nbnds = %d\n", x->nbnds);
    for (int b = 0; x->nbnd_graphics != nullptr && b < x->nbnds; ++b)
        print_info_message("<int>    rd->nbnd_graphics[%d] = %d\n", b, x->nbnd_graphics[b]);
    // Members boundary after boundary, numbered through all of them; never past the array.
    auto members = [&](int count, auto&& one) {
        // k runs on across the boundaries while j starts again in each. With counts 4 and 1 and
        // five members, boundary 0 shows 0 to 3 and boundary 1 shows 4. If there are only three
        // members, boundary 0 shows 0 to 2 and boundary 1 prints its heading alone.
        for (int b = 0, k = 0; x->nbnd_graphics != nullptr && b < x->nbnds; ++b) {
            print_info_message("Boundary %d %d entities\n", b, x->nbnd_graphics[b]);
            for (int j = 0; j < x->nbnd_graphics[b] && k < count; ++j, ++k) one(k);
        }
    };
    print_info_message("<int>    rd->ngraphics = %d\n", x->ngraphics);
    // Both member lists are divided by the same nbnd_graphics counts, and each is numbered from 0
    // again. Without those counts members prints nothing, even though ngraphics may be positive.
    if (x->ngraphics >= 1 && x->graphics != nullptr)
        members(x->ngraphics, [&](int k) {
            // A null entry prints nothing but has already taken its number, so the entries after
            // it keep their place in the array.
            if (x->graphics[k] != nullptr)
                dump_graphics_entry(indexed("graphics", k) + "->", x->graphics[k], true);
        });
    print_info_message("<int>    rd->nents = %d\n", x->nents);
    if (x->nents >= 1 && x->ent_list != nullptr)
        members(x->nents, [&](int k) {
            print_info_message("<int>    rd->ent_list[%d] = %d\n", k, x->ent_list[k]);
        });
    print_info_message("<double> rd->angle = %f\n", x->angle);
    print_info_message("<double> rd->offset = %f\n", x->offset);
    print_info_message("<double> rd->tolerance = %f\n", x->tolerance);
    print_info_message("<int>    rd->nlines = %d\n", x->nlines);
    // Null lines are skipped, and the index printed remains the one in the array.
    for (int i = 0; x->lines != nullptr && i < x->nlines; ++i) {
        const Xhatch_Line* l = x->lines[i];
        if (l == nullptr) continue;
        print_info_message("<double> rd->lines[%d]->start = %f %f\n", i, l->start.x, l->start.y);
        print_info_message("<double> rd->lines[%d]->end = %f %f\n", i, l->end.x, l->end.y);
    }
    print_info_message("-------------------------------------------------------\n");
}

// ---- drawing, view, 3D view

namespace {

// The count is in bits while the mask is stored in 16-bit words, so draft_mask_words converts it
// to the number of words to read. The words share one line, built up with
// print_message_continuation. The closing line break is printed even when there is no mask, so the
// next member starts on a fresh line.
void dump_mask(const char* name, int bits, const uint16_t* mask)
{
    print_info_message("<int>\t\t rd->%s_count = %d\n", name, bits);
    print_info_message("<short*>\t rd->%s = ", name);
    for (long long w = 0; mask != nullptr && w < draft_mask_words(bits); ++w)
        print_message_continuation("%d,", mask[w]);
    print_message_continuation("\n");
}

// Shared by the drawing and the view dump, which hold their extents in the same structure.
void dump_extents(const Draft_Extents& e)
{
    print_info_message("<double>\t rd->extents.min_extent.x = %f\n", e.min_extent.x);
    print_info_message("<double>\t rd->extents.min_extent.y = %f\n", e.min_extent.y);
    print_info_message("<double>\t rd->extents.max_extent.x = %f\n", e.max_extent.x);
    print_info_message("<double>\t rd->extents.max_extent.y = %f\n", e.max_extent.y);
}

// In these tables the position is the flag's value, so the order must not change. The sense
// differs between them: hidden_line 0 means display, while 0 means remove for smooth edges,
// silhouettes, background and cross hatch.
const char* const kHiddenLine[] = {"display hidden lines", "remove hidden lines", "undefined"};
const char* const kSmoothEdges[] = {"remove smooth edges", "display smooth edges", "undefined"};
const char* const kSilhouettes[] = {"remove silhouettes", "display silhouettes", "undefined"};
const char* const kBackground[] = {"remove background", "display background", "undefined"};
// Two entries only, so a value of 2 prints "unknown" here, where the tables above give
// "undefined".
const char* const kSectionXhatch[] = {"remove cross_hatch", "display cross_hatch"};

// The table's length is deduced from the argument, so the range check follows when an entry is
// added. A negative value or one past the end gives "unknown" and does not index the table.
template <size_t N>
const char* flag_name(const char* const (&names)[N], int v)
{
    return v >= 0 && v < static_cast<int>(N) ? names[v] : "unknown";
}

// Takes a null pointer and says so in one line, so print_view can call it without a test of its
// own.
void dump_view_parms(const GCO_View_Parms* p)
{
    if (p == nullptr) {
        print_info_message("<int>\t\t rd->parms-> NULL\n");
        return;
    }
    // Covers the members that have a name beside their number; colours and widths have none and
    // are printed directly.
    auto named = [](const char* f, int v, const char* name) {
        print_info_message("<int>\t\t rd->parms->%s = %d %s\n", f, v, name);
    };
    named("hidden_line", p->hidden_line, flag_name(kHiddenLine, p->hidden_line));
    print_info_message("<int>\t\t rd->parms->hidden_line_colour = %d\n", p->hidden_line_colour);
    named("hidden_line_font", p->hidden_line_font, view_line_font_name(p->hidden_line_font));
    named("hidden_line_density", p->hidden_line_density,
          view_line_density_name(p->hidden_line_density));
    print_info_message("<double>\t rd->parms->hidden_line_width = %f\n", p->hidden_line_width);
    named("smooth_edges", p->smooth_edges, flag_name(kSmoothEdges, p->smooth_edges));
    print_info_message("<int>\t\t rd->parms->smooth_edge_colour = %d\n", p->smooth_edge_colour);
    named("smooth_edge_font", p->smooth_edge_font, view_line_font_name(p->smooth_edge_font));
    named("smooth_edge_density", p->smooth_edge_density,
          view_line_density_name(p->smooth_edge_density));
    print_info_message("<double>\t rd->parms->smooth_edge_width = %f\n", p->smooth_edge_width);
    named("silhouettes", p->silhouettes, flag_name(kSilhouettes, p->silhouettes));
    named("section_background", p->section_background,
          flag_name(kBackground, p->section_background));
    named("section_xhatch", p->section_xhatch, flag_name(kSectionXhatch, p->section_xhatch));
}

// Passing a null pointer to %s is undefined in C and C++, so a missing name is replaced by a fixed
// text.
const char* name_text(const char* name)
{
    return name != nullptr ? name : "(null)";
}

} // namespace

// Views are listed by id only, so the views themselves have to be dumped with print_view. Null
// prints nothing.
void print_drawing(const GCO_Drawing* d)
{
    if (d == nullptr) return;
    print_info_message("----------- ZID DRAWING OBJECT STRUCTURE -----------\n");
    print_info_message("<char*>\t\t rd->name = %s\n", name_text(d->name));
    print_info_message("<int>\t\t rd->number = %d\n", d->number);
    print_info_message("<double>\t rd->units = %f\n", d->units);
    dump_extents(d->extents);
    print_info_message("<double>\t rd->scale = %f\n", d->scale);
    print_info_message("<int>\t\t rd->view_count = %d\n", d->view_count);
    // view_count is printed even when the id array is missing; only the list is then left out.
    for (int i = 0; d->view_ids != nullptr && i < d->view_count; ++i)
        print_info_message("<int>\t\t rd->view_ids[%d] = %d\n", i, d->view_ids[i]);
    dump_mask("layer_mask", d->layer_mask_count, d->layer_mask);
    dump_mask("entity_mask", d->entity_mask_count, d->entity_mask);
    print_info_message("<int>\t\t rd->creation_date = %d\n", d->creation_date);
    print_info_message("<int>\t\t rd->last_modification_date = %d\n", d->last_modification_date);
    print_info_message("%s", kEndRule);
}

// Shows the view's own members, then its display parameters, and last its type with the links to
// the parent view and the section line. Those links are plain numbers and are not followed. A null
// view prints nothing.
void print_view(const GCO_View* v)
{
    if (v == nullptr) return;
    print_info_message("----------- ZID VIEW OBJECT STRUCTURE -----------\n");
    print_info_message("<char*>\t\t rd->name = %s\n", name_text(v->name));
    print_info_message("<int>\t\t rd->number = %d\n", v->number);
    print_info_message("<int>\t\t rd->drawing_id = %d\n", v->drawing_id);
    dump_extents(v->extents);
    print_info_message("<double>\t rd->zmin = %f\n", v->zmin);
    print_info_message("<double>\t rd->zmax = %f\n", v->zmax);
    print_info_message("<double>\t rd->scale.x = %f\n", v->scale.x);
    print_info_message("<double>\t rd->scale.y = %f\n", v->scale.y);
    print_info_message("<double>\t rd->model_origin.x = %f\n", v->model_origin.x);
    print_info_message("<double>\t rd->model_origin.y = %f\n", v->model_origin.y);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            print_info_message("<double>\t rd->model_to_draw[%d][%d] = %f\n", r, c,
                               v->model_to_draw.m[r][c]);
    dump_mask("layer_mask", v->layer_mask_count, v->layer_mask);
    dump_mask("entity_mask", v->entity_mask_count, v->entity_mask);
    print_info_message("<int>\t\t rd->draw_data = %d\n", v->draw_data);
    print_info_message("<double>\t rd->draw_angle = %f\n", v->draw_angle);
    print_info_message("<double>\t rd->draw_tr[0] = %f\n", v->draw_tr[0]);
    print_info_message("<double>\t rd->draw_tr[1] = %f\n", v->draw_tr[1]);
    dump_view_parms(v->parms);
    // Indexed by view_type, so the order carries the meaning: 0 normal, 1 section, 2 detail.
    // Another value prints as "unknown" through flag_name.
    const char* kinds[] = {"normal", "section", "detail"};
    print_info_message("<int>\t\t rd->view_type = %d %s\n", v->view_type,
                       flag_name(kinds, v->view_type));
    print_info_message("<int>\t\t rd->parent_view = %d\n", v->parent_view);
    print_info_message("<int>\t\t rd->section_line = %d\n", v->section_line);
    print_info_message("%s", kEndRule);
}

// Prints its numbers with %g, unlike the other dumps, which use %f. %g keeps six significant
// digits, so a zmax of 1234567 shows as 1.23457e+06.
void print_view_3d(const GCO_View3d* v)
{
    if (v == nullptr) return;
    print_info_message("----------- ZID VIEW 3D OBJECT STRUCTURE -----------\n");
    print_info_message("<char*>\t\t rd->name = %s\n", name_text(v->name));
    // A vector goes on one line in three columns at least 15 wide with eight significant digits,
    // so origin, xvec and yvec line up under each other.
    auto triple = [](const char* f, const Vec3& p) {
        print_info_message("<double[3]>\t rd->%s = %15.8g %15.8g %15.8g\n", f, p.x, p.y, p.z);
    };
    triple("origin", v->origin);
    triple("xvec", v->xvec);
    triple("yvec", v->yvec);
    print_info_message("<int>\t\t rd->autofit = %d\n", v->autofit);
    print_info_message("<double>\t rd->scale = %g\n", v->scale);
    print_info_message("<int>\t\t rd->zclip = %d\n", v->zclip);
    print_info_message("<double>\t rd->zmin = %g\n", v->zmin);
    print_info_message("<double>\t rd->zmax = %g\n", v->zmax);
    print_info_message("<int>\t\t rd->perspective = %d\n", v->perspective);
    print_info_message("<double>\t rd->pdist = %g\n", v->pdist);
    print_info_message("<double>\t rd->xmin = %g\n", v->xmin);
    print_info_message("<double>\t rd->xmax = %g\n", v->xmax);
    print_info_message("<double>\t rd->ymin = %g\n", v->ymin);
    print_info_message("<double>\t rd->ymax = %g\n", v->ymax);
    print_info_message("%s", kEndRule);
}
