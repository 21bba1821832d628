#pragma once
// UTF-8 and the UTF-16 of Windows' wide calls (Windows builds only).
#include <string>
#include <string_view>

namespace orvane_manager::platform {

std::wstring widen(std::string_view s);
std::string narrow(std::wstring_view w);

}  // namespace orvane_manager::platform
