/* Event registrations with their tokens, and the calls into the window's handlers: every
 * handler and completion handler is IUnknown followed by one Invoke of two arguments. */
#include <stdlib.h>
#include <string.h>

#include "standin.h"

/* Both kinds of handler share this shape: the handler itself, then the sender or first value, then
   the args. */
typedef HRESULT(STDMETHODCALLTYPE* Invoke)(void* self, void* first, void* second);

/* Reads the fourth entry of the handler's vtable, the Invoke that follows IUnknown's three slots. */
static Invoke invoke_of(void* handler) { return (Invoke)((void**)*(void**)handler)[3]; }

/* One counter serves every Events list, so tokens are unique across the process. Because the
   increment returns the new value, the first token handed out is 2. */
static INT64 next_token = 1;

static void record_handler(const char* what, const char* event) {
    Line line;
    line_begin(&line, what);
    line_str(&line, "name", event);
    line_end(&line);
}

/* Capacity grows 8, 16, 32 and so on. The AddRef keeps the handler alive until it is removed or
   cleared. Registering the same handler twice makes two entries with separate tokens, and both are
   called. */
HRESULT events_add(Events* events, const char* event, IUnknown* handler, EventRegistrationToken* token) {
    if (!handler || !token) return E_POINTER;
    if (events->count == events->capacity) {
        events->capacity = events->capacity ? events->capacity * 2 : 8;
        events->items = realloc(events->items, events->capacity * sizeof(Handler));
    }
    IUnknown_AddRef(handler);
    Handler* entry = &events->items[events->count++];
    entry->event = event;
    entry->token = InterlockedIncrement64(&next_token);
    entry->handler = handler;
    token->value = entry->token;
    record_handler("add-handler", event);
    return S_OK;
}

/* An entry is removed only when both token and event name match. The memmove keeps the remaining
   entries in registration order, which is the order events_raise calls them. The handler is
   released only after the list is consistent. */
HRESULT events_remove(Events* events, const char* event, EventRegistrationToken token) {
    for (size_t i = 0; i < events->count; ++i) {
        if (events->items[i].token == token.value && strcmp(events->items[i].event, event) == 0) {
            IUnknown* handler = events->items[i].handler;
            memmove(&events->items[i], &events->items[i + 1], (events->count - i - 1) * sizeof(Handler));
            --events->count;
            record_handler("remove-handler", event);
            IUnknown_Release(handler);
            return S_OK;
        }
    }
    return S_OK; /* an unknown token is ignored, as by the runtime */
}

void events_raise(Events* events, const char* event, void* sender, void* args) {
    /* A handler may add or remove handlers: call those registered when the event was raised. */
    size_t count = 0;
    /* One extra slot means malloc is never asked for zero bytes when the list is empty. */
    IUnknown** handlers = malloc((events->count + 1) * sizeof(IUnknown*));
    for (size_t i = 0; i < events->count; ++i) {
        if (strcmp(events->items[i].event, event) == 0) {
            handlers[count] = events->items[i].handler;
            IUnknown_AddRef(handlers[count]);
            ++count;
        }
    }
    for (size_t i = 0; i < count; ++i) {
        /* The handler's HRESULT is ignored. Each snapshot reference is released straight after its
           call. */
        invoke_of(handlers[i])(handlers[i], sender, args);
        IUnknown_Release(handlers[i]);
    }
    free(handlers);
}

BOOL events_has(const Events* events, const char* event) {
    for (size_t i = 0; i < events->count; ++i)
        if (strcmp(events->items[i].event, event) == 0) return TRUE;
    return FALSE;
}

/* Each handler's reference is released and the list is reset to empty, so it can be reused or
   cleared again safely. */
void events_clear(Events* events) {
    for (size_t i = 0; i < events->count; ++i) IUnknown_Release(events->items[i].handler);
    free(events->items);
    events->items = NULL;
    events->count = events->capacity = 0;
}

typedef HRESULT(STDMETHODCALLTYPE* Completed)(void* self, HRESULT result, void* value);

/* Completion handlers take the operation's HRESULT first, then the produced value. */
void invoke_completed(void* handler, HRESULT result, void* value) {
    ((Completed)((void**)*(void**)handler)[3])(handler, result, value);
}
