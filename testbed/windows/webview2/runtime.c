/* The loader's exports and the environment. ORVANE_WEBVIEW2_MODE chooses a working runtime or
 * one of the ways a real one fails: none installed (0x80070002 at once, as the real loader
 * answers where no runtime is found), an environment that fails later in its handler, a
 * controller that cannot be made (every time, or only the first one asked for), or a script
 * that cannot be added to the documents. Once its
 * browser process has ended an environment makes nothing more. */
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "standin.h"

/* The one version string both browser_version and GetAvailableCoreWebView2BrowserVersionString
   report. */
#define VERSION L"130.0.2849.80"
#define NO_RUNTIME HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND)      /* 0x80070002 */
/* A conflicting instance on the same profile: no retry helps. */
#define CONTROLLER_FAILS HRESULT_FROM_WIN32(ERROR_INVALID_STATE) /* 0x8007139F */
/* A failure that a retry from a new environment mends (an update removed the environment's
 * runtime version, say). */
#define CONTROLLER_FAILS_ONCE E_FAIL
/* The same code as CONTROLLER_FAILS, returned at once by create_controller after the browser
   process has ended. */
#define BROWSER_GONE HRESULT_FROM_WIN32(ERROR_INVALID_STATE)

/* One level for each environment interface up to 15; the kind's count is taken from this table's
   size. */
static const Level environment_levels[] = {
    LEVEL(ICoreWebView2Environment),   LEVEL(ICoreWebView2Environment2),  LEVEL(ICoreWebView2Environment3),
    LEVEL(ICoreWebView2Environment4),  LEVEL(ICoreWebView2Environment5),  LEVEL(ICoreWebView2Environment6),
    LEVEL(ICoreWebView2Environment7),  LEVEL(ICoreWebView2Environment8),  LEVEL(ICoreWebView2Environment9),
    LEVEL(ICoreWebView2Environment10), LEVEL(ICoreWebView2Environment11), LEVEL(ICoreWebView2Environment12),
    LEVEL(ICoreWebView2Environment13), LEVEL(ICoreWebView2Environment14), LEVEL(ICoreWebView2Environment15),
};

static void environment_destroy(void* object) { free(((Environment*)object)->user_data_folder); }

static Kind environment_kind = {environment_levels, sizeof environment_levels / sizeof environment_levels[0],
                                environment_destroy, NULL};

/* Carries create_controller's outcome across the queue to complete_controller. Exactly one of
   controller and failure is used. */
typedef struct PendingController {
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler;
    Controller* controller; /* NULL when it fails, with this code */
    HRESULT failure;
} PendingController;

/* Holds a reference on the latest controller made; the script acts on it through
   newest_controller. */
static Controller* newest;
static BOOL uninstalled;
/* Counts requests that passed create_controller's checks in the whole process, so the fail-once
   mode fails only the very first, whichever environment asks. */
static unsigned controllers_asked;

Controller* newest_controller(void) { return newest; }

/* Once set, CreateCoreWebView2EnvironmentWithOptions answers NO_RUNTIME.
   GetAvailableCoreWebView2BrowserVersionString checks only the mode. */
void runtime_uninstall(void) { uninstalled = TRUE; }

/* newest is swapped before the handler runs, so the handler and the script already see the new
   controller. The pending reference is dropped last, and newest keeps the controller alive. */
static void complete_controller(void* argument) {
    PendingController* pending = argument;
    if (pending->controller) {
        if (newest) object_release(newest);
        newest = pending->controller;
        object_add_ref(newest);
    }
    invoke_completed(pending->handler, pending->controller ? S_OK : pending->failure, pending->controller);
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler_Release(pending->handler);
    if (pending->controller) {
        /* The script starts once the window's handler has returned. */
        script_start();
        object_release(pending->controller);
    }
    free(pending);
}

/* The call is recorded before any check, so refused calls still appear. A NULL handler, a parent
   that is not a window, or an ended browser fail synchronously and the handler is never called.
   Otherwise S_OK comes back and the outcome arrives later through the queue. */
static HRESULT STDMETHODCALLTYPE create_controller(ICoreWebView2Environment* self, HWND parent,
                                                   ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
    if (!handler) return E_POINTER;
    Line line;
    line_begin(&line, "controller");
    line_int(&line, "parent", (long long)(INT_PTR)parent);
    line_end(&line);
    if (!IsWindow(parent)) return E_INVALIDARG;
    if (((Environment*)self)->browser_exited) return BROWSER_GONE;
    PendingController* pending = calloc(1, sizeof *pending);
    pending->handler = handler;
    ICoreWebView2CreateCoreWebView2ControllerCompletedHandler_AddRef(handler);
    /* Example in fail-once mode: the first request delivers E_FAIL to its handler, and the second,
       even from a new environment, gets a controller. */
    ++controllers_asked;
    if (standin_mode() == MODE_CONTROLLER_FAILS) pending->failure = CONTROLLER_FAILS;
    else if (standin_mode() == MODE_CONTROLLER_FAILS_ONCE && controllers_asked == 1)
        pending->failure = CONTROLLER_FAILS_ONCE;
    else pending->controller = controller_new((Environment*)self, parent);
    queue_post(complete_controller, pending);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE create_response(ICoreWebView2Environment* self, IStream* content, int status,
                                                 LPCWSTR reason, LPCWSTR headers,
                                                 ICoreWebView2WebResourceResponse** response) {
    (void)self;
    if (!response) return E_POINTER;
    *response = (ICoreWebView2WebResourceResponse*)response_new(content, status, reason, headers);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE browser_version(ICoreWebView2Environment* self, LPWSTR* version) {
    (void)self;
    return task_string(VERSION, version);
}

static HRESULT STDMETHODCALLTYPE user_data_folder(ICoreWebView2Environment7* self, LPWSTR* folder) {
    return task_string(((Environment*)self)->user_data_folder, folder);
}

void environment_init_kind(void) {
    void** vtable = kind_vtable(&environment_kind);
    SET_SLOT(vtable, ICoreWebView2EnvironmentVtbl, CreateCoreWebView2Controller, create_controller);
    SET_SLOT(vtable, ICoreWebView2EnvironmentVtbl, CreateWebResourceResponse, create_response);
    SET_SLOT(vtable, ICoreWebView2EnvironmentVtbl, get_BrowserVersionString, browser_version);
    SET_SLOT(vtable, ICoreWebView2Environment7Vtbl, get_UserDataFolder, user_data_folder);
}

Environment* environment_new(const wchar_t* folder) {
    Environment* environment = object_new(&environment_kind, sizeof(Environment));
    environment->user_data_folder = wide_copy(folder);
    return environment;
}

typedef struct PendingEnvironment {
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler;
    Environment* environment; /* NULL when it fails */
} PendingEnvironment;

/* In the environment-fails mode the handler receives E_FAIL with a NULL environment. */
static void complete_environment(void* argument) {
    PendingEnvironment* pending = argument;
    invoke_completed(pending->handler, pending->environment ? S_OK : E_FAIL, pending->environment);
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler_Release(pending->handler);
    if (pending->environment) object_release(pending->environment);
    free(pending);
}

STDAPI CreateCoreWebView2EnvironmentWithOptions(PCWSTR browser_folder, PCWSTR user_data,
                                                ICoreWebView2EnvironmentOptions* options,
                                                ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    Line line;
    line_begin(&line, "environment");
    line_wstr(&line, "browser_folder", browser_folder);
    line_wstr(&line, "user_data_folder", user_data);
    line_bool(&line, "options", options != NULL);
    line_end(&line);
    /* The no-runtime answer comes before the handler check, so it is returned even for a NULL
       handler, and no handler is ever called. */
    if (standin_mode() == MODE_NO_RUNTIME || uninstalled) return NO_RUNTIME;
    if (!handler) return E_POINTER;
    /* The queue is started before anything is posted to it. */
    queue_start();
    PendingEnvironment* pending = calloc(1, sizeof *pending);
    pending->handler = handler;
    ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler_AddRef(handler);
    if (standin_mode() != MODE_ENVIRONMENT_FAILS) pending->environment = environment_new(user_data);
    queue_post(complete_environment, pending);
    return S_OK;
}

STDAPI CreateCoreWebView2Environment(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
    return CreateCoreWebView2EnvironmentWithOptions(NULL, NULL, NULL, handler);
}

STDAPI GetAvailableCoreWebView2BrowserVersionString(PCWSTR browser_folder, LPWSTR* version) {
    Line line;
    line_begin(&line, "version-asked");
    line_wstr(&line, "browser_folder", browser_folder);
    line_end(&line);
    /* On any failure the caller sees NULL in *version, since it is cleared before the mode check. */
    if (!version) return E_POINTER;
    *version = NULL;
    if (standin_mode() == MODE_NO_RUNTIME) return NO_RUNTIME;
    return task_string(VERSION, version);
}

/* Dotted numbers, compared part by part; a missing part counts as 0. */
STDAPI CompareBrowserVersions(PCWSTR first, PCWSTR second, int* result) {
    if (!first || !second || !result) return E_POINTER;
    const wchar_t *a = first, *b = second;
    *result = 0;
    /* Example: "130.0.2849.80" against "130.0.2849" compares equal up to 2849. Then the second
       string is at its end, wcstoul reads 0 there, and 80 > 0 gives 1. "1.2" against "1.2.0" gives
       0, since the missing part counts as 0. */
    while (*a || *b) {
        wchar_t *a_end, *b_end;
        unsigned long x = wcstoul(a, &a_end, 10);
        unsigned long y = wcstoul(b, &b_end, 10);
        if (x != y) {
            *result = x < y ? -1 : 1;
            return S_OK;
        }
        if (*a_end != L'.' && *b_end != L'.') break; /* both ended (or are not numbers) */
        /* Steps past the dot. At a string's end the pointer stays there, so its later parts read
           as 0. */
        a = *a_end == L'.' ? a_end + 1 : a_end;
        b = *b_end == L'.' ? b_end + 1 : b_end;
    }
    return S_OK;
}

/* Only process attach does work, filling every kind's vtable before any export can hand out an
   object; every call returns TRUE. */
BOOL WINAPI DllMain(HINSTANCE module, DWORD reason, void* reserved) {
    (void)module, (void)reserved;
    if (reason == DLL_PROCESS_ATTACH) {
        environment_init_kind();
        controller_init_kind();
        web_view_init_kind();
        settings_init_kind();
        arguments_init_kinds();
        resources_init_kinds();
    }
    return TRUE;
}
