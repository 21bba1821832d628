# cmake -DREPO=<repo root> -DDIST=<page build> -P page_build.cmake
# Brings the page build up to date before it is embedded. Node is not needed when dist/ is
# already there: with npm and the installed page toolchain (node_modules) the page is built
# when dist/ is missing or older than its sources; without them an existing dist/ is used
# as it is, and a missing one stops the build with what to do. A DIST other than the
# repository's dist/ (ORVANE_DIST_DIR) is always taken as it is.
set(index "${DIST}/index.html")
find_program(NPM npm)
# npm builds into the repository's own dist/; a page build elsewhere is taken as it is.
get_filename_component(dist_path "${DIST}" ABSOLUTE)
get_filename_component(own_dist "${REPO}/dist" ABSOLUTE)
set(toolchain OFF)
if(NPM AND EXISTS "${REPO}/node_modules" AND EXISTS "${REPO}/package.json" AND dist_path STREQUAL own_dist)
  set(toolchain ON)
endif()

set(stale OFF)
if(NOT EXISTS "${index}")
  set(stale ON)
elseif(toolchain)
  file(GLOB_RECURSE sources "${REPO}/web/*" "${REPO}/public/*")
  foreach(name index.html package.json package-lock.json vite.config.ts tsconfig.json tailwind.config.ts
               postcss.config.js)
    if(EXISTS "${REPO}/${name}")
      list(APPEND sources "${REPO}/${name}")
    endif()
  endforeach()
  foreach(source IN LISTS sources)
    if("${source}" IS_NEWER_THAN "${index}")
      set(stale ON)
      break()
    endif()
  endforeach()
endif()

if(NOT stale)
  return()
endif()
if(NOT toolchain)
  message(FATAL_ERROR
    "The page build ${DIST} is missing, and it cannot be made here: "
    "building the window embeds it, which needs Node.js with npm and the page toolchain. "
    "Run scripts/install-deps.sh (or `npm ci`), then build again; "
    "or copy a finished dist/ into ${REPO}.")
endif()
message(STATUS "Building the page (npm run build)")
execute_process(COMMAND "${NPM}" run build WORKING_DIRECTORY "${REPO}" RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "The page build failed (npm run build): ${result}")
endif()
