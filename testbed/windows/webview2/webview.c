/* The web view: navigation (NavigationStarting, then ContentLoading for each new document),
 * injected scripts, resource filters, messages both ways, event registrations and the failures
 * of its processes. It renders nothing: the events a page would cause are raised by the
 * script. Like the runtime it answers RPC_E_WRONG_THREAD to calls from any thread but the UI
 * thread, and finishes a script's add later than a navigation asked meanwhile, so a document
 * created before the add completed runs without it. */
#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

#include "standin.h"

/* Implements the web view that a controller owns, and almost every call first passes usable, which
   checks the thread and whether the controller is closed, before writing a transcript line.
   Navigate and Reload only queue a PendingNavigation; the queued task runs web_view_navigation,
   which raises NavigationStarting and, when it is not cancelled, replaces source, records the
   document and raises ContentLoading. Script adds sit in scripts[] as not ready until their timer
   runs complete_add, and record_document lists only scripts that are ready and not removed.
   Filters added here decide in web_view_request whether WebResourceRequested is raised. The
   exported entry points raise events on the handlers kept in events, then record what the handlers
   left in the arguments. */
#define CLOSED HRESULT_FROM_WIN32(ERROR_INVALID_STATE)
/* A slow runtime's add: its timer fires only once the posted work (a navigation) is done. */
#define ADD_SCRIPT_MS 100
/* The result complete_add reports in MODE_ADD_SCRIPT_FAILS; a script whose add fails never becomes
   ready. */
#define ADD_SCRIPT_FAILED E_FAIL

/* Counts documents across every web view in the process for documents_created, and is never reset. */
static unsigned documents;

/* The levels go in order up to ICoreWebView2_28, so the event slots set through
   ICoreWebView2_28Vtbl fall inside this kind's vtable. */
static const Level web_view_levels[] = {
    LEVEL(ICoreWebView2),    LEVEL(ICoreWebView2_2),  LEVEL(ICoreWebView2_3),  LEVEL(ICoreWebView2_4),
    LEVEL(ICoreWebView2_5),  LEVEL(ICoreWebView2_6),  LEVEL(ICoreWebView2_7),  LEVEL(ICoreWebView2_8),
    LEVEL(ICoreWebView2_9),  LEVEL(ICoreWebView2_10), LEVEL(ICoreWebView2_11), LEVEL(ICoreWebView2_12),
    LEVEL(ICoreWebView2_13), LEVEL(ICoreWebView2_14), LEVEL(ICoreWebView2_15), LEVEL(ICoreWebView2_16),
    LEVEL(ICoreWebView2_17), LEVEL(ICoreWebView2_18), LEVEL(ICoreWebView2_19), LEVEL(ICoreWebView2_20),
    LEVEL(ICoreWebView2_21), LEVEL(ICoreWebView2_22), LEVEL(ICoreWebView2_23), LEVEL(ICoreWebView2_24),
    LEVEL(ICoreWebView2_25), LEVEL(ICoreWebView2_26), LEVEL(ICoreWebView2_27), LEVEL(ICoreWebView2_28),
};

/* Drops what the web view holds: registered handlers, filter patterns, the script table, source,
   the settings object and the environment reference taken in web_view_new. The controller is not
   released, since the web view never counted it. */
static void web_view_destroy(void* object) {
    WebView* web_view = object;
    events_clear(&web_view->events);
    for (size_t i = 0; i < web_view->filter_count; ++i) free(web_view->filters[i].pattern);
    free(web_view->filters);
    free(web_view->scripts);
    free(web_view->source);
    release_if(web_view->settings);
    if (web_view->environment) object_release(web_view->environment);
}

static Kind web_view_kind = {web_view_levels, sizeof web_view_levels / sizeof web_view_levels[0], web_view_destroy,
                             NULL};

/* Valid because base, and with it the vtable pointer, sits first in WebView. */
static WebView* of(void* self) { return self; }

/* The runtime's own checks before a call does anything. */
static HRESULT usable(WebView* web_view, const char* method) {
    /* The thread check comes before the closed check, so a wrong-thread call is recorded even on a
       closed web view; only this failure writes a line. */
    if (!on_ui_thread()) {
        Line line;
        line_begin(&line, "wrong-thread");
        line_str(&line, "method", method);
        line_end(&line);
        return RPC_E_WRONG_THREAD;
    }
    /* A web view without a controller is never reported closed here. */
    if (web_view->controller && web_view->controller->closed) return CLOSED;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_settings(ICoreWebView2* self, ICoreWebView2Settings** settings) {
    if (!settings) return E_POINTER;
    /* The caller gets a reference of its own, and the web view keeps its own reference. */
    object_add_ref(of(self)->settings);
    *settings = of(self)->settings;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_source(ICoreWebView2* self, LPWSTR* uri) {
    /* Until a navigation has been accepted, source is NULL and the answer is about:blank. */
    return task_string(of(self)->source ? of(self)->source : L"about:blank", uri);
}

/* Carries a navigation to the queued task, holding a web view reference and a private copy of the
   address; start_navigation drops both. */
typedef struct PendingNavigation {
    WebView* web_view;
    wchar_t* uri;
} PendingNavigation;

static void start_navigation(void* argument) {
    PendingNavigation* pending = argument;
    /* Navigations run from the queue are always recorded as not user-initiated. */
    web_view_navigation(pending->web_view, pending->uri, FALSE);
    object_release(pending->web_view);
    free(pending->uri);
    free(pending);
}

/* The runtime raises NavigationStarting for its own navigations too, later. */
static void post_navigation(WebView* web_view, const wchar_t* uri) {
    PendingNavigation* pending = malloc(sizeof *pending);
    pending->web_view = web_view;
    /* The reference keeps the web view alive until the task runs, even if the window releases it
       first. */
    object_add_ref(pending->web_view);
    /* Copied because Reload passes source itself, which web_view_navigation frees before copying
       the address into it. */
    pending->uri = wide_copy(uri);
    queue_post(start_navigation, pending);
}

static HRESULT STDMETHODCALLTYPE navigate(ICoreWebView2* self, LPCWSTR uri) {
    HRESULT state = usable(of(self), "Navigate");
    if (FAILED(state)) return state;
    /* The address is checked only after usable, so a wrong-thread or closed call reports that
       failure first. */
    if (!uri) return E_INVALIDARG;
    Line line;
    line_begin(&line, "navigate");
    line_wstr(&line, "uri", uri);
    line_end(&line);
    post_navigation(of(self), uri);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE reload(ICoreWebView2* self) {
    HRESULT state = usable(of(self), "Reload");
    if (FAILED(state)) return state;
    Line line;
    line_begin(&line, "reload");
    line_wstr(&line, "uri", of(self)->source);
    line_end(&line);
    /* With no source yet, the reload is recorded with a null uri and nothing is queued. */
    if (of(self)->source) post_navigation(of(self), of(self)->source);
    return S_OK;
}

/* Only recorded: no navigation, document or event follows, and source keeps its old value. */
static HRESULT STDMETHODCALLTYPE navigate_to_string(ICoreWebView2* self, LPCWSTR html) {
    HRESULT state = usable(of(self), "NavigateToString");
    if (FAILED(state)) return state;
    Line line;
    line_begin(&line, "navigate-to-string");
    line_wstr(&line, "html", html);
    line_end(&line);
    return S_OK;
}

/* An ExecuteScript completion, queued so the handler runs after ExecuteScript has returned. */
typedef struct PendingScript {
    void* handler;
    HRESULT result;
    wchar_t* value;
} PendingScript;

static void complete_script(void* argument) {
    PendingScript* pending = argument;
    invoke_completed(pending->handler, pending->result, pending->value);
    /* Drops the reference post_completed took. */
    IUnknown_Release((IUnknown*)pending->handler);
    free(pending->value);
    free(pending);
}

static void post_completed(void* handler, HRESULT result, const wchar_t* value) {
    /* A NULL handler means no answer is wanted, so nothing is queued. */
    if (!handler) return;
    PendingScript* pending = malloc(sizeof *pending);
    pending->handler = handler;
    IUnknown_AddRef((IUnknown*)handler);
    pending->result = result;
    pending->value = wide_copy(value);
    queue_post(complete_script, pending);
}

/* A script add waiting for its timer, holding a web view reference, the script's id and the
   handler, which is referenced when given. */
typedef struct PendingAdd {
    WebView* web_view;
    unsigned id;
    void* handler;
} PendingAdd;

static void complete_add(void* argument) {
    PendingAdd* pending = argument;
    WebView* web_view = pending->web_view;
    /* The mode is read when the timer fires, not when the add was asked. */
    const HRESULT result = standin_mode() == MODE_ADD_SCRIPT_FAILS ? ADD_SCRIPT_FAILED : S_OK;
    for (size_t i = 0; i < web_view->script_count; ++i)
        if (web_view->scripts[i].id == pending->id) web_view->scripts[i].ready = SUCCEEDED(result);
    Line line;
    line_begin(&line, "add-script-completed");
    line_int(&line, "id", pending->id);
    /* The cast through unsigned long writes a failure code such as E_FAIL as its unsigned 32-bit
       value rather than as a negative number. */
    line_int(&line, "result", (long long)(unsigned long)result);
    line_end(&line);
    wchar_t text[32];
    /* The id goes back as decimal text, for example 3 becomes "3", the same form remove_script
       parses; 32 characters hold any unsigned value. */
    _snwprintf(text, 32, L"%u", pending->id);
    if (pending->handler) {
        /* On failure the handler gets NULL instead of an id. */
        invoke_completed(pending->handler, result, SUCCEEDED(result) ? text : NULL);
        IUnknown_Release((IUnknown*)pending->handler);
    }
    object_release(web_view);
    free(pending);
}

static HRESULT STDMETHODCALLTYPE add_script(ICoreWebView2* self, LPCWSTR script,
                                            ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) {
    WebView* web_view = of(self);
    HRESULT state = usable(web_view, "AddScriptToExecuteOnDocumentCreated");
    if (FAILED(state)) return state;
    if (!script) return E_INVALIDARG;
    /* Ids start at 1 and are never reused, so 0 never names a script; remove_script turns a NULL
       or unparsable id into 0, which matches nothing. */
    unsigned id = ++web_view->next_script_id;
    if (web_view->script_count == web_view->script_capacity) {
        /* Capacity grows 4, 8, 16 and so on. Entries are never taken out: removal only sets a
           flag. */
        web_view->script_capacity = web_view->script_capacity ? web_view->script_capacity * 2 : 4;
        web_view->scripts = realloc(web_view->scripts, web_view->script_capacity * sizeof *web_view->scripts);
    }
    web_view->scripts[web_view->script_count].id = id;
    web_view->scripts[web_view->script_count].ready = FALSE;
    web_view->scripts[web_view->script_count++].removed = FALSE;
    Line line;
    line_begin(&line, "add-script");
    line_int(&line, "id", id);
    line_wstr(&line, "script", script);
    line_end(&line);
    PendingAdd* pending = malloc(sizeof *pending);
    pending->web_view = web_view;
    object_add_ref(web_view);
    pending->id = id;
    pending->handler = handler;
    if (handler) IUnknown_AddRef((IUnknown*)handler);
    /* The entry is already listed but stays not ready until complete_add runs; a document created
       in between does not run it. */
    queue_after(ADD_SCRIPT_MS, complete_add, pending);
    return S_OK;
}

/* Skips usable, so it works from any thread and after closing, and answers S_OK even for an
   unknown id. */
static HRESULT STDMETHODCALLTYPE remove_script(ICoreWebView2* self, LPCWSTR id) {
    WebView* web_view = of(self);
    const unsigned number = id ? (unsigned)wcstoul(id, NULL, 10) : 0;
    for (size_t i = 0; i < web_view->script_count; ++i)
        if (web_view->scripts[i].id == number) web_view->scripts[i].removed = TRUE;
    Line line;
    line_begin(&line, "remove-script");
    line_wstr(&line, "id", id);
    line_end(&line);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE execute_script(ICoreWebView2* self, LPCWSTR script,
                                                ICoreWebView2ExecuteScriptCompletedHandler* handler) {
    HRESULT state = usable(of(self), "ExecuteScript");
    if (FAILED(state)) return state;
    Line line;
    line_begin(&line, "execute-script");
    line_wstr(&line, "script", script);
    line_end(&line);
    post_completed(handler, S_OK, L"null"); /* no page runs here */
    return S_OK;
}

/* Shared by both message calls: method names the call in a wrong-thread line, and kind tells json
   from string in the transcript. posts counts accepted messages, and the text's content is not
   examined. */
static HRESULT post(WebView* web_view, const char* method, const char* kind, LPCWSTR text) {
    HRESULT state = usable(web_view, method);
    if (FAILED(state)) return state;
    if (!text) return E_INVALIDARG;
    ++web_view->posts;
    Line line;
    line_begin(&line, "post");
    line_str(&line, "kind", kind);
    line_wstr(&line, "text", text);
    line_end(&line);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE post_json(ICoreWebView2* self, LPCWSTR json) {
    return post(of(self), "PostWebMessageAsJson", "json", json);
}

static HRESULT STDMETHODCALLTYPE post_string(ICoreWebView2* self, LPCWSTR text) {
    return post(of(self), "PostWebMessageAsString", "string", text);
}

static HRESULT STDMETHODCALLTYPE add_filter(ICoreWebView2* self, LPCWSTR pattern,
                                            COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    WebView* web_view = of(self);
    HRESULT state = usable(web_view, "AddWebResourceRequestedFilter");
    if (FAILED(state)) return state;
    if (!pattern) return E_INVALIDARG;
    if (web_view->filter_count == web_view->filter_capacity) {
        /* Grows 4, 8, 16 and so on; the pattern is copied because the caller's string is not kept. */
        web_view->filter_capacity = web_view->filter_capacity ? web_view->filter_capacity * 2 : 4;
        web_view->filters = realloc(web_view->filters, web_view->filter_capacity * sizeof *web_view->filters);
    }
    web_view->filters[web_view->filter_count].pattern = wide_copy(pattern);
    web_view->filters[web_view->filter_count++].context = context;
    Line line;
    line_begin(&line, "add-filter");
    line_wstr(&line, "uri", pattern);
    line_int(&line, "context", context);
    line_end(&line);
    return S_OK;
}

/* Matching is exact on both pattern and context, not by wildcard. The match is removed by moving
   the last entry into its place, so filter order changes. There is no usable check and nothing is
   recorded; no match or a NULL pattern gives E_INVALIDARG. */
static HRESULT STDMETHODCALLTYPE remove_filter(ICoreWebView2* self, LPCWSTR pattern,
                                               COREWEBVIEW2_WEB_RESOURCE_CONTEXT context) {
    WebView* web_view = of(self);
    for (size_t i = 0; pattern && i < web_view->filter_count; ++i) {
        if (wcscmp(web_view->filters[i].pattern, pattern) == 0 && web_view->filters[i].context == context) {
            free(web_view->filters[i].pattern);
            web_view->filters[i] = web_view->filters[--web_view->filter_count];
            return S_OK;
        }
    }
    return E_INVALIDARG;
}

/* The browser process id answered is this process's own id. */
static HRESULT STDMETHODCALLTYPE get_process_id(ICoreWebView2* self, UINT32* pid) {
    (void)self;
    if (!pid) return E_POINTER;
    *pid = GetCurrentProcessId();
    return S_OK;
}

/* Shared by get_CanGoBack, get_CanGoForward and get_ContainsFullScreenElement, which therefore
   always read FALSE. */
static HRESULT STDMETHODCALLTYPE get_false(ICoreWebView2* self, BOOL* value) {
    (void)self;
    if (!value) return E_POINTER;
    *value = FALSE;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_title(ICoreWebView2* self, LPWSTR* title) {
    (void)self;
    return task_string(L"", title);
}

/* Hands out a new reference to the environment taken in web_view_new. */
static HRESULT STDMETHODCALLTYPE get_environment(ICoreWebView2_2* self, ICoreWebView2Environment** environment) {
    if (!environment) return E_POINTER;
    object_add_ref(of(self)->environment);
    *environment = (ICoreWebView2Environment*)of(self)->environment;
    return S_OK;
}

/* One macro serves every handler type, because the functions take void* and IUnknown*; the event's
   name is the key its handlers are stored under. Adding checks usable, while removing does not, so
   removal still works after closing or from another thread. */
#define WEB_VIEW_EVENT(name)                                                                                    \
    static HRESULT STDMETHODCALLTYPE add_##name(void* self, IUnknown* handler, EventRegistrationToken* token) { \
        HRESULT state = usable(of(self), "add_" #name);                                                         \
        return FAILED(state) ? state : events_add(&of(self)->events, #name, handler, token);                    \
    }                                                                                                           \
    static HRESULT STDMETHODCALLTYPE remove_##name(void* self, EventRegistrationToken token) {                  \
        return events_remove(&of(self)->events, #name, token);                                                  \
    }
/* Every event listed gets a registration pair. In this file only NavigationStarting,
   ContentLoading, ProcessFailed, WebMessageReceived, NewWindowRequested and WebResourceRequested
   are raised. */
#define WEB_VIEW_EVENTS(X)                                                                                          \
    X(NavigationStarting)                                                                                           \
    X(ContentLoading) X(SourceChanged) X(HistoryChanged) X(NavigationCompleted) X(FrameNavigationStarting)          \
        X(FrameNavigationCompleted) X(ScriptDialogOpening) X(PermissionRequested) X(ProcessFailed)                  \
            X(WebMessageReceived) X(NewWindowRequested) X(DocumentTitleChanged) X(ContainsFullScreenElementChanged) \
                X(WebResourceRequested) X(WindowCloseRequested) X(WebResourceResponseReceived) X(DOMContentLoaded)  \
                    X(FrameCreated) X(DownloadStarting) X(ClientCertificateRequested) X(IsMutedChanged)             \
                        X(IsDocumentPlayingAudioChanged) X(IsDefaultDownloadDialogOpenChanged)                      \
                            X(BasicAuthenticationRequested) X(ContextMenuRequested) X(StatusBarTextChanged)         \
                                X(ServerCertificateErrorDetected) X(FaviconChanged) X(LaunchingExternalUriScheme)   \
                                    X(NotificationReceived) X(SaveAsUIShowing) X(SaveFileSecurityCheckStarting)     \
                                        X(ScreenCaptureStarting)
WEB_VIEW_EVENTS(WEB_VIEW_EVENT)
#define SET_WEB_VIEW_EVENT(name)                                              \
    vtable[SLOT_INDEX(ICoreWebView2_28Vtbl, add_##name)] = (void*)add_##name; \
    vtable[SLOT_INDEX(ICoreWebView2_28Vtbl, remove_##name)] = (void*)remove_##name;

void web_view_init_kind(void) {
    /* Any slot not set below keeps the stub that names itself. */
    void** vtable = kind_vtable(&web_view_kind);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_Settings, get_settings);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_Source, get_source);
    SET_SLOT(vtable, ICoreWebView2Vtbl, Navigate, navigate);
    SET_SLOT(vtable, ICoreWebView2Vtbl, Reload, reload);
    SET_SLOT(vtable, ICoreWebView2Vtbl, NavigateToString, navigate_to_string);
    SET_SLOT(vtable, ICoreWebView2Vtbl, AddScriptToExecuteOnDocumentCreated, add_script);
    SET_SLOT(vtable, ICoreWebView2Vtbl, RemoveScriptToExecuteOnDocumentCreated, remove_script);
    SET_SLOT(vtable, ICoreWebView2Vtbl, ExecuteScript, execute_script);
    SET_SLOT(vtable, ICoreWebView2Vtbl, PostWebMessageAsJson, post_json);
    SET_SLOT(vtable, ICoreWebView2Vtbl, PostWebMessageAsString, post_string);
    SET_SLOT(vtable, ICoreWebView2Vtbl, AddWebResourceRequestedFilter, add_filter);
    SET_SLOT(vtable, ICoreWebView2Vtbl, RemoveWebResourceRequestedFilter, remove_filter);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_BrowserProcessId, get_process_id);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_CanGoBack, get_false);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_CanGoForward, get_false);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_ContainsFullScreenElement, get_false);
    SET_SLOT(vtable, ICoreWebView2Vtbl, get_DocumentTitle, get_title);
    SET_SLOT(vtable, ICoreWebView2_2Vtbl, get_Environment, get_environment);
    /* Set by index through the ICoreWebView2_28 layout, so each pair lands in the slot of the
       level that declares it. */
    WEB_VIEW_EVENTS(SET_WEB_VIEW_EVENT)
}

WebView* web_view_new(Environment* environment, Controller* controller) {
    WebView* web_view = object_new(&web_view_kind, sizeof(WebView));
    /* The reference taken here is released in web_view_destroy; the controller pointer is not
       counted. */
    web_view->environment = environment;
    object_add_ref(environment);
    web_view->controller = controller;
    /* The one reference from settings_new belongs to the web view, and web_view_destroy releases
       it through release_if. */
    web_view->settings = settings_new();
    return web_view;
}

/* A new document: it runs the scripts whose add had completed when it was created. */
static void record_document(WebView* web_view) {
    ++documents;
    /* Ids of ready, unremoved scripts joined by commas: with scripts 1 and 3 ready and 2 still
       pending the result is "1,3", and with none it is the empty string. */
    char ids[256] = "";
    size_t used = 0;
    for (size_t i = 0; i < web_view->script_count; ++i) {
        if (!web_view->scripts[i].ready || web_view->scripts[i].removed) continue;
        int n = snprintf(ids + used, sizeof ids - used, "%s%u", used ? "," : "", web_view->scripts[i].id);
        /* used advances only when the whole number fitted in what was left of the 256 bytes. */
        if (n > 0 && (size_t)n < sizeof ids - used) used += (size_t)n;
    }
    Line line;
    line_begin(&line, "document-created");
    line_wstr(&line, "uri", web_view->source);
    line_str(&line, "scripts", ids);
    line_end(&line);
}

void web_view_navigation(WebView* web_view, const wchar_t* uri, BOOL user_initiated) {
    /* Navigation ids count up from 1 per web view; the same id goes to ContentLoading, which ties
       both events to one navigation. */
    NavigationStarting* args = navigation_starting_new(uri, user_initiated, ++web_view->next_navigation_id);
    /* The handlers run before the line is written, so cancel holds what they set. */
    events_raise(&web_view->events, "NavigationStarting", web_view, args);
    Line line;
    line_begin(&line, "navigation-starting");
    line_wstr(&line, "uri", uri);
    line_bool(&line, "user_initiated", user_initiated);
    line_bool(&line, "cancel", args->cancel);
    line_end(&line);
    if (!args->cancel) {
        /* source is replaced before the document is recorded and before ContentLoading, so the
           line and those handlers see the new address. */
        free(web_view->source);
        web_view->source = wide_copy(uri);
        record_document(web_view);
        /* The new document starts loading: ContentLoading, before any of its scripts run. */
        ContentLoading* loading = content_loading_new(args->id);
        events_raise(&web_view->events, "ContentLoading", web_view, loading);
        object_release(loading);
    }
    object_release(args);
}

unsigned documents_created(void) { return documents; }

/* The failures a script can raise, by the names it and the transcript use. */
static const struct {
    const wchar_t* name;
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
} failure_kinds[] = {
    {L"browser-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED},
    {L"render-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED},
    {L"render-unresponsive", COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE},
    {L"frame-render-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_FRAME_RENDER_PROCESS_EXITED},
    {L"gpu-exited", COREWEBVIEW2_PROCESS_FAILED_KIND_GPU_PROCESS_EXITED},
};
#define FAILURE_KINDS (sizeof failure_kinds / sizeof failure_kinds[0])

/* The match is exact and case-sensitive; when it returns FALSE, kind is left untouched. */
BOOL process_failure_named(const wchar_t* name, COREWEBVIEW2_PROCESS_FAILED_KIND* kind) {
    for (size_t i = 0; i < FAILURE_KINDS; ++i) {
        if (wcscmp(failure_kinds[i].name, name) == 0) {
            *kind = failure_kinds[i].kind;
            return TRUE;
        }
    }
    return FALSE;
}

/* Any kind not in the table is written as "other". */
static const wchar_t* kind_name(COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    for (size_t i = 0; i < FAILURE_KINDS; ++i)
        if (failure_kinds[i].kind == kind) return failure_kinds[i].name;
    return L"other";
}

void web_view_process_failed(WebView* web_view, COREWEBVIEW2_PROCESS_FAILED_KIND kind) {
    Controller* controller = web_view->controller;
    /* Held across the handlers, so one that drops the last outside reference cannot free the web
       view before the clearing below. */
    object_add_ref(web_view);
    const BOOL browser = kind == COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED;
    if (browser) {
        /* Closed before the window hears of it: nothing it asks of this web view works again. */
        if (controller) controller->closed = TRUE;
        /* Set before the handlers run, so anything they try to make from this environment already
           sees the browser gone. */
        web_view->environment->browser_exited = TRUE;
    }
    Line line;
    line_begin(&line, "process-failed");
    line_wstr(&line, "kind", kind_name(kind));
    line_end(&line);
    if (kind == COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED) {
        /* A new render process shows the engine's error page until the window reloads. */
        line_begin(&line, "error-page");
        line_wstr(&line, "uri", web_view->source);
        line_end(&line);
    }
    ProcessFailed* args = process_failed_new(kind);
    events_raise(&web_view->events, "ProcessFailed", web_view, args);
    object_release(args);
    if (browser) {
        /* The handlers have heard of the exit by now; clearing both the controller's and the web
           view's registrations stops any later event from reaching the window through them. */
        if (controller) events_clear(&controller->events);
        events_clear(&web_view->events);
    }
    object_release(web_view);
}

void web_view_new_window(WebView* web_view, const wchar_t* uri) {
    /* Handlers may set handled and new_window; both are recorded after they return. */
    NewWindowRequested* args = new_window_requested_new(uri);
    events_raise(&web_view->events, "NewWindowRequested", web_view, args);
    Line line;
    line_begin(&line, "new-window");
    line_wstr(&line, "uri", uri);
    line_bool(&line, "handled", args->handled);
    line_bool(&line, "new_window", args->new_window != NULL);
    line_end(&line);
    object_release(args);
}

void web_view_message(WebView* web_view, const wchar_t* source, const wchar_t* text) {
    Line line;
    /* The line is written before the handlers run, so any lines a handler causes come after it. */
    line_begin(&line, "message");
    line_wstr(&line, "source", source);
    line_wstr(&line, "text", text);
    line_end(&line);
    MessageReceived* args = message_received_new(source, text);
    events_raise(&web_view->events, "WebMessageReceived", web_view, args);
    object_release(args);
}

/* The runtime's filter patterns: '*' stands for any run of characters, the rest is literal. */
static BOOL matches(const wchar_t* pattern, const wchar_t* text) {
    if (*pattern == L'\0') return *text == L'\0';
    if (*pattern == L'*') return matches(pattern + 1, text) || (*text && matches(pattern, text + 1));
    return *text == *pattern && matches(pattern + 1, text + 1);
}

/* What would load the address: the page itself, its script, its style sheet, an image. */
static COREWEBVIEW2_WEB_RESOURCE_CONTEXT context_of(const wchar_t* uri) {
    /* Judged by the last dot after the last slash: "a/b.css" gives STYLESHEET, while "a.b/c",
       whose dot comes before the slash, and an address with no dot both give DOCUMENT. ".PNG"
       gives OTHER, since case counts. */
    const wchar_t* dot = wcsrchr(uri, L'.');
    const wchar_t* slash = wcsrchr(uri, L'/');
    if (!dot || (slash && dot < slash)) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
    if (wcscmp(dot, L".html") == 0) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_DOCUMENT;
    if (wcscmp(dot, L".js") == 0) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_SCRIPT;
    if (wcscmp(dot, L".css") == 0) return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_STYLESHEET;
    if (wcscmp(dot, L".svg") == 0 || wcscmp(dot, L".png") == 0 || wcscmp(dot, L".ico") == 0)
        return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_IMAGE;
    return COREWEBVIEW2_WEB_RESOURCE_CONTEXT_OTHER;
}

void web_view_request(WebView* web_view, const wchar_t* uri, Task done, void* argument) {
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context = context_of(uri);
    BOOL filtered = FALSE;
    /* The first filter whose context is ALL or equal to the address's context, and whose pattern
       matches, is enough; the rest are not looked at. */
    for (size_t i = 0; !filtered && i < web_view->filter_count; ++i) {
        const COREWEBVIEW2_WEB_RESOURCE_CONTEXT wanted = web_view->filters[i].context;
        filtered = (wanted == COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL || wanted == context) &&
                   matches(web_view->filters[i].pattern, uri);
    }
    if (!filtered) {
        Line line;
        line_begin(&line, "request-unfiltered");
        line_wstr(&line, "uri", uri);
        line_end(&line);
        /* An unfiltered request still finishes through the queue, so done never runs inside the
           caller. */
        queue_post(done, argument);
        return;
    }
    ResourceRequested* args = resource_requested_new(uri, context);
    args->done = done;
    args->done_argument = argument;
    events_raise(&web_view->events, "WebResourceRequested", web_view, args);
    /* When a handler took a deferral, the response line and done wait for that deferral to
       complete. */
    if (!args->deferred) {
        /* Without a deferral the answer is read as the handler returns. */
        args->completed = TRUE;
        resource_requested_record(args);
    }
    /* Drops this function's reference to args after the handlers have returned. */
    object_release(args);
}
