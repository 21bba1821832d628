/*
 * Queues a task on the default GLib main context; each task runs once and is then deleted by the
 * destroy callback.
 */
#include "app/gtk/main_loop.hpp"

#include <glib.h>

namespace orvane_manager::app::gtk {

namespace {

using Task = std::function<void()>;

gboolean run_task(gpointer data) {
    (*static_cast<Task*>(data))();
    return G_SOURCE_REMOVE;
}

void delete_task(gpointer data) { delete static_cast<Task*>(data); }

}  // namespace

void post_to_main(std::function<void()> task) {
    g_idle_add_full(G_PRIORITY_DEFAULT, run_task, new Task(std::move(task)), delete_task);
}

}  // namespace orvane_manager::app::gtk
