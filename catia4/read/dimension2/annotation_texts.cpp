#include "catia4/read/dimension2/annotation_texts.h"

void dr_cat_dim_texts_v4(int, int, int, int, GCO_Dimension2*, GCO_Data*, int) {}
