#include "support/memory.h"

/* Allocates a zero-filled movable block and returns its locked address, or
   null when memory is short. The block stays locked for its whole life. */
void *BlockAlloc(DWORD size)
{
    HGLOBAL handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (handle == NULL)
        return NULL;
    return GlobalLock(handle);
}

/* Resizes a block made by BlockAlloc, keeping its content and zero-filling
   what is added. Returns the new locked address (the block may move), or null
   when it cannot be resized; the old block then stays as it was. */
void *BlockResize(void *address, DWORD size)
{
    HGLOBAL handle = GlobalHandle(address);
    if (handle == NULL)
        return NULL;
    GlobalUnlock(handle);
    HGLOBAL resized = GlobalReAlloc(handle, size, GMEM_MOVEABLE | GMEM_ZEROINIT);
    if (resized == NULL) {
        GlobalLock(handle);     /* the caller still holds the old address */
        return NULL;
    }
    return GlobalLock(resized);
}

/* Releases a block made by BlockAlloc or BlockResize. */
void BlockFree(void *address)
{
    if (address == NULL)
        return;
    HGLOBAL handle = GlobalHandle(address);
    if (handle == NULL)
        return;
    GlobalUnlock(handle);
    GlobalFree(handle);
}

/* Makes a block (address, of *size bytes; null with a size of 0 for none
   yet) hold at least needed bytes: first bytes for a new block (or needed,
   when more), then twice its size as often as it takes. Returns the block's
   address, which may have moved, with *size its new size; null when memory
   is short, the block then staying as it was. */
void *BlockGrow(void *address, DWORD *size, DWORD needed, DWORD first)
{
    if (address != NULL && needed <= *size)
        return address;
    DWORD grown = address == NULL || *size == 0 ? first : *size;
    if (grown == 0)
        grown = 1;
    while (grown < needed) {
        if (grown > 0x40000000u)
            return NULL;
        grown *= 2;
    }
    void *block = address == NULL ? BlockAlloc(grown) : BlockResize(address, grown);
    if (block != NULL)
        *size = grown;
    return block;
}
