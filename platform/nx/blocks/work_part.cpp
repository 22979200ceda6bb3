// What the dialogs ask of the work part: its file name in full.
#include "platform/nx/cpp/method_frame.h"
#include "platform/nx/nx_uf.h"

#include <string>

NXOpen::NXString NXOpen::Part::FullPath()
{
    nx::Call c("NXOpen::Part::FullPath");
    c.in_tag("part", Tag());
    frame::enter(c);
    std::string name(MAX_FSPEC_BUFSIZE, '\0');
    frame::check(c, UF_PART_ask_part_name(Tag(), name.data()));
    name.resize(name.find('\0'));
    c.out_text("path", name.c_str());
    return NXString(name);
}
