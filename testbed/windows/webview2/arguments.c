/* The arguments of the events the stand-in raises; what the window sets in them (Cancel,
 * Handled, NewWindow, Response) is read back once its handlers have returned. */
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "standin.h"

/* --- NavigationStarting --- */

static const Level navigation_levels[] = {
    LEVEL(ICoreWebView2NavigationStartingEventArgs),
    LEVEL(ICoreWebView2NavigationStartingEventArgs2),
    LEVEL(ICoreWebView2NavigationStartingEventArgs3),
};
/* The kind's destroy hook. It frees the URI copy and the request object, which are the two things
   navigation_starting_new allocates. */
static void navigation_destroy(void* object) {
    NavigationStarting* args = object;
    free(args->uri);
    release_if(args->headers);
}
/* Pairs the interface levels with the destroy hook. The method slots stay empty until
   arguments_init_kinds fills them. */
static Kind navigation_kind = {navigation_levels, sizeof navigation_levels / sizeof navigation_levels[0],
                               navigation_destroy, NULL};

/* task_string hands the caller its own copy of the stored URI. */
static HRESULT STDMETHODCALLTYPE navigation_uri(ICoreWebView2NavigationStartingEventArgs* self, LPWSTR* uri) {
    return task_string(((NavigationStarting*)self)->uri, uri);
}
static HRESULT STDMETHODCALLTYPE navigation_user(ICoreWebView2NavigationStartingEventArgs* self, BOOL* value) {
    if (!value) return E_POINTER;
    *value = ((NavigationStarting*)self)->user_initiated;
    return S_OK;
}
/* Always reports that the navigation was not redirected. */
static HRESULT STDMETHODCALLTYPE navigation_redirected(ICoreWebView2NavigationStartingEventArgs* self, BOOL* value) {
    (void)self;
    if (!value) return E_POINTER;
    *value = FALSE;
    return S_OK;
}
/* The headers belong to the GET request made at creation. The stored IUnknown is cast back to the
   request interface to reach them. */
static HRESULT STDMETHODCALLTYPE navigation_headers(ICoreWebView2NavigationStartingEventArgs* self,
                                                    ICoreWebView2HttpRequestHeaders** headers) {
    if (!headers) return E_POINTER;
    IUnknown* request = ((NavigationStarting*)self)->headers;
    return ICoreWebView2WebResourceRequest_get_Headers((ICoreWebView2WebResourceRequest*)request, headers);
}
/* Returns whatever the last put_Cancel stored, so the window can read it back after its handlers
   have returned. */
static HRESULT STDMETHODCALLTYPE navigation_get_cancel(ICoreWebView2NavigationStartingEventArgs* self, BOOL* value) {
    if (!value) return E_POINTER;
    *value = ((NavigationStarting*)self)->cancel;
    return S_OK;
}
/* No validation is done; any BOOL value is stored as given. */
static HRESULT STDMETHODCALLTYPE navigation_put_cancel(ICoreWebView2NavigationStartingEventArgs* self, BOOL value) {
    ((NavigationStarting*)self)->cancel = value;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE navigation_id(ICoreWebView2NavigationStartingEventArgs* self, UINT64* id) {
    if (!id) return E_POINTER;
    *id = ((NavigationStarting*)self)->id;
    return S_OK;
}

/* The id is kept so a later ContentLoading built with the same number reports the same navigation. */
NavigationStarting* navigation_starting_new(const wchar_t* uri, BOOL user_initiated, UINT64 id) {
    NavigationStarting* args = object_new(&navigation_kind, sizeof(NavigationStarting));
    args->uri = wide_copy(uri);
    args->user_initiated = user_initiated;
    args->id = id;
    /* The URI is passed as given to both wide_copy and request_new. */
    args->headers = request_new(uri, L"GET"); /* its headers are the navigation's */
    return args;
}

/* --- NewWindowRequested --- */

static const Level new_window_levels[] = {
    LEVEL(ICoreWebView2NewWindowRequestedEventArgs),
    LEVEL(ICoreWebView2NewWindowRequestedEventArgs2),
    LEVEL(ICoreWebView2NewWindowRequestedEventArgs3),
};
/* Frees the URI copy and drops the reference that put_NewWindow took on the view. */
static void new_window_destroy(void* object) {
    NewWindowRequested* args = object;
    free(args->uri);
    release_if(args->new_window);
}
static Kind new_window_kind = {new_window_levels, sizeof new_window_levels / sizeof new_window_levels[0],
                               new_window_destroy, NULL};

static HRESULT STDMETHODCALLTYPE new_window_uri(ICoreWebView2NewWindowRequestedEventArgs* self, LPWSTR* uri) {
    return task_string(((NewWindowRequested*)self)->uri, uri);
}
/* The new view is AddRef'd before the old one is released. If the same view is put twice, its
   count therefore never falls to zero in between. Putting NULL clears the stored view. */
static HRESULT STDMETHODCALLTYPE new_window_put(ICoreWebView2NewWindowRequestedEventArgs* self, ICoreWebView2* view) {
    NewWindowRequested* args = (NewWindowRequested*)self;
    if (view) ICoreWebView2_AddRef(view);
    release_if(args->new_window);
    args->new_window = view;
    return S_OK;
}
/* Returns an added reference that the caller must release, or NULL when no view was put. */
static HRESULT STDMETHODCALLTYPE new_window_get(ICoreWebView2NewWindowRequestedEventArgs* self, ICoreWebView2** view) {
    if (!view) return E_POINTER;
    *view = ((NewWindowRequested*)self)->new_window;
    if (*view) ICoreWebView2_AddRef(*view);
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE new_window_put_handled(ICoreWebView2NewWindowRequestedEventArgs* self, BOOL value) {
    ((NewWindowRequested*)self)->handled = value;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE new_window_get_handled(ICoreWebView2NewWindowRequestedEventArgs* self, BOOL* value) {
    if (!value) return E_POINTER;
    *value = ((NewWindowRequested*)self)->handled;
    return S_OK;
}
/* Always TRUE: every new-window request is reported as user initiated. */
static HRESULT STDMETHODCALLTYPE new_window_user(ICoreWebView2NewWindowRequestedEventArgs* self, BOOL* value) {
    (void)self;
    if (!value) return E_POINTER;
    *value = TRUE; /* a link the user clicked */
    return S_OK;
}
/* The window name is always reported as an empty string. */
static HRESULT STDMETHODCALLTYPE new_window_name(ICoreWebView2NewWindowRequestedEventArgs2* self, LPWSTR* name) {
    (void)self;
    return task_string(L"", name);
}

/* Only the URI is set here; new_window and handled start as object_new leaves them. */
NewWindowRequested* new_window_requested_new(const wchar_t* uri) {
    NewWindowRequested* args = object_new(&new_window_kind, sizeof(NewWindowRequested));
    args->uri = wide_copy(uri);
    return args;
}

/* --- ProcessFailed --- */

static const Level process_failed_levels[] = {
    LEVEL(ICoreWebView2ProcessFailedEventArgs),
    LEVEL(ICoreWebView2ProcessFailedEventArgs2),
    LEVEL(ICoreWebView2ProcessFailedEventArgs3),
};
/* This kind has no destroy hook, because ProcessFailed holds nothing allocated. */
static Kind process_failed_kind = {process_failed_levels, sizeof process_failed_levels / sizeof process_failed_levels[0],
                                   NULL, NULL};

static HRESULT STDMETHODCALLTYPE process_failed_get_kind(ICoreWebView2ProcessFailedEventArgs* self,
                                                         COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
    if (!kind) return E_POINTER;
    *kind = ((ProcessFailed*)self)->kind;
    return S_OK;
}
/* The reason is derived from the kind: RENDER_PROCESS_UNRESPONSIVE maps to UNRESPONSIVE, and every
   other kind maps to CRASHED. */
static HRESULT STDMETHODCALLTYPE process_failed_reason(ICoreWebView2ProcessFailedEventArgs2* self,
                                                       COREWEBVIEW2_PROCESS_FAILED_REASON* reason) {
    if (!reason) return E_POINTER;
    *reason = ((ProcessFailed*)self)->kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE
                  ? COREWEBVIEW2_PROCESS_FAILED_REASON_UNRESPONSIVE
                  : COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED;
    return S_OK;
}
/* An unresponsive render process reports STILL_ACTIVE, since it has not exited; every other kind
   reports exit code 1. */
static HRESULT STDMETHODCALLTYPE process_failed_exit_code(ICoreWebView2ProcessFailedEventArgs2* self, int* code) {
    if (!code) return E_POINTER;
    *code = ((ProcessFailed*)self)->kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE ? STILL_ACTIVE
                                                                                                       : 1;
    return S_OK;
}
/* The description is always empty. */
static HRESULT STDMETHODCALLTYPE process_failed_description(ICoreWebView2ProcessFailedEventArgs2* self,
                                                            LPWSTR* text) {
    (void)self;
    return task_string(L"", text);
}
/* The failing module path is always empty. */
static HRESULT STDMETHODCALLTYPE process_failed_module(ICoreWebView2ProcessFailedEventArgs3* self, LPWSTR* path) {
    (void)self;
    return task_string(L"", path);
}

ProcessFailed* process_failed_new(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    ProcessFailed* args = object_new(&process_failed_kind, sizeof(ProcessFailed));
    args->kind = kind;
    return args;
}

/* --- ContentLoading --- */

static const Level content_loading_levels[] = {
    LEVEL(ICoreWebView2ContentLoadingEventArgs),
};
static Kind content_loading_kind = {content_loading_levels,
                                    sizeof content_loading_levels / sizeof content_loading_levels[0], NULL, NULL};

/* Never reports an error page. */
static HRESULT STDMETHODCALLTYPE content_loading_error_page(ICoreWebView2ContentLoadingEventArgs* self, BOOL* value) {
    (void)self;
    if (!value) return E_POINTER;
    *value = FALSE;
    return S_OK;
}
/* Returns the id given at creation, which matches the NavigationStarting raised with that same id. */
static HRESULT STDMETHODCALLTYPE content_loading_id(ICoreWebView2ContentLoadingEventArgs* self, UINT64* id) {
    if (!id) return E_POINTER;
    *id = ((ContentLoading*)self)->navigation_id;
    return S_OK;
}

ContentLoading* content_loading_new(UINT64 navigation_id) {
    ContentLoading* args = object_new(&content_loading_kind, sizeof(ContentLoading));
    args->navigation_id = navigation_id;
    return args;
}

/* --- WebMessageReceived --- */

static const Level message_levels[] = {
    LEVEL(ICoreWebView2WebMessageReceivedEventArgs),
    LEVEL(ICoreWebView2WebMessageReceivedEventArgs2),
};
/* Frees the two wide-string copies made by message_received_new. */
static void message_destroy(void* object) {
    MessageReceived* args = object;
    free(args->source);
    free(args->text);
}
static Kind message_kind = {message_levels, sizeof message_levels / sizeof message_levels[0], message_destroy, NULL};

static HRESULT STDMETHODCALLTYPE message_source(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* source) {
    return task_string(((MessageReceived*)self)->source, source);
}
static HRESULT STDMETHODCALLTYPE message_string(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* text) {
    return task_string(((MessageReceived*)self)->text, text);
}
/* The page posted a string: its JSON form is that string quoted. */
static HRESULT STDMETHODCALLTYPE message_json(ICoreWebView2WebMessageReceivedEventArgs* self, LPWSTR* json) {
    /* Returns E_POINTER only for a null out-pointer; the stored text itself is read without a null
       check. */
    if (!json) return E_POINTER;
    const wchar_t* text = ((MessageReceived*)self)->text;
    size_t length = wcslen(text);
    wchar_t* quoted = malloc((length * 6 + 3) * sizeof(wchar_t));
    size_t at = 0;
    quoted[at++] = L'"';
    for (const wchar_t* c = text; *c; ++c) {
        /* A quote or backslash gets a backslash put in front of it. */
        if (*c == L'"' || *c == L'\\') {
            quoted[at++] = L'\\';
            quoted[at++] = *c;
        } else if (*c < 0x20) {
            at += (size_t)_snwprintf(quoted + at, 7, L"\\u%04x", (unsigned)*c);
        } else {
            quoted[at++] = *c;
        }
    }
    quoted[at++] = L'"';
    quoted[at] = L'\0';
    /* task_string copies the quoted text, so the temporary buffer can be freed right after. */
    HRESULT result = task_string(quoted, json);
    free(quoted);
    return result;
}

MessageReceived* message_received_new(const wchar_t* source, const wchar_t* text) {
    MessageReceived* args = object_new(&message_kind, sizeof(MessageReceived));
    args->source = wide_copy(source);
    args->text = wide_copy(text);
    return args;
}

/* --- WebResourceRequested and its deferral --- */

static const Level resource_levels[] = {
    LEVEL(ICoreWebView2WebResourceRequestedEventArgs),
    LEVEL(ICoreWebView2WebResourceRequestedEventArgs2),
};
/* Releases the request with its interface Release. The response goes through object_release
   because it is held as a Response. */
static void resource_destroy(void* object) {
    ResourceRequested* args = object;
    release_if(args->request);
    if (args->response) object_release(args->response);
    free(args->uri);
}
static Kind resource_kind = {resource_levels, sizeof resource_levels / sizeof resource_levels[0], resource_destroy,
                             NULL};

/* The caller receives its own reference to the request made at creation. */
static HRESULT STDMETHODCALLTYPE resource_request(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                  ICoreWebView2WebResourceRequest** request) {
    if (!request) return E_POINTER;
    *request = ((ResourceRequested*)self)->request;
    ICoreWebView2WebResourceRequest_AddRef(*request);
    return S_OK;
}
/* On the first get with no response put, an empty 200 OK response is made and kept. Later gets,
   and the recorded line, then see that same object. Each get returns an added reference. */
static HRESULT STDMETHODCALLTYPE resource_get_response(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                       ICoreWebView2WebResourceResponse** response) {
    ResourceRequested* args = (ResourceRequested*)self;
    if (!response) return E_POINTER;
    if (!args->response) args->response = response_new(NULL, 200, L"OK", L""); /* an empty one, as the runtime makes */
    object_add_ref(args->response);
    *response = (ICoreWebView2WebResourceResponse*)args->response;
    return S_OK;
}
/* AddRef comes before the old response is released, so putting the current response again keeps it
   alive. The pointer is stored as a Response, the type object_release and response_record work on. */
static HRESULT STDMETHODCALLTYPE resource_put_response(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                       ICoreWebView2WebResourceResponse* response) {
    ResourceRequested* args = (ResourceRequested*)self;
    if (response) ICoreWebView2WebResourceResponse_AddRef(response);
    if (args->response) object_release(args->response);
    args->response = (Response*)response;
    return S_OK;
}
static HRESULT STDMETHODCALLTYPE resource_context(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                  COREWEBVIEW2_WEB_RESOURCE_CONTEXT* context) {
    if (!context) return E_POINTER;
    *context = ((ResourceRequested*)self)->context;
    return S_OK;
}

/* A deferral holds a reference on its args, so they outlive the handler's return until Complete is
   called. */
typedef struct Deferral {
    Object base;
    ResourceRequested* args;
} Deferral;
static const Level deferral_levels[] = {LEVEL(ICoreWebView2Deferral)};
/* Drops the reference on the args taken in resource_deferral. */
static void deferral_destroy(void* object) { object_release(((Deferral*)object)->args); }
static Kind deferral_kind = {deferral_levels, 1, deferral_destroy, NULL};

/* The first Complete records the response line. Any later Complete returns ERROR_INVALID_STATE and
   records nothing. */
static HRESULT STDMETHODCALLTYPE deferral_complete(ICoreWebView2Deferral* self) {
    ResourceRequested* args = ((Deferral*)self)->args;
    if (args->completed) return HRESULT_FROM_WIN32(ERROR_INVALID_STATE);
    args->completed = TRUE;
    resource_requested_record(args);
    return S_OK;
}

/* Each call makes a new Deferral, takes a reference on the args and sets deferred. Several
   deferrals share one completed flag, so only the first Complete among them records. */
static HRESULT STDMETHODCALLTYPE resource_deferral(ICoreWebView2WebResourceRequestedEventArgs* self,
                                                   ICoreWebView2Deferral** deferral) {
    ResourceRequested* args = (ResourceRequested*)self;
    if (!deferral) return E_POINTER;
    Deferral* made = object_new(&deferral_kind, sizeof(Deferral));
    made->args = args;
    object_add_ref(args);
    args->deferred = TRUE;
    *deferral = (ICoreWebView2Deferral*)made;
    return S_OK;
}

/* The request is a GET for the URI. The response stays unset until a handler gets or puts one. */
ResourceRequested* resource_requested_new(const wchar_t* uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    ResourceRequested* args = object_new(&resource_kind, sizeof(ResourceRequested));
    args->uri = wide_copy(uri);
    args->request = request_new(uri, L"GET");
    args->context = context;
    return args;
}

/* Writes one "response" line with the URI, then either the response's fields or none=TRUE. After
   that it posts done with its argument, but only when done is set. */
void resource_requested_record(ResourceRequested* args) {
    Line line;
    line_begin(&line, "response");
    line_wstr(&line, "uri", args->uri);
    if (args->response) response_record(args->response, &line);
    else line_bool(&line, "none", TRUE);
    line_end(&line);
    if (args->done) queue_post(args->done, args->done_argument);
}

/* Fills each kind's vtable with the handlers in this file. It must run before any method of these
   objects is called. */
void arguments_init_kinds(void) {
    void** vtable = kind_vtable(&navigation_kind);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_Uri, navigation_uri);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_IsUserInitiated, navigation_user);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_IsRedirected, navigation_redirected);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_RequestHeaders, navigation_headers);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_Cancel, navigation_get_cancel);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, put_Cancel, navigation_put_cancel);
    SET_SLOT(vtable, ICoreWebView2NavigationStartingEventArgsVtbl, get_NavigationId, navigation_id);

    vtable = kind_vtable(&new_window_kind);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, get_Uri, new_window_uri);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, put_NewWindow, new_window_put);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, get_NewWindow, new_window_get);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, put_Handled, new_window_put_handled);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, get_Handled, new_window_get_handled);
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgsVtbl, get_IsUserInitiated, new_window_user);
    /* get_Name sits in the Args2 layout yet goes into the same table, since each later level
       extends the first level's layout. */
    SET_SLOT(vtable, ICoreWebView2NewWindowRequestedEventArgs2Vtbl, get_Name, new_window_name);

    vtable = kind_vtable(&process_failed_kind);
    SET_SLOT(vtable, ICoreWebView2ProcessFailedEventArgsVtbl, get_ProcessFailedKind, process_failed_get_kind);
    SET_SLOT(vtable, ICoreWebView2ProcessFailedEventArgs2Vtbl, get_Reason, process_failed_reason);
    SET_SLOT(vtable, ICoreWebView2ProcessFailedEventArgs2Vtbl, get_ExitCode, process_failed_exit_code);
    SET_SLOT(vtable, ICoreWebView2ProcessFailedEventArgs2Vtbl, get_ProcessDescription, process_failed_description);
    SET_SLOT(vtable, ICoreWebView2ProcessFailedEventArgs3Vtbl, get_FailureSourceModulePath, process_failed_module);

    vtable = kind_vtable(&content_loading_kind);
    SET_SLOT(vtable, ICoreWebView2ContentLoadingEventArgsVtbl, get_IsErrorPage, content_loading_error_page);
    SET_SLOT(vtable, ICoreWebView2ContentLoadingEventArgsVtbl, get_NavigationId, content_loading_id);

    vtable = kind_vtable(&message_kind);
    SET_SLOT(vtable, ICoreWebView2WebMessageReceivedEventArgsVtbl, get_Source, message_source);
    SET_SLOT(vtable, ICoreWebView2WebMessageReceivedEventArgsVtbl, get_WebMessageAsJson, message_json);
    SET_SLOT(vtable, ICoreWebView2WebMessageReceivedEventArgsVtbl, TryGetWebMessageAsString, message_string);

    vtable = kind_vtable(&resource_kind);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestedEventArgsVtbl, get_Request, resource_request);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestedEventArgsVtbl, get_Response, resource_get_response);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestedEventArgsVtbl, put_Response, resource_put_response);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestedEventArgsVtbl, GetDeferral, resource_deferral);
    SET_SLOT(vtable, ICoreWebView2WebResourceRequestedEventArgsVtbl, get_ResourceContext, resource_context);

    vtable = kind_vtable(&deferral_kind);
    SET_SLOT(vtable, ICoreWebView2DeferralVtbl, Complete, deferral_complete);
}
