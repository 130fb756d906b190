# The source lists of the program, named file by file so that nothing joins the library by
# accident (a program's main, a test, a helper of the tests). ORIFICE_ROOT is the project's
# root; the fuzz build includes this file too.

# The library: every part of the program but the programs' main, by layer from the bottom.
set(ORIFICE_LIBRARY_SOURCES
  # case
  # materials
  src/materials/expansion_tables.cpp
  src/materials/material_catalogue.cpp
  # sizing
  src/sizing/calculate_case.cpp
  src/sizing/comparison_2003.cpp
  src/sizing/discharge_coefficient.cpp
  src/sizing/iso5167_2003.cpp
  src/sizing/pressure_loss.cpp
  src/sizing/range_warnings.cpp
  src/sizing/rating.cpp
  src/sizing/uncertainty.cpp
  src/sizing/vena_contracta.cpp
  # fields
  src/fields/decimal_expansion.cpp
  src/fields/input_fields.cpp
  src/fields/iso_date.cpp
  src/fields/number_text.cpp
  src/fields/output_fields.cpp
  src/fields/record_format.cpp
  src/fields/shortest_decimal.cpp
  # platform
  src/platform/console_text.cpp
  src/platform/descriptor_files.cpp
  src/platform/descriptor_io.cpp
  src/platform/device_names.cpp
  src/platform/encoding_bytes.cpp
  src/platform/narrow_characters.cpp
  src/platform/output_buffer.cpp
  src/platform/run_files.cpp
  src/platform/shift_jis_mapping.cpp
  src/platform/standard_text.cpp
  src/platform/temporary_files.cpp
  src/platform/temporary_name.cpp
  src/platform/utf8_console.cpp
  src/platform/utf8_printer.cpp
  src/platform/utf8_transcode.cpp
  # console
  src/console/io.cpp
  src/console/record_device.cpp
  src/console/run_status.cpp
  # report
  src/report/calculation_sheet.cpp
  src/report/material_lines.cpp
  src/report/notice_lines.cpp
  src/report/range_check_screen.cpp
  src/report/result_lines.cpp
  src/report/screen_summary.cpp
  src/report/sheet_page.cpp
  src/report/warning_words.cpp
  # records
  src/records/case_columns.cpp
  src/records/case_record_builder.cpp
  src/records/columns_not_used.cpp
  src/records/case_template.cpp
  src/records/cell_values.cpp
  src/records/message_text.cpp
  src/records/page_content.cpp
  src/records/plain_number_cell.cpp
  src/records/printed_lines.cpp
  src/records/result_columns.cpp
  src/records/result_json.cpp
  src/records/result_warnings.cpp
  src/records/size_record.cpp
  src/records/text_folding.cpp
  src/records/transmitter_table.cpp
  # batch
  src/batch/batch_run.cpp
  src/batch/batch_summary.cpp
  src/batch/byte_source.cpp
  src/batch/case_reader.cpp
  src/batch/csv_case_reader.cpp
  src/batch/file_formats.cpp
  src/batch/json_case_reader.cpp
  src/batch/progress_bar.cpp
  src/batch/steady_seconds.cpp
  src/batch/result_writer.cpp
  # flow
  src/flow/condition_entry.cpp
  src/flow/data_change.cpp
  src/flow/material_list.cpp
  src/flow/program_flow.cpp
  src/flow/questions.cpp
  src/flow/sheet_delivery.cpp
  # app (the command line; main itself is the program's)
  src/app/batch_command.cpp
  src/app/command_line.cpp
  src/app/command_options.cpp
  src/app/encoding_option.cpp
  src/app/help_layout.cpp
)

# The operating system under the platform layer: the console, the printer, the command
# interpreter, the files and the Shift-JIS mapping.
set(ORIFICE_POSIX_SOURCES
  src/platform/posix_browser.cpp
  src/platform/posix_child.cpp
  src/platform/posix_env.cpp
  src/platform/posix_file_system.cpp
  src/platform/posix_scratch_file.cpp
  src/platform/shift_jis_iconv.cpp
)
set(ORIFICE_WINDOWS_SOURCES
  src/platform/shift_jis_windows.cpp
  src/platform/windows_browser.cpp
  src/platform/windows_console.cpp
  src/platform/windows_env.cpp
  src/platform/windows_error_words.cpp
  src/platform/windows_file_system.cpp
  src/platform/windows_scratch_file.cpp
  src/platform/windows_text.cpp
)

# The PDF sheets (cairo and pango): the pdf layer and the commands that use it. Left out of a
# build for a system where those libraries cannot be had (Windows).
set(ORIFICE_PDF_SOURCES
  src/pdf/block_drawing.cpp
  src/pdf/page_check.cpp
  src/pdf/page_drawing.cpp
  src/pdf/pdf_text.cpp
  src/pdf/pdf_writer.cpp
  src/pdf/printer_file.cpp
  src/app/batch_pdf.cpp
  src/app/pdf_command.cpp
  src/app/web_pdf.cpp
)

# Results as a workbook (libxlsxwriter, through a temporary file of the platform layer's:
# platform/scratch_file.h, in the system's sources). Left out of a build without the library
# (the fuzz build).
set(ORIFICE_XLSX_SOURCES
  src/batch/xlsx_result_writer.cpp
)

# The web front end (`orifice serve`): its layer, the program's side of its ports and its
# command, for every system. The HTTP server needs Boost's headers, and the page's files
# (ORIFICE_WEB_PAGE_FILES: where each is served, and its file) are embedded in a generated
# source; so these stay out of the library that the fuzz build shares.
set(ORIFICE_WEB_SOURCES
  src/web/catalogue_answers.cpp
  src/web/http_message.cpp
  src/web/http_server.cpp
  src/web/own_host.cpp
  src/web/page_files.cpp
  src/web/request_target.cpp
  src/web/responses.cpp
  src/web/size_answer.cpp
  src/web/sized_cases.cpp
  src/web/web_api.cpp
  src/app/serve_command.cpp
  src/app/web_ports.cpp
)
set(ORIFICE_WEB_PAGE_FILES
  "/|src/web/page/index.html"
  "/app.js|src/web/page/app.js"
  "/app.css|src/web/page/app.css"
  "/favicon.svg|src/web/page/favicon.svg"
)

# The calculator's main.
set(ORIFICE_MAIN_SOURCES src/app/main.cpp)

# What the tests share: the in-memory platform with faults, expected-output builders.
set(ORIFICE_TEST_SUPPORT_SOURCES
  tests/support/fake_env.cpp
  tests/support/fake_file_system.cpp
)

# The sample case the tests and the benchmarks share (no GoogleTest in it).
set(ORIFICE_SAMPLE_CASE_SOURCES
  tests/support/sample_case.cpp
)

# The unit tests, beside the code they test.
set(ORIFICE_TEST_SOURCES
  src/batch/batch_run_test.cpp
  src/batch/batch_summary_test.cpp
  src/batch/byte_source_test.cpp
  src/batch/batch_threads_test.cpp
  src/batch/case_reader_test.cpp
  src/batch/csv_case_reader_test.cpp
  src/batch/progress_bar_test.cpp
  src/batch/result_writer_test.cpp
  src/case/acceptance_test.cpp
  src/app/command_line_test.cpp
  src/app/command_options_test.cpp
  src/app/help_layout_test.cpp
  src/console/io_fault_test.cpp
  src/console/io_test.cpp
  src/fields/input_fields_test.cpp
  src/fields/number_text_test.cpp
  src/fields/output_fields_test.cpp
  src/fields/shortest_decimal_test.cpp
  src/flow/condition_entry_test.cpp
  src/flow/data_change_test.cpp
  src/flow/material_list_test.cpp
  src/flow/program_flow_fault_test.cpp
  src/flow/program_flow_sheet_test.cpp
  src/materials/expansion_tables_test.cpp
  src/platform/console_text_test.cpp
  src/platform/encoding_bytes_test.cpp
  src/platform/file_system_test.cpp
  src/platform/shift_jis_mapping_test.cpp
  src/platform/utf8_console_test.cpp
  src/platform/utf8_transcode_test.cpp
  src/report/calculation_sheet_test.cpp
  src/report/material_lines_test.cpp
  src/report/range_check_screen_test.cpp
  src/report/screen_summary_test.cpp
  src/records/case_columns_test.cpp
  src/records/case_record_builder_test.cpp
  src/records/cell_values_test.cpp
  src/records/page_content_test.cpp
  src/records/plain_number_cell_test.cpp
  src/records/printed_lines_test.cpp
  src/records/result_columns_test.cpp
  src/records/result_json_test.cpp
  src/records/size_record_test.cpp
  src/records/text_folding_test.cpp
  src/records/transmitter_table_test.cpp
  src/report/warning_words_test.cpp
  src/sizing/calculate_case_test.cpp
  src/sizing/comparison_2003_test.cpp
  src/sizing/discharge_coefficient_test.cpp
  src/sizing/iso5167_2003_test.cpp
  src/sizing/pressure_loss_test.cpp
  src/sizing/range_warnings_test.cpp
  src/sizing/rating_test.cpp
  src/sizing/reference_cases_test.cpp
  src/sizing/uncertainty_test.cpp
  src/sizing/vena_contracta_test.cpp
)
set(ORIFICE_POSIX_TEST_SOURCES
  src/platform/narrow_characters_test.cpp
  src/platform/posix_env_fault_test.cpp
  src/platform/utf8_columns_test.cpp
)
set(ORIFICE_WINDOWS_TEST_SOURCES
  src/platform/windows_env_test.cpp
  src/platform/windows_file_system_test.cpp
  src/platform/windows_text_test.cpp
)
# The Windows console itself: run in a terminal of Wine's (tests/platform/in_terminal.py),
# where the program has a console whose screen can be read back.
set(ORIFICE_WINDOWS_CONSOLE_TEST_SOURCES
  src/platform/windows_console_test.cpp
)
set(ORIFICE_WEB_TEST_SOURCES
  src/web/own_host_test.cpp
  src/web/request_target_test.cpp
  src/web/web_api_test.cpp
)
set(ORIFICE_PDF_TEST_SOURCES
  src/pdf/page_check_test.cpp
  src/pdf/page_drawing_test.cpp
  src/pdf/pdf_writer_test.cpp
  src/pdf/printer_file_test.cpp
)

# The tests of the results workbook (a build with libxlsxwriter).
set(ORIFICE_XLSX_TEST_SOURCES
  src/batch/xlsx_result_writer_test.cpp
)

# Checks too long for every test run, built but run by hand.
set(ORIFICE_LONG_CHECK_SOURCES
  tests/exhaustive/shortest_decimal_check.cpp
)

foreach(list LIBRARY POSIX WINDOWS PDF XLSX WEB MAIN TEST_SUPPORT SAMPLE_CASE TEST POSIX_TEST WINDOWS_TEST
             WINDOWS_CONSOLE_TEST PDF_TEST XLSX_TEST WEB_TEST LONG_CHECK)
  list(TRANSFORM ORIFICE_${list}_SOURCES PREPEND ${ORIFICE_ROOT}/)
endforeach()
