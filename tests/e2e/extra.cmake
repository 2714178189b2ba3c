# The recording HTML Help component of the end-to-end tests: hhctrl.ocx with
# an HtmlHelpA that logs its calls. The tests copy it into the prefix's
# system folder and start velmora.exe with it loaded as native.
add_library(hhctrl_recorder SHARED ${CMAKE_CURRENT_SOURCE_DIR}/e2e/hhctrl_recorder.cpp)
set_target_properties(hhctrl_recorder PROPERTIES
    OUTPUT_NAME hhctrl PREFIX "" SUFFIX ".ocx"
    RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/e2e
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/e2e)
target_link_options(hhctrl_recorder PRIVATE -static -static-libgcc -Wl,--kill-at)
target_link_libraries(hhctrl_recorder PRIVATE user32 kernel32)
# Every end-to-end test program may ask for it: build it with the program.
add_dependencies(velmora hhctrl_recorder)
