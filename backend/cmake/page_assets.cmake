# The embedded asset table: orvane-embed-assets turns the page build into a generated
# source on every build (after bringing dist/ up to date); the source only changes when the
# page does, so an unchanged page recompiles nothing.
if(CMAKE_CROSSCOMPILING)
  # The table is made on the build machine, so the tool is built with its own compiler and
  # its Brotli and OpenSSL libraries.
  find_program(ORVANE_HOST_CXX NAMES g++ c++ REQUIRED)
  set(embed_tool ${CMAKE_BINARY_DIR}/host/orvane-embed-assets)
  add_custom_command(OUTPUT ${embed_tool}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/host
    COMMAND ${ORVANE_HOST_CXX} -std=c++23 -O2 ${PROJECT_SOURCE_DIR}/tools/embed_assets.cpp -o ${embed_tool}
            -lbrotlienc -lcrypto
    DEPENDS ${PROJECT_SOURCE_DIR}/tools/embed_assets.cpp
    COMMENT "Building the asset embedding tool for the build machine"
    VERBATIM)
  add_custom_target(orvane-embed-assets DEPENDS ${embed_tool})
else()
  add_executable(orvane-embed-assets ${PROJECT_SOURCE_DIR}/tools/embed_assets.cpp)
  target_link_libraries(orvane-embed-assets PRIVATE PkgConfig::BROTLI OpenSSL::Crypto)
  set(embed_tool $<TARGET_FILE:orvane-embed-assets>)
endif()

set(ORVANE_ASSETS_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_target(orvane_page_assets
  COMMAND ${CMAKE_COMMAND} -DREPO=${PROJECT_SOURCE_DIR}/.. -DDIST=${ORVANE_DIST_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/page_build.cmake
  COMMAND ${embed_tool} ${ORVANE_DIST_DIR} ${ORVANE_ASSETS_SOURCE}
  BYPRODUCTS ${ORVANE_ASSETS_SOURCE}
  COMMENT "Embedding the page build"
  VERBATIM)
add_dependencies(orvane_page_assets orvane-embed-assets)
add_library(orvane_assets STATIC ${ORVANE_ASSETS_SOURCE})
target_link_libraries(orvane_assets PUBLIC orvane_core)
add_dependencies(orvane_assets orvane_page_assets)
