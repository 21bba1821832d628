/* Web resources: the GET request the stand-in raises, the response the window makes for it
 * and their header collections. A response's content stream is read when it is recorded. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "standin.h"

#ifndef E_BOUNDS
/* Returned by iterator_current once the iterator has moved past its last header; defined here only
   when the Windows headers do not already supply it. */
#define E_BOUNDS ((HRESULT)0x8000000BL)
#endif

/* Appends a pair in list order, taking private copies made by wide_copy so the caller keeps its
   own strings. Both arrays share one capacity, which doubles from 4 (0, 4, 8, 16…), so names[i]
   always pairs with values[i]. A name already present is appended again, not merged, so a list may
   hold repeated names. */
void header_list_add(HeaderList* list, const wchar_t* name, const wchar_t* value) {
    if (list->count == list->capacity) {
        list->capacity = list->capacity ? list->capacity * 2 : 4;
        list->names = realloc(list->names, list->capacity * sizeof(wchar_t*));
        list->values = realloc(list->values, list->capacity * sizeof(wchar_t*));
    }
    list->names[list->count] = wide_copy(name);
    list->values[list->count++] = wide_copy(value);
}

/* Splits text at CR/LF and turns each line that holds a colon into one header. The name is
   everything before the first colon, untrimmed. The value drops leading blanks only, so trailing
   blanks stay. Lines with no colon are skipped, and NULL or empty text adds nothing. Example: "A:
   1\r\nbad\r\nB:2" yields ("A","1") and ("B","2"). */
void header_list_parse(HeaderList* list, const wchar_t* text) {
    while (text && *text) {
        const wchar_t* end = text + wcscspn(text, L"\r\n");
        const wchar_t* colon = wmemchr(text, L':', (size_t)(end - text));
        if (colon) {
            size_t name_length = (size_t)(colon - text);
            const wchar_t* value = colon + 1;
            while (value < end && *value == L' ') ++value;
            /* Temporary NUL-terminated copies, because header_list_add copies whole C strings;
               calloc supplies the terminator and both are freed once added. */
            wchar_t* name = calloc(name_length + 1, sizeof(wchar_t));
            wchar_t* copy = calloc((size_t)(end - value) + 1, sizeof(wchar_t));
            wmemcpy(name, text, name_length);
            wmemcpy(copy, value, (size_t)(end - value));
            header_list_add(list, name, copy);
            free(name);
            free(copy);
        }
        /* A run of CR and LF characters is skipped as one break, so blank lines between headers
           produce no entries. */
        text = end;
        while (*text == L'\r' || *text == L'\n') ++text;
    }
}

/* Frees every string and both arrays, then zeroes the list so it reads as empty with capacity 0,
   and header_list_add can grow it again from scratch. */
void header_list_free(HeaderList* list) {
    for (size_t i = 0; i < list->count; ++i) {
        free(list->names[i]);
        free(list->values[i]);
    }
    free(list->names);
    free(list->values);
    memset(list, 0, sizeof *list);
}

/* Case-insensitive lookup of the first match in list order; a NULL name matches nothing. The
   returned value still belongs to the list. */
static const wchar_t* header_find(const HeaderList* list, const wchar_t* name) {
    for (size_t i = 0; name && i < list->count; ++i)
        if (_wcsicmp(list->names[i], name) == 0) return list->values[i];
    return NULL;
}

/* --- header collections and their iterator --- */

typedef struct Headers {
    /* The collection does not own its list: the list lives inside the owning request or response. */
    Object base;
    HeaderList* list;
    /* Holds a reference on the owner so the list stays alive for as long as this collection does;
       headers_destroy drops it. */
    void* owner; /* the request or response holding the list */
} Headers;

static void headers_destroy(void* object) { object_release(((Headers*)object)->owner); }

static const Level request_headers_levels[] = {LEVEL(ICoreWebView2HttpRequestHeaders)};
static const Level response_headers_levels[] = {LEVEL(ICoreWebView2HttpResponseHeaders)};
static Kind request_headers_kind = {request_headers_levels, 1, headers_destroy, NULL};
static Kind response_headers_kind = {response_headers_levels, 1, headers_destroy, NULL};

/* The collection is a live view: SetHeader, RemoveHeader and AppendHeader edit the owner's own
   list, so every collection made for the same owner sees the same changes. */
static Headers* headers_new(Kind* kind, HeaderList* list, void* owner) {
    Headers* headers = object_new(kind, sizeof(Headers));
    headers->list = list;
    headers->owner = owner;
    object_add_ref(owner);
    return headers;
}

typedef struct Iterator {
    Object base;
    /* The iterator's own copy of the matching headers, so later edits to the collection neither
       move nor invalidate an iteration already under way. */
    HeaderList copy;
    /* Index into copy of the current header; it equals copy.count once iteration is over. */
    size_t at;
} Iterator;
static void iterator_destroy(void* object) { header_list_free(&((Iterator*)object)->copy); }
static const Level iterator_levels[] = {LEVEL(ICoreWebView2HttpHeadersCollectionIterator)};
static Kind iterator_kind = {iterator_levels, 1, iterator_destroy, NULL};

/* Both out pointers are required. Each string is handed back through task_string, and E_BOUNDS is
   returned once at has reached the end of the copy. */
static HRESULT STDMETHODCALLTYPE iterator_current(ICoreWebView2HttpHeadersCollectionIterator* self, LPWSTR* name,
                                                  LPWSTR* value) {
    Iterator* iterator = (Iterator*)self;
    if (!name || !value) return E_POINTER;
    if (iterator->at >= iterator->copy.count) return E_BOUNDS;
    task_string(iterator->copy.names[iterator->at], name);
    return task_string(iterator->copy.values[iterator->at], value);
}
static HRESULT STDMETHODCALLTYPE iterator_has(ICoreWebView2HttpHeadersCollectionIterator* self, BOOL* has) {
    if (!has) return E_POINTER;
    *has = ((Iterator*)self)->at < ((Iterator*)self)->copy.count;
    return S_OK;
}
/* Advances at most up to count, so repeated calls at the end stay put. Example with 2 headers: at
   0, next gives at 1 and TRUE, next gives at 2 and FALSE, and a further next stays at 2 and FALSE. */
static HRESULT STDMETHODCALLTYPE iterator_next(ICoreWebView2HttpHeadersCollectionIterator* self, BOOL* has) {
    Iterator* iterator = (Iterator*)self;
    if (!has) return E_POINTER;
    if (iterator->at < iterator->copy.count) ++iterator->at;
    *has = iterator->at < iterator->copy.count;
    return S_OK;
}

/* With only NULL every header is copied; otherwise only those whose name matches
   case-insensitively, in list order. Example: list "A","b","a" with only "a" gives "A","a". */
static Iterator* iterator_new(const HeaderList* list, const wchar_t* only) {
    Iterator* iterator = object_new(&iterator_kind, sizeof(Iterator));
    for (size_t i = 0; i < list->count; ++i)
        if (!only || _wcsicmp(list->names[i], only) == 0)
            header_list_add(&iterator->copy, list->names[i], list->values[i]);
    return iterator;
}

/* When the name is absent, *value is set to NULL and HRESULT_FROM_WIN32(ERROR_NOT_FOUND) is
   returned. When a name repeats, the first value wins. */
static HRESULT get_header(Headers* headers, LPCWSTR name, LPWSTR* value) {
    if (!value) return E_POINTER;
    const wchar_t* found = header_find(headers->list, name);
    if (!found) {
        *value = NULL;
        return HRESULT_FROM_WIN32(ERROR_NOT_FOUND);
    }
    return task_string(found, value);
}
static HRESULT contains(Headers* headers, LPCWSTR name, BOOL* has) {
    if (!has) return E_POINTER;
    *has = header_find(headers->list, name) != NULL;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE request_get_header(ICoreWebView2HttpRequestHeaders* self, LPCWSTR name,
                                                    LPWSTR* value) {
    return get_header((Headers*)self, name, value);
}
static HRESULT STDMETHODCALLTYPE request_get_headers(ICoreWebView2HttpRequestHeaders* self, LPCWSTR name,
                                                     ICoreWebView2HttpHeadersCollectionIterator** iterator) {
    if (!iterator) return E_POINTER;
    *iterator = (ICoreWebView2HttpHeadersCollectionIterator*)iterator_new(((Headers*)self)->list, name);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE request_contains(ICoreWebView2HttpRequestHeaders* self, LPCWSTR name, BOOL* has) {
    return contains((Headers*)self, name, has);
}
/* Replaces the value of the first case-insensitive match only, keeping that entry's spelling and
   position; later duplicates are left as they are. With no match the pair is appended. */
static HRESULT STDMETHODCALLTYPE request_set_header(ICoreWebView2HttpRequestHeaders* self, LPCWSTR name,
                                                    LPCWSTR value) {
    HeaderList* list = ((Headers*)self)->list;
    for (size_t i = 0; name && i < list->count; ++i) {
        if (_wcsicmp(list->names[i], name) == 0) {
            free(list->values[i]);
            list->values[i] = wide_copy(value);
            return S_OK;
        }
    }
    header_list_add(list, name, value);
    return S_OK;
}
/* Removes only the first match by moving the last entry into its slot, so order changes: removing
   A from A,B,C leaves C,B. A name that is not present still returns S_OK. */
static HRESULT STDMETHODCALLTYPE request_remove_header(ICoreWebView2HttpRequestHeaders* self, LPCWSTR name) {
    HeaderList* list = ((Headers*)self)->list;
    for (size_t i = 0; name && i < list->count; ++i) {
        if (_wcsicmp(list->names[i], name) == 0) {
            free(list->names[i]);
            free(list->values[i]);
            /* names must be moved using count - 1 before the next line decrements count while
               moving values. */
            list->names[i] = list->names[list->count - 1];
            list->values[i] = list->values[--list->count];
            return S_OK;
        }
    }
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE request_iterator(ICoreWebView2HttpRequestHeaders* self,
                                                  ICoreWebView2HttpHeadersCollectionIterator** iterator) {
    if (!iterator) return E_POINTER;
    *iterator = (ICoreWebView2HttpHeadersCollectionIterator*)iterator_new(((Headers*)self)->list, NULL);
    return S_OK;
}

/* Always appends, even when the name is present, so a response can carry repeated headers. NULL
   name or value is refused here, unlike the request's SetHeader. */
static HRESULT STDMETHODCALLTYPE response_append(ICoreWebView2HttpResponseHeaders* self, LPCWSTR name, LPCWSTR value) {
    if (!name || !value) return E_INVALIDARG;
    header_list_add(((Headers*)self)->list, name, value);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_contains(ICoreWebView2HttpResponseHeaders* self, LPCWSTR name, BOOL* has) {
    return contains((Headers*)self, name, has);
}
static HRESULT STDMETHODCALLTYPE response_get_header(ICoreWebView2HttpResponseHeaders* self, LPCWSTR name,
                                                     LPWSTR* value) {
    return get_header((Headers*)self, name, value);
}
static HRESULT STDMETHODCALLTYPE response_get_headers(ICoreWebView2HttpResponseHeaders* self, LPCWSTR name,
                                                      ICoreWebView2HttpHeadersCollectionIterator** iterator) {
    if (!iterator) return E_POINTER;
    *iterator = (ICoreWebView2HttpHeadersCollectionIterator*)iterator_new(((Headers*)self)->list, name);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_iterator(ICoreWebView2HttpResponseHeaders* self,
                                                   ICoreWebView2HttpHeadersCollectionIterator** iterator) {
    if (!iterator) return E_POINTER;
    *iterator = (ICoreWebView2HttpHeadersCollectionIterator*)iterator_new(((Headers*)self)->list, NULL);
    return S_OK;
}

/* --- the request --- */

typedef struct Request {
    Object base;
    /* Owned copies, freed by request_destroy. */
    wchar_t *uri, *method;
    /* The list that every request-header collection made by request_headers views and edits. */
    HeaderList headers;
} Request;
static void request_destroy(void* object) {
    Request* request = object;
    free(request->uri);
    free(request->method);
    header_list_free(&request->headers);
}
static const Level request_levels[] = {LEVEL(ICoreWebView2WebResourceRequest)};
static Kind request_kind = {request_levels, 1, request_destroy, NULL};

static HRESULT STDMETHODCALLTYPE request_uri(ICoreWebView2WebResourceRequest* self, LPWSTR* uri) {
    return task_string(((Request*)self)->uri, uri);
}
static HRESULT STDMETHODCALLTYPE request_method(ICoreWebView2WebResourceRequest* self, LPWSTR* method) {
    return task_string(((Request*)self)->method, method);
}
static HRESULT STDMETHODCALLTYPE request_content(ICoreWebView2WebResourceRequest* self, IStream** content) {
    (void)self;
    if (!content) return E_POINTER;
    *content = NULL; /* a GET has none */
    return S_OK;
}
/* Each call makes a new collection over the same embedded list. That collection holds a reference
   on the request, so the request outlives it. */
static HRESULT STDMETHODCALLTYPE request_headers(ICoreWebView2WebResourceRequest* self,
                                                 ICoreWebView2HttpRequestHeaders** headers) {
    if (!headers) return E_POINTER;
    *headers = (ICoreWebView2HttpRequestHeaders*)headers_new(&request_headers_kind, &((Request*)self)->headers, self);
    return S_OK;
}

/* A new request starts with two default headers, Accept and User-Agent, which the window may
   change through its header collection. */
void* request_new(const wchar_t* uri, const wchar_t* method) {
    Request* request = object_new(&request_kind, sizeof(Request));
    request->uri = wide_copy(uri);
    request->method = wide_copy(method);
    header_list_add(&request->headers, L"Accept", L"*/*");
    header_list_add(&request->headers, L"User-Agent", L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/130.0.2849.80");
    return request;
}

/* --- the response --- */

struct Response {
    Object base;
    /* May be NULL. When set, the response holds one reference on it. */
    IStream* content;
    int status;
    /* Never NULL after response_new, because a NULL reason becomes an empty string there. */
    wchar_t* reason;
    HeaderList headers;
};
static void response_destroy(void* object) {
    Response* response = object;
    release_if(response->content);
    free(response->reason);
    header_list_free(&response->headers);
}
static const Level response_levels[] = {LEVEL(ICoreWebView2WebResourceResponse)};
static Kind response_kind = {response_levels, 1, response_destroy, NULL};

/* Hands out the same stream with a reference added for the caller, so its read position is shared
   with response_record. */
static HRESULT STDMETHODCALLTYPE response_get_content(ICoreWebView2WebResourceResponse* self, IStream** content) {
    if (!content) return E_POINTER;
    *content = ((Response*)self)->content;
    if (*content) IStream_AddRef(*content);
    return S_OK;
}
/* The new stream is AddRef'd before the old one is released, so putting the same stream again
   cannot drop its last reference in between. */
static HRESULT STDMETHODCALLTYPE response_put_content(ICoreWebView2WebResourceResponse* self, IStream* content) {
    Response* response = (Response*)self;
    if (content) IStream_AddRef(content);
    release_if(response->content);
    response->content = content;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_headers(ICoreWebView2WebResourceResponse* self,
                                                  ICoreWebView2HttpResponseHeaders** headers) {
    if (!headers) return E_POINTER;
    *headers =
        (ICoreWebView2HttpResponseHeaders*)headers_new(&response_headers_kind, &((Response*)self)->headers, self);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_get_status(ICoreWebView2WebResourceResponse* self, int* status) {
    if (!status) return E_POINTER;
    *status = ((Response*)self)->status;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_put_status(ICoreWebView2WebResourceResponse* self, int status) {
    ((Response*)self)->status = status;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE response_get_reason(ICoreWebView2WebResourceResponse* self, LPWSTR* reason) {
    return task_string(((Response*)self)->reason, reason);
}
static HRESULT STDMETHODCALLTYPE response_put_reason(ICoreWebView2WebResourceResponse* self, LPCWSTR reason) {
    free(((Response*)self)->reason);
    ((Response*)self)->reason = wide_copy(reason);
    return S_OK;
}

/* Takes its own reference on content. The header text is parsed line by line by header_list_parse,
   so "A: 1\r\nB: 2" becomes two headers. */
Response* response_new(IStream* content, int status, const wchar_t* reason, const wchar_t* headers) {
    Response* response = object_new(&response_kind, sizeof(Response));
    response->content = content;
    if (content) IStream_AddRef(content);
    response->status = status;
    response->reason = wide_copy(reason ? reason : L"");
    header_list_parse(&response->headers, headers);
    return response;
}

/* Records status, reason, the headers joined as "Name: value" with CRLF between them, then the
   body as lowercase hex. */
void response_record(Response* response, Line* line) {
    line_int(line, "status", response->status);
    line_wstr(line, "reason", response->reason);
    /* Each header reserves its name and value plus 4 for ": " and a CRLF, and the 1 is the
       terminator. Example: one header "A","1" gives 1+1+1+4 = 7, and "A: 4" needs 5. */
    size_t size = 1;
    for (size_t i = 0; i < response->headers.count; ++i)
        size += wcslen(response->headers.names[i]) + wcslen(response->headers.values[i]) + 4;
    wchar_t* text = calloc(size, sizeof(wchar_t));
    for (size_t i = 0; i < response->headers.count; ++i) {
        if (i) wcscat(text, L"\r\n");
        wcscat(text, response->headers.names[i]);
        wcscat(text, L": ");
        wcscat(text, response->headers.values[i]);
    }
    line_wstr(line, "headers", text);
    free(text);
    /* Read from where the stream stands, as a reader of the response does. */
    if (!response->content) {
        line_str(line, "body_hex", NULL);
        return;
    }
    /* Each body byte becomes two hex digits, plus one byte for the terminator. */
    size_t capacity = 4096, used = 0;
    char* hex = malloc(capacity);
    unsigned char buffer[4096];
    ULONG got = 0;
    while (SUCCEEDED(IStream_Read(response->content, buffer, sizeof buffer, &got)) && got > 0) {
        /* Grows to twice what is needed. Example: a first read of 4096 bytes needs 0+8192+1 = 8193
           > 4096, so capacity becomes 16386. */
        if (used + got * 2 + 1 > capacity) {
            capacity = (used + got * 2 + 1) * 2;
            hex = realloc(hex, capacity);
        }
        /* snprintf with size 3 writes two digits and a NUL and returns 2, so used moves 2 per byte
           and each NUL is overwritten by the next pair. */
        for (ULONG i = 0; i < got; ++i) used += (size_t)snprintf(hex + used, 3, "%02x", buffer[i]);
    }
    /* Terminates even when nothing was read, so an empty stream records "" while a missing stream
       records NULL. */
    hex[used] = '\0';
    line_str(line, "body_hex", hex);
    free(hex);
}

/* Fills the vtable slots of all five kinds; it must run before any of these objects is handed out,
   which DllMain does at process attach. */
void resources_init_kinds(void) {
    void** vtable = kind_vtable(&request_headers_kind);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, GetHeader, request_get_header);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, GetHeaders, request_get_headers);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, Contains, request_contains);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, SetHeader, request_set_header);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, RemoveHeader, request_remove_header);
    SET_SLOT(vtable, ICoreWebView2HttpRequestHeadersVtbl, GetIterator, request_iterator);

    vtable = kind_vtable(&response_headers_kind);
    SET_SLOT(vtable, ICoreWebView2HttpResponseHeadersVtbl, AppendHeader, response_append);
    SET_SLOT(vtable, ICoreWebView2HttpResponseHeadersVtbl, Contains, response_contains);
    SET_SLOT(vtable, ICoreWebView2HttpResponseHeadersVtbl, GetHeader, response_get_header);
    SET_SLOT(vtable, ICoreWebView2HttpResponseHeadersVtbl, GetHeaders, response_get_headers);
    SET_SLOT(vtable, ICoreWebView2HttpResponseHeadersVtbl, GetIterator, response_iterator);

    vtable = kind_vtable(&iterator_kind);
    SET_SLOT(vtable, ICoreWebView2HttpHeadersCollectionIteratorVtbl, GetCurrentHeader, iterator_current);
    SET_SLOT(vtable, ICoreWebView2HttpHeadersCollectionIteratorVtbl, get_HasCurrentHeader, iterator_has);
    SET_SLOT(vtable, ICoreWebView2HttpHeadersCollectionIteratorVtbl, MoveNext, iterator_next);

    vtable = kind_vtable(&request_kind);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestVtbl, get_Uri, request_uri);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestVtbl, get_Method, request_method);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestVtbl, get_Content, request_content);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestVtbl, get_Headers, request_headers);

    vtable = kind_vtable(&response_kind);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, get_Content, response_get_content);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, put_Content, response_put_content);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, get_Headers, response_headers);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, get_StatusCode, response_get_status);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, put_StatusCode, response_put_status);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, get_ReasonPhrase, response_get_reason);
    SET_SLOT(vtable, ICoreWebView2WebResourceResponseVtbl, put_ReasonPhrase, response_put_reason);
}
