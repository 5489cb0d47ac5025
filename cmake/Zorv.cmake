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

# The sources of one folder (recursively), so that adding a unit needs no list edit.
function(zorv_sources out dir)
  file(GLOB_RECURSE _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  list(FILTER _src EXCLUDE REGEX "/schema/")
  set(${out} ${_src} PARENT_SCOPE)
endfunction()

# A subsystem folder is one object library linked into the module.
function(zorv_subsystem name dir)
  zorv_sources(_src ${dir})
  add_library(${name} OBJECT ${_src})
  target_link_libraries(${name} PUBLIC zplatform)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  zorv_warnings(${name})
  zorv_pch(${name})
endfunction()

# What every test binary is compiled with. Tests are compiled without
# optimisation (the libraries they test keep theirs): most of a test's build
# time would otherwise go to optimising code that runs once.
function(zorv_test_flags target)
  zorv_warnings(${target})
  # -Wsubobject-linkage would fire on every fixture of an anonymous namespace
  # once its file is compiled inside a folder's unity file.
  target_compile_options(${target} PRIVATE -O0 -Wno-subobject-linkage)
  target_compile_definitions(${target} PRIVATE ZORV_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
endfunction()

# One test binary per folder of tests/, sharing one precompiled header.
function(zorv_test name dir)
  file(GLOB _src CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h)
  add_executable(${name} ${_src})
  target_link_libraries(${name} PRIVATE zorv_test_support GTest::gtest GTest::gmock ${ARGN})
  zorv_test_flags(${name})
  target_precompile_headers(${name} REUSE_FROM zorv_test_pch)
  # The files of one folder compile together: each file alone spends most of
  # its time instantiating the same test and Qt templates again.
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE 8)
  add_test(NAME ${name} COMMAND ${name} --gtest_color=no)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;LC_ALL=C.UTF-8;TZ=America/Sao_Paulo"
    TIMEOUT 900)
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
