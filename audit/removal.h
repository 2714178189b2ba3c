/* Kill: removing the unused gauges to the Recycle Bin or the moved folder,
   and the path lists that the shell's file operation takes. */
#ifndef VELMORA_REMOVAL_H
#define VELMORA_REMOVAL_H

#include <windows.h>
#include <shellapi.h>

enum { KILL_ERASE = 0, KILL_MOVE = 1 };

/* Which list of a ShellFileList an addition or growth is for. */
enum { SHELL_LIST_FROM = 0, SHELL_LIST_TO = 1 };

/* Two path lists as SHFileOperationA takes them (each path ended by a NUL,
   one more NUL after the last), with the operation record that points at
   them. The blocks are memory blocks owned by the record. */
struct ShellFileList {
    int fromCapacity;       /* bytes of the From block; 0 while there is none */
    int toCapacity;         /* bytes of the To block; 0 while there is none */
    int fromUsed;           /* paths with their NULs, not the closing NUL */
    int toUsed;
    SHFILEOPSTRUCTA fileOp; /* pFrom is fromBlock, pTo is toBlock */
    char *toBlock;
    char *fromBlock;
    char *fromCursor;       /* fromBlock + fromUsed */
    char *toCursor;         /* toBlock + toUsed */
    void *extraBlock;       /* released with the others; never set here */
};

void RemoveUnusedGauges(HWND listView, HWND statusLine, int method);
void ShellFileListInit(HWND owner, ShellFileList *list);
int ShellFileListAdd(int which, const char *path, ShellFileList *list);
char *ShellFileListGrow(int which, int capacity, ShellFileList *list);
void ShellFileListRelease(ShellFileList *list);
int RecycleFiles(ShellFileList *list);

#endif
