/*
 * Reads the display settings of one drawing view from NX, changes some of them in a local copy and
 * writes the whole record back. The read has to come first because the rewrite depends on the
 * values found, and members it does not touch go back as they were read. A read or write that
 * fails ends the call with the NX status. With debug on, the settings are printed as read, as
 * rewritten, and as NX gives them back after the write.
 */
#include "nx/write/views/view_display.h"

#include "nx/write/settings/nx_write_environment.h"
#include "nx/write/utilities/nx_write_utilities.h"
#include "platform/nx/nx_uf_drawings.h"
#include "runtime/messages.h"

namespace {

// What a drawing part's views show at the least: solid visible lines in the foreground colour.
constexpr int VISIBLE_LINE_FONT = 1;
constexpr int VISIBLE_LINE_COLOUR = 7;
constexpr int VIEW_DISPLAY_SET = 1; // the integer and flag members every rewrite sets

bool debug()
{
    return nx_write_environment.debug;
}

// The short listing, used after the rewrite, leaves out the tolerance, the smooth edge font and
// the extracted edges, and prints the visible line members earlier.
void print_view_display(const UF_DRAW_view_display_s& d, bool whole)
{
    print_info_message("<INFO> -   hidden_line = %d\n", d.hidden_line);
    print_info_message("<INFO> -   hidden_line_font = %d\n", d.hidden_line_font);
    if (!whole) {
        print_info_message("<INFO> -   visible_line_font = %d\n", d.visible_line_font);
        print_info_message("<INFO> -   visible_line_color = %d\n", d.visible_line_color);
    }
    print_info_message("<INFO> -   edge_hiding_edge = %d\n", d.edge_hiding_edge);
    print_info_message("<INFO> -   silhouettes = %d\n", d.silhouettes);
    print_info_message("<INFO> -   smooth = %d\n", d.smooth);
    if (!whole) return;
    print_info_message("<INFO> -   tolerance = %f\n", d.tolerance);
    print_info_message("<INFO> -   smooth_edge_font = %d\n", d.smooth_edge_font);
    print_info_message("<INFO> -   visible_line_font = %d\n", d.visible_line_font);
    print_info_message("<INFO> -   visible_line_color = %d\n", d.visible_line_color);
    print_info_message("<INFO> -   extracted_edges = %d\n", d.extracted_edges);
}

// Both bounds of the numbered range are kept; a code outside it becomes NX_VIEW_WIDTH_ORIGINAL.
int numbered_width_or_original(int code)
{
    return code >= NX_WIDTH_NUMBERED_MIN && code <= NX_WIDTH_NUMBERED_MAX ? code
                                                                          : NX_VIEW_WIDTH_ORIGINAL;
}

void rewrite_view_display(UF_DRAW_view_display_s* d, int mode)
{
    d->hidden_line_width = numbered_width_or_original(d->hidden_line_width);
    d->visible_line_width = numbered_width_or_original(d->visible_line_width);
    // Hidden-line mode forces its four members whatever was read. Otherwise hidden_line itself
    // stays, and only font 1 with hidden_line at 1 is turned into 0; font 2, for instance, is
    // kept.
    if (mode == NX_VIEW_DISPLAY_HIDDEN_LINE) {
        d->smooth_edge_font = 1;
        d->hidden_line = 1;
        d->edge_hiding_edge = 1;
        d->hidden_line_font = 0;
    } else if (d->hidden_line == 1 && d->hidden_line_font == 1) {
        d->hidden_line_font = 0;
    }
    // Zero counts as not set here: font 0 becomes 1 and colour 0 becomes 7, while a font of 3
    // stays 3.
    if (d->visible_line_font == 0) d->visible_line_font = VISIBLE_LINE_FONT;
    if (d->visible_line_color == 0) d->visible_line_color = VISIBLE_LINE_COLOUR;
    d->virtual_intersections = VIEW_DISPLAY_SET;
    d->auto_update = VIEW_DISPLAY_SET;
}

} // namespace

int set_view_display_ug(tag_t view, const char* view_name, int mode)
{
    const char* name = view_name == nullptr ? "" : view_name;
    UF_DRAW_view_display_t d;
    if (const int s =
            report_uf_failure("UF_DRAW_ask_view_display", UF_DRAW_ask_view_display(view, &d));
        s != 0)
        return s;
    if (debug()) {
        print_info_message("<INFO> - View Display Parms - view (tag %d) '%s'\n",
                           static_cast<int>(view), name);
        print_view_display(d, true);
    }
    rewrite_view_display(&d, mode);
    if (debug()) {
        print_info_message("<INFO> - Setting View '%s' visibility to :\n", name);
        print_view_display(d, false);
    }
    if (const int s =
            report_uf_failure("UF_DRAW_set_view_display", UF_DRAW_set_view_display(view, &d));
        s != 0)
        return s;
    print_info_message("<INFO> - View '%s' visibility set OK\n", name);
    // This second read serves the printout only. If it fails, the call still returns 0, because
    // the write has already succeeded.
    if (debug() &&
        report_uf_failure("UF_DRAW_ask_view_display", UF_DRAW_ask_view_display(view, &d)) == 0) {
        print_info_message("<INFO> - View '%s' visibility set to :\n", name);
        print_view_display(d, false);
    }
    return 0;
}
