#include "app/application.hpp"

namespace orvane_manager::app {

// Until the window lands, start-up ends after its log lines.
int run(int, char**) { return 0; }

}  // namespace orvane_manager::app
