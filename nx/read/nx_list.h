// An NX list of the session held for one reading step: deleted when the holder goes, on every
// way out of the step.
#pragma once

#include "platform/nx/nx_uf.h"

struct Nx_List {
    uf_list_s* list = nullptr;
    Nx_List() = default;
    Nx_List(const Nx_List&) = delete;
    Nx_List& operator=(const Nx_List&) = delete;
    ~Nx_List()
    {
        if (list != nullptr) UF_MODL_delete_list(&list);
    }
};
