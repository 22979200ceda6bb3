// The CSG primitive reader: the characteristics of the primitive, then one
// reader per kind code from the table below, then the primitive's TAG and
// COLOUR on the entity made for it.
#include "catia4/read/solids/csg/csg_primitive_reader.h"

#include <cstdlib>
#include <cstring>

#include "catia4/read/appearance/colours.h"
#include "catia4/read/driver_settings.h"
#include "catia4/read/model/index_entries.h"
#include "catia4/read/model/subrecords.h"
#include "catia4/read/primitives/analytic_primitives.h"
#include "catia4/read/primitives/contour_primitives.h"
#include "catia4/read/primitives/primitive_codes.h"
#include "catia4/read/primitives/project_primitive.h"
#include "catia4/read/primitives/solid_primitives.h"
#include "catia4/read/primitives/surface_primitives.h"
#include "catia4/read/primitives/sweep_primitive.h"
#include "catia4/read/primitives/vase_primitive.h"
#include "catia4/read/reader_codes.h"
#include "catia4/read/records/primitive_records.h"
#include "catia4/read/records/solid_record_codes.h"
#include "catia4/read/solids/brep/bodies/skin_reader.h"
#include "catia4/read/solids/csg/feature_readers.h"
#include "catia4/read/walk/element_walk.h"
#include "gco/attributes/colour_attributes.h"
#include "gco/attributes/named_attributes.h"
#include "gco/store/feature_records.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/memory/store_memory.h"
#include "store_ops/transforms/brep_transforms.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

// When true, fillet() tries read_var_fillet_feature_cat before the plain fillet reader.
bool csg_var_fill_v4 = false;
// The skin, close and import readers are called through these pointers, so replacing one changes
// what the kind readers below call without touching the kind table.
Csg_Primitive_Services_V4 csg_primitive_services_v4 = default_csg_primitive_services_v4();

Csg_Primitive_Services_V4 default_csg_primitive_services_v4()
{
    return {RD_skin_CATIA, read_close_prim_gco, read_import_prim_gco};
}

namespace {

// Room for 256 characters and the closing zero that add_identity writes.
constexpr int IDENT_BUFFER = 257;
// Besides marking a kind without a usable row, this value selects the "Unsupported" message in
// read_csg_primitive_cat, so a kind reader that returns -1 is reported that way too.
constexpr int NOT_SUPPORTED = -1;
// The id of a primitive that leaves no entity of its own; add_identity then attaches nothing.
constexpr int NO_ENTITY = 0;

// The entity of a reader that leaves the primitive in the last slot it filled.
void last_slot(Csg_Primitive_Call_V4& c)
{
    // *next is the first free slot, so 41 gives 40. This is done whatever the status, and after a
    // read that filled nothing the id names an older slot, so the status has to be checked before
    // the id is used.
    c.gco_id = *c.next - 1;
}

Feature_Read feature_call(const Csg_Primitive_Call_V4& c)
{
    // The block and the map are passed as pointers and stay shared, while the placements are
    // copies that until() can replace. There is no slot counter in the record: the feature readers
    // return their gco id directly, which is why their wrappers do not call last_slot.
    Feature_Read f;
    f.model = c.model;
    f.solid = c.solid;
    f.primitive = c.primitive;
    f.trasfc = c.trasfc;
    f.traspa = c.traspa;
    f.gco_ids = c.gco_ids;
    f.block = c.block;
    return f;
}

// ---------------------------------------------------------------- kind readers

void isolate(Csg_Primitive_Call_V4& c)
{
    read_isolate_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.gco_ids, c.block,
                          c.next, &c.status);
    last_slot(c);
}

void split_plane(Csg_Primitive_Call_V4& c)
{
    read_split_plane_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.block, c.next,
                              &c.status);
    last_slot(c);
}

void cuboid(Csg_Primitive_Call_V4& c)
{
    // This reader and those of the sphere, cylinder, cone and torus are given trasfc but not
    // traspa.
    read_cuboid_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.block, c.next, &c.status);
    last_slot(c);
}

void sphere(Csg_Primitive_Call_V4& c)
{
    read_sphere_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.block, c.next, &c.status);
    last_slot(c);
}

void cylinder(Csg_Primitive_Call_V4& c)
{
    read_cylinder_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.block, c.next, &c.status);
    last_slot(c);
}

void cone(Csg_Primitive_Call_V4& c)
{
    read_cone_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.block, c.next, &c.status);
    last_slot(c);
}

void torus(Csg_Primitive_Call_V4& c)
{
    read_torus_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.block, c.next, &c.status);
    last_slot(c);
}

using Placed_Reader = void (*)(int, int, int, const Transform4x3&, const Transform4x3&, int*,
                               GCO_Block*, int*, int*);

void placed(Csg_Primitive_Call_V4& c, Placed_Reader reader)
{
    // The readers that share this signature differ in nothing but the function called; a new one
    // needs a one-line wrapper and a row in kind_rows.
    reader(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.gco_ids, c.block, c.next,
           &c.status);
    last_slot(c);
}

void prism(Csg_Primitive_Call_V4& c)
{
    placed(c, read_prism_prim_gco);
}
void sweep(Csg_Primitive_Call_V4& c)
{
    placed(c, read_sweep_prim_gco);
}
void pyramid(Csg_Primitive_Call_V4& c)
{
    placed(c, read_pyramid_prim_gco);
}
void pipe(Csg_Primitive_Call_V4& c)
{
    placed(c, read_pipe_prim_gco);
}
void vase(Csg_Primitive_Call_V4& c)
{
    placed(c, read_vase_prim_gco);
}
void offset(Csg_Primitive_Call_V4& c)
{
    placed(c, read_offset_prim_gco);
}
void project(Csg_Primitive_Call_V4& c)
{
    placed(c, read_project_prim_gco);
}

void transform(Csg_Primitive_Call_V4& c)
{
    read_transform_feature_cat(feature_call(c), &c.gco_id, &c.status);
}

// The skin body, once read, is moved by traspa and then by trasfc. A body
// that cannot be moved fails the primitive: left where it was read it would
// stand in the solid in the wrong place.
void skin(Csg_Primitive_Call_V4& c)
{
    int element = 0, type = 0, third = 0;
    get_primitive_skin_v4(c.model, c.solid, c.primitive, &element, &type, &third, &c.status);
    // The lookup reports status 0 even when it finds no skin, so the type is what tells.
    if (type == NO_SKIN_TYPE) {
        c.status = NOT_SUPPORTED;
        return;
    }
    // The body's id is the first slot it will fill, so it is taken before the call moves *next.
    // last_slot would give the end of the body instead.
    c.gco_id = *c.next;
    c.status = csg_primitive_services_v4.skin(c.model, element, 0, c.colour, 0, type, c.gco_ids,
                                              c.block, c.next, nullptr);
    if (c.status != 0) return;
    // The order matters, because a rotation followed by a shift does not in general equal the
    // shift followed by the rotation. The second move is not tried if the first fails.
    if (transform_brep_solid(c.block, 0, c.traspa, c.gco_id) != 0 ||
        transform_brep_solid(c.block, 0, c.trasfc, c.gco_id) != 0)
        c.status = PRIMITIVE_NOT_PLACED;
}

void fillet(Csg_Primitive_Call_V4& c)
{
    if (csg_var_fill_v4) {
        // A failure here is not final: the plain reader below runs next and its status replaces
        // this one.
        read_var_fillet_feature_cat(feature_call(c), &c.gco_id, &c.status);
        if (c.status == 0) return;
    }
    read_fillet_feature_cat(feature_call(c), &c.gco_id, &c.status);
}

void draft(Csg_Primitive_Call_V4& c)
{
    read_draft_feature_cat(feature_call(c), &c.gco_id, &c.status);
}
void chamfer(Csg_Primitive_Call_V4& c)
{
    read_chamfer_feature_cat(feature_call(c), &c.gco_id, &c.status);
}
void shell(Csg_Primitive_Call_V4& c)
{
    read_shell_feature_cat(feature_call(c), &c.gco_id, &c.status);
}
void thickness(Csg_Primitive_Call_V4& c)
{
    read_thickness_feature_cat(feature_call(c), &c.gco_id, &c.status);
}

// The until limits the primitive read before it (the gco id given on entry):
// that primitive's placements are read again to join the limiting faces to it.
void until(Csg_Primitive_Call_V4& c)
{
    // Saved first, because the feature read below overwrites c.gco_id with its own result.
    const int limited = c.gco_id;
    read_until_feature_cat(feature_call(c), &c.gco_id, &c.status);
    if (c.status != 0) return;
    // An id outside the block is not used as an index; the element is then 0, and the data read
    // below decides by its status.
    const bool held = limited > 0 && limited < c.block->num_ents;
    int element = held ? c.block->gco_data[limited].he_id : 0;
    // Local variables, so that the limited primitive's kind and colour do not replace those of the
    // until in c.
    int kind = 0, colour = 0;
    unsigned char trasfc[96], traspa[96];
    get_primitive_data_v4(&c.model, nullptr, &element, &kind, &colour, trasfc, traspa, &c.status);
    if (c.status != 0) {
        print_error_message("Error: reading untilled primitive %d data\n", element);
        return;
    }
    // The record still names the until as its primitive; just the two placements come from the
    // primitive being limited.
    Feature_Read limiting = feature_call(c);
    limiting.trasfc = primitive_transform_v4(trasfc);
    limiting.traspa = primitive_transform_v4(traspa);
    read_until_parent_faces_cat(limiting, limited, &c.status);
    // The limit belongs to the earlier primitive, so the until reports no entity and gets no TAG
    // or COLOUR.
    c.gco_id = NO_ENTITY;
}

void import(Csg_Primitive_Call_V4& c)
{
    csg_primitive_services_v4.import(c.model, c.solid, c.primitive, c.trasfc, c.traspa, 0,
                                     c.gco_ids, c.block, c.next, &c.gco_id, &c.status);
}

void limit_trim(Csg_Primitive_Call_V4& c)
{
    // Nothing is read or made. The status is still the 0 that characteristics left, so the
    // primitive counts as processed.
    c.gco_id = NO_ENTITY;
}

void volume(Csg_Primitive_Call_V4& c)
{
    int element = 0;
    get_volume_prim_data_v4(c.primitive, &element, &c.status);
    if (c.status != 0) {
        print_error_message("Error: reading volume data - solid %d\n", c.solid);
        return;
    }
    // The element number found above is that of the volume, and it is passed in place of the
    // primitive's own.
    make_volume_prim_gco(c.model, c.solid, element, c.trasfc, c.traspa, 1, c.gco_ids, c.block,
                         c.next, &c.status);
    last_slot(c);
}

void polyhedral(Csg_Primitive_Call_V4& c)
{
    // The reader hands back the entity's id itself, so last_slot is not used; the same holds for
    // the planar face.
    read_polyhedral_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.gco_ids, c.block,
                             c.next, &c.gco_id, &c.status);
}

void planar_face(Csg_Primitive_Call_V4& c)
{
    read_planar_face_prim_gco(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.gco_ids, c.block,
                              c.next, &c.gco_id, &c.status);
}

void macro(Csg_Primitive_Call_V4& c)
{
    // The one kind reader here that passes on the workspace and the saved mask.
    read_macro_feature_cat(feature_call(c), c.workspace, c.saved_mask, &c.gco_id, &c.status);
}

// The psol the close made is the last slot; the import's psol, made after it,
// gives the close its solid and goes, so that the close psol stays the only one.
void adopt_import(Csg_Primitive_Call_V4& c, int close_id)
{
    // Kept apart from c, so a failed import leaves the close primitive and its status as they
    // were.
    int imported = 0, status = 0;
    csg_primitive_services_v4.import(c.model, c.solid, c.primitive, c.trasfc, c.traspa, 1,
                                     c.gco_ids, c.block, c.next, &imported, &status);
    // The import's psol must be in the last slot, since it is removed by stepping *next back by
    // one; taking out an earlier slot would leave a hole.
    if (status != 0 || imported != *c.next - 1 || close_id < 0) return;
    GCO_Data* slots = c.block->gco_data;
    const auto* header = slots[imported].header;
    const auto* psol = static_cast<const GCO_Psol*>(slots[imported].entity);
    const auto* outer = static_cast<GCO_Psol*>(slots[close_id].entity);
    // Both records are checked before either is changed, so an early return leaves both psols as
    // they were.
    if (!header || header->entity_type != GCO_PSOL || !psol || !outer || !slots[close_id].header ||
        slots[close_id].header->entity_type != GCO_PSOL || outer->prim_type != PSOL_CLOSE ||
        !outer->prim.pclos)
        return;
    // The solid id is copied before the psol that holds it is freed. With the close in 20, the
    // imported solid in 24 and its psol in 25, ref_id becomes 24, slot 25 is blanked and *next
    // goes from 26 back to 25.
    outer->prim.pclos->ref_id = psol->prim.solid_id;
    free_gco_entity(slots, imported);
    gco_free(slots[imported].header);
    slots[imported] = GCO_Data{GCO_ID_NONE, GCO_ID_NONE, nullptr, nullptr, nullptr, nullptr};
    --*c.next;
}

void close(Csg_Primitive_Call_V4& c)
{
    int import_request = 0;
    csg_primitive_services_v4.close(c.model, c.solid, c.primitive, c.trasfc, c.traspa, c.gco_ids,
                                    c.block, c.next, &import_request, &c.status);
    // Has to come before adopt_import, which adds slots after the close psol; c.gco_id then goes
    // on naming the close.
    last_slot(c);
    if (c.status == 0 && import_request == 1) adopt_import(c, c.gco_id);
}

// ---------------------------------------------------------------- the table

struct Kind_Row {
    int kind;
    const char* trace; // the word of the "<FEAT> : " line; null for none
    bool smart;        // read only while smart solids are read
    Csg_Kind_Reader_V4 reader;
};

// Not const, because set_csg_kind_reader_v4 replaces readers in place. row_of returns the first
// match, so a second row for the same kind would have no effect.
Kind_Row kind_rows[] = {
    {PRIM_ISOLATE, "isolate", false, isolate},
    {PRIM_SPLIT_PLANE, "split plane", false, split_plane},
    {PRIM_SKIN, "skin", true, skin},
    {PRIM_CUBOID, "parallelepiped", false, cuboid},
    {PRIM_SPHERE, "sphere", false, sphere},
    {PRIM_CYLINDER, "cyl", false, cylinder},
    {PRIM_CONE, "cone", false, cone},
    {PRIM_TORUS, "torus", false, torus},
    {PRIM_SWEEP, "sweep", true, sweep},
    {PRIM_PRISM, "prism", false, prism},
    {PRIM_PYRAMID, "pyramid", false, pyramid},
    {PRIM_FILLET, "fillet", true, fillet},
    {PRIM_DRAFT, "draft", true, draft},
    {PRIM_CHAMFER, "chamfer", true, chamfer},
    {PRIM_SHELL, "shell", true, shell},
    {PRIM_UNTIL, nullptr, true, until},
    {PRIM_PIPE, "pipe", false, pipe},
    {PRIM_THICKNESS, "thickness", true, thickness},
    {PRIM_TRANSFORM, "transform", true, transform},
    {PRIM_IMPORT, "import", true, import},
    {PRIM_VASE, "vase", false, vase},
    {PRIM_LIMIT_TRIM, "limit trim", true, limit_trim},
    {PRIM_VOLUME, "volume", false, volume},
    {PRIM_POLY_SURFACE, "polyhedral surface", false, polyhedral},
    {PRIM_PLANAR_FACE, "planar face", false, planar_face},
    {PRIM_OFFSET, "offset", false, offset},
    {PRIM_PROJECT, "project", false, project},
    {PRIM_CLOSE, "close", false, close},
    {PRIM_MACRO, nullptr, false, macro},
};

Kind_Row* row_of(int kind)
{
    for (Kind_Row& r : kind_rows)
        if (r.kind == kind) return &r;
    return nullptr;
}

const char* name_of(int kind)
{
    // The word comes from the primitive kind table, not from the trace column here, so until and
    // macro can be named in messages although they have no trace word.
    const Kind_Row* r = row_of(kind);
    const Primitive_Kind_Row_V4* names = r ? primitive_kind_row_v4(kind) : nullptr;
    return names ? names->word : "unknown";
}

// ---------------------------------------------------------------- the steps

void trace_placement(const char* name, const Transform4x3& t)
{
    print_debug_message("<FEAT> : %s \n", name);
    // m is indexed as four rows of three, and the loops print it turned: three lines of four, with
    // m[3][0] at the end of the first line.
    for (int j = 0; j < 3; ++j) {
        print_debug_message("<FEAT> :");
        for (int k = 0; k < 4; ++k) print_message_continuation(" %12.6f", t.m[k][j]);
        print_message_continuation(" \n");
    }
}

// The characteristics and the placements as host doubles; false after the message.
bool characteristics(Csg_Primitive_Call_V4& c, int* type)
{
    // The raw placements are converted only after both status tests, so on failure c.trasfc and
    // c.traspa are not set from the record.
    get_primitive_data_v4(&c.model, nullptr, &c.primitive, type, &c.colour, c.raw_trasfc,
                          c.raw_traspa, &c.status);
    if (c.status == V4_UNSUPPORTED_PRIMITIVE) {
        print_error_message("ERROR  : reading primitive - unsupported type %d - solid id %d\n",
                            *type, c.solid);
        return false;
    }
    if (c.status != 0) {
        print_error_message("ERROR  : %d reading primitive characteristics %d- solid id %d type\n",
                            c.status, c.solid, *type);
        return false;
    }
    c.trasfc = primitive_transform_v4(c.raw_trasfc);
    c.traspa = primitive_transform_v4(c.raw_traspa);
    if (debug_level == PRIMITIVE_FEATURE_DEBUG) {
        print_debug_message("<FEAT> : prim type %2d col %d\n", *type, c.colour);
        trace_placement("trasfc", c.trasfc);
        trace_placement("traspa", c.traspa);
    }
    return true;
}

void dispatch(Csg_Primitive_Call_V4& c, int type)
{
    const Kind_Row* r = row_of(type);
    // A smart kind met while smart solids are off ends like an unknown kind, with NOT_SUPPORTED,
    // and its reader is not called.
    if (!r || (r->smart && !catia4_driver_settings.smart)) {
        c.status = NOT_SUPPORTED;
        return;
    }
    if (debug_level == PRIMITIVE_FEATURE_DEBUG && r->trace)
        print_debug_message("<FEAT> : %s\n", r->trace);
    // c.status is 0 at this point, so a reader that does not touch it reports success.
    r->reader(c);
}

void add_identity(Csg_Primitive_Call_V4& c)
{
    char ident[IDENT_BUFFER];
    int length = 0, ier = 0;
    get_ident(&c.model, &c.primitive, &length, ident, IDENT_BUFFER, &ier);
    // The ident's status becomes the primitive's: if the ident cannot be read, the call returns
    // that status although the entity is made and its id handed back.
    c.status = ier;
    // Kinds that end with NO_ENTITY, such as until and limit trim, leave here without attributes.
    if (c.gco_id <= 0 || c.gco_id >= c.block->num_ents) return;
    while (length > 0 && (ident[length - 1] == ' ' || ident[length - 1] == 0)) --length;
    // Ends the text after the trailing blanks and zeros are cut: "BOX" followed by three blanks
    // goes from length 6 to 3. An ident of blanks alone shrinks to 0 and gives no TAG.
    ident[length] = 0;
    if (ier == V4_OK && length > 0) add_tag_attribute(c.block->gco_data, c.gco_id, ident);
    // The conversion works in place: rgb goes in as the colour index and comes out as the RGB
    // value. The colour is added even when there is no TAG.
    int rgb = c.colour;
    colour_index_to_rgb_v4(c.model, &rgb);
    add_colour_attribute(c.block->gco_data, c.gco_id, GCO_COLOUR_SOURCE_RGB, rgb);
}

} // namespace

Csg_Kind_Reader_V4 csg_kind_reader_v4(int kind)
{
    const Kind_Row* r = row_of(kind);
    return r ? r->reader : nullptr;
}

Csg_Kind_Reader_V4 set_csg_kind_reader_v4(int kind, Csg_Kind_Reader_V4 reader)
{
    // The change holds for later reads in the whole program, and the previous reader is returned
    // so that the caller can put it back. The new reader must not be null, because dispatch calls
    // it without a test. An unknown kind changes nothing and gives null.
    Kind_Row* r = row_of(kind);
    if (!r) return nullptr;
    Csg_Kind_Reader_V4 previous = r->reader;
    r->reader = reader;
    return previous;
}

void get_primitive_skin_v4(int, int, int primitive, int* skin, int* skin_type, int* third,
                           int* status)
{
    *status = 0;
    *third = 0;
    *skin = 0;
    *skin_type = NO_SKIN_TYPE;
    // Entries are addressed by word and the extra pointer by byte, hence the factors of 4: word
    // 250 is asked for as byte 1000, and a pointer of 1200 leads to the entry at word 300.
    const int w = element_entry_word_v4(primitive);
    const int e = w < 0 ? -1 : get_index_extra_pointer_v4(w * 4, 1);
    uint32_t n = 0;
    // No entry, no extra pointer, no id or an id of 0 all leave the values set above, which the
    // skin reader recognises by NO_SKIN_TYPE.
    if (e <= 0 || !entry_catia_id_v4(e / 4, &n) || n == 0) return;
    *skin = static_cast<int>(n);
    *skin_type = entity_ptype_v4(e / 4);
}

void read_csg_primitive_cat(int model, int solid, int primitive, int workspace,
                            const int* saved_mask, int* gco_ids, GCO_Block* block, int* next,
                            int* type, int* gco_id, int* status)
{
    Csg_Primitive_Call_V4 c;
    c.model = model;
    c.solid = solid;
    c.primitive = primitive;
    c.workspace = workspace;
    c.saved_mask = saved_mask;
    c.gco_ids = gco_ids;
    c.block = block;
    c.next = next;
    // On entry this is the primitive read before this one, which until() limits; the other kind
    // readers here replace it without reading it.
    c.gco_id = *gco_id;
    *status = 0;
    // When the characteristics cannot be read, *gco_id keeps the caller's value; after dispatch it
    // is overwritten even if the kind reader failed.
    if (!characteristics(c, type)) {
        *status = c.status;
        return;
    }
    dispatch(c, *type);
    *gco_id = c.gco_id;
    if (c.status != 0) {
        print_error_message(c.status == NOT_SUPPORTED
                                ? "ERROR  : Unsupported primitive type %d %s\n"
                                : "ERROR  : Error reading primitive type %d %s\n",
                            *type, name_of(*type));
        *status = c.status;
        return;
    }
    print_read_message("INFO : catia csol id %d - gco id %d - %s primitive processed\n", solid,
                       *next - 1, name_of(*type));
    // Reached only when the kind reader succeeded, because the attributes go on the entity it
    // made.
    add_identity(c);
    *status = c.status;
}
