# The registry test of the later simulators once more in a 64-bit prefix
# (Debian's wine64), where Prepar3D v4 to v6 keep their keys in the 64-bit
# view and the others in the 32-bit one: the view each is read from must be
# its own. The run asks the program whether it runs on 64-bit Windows and
# fails when it does not.
add_test(NAME sim_later_simulators_test_win64
         COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/sim/run-win64 $<TARGET_FILE:sim_later_simulators_test>
         WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/sim/later_simulators_test)
set_tests_properties(sim_later_simulators_test_win64 PROPERTIES
    ENVIRONMENT "VELMORA_EXE=$<TARGET_FILE:velmora>;VELMORA_BUILD=${CMAKE_BINARY_DIR};VELMORA_SOURCE=${CMAKE_SOURCE_DIR}"
    FAIL_REGULAR_EXPRESSION "SKIPPED \\];No tests ran"
    TIMEOUT 600)
