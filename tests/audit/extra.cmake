# The path joining of the folder walk once more under the Japanese ANSI code
# page (932), where a character's trail byte may equal '\' (the environment
# comes from tests/support/extra.cmake, read before this file).
add_test(NAME audit_panel_count_test_cp932
         COMMAND audit_panel_count_test --gtest_filter=PathInFolderDoubleByte.*
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/audit/panel_count_test)
set_tests_properties(audit_panel_count_test_cp932 PROPERTIES
    ENVIRONMENT "${VELMORA_JA_ENVIRONMENT};VELMORA_EXE=$<TARGET_FILE:velmora>;VELMORA_BUILD=${CMAKE_BINARY_DIR};VELMORA_SOURCE=${CMAKE_SOURCE_DIR}"
    # a skip means the code page did not switch: a failure
    FAIL_REGULAR_EXPRESSION "SKIPPED \\];No tests ran"
    TIMEOUT 600)
