#pragma once
// The custom URI scheme that serves the embedded page to the web view.
#include <webkit2/webkit2.h>

#include "app/assets.hpp"

namespace orvane_manager::app::gtk {

// Registers the scheme on `web_context`; `table` must outlive it.
void register_asset_scheme(WebKitWebContext* web_context, const AssetTable& table);

}  // namespace orvane_manager::app::gtk
