/* The test's script (ORVANE_WEBVIEW2_SCRIPT): one action a line, each step posted to the UI
 * thread's loop in turn, so the window's own work between steps goes on. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <wchar.h>

#include "standin.h"

typedef struct Script {
    /* Owned wide copies of the kept lines; at is the index of the next line to run. */
    wchar_t** lines;
    size_t count, at;
    /* wait-posts and wait-document: a counter, the number wanted and the record when done */
    unsigned (*counter)(void);
    const char *waited, *counted;
    unsigned wanted;
    ULONGLONG deadline;
    /* unresponsive: the reports still to come, how far apart, and the document that hangs */
    unsigned reports_left, report_interval, hung_document;
} Script;

/* Declared ahead because next posts step, and step calls next. */
static void step(void* argument);

/* Posting instead of calling lets the UI loop handle the window's messages between steps and keeps
   the stack flat. */
static void next(Script* script) { queue_post(step, script); }

static void record_done(void) {
    Line line;
    line_begin(&line, "script-done");
    line_end(&line);
}

/* NULL only when the file cannot be opened; a failed read gives empty text. Write sharing lets a
   file still open elsewhere be read. */
static char* read_file(const wchar_t* path) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, NULL, OPEN_EXISTING, 0, NULL);
    if (file == INVALID_HANDLE_VALUE) return NULL;
    DWORD size = GetFileSize(file, NULL), got = 0;
    char* text = malloc(size + 1);
    if (!ReadFile(file, text, size, &got, NULL)) got = 0;
    text[got] = '\0';
    CloseHandle(file);
    return text;
}

/* Cuts text in place at each LF, drops a trailing CR, and keeps only non-empty lines not starting
   with '#', each converted by wide_of. Example: "a\r\n\r\n# note\nb" keeps "a" and "b". Capacity
   doubles from 16. */
static void split_lines(Script* script, char* text) {
    size_t capacity = 0;
    for (char* line = text; line && *line;) {
        char* end = strchr(line, '\n');
        if (end) *end = '\0';
        size_t length = strlen(line);
        if (length && line[length - 1] == '\r') line[--length] = '\0';
        if (length && line[0] != '#') {
            if (script->count == capacity) {
                capacity = capacity ? capacity * 2 : 16;
                script->lines = realloc(script->lines, capacity * sizeof(wchar_t*));
            }
            script->lines[script->count++] = wide_of(line);
        }
        line = end ? end + 1 : NULL;
    }
}

/* The action's word and the rest of the line after one blank. */
static const wchar_t* rest_after(const wchar_t* text) {
    const wchar_t* blank = wcschr(text, L' ');
    return blank ? blank + 1 : text + wcslen(text);
}

/* The word must be followed by a blank or the end, so "wait-posts 3" matches "wait-posts" and
   "navigated" does not match "navigate". */
static BOOL is(const wchar_t* line, const wchar_t* word) {
    size_t length = wcslen(word);
    return wcsncmp(line, word, length) == 0 && (line[length] == L' ' || line[length] == L'\0');
}

/* Keys are the prefix plus a side, such as "outer_left" and "work_bottom". */
static void record_rect(Line* line, const char* prefix, RECT rect) {
    char key[64];
    snprintf(key, sizeof key, "%s_left", prefix);
    line_int(line, key, rect.left);
    snprintf(key, sizeof key, "%s_top", prefix);
    line_int(line, key, rect.top);
    snprintf(key, sizeof key, "%s_right", prefix);
    line_int(line, key, rect.right);
    snprintf(key, sizeof key, "%s_bottom", prefix);
    line_int(line, key, rect.bottom);
}

static void record_window(HWND window) {
    Line line;
    line_begin(&line, "window");
    wchar_t title[512] = L"";
    GetWindowTextW(window, title, 512);
    line_wstr(&line, "title", title);
    RECT outer, client;
    GetWindowRect(window, &outer);
    GetClientRect(window, &client);
    record_rect(&line, "outer", outer);
    line_int(&line, "client_width", client.right - client.left);
    line_int(&line, "client_height", client.bottom - client.top);
    MONITORINFO monitor;
    memset(&monitor, 0, sizeof monitor);
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor);
    record_rect(&line, "work", monitor.rcWork);
    /* What the window answers when asked for its limits, starting from the system's. */
    MINMAXINFO limits = {0};
    limits.ptMinTrackSize.x = GetSystemMetrics(SM_CXMINTRACK);
    limits.ptMinTrackSize.y = GetSystemMetrics(SM_CYMINTRACK);
    limits.ptMaxTrackSize.x = GetSystemMetrics(SM_CXMAXTRACK);
    limits.ptMaxTrackSize.y = GetSystemMetrics(SM_CYMAXTRACK);
    /* Sent synchronously, so the window's own handler raises or lowers the system limits before
       they are recorded. */
    SendMessageW(window, WM_GETMINMAXINFO, 0, (LPARAM)&limits);
    line_int(&line, "min_track_width", limits.ptMinTrackSize.x);
    line_int(&line, "min_track_height", limits.ptMinTrackSize.y);
    LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    /* WS_CAPTION is two bits, so both must be present. */
    line_bool(&line, "caption", (style & WS_CAPTION) == WS_CAPTION);
    line_bool(&line, "sysmenu", (style & WS_SYSMENU) != 0);
    line_bool(&line, "thickframe", (style & WS_THICKFRAME) != 0);
    line_bool(&line, "minimizebox", (style & WS_MINIMIZEBOX) != 0);
    line_bool(&line, "maximizebox", (style & WS_MAXIMIZEBOX) != 0);
    line_bool(&line, "maximized", (style & WS_MAXIMIZE) != 0);
    line_bool(&line, "popup", (style & WS_POPUP) != 0);
    LONG_PTR extended = GetWindowLongPtrW(window, GWL_EXSTYLE);
    line_bool(&line, "topmost", (extended & WS_EX_TOPMOST) != 0);
    line_bool(&line, "toolwindow", (extended & WS_EX_TOOLWINDOW) != 0);
    line_bool(&line, "visible", IsWindowVisible(window));
    line_bool(&line, "foreground", GetForegroundWindow() == window);
    HWND focus = GetFocus();
    /* Focus on a child window counts as focus on the window. */
    line_bool(&line, "focus", focus == window || IsChild(window, focus));
    /* GetDpiForWindow is looked up at run time; when user32 lacks it, 96 is recorded. */
    UINT(WINAPI * dpi_for_window)
    (HWND) = (UINT(WINAPI*)(HWND))(void*)GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow");
    line_int(&line, "dpi", dpi_for_window ? (long long)dpi_for_window(window) : 96);
    line_end(&line);
}

/* Polls every 20 ms until the count is reached or the deadline passes, then records the count with
   ok false on timeout, and only then moves to the next step. */
static void wait_count(void* argument) {
    Script* script = argument;
    unsigned now = script->counter();
    if (now >= script->wanted || GetTickCount64() >= script->deadline) {
        Line line;
        line_begin(&line, script->waited);
        line_int(&line, script->counted, now);
        line_bool(&line, "ok", now >= script->wanted);
        line_end(&line);
        next(script);
        return;
    }
    queue_after(20, wait_count, script);
}

/* "ACTION [WANTED [TIMEOUT_MS]]": waits until the counter reaches WANTED or the time is up. */
static void start_wait(Script* script, const wchar_t* rest, unsigned wanted, unsigned (*count)(void),
                       const char* waited, const char* counted) {
    /* Fields missing from the line keep their defaults. "wait-posts 3" waits for 3 posts up to
       20000 ms; "wait-document 2 500" waits for 2 documents up to 500 ms. */
    unsigned timeout = 20000;
    script->wanted = wanted;
    swscanf(rest, L"%u %u", &script->wanted, &timeout);
    script->deadline = GetTickCount64() + timeout;
    script->counter = count;
    script->waited = waited;
    script->counted = counted;
    /* Checked at once, so a count already reached moves on without a 20 ms delay. */
    wait_count(script);
}

/* Reads the newest controller's web view each time, so it needs a controller to exist. */
static unsigned posts_now(void) { return newest_controller()->web_view->posts; }

/* A page that stays busy: the runtime reports it again every interval for as long as it does.
 * A new document (a reload) replaces it and the reports stop; after the last one it answers. */
static void report_unresponsive(void* argument) {
    Script* script = argument;
    /* Stops when the reports run out or documents_created has moved on from the hung document. */
    if (script->reports_left == 0 || documents_created() != script->hung_document) {
        next(script);
        return;
    }
    --script->reports_left;
    web_view_process_failed(newest_controller()->web_view,
                            COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_UNRESPONSIVE);
    queue_after(script->report_interval, report_unresponsive, script);
}

/* "unresponsive REPORTS [INTERVAL_MS]": the page hangs for that many reports. */
static void start_unresponsive(Script* script, const wchar_t* rest) {
    /* Defaults are 1 report, 100 ms apart. "unresponsive 3 50" reports at 0, 50 and 100 ms, and at
       150 ms the script goes on. */
    script->reports_left = 1;
    script->report_interval = 100;
    swscanf(rest, L"%u %u", &script->reports_left, &script->report_interval);
    script->hung_document = documents_created();
    report_unresponsive(script);
}

/* "show minimize|maximize|restore": the user minimises, maximises or restores the window. */
static BOOL show_window(HWND window, const wchar_t* state) {
    /* Any other word gives -1, and step records the line as an unknown action. */
    int command = wcscmp(state, L"minimize") == 0   ? SW_MINIMIZE
                  : wcscmp(state, L"maximize") == 0 ? SW_MAXIMIZE
                  : wcscmp(state, L"restore") == 0  ? SW_RESTORE
                                                    : -1;
    if (command < 0) return FALSE;
    ShowWindow(window, command);
    Line line;
    line_begin(&line, "shown");
    line_wstr(&line, "state", state);
    line_bool(&line, "iconic", IsIconic(window));
    line_end(&line);
    return TRUE;
}

/* Queue callbacks that resume the script once a sleep or a request has finished. */
static void after_sleep(void* argument) { next(argument); }
static void after_request(void* argument) { next(argument); }

static void record_unknown(const wchar_t* action) {
    Line line;
    line_begin(&line, "unknown-action");
    line_wstr(&line, "line", action);
    line_end(&line);
}

/* At the end the script records script-done and posts nothing more. The controller is looked up on
   every step, so later steps act on a web view made again. Actions that return early resume the
   script through their own callbacks. */
static void step(void* argument) {
    Script* script = argument;
    if (script->at == script->count) {
        record_done();
        return;
    }
    const wchar_t* action = script->lines[script->at++];
    const wchar_t* rest = rest_after(action);
    Controller* controller = newest_controller();
    WebView* web_view = controller->web_view;
    if (is(action, L"message")) {
        /* "message SOURCE TEXT": SOURCE is the word after the action, and TEXT is the rest of the
           line. Example: "message src hello world" gives "src" and "hello world". With no text,
           source_length is not reduced for a blank. */
        const wchar_t* text = rest_after(rest);
        size_t source_length = (size_t)(text - rest) - (*text ? 1 : 0);
        wchar_t* source = calloc(source_length + 1, sizeof(wchar_t));
        wmemcpy(source, rest, source_length);
        web_view_message(web_view, source, text);
        free(source);
    } else if (is(action, L"navigate")) {
        web_view_navigation(web_view, rest, TRUE);
    } else if (is(action, L"new-window")) {
        web_view_new_window(web_view, rest);
    } else if (is(action, L"request")) {
        /* The script resumes from after_request when the request completes, not here. */
        web_view_request(web_view, rest, after_request, script);
        return;
    } else if (is(action, L"resize")) {
        int width = 0, height = 0;
        /* Numbers missing from the line stay 0. */
        swscanf(rest, L"%d %d", &width, &height);
        SetWindowPos(controller->parent, NULL, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        Line line;
        line_begin(&line, "resized");
        line_int(&line, "width", width);
        line_int(&line, "height", height);
        line_end(&line);
    } else if (is(action, L"window")) {
        record_window(controller->parent);
    } else if (is(action, L"show")) {
        if (!show_window(controller->parent, rest)) record_unknown(action);
    } else if (is(action, L"wait-posts")) {
        start_wait(script, rest, 0, posts_now, "waited", "posts");
        return;
    } else if (is(action, L"wait-document")) {
        /* Documents created in all: a web view made again counts on. */
        start_wait(script, rest, 1, documents_created, "waited-document", "documents");
        return;
    } else if (is(action, L"process-failed")) {
        COREWEBVIEW2_PROCESS_FAILED_KIND kind;
        if (process_failure_named(rest, &kind)) web_view_process_failed(web_view, kind);
        else record_unknown(action);
    } else if (is(action, L"unresponsive")) {
        start_unresponsive(script, rest);
        return;
    } else if (is(action, L"uninstall")) {
        runtime_uninstall();
        Line line;
        line_begin(&line, "uninstalled");
        line_end(&line);
    } else if (is(action, L"sleep")) {
        /* A missing or non-numeric delay gives 0 ms. */
        queue_after((unsigned)wcstoul(rest, NULL, 10), after_sleep, script);
        return;
    } else if (is(action, L"close")) {
        Line line;
        line_begin(&line, "close-posted");
        line_end(&line);
        /* The window may end as soon as it has the message: say first that the script is done. */
        BOOL last = script->at == script->count;
        if (last) record_done();
        /* Posted, not sent, so the window closes from its own loop after this step returns. */
        PostMessageW(controller->parent, WM_CLOSE, 0, 0);
        if (last) return;
    } else {
        record_unknown(action);
    }
    next(script);
}

/* Runs once per process, although complete_controller calls it after each controller it makes.
   With no script path it does nothing. A file that cannot be opened is recorded as script-missing,
   and no step runs. */
void script_start(void) {
    static BOOL started;
    const wchar_t* path = standin_script_path();
    if (!path || started) return;
    started = TRUE;
    Script* script = calloc(1, sizeof *script);
    char* text = read_file(path);
    if (!text) {
        Line line;
        line_begin(&line, "script-missing");
        line_wstr(&line, "path", path);
        line_end(&line);
        return;
    }
    split_lines(script, text);
    free(text);
    next(script);
}
