# Deployment settings, fixed when the program is built.
#
#   ORIFICE_NOTICE_1, ORIFICE_NOTICE_2  the two notice lines of the start-up banner and of the
#       calculation sheet's heading box; UTF-8 here, Shift-JIS in the program, at most 31
#       columns each (a full-width character takes two).
#   ORIFICE_PRINTER  where the sheets go when printing: a file or device path (opened for
#       appending, relative paths from the working directory), or "|command" to pipe the bytes
#       into a command's standard input (a print spooler, say).
#   ORIFICE_PRINTER_ENCODING  what the printer destination reads: Shift-JIS (the default, the
#       bytes exactly as the program makes them) or UTF-8 (a modern print spooler, a text
#       file; the columns stay aligned as on a UTF-8 console).
set(ORIFICE_NOTICE_1 "ISO 5167-1  オリフィス計算" CACHE STRING "First notice line (UTF-8, at most 31 columns)")
set(ORIFICE_NOTICE_2 "液体・基準状態換算" CACHE STRING "Second notice line (UTF-8, at most 31 columns)")
set(ORIFICE_PRINTER "PRN" CACHE STRING "Printer destination: a path, or |command")
set(ORIFICE_PRINTER_ENCODING "Shift-JIS" CACHE STRING "Encoding of the printer destination: Shift-JIS or UTF-8")
set_property(CACHE ORIFICE_PRINTER_ENCODING PROPERTY STRINGS "Shift-JIS" "UTF-8")
if(ORIFICE_PRINTER_ENCODING STREQUAL "Shift-JIS")
  set(ORIFICE_PRINTER_ENCODING_ENUM kShiftJis)
elseif(ORIFICE_PRINTER_ENCODING STREQUAL "UTF-8")
  set(ORIFICE_PRINTER_ENCODING_ENUM kUtf8)
else()
  message(FATAL_ERROR "ORIFICE_PRINTER_ENCODING \"${ORIFICE_PRINTER_ENCODING}\" is neither Shift-JIS nor UTF-8.")
endif()

foreach(name ORIFICE_NOTICE_1 ORIFICE_NOTICE_2)
  set(text "${${name}}")
  file(WRITE ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.utf8 "${text}")
  execute_process(COMMAND iconv -f UTF-8 -t CP932 ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.utf8
                  RESULT_VARIABLE rc OUTPUT_FILE ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.sjis
                  ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name} \"${text}\" holds a character that Shift-JIS cannot write.")
  endif()
  file(SIZE ${CMAKE_CURRENT_BINARY_DIR}/generated/${name}.sjis columns)
  if(columns GREATER 31)
    message(FATAL_ERROR "${name} \"${text}\" is ${columns} columns wide; a notice line holds at most 31.")
  endif()
  string(REPLACE "\\" "\\\\" escaped "${text}")
  string(REPLACE "\"" "\\\"" escaped "${escaped}")
  set(${name}_LITERAL "${escaped}")
endforeach()
string(REPLACE "\\" "\\\\" ORIFICE_PRINTER_LITERAL "${ORIFICE_PRINTER}")
string(REPLACE "\"" "\\\"" ORIFICE_PRINTER_LITERAL "${ORIFICE_PRINTER_LITERAL}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/deployment.h.in ${CMAKE_CURRENT_BINARY_DIR}/generated/deployment.h @ONLY)
