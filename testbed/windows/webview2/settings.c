/* The web view's settings: every put_ is recorded with its name and value and read back by
 * its get_; the defaults are the runtime's. */
#include <stdlib.h>

#include "standin.h"

/* Keeps one settings object per web view, holding a table of yes-or-no flags, a user agent and the
   hidden PDF toolbar items. The FLAGS list is expanded four times: into the enum of flag indexes,
   a get and put pair per flag, the vtable slots set in settings_init_kind, and the defaults
   written by settings_new. Adding an entry to the list is therefore enough to give a flag all
   four. Each put stores its value and then writes a "settings" line with the setting's name and
   value, while gets record nothing. The levels run from ICoreWebView2Settings to
   ICoreWebView2Settings9, each extending the one before. */
static const Level settings_levels[] = {
    LEVEL(ICoreWebView2Settings),  LEVEL(ICoreWebView2Settings2), LEVEL(ICoreWebView2Settings3),
    LEVEL(ICoreWebView2Settings4), LEVEL(ICoreWebView2Settings5), LEVEL(ICoreWebView2Settings6),
    LEVEL(ICoreWebView2Settings7), LEVEL(ICoreWebView2Settings8), LEVEL(ICoreWebView2Settings9),
};

/* The yes-or-no settings, with the runtime's default of each. */
#define FLAGS(X)                                                                                                      \
    X(ICoreWebView2SettingsVtbl, IsScriptEnabled, TRUE)                                                               \
    X(ICoreWebView2SettingsVtbl, IsWebMessageEnabled, TRUE) X(ICoreWebView2SettingsVtbl,                              \
                                                              AreDefaultScriptDialogsEnabled, TRUE)                   \
        X(ICoreWebView2SettingsVtbl, IsStatusBarEnabled, TRUE) X(ICoreWebView2SettingsVtbl, AreDevToolsEnabled, TRUE) \
            X(ICoreWebView2SettingsVtbl, AreDefaultContextMenusEnabled, TRUE)                                         \
                X(ICoreWebView2SettingsVtbl, AreHostObjectsAllowed, TRUE)                                             \
                    X(ICoreWebView2SettingsVtbl, IsZoomControlEnabled, TRUE)                                          \
                        X(ICoreWebView2SettingsVtbl, IsBuiltInErrorPageEnabled, TRUE)                                 \
                            X(ICoreWebView2Settings3Vtbl, AreBrowserAcceleratorKeysEnabled, TRUE)                     \
                                X(ICoreWebView2Settings4Vtbl, IsPasswordAutosaveEnabled, FALSE)                       \
                                    X(ICoreWebView2Settings4Vtbl, IsGeneralAutofillEnabled, TRUE)                     \
                                        X(ICoreWebView2Settings5Vtbl, IsPinchZoomEnabled, TRUE)                       \
                                            X(ICoreWebView2Settings6Vtbl, IsSwipeNavigationEnabled, TRUE) X(          \
                                                ICoreWebView2Settings8Vtbl, IsReputationCheckingRequired, TRUE)       \
                                                X(ICoreWebView2Settings9Vtbl, IsNonClientRegionSupportEnabled, FALSE)

/* Each flag's position in flags[] follows list order: FLAG_IsScriptEnabled is 0,
   FLAG_IsWebMessageEnabled is 1 and so on, which leaves FLAG_COUNT at 16, the number of entries. */
#define FLAG_INDEX(Vtbl, name, default_value) FLAG_##name,
enum { FLAGS(FLAG_INDEX) FLAG_COUNT };

/* base comes first, so the interface pointer a caller holds is also the Settings*; every method
   below casts self straight back. */
typedef struct Settings {
    Object base;
    BOOL flags[FLAG_COUNT];
    /* NULL until a put, and get_UserAgent then answers its fixed default; owned here and freed by
       settings_destroy. */
    wchar_t* user_agent;
    /* Zero from object_new's zeroing until put; stored as int and cast back to the enumeration on
       get. */
    int hidden_pdf_items;
} Settings;

/* Frees only the kind's own field; free(NULL) does nothing when no user agent was ever put. */
static void settings_destroy(void* object) { free(((Settings*)object)->user_agent); }

/* The vtable is left NULL here for kind_vtable to provide when settings_init_kind runs. */
static Kind settings_kind = {settings_levels, sizeof settings_levels / sizeof settings_levels[0], settings_destroy,
                             NULL};

/* Starts the line every put shares: event "settings" plus the setting's name. The caller adds a
   "value" field and ends the line, which appends and flushes it. */
static void record(const char* name, Line* line) {
    line_begin(line, "settings");
    line_str(line, "name", name);
}

/* Per flag, the getter rejects a NULL out-pointer with E_POINTER and reads flags[]; the putter
   stores the BOOL as given (a nonzero value other than TRUE is kept as is) and records it. Both
   take void* self so SET_FLAG can place them by index. */
#define FLAG_FUNCTIONS(Vtbl, name, default_value)                          \
    static HRESULT STDMETHODCALLTYPE get_##name(void* self, BOOL* value) { \
        if (!value) return E_POINTER;                                      \
        *value = ((Settings*)self)->flags[FLAG_##name];                    \
        return S_OK;                                                       \
    }                                                                      \
    static HRESULT STDMETHODCALLTYPE put_##name(void* self, BOOL value) {  \
        ((Settings*)self)->flags[FLAG_##name] = value;                     \
        Line line;                                                         \
        record(#name, &line);                                              \
        line_bool(&line, "value", value);                                  \
        line_end(&line);                                                   \
        return S_OK;                                                       \
    }
FLAGS(FLAG_FUNCTIONS)

static HRESULT STDMETHODCALLTYPE get_user_agent(ICoreWebView2Settings2* self, LPWSTR* agent) {
    /* With nothing put, the fixed default string is answered; task_string copies whichever text
       applies into task memory for the caller to free. */
    const wchar_t* value = ((Settings*)self)->user_agent;
    return task_string(value ? value : L"Mozilla/5.0 (Windows NT 10.0; Win64; x64) Edg/130.0.2849.80", agent);
}

static HRESULT STDMETHODCALLTYPE put_user_agent(ICoreWebView2Settings2* self, LPCWSTR agent) {
    Settings* settings = (Settings*)self;
    /* The old copy is freed before it is replaced. Putting NULL leaves user_agent NULL, because
       wide_copy keeps NULL, so later gets fall back to the default. */
    free(settings->user_agent);
    settings->user_agent = wide_copy(agent);
    Line line;
    record("UserAgent", &line);
    /* The transcript gets the caller's text, written as null when agent is NULL. */
    line_wstr(&line, "value", agent);
    line_end(&line);
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE get_pdf_items(ICoreWebView2Settings7* self, COREWEBVIEW2_PDF_TOOLBAR_ITEMS* items) {
    if (!items) return E_POINTER;
    *items = (COREWEBVIEW2_PDF_TOOLBAR_ITEMS)((Settings*)self)->hidden_pdf_items;
    return S_OK;
}

static HRESULT STDMETHODCALLTYPE put_pdf_items(ICoreWebView2Settings7* self, COREWEBVIEW2_PDF_TOOLBAR_ITEMS items) {
    ((Settings*)self)->hidden_pdf_items = (int)items;
    Line line;
    record("HiddenPdfToolbarItems", &line);
    /* Widened to long long for line_int; the value is the mask of hidden items exactly as passed. */
    line_int(&line, "value", (long long)items);
    line_end(&line);
    return S_OK;
}

/* Sets slots by index rather than with SET_SLOT, because the generated functions take void* self,
   which a typed member would reject. Vtbl is the level that first declares the property, and its
   offset holds at every later level. */
#define SET_FLAG(Vtbl, name, default_value)                   \
    vtable[SLOT_INDEX(Vtbl, get_##name)] = (void*)get_##name; \
    vtable[SLOT_INDEX(Vtbl, put_##name)] = (void*)put_##name;

void settings_init_kind(void) {
    void** vtable = kind_vtable(&settings_kind);
    FLAGS(SET_FLAG)
    SET_SLOT(vtable, ICoreWebView2Settings2Vtbl, get_UserAgent, get_user_agent);
    SET_SLOT(vtable, ICoreWebView2Settings2Vtbl, put_UserAgent, put_user_agent);
    SET_SLOT(vtable, ICoreWebView2Settings7Vtbl, get_HiddenPdfToolbarItems, get_pdf_items);
    SET_SLOT(vtable, ICoreWebView2Settings7Vtbl, put_HiddenPdfToolbarItems, put_pdf_items);
}

/* Writes each flag's listed default; the object arrives zeroed, so without this every flag would
   read FALSE, including those whose default is TRUE. */
#define FLAG_DEFAULT(Vtbl, name, default_value) settings->flags[FLAG_##name] = default_value;

void* settings_new(void) {
    Settings* settings = object_new(&settings_kind, sizeof(Settings));
    FLAGS(FLAG_DEFAULT)
    return settings;
}
