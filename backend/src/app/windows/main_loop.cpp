/*
 * Runs functions on the UI thread: post_to_main puts each task on the heap and posts its pointer
 * to a message-only window, whose procedure runs it and deletes it when the loop dispatches it;
 * start_task_window must create that window first.
 */
#include "app/windows/main_loop.hpp"

#include <windows.h>

#include <atomic>

namespace orvane_manager::app::windows {

namespace {

using Task = std::function<void()>;
constexpr UINT kRunTask = WM_APP + 1;
constexpr wchar_t kClassName[] = L"OrvaneManagerTasks";
// Atomic because posting threads read it while the UI thread sets and clears it.
std::atomic<HWND> task_window{nullptr};

LRESULT CALLBACK task_procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message != kRunTask) return DefWindowProcW(window, message, wparam, lparam);
    Task* task = reinterpret_cast<Task*>(lparam);
    (*task)();
    delete task;
    return 0;
}

}  // namespace

bool start_task_window() {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = task_procedure;
    type.hInstance = GetModuleHandleW(nullptr);
    type.lpszClassName = kClassName;
    RegisterClassExW(&type);
    HWND window = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, type.hInstance, nullptr);
    task_window = window;
    return window != nullptr;
}

void stop_task_window() {
    if (HWND window = task_window.exchange(nullptr)) DestroyWindow(window);
}

void post_to_main(std::function<void()> task) {
    auto* queued = new Task(std::move(task));
    HWND window = task_window.load();
    // With no window, or when the post fails, the task is never run, so it is deleted here rather
    // than left allocated.
    if (!window || !PostMessageW(window, kRunTask, 0, reinterpret_cast<LPARAM>(queued))) delete queued;
}

}  // namespace orvane_manager::app::windows
