# The stand-in browser of the About box's tests, placed beside the test
# program that registers it as the shell's "open" command for web addresses.
add_executable(about_url_recorder ${CMAKE_CURRENT_SOURCE_DIR}/app/about_url_recorder.cpp)
target_link_options(about_url_recorder PRIVATE ${TEST_LINK_OPTIONS})
set_target_properties(about_url_recorder PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/app/about_dialog_test)
