# orvane-manager.exe: the Windows window (Win32 with WebView2), a GUI program without a console.
# It loads WebView2Loader.dll from its own folder at run time; the package folder holds the
# two with the SDK's licence text, and a zip of it.
enable_language(RC)
file(GLOB WINDOWS_WINDOW_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/windows/*.cpp)
add_executable(orvane-manager WIN32 ${PROJECT_SOURCE_DIR}/src/main.cpp ${PROJECT_SOURCE_DIR}/src/app/application.cpp
                                    ${WINDOWS_WINDOW_SOURCES} ${PROJECT_SOURCE_DIR}/src/app/windows/orvane-manager.rc)
# The resource compiler finds the icon and the manifest here.
target_include_directories(orvane-manager PRIVATE ${PROJECT_SOURCE_DIR}/icons ${PROJECT_SOURCE_DIR}/src/app/windows)
target_compile_definitions(orvane-manager PRIVATE _WIN32_WINNT=0x0A00 WINVER=0x0A00 UNICODE _UNICODE)
target_link_libraries(orvane-manager PRIVATE orvane_commands orvane_application orvane_assets webview2_sdk
                                             shlwapi shell32 user32 gdi32)

set(ORVANE_PACKAGE_DIR ${CMAKE_BINARY_DIR}/package/orvane-manager)
add_custom_target(orvane-manager-package ALL
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${ORVANE_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ORVANE_PACKAGE_DIR}
  COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:orvane-manager> ${ORVANE_WEBVIEW2_LOADER} ${ORVANE_PACKAGE_DIR}/
  COMMAND ${CMAKE_COMMAND} -E copy ${ORVANE_WEBVIEW2_LICENSE} ${ORVANE_PACKAGE_DIR}/WebView2Loader.LICENSE.txt
  # What a user runs carries no symbol tables.
  COMMAND ${CMAKE_STRIP} --strip-all ${ORVANE_PACKAGE_DIR}/orvane-manager.exe
  COMMAND ${CMAKE_COMMAND} -E chdir ${CMAKE_BINARY_DIR}/package ${CMAKE_COMMAND} -E tar cf orvane-manager.zip
          --format=zip orvane-manager
  DEPENDS orvane-manager
  COMMENT "Packaging orvane-manager.exe with WebView2Loader.dll"
  VERBATIM)
