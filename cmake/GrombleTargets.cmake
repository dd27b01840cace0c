# Sources are picked up by folder so that adding a file needs no edit here.
function(gromble_glob_sources out)
  set(files)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
      ${CMAKE_SOURCE_DIR}/${dir}/*.cpp ${CMAKE_SOURCE_DIR}/${dir}/*.c)
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

# A library target that may still be empty while its subsystem is being written.
function(gromble_static_library name)
  cmake_parse_arguments(ARG "" "" "DIRS;EXCLUDE" ${ARGN})
  gromble_glob_sources(srcs ${ARG_DIRS})
  foreach(pattern IN LISTS ARG_EXCLUDE)
    list(FILTER srcs EXCLUDE REGEX "${pattern}")
  endforeach()
  if(NOT srcs)
    set(stub ${CMAKE_BINARY_DIR}/stubs/${name}_empty.cpp)
    file(WRITE ${stub} "// ${name} has no sources yet.\n")
    set(srcs ${stub})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()

# One GoogleTest executable per tests/ folder, labelled by folder. Tests are discovered
# when ctest runs, so a build never has to start a sanitized binary.
function(gromble_test folder)
  cmake_parse_arguments(ARG "" "" "LIBS;LABELS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(target test_${folder})
  add_executable(${target} ${srcs})
  target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_definitions(${target} PRIVATE
    GROMBLE_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    GROMBLE_DATA_DIR="${CMAKE_SOURCE_DIR}/data"
    GROMBLE_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS "${folder};${ARG_LABELS}")
  # ctest runs every test in a process of its own; the whole program once more in one process finds the state
  # one test leaves behind for the next (a handler outliving its object), as a developer running it would.
  add_test(NAME ${folder}.AllInOneProcess COMMAND ${target} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR})
  set_tests_properties(${folder}.AllInOneProcess PROPERTIES LABELS "${folder};${ARG_LABELS}")
endfunction()

function(add_dependencies_if_exists target)
  if(TARGET ${target})
    add_dependencies(${target} ${ARGN})
  endif()
endfunction()
