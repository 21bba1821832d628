# The embedded asset table: orvane-embed-assets turns the page build into a generated
# source on every build (after bringing dist/ up to date); the source only changes when the
# page does, so an unchanged page recompiles nothing.
add_executable(orvane-embed-assets tools/embed_assets.cpp)
target_link_libraries(orvane-embed-assets PRIVATE PkgConfig::BROTLI OpenSSL::Crypto)

set(ORVANE_ASSETS_SOURCE ${CMAKE_BINARY_DIR}/generated/embedded_assets.cpp)
add_custom_target(orvane_page_assets
  COMMAND ${CMAKE_COMMAND} -DREPO=${PROJECT_SOURCE_DIR}/.. -DDIST=${ORVANE_DIST_DIR}
          -P ${CMAKE_CURRENT_LIST_DIR}/page_build.cmake
  COMMAND orvane-embed-assets ${ORVANE_DIST_DIR} ${ORVANE_ASSETS_SOURCE}
  BYPRODUCTS ${ORVANE_ASSETS_SOURCE}
  COMMENT "Embedding the page build"
  VERBATIM)
add_library(orvane_assets STATIC ${ORVANE_ASSETS_SOURCE})
target_link_libraries(orvane_assets PUBLIC orvane_core)
add_dependencies(orvane_assets orvane_page_assets)
