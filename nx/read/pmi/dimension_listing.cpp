// The diagnostic listing of an NX dimension's information, as the dimension reader writes it
// with the dimension-read diagnostics on.
#include "nx/read/pmi/dimension_reader.h"

#include "platform/nx/nx_uf_drafting_objects.h"
#include "runtime/messages.h"

namespace {

// Prints an NX dimension record to the debug channel section by section: print_ug_dim_info checks
// the pointer, writes the counts, then hands the same record to the helpers for texts, line sets,
// arcs and arrows. The helpers take references and rely on that check. The record is neither
// changed nor freed, so it stays with the caller. The loops over NX's arrays pair the count with a
// null test, so a count without its array lists nothing.
void print_texts(const UF_DRF_dimension_info_t& info)
{
    print_debug_message("TEXT details:-\n");
    for (int i = 0; i < info.num_text && info.text_info != nullptr; ++i) {
        const UF_DRF_dim_text_info_s& t = info.text_info[i];
        print_debug_message("Text %d font %d size %g angle %g\n", i, t.text_font, t.size, t.angle);
        print_debug_message("....origin X = %g Y = %g Z = %g\n", t.origin[0], t.origin[1],
                            t.origin[2]);
        print_debug_message("....length %g height %g distance %g\n", t.length, t.height,
                            t.distance);
        print_debug_message("....aspect ratio %g gap %g line spacing %g num_lines %d\n",
                            t.aspect_ratio, t.gap, t.line_spacing, t.num_lines);
        for (int j = 0; j < t.num_lines && t.text != nullptr; ++j) {
            const UF_DRF_dim_text_line_s& l = t.text[j];
            // A line without a string prints as empty text, since a null pointer must not reach
            // %s; its character and integer counts are still shown.
            print_debug_message("....line %d %d Chars ...%s num_ints %d\n", j, l.num_chars,
                                l.string != nullptr ? l.string : "", l.num_ints);
        }
    }
}

void print_line_set(const UF_DRF_dim_line_info_s& l)
{
    print_debug_message("Num_segments %d\n", l.num_segments);
    for (int j = 0; j < l.num_segments && l.segments != nullptr; ++j) {
        // Segments lie flat in one array of doubles, NX_ASSORT_SEGMENT_VALUES to a segment, so
        // segment j starts at j times that number; its first four values are X and Y of one end,
        // then of the other.
        const double* s = l.segments + j * NX_ASSORT_SEGMENT_VALUES;
        print_debug_message("....line %d X1 = %g Y1 = %g X2 = %g Y2 = %g\n", j, s[0], s[1], s[2],
                            s[3]);
    }
    // A set without segments ends here, so its associated objects go unlisted even when it has
    // some.
    if (l.num_segments <= 0) return;
    print_debug_message("Num_assoc_objs %d\n", l.num_assoc_objs);
    for (int j = 0; j < l.num_assoc_objs && l.assoc_objs != nullptr; ++j) {
        const UF_DRF_object_s& o = l.assoc_objs[j];
        print_debug_message("....obj %d tag %d view %d type %d modifier %d\n", j,
                            static_cast<int>(o.object_tag), static_cast<int>(o.object_view_tag),
                            o.object_assoc_type, o.object_assoc_modifier);
    }
}

void print_arcs(const UF_DRF_dimension_info_t& info)
{
    print_debug_message("ARC details:-\n");
    for (int i = 0; i < info.num_arcs && info.arc_info != nullptr; ++i) {
        const UF_DRF_dim_arc_info_s& a = info.arc_info[i];
        print_debug_message("Arc %d centre X = %g Y = %g radius %g start %g end %g\n", i,
                            a.center[0], a.center[1], a.radius, a.start_angle, a.end_angle);
    }
}

// Arrows of NX's arrowhead types (1..6) only: any other holds nothing to list.
void print_arrows(const UF_DRF_dimension_info_t& info)
{
    print_debug_message("ARROW details:-\n");
    for (int i = 0; i < info.num_arrows && info.arrow_info != nullptr; ++i) {
        const UF_DRF_dim_arrow_info_s& a = info.arrow_info[i];
        // The index counts skipped arrows too: types 1, 9 and 2 are listed as Arrow 0 and Arrow 2,
        // so the list can be shorter than the arrow count printed at the top.
        if (a.type < NX_ARROWHEAD_CLOSED || a.type > NX_ARROWHEAD_NONE) continue;
        print_debug_message("Arrow %d type %d filled %d origin X = %g Y = %g angle %g included "
                            "%g height %g width %g\n",
                            i, a.type, a.filled, a.origin[0], a.origin[1], a.angle,
                            a.included_angle, a.height, a.width);
    }
}

} // namespace

void print_ug_dim_info(const UF_DRF_dimension_info_t* info)
{
    if (info == nullptr) return;
    print_debug_message("%d Texts %d Lines %d Arcs %d Arrows \n", info->num_text, info->num_lines,
                        info->num_arcs, info->num_arrows);
    print_texts(*info);
    print_debug_message("LINE details:-\n");
    for (int i = 0; i < info->num_lines && info->line_info != nullptr; ++i)
        print_line_set(info->line_info[i]);
    print_arcs(*info);
    print_arrows(*info);
}
