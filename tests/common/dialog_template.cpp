/*
 * Compares a live dialog with the layout a test expects, reading texts, styles, fonts and places
 * back from the windows themselves. Sizes and places are given in dialog units and go through
 * MapDialogRect, which scales by the dialog's own font, so a wrong font can upset the measurements
 * too. The two checks share no state and can run in either order while the dialog exists. A failed
 * ASSERT leaves just the check it stands in; the calling test runs on.
 */
#include "common/dialog_template.h"

#include <gtest/gtest.h>

// TRUE for WM_INITDIALOG lets the system set the default focus; FALSE leaves other messages to the
// dialog manager. Nothing here calls EndDialog, so a click on OK does not end a modal dialog.
INT_PTR CALLBACK TemplateOnly(HWND, UINT message, WPARAM, LPARAM)
{
    return message == WM_INITDIALOG;
}

std::string TextOf(HWND window)
{
    char text[512];
    text[0] = '\0';
    GetWindowTextA(window, text, sizeof(text));
    return text;
}

void CheckDialogFrame(HWND dialog, const char *caption, int width, int height)
{
    EXPECT_EQ(std::string(caption), TextOf(dialog));
    RECT expected = { 0, 0, width, height };
    // With base units of 6 by 13 pixels, 200 by 80 units become 200*6/4 = 300 by 80*13/8 = 130
    // pixels.
    MapDialogRect(dialog, &expected);
    RECT client;
    GetClientRect(dialog, &client);
    EXPECT_EQ(expected.right, client.right) << "client width";
    EXPECT_EQ(expected.bottom, client.bottom) << "client height";

    HFONT font = (HFONT)SendMessageA(dialog, WM_GETFONT, 0, 0);
    ASSERT_NE(nullptr, font);
    LOGFONTA logFont;
    ASSERT_NE(0, GetObjectA(font, sizeof(logFont), &logFont));
    EXPECT_STREQ("MS Sans Serif", logFont.lfFaceName);
    HDC dc = GetDC(dialog);
    int pixelsPerInch = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(dialog, dc);
    // A negative height means character height without internal leading: at 96 pixels per inch,
    // 8*96/72 rounds to 11, so -11.
    EXPECT_EQ(-MulDiv(8, pixelsPerInch, 72), logFont.lfHeight) << "8-point font";
}

/* Checks that a flag is on (want 1) or off (want 0); TEMPLATE_ANY passes. */
static void ExpectFlag(int want, bool on, const char *flag)
{
    if (want != TEMPLATE_ANY) {
        EXPECT_EQ(want == 1, on) << flag;
    }
}

void CheckTemplateControls(HWND dialog, const TemplateControl *controls, size_t count)
{
    HWND child = GetWindow(dialog, GW_CHILD);
    for (size_t i = 0; i < count; i++) {
        const TemplateControl &c = controls[i];
        SCOPED_TRACE(std::string("control ") + c.name);
        ASSERT_NE(nullptr, child) << "missing";
        char className[64];
        GetClassNameA(child, className, sizeof(className));
        EXPECT_EQ(0, lstrcmpiA(c.className, className)) << "class " << className << ", expected " << c.className;
        /* a DIALOG template keeps the id in 16 bits: -1 reads back as 65535 */
        int id = GetDlgCtrlID(child);
        EXPECT_TRUE(id == c.id || (c.id == -1 && id == 0xFFFF)) << "id " << id << ", expected " << c.id;
        if (c.text != NULL) {
            EXPECT_EQ(std::string(c.text), TextOf(child));
        } else {
            EXPECT_NE(0, SendMessageA(child, STM_GETICON, 0, 0)) << "no icon";
        }

        DWORD style = (DWORD)GetWindowLongA(child, GWL_STYLE);
        DWORD exStyle = (DWORD)GetWindowLongA(child, GWL_EXSTYLE);
        // Compared under a mask because button types are numbers, not flags: BS_AUTORADIOBUTTON
        // (9) contains the bit of BS_DEFPUSHBUTTON (1).
        EXPECT_EQ(c.type, style & c.typeMask) << "style " << std::hex << style;
        /* the list view trades a WS_BORDER of its template for a client edge */
        DWORD required = c.required & ~(DWORD)WS_BORDER;
        EXPECT_EQ(required, style & required) << "style " << std::hex << style;
        if (c.required & WS_BORDER) {
            EXPECT_TRUE((style & WS_BORDER) || (exStyle & WS_EX_CLIENTEDGE))
                << "no border: style " << std::hex << style << ", extended style " << exStyle;
        }
        EXPECT_EQ(0u, style & c.forbidden) << "style " << std::hex << style;
        DWORD shown = c.hidden == 1 ? 0 : (DWORD)WS_VISIBLE;
        // WS_DISABLED is in the mask but not in the expected value, so a disabled control fails.
        EXPECT_EQ((DWORD)WS_CHILD | shown, style & (WS_CHILD | WS_VISIBLE | WS_DISABLED));
        ExpectFlag(c.tabStop, (style & WS_TABSTOP) != 0, "WS_TABSTOP");
        ExpectFlag(c.group, (style & WS_GROUP) != 0, "WS_GROUP");
        ExpectFlag(c.clientEdge, (exStyle & WS_EX_CLIENTEDGE) != 0, "WS_EX_CLIENTEDGE");

        /* the dialog manager converts the place and the size each on its own */
        RECT place = { c.x, c.y, c.width, c.height };
        // Right and bottom carry the width and height, not edges, because rounding differs: at 6
        // pixels, x 5 and width 5 give 8 + 8 = 16, but an edge at 10 gives 15.
        MapDialogRect(dialog, &place);
        RECT actual;
        GetWindowRect(child, &actual);
        MapWindowPoints(NULL, dialog, (POINT *)&actual, 2);
        EXPECT_EQ(place.left, actual.left) << "x";
        EXPECT_EQ(place.top, actual.top) << "y";
        if (c.text != NULL) { /* an icon takes the size of its image */
            EXPECT_EQ(place.right, actual.right - actual.left) << "width";
            EXPECT_EQ(place.bottom, actual.bottom - actual.top) << "height";
        }
        child = GetWindow(child, GW_HWNDNEXT);
    }
    EXPECT_EQ(nullptr, child) << "more controls than the layout has";
}
