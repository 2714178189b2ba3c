#include "common/e2e_report.h"

#include <commctrl.h>

#include "res/resource.h"

namespace {

struct ReportSearch {
    DWORD processId;
    HWND found;
};

BOOL CALLBACK FindReport(HWND window, LPARAM lParam)
{
    ReportSearch *search = (ReportSearch *)lParam;
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    char caption[64] = "";
    GetWindowTextA(window, caption, sizeof(caption));
    if (owner == search->processId && lstrcmpA(caption, "Report") == 0 &&
        GetDlgItem(window, IDC_REPORT_TREE) != NULL) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

/* An item record and its text, in the tree's process. */
struct RemoteItem {
    TVITEMA item;
    char text[512];
};

/* Reads item, then its children, then its siblings, into out. */
void ReadRemoteItems(HWND tree, HANDLE process, RemoteItem *remote, HTREEITEM item, int depth,
                     std::string &out)
{
    for (; item != NULL; item = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_NEXT, (LPARAM)item)) {
        RemoteItem local;
        ZeroMemory(&local, sizeof(local));
        local.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_HANDLE;
        local.item.hItem = item;
        local.item.stateMask = TVIS_EXPANDED;
        local.item.pszText = remote->text;
        local.item.cchTextMax = sizeof(local.text);
        SIZE_T moved = 0;
        if (!WriteProcessMemory(process, remote, &local, sizeof(local), &moved))
            return;
        SendMessageA(tree, TVM_GETITEMA, 0, (LPARAM)&remote->item);
        if (!ReadProcessMemory(process, remote, &local, sizeof(local), &moved))
            return;
        local.text[sizeof(local.text) - 1] = '\0';
        HTREEITEM child = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_CHILD, (LPARAM)item);
        AppendOutlineLine(out, depth, local.text, local.item.iImage, local.item.iSelectedImage,
                          child != NULL, (local.item.state & TVIS_EXPANDED) != 0);
        ReadRemoteItems(tree, process, remote, child, depth + 1, out);
    }
}

}  // namespace

void AppendOutlineLine(std::string &out, int depth, const char *text, int image, int selectedImage,
                       bool hasChildren, bool expanded)
{
    out += std::string(depth * 2, ' ') + text + " [" + std::to_string(image) + "/" +
           std::to_string(selectedImage) + "]";
    if (hasChildren)
        out += expanded ? " +" : " -";
    out += "\n";
}

HWND FindReportWindow(DWORD processId)
{
    ReportSearch search = { processId, NULL };
    EnumWindows(FindReport, (LPARAM)&search);
    return search.found;
}

std::string RemoteTreeOutline(HWND tree)
{
    DWORD processId = 0;
    GetWindowThreadProcessId(tree, &processId);
    HANDLE process = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId);
    if (process == NULL)
        return std::string();
    RemoteItem *remote = (RemoteItem *)VirtualAllocEx(process, NULL, sizeof(RemoteItem),
                                                      MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
    std::string out;
    if (remote != NULL) {
        HTREEITEM root = (HTREEITEM)SendMessageA(tree, TVM_GETNEXTITEM, TVGN_ROOT, 0);
        ReadRemoteItems(tree, process, remote, root, 0, out);
        VirtualFreeEx(process, remote, 0, MEM_RELEASE);
    }
    CloseHandle(process);
    return out;
}
