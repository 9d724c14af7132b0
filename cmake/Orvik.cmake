# Helpers shared by every folder.
#
# Precompiled headers. Parsing the standard, Qt and GoogleTest headers is
# most of a translation unit's front-end time, so each kind of target shares
# one precompiled set (CMake's REUSE_FROM): product libraries with Qt, test
# programs, benchmark programs, each with a variant without Qt. A small host
# target per kind builds the set with that kind's flags; the header files
# themselves still include what they use, so ORVIK_PCH=OFF builds as well
# (the CI builds one library so to catch a missing include).
option(ORVIK_PCH "Precompile the standard, Qt and test headers most sources include" ON)

set(ORVIK_PCH_STD <algorithm> <array> <atomic> <cmath> <cstdint> <cstring> <functional> <limits>
    <map> <memory> <mutex> <stdexcept> <string> <type_traits> <utility> <vector>)
set(ORVIK_PCH_QT <QObject> <QString> <QStringList> <QVariant> <QCoreApplication> <QPointer>
    <QTimer> <QThread> <QFile> <QColor> <QImage> <QPainter> <QCursor> <QMouseEvent>
    <QApplication> <QWidget> <QLabel> <QPushButton> <QToolButton> <QComboBox> <QFrame>
    <QVBoxLayout> <QHBoxLayout> <QStyleOption> <QMenu> <QAction>)
set(ORVIK_PCH_TEST <gtest/gtest.h> <random> <thread>)
set(ORVIK_PCH_QT_TEST <QSignalSpy> <QTest>)
set(ORVIK_PCH_BENCH <benchmark/benchmark.h> <random>)

# clang stamps a precompiled header with its build time; without the stamp
# (and with ccache told to accept a header made during the build) the
# compiler cache serves the users of a precompiled header too.
if(ORVIK_PCH AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options("SHELL:-Xclang -fno-pch-timestamp")
endif()

# orvik_linked(<var> <target>)
#   Sets <var> to every target <target> links, directly or through others.
function(orvik_linked var target)
  set(seen)
  set(todo ${target})
  while(todo)
    list(POP_FRONT todo t)
    if(NOT TARGET ${t} OR t IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${t})
    get_target_property(imported ${t} IMPORTED)
    get_target_property(libs ${t} INTERFACE_LINK_LIBRARIES)
    if(NOT imported)
      get_target_property(own ${t} LINK_LIBRARIES)
      if(own)
        list(APPEND libs ${own})
      endif()
    endif()
    foreach(l ${libs})
      if(l AND NOT l MATCHES "^\\$<")
        list(APPEND todo ${l})
      endif()
    endforeach()
  endwhile()
  set(${var} ${seen} PARENT_SCOPE)
endfunction()

# orvik_pch_host(<var> <kind>)
#   Sets <var> to the host of the precompiled headers of <kind> (lib, lib_qt, libui, libui_qt,
#   test, test_qt, bench, bench_qt), made on first use with that kind's flags.
function(orvik_pch_host var kind)
  set(host orvik_pch_${kind})
  set(${var} ${host} PARENT_SCOPE)
  if(TARGET ${host})
    return()
  endif()
  set(src ${CMAKE_BINARY_DIR}/orvik_pch/${kind}.cpp)
  set(headers ${ORVIK_PCH_STD})
  if(kind MATCHES "^lib")
    file(CONFIGURE OUTPUT ${src} CONTENT "// Host of the shared precompiled headers.\n")
    add_library(${host} STATIC EXCLUDE_FROM_ALL ${src})
  else()
    file(CONFIGURE OUTPUT ${src} CONTENT "// Host of the shared precompiled headers.\nint main() { return 0; }\n")
    add_executable(${host} EXCLUDE_FROM_ALL ${src})
    target_link_libraries(${host} PRIVATE Threads::Threads)
  endif()
  if(kind MATCHES "^libui")
    target_compile_options(${host} PRIVATE ${ORVIK_UI_LIBRARY_OPTIONS})
  endif()
  if(kind MATCHES "^test")
    target_link_libraries(${host} PRIVATE GTest::gtest GTest::gmock)
    target_compile_options(${host} PRIVATE ${ORVIK_TEST_ONLY_OPTIONS})
    if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
      target_compile_options(${host} PRIVATE -Wno-subobject-linkage)
    endif()
    list(APPEND headers ${ORVIK_PCH_TEST})
  elseif(kind MATCHES "^bench")
    target_link_libraries(${host} PRIVATE benchmark::benchmark)
    list(APPEND headers ${ORVIK_PCH_BENCH})
  endif()
  if(kind MATCHES "_qt$")
    target_link_libraries(${host} PRIVATE Qt5::Widgets)
    list(APPEND headers ${ORVIK_PCH_QT})
    if(kind STREQUAL "test_qt")
      target_link_libraries(${host} PRIVATE Qt5::Test)
      list(APPEND headers ${ORVIK_PCH_QT_TEST})
    endif()
  endif()
  target_precompile_headers(${host} PRIVATE ${headers})
endfunction()

# orvik_pch_includes(<target> <host>)
#   The folders the host found its headers in: a user whose own libraries
#   do not reach them must still find them where the compiler reads the
#   headers instead of the precompiled set (the compiler cache preprocesses
#   a source to hash it; gcc falls back to the text on a set it rejects).
function(orvik_pch_includes target host)
  get_target_property(libs ${host} LINK_LIBRARIES)
  foreach(lib ${libs})
    if(TARGET ${lib})
      target_include_directories(${target} SYSTEM PRIVATE $<TARGET_PROPERTY:${lib},INTERFACE_INCLUDE_DIRECTORIES>)
    endif()
  endforeach()
endfunction()

# orvik_use_pch(<target> <kind>)
#   Gives <target> the precompiled headers of <kind>, with Qt where it links
#   Qt. Sources with compile options of their own (the -O3 pixel kernels)
#   keep to their own flags and go without.
function(orvik_use_pch target kind)
  if(NOT ORVIK_PCH)
    return()
  endif()
  orvik_linked(linked ${target})
  if("Qt5::Core" IN_LIST linked)
    string(APPEND kind _qt)
  endif()
  orvik_pch_host(host ${kind})
  target_precompile_headers(${target} REUSE_FROM ${host})
  orvik_pch_includes(${target} ${host})
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  foreach(src ${srcs})
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${srcdir})
    foreach(prop COMPILE_OPTIONS COMPILE_FLAGS)
      get_source_file_property(value ${abs} ${prop})
      if(value)
        set_source_files_properties(${abs} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
        break()
      endif()
    endforeach()
  endforeach()
endfunction()

# orvik_add_library(NAME <target> [DEPENDS <libs...>] [PRIVATE_DEPENDS <libs...>] [QT])
#   One static library per source folder: every .cpp below the calling folder
#   (sub-folders that have their own CMakeLists.txt are left to them).
#   The include root is the source tree root, so headers are included as
#   "storage/DataChannel.h". QT turns on moc for the library.
#   The sources are compiled ORVIK_LIBRARY_BATCH to a translation unit (see
#   orvik_batch_sources), decided once the folder's CMakeLists.txt has run so
#   that properties set after this call (ORVIK_ALONE, COMPILE_OPTIONS) count.
#   NO_BATCH compiles every source on its own (pixel kernel libraries whose
#   code generation, not header parsing, is the cost).
function(orvik_add_library)
  cmake_parse_arguments(ARG "QT;NO_BATCH" "NAME" "DEPENDS;PRIVATE_DEPENDS;EXCLUDE" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h
       ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  # Leave nested libraries to their own CMakeLists.txt.
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER srcs EXCLUDE REGEX "^${ndir}/")
  endforeach()
  foreach(e ${ARG_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "${e}")
  endforeach()
  set(cpps ${srcs})
  list(FILTER cpps INCLUDE REGEX "\\.cpp$")
  if(NOT cpps)
    message(STATUS "${ARG_NAME}: no sources yet, not built")
    return()
  endif()
  set(qrcs ${srcs})
  list(FILTER qrcs INCLUDE REGEX "\\.qrc$")
  list(FILTER srcs EXCLUDE REGEX "\\.qrc$")
  add_library(${ARG_NAME} STATIC ${srcs})
  orvik_add_resources(${ARG_NAME} ${qrcs})
  target_include_directories(${ARG_NAME} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PRIVATE_DEPENDS})
  # The folder's library options (ORVIK_LIBRARY_OPTIONS, set by the top
  # CMakeLists.txt for the window libraries): their own precompiled headers.
  if(ORVIK_LIBRARY_OPTIONS)
    target_compile_options(${ARG_NAME} PRIVATE ${ORVIK_LIBRARY_OPTIONS})
    set_target_properties(${ARG_NAME} PROPERTIES ORVIK_PCH_KIND libui)
  endif()
  if(ARG_QT)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON AUTORCC ON)
    if(ORVIK_MOC_EXECUTABLE)
      set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC_EXECUTABLE ${ORVIK_MOC_EXECUTABLE})
    endif()
  endif()
  if(NOT ARG_NO_BATCH)
    # A deferred call reads its arguments' variables when it runs: pass the name itself.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL orvik_batch_target [[${ARG_NAME}]])")
  endif()
endfunction()

# Library sources per translation unit, as for the tests below: a batch
# parses the Qt and standard headers once. 1 compiles each alone (to find
# which file of a batch clashes with another).
set(ORVIK_LIBRARY_BATCH 8 CACHE STRING "Library sources compiled together in one translation unit (1: each alone)")

# orvik_batch_target(<target>)
#   Replaces the target's sources by batches (orvik_batch_sources). A source
#   with compile options, definitions or flags of its own (the -O3 pixel
#   kernels) is compiled on its own with them. So is a source that names a
#   resource collection (Q_INIT_RESOURCE): linking its object pulls the
#   collection's registration into the program, and a program that does not
#   use that source must still get none (as the tests of the application
#   without the widget library's hooks check).
function(orvik_batch_target target)
  get_target_property(srcs ${target} SOURCES)
  get_target_property(srcdir ${target} SOURCE_DIR)
  set(own)
  foreach(src ${srcs})
    get_filename_component(abs ${src} ABSOLUTE BASE_DIR ${srcdir})
    if(abs MATCHES "\\.cpp$" AND EXISTS ${abs})
      file(STRINGS ${abs} resources REGEX "Q_INIT_RESOURCE")
      if(resources)
        list(APPEND own ${abs})
        continue()
      endif()
    endif()
    foreach(prop COMPILE_OPTIONS COMPILE_DEFINITIONS COMPILE_FLAGS)
      get_source_file_property(value ${abs} ${prop})
      if(value)
        list(APPEND own ${abs})
        break()
      endif()
    endforeach()
  endforeach()
  if(own)
    set_source_files_properties(${own} PROPERTIES ORVIK_ALONE ON)
  endif()
  set(ORVIK_TEST_BATCH ${ORVIK_LIBRARY_BATCH})
  orvik_batch_sources(batched ${target} ${srcs})
  set_property(TARGET ${target} PROPERTY SOURCES ${batched})
  get_target_property(kind ${target} ORVIK_PCH_KIND)
  if(NOT kind)
    set(kind lib)
  endif()
  orvik_use_pch(${target} ${kind})
endfunction()

# Test sources per translation unit. Qt and GoogleTest headers dominate a
# test file's compile time; a batch parses them once. 1 compiles each alone.
set(ORVIK_TEST_BATCH 8 CACHE STRING "Test sources compiled together in one translation unit (1: each alone)")

# orvik_batch_sources(<var> <target> <sources...>)
#   Sets <var> to the sources with the .cpp files below the source root
#   replaced by batch files that include them. The batch files name their
#   sources by the path below the source root, so they read the same in
#   every checkout and the compiler cache serves them anywhere (CMake's own
#   unity build writes absolute paths). A source with the property
#   ORVIK_ALONE set, or one that includes its own .moc, is compiled on its own.
function(orvik_batch_sources var target)
  set(out)
  set(body "")
  set(count 0)
  set(index 0)
  foreach(src ${ARGN})
    get_filename_component(abs ${src} ABSOLUTE)
    file(RELATIVE_PATH rel ${PROJECT_SOURCE_DIR} ${abs})
    # Generated files stay as they are (the build folder may lie inside the checkout).
    file(RELATIVE_PATH in_build ${CMAKE_BINARY_DIR} ${abs})
    if(NOT in_build MATCHES "^\\.\\.")
      list(APPEND out ${src})
      continue()
    endif()
    get_source_file_property(alone ${abs} ORVIK_ALONE)
    # automoc scans the batch file, not the sources it includes, so a file
    # that includes its own .moc is compiled on its own.
    if(abs MATCHES "\\.cpp$" AND NOT alone)
      file(STRINGS ${abs} own_moc REGEX "^#include \"[^\"]*\\.moc\"")
      if(own_moc)
        set(alone ON)
      endif()
    endif()
    if(ORVIK_TEST_BATCH LESS 2 OR NOT abs MATCHES "\\.cpp$" OR rel MATCHES "^\\.\\." OR alone)
      list(APPEND out ${src})
      continue()
    endif()
    string(APPEND body "#include \"${rel}\"\n")
    math(EXPR count "${count} + 1")
    if(count EQUAL ORVIK_TEST_BATCH)
      set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${index}.cpp)
      file(CONFIGURE OUTPUT ${batch} CONTENT "${body}" @ONLY)
      list(APPEND out ${batch})
      math(EXPR index "${index} + 1")
      set(body "")
      set(count 0)
    endif()
  endforeach()
  if(count GREATER 0)
    set(batch ${CMAKE_CURRENT_BINARY_DIR}/${target}_batch${index}.cpp)
    file(CONFIGURE OUTPUT ${batch} CONTENT "${body}" @ONLY)
    list(APPEND out ${batch})
  endif()
  set(${var} ${out} PARENT_SCOPE)
endfunction()

# Test code is mostly assertion macros: its optimisation and debug info
# cost about half the build and buy nothing a failing check does not report
# itself (file and line come from the macros). Libraries keep their flags.
# Test code is compiled at -O0 in every tree: it compiles in a fifth to half
# the time of -O1 (instrumented: 483 s against 1,134 s of compile jobs),
# while the suites, whose time goes mostly into the libraries under test,
# run about a tenth longer.
set(ORVIK_TEST_COMPILE_OPTIONS -O0 -g0 CACHE STRING "Extra compile options of test executables")
# A sanitizer tree that also holds the fuzz targets instruments its libraries
# for coverage; test code needs none of it.
set(ORVIK_TEST_ONLY_OPTIONS ${ORVIK_TEST_COMPILE_OPTIONS})
if(ORVIK_BUILD_FUZZ)
  list(APPEND ORVIK_TEST_ONLY_OPTIONS -fno-sanitize=fuzzer-no-link)
endif()

# orvik_add_test(NAME <exe> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [QT])
#   One GoogleTest executable; every test suite becomes a CTest test (one
#   process runs the suite's cases). GUI tests run on the offscreen
#   platform; every suite gets its own settings/folder root so no test
#   touches the real user's files and parallel suites never share one.
#   The AddressSanitizer stage builds target asan_tests (every test) and the
#   ThreadSanitizer stage concurrency_tests (those labelled "concurrency").
function(orvik_add_test)
  cmake_parse_arguments(ARG "QT" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  orvik_batch_sources(sources ${ARG_NAME} ${ARG_SOURCES})
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
  target_compile_options(${ARG_NAME} PRIVATE ${ORVIK_TEST_ONLY_OPTIONS})
  # Batched test sources are included into one file, so GCC takes a fixture in
  # an anonymous namespace for one defined in a header.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${ARG_NAME} PRIVATE -Wno-subobject-linkage)
  endif()
  if(ARG_QT)
    set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC ON AUTORCC ON)
    if(ORVIK_MOC_EXECUTABLE)
      set_target_properties(${ARG_NAME} PROPERTIES AUTOMOC_EXECUTABLE ${ORVIK_MOC_EXECUTABLE})
    endif()
  endif()
  orvik_use_pch(${ARG_NAME} test)
  set(labels ${ARG_LABELS})
  if(NOT labels)
    set(labels unit)
  endif()
  # The environment goes through env(1) as the test launcher.
  set(env "/usr/bin/env;QT_QPA_PLATFORM=offscreen;ORVIK_TEST_ROOT=${CMAKE_BINARY_DIR}/testroot/${ARG_NAME};ORVIK_BIN_DIR=${CMAKE_BINARY_DIR}/bin;ORVIK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  if(ORVIK_SANITIZE STREQUAL "address")
    # Known leaks of Qt itself; the processes the tests start inherit it.
    list(APPEND env "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/lsan.supp:print_suppressions=0")
  elseif(ORVIK_SANITIZE STREQUAL "thread")
    list(APPEND env "TSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/support/tsan.supp:halt_on_error=1:second_deadlock_stack=1")
  endif()
  set_target_properties(${ARG_NAME} PROPERTIES CROSSCOMPILING_EMULATOR "${env}")
  # One CTest test per suite, found when ctest runs (cmake/OrvikSuiteTests.cmake).
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_suites_include.cmake")
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(EXE [==[$<TARGET_FILE:${ARG_NAME}>]==])
set(LAUNCHER [==[${env}]==])
set(LABELS [==[${labels}]==])
set(TIMEOUT 600)
set(ROOT [==[${CMAKE_BINARY_DIR}/testroot/${ARG_NAME}]==])
set(OUT [==[${CMAKE_CURRENT_BINARY_DIR}/${ARG_NAME}_suites.cmake]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/OrvikSuiteTests.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
  if(NOT TARGET all_tests)
    add_custom_target(all_tests)
  endif()
  add_dependencies(all_tests ${ARG_NAME})
  if(NOT TARGET asan_tests)
    add_custom_target(asan_tests)
  endif()
  add_dependencies(asan_tests ${ARG_NAME})
  if("concurrency" IN_LIST labels)
    if(NOT TARGET concurrency_tests)
      add_custom_target(concurrency_tests)
    endif()
    add_dependencies(concurrency_tests ${ARG_NAME})
  endif()
endfunction()

# orvik_add_benchmark(NAME <exe> SOURCES <files...> LIBS <libs...>)
function(orvik_add_benchmark)
  cmake_parse_arguments(ARG "" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${ARG_NAME} ${ARG_SOURCES})
  target_link_libraries(${ARG_NAME} PRIVATE ${ARG_LIBS} benchmark::benchmark Threads::Threads)
  target_include_directories(${ARG_NAME} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/bench)
  orvik_use_pch(${ARG_NAME} bench)
endfunction()

# Drops from the list variable <var> the files of sub-folders that have
# their own CMakeLists.txt: those folders build their own targets.
function(orvik_drop_nested var)
  set(files ${${var}})
  file(GLOB_RECURSE nested CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*/CMakeLists.txt)
  foreach(n ${nested})
    get_filename_component(ndir ${n} DIRECTORY)
    list(FILTER files EXCLUDE REGEX "^${ndir}/")
  endforeach()
  set(${var} ${files} PARENT_SCOPE)
endfunction()

# orvik_add_folder_tests(NAME <exe> LIBS <libs...> [QT] [DEPENDS <targets...>])
#   The usual shape of tests/<folder>/CMakeLists.txt: every *Test.cpp of the
#   folder goes into one executable; files named *ConcurrencyTest.cpp go into
#   a second one, <exe>_concurrency, labelled "concurrency" so the
#   ThreadSanitizer build runs them. QT gives the tests a QApplication main.
#   DEPENDS names executables the tests start (they are built first).
# orvik_optimize_test(<target>)
#   Test code at -O1 in the optimised trees, for the few executables whose own
#   reference loops dominate their run (exhaustive kernel checks run three
#   times as long at -O0). Compiled without the shared precompiled headers,
#   which are made at -O0.
function(orvik_optimize_test target)
  if(ORVIK_SANITIZE STREQUAL "" AND NOT ORVIK_BUILD_FUZZ)
    target_compile_options(${target} PRIVATE -O1)
    set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
  endif()
endfunction()

function(orvik_add_folder_tests)
  cmake_parse_arguments(ARG "QT" "NAME" "LIBS;DEPENDS" ${ARGN})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  orvik_drop_nested(all)
  set(conc ${all})
  list(FILTER conc INCLUDE REGEX "ConcurrencyTest\\.cpp$")
  set(unit ${all})
  list(FILTER unit EXCLUDE REGEX "ConcurrencyTest\\.cpp$")
  if(ARG_QT)
    set(main orvik_test_qtmain)
    set(qt QT)
  else()
    set(main GTest::gtest_main)
    # Where the libraries bring Qt, Qt's main thread is the test's main
    # thread whichever test asks first; without Qt nothing of it is linked.
    orvik_linked(linked "${ARG_LIBS}")
    if("Qt5::Core" IN_LIST linked)
      list(APPEND main orvik_test_qtthread)
    endif()
    set(qt)
  endif()
  if(unit)
    orvik_add_test(NAME ${ARG_NAME} SOURCES ${unit} LIBS ${ARG_LIBS} ${main} ${qt})
    if(ARG_DEPENDS)
      add_dependencies(${ARG_NAME} ${ARG_DEPENDS})
    endif()
  endif()
  if(conc)
    orvik_add_test(NAME ${ARG_NAME}_concurrency SOURCES ${conc} LIBS ${ARG_LIBS} ${main} ${qt}
                   LABELS concurrency)
    if(ARG_DEPENDS)
      add_dependencies(${ARG_NAME}_concurrency ${ARG_DEPENDS})
    endif()
  endif()
endfunction()

# orvik_add_folder_benchmarks(NAME <exe> LIBS <libs...>)
#   Every *Bench.cpp of the calling folder in one Google Benchmark program.
function(orvik_add_folder_benchmarks)
  cmake_parse_arguments(ARG "" "NAME" "LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  orvik_drop_nested(srcs)
  if(srcs)
    orvik_add_benchmark(NAME ${ARG_NAME} SOURCES ${srcs} LIBS ${ARG_LIBS} benchmark::benchmark_main)
  endif()
endfunction()

# orvik_add_resources(<target> <qrc files...>)
#   Embeds resource collections in a library the two-pass way: rcc writes the
#   registration code with a placeholder, which compiles in a moment, and then
#   copies the data into the object. The one-pass C++ array of a few MB takes
#   the compiler 10 to 20 s in every tree. The collection keeps its name, so
#   Q_INIT_RESOURCE(<name>) registers it as before.
function(orvik_add_resources target)
  if(ARGN)
    qt5_add_big_resources(objects ${ARGN})
    target_sources(${target} PRIVATE ${objects})
  endif()
endfunction()

# orvik_write_qrc(<qrc file> <prefix> <files...>)
#   Writes a resource collection that embeds the given files (source or
#   generated, absolute paths) under one prefix by their file names.
function(orvik_write_qrc qrc prefix)
  set(body "<RCC>\n  <qresource prefix=\"${prefix}\">\n")
  foreach(f ${ARGN})
    get_filename_component(name ${f} NAME)
    string(APPEND body "    <file alias=\"${name}\">${f}</file>\n")
  endforeach()
  string(APPEND body "  </qresource>\n</RCC>\n")
  file(CONFIGURE OUTPUT ${qrc} CONTENT "${body}" @ONLY)
endfunction()
