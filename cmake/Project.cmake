# Compiler settings shared by every target of the project, and the helpers
# that turn a body's folder into its static library.

add_library(kv_options INTERFACE)
target_compile_options(kv_options INTERFACE
  -Wall -Wextra -Wsuggest-override -Wno-unused-parameter -Wno-missing-field-initializers
  # values the engine fixes (truncations, interpolations) must come out the same everywhere
  -ffp-contract=off)
target_include_directories(kv_options INTERFACE ${PROJECT_SOURCE_DIR})
if(KV_WERROR)
  target_compile_options(kv_options INTERFACE -Werror)
endif()
if(KV_SANITIZE)
  # float-cast-overflow is outside gcc's "undefined" group: a float converted to
  # an integer that cannot hold it is undefined too
  # Test code (kv_test_code) is checked for memory errors only: its
  # undefined-behaviour checks would add a few hundred KB of check records a
  # unit, which the leak check at the end of every test scans as roots (about
  # two fifths of a test's CPU), and they would check the tests, not the system.
  set(kv_ub $<NOT:$<BOOL:$<TARGET_PROPERTY:KV_TEST_CODE>>>)
  target_compile_options(kv_options INTERFACE -fsanitize=address
    $<${kv_ub}:-fsanitize=undefined,float-cast-overflow>
    $<${kv_ub}:-fno-sanitize-recover=undefined,float-cast-overflow> -fno-omit-frame-pointer)
  target_link_options(kv_options INTERFACE -fsanitize=address,undefined,float-cast-overflow)
endif()
if(KV_TSAN)
  target_compile_options(kv_options INTERFACE -fsanitize=thread -fno-omit-frame-pointer)
  target_link_options(kv_options INTERFACE -fsanitize=thread)
endif()
if(KV_FUZZ)
  target_compile_options(kv_options INTERFACE -fsanitize=fuzzer-no-link,address,undefined)
  target_link_options(kv_options INTERFACE -fsanitize=address,undefined)
endif()

# lld links the sanitized programs in a third of the CPU time of the default
# linker (scripts/install-deps installs it); without it the default one serves.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=lld KV_HAVE_LLD)
if(KV_HAVE_LLD)
  target_link_options(kv_options INTERFACE -fuse-ld=lld)
endif()

# Unity builds (the ci preset): a target's units compile in batches, so that most
# of the time spent parsing shared headers is spent once a batch. A unit's batch
# is fixed by its own file name (a hash of it, within its folder), not by its
# place in the folder: adding a unit changes only the batch it joins, so a name
# clash a new unit brings shows up with that unit. Units whose file-local names
# or using-directives clash with a batch neighbour's are listed in
# cmake/UnitySkip.cmake and compile alone; scripts/check-unity-overloads finds
# the clash that does not fail to compile.
set(KV_UNITY_BATCH 12 CACHE STRING "Most units per unity batch, on average")
# A test program's units are small and share the test headers and GoogleTest's:
# they batch across the subfolders of the program's folder, in larger batches,
# so that fewer compiler runs each pay the two CPU seconds a run spends before
# it reads its first unit (loading GoogleTest's precompiled header).
set(KV_UNITY_TEST_BATCH 24 CACHE STRING "Most units per unity batch of a test program, on average")
if(CMAKE_UNITY_BUILD)
  # in a batch every unit is an included file, where a test class derived from
  # a fixture in an anonymous namespace draws a warning meant for headers
  target_compile_options(kv_options INTERFACE $<$<COMPILE_LANGUAGE:CXX>:-Wno-subobject-linkage>
    # file-local functions stay in the object even where inlined, for the check
    -fkeep-static-functions)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/UnitySkip.cmake)

# kv_unity_batches(): sorts the units of every target into their batches; called
# once, after every folder is added. A folder of n units has the smallest power
# of two of buckets that gives at most KV_UNITY_BATCH units a bucket on average,
# so buckets change only when a folder doubles.
function(kv_unity_batches)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  set(dirs ${PROJECT_SOURCE_DIR})
  set(targets "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subs})
    get_property(tgts DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND targets ${tgts})
  endwhile()

  list(TRANSFORM KV_UNITY_SKIP PREPEND ${PROJECT_SOURCE_DIR}/ OUTPUT_VARIABLE skips)
  foreach(tgt ${targets})
    get_target_property(type ${tgt} TYPE)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE|SHARED_LIBRARY)$")
      continue()
    endif()
    get_target_property(unity ${tgt} UNITY_BUILD)
    get_target_property(own ${tgt} KV_OWN_BATCHES)
    if(NOT unity OR own)
      continue()  # not batched, or batched its own way
    endif()
    get_target_property(srcs ${tgt} SOURCES)
    get_target_property(base ${tgt} SOURCE_DIR)
    # a test program batches below its own folder as one, in batches of its own size
    get_target_property(root ${tgt} KV_UNITY_ROOT)
    get_target_property(batch ${tgt} KV_UNITY_BATCH)
    if(NOT batch)
      set(batch ${KV_UNITY_BATCH})
    endif()
    set(folders "")
    set(units "")
    foreach(src ${srcs})
      if(NOT src MATCHES "\\.(cpp|c)$" OR src MATCHES "^\\$<")
        continue()
      endif()
      get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${base})
      if(abs IN_LIST skips)
        continue()
      endif()
      get_filename_component(folder ${abs} DIRECTORY)
      string(FIND "${abs}" "${root}/" at)
      if(root AND at EQUAL 0)
        set(folder ${root})
      endif()
      string(MAKE_C_IDENTIFIER "${folder}" key)
      list(APPEND units ${abs})
      list(APPEND folders ${key})
      math(EXPR count_${key} "${count_${key}}+1")
    endforeach()
    set(i 0)
    foreach(abs ${units})
      list(GET folders ${i} key)
      math(EXPR i "${i}+1")
      set(buckets 1)
      math(EXPR most "${batch}")
      while(buckets LESS 64 AND count_${key} GREATER most)
        math(EXPR buckets "${buckets}*2")
        math(EXPR most "${buckets}*${batch}")
      endwhile()
      get_filename_component(name ${abs} NAME)
      string(MD5 hash "${name}")
      string(SUBSTRING "${hash}" 0 6 hash)
      math(EXPR bucket "0x${hash} % ${buckets}")
      string(REGEX REPLACE "^${PROJECT_SOURCE_DIR}/?" "" rel "${abs}")
      get_filename_component(rel "${rel}" DIRECTORY)
      string(FIND "${abs}" "${root}/" at)
      if(root AND at EQUAL 0)
        string(REGEX REPLACE "^${PROJECT_SOURCE_DIR}/?" "" rel "${root}")
      endif()
      string(MAKE_C_IDENTIFIER "${rel}_${bucket}" group)
      set_source_files_properties(${abs} TARGET_DIRECTORY ${tgt} PROPERTIES UNITY_GROUP ${group})
    endforeach()
    # a folder's count is this target's own: a folder shared by two targets
    # (a test program and a fuzz replay) is batched alike in both
    foreach(key ${folders})
      unset(count_${key})
    endforeach()
    set_target_properties(${tgt} PROPERTIES UNITY_BUILD_MODE GROUP)
  endforeach()
endfunction()

# kv_add_body(<target> <folder>): one static library from every source below <folder>.
# New files are picked up at the next build (CONFIGURE_DEPENDS), so adding a unit
# never needs an edit here.
function(kv_add_body target folder)
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/${folder}/*.cpp ${PROJECT_SOURCE_DIR}/${folder}/*.c)
  list(FILTER srcs EXCLUDE REGEX "/CMakeFiles/")
  if(ARGN)
    foreach(excl ${ARGN})
      list(FILTER srcs EXCLUDE REGEX "${excl}")
    endforeach()
  endif()
  if(NOT srcs)
    # a body with no units yet still gives a library, so that others can link it
    set(srcs ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${target} STATIC ${srcs})
  target_link_libraries(${target} PUBLIC kv_options)
endfunction()

# kv_test_code(<target>): the target's own sources are test code. In the Debug
# (ci) build they compile at -O0, which takes half the time of -O1; the libraries
# under test keep their flags.
function(kv_test_code target)
  set_target_properties(${target} PROPERTIES KV_TEST_CODE ON)
  target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O0>)
  if(CCACHE_PROGRAM)
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# kv_add_program(<target> <sources...>): an executable with the memory hooks and
# the global new/delete linked in.
function(kv_add_program target)
  add_executable(${target} ${ARGN})
  target_link_libraries(${target} PRIVATE kv_memory kv_options)
  if(KV_SANITIZE)
    # every test runs in a process of its own: a position-dependent program
    # starts without relocating its large image first, a second sooner for the
    # engine's tests (the sanitized build only ever runs here)
    target_link_options(${target} PRIVATE -no-pie)
  endif()
endfunction()
