/*
 * Writes the records of the neutral model as labelled text through print_info_message, reading
 * them and changing nothing. print_gco_data takes a whole slot: it prints the ids and the header,
 * then picks a dump routine by the header's entity type. print_curve and print_surface go by slot
 * index and print a record just when its type belongs to their family, while print_generator_curve
 * does the same for a curve held inside a surface record. Variable-length arrays are tested for
 * null and then walked by the count stored beside them, so a count must not exceed its array. A
 * public routine given a null pointer prints nothing. The curve and surface paths end by flushing
 * the progress file.
 */
#include "gco/store/entity_dumps.h"
#include "gco/store/attributes.h"

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "gco/store/record_kinds.h"
#include "gco/store/records.h"
#include "runtime/messages.h"

namespace {

// The closing rules carry their own newline and are passed as arguments to a "%s" format, so the
// text that closes a dump stays the same wherever it is used.
const char* const kEndRule = "---------------------- END ---------------------------\n";
const char* const kLongRule = "---------------------------------------------------\n";
const char* const kShortRule = "-------------------------------------------------\n";

// Pushes buffered dump text out to the progress file, so that it is on record even if the program
// stops soon afterwards.
void flush_progress_file()
{
    // The null test matters beyond a missing file: fflush on a null stream flushes every open
    // output stream of the process.
    if (progress_log.progress_file != nullptr) std::fflush(progress_log.progress_file);
}

// A real field of a record, by its label and its place in the record.
struct Real_Field {
    // Also the text that appears in the output, since the field tables build it from the member's
    // spelling. Renaming a member therefore changes the dump.
    const char* label;
    // Byte offset from the start of the record. The member there must be a double, because real_at
    // reads sizeof(double) bytes without any check of type.
    size_t offset;
};

// Reads the double that lies offset bytes into the record. The offset must come from a table built
// for the same T; nothing here ties the two together.
template <class T>
double real_at(const T* record, size_t offset)
{
    double v;
    // Copying the bytes avoids reading through a cast double pointer, which would bring alignment
    // and aliasing rules into play.
    std::memcpy(&v, reinterpret_cast<const char*>(record) + offset, sizeof v);
    return v;
}

// One line per field: the format takes the label, then the value.
template <class T, size_t N>
void dump_reals(const T* record, const Real_Field (&fields)[N], const char* format)
{
    // Lines come out in table order, so reordering a table reorders the dump. The format must
    // consume a string and then a double, in that order, as both are passed through variable
    // arguments.
    for (const Real_Field& f : fields)
        print_info_message(format, f.label, real_at(record, f.offset));
}

// Turns one member into a label and an offset, so the two cannot drift apart. A nested member
// works too: vertex.x gives the label "vertex.x" and the offset of x within the whole record.
#define REAL_FIELD(type, member)                                                                   \
    {                                                                                              \
#member, offsetof(type, member)                                                            \
    }
// Separate from REAL_FIELD because the label differs from the member path: orient.m[0][1] is
// printed as orient[0][1]. The indices must be literal digits, since their spelling goes straight
// into the label.
#define ORIENT_FIELD(r, c)                                                                         \
    {                                                                                              \
        "orient[" #r "][" #c "]", offsetof(GCO_Conic, orient.m[r][c])                              \
    }

const Real_Field kPointFields[] = {REAL_FIELD(GCO_Point, x), REAL_FIELD(GCO_Point, y),
                                   REAL_FIELD(GCO_Point, z)};

// The placement and angles come first, then the nine orientation values row by row. print_conic
// keeps type out of this table because it is a character, and a table entry is read as a double.
const Real_Field kConicFields[] = {REAL_FIELD(GCO_Conic, vertex.x),
                                   REAL_FIELD(GCO_Conic, vertex.y),
                                   REAL_FIELD(GCO_Conic, vertex.z),
                                   REAL_FIELD(GCO_Conic, theta),
                                   REAL_FIELD(GCO_Conic, hmajor),
                                   REAL_FIELD(GCO_Conic, hminor),
                                   REAL_FIELD(GCO_Conic, start_angle),
                                   REAL_FIELD(GCO_Conic, end_angle),
                                   ORIENT_FIELD(0, 0),
                                   ORIENT_FIELD(0, 1),
                                   ORIENT_FIELD(0, 2),
                                   ORIENT_FIELD(1, 0),
                                   ORIENT_FIELD(1, 1),
                                   ORIENT_FIELD(1, 2),
                                   ORIENT_FIELD(2, 0),
                                   ORIENT_FIELD(2, 1),
                                   ORIENT_FIELD(2, 2)};

// Just the four scalar coefficients; print_plane prints the org, uvec and vvec arrays in loops of
// its own after them.
const Real_Field kPlaneScalars[] = {REAL_FIELD(GCO_Plane, a), REAL_FIELD(GCO_Plane, b),
                                    REAL_FIELD(GCO_Plane, c), REAL_FIELD(GCO_Plane, d)};

#undef ORIENT_FIELD
#undef REAL_FIELD

// Knots after a label, per_first on the first line and per_line on each further line.
void dump_knots(const double* knots, int count, const char* format, int per_first, int per_line)
{
    // A count of zero or less prints nothing, and the last line is left open, so the caller
    // supplies the newline that ends the list.
    for (int i = 0; i < count; ++i) {
        // The first line is shorter because the caller's label already takes up part of it. With
        // per_first 5 and per_line 6, breaks fall before knots 5, 11 and 17; with 7 and 8, before
        // knots 7, 15 and 23. per_line must not be zero, as it is the divisor.
        if (i >= per_first && (i - per_first) % per_line == 0) print_info_message("\n");
        print_info_message(format, knots[i]);
    }
}

// Control points of x, y, z, w, numbered from 0, with the weight when rational.
void dump_control_points(const double* points, int count, int rational)
{
    // Makes a missing array harmless for the callers, including a single null row of a surface.
    if (points == nullptr) return;
    for (int i = 0; i < count; ++i) {
        // Each point takes four doubles even when the curve is not rational, so the stride stays 4
        // while the weight is merely left out of the line. Point 2 starts at double 8. Widening i
        // first keeps the product out of int arithmetic.
        const double* p = points + 4 * (size_t)i;
        if (rational > 0)
            print_info_message("      %d   %.9f %.9f %.9f %f\n", i, p[0], p[1], p[2], p[3]);
        else
            print_info_message("      %d   %.9f %.9f %.9f\n", i, p[0], p[1], p[2]);
    }
}

// Derives the length of a knot array from the points and the degree, since the dumps read no
// stored count for it. The same rule serves pcurves, edge curves and both directions of a surface,
// so a change here alters how far all of them read.
int stored_knot_count(int points, int degree)
{
    // Four points of degree 3 give 6 knots, two fewer than the points + degree + 1 of a full knot
    // vector. Reading by the fuller count would run past an array stored to this length.
    int n = points + degree - 1;
    // An empty curve, with 0 points and degree 0, would come to -1; it is reported as no knots.
    return n > 0 ? n : 0;
}

// Shared by the cylinder, cone, sphere and torus dumps, so these four show their placement in the
// same wording and order.
void dump_axis_frame(const Vec3& point, const Vec3& vector, const Vec3& axis)
{
    print_info_message("Centre line point  %f %f %f \n", point.x, point.y, point.z);
    print_info_message("Centre line vector  %f %f %f \n", vector.x, vector.y, vector.z);
    print_info_message("Reference axis      %f %f %f \n", axis.x, axis.y, axis.z);
}

// Large arrays are reported by presence alone, which keeps the dump of a faceted solid short.
// Nothing behind the pointer is read.
const char* allocated(const void* p)
{
    return p != nullptr ? "Allocated" : "NULL";
}

// A "%s" conversion given a null pointer is undefined, so optional strings pass through here
// before they are printed.
const char* text_or_null(const char* text)
{
    return text != nullptr ? text : "NULL";
}

// Prints the curve attached to one edge entry of a face. Unlike print_pcurve it does not look at
// kind: points and knots are printed wherever their arrays exist. The pointer itself must not be
// null; print_face tests it first.
void dump_edge_curve(const GCO_Pcurve* c)
{
    print_info_message("     edgecurve degree %d\n", c->degree);
    print_info_message("     edgecurve npts %d\n", c->npoints);
    print_info_message("      origin %f %f %f\n", c->origin.x, c->origin.y, c->origin.z);
    if (c->points != nullptr) {
        for (int i = 0; i < c->npoints; ++i) {
            // The stride is four doubles, as for space curves, but the curve is shown in two
            // coordinates: p[0] and p[1] are printed, p[2] is passed over, and p[3] is the weight,
            // added just for a rational curve.
            const double* p = c->points + 4 * (size_t)i;
            if (c->rational > 0)
                print_info_message("      %d   %f %f %f\n", i, p[0], p[1], p[3]);
            else
                print_info_message("      %d   %f %f\n", i, p[0], p[1]);
        }
    }
    if (c->knots != nullptr) {
        // The knot count is worked out from the curve's own points and degree, so those two must
        // be consistent with the array before this loop may run over it.
        int n = stored_knot_count(c->npoints, c->degree);
        for (int i = 0; i < n; ++i) print_info_message("      knot %d  %f \n", i, c->knots[i]);
    }
    // The extents are printed just when the trim flag is set, whereas print_pcurve prints them for
    // a 'n' curve whatever the flag says.
    if (c->trim != 0) print_info_message("      trim params %f %f\n", c->extents[0], c->extents[1]);
}

// Prints one of the two parameter lists of a material; list is the member's name and serves purely
// to label the lines. A null list prints nothing even when its count is positive.
void dump_material_parameters(const char* list, int count, GCO_Material_parameter* const* params)
{
    if (params == nullptr) return;
    for (int i = 0; i < count; ++i) {
        const GCO_Material_parameter* p = params[i];
        // A gap in the list is skipped without a line, but the index keeps counting, so the
        // printed numbers still match the positions in the array.
        if (p == nullptr) continue;
        print_info_message("<char>         rd->%s[%d]->unknown = %c\n", list, i, p->unknown);
        print_info_message("<int>          rd->%s[%d]->type = %d\n", list, i, p->type);
        print_info_message("<char*>        rd->%s[%d]->ctype = %s\n", list, i,
                           text_or_null(p->ctype));
        print_info_message("<char>         rd->%s[%d]->format = %c\n", list, i, p->format);
        print_info_message("<short>        rd->%s[%d]->numitems = %d\n", list, i, p->numitems);
        // A parameter without values has its description printed and nothing more, whatever
        // numitems says.
        if (p->item == nullptr) continue;
        for (int k = 0; k < p->numitems; ++k) {
            const GCO_Value_Cell& v = p->item[k];
            // The cell does not record which of its members is in use; the parameter's format
            // does, and it holds for all of the parameter's items. With format 'd' and numitems 3,
            // three double_value lines follow. Reading a cell by another letter would show its
            // bytes as the wrong type.
            switch (p->format) {
            case 'c':
                print_info_message("<char>         rd->%s[%d]->item[%d].char_value = %c\n", list, i,
                                   k, v.c);
                break;
            case 's':
                print_info_message("<short>        rd->%s[%d]->item[%d].short_value = %d\n", list,
                                   i, k, v.s);
                break;
            case 'i':
                print_info_message("<int>          rd->%s[%d]->item[%d].int_value = %d\n", list, i,
                                   k, v.i);
                break;
            case 'f':
                print_info_message("<float>        rd->%s[%d]->item[%d].float_value = %g\n", list,
                                   i, k, (double)v.f);
                break;
            case 'd':
                print_info_message("<double>       rd->%s[%d]->item[%d].double_value = %g\n", list,
                                   i, k, v.d);
                break;
            case 't':
                print_info_message("<char*>        rd->%s[%d]->item[%d].text_value = %s\n", list, i,
                                   k, text_or_null(v.t));
                break;
            // An unrecognised format prints no value lines, because there is no telling which
            // member of the cell to read. The format line above still shows the letter.
            default: break;
            }
        }
    }
}

// Looks up the header of a slot, giving null for a null array, a negative id or a slot without a
// header, so callers need a single test. The array comes without its length, so the caller must
// keep id below the number of slots.
const GCO_Header* header_of(const GCO_Data* slots, int id)
{
    if (slots == nullptr || id < 0) return nullptr;
    return slots[id].header;
}

} // namespace

// Prints the attributes common to all entity types. print_gco_data calls it before the record
// itself, and it can also be called alone for a header.
void print_entity_header(const GCO_Header* hd)
{
    if (hd == nullptr) return;
    print_info_message("----------- ZID HEADER OBJECT STRUCTURE -----------\n");
    print_info_message("<int>\t hd->entity_type = %d\n", hd->entity_type);
    print_info_message("<long>\t hd->layer_number = %d\n", hd->layer_number);
    print_info_message("<char>\t hd->realm = %c\n", hd->realm);
    print_info_message("<int>\t hd->realm_id = '%d'\n", hd->realm_id);
    print_info_message("<char>\t hd->status = '%c'\n", hd->status);
    print_info_message("<char>\t hd->visible = '%c'\n", hd->visible);
    print_info_message("<char>\t hd->usage = %c\n", hd->usage);
    print_info_message("%s", kEndRule);
}

void print_point(const GCO_Point* point)
{
    if (point == nullptr) return;
    print_info_message("----------- ZID POINT OBJECT STRUCTURE -----------\n");
    dump_reals(point, kPointFields, "<int>\tpoint->%s\t\t= %f\n");
    print_info_message("%s", kLongRule);
}

void print_conic(const GCO_Conic* conic)
{
    if (conic == nullptr) return;
    print_info_message("----------- ZID CONIC OBJECT STRUCTURE -----------\n");
    print_info_message("<char>\t\t conic->type = '%c'\n", conic->type);
    dump_reals(conic, kConicFields, "<double>\t conic->%s = %.8f\n");
    print_info_message("%s", kEndRule);
}

void print_string(const GCO_String* string)
{
    if (string == nullptr) return;
    print_info_message("----------- ZID STRING OBJECT STRUCTURE -----------\n");
    print_info_message("number of sections %d\n", string->nsections);
    // The null test sits in the loop condition, so a string with a count but no sections still
    // prints its count and its closing rule.
    for (int s = 0; string->sections != nullptr && s < string->nsections; ++s) {
        const GCO_String_Section& section = string->sections[s];
        // Sections are numbered from 1, and the line is dropped when there is just one section to
        // show.
        if (string->nsections > 1) print_info_message("Segment %d\n", s + 1);
        for (int i = 0; section.points != nullptr && i < section.npts; ++i) {
            // String points are packed as three doubles with no weight, unlike the four-double
            // control points of curves. They are numbered from 1 here, where control points are
            // numbered from 0.
            const double* p = section.points + 3 * (size_t)i;
            print_info_message("      %d   %.8f %.8f %.8f\n", i + 1, p[0], p[1], p[2]);
        }
        print_info_message(" \n");
    }
    print_info_message("%s", kEndRule);
}

void print_pcurve(const GCO_Pcurve* pcurve)
{
    if (pcurve == nullptr) return;
    print_info_message("----------- ZID PCURVE OBJECT STRUCTURE -----------\n");
    // The letter in kind selects the heading and also how much is printed: 'z' and 's' stop after
    // the control points, while 'n' adds knots, trim state and flags. Any other letter leaves kind
    // null, and none of the curve's numbers are printed.
    const char* kind = pcurve->kind == 'z'   ? "Bezier curve\n"
                       : pcurve->kind == 's' ? "Bspline curve\n"
                       : pcurve->kind == 'n' ? "Nurbs curve\n"
                                             : nullptr;
    if (kind == nullptr) {
        print_info_message("Unknown curve type\n");
    } else {
        print_info_message("%s", kind);
        print_info_message("pcurve  degree u %d\n", pcurve->degree);
        print_info_message("pcurve  npoints %d\n", pcurve->npoints);
        print_info_message("      origin %.9f %.9f %.9f\n", pcurve->origin.x, pcurve->origin.y,
                           pcurve->origin.z);
        print_info_message("Control points\n");
        dump_control_points(pcurve->points, pcurve->npoints, pcurve->rational);
        if (pcurve->kind == 'n') {
            // The list starts on the same line as its label, which is why the first row takes 5
            // knots and the later rows 6. The trim text that follows the knots closes the last row
            // with its newline.
            print_info_message(" \nknots     ");
            if (pcurve->knots != nullptr)
                dump_knots(pcurve->knots, stored_knot_count(pcurve->npoints, pcurve->degree),
                           " %.9f", 5, 6);
            print_info_message(pcurve->trim != 0 ? "  trim flag set\n" : "  trim flag not set\n");
            print_info_message("  extents %.9f %.9f\n", pcurve->extents[0], pcurve->extents[1]);
            print_info_message("  uniform %d\n", pcurve->uniform);
            print_info_message("  rational %d\n", pcurve->rational);
            print_info_message("  closed %d\n", pcurve->closed);
            print_info_message("  iges_type %d\n", pcurve->iges_type);
            print_info_message("  planar %d\n", pcurve->planar);
        }
    }
    print_info_message(" \n");
    print_info_message("%s", kEndRule);
}

void print_comp_crv(const GCO_Comp_crv* cc)
{
    if (cc == nullptr) return;
    print_info_message("--------- ZID COMP_CRV OBJECT STRUCTURE ---------\n");
    print_info_message("<int>    comp_crv->ncurves = %d\n", cc->ncurves);
    // Curve ids, directions and continuity are three arrays of ncurves entries each, with entry i
    // of each describing curve i. Each is tested separately, so a missing one drops its own lines
    // and leaves the others in place.
    for (int i = 0; cc->curve_ids != nullptr && i < cc->ncurves; ++i)
        print_info_message("<int>    comp_crv->curve_ids[%d] = %d\n", i, cc->curve_ids[i]);
    for (int i = 0; cc->directions != nullptr && i < cc->ncurves; ++i)
        print_info_message("<int>    comp_crv->directions[%d] = %d\n", i, cc->directions[i]);
    for (int i = 0; cc->continuity != nullptr && i < cc->ncurves; ++i)
        print_info_message("<int>    comp_crv->continuity[%d] = %d\n", i, cc->continuity[i]);
    print_info_message("<int>    comp_crv->closed = %d\n", cc->closed);
    print_info_message("<double> comp_crv->tolerance = %f\n", cc->tolerance);
    print_info_message("%s", kShortRule);
}

void print_cst(const GCO_Cst* cst)
{
    if (cst == nullptr) return;
    print_info_message("------------ ZID CST OBJECT STRUCTURE ------------\n");
    print_info_message("<int>\tcst->num_points\t\t= %d\n", cst->num_points);
    print_info_message("<int>\tcst->inv_dir\t\t= %d\n", cst->inv_dir);
    // Each block describes one constrained point: its coordinates, its lock and constraint codes,
    // and then as many vectors and curve values as the code calls for.
    for (int b = 0; cst->cst_pt_blk != nullptr && b < cst->num_points; ++b) {
        const Cst_Point_Block& blk = cst->cst_pt_blk[b];
        print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_pt[0]\t\t= %f\n", b, blk.cst_pt[0]);
        print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_pt[1]\t\t= %f\n", b, blk.cst_pt[1]);
        print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_pt[2]\t\t= %f\n", b, blk.cst_pt[2]);
        print_info_message("<int>\tcst->cst_pt_blk[%d].pt_lock_con\t\t= %d\n", b, blk.pt_lock_con);
        print_info_message("<int>\tcst->cst_pt_blk[%d].constraints\t\t= %d\n", b, blk.constraints);
        // The block keeps no count of its vectors; the count is derived from the constraints code.
        // cst_vec must therefore hold as many entries as that code implies, and changing the code
        // without resizing the array would send the loop below past its end.
        const int nvec = cst_vector_count(blk.constraints);
        const int ncrv = cst_has_curve_value(blk.constraints);
        print_info_message("<int>\t            num_vec_constraints\t\t= %d\n", nvec);
        print_info_message("<int>\t            num_crv_constraints\t\t= %d\n", ncrv);
        for (int v = 0; blk.cst_vec != nullptr && v < nvec; ++v) {
            print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].i\t\t= %f\n", b, v,
                               blk.cst_vec[v].i);
            print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].j\t\t= %f\n", b, v,
                               blk.cst_vec[v].j);
            print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_vec[%d].k\t\t= %f\n", b, v,
                               blk.cst_vec[v].k);
        }
        // The value is printed when the code calls for one and the array is present. The two
        // derived counts above are printed regardless, so a block that lacks its arrays can be
        // recognised in the output.
        if (ncrv != 0 && blk.cst_crv != nullptr)
            print_info_message("<dbl>\tcst->cst_pt_blk[%d].cst_crv\t\t= %f\n", b, blk.cst_crv[0]);
    }
    print_info_message("%s", kLongRule);
}

// Dumps the curve held inside a surface record by handing it to the ordinary record dump for its
// type. A null generator, a missing curve or a type outside the curve family prints nothing, so a
// surface dump may pass on whatever it holds.
void print_generator_curve(const GCO_Generator* generator)
{
    if (generator != nullptr && generator->curve != nullptr &&
        (gco_entity_type_flags(generator->curve_type) & GCO_TYPE_CURVE) != 0) {
        // The record dumps take a slot: the held curve stands in one of its own.
        GCO_Data held{-1, -1, nullptr, nullptr, nullptr, generator->curve};
        // The type comes from the generator's curve_type, because the temporary slot has no header
        // to ask. That slot lives on the stack and merely borrows the curve, so a dump routine
        // must not keep its address after returning.
        Gco_Dump_Routine dump = gco_record_dump_routine(generator->curve_type);
        if (dump != nullptr) dump(&held);
    }
    // Runs even when nothing was dumped, so the headings that a surface dump printed just before
    // the call reach the file as well.
    flush_progress_file();
}

void print_psurface(const GCO_Psurface* ps)
{
    if (ps == nullptr) return;
    print_info_message("----------- ZID PSURFACE OBJECT STRUCTURE -----------\n");
    print_info_message("psurface  degree u %d,  v %d\n", ps->degree_u, ps->degree_v);
    print_info_message("psurface  ncols %d,  nrows %d\n", ps->ncols, ps->nrows);
    print_info_message("psurface  uclosed %d,  vclosed %d\n", ps->uclosed, ps->vclosed);
    print_info_message("      origin %.9f %.9f %.9f\n", ps->origin.x, ps->origin.y, ps->origin.z);
    // Rows are separate arrays, nrows of them, each holding ncols points of four doubles. A null
    // row still prints its "Row" line, and dump_control_points then adds nothing.
    for (int r = 0; ps->rows != nullptr && r < ps->nrows; ++r) {
        print_info_message("Row %d\n", r);
        dump_control_points(ps->rows[r], ps->ncols, ps->rational);
    }
    // Knots and flags are shown for kind 'n' alone. For any other kind the dump ends after the
    // control points and does not touch the knot arrays.
    if (ps->kind == 'n') {
        print_info_message(" \nU knots ");
        if (ps->uknots != nullptr)
            dump_knots(ps->uknots, stored_knot_count(ps->ncols, ps->degree_u), " %f", 7, 8);
        print_info_message(" \nV knots ");
        if (ps->vknots != nullptr)
            dump_knots(ps->vknots, stored_knot_count(ps->nrows, ps->degree_v), " %f", 7, 8);
        print_info_message("\n\n  uniform in u %d\n", ps->uniform_u);
        print_info_message("  uniform in v %d\n", ps->uniform_v);
        print_info_message("  rational %d\n", ps->rational);
        print_info_message("  uclosed %d\n", ps->uclosed);
        print_info_message("  vclosed %d\n", ps->vclosed);
        print_info_message("  iges_type %d\n", ps->iges_type);
        print_info_message("  planar %d", ps->planar);
        print_info_message(" \n");
        print_info_message(" \n");
    }
    print_info_message("%s", kEndRule);
}

void print_tcylinder(const GCO_Tcyl* tcyl)
{
    if (tcyl == nullptr) return;
    print_info_message("----------- ZID TCYL OBJECT STRUCTURE -----------\n \n");
    print_info_message("   low bound %f   high bound %f\n", tcyl->low_bound, tcyl->high_bound);
    print_info_message("Directrix \n");
    // Both held curves go through print_generator_curve, so each appears as a full curve dump with
    // its own closing rule, nested between this record's heading and its own END line.
    print_generator_curve(tcyl->directrix);
    print_info_message("Generator curve \n");
    print_generator_curve(tcyl->generator);
    print_info_message("----- TCYLINDER   ---- END ---------------------------\n");
}

void print_srevolution(const GCO_Srev* srev)
{
    if (srev == nullptr) return;
    print_info_message("----------- ZID SREV OBJECT STRUCTURE -----------\n");
    print_info_message("   start angle %f   end angle %f\n", srev->start_angle, srev->end_angle);
    print_info_message("Axis \n");
    // The axis is a string record of its own, not a generator, so it goes directly to
    // print_string, which also copes with a missing axis.
    print_string(srev->axis);
    print_info_message("Generator curve \n");
    print_generator_curve(srev->generator);
    print_info_message("----- SREVOLUTION ---- END ---------------------------\n");
}

void print_rsurface(const GCO_Rsurface* rs)
{
    if (rs == nullptr) return;
    print_info_message("----------- ZID RSURFACE OBJECT STRUCTURE -----------\n");
    // The code is spelled out as which ends of the two curves are joined; a value other than 0 or
    // 1 is printed as a number and the dump carries on.
    if (rs->jdir == 0)
        print_info_message("   jdir = 0 => start of curve 1 joined to start of curve 2\n");
    else if (rs->jdir == 1)
        print_info_message("   jdir = 1 => start of curve 1 joined to end of curve 2\n");
    else
        print_info_message("   jdir = %d unknown type\n", rs->jdir);
    if (rs->pform == 0)
        print_info_message("   pform = 0 => relative parameter on each curve joined\n");
    else if (rs->pform == 1)
        print_info_message("   pform = 1 => relative distance on each curve joined\n");
    else
        print_info_message("   pform = %d unknown type\n", rs->pform);
    print_info_message("   Vstart %f  Vend %f\n\n", rs->vstart, rs->vend);
    print_info_message("Generator curve 1\n");
    // A missing generators array is turned into two null generators, which leaves both headings in
    // the output with nothing below them. When the array is present it must hold two entries.
    print_generator_curve(rs->generators != nullptr ? rs->generators[0] : nullptr);
    print_info_message(" \nGenerator curve 2\n");
    print_generator_curve(rs->generators != nullptr ? rs->generators[1] : nullptr);
    print_info_message(" \n----- RSURFACE ---- END ---------------------------\n");
}

void print_plane(const GCO_Plane* plane)
{
    if (plane == nullptr) return;
    print_info_message("----------- ZID PLANE OBJECT STRUCTURE -----------\n");
    dump_reals(plane, kPlaneScalars, "<double>\tplane->%s\t\t= %f\n");
    for (int i = 0; i < 3; ++i)
        print_info_message("<double>\tplane->org[%d]\t= %f\n", i, plane->org[i]);
    for (int i = 0; i < 3; ++i)
        print_info_message("<double>\tplane->uvec[%d]\t= %f\n", i, plane->uvec[i]);
    for (int i = 0; i < 3; ++i)
        print_info_message("<double>\tplane->vvec[%d]\t= %f\n", i, plane->vvec[i]);
    print_info_message("%s", kLongRule);
}

void print_cylinder(const GCO_Cylinder* cyl)
{
    if (cyl == nullptr) return;
    print_info_message("----------- ZID CYLINDER OBJECT STRUCTURE -------\n");
    print_info_message("   radius %f\n", cyl->radius);
    dump_axis_frame(cyl->centre_point, cyl->centre_vector, cyl->reference_axis);
    print_info_message("----- CYLINDER-------- END ---------------------------\n");
}

void print_cone(const GCO_Cone* cone)
{
    if (cone == nullptr) return;
    print_info_message("----------- ZID CONE OBJECT STRUCTURE -----------\n");
    print_info_message("   radius %f   cone angle %f\n", cone->radius, cone->cone_angle);
    dump_axis_frame(cone->centre_point, cone->centre_vector, cone->reference_axis);
    print_info_message("----- CONE ----------- END ---------------------------\n");
}

void print_sphere(const GCO_Sphere* sphere)
{
    if (sphere == nullptr) return;
    print_info_message("----------- ZID SPHERE   OBJECT STRUCTURE -------\n");
    print_info_message("   radius %f\n", sphere->radius);
    dump_axis_frame(sphere->centre_point, sphere->centre_vector, sphere->reference_axis);
    print_info_message("----- SPHERE   ------- END ---------------------------\n");
}

void print_torus(const GCO_Torus* torus)
{
    if (torus == nullptr) return;
    print_info_message("----------- ZID TORUS    OBJECT STRUCTURE -------\n");
    print_info_message("   major radius %f   minor radius %f\n", torus->major_radius,
                       torus->minor_radius);
    dump_axis_frame(torus->centre_point, torus->centre_vector, torus->reference_axis);
    print_info_message("----- TORUS    ------- END ---------------------------\n");
}

void print_vertex(const GCO_Vertex* vertex)
{
    if (vertex == nullptr) return;
    print_info_message("----------- ZID VERTEX OBJECT STRUCTURE -----------\n");
    for (int i = 0; i < 3; ++i)
        print_info_message("<int>\tvertex->org[%d]\t\t= %.9f\n", i, vertex->org[i]);
    print_info_message("<int>\tvertex->solid\t\t= %d\n", vertex->solid);
    print_info_message("<int>\tvertex->ncurves\t\t= %d\n", vertex->ncurves);
    for (int i = 0; vertex->edgelist != nullptr && i < vertex->ncurves; ++i)
        print_info_message("<int>\tvertex->edgelist[%d]\t= %d\n", i, vertex->edgelist[i]);
    print_info_message("%s", kLongRule);
}

void print_edge(const GCO_Edge* edge)
{
    if (edge == nullptr) return;
    print_info_message("----------- ZID EDGE OBJECT STRUCTURE -----------\n");
    print_info_message("<int>\tedge->curvid\t= %d\n", edge->curvid);
    print_info_message("<int>\tedge->nface\t= %d\n", edge->nface);
    print_info_message("<int>\tedge->faceid[0]\t= %d\n", edge->faceid[0]);
    // Both face and both vertex places are fixed in the record and are printed whatever nface
    // says, so a place not in use shows whatever value it holds.
    print_info_message("<int>\tedge->faceid[1]\t= %d\n", edge->faceid[1]);
    print_info_message("<int>\tedge->vertid[0]\t= %d\n", edge->vertid[0]);
    print_info_message("<int>\tedge->vertid[1]\t= %d\n", edge->vertid[1]);
    print_info_message("%s", kShortRule);
}

// Walks the loops of a face and prints the edges of each. The edge arrays are flat: edgeptr,
// direction and edgecurve hold the entries of all loops end to end, and nedges gives the length of
// each loop's share.
void print_face(const GCO_Face* face)
{
    if (face == nullptr) return;
    print_info_message("----------- ZID FACE OBJECT STRUCTURE -----------\n");
    print_info_message("face->solid  %d\n", face->solid);
    print_info_message("face->surfid %d\n", face->surfid);
    print_info_message("face->dirn   %d\n", face->dirn);
    print_info_message("face->ndom   %d\n", face->ndom);
    // Not reset between loops. With nedges of 4 and 3, the first loop takes entries 0 to 3 and the
    // second takes entries 4 to 6, while the printed edge number e starts again from 0.
    size_t k = 0; // entry index across the loops
    for (int d = 0; face->nedges != nullptr && d < face->ndom; ++d) {
        print_info_message("domain %d\n", d);
        print_info_message("   face->nedges[%d] %d\n", d, face->nedges[d]);
        // k advances in the loop header together with e, so the continue below still moves it on.
        // Advancing it at the end of the body instead would make every later entry read the wrong
        // place.
        for (int e = 0; e < face->nedges[d]; ++e, ++k) {
            print_info_message("   edge   %d\n", e);
            // Without both arrays there is no entry to show, so just the edge number is printed.
            // The edge curve is then left out too.
            if (face->edgeptr == nullptr || face->direction == nullptr) continue;
            print_info_message("     edgeptr %d, direction %d\n", face->edgeptr[k],
                               face->direction[k]);
            // An edgeptr of 0 stands for an edge without geometry. The entry may still carry an
            // edge curve, so the test for that follows regardless.
            if (face->edgeptr[k] == 0) print_info_message("   null geometry edge\n");
            if (face->edgecurve != nullptr && face->edgecurve[k] != nullptr)
                dump_edge_curve(face->edgecurve[k]);
        }
    }
    print_info_message("%s", kEndRule);
}

void print_brep(const GCO_Brep* brep)
{
    if (brep == nullptr) return;
    print_info_message("----------- ZID BREP OBJECT STRUCTURE -----------\n");
    print_info_message("<int>   brep->complet  = %d\n", brep->complet);
    print_info_message("<int>   brep->nshells  = %d\n", brep->nshells);
    // Total over all shells, needed because faceid is one flat array with the faces of the shells
    // end to end. Shells of 6 and 2 faces give 8 ids, numbered 0 to 7 in the output.
    int nfaces = 0;
    for (int s = 0; brep->nfaces != nullptr && s < brep->nshells; ++s) {
        print_info_message("<int>   brep->nfaces[%d]  = %d\n", s, brep->nfaces[s]);
        // Counts of zero or less are printed but not added, so a negative one cannot shorten the
        // list of faces belonging to the other shells.
        if (brep->nfaces[s] > 0) nfaces += brep->nfaces[s];
    }
    // When the nfaces array is missing the total stays 0, so no ids are printed even if faceid is
    // present.
    for (int f = 0; brep->faceid != nullptr && f < nfaces; ++f)
        print_info_message("<int>   brep->faceid[%3d]  = %d\n", f, brep->faceid[f]);
    print_info_message("%s", kShortRule);
}

// Takes the slot where the other record dumps take the record, because get_cgr_texture_flag works
// from the slot. The entity must be a GCO_Fsol; the cast does not check the header's type.
void print_fsol(const GCO_Data* slot)
{
    if (slot == nullptr || slot->entity == nullptr) return;
    const GCO_Fsol* fsol = static_cast<const GCO_Fsol*>(slot->entity);
    print_info_message("----------- ZID FSOL OBJECT STRUCTURE -----------\n");
    print_info_message("<int>   fsol->npts   = %d\n", fsol->npts);
    print_info_message("<int>   fsol->nfac   = %d\n", fsol->nfac);
    print_info_message("<int>   fsol->points = %s\n", allocated(fsol->points));
    print_info_message("<int>   fsol->facets = %s\n", allocated(fsol->facets));
    print_info_message("\n");
    print_info_message("         fsol type %d\n", get_cgr_texture_flag(slot));
    print_info_message("\n");
    print_info_message("%s", kShortRule);
}

void print_fsol2(const GCO_Fsol2* fsol2)
{
    if (fsol2 == nullptr) return;
    print_info_message("----------- ZID FSOL2 OBJECT STRUCTURE -----------\n");
    print_info_message("<int>   fsol2->npts   = %d\n", fsol2->npts);
    print_info_message("<int>   fsol2->nfac   = %d\n", fsol2->nfac);
    print_info_message("<Avector>   fsol2->points = %s\n", allocated(fsol2->points));
    print_info_message("<Avector>   fsol2->normals = %s\n", allocated(fsol2->normals));
    print_info_message("<Facet2>   fsol->facets = %s\n", allocated(fsol2->facets));
    print_info_message("<int>   fsol2->nfaces   = %d\n", fsol2->nfaces);
    print_info_message("<Face_facets>   fsol->ffac = %s\n", allocated(fsol2->ffac));
    print_info_message("\n");
    print_info_message("%s", kShortRule);
}

void print_espace(const GCO_Espace* es)
{
    if (es == nullptr) return;
    print_info_message("----------- ZID ESPACE OBJECT STRUCTURE -----------\n");
    print_info_message("<char *>\tespace->name\t\t= %s\n", text_or_null(es->name));
    print_info_message("<Vector>\tespace->offset\t\t= %g, %g, %g\n", es->offset.x, es->offset.y,
                       es->offset.z);
    print_info_message("<Scale>\tespace->scale\t\t= %g, %g, %g\n", es->scale.x, es->scale.y,
                       es->scale.z);
    // One line per matrix row, so the three numbers on a line are m[r][0] to m[r][2], not an axis
    // stored as a column.
    for (int r = 0; r < 3; ++r)
        print_info_message("<Mat3x3>\tespace->mapping[%d]\t= %g, %g, %g\n", r, es->mapping.m[r][0],
                           es->mapping.m[r][1], es->mapping.m[r][2]);
    print_info_message("%s", kLongRule);
}

void print_detail(const GCO_Detail* detail)
{
    if (detail == nullptr) return;
    print_info_message("----------- ZID DETAIL OBJECT STRUCTURE -----------\n");
    print_info_message("Info: num_ents %d\n", detail->num_ents);
    for (int i = 0; detail->ents != nullptr && i < detail->num_ents; ++i) {
        // Each id opens its own line, so the newline after the loop ends the last one. A detail
        // without entities shows a blank line instead.
        print_info_message("\nInfo: ");
        print_info_message("%d ", detail->ents[i]);
    }
    print_info_message("\n");
}

void print_ditto(const GCO_Ditto* ditto)
{
    if (ditto == nullptr) return;
    print_info_message("----------- ZID DITTO OBJECT STRUCTURE -----------\n");
    print_info_message("Info: Detail id %d\n", ditto->detail_id);
    print_info_message("Info: Scale %g\n", ditto->scale);
    for (int r = 0; r < 3; ++r)
        print_info_message("Info: %g, %g, %g\n", ditto->matrix.m[r][0], ditto->matrix.m[r][1],
                           ditto->matrix.m[r][2]);
    print_info_message("Info: %g, %g, %g\n", ditto->offset.x, ditto->offset.y, ditto->offset.z);
}

void print_material(const GCO_Material* rd)
{
    if (rd == nullptr) return;
    print_info_message("----------- ZID MATERIAL OBJECT STRUCTURE ------------\n");
    print_info_message("<char*>        rd->name = %s\n", text_or_null(rd->name));
    print_info_message("<char*>        rd->family = %s\n", text_or_null(rd->family));
    print_info_message("<short>        rd->type = %d\n", rd->type);
    print_info_message("<int>          rd->num_analysis_parameters = %d\n",
                       rd->num_analysis_parameters);
    // Analysis and render parameters share one layout and one printing routine; the word passed
    // first is what tells the two lists apart in the output.
    dump_material_parameters("analysis", rd->num_analysis_parameters, rd->analysis);
    print_info_message("<int>          rd->num_render_parameters = %d\n",
                       rd->num_render_parameters);
    dump_material_parameters("render", rd->num_render_parameters, rd->render);
    print_info_message("%s", kEndRule);
}

// Dumps a complete slot: ids, header, then the record through the routine registered for its type.
// Each stage needs the one before it, so the output stops at the first missing part.
void print_gco_data(const GCO_Data* slot)
{
    if (slot == nullptr) return;
    print_info_message("----------- GCO_DATA OBJECT ----------- \n");
    print_info_message(" \n<int>     he_id  %d\n \n", slot->he_id);
    print_info_message(" \n<int>     tg_id  %d\n \n", slot->tg_id);
    // Without a header the entity's type is unknown, so there is no way to choose a dump routine
    // and the record is not mentioned, even if the slot has one.
    if (slot->header == nullptr) return;
    print_entity_header(slot->header);
    const void* e = slot->entity;
    // A header without a record is stated in the output, which sets it apart from a type that has
    // no dump routine and prints nothing after the header.
    if (e == nullptr) {
        print_info_message("gco_data.entity = NULL\n");
        return;
    }
    // Types without a dump of their own here (the drafting and feature records, the design,
    // the rsurface, which only the surface dump shows) print no record.
    Gco_Dump_Routine dump = gco_dump_routine(slot->header->entity_type);
    // A null routine is an ordinary result for a type with no dump, not an error. The whole slot
    // is passed, since print_fsol needs more than the record.
    if (dump != nullptr) dump(slot);
}

namespace {

// The record of slots[id] dumped when its type is of the family; the progress file is flushed.
void print_family_record(const GCO_Data* slots, int id, unsigned family)
{
    // header_of screens the array and the index first, so slots[id] is read in the next condition
    // just when the lookup gave a header.
    const GCO_Header* hd = header_of(slots, id);
    if (hd != nullptr && slots[id].entity != nullptr &&
        (gco_entity_type_flags(hd->entity_type) & family) != 0) {
        // Uses the record lookup, not the gco_dump_routine of print_gco_data. The two can answer
        // differently for one type: an rsurface is printed along this path and omitted on the
        // other.
        Gco_Dump_Routine dump = gco_record_dump_routine(hd->entity_type);
        if (dump != nullptr) dump(&slots[id]);
    }
    flush_progress_file();
}

} // namespace

// An id whose slot holds something other than a curve prints nothing, so a caller may pass an id
// without checking its type. print_surface behaves alike for its own family.
void print_curve(const GCO_Data* slots, int id)
{
    print_family_record(slots, id, GCO_TYPE_CURVE);
}

void print_surface(const GCO_Data* slots, int id)
{
    print_family_record(slots, id, GCO_TYPE_SURFACE);
}

// ---- sketches, constraints, expressions

namespace {

// The name of a code in a table of names; "" for a code outside it (no name to print).
template <size_t N>
const char* code_name(const char* const (&names)[N], int code)
{
    // The sign is tested before the conversion, because a negative code turned into size_t would
    // become a huge number. The empty string lets the caller keep one format: an unknown code
    // prints its number with no name after it.
    return code >= 0 && static_cast<size_t>(code) < N ? names[code] : "";
}

// Indexed directly by the constraint type, so the order must follow the CONS_ codes exactly,
// starting from 0.
const char* const kConstraintNames[] = {"CONS_NONE",
                                        "CONS_FIXED",
                                        "CONS_HORIZONTAL",
                                        "CONS_VERTICAL",
                                        "CONS_PARALLEL",
                                        "CONS_PERPENDICULAR",
                                        "CONS_COLLINEAR",
                                        "CONS_EQUAL_LENGTH",
                                        "CONS_EQUAL_RADIUS",
                                        "CONS_CONSTANT_LENGTH",
                                        "CONS_CONSTANT_ANGLE",
                                        "CONS_COINCIDENT",
                                        "CONS_CONCENTRIC",
                                        "CONS_MIRROR",
                                        "CONS_POINT_ON_CURVE",
                                        "CONS_MIDPOINT",
                                        "CONS_TANGENT",
                                        "CONS_POINT_ON_STRING",
                                        "CONS_SLOPE",
                                        "CONS_UNIFORM_SCALED",
                                        "CONS_NON_UNIFORM_SCALED",
                                        "CONS_ASSOC_TRIM",
                                        "CONS_ASSOC_OFFSET"};
// Stops the build when the table and the codes differ in length, for example when a code is added
// after the last one and this assertion is moved on without a new name. It cannot notice two names
// that are swapped.
static_assert(std::size(kConstraintNames) == CONS_ASSOC_OFFSET + 1);

// Indexed by vertex_type, under the same rule of order as the constraint names.
const char* const kVertexNames[] = {"VERTEX_NONE",   "VERTEX_START_",           "VERTEX_END",
                                    "VERTEX_CENTRE", "VERTEX_SPLINE_DEF_POINT", "VERTEX_ANCHOR"};
static_assert(std::size(kVertexNames) == VERTEX_ANCHOR + 1);

// Indexed by use_help, which says whether help_point, help_parm or neither is meaningful.
const char* const kHelpNames[] = {"No help data", "Help point", "Help parameter"};
static_assert(std::size(kHelpNames) == CONSTRAINT_HELP_PARM + 1);

// Prints an id array of a sketch under the member name given as label. A null array prints
// nothing, and the caller has already printed the count, so a count without ids remains visible.
void print_id_list(const char* label, const int32_t* ids, int n)
{
    for (int i = 0; ids != nullptr && i < n; ++i)
        print_info_message("<int>    rd->%s[%d] = %d \n", label, i, ids[i]);
}

// Prints one geometry reference of a constraint; i is its position and appears in each label.
void print_constraint_geometry(const Constraint_geometry* g, int i)
{
    print_info_message("<Constraint_geometry>  rd->con_geoms[%d] ====> \n", i);
    print_info_message("----------- ZID CONSTRAINT GEOMETRY OBJECT STRUCTURE -----------\n");
    // Tested after the two heading lines, so a null entry still shows its position in the list
    // instead of vanishing from the output.
    if (g == nullptr) return;
    print_info_message("<int>    rd->con_geoms[%d]->geom_id = %d \n", i, g->geom_id);
    print_info_message("<int>    rd->con_geoms[%d]->vertex_type = %d %s\n", i, g->vertex_type,
                       code_name(kVertexNames, g->vertex_type));
    print_info_message("<int>    rd->con_geoms[%d]->vertex_index = %d\n", i, g->vertex_index);
    print_info_message("<int>    rd->con_geoms[%d]->use_help = %d %s \n", i, g->use_help,
                       code_name(kHelpNames, g->use_help));
    // The help point and parameter are printed whatever use_help says, so they carry meaning just
    // when the name printed above selects them.
    for (int k = 0; k < 3; ++k)
        print_info_message("<double> rd->con_geoms[%d]->help_point[%d] = %f\n", i, k,
                           g->help_point[k]);
    print_info_message("<double> rd->con_geoms[%d]->help_parm = %f\n", i, g->help_parm);
}

} // namespace

void print_expression(const GCO_Expression* expression)
{
    if (expression == nullptr) return;
    print_info_message("----------- ZID EXPRESSION OBJECT STRUCTURE ----------\n");
    // Type 0 is a real value, and any other type is labelled an integer. The value and both limits
    // are stored as doubles and printed as reals in either case.
    if (expression->type == 0)
        print_info_message("<int>    rd->type = %d (Real Value)\n", expression->type);
    else
        print_info_message("<int>    rd->type = %d (Integer Value)\n", expression->type);
    // A missing expression is shown as an empty pair of quotes, not as the word NULL that the
    // material and espace dumps use, so it looks the same as an empty string.
    print_info_message("<char*>  rd->expression = '%s' \n",
                       expression->expression != nullptr ? expression->expression : "");
    print_info_message("<double> rd->value = %f\n", expression->value);
    print_info_message("<double> rd->lower_limit = %f\n", expression->lower_limit);
    print_info_message("<double> rd->upper_limit = %f\n", expression->upper_limit);
}

void print_sketch(const GCO_Sketch* sketch)
{
    if (sketch == nullptr) return;
    print_info_message("----------- ZID SKETCH OBJECT STRUCTURE ----------\n");
    for (int i = 0; i < SKETCH_PLANE_VALUES; ++i)
        print_info_message("<double> rd->cpln[%d] = %f\n", i, sketch->cpln[i]);
    print_info_message("<int>    rd->no_of_prims = %d \n", sketch->no_of_prims);
    print_id_list("prim_ids", sketch->prim_ids, sketch->no_of_prims);
    print_info_message("<int>    rd->no_of_geoms = %d\n", sketch->no_of_geoms);
    print_id_list("geom_ids", sketch->geom_ids, sketch->no_of_geoms);
    print_info_message("<int>    rd->no_of_dim2s = %d\n", sketch->no_of_dim2s);
    print_id_list("dim2_ids", sketch->dim2_ids, sketch->no_of_dim2s);
    // exp_ids has no count of its own: it runs parallel to dim2_ids, one expression id per
    // dimension, so it must hold no_of_dim2s entries whenever it is not null.
    print_id_list("exp_ids", sketch->exp_ids, sketch->no_of_dim2s);
    print_info_message("<int>    rd->no_of_cons = %d\n", sketch->no_of_cons);
    print_id_list("con_ids", sketch->con_ids, sketch->no_of_cons);
}

void print_constraint(const GCO_Constraint* constraint)
{
    if (constraint == nullptr) return;
    print_info_message("----------- ZID CONSTRAINT OBJECT STRUCTURE ----------\n");
    print_info_message("<int>    rd->type = %d %s\n", constraint->type,
                       code_name(kConstraintNames, constraint->type));
    print_info_message("<int>    rd->no_of_geoms = %d\n", constraint->no_of_geoms);
    // con_geoms is an array of pointers, and its entries are passed on untested because
    // print_constraint_geometry deals with a null one itself.
    for (int i = 0; constraint->con_geoms != nullptr && i < constraint->no_of_geoms; ++i)
        print_constraint_geometry(constraint->con_geoms[i], i);
}
