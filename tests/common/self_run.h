/* Running a copy of the current test program from another folder, for the
   behaviour that depends on where the program itself lives. */
#ifndef VELMORA_SELF_RUN_H
#define VELMORA_SELF_RUN_H

#include <string>

/* Copies the running test program to folder\exeName (making the folder) and
   runs the copy with --gtest_filter=filter, disabled tests included, so that
   tests named DISABLED_... run only as such a copy. Waits for it and returns
   its exit code (0 when every selected test passed), or -1 when the copy
   cannot be made or started. */
int RunSelfCopy(const std::string &folder, const std::string &exeName, const std::string &filter);

#endif
