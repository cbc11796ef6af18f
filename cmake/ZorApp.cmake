# The editor program's forms and components live in four folders but form one library, as they
# reach each other through their globals.
set(_app_sources)
foreach(dir components config mainwin tools)
  zor_glob_sources(_s ${PROJECT_SOURCE_DIR}/${dir} EXCLUDE "/mainwin/main\\.cpp$")
  list(APPEND _app_sources ${_s})
endforeach()
# fontconfig: the start-up reads the font configuration on a thread of its own (mainwin/fontwarmup).
pkg_check_modules(ZorFontconfig REQUIRED IMPORTED_TARGET fontconfig)
# nettle: the key derivation of the configurations' passwords (config/password).
pkg_check_modules(ZorNettle REQUIRED IMPORTED_TARGET nettle)
zor_static_library(zor_app SOURCES ${_app_sources}
  LINK zor_engine zor_platform Qt6::Widgets Qt6::PrintSupport PkgConfig::ZorFontconfig PkgConfig::ZorNettle)
# The program finds the resource bundle beside itself; tests run from the same folder.
add_dependencies(zor_app zorres)
# Units whose file-local helpers or global names clash with another unit's when batched.
set_source_files_properties(
  ${PROJECT_SOURCE_DIR}/tools/zorclip.cpp ${PROJECT_SOURCE_DIR}/tools/filestate.cpp
  ${PROJECT_SOURCE_DIR}/mainwin/finderscmds.cpp ${PROJECT_SOURCE_DIR}/mainwin/textcmds.cpp
  ${PROJECT_SOURCE_DIR}/mainwin/zorsort.cpp ${PROJECT_SOURCE_DIR}/mainwin/transformcmds.cpp
  ${PROJECT_SOURCE_DIR}/mainwin/linesort.cpp
  ${PROJECT_SOURCE_DIR}/tools/qwkview.cpp ${PROJECT_SOURCE_DIR}/tools/search/bgsearch.cpp
  TARGET_DIRECTORY zor_app PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
