/* The controller: the web view's place in the parent window (bounds, visibility, zoom, focus)
 * and its close. Each change the window makes is recorded. */
#include <stdlib.h>

#include "standin.h"

/* CLOSED is what the setters, move_focus and get_web_view answer once close_controller has set the
   closed flag. The getters for visibility, bounds, zoom and parent still answer from the stored
   fields after close. */
#define CLOSED HRESULT_FROM_WIN32(ERROR_INVALID_STATE)

/* The levels run from the base interface to the newest. kind_vtable sizes the shared vtable from
   the last level's slot count, and query_interface accepts the iid of any level, so one object
   answers for all four interfaces. */
static const Level controller_levels[] = {
    LEVEL(ICoreWebView2Controller),
    LEVEL(ICoreWebView2Controller2),
    LEVEL(ICoreWebView2Controller3),
    LEVEL(ICoreWebView2Controller4),
};

/* object_release runs this when the count reaches zero. It drops the controller's own handler
   registrations, then the web view reference taken in controller_new. After close_controller the
   list is already empty, so clearing it again releases nothing. */
static void controller_destroy(void* object) {
    Controller* controller = object;
    events_clear(&controller->events);
    if (controller->web_view) object_release(controller->web_view);
}

/* The vtable field starts NULL. kind_vtable fills it, either in controller_init_kind or on the
   first object_new. */
static Kind controller_kind = {controller_levels, sizeof controller_levels / sizeof controller_levels[0],
                               controller_destroy, NULL};

/* query_interface hands out the object's own address for every interface, so a plain conversion of
   any interface pointer recovers the Controller. */
static Controller* of(void* self) { return self; }

/* Writes one transcript line, for example {"event":"visible","value":true}. */
static void record_bool(const char* event, const char* key, BOOL value) {
    Line line;
    line_begin(&line, event);
    line_bool(&line, key, value);
    line_end(&line);
}

/* Reports the stored flag, which is TRUE from controller_new until a put_visible changes it. */
static HRESULT STDMETHODCALLTYPE get_visible(ICoreWebView2Controller* self, BOOL* visible) {
    if (!visible) return E_POINTER;
    *visible = of(self)->visible;
    return S_OK;
}

/* The flag is stored and recorded only while the controller is open. After close, nothing changes
   and no line is written. */
static HRESULT STDMETHODCALLTYPE put_visible(ICoreWebView2Controller* self, BOOL visible) {
    if (of(self)->closed) return CLOSED;
    of(self)->visible = visible;
    record_bool("visible", "value", visible);
    return S_OK;
}

/* Answers the last stored rectangle. Before any put_bounds it is all zeros, because calloc in
   object_new cleared the struct. */
static HRESULT STDMETHODCALLTYPE get_bounds(ICoreWebView2Controller* self, RECT* bounds) {
    if (!bounds) return E_POINTER;
    *bounds = of(self)->bounds;
    return S_OK;
}

/* Stores the rectangle exactly as given, with no check that left <= right or top <= bottom. It
   records the four edges as integers in the order left, top, right, bottom. */
static HRESULT STDMETHODCALLTYPE put_bounds(ICoreWebView2Controller* self, RECT bounds) {
    if (of(self)->closed) return CLOSED;
    of(self)->bounds = bounds;
    Line line;
    line_begin(&line, "bounds");
    line_int(&line, "left", bounds.left);
    line_int(&line, "top", bounds.top);
    line_int(&line, "right", bounds.right);
    line_int(&line, "bottom", bounds.bottom);
    line_end(&line);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_zoom(ICoreWebView2Controller* self, double* zoom) {
    if (!zoom) return E_POINTER;
    *zoom = of(self)->zoom;
    return S_OK;
}

/* Stores the factor as given and records it as whole percent rounded by adding 0.5 and truncating.
   For example, 1.25 gives 125.5, which becomes 125, and 0.333 gives 33.8, which becomes 33. */
static HRESULT STDMETHODCALLTYPE put_zoom(ICoreWebView2Controller* self, double zoom) {
    of(self)->zoom = zoom;
    Line line;
    line_begin(&line, "zoom");
    line_int(&line, "percent", (long long)(zoom * 100 + 0.5));
    line_end(&line);
    return S_OK;
}

/* Focus is not tracked. Only the reason is recorded, as its integer value. */
static HRESULT STDMETHODCALLTYPE move_focus(ICoreWebView2Controller* self, COREWEBVIEW2_MOVE_FOCUS_REASON reason) {
    if (of(self)->closed) return CLOSED;
    Line line;
    line_begin(&line, "move-focus");
    line_int(&line, "reason", reason);
    line_end(&line);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_parent(ICoreWebView2Controller* self, HWND* parent) {
    if (!parent) return E_POINTER;
    *parent = of(self)->parent;
    return S_OK;
}

/* Nothing is stored. The call only leaves a "parent-moved" line as evidence that the window
   reported a move. */
static HRESULT STDMETHODCALLTYPE position_changed(ICoreWebView2Controller* self) {
    (void)self;
    Line line;
    line_begin(&line, "parent-moved");
    line_end(&line);
    return S_OK;
}

/* A repeated close returns S_OK with no second "close" line. Both the controller's and the web
   view's handler lists are emptied, but the controller's reference to the web view stays until
   controller_destroy. */
static HRESULT STDMETHODCALLTYPE close_controller(ICoreWebView2Controller* self) {
    Controller* controller = of(self);
    if (controller->closed) return S_OK;
    controller->closed = TRUE;
    Line line;
    line_begin(&line, "close");
    line_end(&line);
    /* The runtime lets go of the window's handlers when its web view closes. */
    events_clear(&controller->events);
    if (controller->web_view) events_clear(&controller->web_view->events);
    return S_OK;
}

/* The out pointer is set to NULL before the closed check, so a caller that gets CLOSED never reads
   a stale pointer. The AddRef gives the caller its own reference to release. */
static HRESULT STDMETHODCALLTYPE get_web_view(ICoreWebView2Controller* self, ICoreWebView2** web_view) {
    if (!web_view) return E_POINTER;
    *web_view = NULL;
    if (of(self)->closed) return CLOSED;
    object_add_ref(of(self)->web_view);
    *web_view = (ICoreWebView2*)of(self)->web_view;
    return S_OK;
}

/* Controller2 to Controller4: harmless values, recorded by name. */
static void record_setting_int(const char* name, long long value) {
    Line line;
    line_begin(&line, "controller-setting");
    line_str(&line, "name", name);
    line_int(&line, "value", value);
    line_end(&line);
}

static HRESULT STDMETHODCALLTYPE put_background(ICoreWebView2Controller2* self, COREWEBVIEW2_COLOR color) {
    (void)self;
    /* Packs the colour as A, R, G, B from high byte to low. Casting A to long long lets its shift
       into the top byte fit. For example, A=255, R=0, G=128, B=255 records 0xFF0080FF, which is
       4278223103. */
    record_setting_int("DefaultBackgroundColor", (long long)color.A << 24 | color.R << 16 | color.G << 8 | color.B);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_background(ICoreWebView2Controller2* self, COREWEBVIEW2_COLOR* color) {
    (void)self;
    if (!color) return E_POINTER;
    /* Any value set through put_background is not kept. The getter always reports opaque white,
       255 in every channel. */
    color->A = color->R = color->G = color->B = 255;
    return S_OK;
}

/* Recorded only. No field holds the value, and no getter for it is installed. */
static HRESULT STDMETHODCALLTYPE put_scale_detection(ICoreWebView2Controller3* self, BOOL value) {
    (void)self;
    record_setting_int("ShouldDetectMonitorScaleChanges", value);
    return S_OK;
}

/* Recorded as the mode's integer value and not stored. put_bounds behaves the same whatever the
   mode. */
static HRESULT STDMETHODCALLTYPE put_bounds_mode(ICoreWebView2Controller3* self, COREWEBVIEW2_BOUNDS_MODE mode) {
    (void)self;
    record_setting_int("BoundsMode", mode);
    return S_OK;
}

/* Recorded only, like the other Controller2 to Controller4 setters. */
static HRESULT STDMETHODCALLTYPE put_external_drop(ICoreWebView2Controller4* self, BOOL value) {
    (void)self;
    record_setting_int("AllowExternalDrop", value);
    return S_OK;
}

/* Each expansion makes an add/remove pair for one event. All five events share the controller's
   single Events list and are told apart by the name string, so a token removed under the wrong
   event name is not found. */
#define CONTROLLER_EVENT(name)                                                                                  \
    static HRESULT STDMETHODCALLTYPE add_##name(void* self, IUnknown* handler, EventRegistrationToken* token) { \
        return events_add(&of(self)->events, #name, handler, token);                                            \
    }                                                                                                           \
    static HRESULT STDMETHODCALLTYPE remove_##name(void* self, EventRegistrationToken token) {                  \
        return events_remove(&of(self)->events, #name, token);                                                  \
    }
/* Adding an event name here both generates its functions and installs them in the vtable through
   SET_CONTROLLER_EVENT. */
#define CONTROLLER_EVENTS(X) \
    X(ZoomFactorChanged) X(MoveFocusRequested) X(GotFocus) X(LostFocus) X(AcceleratorKeyPressed)
CONTROLLER_EVENTS(CONTROLLER_EVENT)
#define SET_CONTROLLER_EVENT(name)                                                   \
    vtable[SLOT_INDEX(ICoreWebView2ControllerVtbl, add_##name)] = (void*)add_##name; \
    vtable[SLOT_INDEX(ICoreWebView2ControllerVtbl, remove_##name)] = (void*)remove_##name;

void controller_init_kind(void) {
    /* kind_vtable returns the cached table on later calls, so running this twice only rewrites the
       same slots. Any slot not set here keeps its not-implemented stub. */
    void** vtable = kind_vtable(&controller_kind);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, get_IsVisible, get_visible);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, put_IsVisible, put_visible);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, get_Bounds, get_bounds);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, put_Bounds, put_bounds);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, get_ZoomFactor, get_zoom);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, put_ZoomFactor, put_zoom);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, MoveFocus, move_focus);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, get_ParentWindow, get_parent);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, NotifyParentWindowPositionChanged, position_changed);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, Close, close_controller);
    SET_SLOT(vtable, ICoreWebView2ControllerVtbl, get_CoreWebView2, get_web_view);
    SET_SLOT(vtable, ICoreWebView2Controller2Vtbl, get_DefaultBackgroundColor, get_background);
    SET_SLOT(vtable, ICoreWebView2Controller2Vtbl, put_DefaultBackgroundColor, put_background);
    SET_SLOT(vtable, ICoreWebView2Controller3Vtbl, put_ShouldDetectMonitorScaleChanges, put_scale_detection);
    SET_SLOT(vtable, ICoreWebView2Controller3Vtbl, put_BoundsMode, put_bounds_mode);
    SET_SLOT(vtable, ICoreWebView2Controller4Vtbl, put_AllowExternalDrop, put_external_drop);
    CONTROLLER_EVENTS(SET_CONTROLLER_EVENT)
}

/* The caller owns the one reference from object_new. Defaults are visible and zoom 1.0. The web
   view is made last, after the controller's fields are set, because it receives the controller. */
Controller* controller_new(Environment* environment, HWND parent) {
    Controller* controller = object_new(&controller_kind, sizeof(Controller));
    controller->parent = parent;
    controller->visible = TRUE;
    controller->zoom = 1.0;
    controller->web_view = web_view_new(environment, controller);
    return controller;
}
