/* Replacing one import of a test program for a while, to make the system
   answer as it does only on machines the tests cannot build (a folder that
   refuses to be listed, a file whose size changed). */
#ifndef VELMORA_IMPORT_PATCH_H
#define VELMORA_IMPORT_PATCH_H

#include <windows.h>

/* Replaces one import of this program by another function, for as long as
   the object lives: the product code is linked into the test program, so its
   calls go through this program's import table. */
class ImportPatch {
public:
    ImportPatch(const char *function, void *replacement) : slot_(nullptr), original_(nullptr)
    {
        BYTE *base = (BYTE *)GetModuleHandleA(NULL);
        IMAGE_NT_HEADERS *headers = (IMAGE_NT_HEADERS *)(base + ((IMAGE_DOS_HEADER *)base)->e_lfanew);
        IMAGE_DATA_DIRECTORY imports = headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
        for (IMAGE_IMPORT_DESCRIPTOR *module = (IMAGE_IMPORT_DESCRIPTOR *)(base + imports.VirtualAddress);
             module->Name != 0 && slot_ == nullptr; module++) {
            IMAGE_THUNK_DATA *names = (IMAGE_THUNK_DATA *)(base + (module->OriginalFirstThunk
                                                                       ? module->OriginalFirstThunk
                                                                       : module->FirstThunk));
            IMAGE_THUNK_DATA *slots = (IMAGE_THUNK_DATA *)(base + module->FirstThunk);
            for (; names->u1.AddressOfData != 0; names++, slots++) {
                if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                    continue;
                IMAGE_IMPORT_BY_NAME *byName = (IMAGE_IMPORT_BY_NAME *)(base + names->u1.AddressOfData);
                if (lstrcmpA((const char *)byName->Name, function) == 0) {
                    slot_ = (void **)&slots->u1.Function;
                    break;
                }
            }
        }
        if (slot_ != nullptr) {
            original_ = *slot_;
            Write(replacement);
        }
    }
    ~ImportPatch()
    {
        if (slot_ != nullptr)
            Write(original_);
    }
    bool Patched() const { return slot_ != nullptr; }
    void *Original() const { return original_; }

private:
    void Write(void *value)
    {
        DWORD old;
        VirtualProtect(slot_, sizeof(*slot_), PAGE_READWRITE, &old);
        *slot_ = value;
        VirtualProtect(slot_, sizeof(*slot_), old, &old);
    }
    void **slot_;
    void *original_;
};

#endif
