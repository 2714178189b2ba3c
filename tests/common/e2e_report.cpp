#include "common/e2e_report.h"

#include "common/e2e.h"

void AppendOutlineLine(std::string &out, int depth, const char *text, int image, int selectedImage,
                       bool hasChildren, bool expanded)
{
    out += std::string(depth * 2, ' ') + text + " [" + std::to_string(image) + "/" +
           std::to_string(selectedImage) + "]";
    if (hasChildren)
        out += expanded ? " +" : " -";
    out += "\n";
}

bool TreeItemLook(HWND treeView, HTREEITEM item, int *selectedImage, bool *expanded)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(treeView, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == NULL)
        return false;
    bool read = false;
    void *remote = VirtualAllocEx(process, NULL, sizeof(TVITEMA), MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    if (remote != NULL) {
        TVITEMA record;
        ZeroMemory(&record, sizeof(record));
        record.mask = TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_HANDLE;
        record.hItem = item;
        record.stateMask = TVIS_EXPANDED;
        SIZE_T moved = 0;
        if (WriteProcessMemory(process, remote, &record, sizeof(record), &moved) &&
            SendMessageA(treeView, TVM_GETITEMA, 0, (LPARAM)remote) &&
            ReadProcessMemory(process, remote, &record, sizeof(record), &moved)) {
            *selectedImage = record.iSelectedImage;
            *expanded = (record.state & TVIS_EXPANDED) != 0;
            read = true;
        }
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return read;
}

/* Adds item, its children and its siblings to out. */
static void OutlineItems(HWND treeView, HTREEITEM item, int depth, std::string &out)
{
    for (; item != NULL; item = TreeNextSibling(treeView, item)) {
        int selectedImage = -1;
        bool expanded = false;
        if (!TreeItemLook(treeView, item, &selectedImage, &expanded))
            selectedImage = -1;
        /* an aircraft gets its windows when it is first expanded */
        if (!expanded) {
            SendMessageA(treeView, TVM_EXPAND, TVE_EXPAND, (LPARAM)item);
            SendMessageA(treeView, TVM_EXPAND, TVE_COLLAPSE, (LPARAM)item);
        }
        HTREEITEM child = TreeChild(treeView, item);
        AppendOutlineLine(out, depth, TreeItemText(treeView, item).c_str(), TreeItemImage(treeView, item),
                          selectedImage, child != NULL, expanded);
        OutlineItems(treeView, child, depth + 1, out);
    }
}

std::string RemoteTreeOutline(HWND treeView)
{
    std::string out;
    OutlineItems(treeView, TreeRoot(treeView), 0, out);
    return out;
}
