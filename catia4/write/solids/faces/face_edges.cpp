/*
 * Writes the edges of a face, loop by loop, after a separate check that the ids the face refers to
 * can be followed. Each edge first gets its 3D curve element or, without curve elements, its mate
 * from the neighbouring face; then the edge element is written and its ids are recorded for the
 * face that comes later. The job's edge array has two halves of edge_total entries: entry j holds
 * the ordinary element and entry edge_total + j the second copy, with j the count of edges written
 * so far. The first failure ends the face.
 */
#include <cstring>
#include <optional>
#include <string>

#include "catia4/write/elements/wireframe/curve_records.h"
#include "catia4/write/elements/element_frame.h"
#include "catia4/write/elements/entities/entity_attributes.h"
#include "catia4/write/model/index_entries.h"
#include "catia4/write/model/output_model.h"
#include "catia4/write/solids/faces/edge_curves.h"
#include "catia4/write/solids/faces/edge_elements.h"
#include "catia4/write/solids/faces/face_writer.h"
#include "catia4/write/solids/faces/face_writer_steps.h"
#include "catia4/write/solids/faces/written_curves.h"
#include "catia4/write/tgid_map.h"
#include "catia4/write/write_settings.h"
#include "gco/store/curve_records.h"
#include "gco/store/tables/entity_types.h"
#include "gco/store/gco_block.h"
#include "gco/store/gco_header.h"
#include "gco/store/topology_records.h"
#include "geometry/curves/curve_convert.h"
#include "geometry/curves/generator_curves.h"
#include "runtime/byte_order.h"
#include "runtime/messages.h"
#include "runtime/settings.h"

namespace {

constexpr double ARC_TOLERANCE_MM = 1e-4;
constexpr int TGID_WORK = -3; // a curve or vertex written through its edges
constexpr int HIDE = 0;
constexpr int IDENT_ROOM = 80;

bool only_solid()
{
    return solid_writing_mode_catia() == -CATIA_SOLID_MODE_SOLIDE;
}

// Follows the edge pointer without a test, so the ids must have passed check_face_ids_catia and
// pointers of 0 or below must be skipped first. The index i runs over the edges of all loops
// together.
GCO_Edge* edge_of(const Face_Job& job, int i)
{
    return static_cast<GCO_Edge*>(job.block->gco_data[job.face->edgeptr[i]].entity);
}

void edge_line(const Face_Job& job, int i)
{
    const GCO_Edge* e = edge_of(job, i);
    print_error_message("  Face %s %d, edge number %d curve %s %d\n", face_label(), job.slot->he_id,
                        i + 1, face_label(), job.block->gco_data[e->curvid].he_id);
}

// A rational (u,v) curve on a plane that is an arc within 1e-4 mm becomes its
// exact form, in the face record for good.
void exact_arc_on_plane(Face_Job& job, int i)
{
    // A reference to the face record's own pointer, so that replacing the curve here changes what
    // wr_edg_catia later encodes.
    GCO_Pcurve*& pc = job.face->edgecurve[i];
    if (!job.plane || pc == nullptr || pc->rational != 1) return;
    // The tolerance is in millimetres and is brought to model units: with a units_factor of 1000
    // it becomes 1e-7.
    const double tol = ARC_TOLERANCE_MM / units_factor;
    GCO_Conic* arc = nullptr;
    if (pcurve_to_arc(pc, tol, &arc) == 0 && arc != nullptr) {
        GCO_Pcurve* exact = nullptr;
        if (arc_to_pcurve_exact(arc, tol, &exact) == 0 && exact != nullptr) {
            // The old curve is freed only once its replacement exists; if either conversion fails,
            // the face keeps its rational curve.
            free_pcurve(&pc);
            pc = exact;
        }
    }
    if (arc != nullptr) free_conic(&arc);
}

// The curve element pair of the edge with curve elements: looked up, or
// written and added. 0 or the failure's code.
int curve_elements_step(Face_Job& job, int i, int32_t curve[2])
{
    GCO_Edge* e = edge_of(job, i);
    // A curve is shared by the faces that meet on it. The list is keyed by curve id, so a second
    // face gets the same element pair and writes nothing.
    if (find_written_curve_catia(e->curvid, curve) == 1) return 0;
    GCO_Data& c = job.block->gco_data[e->curvid];
    // The pending name is put aside while the curve takes its own identifier. Each return after
    // this point has to restore it first, or the name would be lost to whatever is written next.
    std::optional<std::string> name = save_pending_name_catia();
    set_ident_from_name_catia(job.block, e->curvid);
    const int status = write_edge_curve_catia(&c, job.face->direction[i], curve);
    if (status != 0) {
        restore_pending_name_catia(name);
        print_error_message("  Face creation - curve write error\n");
        edge_line(job, i);
        return status;
    }
    if (add_written_curve_catia(e->curvid, curve) != 0) {
        restore_pending_name_catia(name);
        print_error_message("  Face creation - curve write error\n");
        print_error_message("       space allocation error      \n");
        edge_line(job, i);
        return CATIA_FACE_FAILED;
    }
    // The ordinary element is mapped first, unless only the solid copy counts; then the second one
    // is tried. If neither can be used, the first value is stored unmapped.
    if (catia_write_settings.validate) {
        if (curve[0] >= 0 && !only_solid())
            c.tg_id = map_catia_tgid(e->curvid, curve[0]);
        else if (curve[1] >= 0)
            c.tg_id = map_catia_tgid(e->curvid, curve[1]);
        else
            c.tg_id = curve[0];
    }
    restore_pending_name_catia(name);
    const int coloured = attach_colour_catia(job.block, e->curvid, curve[0]);
    // In the solid modes the curve only supports the edge and is hidden. A failure here gives a
    // warning and does not stop the face.
    if (solid_writing_mode_catia() > 0) {
        int hidden = 0;
        put_show_flag_catia(curve[0], HIDE, &hidden);
        if (coloured != 0 || hidden != 0)
            print_warn_message("Warning failed to noshow edge curve\n");
    }
    return 0;
}

// Without curve elements: the curve proven writable, the mate edge taken.
int mate_step(Face_Job& job, int i)
{
    GCO_Edge* e = edge_of(job, i);
    GCO_Data& c = job.block->gco_data[e->curvid];
    // The curve gets no element here, but one that could not be written still fails the face
    // before its edge is started.
    if (check_edge_curve_catia(&c, job.face->direction[i]) != 0) {
        print_error_message("  Face creation - edge curve calc error\n");
        return CATIA_FACE_CURVE_NOT_WRITABLE;
    }
    const int j = job.written, E = job.edge_total;
    // Nonzero ids were left by record_edge when the neighbouring face was written. They go into
    // the slots that write_one_edge passes on as the mate; for the first of two faces both sides
    // are 0 and the slots stay as they were.
    for (int side = 0; side < 2; ++side)
        if (e->catia_edge[side] != 0) {
            job.edges[j] = e->catia_edge[side];
            job.edges[E + j] = e->catia_curve[side];
        }
    if (catia_write_settings.validate) c.tg_id = TGID_WORK;
    return 0;
}

// The written edge recorded: tg_ids, the log line, its face side.
void record_edge(Face_Job& job, int i, const int32_t curve[2], bool curve_elements)
{
    const int j = job.written, E = job.edge_total;
    const int edge_id = job.face->edgeptr[i];
    GCO_Data& es = job.block->gco_data[edge_id];
    GCO_Edge* e = edge_of(job, i);
    // The edge maps to the copy that counts in the current mode. Its vertices get no element of
    // their own and are only marked; a negative vertex id means there is none.
    if (catia_write_settings.validate) {
        es.tg_id = map_catia_tgid(edge_id, only_solid() ? job.edges[E + j] : job.edges[j]);
        for (int v : e->vertid)
            if (v >= 0) job.block->gco_data[v].tg_id = TGID_WORK;
    }
    char ident[IDENT_ROOM];
    element_ident_text_catia(job.edges[j], ident);
    if (progress_log.write_ents_on != 0) {
        if (ident[0] != '\0')
            print_write_message("gco id %d %s %d catia id %d ident %s  ***face edge\n", edge_id,
                                face_label(), es.he_id, job.edges[j], ident);
        else
            print_write_message("gco id %d %s %d catia id %d           ***face edge\n", edge_id,
                                face_label(), es.he_id, job.edges[j]);
    }
    // Stores the ids on this face's side of the edge, where mate_step finds them when the
    // neighbouring face comes.
    for (int side = 0; side < 2; ++side)
        if (e->faceid[side] == job.face_id) {
            e->catia_edge[side] = only_solid() ? job.edges[E + j] : job.edges[j];
            // This field has two uses: with curve elements it holds the curve's id, without them
            // the second copy of the edge, which mate_step reads back into the upper half of the
            // array.
            e->catia_curve[side] =
                curve_elements ? (only_solid() ? curve[1] : curve[0]) : job.edges[E + j];
            break;
        }
}

int write_one_edge(Face_Job& job, int i)
{
    // Cleared so that a count from an earlier edge can't carry over. If it is still 0 at encoding,
    // edge_display_points gives each segment its default of 20.
    catia_curve_display_points = 0;
    exact_arc_on_plane(job, i);
    const bool curve_elements =
        catia_write_settings.create_edge_curves || solid_writing_mode_catia() > 0;
    // Stays 0 without curve elements, which tells the edge writer to link to the mate instead.
    int32_t curve[2] = {0, 0};
    int status = curve_elements ? curve_elements_step(job, i, curve) : mate_step(job, i);
    if (status != 0) return status;
    const int j = job.written, E = job.edge_total;
    const int edge_id = job.face->edgeptr[i];
    std::optional<std::string> name = save_pending_name_catia();
    set_ident_from_name_catia(job.block, edge_id);
    // Read only after mate_step, which may have put the mate's ids in these slots. The writer
    // replaces them with the new ids, and a copy it does not write keeps its value.
    int32_t edge[2] = {job.edges[j], job.edges[E + j]};
    status = wr_edg_catia(job.model, job.surface, job.face->edgecurve[i], job.face->direction[i],
                          edge, curve, job.patches_u, job.patches_v);
    restore_pending_name_catia(name);
    if (status != 0) {
        print_error_message("  Face creation - edge write error\n");
        edge_line(job, i);
        return status;
    }
    // Reached only on success, so a failed edge does not replace the ids in the job.
    job.edges[j] = edge[0];
    job.edges[E + j] = edge[1];
    record_edge(job, i, curve, curve_elements);
    return 0;
}

// ---- ids

bool slot_of_kind(const Face_Job& job, int id, int type)
{
    // The range test must come before the slot is read. A type below 0 accepts any kind, as for
    // curves, which have several.
    if (id < 0 || id >= job.block->num_ents) return false;
    const GCO_Data& s = job.block->gco_data[id];
    return s.header != nullptr && s.entity != nullptr &&
           (type < 0 || s.header->entity_type == type);
}

// Returns the failure code so that a caller can report and leave in one statement.
int bad_id(const Face_Job& job, const char* what, int id)
{
    print_error_message("Error: face gco id %d refers to %s id %d, not in the model or of "
                        "another kind\n",
                        job.face_id, what, id);
    return CATIA_FACE_FAILED;
}

// Tests the type's surface flag, since many entity types can carry a face.
bool surface_kind(const Face_Job& job, int id)
{
    if (!slot_of_kind(job, id, -1)) return false;
    return (gco_entity_type_flags(job.block->gco_data[id].header->entity_type) &
            GCO_TYPE_SURFACE) != 0;
}

int check_edge_ids(const Face_Job& job, const GCO_Face* f, int i)
{
    const int edge_id = f->edgeptr[i];
    // Ids of 0 or below are passed over here just as write_face_edges_catia skips them, so edge_of
    // never meets one.
    if (edge_id <= 0) return 0;
    if (!slot_of_kind(job, edge_id, GCO_EDGE)) return bad_id(job, "edge", edge_id);
    const GCO_Edge* e = static_cast<const GCO_Edge*>(job.block->gco_data[edge_id].entity);
    if (!slot_of_kind(job, e->curvid, -1)) return bad_id(job, "curve", e->curvid);
    // A vertex needs only a slot within the block, because record_edge writes its tg_id and does
    // not read the vertex itself.
    for (int v : e->vertid)
        if (v >= 0 && (v >= job.block->num_ents)) return bad_id(job, "vertex", v);
    return 0;
}

} // namespace

int check_face_ids_catia(const Face_Job& job)
{
    if (!slot_of_kind(job, job.face_id, GCO_FACE)) return bad_id(job, "face", job.face_id);
    // Takes the face from the block by its id, so this check does not depend on job.face.
    const GCO_Face* f = static_cast<const GCO_Face*>(job.block->gco_data[job.face_id].entity);
    if (!surface_kind(job, f->surfid)) return bad_id(job, "surface", f->surfid);
    if (f->ndom > 0 && f->nedges == nullptr) return bad_id(job, "face", job.face_id);
    // The edge arrays are flat over all loops: loops of 4 and 3 edges use indices 0 to 6. A
    // negative count would shift every later index, so it is refused before the sum is used.
    int total = 0;
    for (int l = 0; l < f->ndom; ++l) {
        if (f->nedges[l] < 0) return bad_id(job, "face", job.face_id);
        total += f->nedges[l];
    }
    if (total > 0 && (f->edgeptr == nullptr || f->direction == nullptr || f->edgecurve == nullptr))
        return bad_id(job, "face", job.face_id);
    for (int i = 0; i < total; ++i)
        if (check_edge_ids(job, f, i) != 0) return CATIA_FACE_FAILED;
    return 0;
}

int write_face_edges_catia(Face_Job& job)
{
    // The index i moves on for skipped edges too, while job.written counts only written ones. If
    // the second of four edges is skipped, the third has i = 2 but takes slot 1, and the next loop
    // still starts at i = 4.
    int i = 0;
    for (int loop = 0; loop < job.face->ndom; ++loop)
        for (int k = 0; k < job.face->nedges[loop]; ++k, ++i) {
            if (job.face->edgeptr[i] <= 0) continue;
            const int status = write_one_edge(job, i);
            // Edges written before the failure stay in the output and in the counts; nothing is
            // undone here.
            if (status != 0) return status;
            ++job.loop_edges[loop];
            ++job.written;
        }
    return 0;
}

// Gives an empty text when the lookup fails or the element has no identifier, so callers test the
// first character rather than a status.
void element_ident_text_catia(int32_t element, char text[IDENT_ROOM])
{
    int length = 0, status = 0;
    get_element_ident_catia(element, IDENT_ROOM, &length, text, &status);
    if (status != 0 || length <= 0) {
        text[0] = '\0';
        return;
    }
    // In the mainframe flavour the identifier is stored in EBCDIC and has to be converted before
    // it can be printed.
    if (catia_output_model.mainframe)
        convert_ebcdic_ascii(reinterpret_cast<unsigned char*>(text), length, 0);
    text[length] = '\0';
}
