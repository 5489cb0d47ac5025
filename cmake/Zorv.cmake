# Shared build settings of our own targets.

# Warnings are errors in our code.
function(zorv_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Werror)
endfunction()

# One precompiled header of the Qt headers every target leans on.
function(zorv_pch target)
  target_precompile_headers(${target} PRIVATE
    <QtCore/QObject> <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant>
    <QtCore/QDate> <QtCore/QDateTime> <QtCore/QList> <QtCore/QHash> <QtCore/QMap>
    <vector> <memory> <string> <functional> <optional>)
endfunction()

# The subsystems' libraries share two precompiled headers, one for the
# cores and one for the screens, built once by the two targets below: a
# subsystem of one file would otherwise pay more for its own header than for
# its code. Called once the platform's libraries exist.
function(zorv_subsystem_pchs)
  set(_src ${CMAKE_BINARY_DIR}/zorv_pch_vazio.cpp)
  if(NOT EXISTS ${_src})
    file(WRITE ${_src} "// Only its precompiled header is of use.\n")
  endif()
  foreach(_part core screens)
    add_library(zorv_pch_sub_${_part} OBJECT ${_src})
    if(_part STREQUAL "core")
      target_link_libraries(zorv_pch_sub_${_part} PRIVATE zplatform_core)
    else()
      target_link_libraries(zorv_pch_sub_${_part} PRIVATE zplatform)
    endif()
    zorv_warnings(zorv_pch_sub_${_part})
    zorv_pch(zorv_pch_sub_${_part})
  endforeach()
endfunction()

# A library's units compile a few at a time in one file: most of a unit's
# time goes to parsing and instantiating the same Qt headers and templates.
# File-local helpers of one library must therefore have distinct names.
function(zorv_unity target)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # Fires on every class of a unit that holds a member of an anonymous
  # namespace's type, once the unit is compiled inside the batch file.
  target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
endfunction()

# The sources of one folder (recursively), so that adding a unit needs no list edit.
function(zorv_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER _src EXCLUDE REGEX "/schema/")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# No target sees the whole source tree. Each library stages its own headers
# (symbolic links, made at configure time) under
# ${CMAKE_BINARY_DIR}/inc/<target>/<path relative to the source root> and
# publishes that folder, so `#include "platform/db/Connection.h"` keeps its
# spelling while a target reaches only the headers of itself and of what it
# links: a core that includes a screen's header does not compile. moc still
# runs on the real files, which stay the target's sources.
function(zorv_stage_headers target)
  set(_inc ${CMAKE_BINARY_DIR}/inc/${target})
  file(REMOVE_RECURSE ${_inc})
  foreach(_f ${ARGN})
    if(_f MATCHES "\\.h$")
      file(RELATIVE_PATH _rel ${CMAKE_SOURCE_DIR} ${_f})
      get_filename_component(_dir ${_inc}/${_rel} DIRECTORY)
      file(MAKE_DIRECTORY ${_dir})
      file(CREATE_LINK ${_f} ${_inc}/${_rel} SYMBOLIC)
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${_inc})
  target_include_directories(${target} PUBLIC ${_inc})
endfunction()

# A shared library of ours whose every symbol must be resolved by what it
# links: a stray use of a library it does not link fails its link.
function(zorv_no_undefined target)
  target_link_options(${target} PRIVATE -Wl,-z,defs)
endfunction()

# Sources of a subsystem folder, split by the lists given (file names
# relative to dir): zorv_subsystem(<sub> CORE a.cpp a.h ... SCREENS b.cpp ...
# CORE_DEPS <targets> SCREENS_DEPS <targets> FRAME <files the folder's
# CMakeLists builds itself>). The core (zsub_<sub>_core)
# links only zplatform_core and the cores it builds on, so it cannot reach a
# widget; the screens (zsub_<sub>_screens) link zplatform and their core.
# Both are object libraries linked into the module. Every file of the
# folder must be in one list.
function(zorv_subsystem sub)
  cmake_parse_arguments(Z "" "" "CORE;SCREENS;FRAME;CORE_DEPS;SCREENS_DEPS" ${ARGN})
  set(_dir ${CMAKE_CURRENT_SOURCE_DIR})
  zorv_sources(_all ${_dir})
  set(_listed)
  foreach(_kind CORE SCREENS FRAME)
    set(_${_kind})
    foreach(_f ${Z_${_kind}})
      list(APPEND _${_kind} ${_dir}/${_f})
      list(APPEND _listed ${_dir}/${_f})
    endforeach()
  endforeach()
  foreach(_f ${_all})
    if(NOT _f IN_LIST _listed)
      message(FATAL_ERROR "${_f} is in neither the core nor the screens list of ${sub}/CMakeLists.txt")
    endif()
  endforeach()
  if(_CORE)
    add_library(zsub_${sub}_core OBJECT ${_CORE})
    target_link_libraries(zsub_${sub}_core PUBLIC zplatform_core ${Z_CORE_DEPS})
    zorv_stage_headers(zsub_${sub}_core ${_CORE})
    zorv_warnings(zsub_${sub}_core)
    zorv_unity(zsub_${sub}_core)
    target_precompile_headers(zsub_${sub}_core REUSE_FROM zorv_pch_sub_core)
  endif()
  if(_SCREENS)
    add_library(zsub_${sub}_screens OBJECT ${_SCREENS})
    target_link_libraries(zsub_${sub}_screens PUBLIC zplatform ${Z_SCREENS_DEPS})
    if(_CORE)
      target_link_libraries(zsub_${sub}_screens PUBLIC zsub_${sub}_core)
    endif()
    zorv_stage_headers(zsub_${sub}_screens ${_SCREENS})
    zorv_warnings(zsub_${sub}_screens)
    zorv_unity(zsub_${sub}_screens)
    target_precompile_headers(zsub_${sub}_screens REUSE_FROM zorv_pch_sub_screens)
  endif()
endfunction()

# What every test binary is compiled with. Tests are compiled without
# optimisation and without debugging information (the libraries they test
# keep both): most of a test's build time would otherwise go to optimising
# code that runs once and describing it for a debugger no CI run starts.
# A failing test is debugged in a build configured with -DZORV_TEST_DEBUG=ON.
option(ZORV_TEST_DEBUG "Compile the tests with debugging information" OFF)
function(zorv_test_flags target)
  zorv_warnings(${target})
  # -Wsubobject-linkage would fire on every fixture of an anonymous namespace
  # once its file is compiled inside a folder's unity file.
  target_compile_options(${target} PRIVATE -O0 -Wno-subobject-linkage)
  if(NOT ZORV_TEST_DEBUG)
    target_compile_options(${target} PRIVATE -g0)
  endif()
  target_compile_definitions(${target} PRIVATE ZORV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# One test binary for one or more folders of tests/ (dirs: a list). layer
# is CORE (core support, a QCoreApplication, no widget), GUI (the same with
# a QGuiApplication, for tests that paint) or UI (screen support, the
# product's QApplication); the core layers share one precompiled header, the
# screens another.
function(zorv_test name dirs layer)
  set(_src)
  foreach(_dir ${dirs})
    file(GLOB _dsrc CONFIGURE_DEPENDS ${_dir}/*.cpp ${_dir}/*.h)
    list(APPEND _src ${_dsrc})
  endforeach()
  add_executable(${name} ${_src})
  if(layer STREQUAL "CORE" OR layer STREQUAL "GUI")
    string(TOLOWER ${layer} _main)
    target_link_libraries(${name} PRIVATE zorv_test_support_core zorv_test_main_${_main} GTest::gtest GTest::gmock ${ARGN})
    target_precompile_headers(${name} REUSE_FROM zorv_test_pch_core)
  else()
    target_link_libraries(${name} PRIVATE zorv_test_support_ui zorv_test_main_ui GTest::gtest GTest::gmock ${ARGN})
    target_precompile_headers(${name} REUSE_FROM zorv_test_pch_ui)
  endif()
  zorv_test_flags(${name})
  # moc's collection file is empty for most test folders: loading the test
  # header into it would cost more than compiling it plain.
  set_source_files_properties(${CMAKE_CURRENT_BINARY_DIR}/${name}_autogen/mocs_compilation.cpp
    PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
  # The files of one binary compile together: each file alone spends most of
  # its time instantiating the same test and Qt templates again.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 16)
  # A large binary runs as several ctest entries, each a slice of its tests
  # (Google Test's shards), so that the run keeps every core busy. Each
  # slice writes its own results file when GTEST_OUTPUT names a folder.
  list(FILTER _src INCLUDE REGEX "\\.cpp$")
  list(LENGTH _src _n)
  math(EXPR _shards "(${_n} + 7) / 8")
  set(_env "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=America/Sao_Paulo")
  if(_shards LESS_EQUAL 1)
    add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 900)
  else()
    math(EXPR _last "${_shards} - 1")
    foreach(_i RANGE ${_last})
      add_test(NAME ${name}_${_i}
        COMMAND sh ${CMAKE_SOURCE_DIR}/tests/tools/shard.sh $<TARGET_FILE:${name}> ${_i} ${_shards})
      set_tests_properties(${name}_${_i} PROPERTIES ENVIRONMENT "${_env}" TIMEOUT 900)
    endforeach()
  endif()
endfunction()

# A core test binary must not reach a widget, printing or chart library.
function(zorv_check_no_widgets name)
  add_test(NAME ${name}_sem_widgets
    COMMAND ${CMAKE_COMMAND} -DBINARY=$<TARGET_FILE:${name}> -P ${CMAKE_SOURCE_DIR}/cmake/CheckNoWidgets.cmake)
endfunction()

# The migration files of one owner (<dir>/schema/NNNN_name.sql), embedded in
# <target> as Qt resources under :/zorv/schema/<owner>/, where
# platform/db/Migrations finds them: the installed program needs no sources.
function(zorv_schema target owner dir)
  file(GLOB _sql CONFIGURE_DEPENDS ${dir}/schema/*.sql)
  if(_sql)
    qt_add_resources(${target} zorv_schema_${owner}
      PREFIX /zorv/schema/${owner}
      BASE ${dir}/schema
      FILES ${_sql})
  endif()
endfunction()
