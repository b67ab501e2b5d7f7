# Helpers shared by every folder of the project.
#
# Components register themselves from static initialisers, and nothing else may reference a
# component that only templates name, so every program links our libraries whole. To keep each
# archive on the link line once, libraries do not link each other: each one records its own
# dependencies, and a program links the closure of them, every library once, whole.
#
# A few folders are shared modules instead (longshot_module): the window backend, which alone
# needs SDL2, OpenGL and the mixer, and the simulation on Bullet, so that a headless run or a run
# without bodies never loads them. Their code calls into our static libraries, which stay in the
# program; a program that loads or links a module exports its symbols for it (see docs/startup.md).

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(OpenSSL REQUIRED)
find_package(PNG REQUIRED)
find_package(JPEG REQUIRED)
# The C libraries every run uses link in from their archives, where the system has them: as shared
# libraries each is one more object the kernel maps and the dynamic loader binds at every start,
# for the few functions we call. Their symbols stay out of what a program exports, so a library
# loaded later with its own copy (libcurl's libcrypto, HarfBuzz's FreeType, the window module's
# zlib) never binds to ours, and no object of one copy reaches the other.
function(_longshot_use_archive target archive)
  string(MAKE_C_IDENTIFIER "LONGSHOT_${archive}" var)
  find_library(${var} NAMES ${archive})
  if(${var})
    foreach(config "" _RELEASE _DEBUG _RELWITHDEBINFO _MINSIZEREL)
      set_property(TARGET ${target} PROPERTY IMPORTED_LOCATION${config} "${${var}}")
    endforeach()
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_LIBRARIES Threads::Threads m ${CMAKE_DL_LIBS})
    set_property(TARGET ${target} APPEND PROPERTY INTERFACE_LINK_OPTIONS LINKER:--exclude-libs,${archive})
  endif()
endfunction()
foreach(pair "SQLite::SQLite3;libsqlite3.a" "OpenSSL::Crypto;libcrypto.a" "PNG::PNG;libpng16.a"
             "JPEG::JPEG;libjpeg.a" "ZLIB::ZLIB;libz.a")
  list(GET pair 0 target)
  list(GET pair 1 archive)
  _longshot_use_archive(${target} ${archive})
endforeach()

# The same for a library found with pkg_check_modules(PREFIX REQUIRED IMPORTED_TARGET ...), when
# every library of its static link line has an archive (otherwise it stays shared).
function(longshot_pkg_archives prefix)
  # Each library once, where it last appears: an archive must come after the archives using it.
  set(names ${${prefix}_STATIC_LIBRARIES})
  list(REVERSE names)
  list(REMOVE_DUPLICATES names)
  list(REVERSE names)
  set(archives "")
  set(options "")
  foreach(name ${names})
    if(name STREQUAL "m" OR name STREQUAL "dl" OR name STREQUAL "pthread")
      list(APPEND archives ${name})
      continue()
    endif()
    string(MAKE_C_IDENTIFIER "LONGSHOT_lib${name}.a" var)
    find_library(${var} NAMES lib${name}.a)
    if(NOT ${var})
      return()
    endif()
    list(APPEND archives "${${var}}")
    list(APPEND options LINKER:--exclude-libs,lib${name}.a)
  endforeach()
  set_property(TARGET PkgConfig::${prefix} PROPERTY INTERFACE_LINK_LIBRARIES ${archives})
  set_property(TARGET PkgConfig::${prefix} APPEND PROPERTY INTERFACE_LINK_OPTIONS ${options})
endfunction()
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_compile_definitions(GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

# Our static libraries are thin archives (lists of the object files): a full copy of every object
# in a second place would take hundreds of megabytes of each build folder.
foreach(lang C CXX)
  set(CMAKE_${lang}_ARCHIVE_CREATE "<CMAKE_AR> qcT <TARGET> <LINK_FLAGS> <OBJECTS>")
  set(CMAKE_${lang}_ARCHIVE_APPEND "<CMAKE_AR> qT <TARGET> <LINK_FLAGS> <OBJECTS>")
endforeach()

set(LONGSHOT_OWN_LIBRARIES "" CACHE INTERNAL "")
set(LONGSHOT_GAME_LIBRARIES "" CACHE INTERNAL "")
set(LONGSHOT_MODULES "" CACHE INTERNAL "")

# Adds the libraries `libs` (ours and their own dependencies, depth first) to the variable `out`.
function(_longshot_closure out)
  set(result ${${out}})
  foreach(lib ${ARGN})
    if(lib IN_LIST LONGSHOT_OWN_LIBRARIES AND NOT lib IN_LIST result)
      list(APPEND result ${lib})
      get_property(deps GLOBAL PROPERTY LONGSHOT_DEPS_${lib})
      _longshot_closure(result ${deps})
    endif()
  endforeach()
  set(${out} ${result} PARENT_SCOPE)
endfunction()

# A module that serves one of our libraries (its code is that library's, behind an interface) is
# linked into every program that has the library, as a shared library it needs whether or not it
# names a symbol of it, unless the program loads modules on demand (longshot_load_modules).
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED "LINKER:--push-state,--no-as-needed" "<LINK_ITEM>" "LINKER:--pop-state")
set(CMAKE_LINK_LIBRARY_USING_NO_AS_NEEDED_SUPPORTED TRUE)

# Links a program to `items`: our libraries (with everything they need) whole, a module as a
# shared library (the program then exports its symbols to it), others as usual. May be called more
# than once for a program; a library already linked is not linked again.
function(longshot_link target)
  get_property(linked TARGET ${target} PROPERTY LONGSHOT_LINKED)
  set(own "")
  foreach(item ${ARGN})
    if(item IN_LIST LONGSHOT_MODULES)
      get_property(deps GLOBAL PROPERTY LONGSHOT_DEPS_${item})
      _longshot_closure(own ${deps})
      target_link_libraries(${target} PRIVATE ${item})
      set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
    elseif(item IN_LIST LONGSHOT_OWN_LIBRARIES)
      _longshot_closure(own ${item})
    else()
      target_link_libraries(${target} PRIVATE ${item})
    endif()
  endforeach()
  foreach(lib ${own})
    if(NOT lib IN_LIST linked)
      target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
      list(APPEND linked ${lib})
    endif()
  endforeach()
  foreach(module ${LONGSHOT_MODULES})
    get_property(served GLOBAL PROPERTY LONGSHOT_SERVES_${module})
    if(served AND served IN_LIST linked AND NOT module IN_LIST linked)
      set(loads "$<BOOL:$<TARGET_PROPERTY:${target},LONGSHOT_LOADS_MODULES>>")
      target_link_libraries(${target} PRIVATE "$<$<NOT:${loads}>:$<LINK_LIBRARY:NO_AS_NEEDED,${module}>>")
      set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
      list(APPEND linked ${module})
    endif()
  endforeach()
  set_property(TARGET ${target} PROPERTY LONGSHOT_LINKED ${linked})
endfunction()

# A program that loads every module at run time (dlopen): it holds what the modules call into,
# exports it to them, and has them built beside it.
function(longshot_load_modules target)
  foreach(module ${LONGSHOT_MODULES})
    get_property(deps GLOBAL PROPERTY LONGSHOT_DEPS_${module})
    longshot_link(${target} ${deps})
    add_dependencies(${target} ${module})
  endforeach()
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON LONGSHOT_LOADS_MODULES ON)
endfunction()

# The sources of a library in the current folder (and in `subfolders`) into the variable `out`.
function(_longshot_sources out)
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${ARGN})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# Compiles `name` with its dependencies' include folders and definitions; our own libraries among
# `deps` are recorded for programs (never linked here), other items are linked as usual.
function(_longshot_dependencies name)
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(own "")
  foreach(item ${ARGN})
    if(item IN_LIST LONGSHOT_OWN_LIBRARIES)
      list(APPEND own ${item})
      add_dependencies(${name} ${item})
      # Compile with what the dependency's users need (include folders, definitions).
      target_include_directories(${name} PUBLIC $<TARGET_PROPERTY:${item},INTERFACE_INCLUDE_DIRECTORIES>)
      target_compile_definitions(${name} PUBLIC $<TARGET_PROPERTY:${item},INTERFACE_COMPILE_DEFINITIONS>)
    else()
      target_link_libraries(${name} PUBLIC ${item})
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY LONGSHOT_DEPS_${name} ${own})
endfunction()

# longshot_library(name [deps...] [SUBFOLDERS dir...]): a static library of every .cpp in the
# current folder (and in the listed subfolders, which hold parts of the same library).
# Our own libraries among `deps` are recorded for programs; other items are linked as usual.
function(longshot_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SUBFOLDERS")
  _longshot_sources(sources ${arg_SUBFOLDERS})
  if(NOT sources)
    # A folder whose sources are still to come builds as an empty library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  _longshot_dependencies(${name} ${arg_UNPARSED_ARGUMENTS})
  set(LONGSHOT_OWN_LIBRARIES ${LONGSHOT_OWN_LIBRARIES} ${name} CACHE INTERNAL "")
  set(LONGSHOT_GAME_LIBRARIES ${LONGSHOT_GAME_LIBRARIES} ${name} CACHE INTERNAL "")
endfunction()

# longshot_module(name [deps...] [SERVES library]): a shared module of every .cpp in the current
# folder, built as longshot-NAME.so beside the program, which loads it by that path when it is
# first needed. Our own libraries among `deps` are not linked into it: it uses the program's (one
# copy of every registry and static); other items (SDL2, ...) are its own and load with it. A
# module that SERVES a library is linked into the programs that have it (see longshot_link).
function(longshot_module name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "SERVES" "")
  set_property(GLOBAL PROPERTY LONGSHOT_SERVES_${name} ${arg_SERVES})
  _longshot_sources(sources)
  add_library(${name} SHARED ${sources})
  set_target_properties(${name} PROPERTIES PREFIX "" OUTPUT_NAME longshot-${name}
                                           LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  _longshot_dependencies(${name} ${arg_UNPARSED_ARGUMENTS})
  set(LONGSHOT_MODULES ${LONGSHOT_MODULES} ${name} CACHE INTERNAL "")
endfunction()

# longshot_test(name [deps...]): a GoogleTest program of every .cpp in the current folder.
function(longshot_test name)
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${sources})
  longshot_link(${name} ${ARGN})
  target_link_libraries(${name} PRIVATE GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE LONGSHOT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
                                             LONGSHOT_BINARY_DIR="${PROJECT_BINARY_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "LONGSHOT_QUIET=1")
endfunction()
