# The audit tests that read exclude.lst, or take its mapping name on purpose,
# use the name "exclude_file" that every running velmora.exe uses while it
# scans: one holding it makes the other skip its list. They take the desktop
# lock (held by every test that starts velmora.exe) so the two never meet.
# The tests are defined after this file is read, hence the deferred call.
cmake_language(DEFER CALL set_tests_properties audit_exclusion_test audit_catalogue_test
               PROPERTIES RESOURCE_LOCK desktop)
