# The Windows program as it is handed on: orifice.exe with its resources (icon, application
# manifest, version), the tests that need Windows itself (a console read back, files held
# open by another program, the resources read back), and the release zip (`make windows-zip`).
# Included by CMakeLists.txt for a Windows build, after the program and the test targets.

# The version, from the one place that states it ("orifice 4.61").
file(STRINGS ${ORIFICE_ROOT}/src/report/program_version.h version_line
     REGEX "kProgramNameAndVersion = \"orifice [0-9]+\\.[0-9]+\"")
string(REGEX MATCH "([0-9]+)\\.([0-9]+)" ORIFICE_VERSION "${version_line}")
if(NOT ORIFICE_VERSION)
  message(FATAL_ERROR "no version in src/report/program_version.h")
endif()
set(ORIFICE_VERSION_COMMAS "${CMAKE_MATCH_1},${CMAKE_MATCH_2},0,0")
set(ORIFICE_VERSION_QUAD "${CMAKE_MATCH_1}.${CMAKE_MATCH_2}.0.0")
set(ORIFICE_DESCRIPTION_JA "オリフィスの絞り径の計算（液体・基準換算）")
set(ORIFICE_DESCRIPTION_EN "Orifice bore sizing for liquids at a reference state")

# The wide entry point (wmain): the arguments in UTF-16, whatever the code page.
target_link_options(orifice PRIVATE -municode)

# The resources, compiled by windres into an object linked with the program.
set(resources ${CMAKE_CURRENT_BINARY_DIR}/resources)
file(MAKE_DIRECTORY ${resources})
set(ORIFICE_ICON ${resources}/orifice.ico)
set(ORIFICE_MANIFEST ${resources}/orifice.manifest)
configure_file(${ORIFICE_ROOT}/packaging/windows/orifice.manifest.in ${ORIFICE_MANIFEST} @ONLY)
configure_file(${ORIFICE_ROOT}/packaging/windows/orifice.rc.in ${resources}/orifice.rc @ONLY)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(OUTPUT ${ORIFICE_ICON}
                   COMMAND Python3::Interpreter ${ORIFICE_ROOT}/tools/make_icon.py ${ORIFICE_ICON}
                   DEPENDS ${ORIFICE_ROOT}/tools/make_icon.py
                   COMMENT "Drawing the program's icon")
add_custom_command(OUTPUT ${resources}/orifice_resources.o
                   COMMAND ${CMAKE_RC_COMPILER} --codepage=65001 -O coff
                           -i ${resources}/orifice.rc -o ${resources}/orifice_resources.o
                   DEPENDS ${resources}/orifice.rc ${ORIFICE_MANIFEST} ${ORIFICE_ICON}
                   COMMENT "Compiling the program's resources")
set_source_files_properties(${resources}/orifice_resources.o PROPERTIES EXTERNAL_OBJECT TRUE
                            GENERATED TRUE)
target_sources(orifice PRIVATE ${resources}/orifice_resources.o)

# The console read back from its screen, in a terminal of Wine's.
add_executable(orifice_console_tests ${ORIFICE_WINDOWS_CONSOLE_TEST_SOURCES})
target_link_libraries(orifice_console_tests PRIVATE orifice_test_support GTest::gtest GTest::gtest_main)
# A program that holds a file open as a spreadsheet does, for the tests of held files.
add_executable(hold_file ${ORIFICE_ROOT}/tests/support/hold_file.cpp)
target_link_options(hold_file PRIVATE -municode)

if(CMAKE_CROSSCOMPILING_EMULATOR)
  set(wine ${CMAKE_CROSSCOMPILING_EMULATOR})
  add_test(NAME console_screen
           COMMAND python3 ${ORIFICE_ROOT}/tests/platform/in_terminal.py ${wine}
                   $<TARGET_FILE:orifice_console_tests>)
  # The window of a double click, Unicode on the console, Windows Terminal.
  add_test(NAME console_window
           COMMAND python3 ${ORIFICE_ROOT}/tests/platform/console_window.py ${wine}
                   $<TARGET_FILE:orifice>)
  # Japanese file names on an English Windows, files held open, the words of failures.
  add_test(NAME windows_files
           COMMAND python3 ${ORIFICE_ROOT}/tests/platform/windows_files.py ${wine}
                   $<TARGET_FILE:orifice> $<TARGET_FILE:hold_file>)
  set_tests_properties(console_screen console_window windows_files PROPERTIES
                       ENVIRONMENT "WINEDEBUG=-all" TIMEOUT 300)
endif()

# The resources read back from the program: version, manifest, icon; its DLLs.
find_program(ORIFICE_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
add_test(NAME windows_resources
         COMMAND python3 ${ORIFICE_ROOT}/tests/platform/windows_resources.py
                 --objdump ${ORIFICE_OBJDUMP} --version ${ORIFICE_VERSION} $<TARGET_FILE:orifice>)

# The release: orifice-VERSION-win64.zip with the stripped program, its README, the docs and
# the licences of what is linked into it (tools/make_windows_zip.py), its listing checked.
find_program(ORIFICE_STRIP NAMES x86_64-w64-mingw32-strip REQUIRED)
set(ORIFICE_ZIP ${CMAKE_CURRENT_BINARY_DIR}/orifice-${ORIFICE_VERSION}-win64.zip)
file(GLOB ORIFICE_DOCS CONFIGURE_DEPENDS ${ORIFICE_ROOT}/docs/*.md)
add_custom_command(OUTPUT ${ORIFICE_ZIP}
                   COMMAND Python3::Interpreter ${ORIFICE_ROOT}/tools/make_windows_zip.py
                           --program $<TARGET_FILE:orifice> --strip ${ORIFICE_STRIP}
                           --version ${ORIFICE_VERSION} --root ${ORIFICE_ROOT}
                           --libcsv ${ORIFICE_LIBCSV_SOURCE_DIR} --output ${ORIFICE_ZIP}
                   DEPENDS orifice ${ORIFICE_ROOT}/tools/make_windows_zip.py
                           ${ORIFICE_ROOT}/packaging/windows/README.txt
                           ${ORIFICE_ROOT}/packaging/windows/LICENSES.txt
                           ${ORIFICE_ROOT}/README.md ${ORIFICE_DOCS}
                   COMMENT "Making ${ORIFICE_ZIP}")
add_custom_target(windows_zip DEPENDS ${ORIFICE_ZIP})
add_custom_target(check_windows_zip
                  COMMAND Python3::Interpreter ${ORIFICE_ROOT}/tests/platform/check_windows_zip.py
                          --objdump ${ORIFICE_OBJDUMP} --version ${ORIFICE_VERSION}
                          --root ${ORIFICE_ROOT} ${ORIFICE_ZIP}
                  DEPENDS windows_zip)
