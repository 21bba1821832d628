/* The objects' common half: reference counts, QueryInterface over the kind's interface levels,
 * and a stub in every slot nobody implemented, which names its interface and slot in the
 * transcript and answers E_NOTIMPL, so a test that reaches one fails saying which. */
#include <stdlib.h>
#include <string.h>

#include "standin.h"

/* Level slot counts are cumulative, so the first level whose count exceeds the slot owns it. For
   example, with counts 10 and 14, slot 12 belongs to the second level. A slot past every level is
   reported as "?". */
static void record_not_implemented(const Object* object, unsigned slot) {
    const char* name = "?";
    for (size_t i = 0; i < object->kind->count; ++i) {
        if (slot < object->kind->levels[i].slots) {
            name = object->kind->levels[i].name;
            break;
        }
    }
    Line line;
    line_begin(&line, "not-implemented");
    line_str(&line, "interface", name);
    line_int(&line, "slot", slot);
    line_end(&line);
}

/* Every slot's signature starts with the object; on x86-64 the caller cleans the stack, so a
 * stub that reads only the first argument answers any slot. */
static HRESULT not_implemented(void* self, unsigned slot) {
    record_not_implemented(self, slot);
    return E_NOTIMPL;
}

/* A stub's slot number is its three digits, so stub_205 reports slot 205. The three blocks of a
   hundred cover slots 0 to 299. */
#define STUB(a, b, c) \
    static HRESULT STDMETHODCALLTYPE stub_##a##b##c(void* self) { return not_implemented(self, a * 100 + b * 10 + c); }
#define STUB_ROW(X, a, b) \
    X(a, b, 0) X(a, b, 1) X(a, b, 2) X(a, b, 3) X(a, b, 4) X(a, b, 5) X(a, b, 6) X(a, b, 7) X(a, b, 8) X(a, b, 9)
#define STUB_BLOCK(X, a)                                                                                        \
    STUB_ROW(X, a, 0)                                                                                           \
    STUB_ROW(X, a, 1) STUB_ROW(X, a, 2) STUB_ROW(X, a, 3) STUB_ROW(X, a, 4) STUB_ROW(X, a, 5) STUB_ROW(X, a, 6) \
        STUB_ROW(X, a, 7) STUB_ROW(X, a, 8) STUB_ROW(X, a, 9)
STUB_BLOCK(STUB, 0)
STUB_BLOCK(STUB, 1)
STUB_BLOCK(STUB, 2)
#define STUB_ENTRY(a, b, c) (void*)stub_##a##b##c,
static void* const stubs[] = {STUB_BLOCK(STUB_ENTRY, 0) STUB_BLOCK(STUB_ENTRY, 1) STUB_BLOCK(STUB_ENTRY, 2)};

/* Names the kind's base interface and the requested iid, which StringFromGUID2 writes in brace
   form well within 64 characters. */
static void record_no_interface(const Object* object, REFIID iid) {
    wchar_t text[64];
    StringFromGUID2(iid, text, 64);
    Line line;
    line_begin(&line, "no-interface");
    line_str(&line, "interface", object->kind->levels[0].name);
    line_wstr(&line, "iid", text);
    line_end(&line);
}

/* IUnknown or any level's iid returns the same object pointer with an added reference. Any other
   iid leaves the out pointer NULL and is recorded. */
static HRESULT STDMETHODCALLTYPE query_interface(void* self, REFIID iid, void** out) {
    Object* object = self;
    if (!out) return E_POINTER;
    *out = NULL;
    BOOL known = IsEqualIID(iid, &IID_IUnknown);
    for (size_t i = 0; !known && i < object->kind->count; ++i) known = IsEqualIID(iid, object->kind->levels[i].iid);
    if (!known) {
        record_no_interface(object, iid);
        return E_NOINTERFACE;
    }
    object_add_ref(object);
    *out = object;
    return S_OK;
}

static ULONG STDMETHODCALLTYPE add_ref(void* self) { return object_add_ref(self); }
static ULONG STDMETHODCALLTYPE release(void* self) { return object_release(self); }

/* The table is built once per kind and cached, sized by the last level's slot count, and it aborts
   above 300 slots. Slots 0 to 2 become the shared IUnknown methods. The rest stay stubs until the
   kind's init function overwrites them. */
void** kind_vtable(Kind* kind) {
    if (kind->vtable) return kind->vtable;
    size_t slots = kind->levels[kind->count - 1].slots;
    if (slots > sizeof stubs / sizeof stubs[0]) abort(); /* more stubs needed */
    kind->vtable = malloc(slots * sizeof(void*));
    memcpy(kind->vtable, stubs, slots * sizeof(void*));
    kind->vtable[0] = (void*)query_interface;
    kind->vtable[1] = (void*)add_ref;
    kind->vtable[2] = (void*)release;
    return kind->vtable;
}

/* calloc zeroes every field the kind adds. The count starts at 1, owned by the caller. */
void* object_new(Kind* kind, size_t size) {
    Object* object = calloc(1, size);
    object->vtable = kind_vtable(kind);
    object->kind = kind;
    object->refs = 1;
    return object;
}

ULONG object_add_ref(void* self) { return (ULONG)InterlockedIncrement(&((Object*)self)->refs); }

/* destroy runs before free, so it can still read the object's fields. The count that is returned
   is taken before any destruction. */
ULONG object_release(void* self) {
    Object* object = self;
    LONG left = InterlockedDecrement(&object->refs);
    if (left == 0) {
        if (object->kind->destroy) object->kind->destroy(object);
        free(object);
    }
    return (ULONG)left;
}

/* A NULL pointer is allowed and does nothing. */
void release_if(void* unknown) {
    if (unknown) IUnknown_Release((IUnknown*)unknown);
}
