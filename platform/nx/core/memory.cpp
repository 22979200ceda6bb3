#include "platform/nx/core/memory.h"

#include "platform/nx/nx_session.h"
#include "platform/nx/nx_uf.h"

#include <cstdlib>
#include <cstring>
#include <unordered_set>

namespace nx {
namespace {

std::unordered_set<const void*>& given()
{
    static std::unordered_set<const void*> pointers;
    return pointers;
}

} // namespace

void* allocate(std::size_t size)
{
    void* data = std::malloc(size == 0 ? 1 : size);
    if (data != nullptr) given().insert(data);
    return data;
}

char* allocate_text(const std::string& text)
{
    auto* copy = static_cast<char*>(allocate(text.size() + 1));
    if (copy != nullptr) std::memcpy(copy, text.c_str(), text.size() + 1);
    return copy;
}

bool owns(const void* data)
{
    return data != nullptr && given().count(data) != 0;
}

bool release(void* data)
{
    if (!owns(data)) return false;
    given().erase(data);
    std::free(data);
    return true;
}

} // namespace nx

std::size_t nx_allocated_count()
{
    return nx::given().size();
}

void UF_free(void* data)
{
    nx::release(data);
}

void UF_free_string_array(int count, char** strings)
{
    if (!nx::owns(strings)) return;
    for (int i = 0; i < count; ++i) nx::release(strings[i]);
    nx::release(strings);
}

int UF_EVAL_free(UF_EVAL_p_t evaluator)
{
    if (evaluator == nullptr) return NX_status_null_argument;
    return nx::release(evaluator) ? 0 : NX_status_bad_value;
}
