/* Zero-filled movable memory blocks, known by their locked address. */
#ifndef VELMORA_MEMORY_H
#define VELMORA_MEMORY_H

#include <windows.h>

void *BlockAlloc(DWORD size);
void *BlockResize(void *address, DWORD size);
void BlockFree(void *address);
void *BlockGrow(void *address, DWORD *size, DWORD needed, DWORD first);

#endif
