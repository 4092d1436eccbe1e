# Shared helpers for the source folders and the tests.

# A source folder's library: every .cpp in it except the GUI*.cpp files, which go
# into a separate "<name>_gui" library so the display-free logic never links Widgets.
# CORE names GUI*.cpp units that hold no widgets (their names are historical).
function(hueloft_folder_library NAME)
  cmake_parse_arguments(ARG "" "" "LIBS;GUI_LIBS;EXCLUDE;CORE" ${ARGN})
  file(GLOB _all CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  set(_core "")
  set(_gui "")
  foreach(_f IN LISTS _all)
    get_filename_component(_n ${_f} NAME)
    if(_n IN_LIST ARG_EXCLUDE)
      continue()
    endif()
    if(_n MATCHES "^GUI" AND NOT _n IN_LIST ARG_CORE)
      list(APPEND _gui ${_f})
    else()
      list(APPEND _core ${_f})
    endif()
  endforeach()
  # Folders fill up issue by issue: an empty half becomes an interface target so
  # that dependents can already name it.
  list(FILTER _core INCLUDE REGEX "\\.(cpp|qrc)$")
  if(_core)
    add_library(${NAME} STATIC ${_core})
    target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} PUBLIC ${ARG_LIBS})
  else()
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${NAME} INTERFACE ${ARG_LIBS})
  endif()
  list(FILTER _gui INCLUDE REGEX "\\.cpp$")
  if(_gui)
    add_library(${NAME}_gui STATIC ${_gui})
    set_target_properties(${NAME}_gui PROPERTIES AUTOMOC ON)
    target_link_libraries(${NAME}_gui PUBLIC ${NAME} ${ARG_GUI_LIBS})
  else()
    add_library(${NAME}_gui INTERFACE)
    target_link_libraries(${NAME}_gui INTERFACE ${NAME})
  endif()
endfunction()

# Test code itself needs no optimisation and only line tables for its backtraces; what it
# tests is built as the program is. This halves the suite's compile time. Position-
# independent code everywhere (Qt asks for it) lets every test reuse the precompiled headers.
set(HUELOFT_TEST_COMPILE_OPTIONS -O0 -g1 -fPIC)

# One test executable per test file, registered with CTest under the file's name.
#   QT_MAIN: the test runs inside a QApplication (windows, clipboard, X11).
#   NEEDS_PROGRAM: the test starts the built hueloft, so it is built first.
function(hueloft_add_test FILE)
  hueloft_pin_test_environment()
  hueloft_test_executable(${FILE} ${ARGN})
  get_filename_component(_name ${FILE} NAME_WE)
  add_test(NAME ${_name} COMMAND ${_name})
  set_tests_properties(${_name} PROPERTIES TIMEOUT 300)
endfunction()

# A test that runs inside a private headless Wayland desktop (tests/support/wayland-session),
# once for each output scale: under the file's name at the first scale and as
# <name>_Scale<S> at the others. It gets the desktop's helpers (support/WaylandDesktop.h).
# Sessions share nothing (each has its own /tmp and processes), so they may run at once.
#   SCALES: the output's scales (default 1). SIZE: the output in physical pixels (default
#   1280x800). QT_MAIN, NEEDS_PROGRAM, LIBS: as for hueloft_add_test.
function(hueloft_wayland_test FILE)
  cmake_parse_arguments(ARG "QT_MAIN;NEEDS_PROGRAM" "SIZE" "LIBS;SCALES" ${ARGN})
  set(_options "")
  foreach(_flag QT_MAIN NEEDS_PROGRAM)
    if(ARG_${_flag})
      list(APPEND _options ${_flag})
    endif()
  endforeach()
  hueloft_pin_test_environment()
  hueloft_test_executable(${FILE} ${_options} LIBS hueloft_test_wayland ${ARG_LIBS})
  get_filename_component(_name ${FILE} NAME_WE)
  if(NOT ARG_SCALES)
    set(ARG_SCALES 1)
  endif()
  if(NOT ARG_SIZE)
    set(ARG_SIZE 1280x800)
  endif()
  list(GET ARG_SCALES 0 _first)
  foreach(_scale IN LISTS ARG_SCALES)
    set(_test ${_name})
    if(NOT _scale STREQUAL _first)
      set(_test ${_name}_Scale${_scale})
    endif()
    add_test(NAME ${_test}
      COMMAND ${PROJECT_SOURCE_DIR}/tests/support/wayland-session --size ${ARG_SIZE} --scale ${_scale}
              --share ${PROJECT_SOURCE_DIR} --share ${PROJECT_BINARY_DIR} -- $<TARGET_FILE:${_name}>)
    # A desktop program that is missing fails the test (the session names it): scripts/test
    # installs them all.
    set_tests_properties(${_test} PROPERTIES TIMEOUT 300 LABELS wayland)
  endforeach()
endfunction()

# The executable of one test file, as hueloft_add_test describes, not yet registered.
function(hueloft_test_executable FILE)
  cmake_parse_arguments(ARG "QT_MAIN;NEEDS_PROGRAM" "" "LIBS" ${ARGN})
  get_filename_component(_name ${FILE} NAME_WE)
  add_executable(${_name} ${FILE})
  set_target_properties(${_name} PROPERTIES AUTOMOC ON)
  target_include_directories(${_name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  target_compile_definitions(${_name} PRIVATE
    HUELOFT_BINARY="$<TARGET_FILE:hueloft>"
    HUELOFT_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    HUELOFT_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/fixtures")
  target_compile_options(${_name} PRIVATE ${HUELOFT_TEST_COMPILE_OPTIONS})
  if(ARG_QT_MAIN)
    target_link_libraries(${_name} PRIVATE hueloft_test_qtmain ${ARG_LIBS})
    target_precompile_headers(${_name} REUSE_FROM hueloft_test_qt_pch)
  else()
    target_link_libraries(${_name} PRIVATE GTest::gtest_main ${ARG_LIBS})
    target_precompile_headers(${_name} REUSE_FROM hueloft_test_pch)
  endif()
  if(ARG_NEEDS_PROGRAM)
    add_dependencies(${_name} hueloft)
  endif()
endfunction()

# Every *Test.cpp of a tests/ folder. Files named GUI*Test.cpp or *X11*Test.cpp
# run inside a QApplication. A test that the folder registered before in its own way (a
# Wayland one, say) is left as it is.
function(hueloft_folder_tests)
  cmake_parse_arguments(ARG "NEEDS_PROGRAM" "" "LIBS" ${ARGN})
  set(_program "")
  if(ARG_NEEDS_PROGRAM)
    set(_program NEEDS_PROGRAM)
  endif()
  file(GLOB _tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*Test.cpp)
  foreach(_t IN LISTS _tests)
    get_filename_component(_n ${_t} NAME)
    get_filename_component(_target ${_t} NAME_WE)
    if(TARGET ${_target})
      continue()
    endif()
    if(_n MATCHES "^GUI" OR _n MATCHES "X11")
      hueloft_add_test(${_t} QT_MAIN ${_program} LIBS ${ARG_LIBS})
    else()
      hueloft_add_test(${_t} ${_program} LIBS ${ARG_LIBS})
    endif()
  endforeach()
endfunction()

# Every test runs in the same locale and time zone, whatever the machine's or the caller's
# are: the texts, decimal marks and first-start language the tests expect are the C
# locale's. A test that is about the locale sets its own. The folders that register tests
# call this once; it runs when the folder's list file ends, so that it takes every test the
# folder registered, in whatever way.
function(hueloft_pin_test_environment)
  get_property(_pinned DIRECTORY PROPERTY HUELOFT_ENVIRONMENT_PINNED)
  if(NOT _pinned)
    set_property(DIRECTORY PROPERTY HUELOFT_ENVIRONMENT_PINNED TRUE)
    cmake_language(DEFER CALL hueloft_pin_folder_tests)
  endif()
endfunction()

function(hueloft_pin_folder_tests)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  if(_tests)
    set_tests_properties(${_tests} PROPERTIES ENVIRONMENT_MODIFICATION
      "LANG=set:C.UTF-8;LANGUAGE=unset:;LC_ALL=unset:;LC_CTYPE=unset:;LC_NUMERIC=unset:;LC_TIME=unset:;LC_COLLATE=unset:;LC_MONETARY=unset:;LC_MESSAGES=unset:;LC_PAPER=unset:;LC_NAME=unset:;LC_ADDRESS=unset:;LC_TELEPHONE=unset:;LC_MEASUREMENT=unset:;LC_IDENTIFICATION=unset:;TZ=set:UTC")
  endif()
endfunction()
