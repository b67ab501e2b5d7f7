# Helpers shared by every folder of the project.
#
# Components register themselves from static initialisers, and nothing else may reference a
# component that only templates name, so every program links our libraries whole. To keep each
# archive on the link line once, libraries do not link each other: each one records its own
# dependencies, and a program links the closure of them, every library once, whole.

find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(SQLite3 REQUIRED)
find_package(glm REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(fmt REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)

add_compile_definitions(GLM_ENABLE_EXPERIMENTAL GLM_FORCE_SILENT_WARNINGS)

set(LONGSHOT_OWN_LIBRARIES "" CACHE INTERNAL "")
set(LONGSHOT_GAME_LIBRARIES "" CACHE INTERNAL "")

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

# Links a program to `items`: our libraries (with everything they need) whole, others as usual.
function(longshot_link target)
  set(own "")
  foreach(item ${ARGN})
    if(item IN_LIST LONGSHOT_OWN_LIBRARIES)
      _longshot_closure(own ${item})
    else()
      target_link_libraries(${target} PRIVATE ${item})
    endif()
  endforeach()
  foreach(lib ${own})
    target_link_libraries(${target} PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,${lib}>")
  endforeach()
endfunction()

# longshot_library(name [deps...] [SUBFOLDERS dir...]): a static library of every .cpp in the
# current folder (and in the listed subfolders, which hold parts of the same library).
# Our own libraries among `deps` are recorded for programs; other items are linked as usual.
function(longshot_library name)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "" "SUBFOLDERS")
  set(globs ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(sub ${arg_SUBFOLDERS})
    list(APPEND globs ${CMAKE_CURRENT_SOURCE_DIR}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${globs})
  if(NOT sources)
    # A folder whose sources are still to come builds as an empty library.
    set(sources ${CMAKE_CURRENT_BINARY_DIR}/${name}_empty.cpp)
    file(WRITE ${sources} "// no sources yet\n")
  endif()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  set(own "")
  foreach(item ${arg_UNPARSED_ARGUMENTS})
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
  set(LONGSHOT_OWN_LIBRARIES ${LONGSHOT_OWN_LIBRARIES} ${name} CACHE INTERNAL "")
  set(LONGSHOT_GAME_LIBRARIES ${LONGSHOT_GAME_LIBRARIES} ${name} CACHE INTERNAL "")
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
