# The libraries of the browser build, under the names the native build finds them by.
#
# glm, nlohmann/json, CLI11 and stb are header-only: their system headers are reached through a
# folder of links holding only them (the system's include folder as a whole would bring the host's
# C library along). SQLite and libjpeg-turbo are compiled for WebAssembly from Debian's sources,
# which scripts/web fetches and prepares in RAILYARD_WEB_DEPS:
#   sqlite/sqlite3.c, sqlite/sqlite3.h       the amalgamation made from Debian's sqlite3 source
#   jpeg/include/*.h, jpeg/lib/libjpeg.a     libjpeg-turbo built with emcmake

set(RAILYARD_WEB_DEPS "${CMAKE_SOURCE_DIR}/build-web/deps" CACHE PATH "SQLite and libjpeg-turbo prepared for the web build")
set(RAILYARD_HOST_INCLUDE "/usr/include" CACHE PATH "Where the header-only libraries are installed")

set(host_headers ${CMAKE_BINARY_DIR}/host-include)
file(MAKE_DIRECTORY ${host_headers})
foreach(folder glm nlohmann CLI stb)
  if(NOT EXISTS ${RAILYARD_HOST_INCLUDE}/${folder})
    message(FATAL_ERROR "${RAILYARD_HOST_INCLUDE}/${folder} is missing: run scripts/setup")
  endif()
  file(CREATE_LINK ${RAILYARD_HOST_INCLUDE}/${folder} ${host_headers}/${folder} SYMBOLIC)
endforeach()

add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${host_headers})
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${host_headers})
add_library(CLI11::CLI11 INTERFACE IMPORTED)
target_include_directories(CLI11::CLI11 SYSTEM INTERFACE ${host_headers})
set(STB_INCLUDE_DIR ${host_headers}/stb)

foreach(needed sqlite/sqlite3.c jpeg/lib/libjpeg.a)
  if(NOT EXISTS ${RAILYARD_WEB_DEPS}/${needed})
    message(FATAL_ERROR "${RAILYARD_WEB_DEPS}/${needed} is missing: scripts/web prepares it")
  endif()
endforeach()

# The page has one thread and loads no extensions; the rest is SQLite as the system builds it.
add_library(railyard_sqlite3 STATIC ${RAILYARD_WEB_DEPS}/sqlite/sqlite3.c)
target_compile_definitions(railyard_sqlite3 PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
target_compile_options(railyard_sqlite3 PRIVATE -w)
target_include_directories(railyard_sqlite3 SYSTEM INTERFACE ${RAILYARD_WEB_DEPS}/sqlite)
add_library(SQLite::SQLite3 ALIAS railyard_sqlite3)

add_library(JPEG::JPEG STATIC IMPORTED)
set_target_properties(JPEG::JPEG PROPERTIES IMPORTED_LOCATION ${RAILYARD_WEB_DEPS}/jpeg/lib/libjpeg.a)
target_include_directories(JPEG::JPEG SYSTEM INTERFACE ${RAILYARD_WEB_DEPS}/jpeg/include)
