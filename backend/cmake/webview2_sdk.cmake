# The WebView2 SDK restored from NuGet (scripts/windows/restore-webview2-sdk.sh), as the target
# webview2_sdk: its header as a system include folder (its #pragma warning lines would trip
# -Werror otherwise), beside our EventToken.h for MinGW. The SDK's static loader is built for
# MSVC, so nothing links it: programs load WebView2Loader.dll at run time.
#
# ORVANE_WEBVIEW2_SDK: the restored package folder (the one holding build/native/include).
set(ORVANE_WEBVIEW2_SDK "" CACHE PATH "The restored Microsoft.Web.WebView2 package folder")
if(ORVANE_WEBVIEW2_SDK AND EXISTS "${ORVANE_WEBVIEW2_SDK}/build/native/include/WebView2.h")
  add_library(webview2_sdk INTERFACE)
  target_include_directories(webview2_sdk SYSTEM INTERFACE "${ORVANE_WEBVIEW2_SDK}/build/native/include"
                                                           "${CMAKE_CURRENT_LIST_DIR}/webview2")
  # The IID_ constants are defined by the header itself; ole32 and uuid hold what it uses.
  target_link_libraries(webview2_sdk INTERFACE ole32 uuid)
  set(ORVANE_WEBVIEW2_LOADER "${ORVANE_WEBVIEW2_SDK}/build/native/x64/WebView2Loader.dll")
  set(ORVANE_WEBVIEW2_LICENSE "${ORVANE_WEBVIEW2_SDK}/LICENSE.txt")
else()
  message(STATUS "WebView2 SDK not given (ORVANE_WEBVIEW2_SDK): the Windows window is not built")
endif()
