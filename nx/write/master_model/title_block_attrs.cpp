// Interim: no title-block attribute is made yet.
#include "nx/write/master_model/title_block_attrs.h"

int ask_attr_max_len(const char*)
{
    return 0;
}
int is_date_attr_title(const char*)
{
    return 0;
}
std::vector<std::string> ask_equivalent_attr_titles(const char* title)
{
    return {title};
}
int read_annotation_text_ug(tag_t, std::vector<std::string>* lines)
{
    lines->clear();
    return -1;
}
std::vector<Attr_Pair> split_sequence_attr(const char*)
{
    return {};
}
int split_date_attr(const char*, const char*, std::vector<Attr_Pair>* pairs)
{
    pairs->clear();
    return -1;
}
int check_for_autoann_ent_props(tag_t, std::vector<tag_t>*, int*, Part_Attr_List*)
{
    return -1;
}
int set_equip_id_part_attrs(tag_t, const char*, const char*, Part_Attr_List*)
{
    return -1;
}
int set_part_attrs(tag_t, const Part_Attr_List&, int)
{
    return -1;
}
