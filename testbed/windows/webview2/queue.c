/* The UI thread's queue: a message-only window on the thread that made the environment. The
 * runtime calls completion handlers and raises events from that thread's message loop, never
 * from inside the call that started them; so does the stand-in. */
#include <stdlib.h>

#include "standin.h"

#define WM_TASK (WM_APP + 1)

typedef struct Posted {
    Task task;
    void* argument;
} Posted;

static HWND queue_window;
static DWORD ui_thread;
static UINT_PTR next_timer = 1;
/* Timers by id: a small table, the script waits on one at a time. */
static struct {
    UINT_PTR id;
    Posted posted;
} timers[16];

static void run(Posted* posted) {
    Posted copy = *posted;
    free(posted);
    copy.task(copy.argument);
}

static LRESULT CALLBACK queue_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_TASK) {
        run((Posted*)lparam);
        return 0;
    }
    if (message == WM_TIMER) {
        KillTimer(window, wparam);
        for (size_t i = 0; i < sizeof timers / sizeof timers[0]; ++i) {
            if (timers[i].id == wparam) {
                Posted posted = timers[i].posted;
                timers[i].id = 0;
                posted.task(posted.argument);
                break;
            }
        }
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

void queue_start(void) {
    if (queue_window) return;
    HINSTANCE module = NULL;
    GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       (LPCWSTR)(void*)queue_procedure, &module);
    WNDCLASSW window_class = {0};
    window_class.lpfnWndProc = queue_procedure;
    window_class.hInstance = module;
    window_class.lpszClassName = L"OrvaneWebView2StandInQueue";
    RegisterClassW(&window_class);
    queue_window = CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, NULL, module, NULL);
    ui_thread = GetCurrentThreadId();
}

void queue_post(Task task, void* argument) {
    Posted* posted = malloc(sizeof *posted);
    posted->task = task;
    posted->argument = argument;
    PostMessageW(queue_window, WM_TASK, 0, (LPARAM)posted);
}

void queue_after(unsigned ms, Task task, void* argument) {
    for (size_t i = 0; i < sizeof timers / sizeof timers[0]; ++i) {
        if (timers[i].id == 0) {
            timers[i].id = next_timer++;
            timers[i].posted.task = task;
            timers[i].posted.argument = argument;
            SetTimer(queue_window, timers[i].id, ms, NULL);
            return;
        }
    }
    queue_post(task, argument); /* no free timer: at once rather than never */
}

BOOL on_ui_thread(void) { return GetCurrentThreadId() == ui_thread; }
