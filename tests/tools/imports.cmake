# tools/check-imports on the built program, and on small programs that each
# break one of its rules, which it must turn away with exit code 1 and a
# message naming the broken rule.
set(CHECK_IMPORTS ${CMAKE_SOURCE_DIR}/tools/check-imports)

add_test(NAME tools_imports COMMAND ${CHECK_IMPORTS} $<TARGET_FILE:velmora>)

# Builds tests/tools/import_probe.c as the program tools_import_probe_<name>
# with the macro (or none), the subsystem version, the OS version and the
# extra libraries given.
function(add_import_probe name macro subsystem_version os_major os_minor)
  set(target tools_import_probe_${name})
  add_executable(${target} WIN32 ${CMAKE_CURRENT_SOURCE_DIR}/tools/import_probe.c)
  if(macro)
    target_compile_definitions(${target} PRIVATE ${macro})
  endif()
  target_link_libraries(${target} PRIVATE ${ARGN})
  target_link_options(${target} PRIVATE -Wl,--subsystem,windows:${subsystem_version}
                      -Wl,--major-os-version,${os_major} -Wl,--minor-os-version,${os_minor})
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/tools/probes)
endfunction()
add_import_probe(clean "" 5.01 5 1)
add_import_probe(foreign_dll PROBE_FOREIGN_DLL 5.01 5 1 winmm)
add_import_probe(vista_function PROBE_VISTA_FUNCTION 5.01 5 1)
add_import_probe(new_subsystem "" 6.0 5 1)
add_import_probe(new_os_version "" 5.01 6 0)

# the probe as it stands breaks no rule: the failures below are the rules'
add_test(NAME tools_imports_probe_clean COMMAND ${CHECK_IMPORTS} $<TARGET_FILE:tools_import_probe_clean>)

# Runs the check on file; passes when it exits with 1 and prints text.
function(add_rejection_test name file text)
  add_test(NAME tools_imports_rejects_${name}
           COMMAND sh -c "out=$(\"$0\" \"$1\" 2>&1); code=$?; echo \"$out\"; echo \"exit code $code\"; [ $code -eq 1 ] && echo \"$out\" | grep -qi -e \"$2\""
                   ${CHECK_IMPORTS} ${file} ${text})
endfunction()
add_rejection_test(foreign_dll $<TARGET_FILE:tools_import_probe_foreign_dll> "imports WINMM.dll, which is not")
add_rejection_test(vista_function $<TARGET_FILE:tools_import_probe_vista_function> "KERNEL32.dll!GetTickCount64")
add_rejection_test(new_subsystem $<TARGET_FILE:tools_import_probe_new_subsystem> "subsystem version 6.0 is above")
add_rejection_test(new_os_version $<TARGET_FILE:tools_import_probe_new_os_version> "OS version 6.0 is above")
# a GoogleTest program: a console program, and winpthreads brings GetTickCount64
add_rejection_test(console_program $<TARGET_FILE:support_paths_test> "is not Windows GUI")
add_rejection_test(test_program_imports $<TARGET_FILE:support_paths_test> "GetTickCount64, which Windows XP SP3 lacks")
add_rejection_test(not_a_program ${CMAKE_SOURCE_DIR}/CMakeLists.txt "not a PE image")
