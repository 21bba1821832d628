# The application layer that both windows share: the embedded page build and the context,
# assets, bridge, host script and navigation rule (src/app, without a window).
# The page build that the window embeds (the back end's ../dist).
set(ORVANE_DIST_DIR "${PROJECT_SOURCE_DIR}/../dist" CACHE PATH "Page build embedded into the window")
option(ORVANE_DEV_SERVER "Development build: the window loads the page from the development server" OFF)
include(${CMAKE_CURRENT_LIST_DIR}/page_assets.cmake)

# Application context: identity, window settings, asset lookup, IPC bridge, window icon.
file(GLOB APP_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/src/app/*.cpp)
list(REMOVE_ITEM APP_SOURCES ${CMAKE_CURRENT_SOURCE_DIR}/src/app/application.cpp)
add_library(orvane_application STATIC ${APP_SOURCES})
target_link_libraries(orvane_application PUBLIC orvane_core PkgConfig::BROTLI)
if(ORVANE_DEV_SERVER)
  target_compile_definitions(orvane_application PRIVATE ORVANE_DEV_SERVER_URL="http://127.0.0.1:5173/")
endif()
