// The growable pointer list.
#include "core/types.h"

#include <cstdlib>

// Zeroed memory is a valid empty list: realloc accepts the null items on the first push.
PtrList* ptrlist_new()
{
    return (PtrList*)calloc(1, sizeof(PtrList));
}

void ptrlist_push(PtrList* list, void* item)
{
    if (!list || !item) return;
    void** grown = (void**)realloc(list->items, sizeof(void*) * (list->count + 1));
    // When growing fails, the old array and count stay valid and the item is not added.
    if (!grown) return;
    list->items = grown;
    list->items[list->count++] = item;
}

void ptrlist_free(PtrList* list)
{
    if (!list) return;
    free(list->items);
    free(list);
}
