/* The shell's resources as the program carries them: the main window's and
   the chooser's templates built into real dialogs in this process, icon 103,
   the version resource read back through the version functions and its
   string table walked in order, and the application manifest. */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <windows.h>
#include <commctrl.h>

#include "common/dialog_template.h"
#include "common/test_util.h"
#include "res/resource.h"

namespace {

// One dialog template and what its window must show. required and forbidden are style masks: every
// bit of the first must be set and no bit of the second, while a bit in neither is left unchecked.
struct DialogCase {
    const char *name;
    int templateId;
    const char *caption;
    int width, height;
    DWORD required;
    DWORD forbidden;
};

enum { ANY = TEMPLATE_ANY };

/* Creates the template's dialog and checks its caption, style, size, font
   and every control in template order (which is the tab order). */
void CheckDialog(const DialogCase &d, const TemplateControl *controls, size_t count)
{
    // Names the dialog in any failure below, including those reported from inside the shared check
    // functions.
    SCOPED_TRACE(d.name);
    // TemplateOnly takes the place of the program's own dialog procedure, so what is checked comes
    // from the template and not from start-up code such as MainDialogProc's.
    HWND dialog = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(d.templateId), NULL, TemplateOnly, 0);
    // In a helper, a failed ASSERT returns from the helper alone; the calling test goes on after
    // it.
    ASSERT_NE(nullptr, dialog);
    DWORD style = (DWORD)GetWindowLongA(dialog, GWL_STYLE);
    // The comparison is with the whole mask, not with zero, because WS_CAPTION is two bits,
    // WS_BORDER and WS_DLGFRAME: a window with just a border would pass a test for "not zero" but
    // fails this one.
    EXPECT_EQ(d.required, style & d.required) << "dialog style " << std::hex << style;
    EXPECT_EQ(0u, style & d.forbidden) << "dialog style " << std::hex << style;
    CheckDialogFrame(dialog, d.caption, d.width, d.height);
    CheckTemplateControls(dialog, controls, count);
    DestroyWindow(dialog);
}

TEST(ShellTemplates, MainWindow)
{
    const DialogCase dialog = { "main window", IDD_MAIN, "Dialog", 312, 209,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_CONTEXTHELP,
                                WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME };
    // The rows stand in template order, so moving a control in the resource means moving its row
    // here. Order also tells apart the two rows that share IDC_STATIC, the group box and the icon,
    // which a lookup by id could not. Button kinds are given with BS_TYPEMASK because they are
    // numbers and not flags: BS_PUSHBUTTON is 0, so no single bit could show it.
    const TemplateControl controls[] = {
        { "gauge list", "SysListView32", IDC_GAUGE_LIST, "", 7, 7, 234, 133, LVS_TYPEMASK, LVS_REPORT, WS_BORDER,
          LVS_SINGLESEL | LVS_SORTASCENDING | LVS_SORTDESCENDING, 1, ANY, ANY },
        { "Erase files", "Button", IDC_ERASE, "&Erase files", 17, 178, 78, 10, BS_TYPEMASK, BS_AUTORADIOBUTTON, 0, 0,
          0, 1, ANY },
        { "Move", "Button", IDC_MOVE, "&Move to 'moved' folder", 116, 178, 100, 10, BS_TYPEMASK, BS_AUTORADIOBUTTON,
          0, 0, 0, 0, ANY },
        { "Scan", "Button", IDC_SCAN, "&Scan", 255, 7, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 1, ANY },
        { "Kill", "Button", IDC_KILL, "&Kill", 255, 25, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Report", "Button", IDC_REPORT, "&Report", 255, 45, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "About", "Button", IDC_ABOUT, "&About", 255, 65, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Help", "Button", IDHELP, "&Help", 255, 85, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Cancel", "Button", IDCANCEL, "Cancel", 255, 105, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Restore", "Button", IDC_RESTORE, "Res&tore...", 255, 125, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0,
          ANY },
        { "Kill options", "Button", IDC_STATIC, "Kill options", 7, 159, 235, 43, BS_TYPEMASK, BS_GROUPBOX, 0, 0, ANY,
          ANY, ANY },
        { "status line", "Static", IDC_STATUS, "", 7, 144, 298, 8, SS_TYPEMASK, SS_LEFT, 0, 0, ANY, ANY, ANY },
        { "progress bar", PROGRESS_CLASSA, IDC_PROGRESS, "", 7, 153, 298, 5, 0, 0, PBS_SMOOTH, 0, 0, ANY, ANY, 1 },
        { "icon", "Static", IDC_STATIC, NULL, 284, 182, 20, 20, SS_TYPEMASK, SS_ICON, 0, 0, ANY, ANY, ANY },
        { "Missing", "Button", IDC_MISSING, "M&issing...", 255, 161, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0,
          ANY },
    };
    CheckDialog(dialog, controls, sizeof(controls) / sizeof(controls[0]));

    // CheckDialog has destroyed its window, so a second one is made to read state that the table
    // has no column for.
    HWND window = CreateDialogParamA(GetModuleHandleA(NULL), MAKEINTRESOURCEA(IDD_MAIN), NULL, TemplateOnly, 0);
    ASSERT_NE(nullptr, window);
    HWND list = GetDlgItem(window, IDC_GAUGE_LIST);
    // Extended list view styles are set by message and cannot be written in a template, so a plain
    // dialog must report none.
    EXPECT_EQ(0, SendMessageA(list, LVM_GETEXTENDEDLISTVIEWSTYLE, 0, 0)) << "extended list styles";
    // Neither radio button is checked on creation: the template holds no default choice between
    // erasing and moving.
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageA(window, IDC_ERASE, BM_GETCHECK, 0, 0)) << "Erase files";
    EXPECT_EQ(BST_UNCHECKED, SendDlgItemMessageA(window, IDC_MOVE, BM_GETCHECK, 0, 0)) << "Move";
    DestroyWindow(window);
}

TEST(ShellTemplates, Chooser)
{
    // Unlike the main window, the chooser must also have DS_MODALFRAME.
    const DialogCase dialog = { "chooser", IDD_CHOOSER, "Multiple simulators installed", 181, 94,
                                WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CONTEXTHELP,
                                WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME };
    // The radio buttons need BS_NOTIFY, without which a button sends its parent no focus
    // notifications, and OK is the default button, which Enter presses. The group box comes last
    // although it surrounds the radio buttons: it spans 7 to 174 across and 12 to 63 down, and the
    // lower button ends at 159 and 56.
    const TemplateControl controls[] = {
        { "Fs 2002", "Button", IDC_FS2002, "Fs 200&2", 22, 27, 137, 10, BS_TYPEMASK, BS_AUTORADIOBUTTON, BS_NOTIFY, 0,
          ANY, 1, ANY },
        { "FS 2004", "Button", IDC_FS2004, "FS 200&4", 22, 46, 137, 10, BS_TYPEMASK, BS_AUTORADIOBUTTON, BS_NOTIFY, 0,
          ANY, 0, ANY },
        { "OK", "Button", IDOK, "OK", 7, 73, 50, 14, BS_TYPEMASK, BS_DEFPUSHBUTTON, 0, 0, 1, 1, ANY },
        { "Cancel", "Button", IDCANCEL, "Cancel", 65, 73, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Help", "Button", IDHELP, "&Help", 124, 73, 50, 14, BS_TYPEMASK, BS_PUSHBUTTON, 0, 0, 1, 0, ANY },
        { "Please choose", "Button", IDC_STATIC, "Please choose", 7, 12, 167, 51, BS_TYPEMASK, BS_GROUPBOX, 0, 0,
          ANY, ANY, ANY },
    };
    CheckDialog(dialog, controls, sizeof(controls) / sizeof(controls[0]));
}

#pragma pack(push, 2)
// An entry of an icon group as it lies in the resource: 4 single bytes, two WORDs, a DWORD and a
// WORD, 14 bytes in all. Packing to 2 keeps the compiler from padding it to 16 and lets it start
// at an offset that is not a multiple of 4, as it does after the 6-byte header.
struct GroupIconEntry {
    BYTE width, height, colorCount, reserved;
    WORD planes, bitCount;
    DWORD bytesInResource;
    // The id of the RT_ICON resource that holds the image; an .ico file has a file offset in this
    // place instead.
    WORD id;
};
#pragma pack(pop)

TEST(ShellResources, IconIsOne32By32ImageIn16Colours)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    // An icon is stored in two steps: the group under the icon's own id lists the images, and each
    // image is a resource of its own. The cast lets the RT_ constant fit the ANSI function whether
    // or not UNICODE is defined.
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDI_VELMORA), (LPCSTR)RT_GROUP_ICON);
    ASSERT_NE(nullptr, found);
    const WORD *header = (const WORD *)LockResource(LoadResource(instance, found));
    ASSERT_NE(nullptr, header);
    // The header is three WORDs, reserved, type and image count, so header[2] is the count and
    // header + 3 is the first entry. Exactly one image is required, which is why reading the first
    // entry is enough.
    ASSERT_EQ(1, header[2]) << "images in icon 103";
    const GroupIconEntry *entry = (const GroupIconEntry *)(header + 3);
    EXPECT_EQ(32, entry->width);
    EXPECT_EQ(32, entry->height);
    EXPECT_EQ(16, entry->colorCount);

    HRSRC image = FindResourceA(instance, MAKEINTRESOURCEA(entry->id), (LPCSTR)RT_ICON);
    ASSERT_NE(nullptr, image);
    const BITMAPINFOHEADER *bitmap = (const BITMAPINFOHEADER *)LockResource(LoadResource(instance, image));
    ASSERT_NE(nullptr, bitmap);
    EXPECT_EQ(32, bitmap->biWidth);
    // An icon's bitmap height counts the colour rows and the mask rows together: 32 + 32 = 64.
    EXPECT_EQ(64, bitmap->biHeight) << "image and mask";
    // 4 bits give 2^4 = 16 colours, in agreement with the entry's colorCount.
    EXPECT_EQ(4, bitmap->biBitCount) << "bits per pixel";
}

/* One entry of a string table, as the version resource lays it out. */
struct VersionString {
    std::string name;
    std::string value;
};

// Copies up to length characters but stops at a null, so a length that counts the terminator does
// no harm: "velmora" with length 8 gives 7 characters. Length 0 gives "" without reading text.
// Each character is cut to its low byte, which suits the ASCII keys and values compared here.
std::string Narrow(const WCHAR *text, int length)
{
    std::string out;
    for (int i = 0; i < length && text[i] != 0; i++)
        out += (char)text[i];
    return out;
}

/* Walks one version block (length, value length, type, key, value, children)
   at block: returns its key and, through children, where its children start
   and end. */
std::string BlockKey(const BYTE *block, const BYTE **value, const BYTE **children, const BYTE **end)
{
    // The three leading WORDs are the block's length in bytes, the length of its value and its
    // type, so the key starts at byte 6.
    const WORD *words = (const WORD *)block;
    const WCHAR *key = (const WCHAR *)(words + 3);
    int keyLength = lstrlenW(key);
    const BYTE *after = (const BYTE *)(key + keyLength + 1);
    // Value and children start on 4-byte boundaries, counted here from the block, which must
    // itself be aligned. For "FileVersion" the key ends at 6 + 12 * 2 = 30, and the value starts
    // at 32.
    after = block + ((after - block + 3) & ~3);
    *value = after;
    // A text block (type 1) gives its value length in characters, a binary one in bytes. "1, 1, 0,
    // 2" with its terminator is 11 characters, so 22 bytes: a value at 32 ends at 54 and children
    // would start at 56. The end, in contrast, is the bare block length without padding, so
    // callers round it up themselves.
    int valueBytes = words[2] == 1 ? words[1] * 2 : words[1];
    *children = block + ((after + valueBytes - block + 3) & ~3);
    *end = block + words[0];
    return Narrow(key, keyLength);
}

/* The string tables of the program's version resource, by name, each with
   its entries in the order in which they stand. */
std::vector<std::pair<std::string, std::vector<VersionString>>> StringTables()
{
    std::vector<std::pair<std::string, std::vector<VersionString>>> tables;
    HINSTANCE instance = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(VS_VERSION_INFO), (LPCSTR)RT_VERSION);
    // Without a version resource the result is empty, which the test's count of tables reports.
    if (found == NULL)
        return tables;
    const BYTE *root = (const BYTE *)LockResource(LoadResource(instance, found));
    const BYTE *value;
    const BYTE *child;
    const BYTE *end;
    // The root's value is the binary VS_FIXEDFILEINFO; its children follow it.
    BlockKey(root, &value, &child, &end);
    while (child < end) {
        const BYTE *tableValue;
        const BYTE *table;
        const BYTE *childEnd;
        std::string key = BlockKey(child, &tableValue, &table, &childEnd);
        // Other children of the root, such as VarFileInfo with the translation, are passed over by
        // their length.
        if (key == "StringFileInfo") {
            while (table < childEnd) {
                const BYTE *entryValue;
                const BYTE *entry;
                const BYTE *tableEnd;
                // A table has no value of its own, so its entries start right after its key, the
                // language and code page in hex digits.
                std::string tableName = BlockKey(table, &entryValue, &entry, &tableEnd);
                std::vector<VersionString> entries;
                while (entry < tableEnd) {
                    const BYTE *text;
                    const BYTE *ignored;
                    const BYTE *entryEnd;
                    VersionString s;
                    s.name = BlockKey(entry, &text, &ignored, &entryEnd);
                    // The second WORD of an entry is its value length in characters, as Narrow
                    // expects.
                    s.value = Narrow((const WCHAR *)text, ((const WORD *)entry)[1]);
                    entries.push_back(s);
                    // A block's length leaves out the padding before its neighbour, so the step is
                    // rounded up: an entry of 54 bytes puts the next at 56. After the last entry
                    // the step may pass tableEnd, which the "<" in the loop allows for. The two
                    // outer loops step in the same way.
                    entry = entry + ((entryEnd - entry + 3) & ~3);
                }
                tables.push_back(std::make_pair(tableName, entries));
                table = table + ((tableEnd - table + 3) & ~3);
            }
        }
        child = child + ((childEnd - child + 3) & ~3);
    }
    return tables;
}

// The resource is read in two ways: the version functions give the fixed fields and the
// translation, and StringTables gives the strings, since a query by name would not show their
// order.
TEST(ShellResources, VersionResource)
{
    char path[MAX_PATH];
    ASSERT_NE(0u, GetModuleFileNameA(NULL, path, sizeof(path)));
    DWORD ignored = 0;
    DWORD size = GetFileVersionInfoSizeA(path, &ignored);
    ASSERT_NE(0u, size);
    // VerQueryValueA returns pointers into this buffer, so it must outlive fixed and translation.
    std::vector<BYTE> info(size);
    ASSERT_TRUE(GetFileVersionInfoA(path, 0, size, info.data()));

    VS_FIXEDFILEINFO *fixed = NULL;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\", (void **)&fixed, &length));
    struct {
        const char *name;
        DWORD actual;
        DWORD expected;
    } fields[] = {
        { "file version, high", fixed->dwFileVersionMS, 0x00010001 },
        { "file version, low", fixed->dwFileVersionLS, 0x00000002 },
        { "product version, high", fixed->dwProductVersionMS, 0x00010001 },
        { "product version, low", fixed->dwProductVersionLS, 0x00000000 },
        { "file flags mask", fixed->dwFileFlagsMask, 0x3F },
        { "file flags", fixed->dwFileFlags, 0 },
        { "operating system", fixed->dwFileOS, VOS_NT_WINDOWS32 },
        { "file type", fixed->dwFileType, VFT_APP },
        { "file subtype", fixed->dwFileSubtype, 0 },
    };
    for (const auto &f : fields)
        EXPECT_EQ(f.expected, f.actual) << "field " << f.name << std::hex << ": 0x" << f.actual << ", expected 0x"
                                        << f.expected;

    WORD *translation = NULL;
    ASSERT_TRUE(VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", (void **)&translation, &length));
    ASSERT_EQ(4u, length) << "one language and code page pair";
    // Language 0x0409 and code page 1200, which is 0x04B0, together spell the string table's name,
    // "040904b0". The two must change together, because readers build the table's name from this
    // pair.
    EXPECT_EQ(0x0409, translation[0]);
    EXPECT_EQ(1200, translation[1]);

    // Marks entries whose wording is not fixed here: they only have to be present and not empty.
    const char *makerDefined = "(the maker's)";
    // Compared by position, so order counts, and an entry with an empty value must still be in the
    // table.
    const VersionString expected[] = {
        { "Comments", "" },
        { "CompanyName", makerDefined },
        { "FileDescription", "velmora" },
        { "FileVersion", "1, 1, 0, 2" },
        { "InternalName", "velmora" },
        { "LegalCopyright", makerDefined },
        { "LegalTrademarks", "" },
        { "OriginalFilename", "velmora.exe" },
        { "PrivateBuild", "" },
        { "ProductName", "Velmora" },
        { "ProductVersion", "1, 1, 0, 0" },
        { "SpecialBuild", "" },
    };
    auto tables = StringTables();
    // Has to stop the test on failure, since tables[0] is read next; the count check below guards
    // entries[i] likewise.
    ASSERT_EQ(1u, tables.size()) << "string tables";
    EXPECT_EQ("040904b0", tables[0].first);
    const std::vector<VersionString> &entries = tables[0].second;
    size_t count = sizeof(expected) / sizeof(expected[0]);
    ASSERT_EQ(count, entries.size()) << "entries of the string table";
    for (size_t i = 0; i < count; i++) {
        EXPECT_EQ(expected[i].name, entries[i].name) << "entry " << i;
        // A std::string against a char pointer compares the characters, not the addresses.
        if (expected[i].value == makerDefined) {
            EXPECT_FALSE(entries[i].value.empty()) << "entry " << expected[i].name;
        } else {
            EXPECT_EQ(expected[i].value, entries[i].value) << "entry " << expected[i].name;
        }
    }
}

/* The text of the assemblyIdentity element that holds name, or "". */
std::string IdentityElement(const std::string &manifest, const std::string &within)
{
    // The search starts at the enclosing text because the manifest has several assemblyIdentity
    // elements: the first one after that text is taken.
    size_t part = manifest.find(within);
    if (part == std::string::npos)
        return "";
    size_t start = manifest.find("<assemblyIdentity", part);
    if (start == std::string::npos)
        return "";
    // The closing "/>" is left out of the result.
    return manifest.substr(start, manifest.find("/>", start) - start);
}

// Reads the manifest of the running test program; the built velmora.exe has its own test below.
TEST(ShellResources, ManifestAsksForCommonControls6)
{
    HINSTANCE instance = GetModuleHandleA(NULL);
    HRSRC found = FindResourceA(instance, MAKEINTRESOURCEA(IDR_MANIFEST), (LPCSTR)RT_MANIFEST);
    ASSERT_NE(nullptr, found);
    const char *text = (const char *)LockResource(LoadResource(instance, found));
    // Resource data has no terminating null, so the length must come from SizeofResource.
    std::string manifest(text, SizeofResource(instance, found));

    // One attribute to a row, so a failure names exactly what is absent and the order of
    // attributes does not matter. The space in "<assembly " keeps it from matching
    // "<assemblyIdentity". An element that is not found is "", which fails all of its rows.
    struct {
        const char *name;
        std::string element;
        const char *attribute;
    } cases[] = {
        { "own identity", IdentityElement(manifest, "<assembly "), "version=\"1.0.0.0\"" },
        { "own identity", IdentityElement(manifest, "<assembly "), "processorArchitecture=\"X86\"" },
        { "own identity", IdentityElement(manifest, "<assembly "), "type=\"win32\"" },
        { "own identity", IdentityElement(manifest, "<assembly "), "name=\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"),
          "name=\"Microsoft.Windows.Common-Controls\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"), "version=\"6.0.0.0\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"), "type=\"win32\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"), "processorArchitecture=\"X86\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"), "language=\"*\"" },
        { "common controls", IdentityElement(manifest, "<dependentAssembly"),
          "publicKeyToken=\"6595b64144ccf1df\"" },
    };
    for (const auto &c : cases)
        EXPECT_NE(std::string::npos, c.element.find(c.attribute))
            << c.name << ": " << c.attribute << " not in " << c.element;
    EXPECT_NE(std::string::npos, manifest.find("<description>")) << "the assembly's description";
}

/* The manifest of the built velmora.exe (VELMORA_EXE), with its comments
   taken out; empty when it cannot be read. */
std::string BuiltProgramsManifest()
{
    std::string path = WindowsPathOf(EnvironmentValue("VELMORA_EXE"));
    // Loading as a data file maps the program for its resources without running its code or
    // loading the DLLs it imports.
    HMODULE image = LoadLibraryExA(path.c_str(), NULL, LOAD_LIBRARY_AS_DATAFILE);
    if (image == NULL)
        return "";
    std::string manifest;
    HRSRC found = FindResourceA(image, MAKEINTRESOURCEA(IDR_MANIFEST), (LPCSTR)RT_MANIFEST);
    // The text is copied here because the resource's memory goes away with FreeLibrary.
    if (found != NULL)
        manifest.assign((const char *)LockResource(LoadResource(image, found)), SizeofResource(image, found));
    FreeLibrary(image);
    // Comments go so that an element named inside one is not taken for a real one. The 3 covers
    // the "-->" itself: in "a<!--b-->c" start is 1 and the end mark is at 6, so 6 + 3 - 1 = 8
    // characters go and "ac" is left.
    for (size_t start; (start = manifest.find("<!--")) != std::string::npos;)
        manifest.erase(start, manifest.find("-->", start) + 3 - start);
    return manifest;
}

/* The text from the start tag of element up to its end tag, or "". */
std::string ElementText(const std::string &manifest, const std::string &element)
{
    // The start tag is kept in the result so that its attributes, such as xmlns, can be checked.
    // The text ends at the first end tag, so element must not be nested in itself.
    size_t start = manifest.find("<" + element);
    size_t end = manifest.find("</" + element + ">", start);
    // One test after both searches is enough: a search that starts from npos finds nothing and
    // gives npos again.
    if (start == std::string::npos || end == std::string::npos)
        return "";
    return manifest.substr(start, end - start);
}

/* The program asks for no more rights than its user has, so Windows never
   redirects what it writes beside itself, and names every Windows from
   Vista to 10 and 11 as one it is made for, so that the version query
   tells those systems' own versions. */
TEST(ShellResources, BuiltProgramsManifestNamesItsRightsAndItsWindows)
{
    std::string manifest = BuiltProgramsManifest();
    ASSERT_FALSE(manifest.empty()) << "no manifest in " << EnvironmentValue("VELMORA_EXE");

    // Each search works within the previous result, so the elements must be nested in this order;
    // if an outer one is absent, the inner ones come out empty too.
    std::string trust = ElementText(manifest, "trustInfo");
    std::string security = ElementText(trust, "security");
    std::string privileges = ElementText(security, "requestedPrivileges");
    // This element closes itself with "/>" and has no end tag for ElementText to find, so it is
    // cut out by hand.
    size_t level = privileges.find("<requestedExecutionLevel");
    std::string levelElement = level == std::string::npos ? "" : privileges.substr(level, privileges.find("/>", level) - level);
    struct {
        const char *name;
        std::string element;
        const char *text;
    } cases[] = {
        { "trust information", trust, "xmlns=\"urn:schemas-microsoft-com:asm.v3\"" },
        { "execution level", levelElement, "level=\"asInvoker\"" },
        { "execution level", levelElement, "uiAccess=\"false\"" },
        { "compatibility", ElementText(manifest, "compatibility"),
          "xmlns=\"urn:schemas-microsoft-com:compatibility.v1\"" },
    };
    for (const auto &c : cases)
        EXPECT_NE(std::string::npos, c.element.find(c.text)) << c.name << ": " << c.text << " not in \"" << c.element << "\"";

    /* every supportedOS entry of the application, in order */
    std::string application = ElementText(ElementText(manifest, "compatibility"), "application");
    std::vector<std::string> ids;
    // The key ends with the opening quote, so the id runs from the key's end to the next quote.
    const std::string key = "<supportedOS Id=\"";
    // Going on from at + 1 keeps the search from finding the same entry again.
    for (size_t at = application.find(key); at != std::string::npos; at = application.find(key, at + 1)) {
        size_t start = at + key.size();
        ids.push_back(application.substr(start, application.find('"', start) - start));
    }
    const std::vector<std::string> expected = {
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",   /* Windows Vista */
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",   /* Windows 7 */
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",   /* Windows 8 */
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",   /* Windows 8.1 */
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",   /* Windows 10 and 11 */
    };
    // Comparing whole lists makes an id that is absent, added or out of order fail. From Windows
    // 8.1 on, the system's version query answers with an older version to a program that does not
    // name the running system here.
    EXPECT_EQ(expected, ids) << "supportedOS entries in \"" << application << "\"";
}

}  // namespace
