/* The stand-in WebView2 runtime: one loader DLL that answers the calls a window makes, raises
 * the web view's events from a script and writes everything it was asked to a transcript.
 * Shared declarations of its files. Every object it hands out is a `Object` followed by its
 * own fields; the vtable of its kind starts with a stub in every slot that names itself. */
#ifndef ORVANE_WEBVIEW2_STANDIN_H
#define ORVANE_WEBVIEW2_STANDIN_H

#define CINTERFACE
#define COBJMACROS
#include <windows.h>

#include <WebView2.h>

#include <stddef.h>

/* --- the transcript (record.c) ---------------------------------------------------------- */

typedef enum Mode {
    MODE_OK,
    MODE_NO_RUNTIME,
    MODE_ENVIRONMENT_FAILS,
    MODE_CONTROLLER_FAILS,
    MODE_CONTROLLER_FAILS_ONCE,
    MODE_ADD_SCRIPT_FAILS
} Mode;

/* The three controlling variables, read once. */
Mode standin_mode(void);
const wchar_t* standin_script_path(void); /* NULL when unset */

/* One transcript line: begin, fields, end (the line is appended and flushed at the end). */
typedef struct Line {
    char* text;
    size_t size, capacity;
} Line;
void line_begin(Line* line, const char* event);
void line_str(Line* line, const char* key, const char* utf8);     /* NULL writes null */
void line_wstr(Line* line, const char* key, const wchar_t* text); /* NULL writes null */
void line_int(Line* line, const char* key, long long value);
void line_bool(Line* line, const char* key, BOOL value);
void line_end(Line* line);

/* UTF-8 of a UTF-16 text (malloc'd; the caller frees), and the reverse. */
char* utf8_of(const wchar_t* text);
wchar_t* wide_of(const char* utf8);
/* A copy of the text in task memory, as the runtime hands strings back. */
HRESULT task_string(const wchar_t* text, LPWSTR* out);
wchar_t* wide_copy(const wchar_t* text); /* malloc'd; NULL stays NULL */

/* --- objects (object.c) ------------------------------------------------------------------ */

typedef struct Level {
    const char* name;
    const IID* iid;
    size_t slots; /* the vtable's length at this level */
} Level;
#define LEVEL(I) \
    { #I, &IID_##I, sizeof(I##Vtbl) / sizeof(void*) }

typedef struct Kind {
    const Level* levels; /* each extends the one before */
    size_t count;
    void (*destroy)(void* object); /* frees the kind's own fields */
    void** vtable;
} Kind;

typedef struct Object {
    void** vtable; /* first, as COM lays an interface out */
    const Kind* kind;
    LONG refs;
} Object;

/* The kind's vtable: stubs everywhere, IUnknown in the first three slots; fill the rest. */
void** kind_vtable(Kind* kind);
/* A zeroed object of the given size with one reference. */
void* object_new(Kind* kind, size_t size);
ULONG object_add_ref(void* object);
ULONG object_release(void* object);
void release_if(void* unknown); /* Release of any COM pointer, NULL allowed */

/* A slot set by its member name in the typed vtable (so a wrong signature does not compile). */
#define SET_SLOT(vtable, Vtbl, member, function) (((Vtbl*)(vtable))->member = (function))
/* A slot set without its type, for the generic event registration functions. */
#define SLOT_INDEX(Vtbl, member) (offsetof(Vtbl, member) / sizeof(void*))

/* --- events (events.c) -------------------------------------------------------------------- */

typedef struct Handler {
    const char* event;
    INT64 token;
    IUnknown* handler;
} Handler;
typedef struct Events {
    Handler* items;
    size_t count, capacity;
} Events;
HRESULT events_add(Events* events, const char* event, IUnknown* handler, EventRegistrationToken* token);
HRESULT events_remove(Events* events, const char* event, EventRegistrationToken token);
/* Calls Invoke(sender, args) of each handler of the event, in the order they were added. */
void events_raise(Events* events, const char* event, void* sender, void* args);
BOOL events_has(const Events* events, const char* event);
void events_clear(Events* events);
/* Calls a completion handler's Invoke(result, value), the shape of all of them. */
void invoke_completed(void* handler, HRESULT result, void* value);

/* --- the UI thread's queue (queue.c) ------------------------------------------------------ */

typedef void (*Task)(void* argument);
/* Creates the message-only window on the calling thread (the UI thread); once. */
void queue_start(void);
/* Runs the task from the UI thread's message loop, never from inside the caller. */
void queue_post(Task task, void* argument);
/* Runs the task once the UI thread's loop has waited MS milliseconds. */
void queue_after(unsigned ms, Task task, void* argument);
/* True on the thread that started the queue. */
BOOL on_ui_thread(void);

/* --- the runtime's objects ---------------------------------------------------------------- */

typedef struct Environment Environment;
typedef struct Controller Controller;
typedef struct WebView WebView;

struct Environment {
    Object base;
    wchar_t* user_data_folder;
    BOOL browser_exited; /* its browser process is gone: nothing more can be made from it */
};
void environment_init_kind(void);
Environment* environment_new(const wchar_t* user_data_folder);
/* From now on the machine has no runtime: a new environment is refused as where none is found. */
void runtime_uninstall(void);
/* The controller made last (the script's), NULL before the first. */
Controller* newest_controller(void);

struct Controller {
    Object base;
    HWND parent;
    RECT bounds;
    BOOL visible, closed;
    double zoom;
    WebView* web_view;
    Events events;
};
void controller_init_kind(void);
Controller* controller_new(Environment* environment, HWND parent);

struct WebView {
    Object base;
    Environment* environment;
    Controller* controller; /* not counted: the controller owns the web view */
    void* settings;
    wchar_t* source;
    Events events;
    struct Filter {
        wchar_t* pattern;
        COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    } * filters;
    size_t filter_count, filter_capacity;
    /* Scripts added to every document: each is there only once its add has completed. */
    struct InjectedScript {
        unsigned id;
        BOOL ready, removed;
    } * scripts;
    size_t script_count, script_capacity;
    unsigned next_script_id;
    UINT64 next_navigation_id;
    unsigned posts;
};
void web_view_init_kind(void);
void settings_init_kind(void);
WebView* web_view_new(Environment* environment, Controller* controller);
void* settings_new(void);

/* Raises NavigationStarting for the address and records what the window answered; when it
 * is not cancelled the page's source becomes the address. */
void web_view_navigation(WebView* web_view, const wchar_t* uri, BOOL user_initiated);
void web_view_new_window(WebView* web_view, const wchar_t* uri);
void web_view_message(WebView* web_view, const wchar_t* source, const wchar_t* text);
/* Raises WebResourceRequested for a GET of the address; `done` runs once the answer is
 * recorded (at once, or when the window completes its deferral). */
void web_view_request(WebView* web_view, const wchar_t* uri, Task done, void* argument);
/* Raises ProcessFailed of the kind; a browser process that ended closes the web view for good. */
void web_view_process_failed(WebView* web_view, COREWEBVIEW2_PROCESS_FAILED_KIND kind);
/* The kind a script names ("browser-exited", "render-exited", ...); FALSE for an unknown name. */
BOOL process_failure_named(const wchar_t* name, COREWEBVIEW2_PROCESS_FAILED_KIND* kind);
/* Documents created in this process, by every web view so far. */
unsigned documents_created(void);

/* --- event arguments and web resources (arguments.c, resources.c) ------------------------- */

void arguments_init_kinds(void);
void resources_init_kinds(void);

typedef struct NavigationStarting {
    Object base;
    wchar_t* uri;
    BOOL user_initiated, cancel;
    UINT64 id;
    void* headers;
} NavigationStarting;
NavigationStarting* navigation_starting_new(const wchar_t* uri, BOOL user_initiated, UINT64 id);

typedef struct NewWindowRequested {
    Object base;
    wchar_t* uri;
    BOOL handled;
    ICoreWebView2* new_window;
} NewWindowRequested;
NewWindowRequested* new_window_requested_new(const wchar_t* uri);

typedef struct MessageReceived {
    Object base;
    wchar_t *source, *text;
} MessageReceived;
MessageReceived* message_received_new(const wchar_t* source, const wchar_t* text);

typedef struct ProcessFailed {
    Object base;
    COREWEBVIEW2_PROCESS_FAILED_KIND kind;
} ProcessFailed;
ProcessFailed* process_failed_new(COREWEBVIEW2_PROCESS_FAILED_KIND kind);

typedef struct ContentLoading {
    Object base;
    UINT64 navigation_id;
} ContentLoading;
ContentLoading* content_loading_new(UINT64 navigation_id);

typedef struct Response Response;
typedef struct ResourceRequested {
    Object base;
    void* request;
    Response* response;
    COREWEBVIEW2_WEB_RESOURCE_CONTEXT context;
    BOOL deferred, completed;
    Task done;
    void* done_argument;
    wchar_t* uri;
} ResourceRequested;
ResourceRequested* resource_requested_new(const wchar_t* uri, COREWEBVIEW2_WEB_RESOURCE_CONTEXT context);
/* Writes the "response" line of the request (its response or none). */
void resource_requested_record(ResourceRequested* args);

/* Headers: a list of name and value pairs, for requests and responses alike. */
typedef struct HeaderList {
    wchar_t** names;
    wchar_t** values;
    size_t count, capacity;
} HeaderList;
void header_list_add(HeaderList* list, const wchar_t* name, const wchar_t* value);
void header_list_parse(HeaderList* list, const wchar_t* text); /* "Name: value" lines */
void header_list_free(HeaderList* list);

void* request_new(const wchar_t* uri, const wchar_t* method);
Response* response_new(IStream* content, int status, const wchar_t* reason, const wchar_t* headers);
/* The response's status, reason, headers (CRLF-joined) and content read from its stream. */
void response_record(Response* response, Line* line);

/* --- the script (script.c) ---------------------------------------------------------------- */

/* Reads ORVANE_WEBVIEW2_SCRIPT and runs it, one posted step after another, on the newest web
 * view; once in a process, however many web views the window makes. */
void script_start(void);

#endif
