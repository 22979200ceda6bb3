#include "addin/options/addin_settings.h"
#include "addin/pmi/fonts/stroke_fonts.h"

Addin_Options addin_options;
Cadds_Options cadds_options;
int g_3dpdf_mode = PDF3D_NONE;
int g_3dpdf_publishType = PUBLISH_NOTHING;
std::string g_3dpdf_templateDir;
std::string g_3dpdf_templateFile;
std::string g_3dpdf_saveasArgs;

void reset_addin_options()
{
    addin_options.read = Addin_Read_Options{};
    addin_options.run = Addin_Run_Options{};
    addin_options.assembly = Addin_Assembly_Options{};
    addin_options.view = Addin_View_Options{};
    set_font_map_path(nullptr);
    addin_options.body = Addin_Body_Options{};
    cadds_options = Cadds_Options{};
    g_3dpdf_mode = PDF3D_NONE;
    g_3dpdf_publishType = PUBLISH_NOTHING;
    g_3dpdf_templateDir.clear();
    g_3dpdf_templateFile.clear();
    g_3dpdf_saveasArgs.clear();
}
