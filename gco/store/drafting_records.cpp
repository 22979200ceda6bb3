#include "gco/store/drafting_records.h"

#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "gco/store/tables/gco_errors.h"
#include "gco/store/gco_header.h"
#include "gco/store/record_fields_impl.h"
#include "runtime/messages.h"

namespace {

constexpr const char* kDim2Routine = "create_dimension2";

// A zeroed member record; a failed allocation is reported for the routine.
template <class T>
T* alloc_member(const char* routine)
{
    T* r = static_cast<T*>(gco_calloc(1, sizeof(T)));
    if (r == nullptr) print_gco_error(GCO_ERR_ALLOC, routine);
    return r;
}

// Copies a text into a fixed field, cut to fit with its NUL.
template <size_t N>
void copy_fixed_text(char (&field)[N], const char* text)
{
    std::memset(field, 0, N);
    if (text != nullptr) std::strncpy(field, text, N - 1);
}

GCO_Dim2_Value_Format* new_value_format(int16_t mode)
{
    GCO_Dim2_Value_Format* f = alloc_member<GCO_Dim2_Value_Format>(kDim2Routine);
    if (f == nullptr) return nullptr;
    if (mode == GCO_DIM2_LINEAR_STYLED) {
        f->value_show = 1;
        f->angular_precision = 'l';
        f->decimal_separator = '.';
        f->suppress_trailing_zeros = DRAFT_YES;
        f->tolerance_show = DRAFT_NO;
        copy_fixed_text(f->units, "MM");
    } else {
        f->angular_precision = ' ';
        f->decimal_separator = ' ';
        f->suppress_trailing_zeros = ' ';
        f->tolerance_show = ' ';
    }
    return f;
}

GCO_Dim2_Appearance* new_appearance(int16_t mode)
{
    GCO_Dim2_Appearance* a = alloc_member<GCO_Dim2_Appearance>(kDim2Routine);
    if (a == nullptr) return nullptr;
    a->break_pos = mode == GCO_DIM2_LINEAR_STYLED ? 0.5 : 0.0;
    a->first_value = new_value_format(mode);
    if (a->first_value == nullptr) {
        gco_free(a);
        return nullptr;
    }
    return a;
}

} // namespace

// ---- dimension2

GCO_Dimension2* create_dimension2(int mode)
{
    GCO_Dimension2* d = gco_alloc_record<GCO_Dimension2>(GCO_DIMENSION2, kDim2Routine);
    if (d == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m < GCO_DIM2_LINEAR_STYLED || m > GCO_DIM2_BLANK_STYLED) {
        print_gco_error(GCO_ERR_CREATE_ARG, kDim2Routine);
        return d;
    }
    bool linear = m == GCO_DIM2_LINEAR_STYLED || m == GCO_DIM2_LINEAR;
    d->dim_type = linear ? DIM2_LINEAR : DIM2_UNDEFINED;
    d->sub_type = DIM2_SUB_UNDEFINED;
    d->associative = DRAFT_NO;
    if (m == GCO_DIM2_LINEAR_STYLED || m == GCO_DIM2_BLANK_STYLED) {
        d->appearance = new_appearance(m);
        if (d->appearance == nullptr) return gco_discard(d);
    }
    return d;
}

Gco_char_block2* create_dim2_text(int mode)
{
    if (static_cast<int16_t>(mode) != GCO_MODE_EMPTY) {
        print_gco_error(GCO_ERR_CREATE_ARG, kDim2Routine);
        return nullptr;
    }
    Gco_char_block2* b = alloc_member<Gco_char_block2>(kDim2Routine);
    if (b == nullptr) return nullptr;
    b->params.proportional = DRAFT_YES;
    b->params.mirror = DRAFT_NO;
    return b;
}

GCO_Dim2_Subtext* create_dim2_subtext(int mode)
{
    if (static_cast<int16_t>(mode) != GCO_MODE_EMPTY) {
        print_gco_error(GCO_ERR_CREATE_ARG, kDim2Routine);
        return nullptr;
    }
    GCO_Dim2_Subtext* s = alloc_member<GCO_Dim2_Subtext>(kDim2Routine);
    if (s == nullptr) return nullptr;
    s->string = alloc_member<GCO_Char_String>(kDim2Routine);
    if (s->string == nullptr) {
        gco_free(s);
        return nullptr;
    }
    return s;
}

GCO_Dimension2* copy_dimension2(GCO_Dimension2* const* holder)
{
    GCO_Dimension2* c =
        gco_guarded_deep_copy(GCO_DIMENSION2, holder, "copy_dimension2", Gco_Guard::quiet_null);
    if (c == nullptr) return nullptr;
    // Dual tolerances belong to a dual value: without one the copy holds none.
    if (c->appearance == nullptr || c->appearance->dual_value == nullptr) {
        gco_free(c->dual_lower_tol_value);
        gco_free(c->dual_upper_tol_value);
        c->dual_lower_tol_value = nullptr;
        c->dual_upper_tol_value = nullptr;
    }
    return c;
}

GCO_Dim2_Appearance* copy_dim2_appearance(const GCO_Dim2_Appearance* appearance)
{
    return gco_deep_copy(appearance);
}

GCO_Dim2_Value_Format* copy_dim2_value_format(const GCO_Dim2_Value_Format* format)
{
    return gco_deep_copy(format);
}

Gco_char_block2* copy_dim2_text(const Gco_char_block2* block)
{
    return gco_deep_copy(block);
}

GCO_Dim2_Subtext* copy_dim2_subtext(const GCO_Dim2_Subtext* subtext)
{
    return gco_deep_copy(subtext);
}

GCO_Text_Frame* copy_text_frame(const GCO_Text_Frame* frame)
{
    return gco_deep_copy(frame);
}

GCO_Text_Score* copy_text_score(const GCO_Text_Score* score)
{
    return gco_deep_copy(score);
}

GCO_Dim2_Graphics* copy_dim2_graphics(const GCO_Dim2_Graphics* graphics)
{
    return gco_deep_copy(graphics);
}

GCO_Dim2_Term_Symbol* copy_dim2_term_symbol(const GCO_Dim2_Term_Symbol* symbol)
{
    return gco_deep_copy(symbol);
}

void free_dimension2(GCO_Dimension2** holder)
{
    gco_free_record(GCO_DIMENSION2, holder, "free_dimension2", Gco_Guard::quiet_null);
}

void free_dimension2_text(Gco_char_block2** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_dim2_subtext(GCO_Dim2_Subtext** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_text_frame(GCO_Text_Frame** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_dim2_graphics(GCO_Dim2_Graphics** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_dim2_appearance(GCO_Dim2_Appearance** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

void free_dimension(GCO_Dimension** holder)
{
    gco_free_record(GCO_DIMENSION, holder, "free_dimension", Gco_Guard::quiet_null);
}

// ---- cross hatch

GCO_Xhatch* create_xhatch(int mode)
{
    GCO_Xhatch* x = gco_alloc_record<GCO_Xhatch>(GCO_XHATCH, "create_xhatch");
    if (x == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_DEFAULT)
        x->hatch_type = HATCH_IRON;
    else if (m == GCO_MODE_EMPTY)
        x->hatch_type = HATCH_UNDEFINED;
    else
        print_gco_error(GCO_ERR_CREATE_ARG, "create_xhatch");
    return x;
}

GCO_Xhatch* copy_xhatch(GCO_Xhatch* const* holder)
{
    return gco_guarded_deep_copy(GCO_XHATCH, holder, "copy_xhatch", Gco_Guard::quiet_null);
}

void free_xhatch(GCO_Xhatch** holder)
{
    gco_free_record(GCO_XHATCH, holder, "free_xhatch", Gco_Guard::quiet_null);
}

// ---- text

GCO_Text* copy_text(GCO_Text* const* holder)
{
    return gco_guarded_deep_copy(GCO_TEXT, holder, "copy_text", Gco_Guard::structure);
}

// ---- drawings, views, 3D views

namespace {

// A mask of the given words copied from src (all bits on where src is null); count 0: none.
uint16_t* new_mask(long long bits, const uint16_t* src)
{
    size_t words = static_cast<size_t>(draft_mask_words(bits));
    if (words == 0) return nullptr;
    uint16_t* mask = static_cast<uint16_t*>(gco_malloc(words * sizeof(uint16_t)));
    if (mask == nullptr) return nullptr;
    if (src != nullptr)
        std::memcpy(mask, src, words * sizeof(uint16_t));
    else
        std::memset(mask, 0xff, words * sizeof(uint16_t));
    return mask;
}

// Releases a record a creator could not finish, after its error report.
template <class T>
std::nullptr_t creation_failed(T* record, const char* routine, const char* what)
{
    if (what != nullptr) print_error_message("%s", what);
    print_gco_error(GCO_ERR_ALLOC, routine);
    return gco_discard(record);
}

const Draft_Extents kSheet = {{0.0, 0.0}, {118.9, 84.1}};
const Draft_Extents kViewBoundary = {{0.0, 0.0}, {84.1, 118.9}};

// The fields of create_drawing mode 1000 after the name; the message of an array that cannot be
// made, or null.
const char* read_drawing_fields(GCO_Drawing* d, va_list* ap)
{
    d->number = va_arg(*ap, int);
    d->units = va_arg(*ap, double);
    d->extents.min_extent.x = va_arg(*ap, double);
    d->extents.min_extent.y = va_arg(*ap, double);
    d->extents.max_extent.x = va_arg(*ap, double);
    d->extents.max_extent.y = va_arg(*ap, double);
    d->scale = va_arg(*ap, double);
    d->view_count = va_arg(*ap, int);
    const int32_t* ids = va_arg(*ap, const int32_t*);
    if (d->view_count > 0) {
        d->view_ids = gco_dup_array(ids, static_cast<size_t>(d->view_count));
        if (d->view_ids == nullptr) return "Error in malloc rd->view_ids\n";
    }
    int32_t layer_bits = va_arg(*ap, int);
    const uint16_t* layers = va_arg(*ap, const uint16_t*);
    if (layer_bits > 0) {
        d->layer_mask_count = layer_bits;
        d->layer_mask = new_mask(layer_bits, layers);
        if (d->layer_mask == nullptr) return "DEBUG Error in malloc rd->layer_mask\n";
    }
    int32_t entity_bits = va_arg(*ap, int);
    const uint16_t* entities = va_arg(*ap, const uint16_t*);
    if (entity_bits > 0) {
        d->entity_mask_count = entity_bits;
        d->entity_mask = new_mask(entity_bits, entities);
        if (d->entity_mask == nullptr) return "DEBUG Error in malloc rd->entity_mask\n";
    }
    d->creation_date = va_arg(*ap, int);
    d->last_modification_date = va_arg(*ap, int);
    return nullptr;
}

const char* fill_default_drawing(GCO_Drawing* d)
{
    d->units = 1.0;
    d->extents = kSheet;
    d->scale = 1.0;
    d->layer_mask_count = DRAFT_MASK_BITS;
    d->entity_mask_count = DRAFT_MASK_BITS;
    int32_t now = static_cast<int32_t>(std::time(nullptr));
    d->creation_date = now;
    d->last_modification_date = now;
    d->layer_mask = new_mask(DRAFT_MASK_BITS, nullptr);
    if (d->layer_mask == nullptr) return "DEBUG Error in malloc rd->layer_mask\n";
    d->entity_mask = new_mask(DRAFT_MASK_BITS, nullptr);
    if (d->entity_mask == nullptr) return "DEBUG Error in malloc rd->entity_mask\n";
    return nullptr;
}

} // namespace

GCO_Drawing* create_drawing(int mode, ...)
{
    GCO_Drawing* d = gco_alloc_record<GCO_Drawing>(GCO_DRAWING, "create_drawing");
    if (d == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    if (m == GCO_MODE_EMPTY) return d;
    if (m != GCO_MODE_DEFAULT && m != GCO_DRAWING_FULL) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_drawing");
        return d;
    }
    const char* name = "GCODRAWING";
    const char* failed = nullptr;
    if (m == GCO_DRAWING_FULL) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char*);
        failed = read_drawing_fields(d, &ap);
        va_end(ap);
    } else {
        failed = fill_default_drawing(d);
    }
    if (failed != nullptr) return creation_failed(d, "create_drawing", failed);
    d->name = gco_dup_text(name);
    if (d->name == nullptr)
        return creation_failed(d, "create_drawing", "DEBUG Error in malloc rd->name\n");
    return d;
}

namespace {

void set_view_defaults(GCO_View* v)
{
    mat3_identity(&v->model_to_draw);
    v->parent_view = -1;
    v->section_line = -1;
}

void fill_unknown_parms(GCO_View_Parms* p)
{
    *p = GCO_View_Parms{-1, -1, -1, -1, 0.0, -1, -1, -1, -1, 0.0, -1, -1, -1};
}

void read_view_parms(GCO_View_Parms* p, va_list* ap)
{
    p->hidden_line = va_arg(*ap, int);
    p->hidden_line_colour = va_arg(*ap, int);
    p->hidden_line_font = va_arg(*ap, int);
    p->hidden_line_density = va_arg(*ap, int);
    p->hidden_line_width = va_arg(*ap, double);
    p->smooth_edges = va_arg(*ap, int);
    p->smooth_edge_colour = va_arg(*ap, int);
    p->smooth_edge_font = va_arg(*ap, int);
    p->smooth_edge_density = va_arg(*ap, int);
    p->smooth_edge_width = va_arg(*ap, double);
    p->silhouettes = va_arg(*ap, int);
    p->section_background = va_arg(*ap, int);
    p->section_xhatch = va_arg(*ap, int);
}

// The geometry of the view modes 1600-1602 (after the name); false when a mask cannot be made.
bool read_view_frame(GCO_View* v, va_list* ap)
{
    v->number = va_arg(*ap, int);
    v->drawing_id = va_arg(*ap, int);
    v->extents.min_extent.x = va_arg(*ap, double);
    v->extents.min_extent.y = va_arg(*ap, double);
    v->extents.max_extent.x = va_arg(*ap, double);
    v->extents.max_extent.y = va_arg(*ap, double);
    v->zmin = va_arg(*ap, double);
    v->zmax = va_arg(*ap, double);
    v->scale.x = va_arg(*ap, double);
    v->scale.y = va_arg(*ap, double);
    v->model_origin.x = va_arg(*ap, double);
    v->model_origin.y = va_arg(*ap, double);
    const double* matrix = va_arg(*ap, const double*);
    if (matrix != nullptr) std::memcpy(&v->model_to_draw, matrix, sizeof v->model_to_draw);
    v->layer_mask_count = va_arg(*ap, int);
    const uint16_t* layers = va_arg(*ap, const uint16_t*);
    v->entity_mask_count = va_arg(*ap, int);
    const uint16_t* entities = va_arg(*ap, const uint16_t*);
    if (v->layer_mask_count != 0) {
        v->layer_mask = new_mask(v->layer_mask_count, layers);
        if (v->layer_mask == nullptr) return false;
    }
    if (v->entity_mask_count > 0) {
        v->entity_mask = new_mask(v->entity_mask_count, entities);
        if (v->entity_mask == nullptr) return false;
    }
    return true;
}

// What modes 1600-1602 read after the name; false on an allocation failure.
bool read_view(GCO_View* v, int16_t mode, va_list* ap)
{
    if (!read_view_frame(v, ap)) return false;
    if (mode != GCO_VIEW_FULL) {
        v->draw_data = va_arg(*ap, int);
        v->draw_angle = va_arg(*ap, double);
        v->draw_tr[0] = va_arg(*ap, double);
        v->draw_tr[1] = va_arg(*ap, double);
    }
    v->parms = static_cast<GCO_View_Parms*>(gco_calloc(1, sizeof(GCO_View_Parms)));
    if (v->parms == nullptr) return false;
    if (mode != GCO_VIEW_PARMS) {
        fill_unknown_parms(v->parms);
        return true;
    }
    read_view_parms(v->parms, ap);
    v->view_type = va_arg(*ap, int);
    v->parent_view = va_arg(*ap, int);
    v->section_line = va_arg(*ap, int);
    return true;
}

bool fill_default_view(GCO_View* v)
{
    v->extents = kViewBoundary;
    v->zmin = -10000.0;
    v->zmax = 10000.0;
    v->scale = Vec2{1.0, 1.0};
    v->layer_mask_count = DRAFT_MASK_BITS;
    v->entity_mask_count = DRAFT_MASK_BITS;
    v->layer_mask = new_mask(DRAFT_MASK_BITS, nullptr);
    v->entity_mask = new_mask(DRAFT_MASK_BITS, nullptr);
    return v->layer_mask != nullptr && v->entity_mask != nullptr;
}

} // namespace

GCO_View* create_view(int mode, ...)
{
    GCO_View* v = gco_alloc_record<GCO_View>(GCO_VIEW, "create_view");
    if (v == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    set_view_defaults(v);
    if (m == GCO_MODE_EMPTY) return v;
    bool placed = m == GCO_VIEW_FULL || m == GCO_VIEW_PLACED || m == GCO_VIEW_PARMS;
    if (m != GCO_MODE_DEFAULT && !placed) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_view");
        return v;
    }
    const char* name = "GCOVIEW";
    bool made = true;
    if (placed) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char*);
        made = read_view(v, m, &ap);
        va_end(ap);
    } else {
        made = fill_default_view(v);
    }
    if (made) v->name = gco_dup_text(name);
    if (!made || v->name == nullptr) return creation_failed(v, "create_view", nullptr);
    return v;
}

namespace {

void copy_vec3(Vec3* dst, const double* src)
{
    if (src != nullptr) *dst = Vec3{src[0], src[1], src[2]};
}

void set_view_3d_defaults(GCO_View3d* v)
{
    v->xvec = Vec3{1.0, 0.0, 0.0};
    v->yvec = Vec3{0.0, 1.0, 0.0};
    v->autofit = 1;
    v->scale = 1.0;
    v->pdist = 1000.0;
    v->xmin = v->xmax = v->ymin = v->ymax = -1000.0;
}

// Mode 3402: each optional value only where its switch asks for it.
void read_view_3d_variable(GCO_View3d* v, va_list* ap)
{
    v->autofit = va_arg(*ap, int);
    if (v->autofit == 0) v->scale = va_arg(*ap, double);
    v->zclip = va_arg(*ap, int);
    if (v->zclip == DRAFT_ON) {
        v->zmin = va_arg(*ap, double);
        v->zmax = va_arg(*ap, double);
    }
    v->perspective = va_arg(*ap, int);
    if (v->perspective == DRAFT_ON) v->pdist = va_arg(*ap, double);
}

void read_view_3d_full(GCO_View3d* v, va_list* ap)
{
    v->autofit = va_arg(*ap, int);
    v->scale = va_arg(*ap, double);
    v->zclip = va_arg(*ap, int);
    v->zmin = va_arg(*ap, double);
    v->zmax = va_arg(*ap, double);
    v->perspective = va_arg(*ap, int);
    v->pdist = va_arg(*ap, double);
}

void read_view_3d_window(GCO_View3d* v, va_list* ap)
{
    v->xmin = va_arg(*ap, double);
    v->xmax = va_arg(*ap, double);
    v->ymin = va_arg(*ap, double);
    v->ymax = va_arg(*ap, double);
}

} // namespace

GCO_View3d* create_view_3d(int mode, ...)
{
    GCO_View3d* v = gco_alloc_record<GCO_View3d>(GCO_VIEW_3D, "create_view_3d");
    if (v == nullptr) return nullptr;
    int16_t m = static_cast<int16_t>(mode);
    bool framed = m == GCO_VIEW3D_FRAME || m == GCO_VIEW3D_VARIABLE || m == GCO_VIEW3D_FULL;
    if (m != GCO_MODE_EMPTY && m != GCO_MODE_DEFAULT && !framed) {
        print_gco_error(GCO_ERR_CREATE_ARG, "create_view_3d");
        return v;
    }
    set_view_3d_defaults(v);
    const char* name = "";
    if (framed) {
        va_list ap;
        va_start(ap, mode);
        name = va_arg(ap, const char*);
        copy_vec3(&v->origin, va_arg(ap, const double*));
        copy_vec3(&v->xvec, va_arg(ap, const double*));
        copy_vec3(&v->yvec, va_arg(ap, const double*));
        if (m == GCO_VIEW3D_VARIABLE) read_view_3d_variable(v, &ap);
        if (m == GCO_VIEW3D_FULL) read_view_3d_full(v, &ap);
        if (m != GCO_VIEW3D_FRAME) read_view_3d_window(v, &ap);
        va_end(ap);
    }
    v->name = gco_dup_text(name);
    if (v->name == nullptr) return creation_failed(v, "create_view_3d", nullptr);
    return v;
}

GCO_Drawing* copy_drawing(GCO_Drawing* const* holder)
{
    return gco_copy_or_empty(GCO_DRAWING, holder, "copy_drawing", [] { return create_drawing(0); });
}

GCO_View* copy_view(GCO_View* const* holder)
{
    return gco_copy_or_empty(GCO_VIEW, holder, "copy_view", [] { return create_view(0); });
}

GCO_View3d* copy_view_3d(GCO_View3d* const* holder)
{
    return gco_copy_or_empty(GCO_VIEW_3D, holder, "copy_view_3d", [] { return create_view_3d(0); });
}

namespace {

// The frees of drawings and views: a missing record is reported, one of another type is
// passed over in silence.
template <class T>
void free_sheet_record(int kind, T** holder, const char* routine)
{
    if (check_gco_structure(kind, holder) != 0) {
        print_gco_error(GCO_ERR_BAD_OBJECT, routine);
        return;
    }
    if ((*holder)->record_type != kind) return;
    gco_release_fields(*holder);
    gco_free(*holder);
    *holder = nullptr;
}

} // namespace

void free_drawing(GCO_Drawing** holder)
{
    free_sheet_record(GCO_DRAWING, holder, "free_drawing");
}

void free_view(GCO_View** holder)
{
    free_sheet_record(GCO_VIEW, holder, "free_view");
}

void free_view_3d(GCO_View3d** holder)
{
    if (holder != nullptr) gco_free_owned(holder);
}

// ---- 16-bit text to UTF-8

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

bool is_high_surrogate(uint32_t u)
{
    return u >= 0xD800 && u <= 0xDBFF;
}

bool is_low_surrogate(uint32_t u)
{
    return u >= 0xDC00 && u <= 0xDFFF;
}

// The UTF-8 bytes of one code point; their count.
int encode_utf8(uint32_t c, unsigned char* b)
{
    if (c <= 0x7F) {
        b[0] = static_cast<unsigned char>(c);
        return 1;
    }
    if (c <= 0x7FF) {
        b[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
        b[1] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 2;
    }
    if (c <= 0xFFFF) {
        b[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
        b[1] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
        b[2] = static_cast<unsigned char>(0x80 | (c & 0x3F));
        return 3;
    }
    b[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    b[1] = static_cast<unsigned char>(0x80 | ((c >> 12) & 0x3F));
    b[2] = static_cast<unsigned char>(0x80 | ((c >> 6) & 0x3F));
    b[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
    return 4;
}

// The code point at in[*i]; *i moves past its units.
uint32_t next_code_point(const uint16_t* in, size_t* i)
{
    uint32_t u = in[(*i)++];
    if (is_high_surrogate(u) && is_low_surrogate(in[*i])) {
        uint32_t low = in[(*i)++];
        return 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
    }
    if (is_high_surrogate(u) || is_low_surrogate(u)) return kReplacement;
    return u;
}

} // namespace

int utf16_to_utf8(const uint16_t* in, char** out, size_t capacity)
{
    if (out == nullptr) return 0;
    if (in == nullptr) {
        *out = nullptr;
        return 0;
    }
    if (*out == nullptr || capacity == 0) return 0;
    size_t written = 0;
    for (size_t i = 0; in[i] != 0;) {
        unsigned char bytes[4];
        int n = encode_utf8(next_code_point(in, &i), bytes);
        if (written + static_cast<size_t>(n) + 1 > capacity) break;
        std::memcpy(*out + written, bytes, static_cast<size_t>(n));
        written += static_cast<size_t>(n);
    }
    (*out)[written] = '\0';
    return static_cast<int>(written);
}
