// Keysyms (X11's and xkbcommon's share their values) as virtual keys, and
// the parts of a key message that Windows makes the same on every system.
#include "platform/linux/shared/linux_virtual_keys.h"

#include <X11/keysym.h>

struct KeysymRange
{
    unsigned long first;
    unsigned long last;
    int firstKey; // the virtual key of `first`; the rest follow in order
};

// A range works because both sides count up in step: XK_c is two past XK_a, so it becomes 'A' + 2,
// which is 'C'. Small and capital letters land on the same keys. The arrows fit one range because
// X11 and Windows both order them left, up, right, down.
static const KeysymRange KEY_RANGES[] = {
    {XK_a, XK_z, 'A'},      {XK_A, XK_Z, 'A'},
    {XK_0, XK_9, '0'},      {XK_KP_0, XK_KP_9, VK_NUMPAD0},
    {XK_F1, XK_F24, VK_F1}, {XK_Left, XK_Down, VK_LEFT},
};

struct KeysymKey
{
    unsigned long keysym;
    int key;
};

// Keysyms that do not run in step with the virtual keys. Several may share one key: left and right
// Shift both become VK_SHIFT, and the keypad's navigation symbols become the same keys as the
// ordinary ones.
static const KeysymKey SINGLE_KEYS[] = {
    {XK_BackSpace, VK_BACK},
    {XK_Tab, VK_TAB},
    {XK_ISO_Left_Tab, VK_TAB},
    {XK_Return, VK_RETURN},
    {XK_KP_Enter, VK_RETURN},
    {XK_Escape, VK_ESCAPE},
    {XK_space, VK_SPACE},
    {XK_Shift_L, VK_SHIFT},
    {XK_Shift_R, VK_SHIFT},
    {XK_Control_L, VK_CONTROL},
    {XK_Control_R, VK_CONTROL},
    {XK_Alt_L, VK_MENU},
    {XK_Alt_R, VK_MENU},
    {XK_Meta_L, VK_MENU},
    {XK_Meta_R, VK_MENU},
    {XK_ISO_Level3_Shift, VK_MENU},
    {XK_Pause, VK_PAUSE},
    {XK_Caps_Lock, VK_CAPITAL},
    {XK_Prior, VK_PRIOR},
    {XK_Next, VK_NEXT},
    {XK_End, VK_END},
    {XK_Home, VK_HOME},
    {XK_Insert, VK_INSERT},
    {XK_Delete, VK_DELETE},
    {XK_Print, VK_SNAPSHOT},
    {XK_Super_L, VK_LWIN},
    {XK_Super_R, VK_RWIN},
    {XK_Menu, VK_APPS},
    {XK_Num_Lock, VK_NUMLOCK},
    {XK_Scroll_Lock, VK_SCROLL},
    {XK_KP_Multiply, VK_MULTIPLY},
    {XK_KP_Add, VK_ADD},
    {XK_KP_Separator, VK_SEPARATOR},
    {XK_KP_Subtract, VK_SUBTRACT},
    {XK_KP_Decimal, VK_DECIMAL},
    {XK_KP_Divide, VK_DIVIDE},
    {XK_KP_Home, VK_HOME},
    {XK_KP_End, VK_END},
    {XK_KP_Prior, VK_PRIOR},
    {XK_KP_Next, VK_NEXT},
    {XK_KP_Left, VK_LEFT},
    {XK_KP_Up, VK_UP},
    {XK_KP_Right, VK_RIGHT},
    {XK_KP_Down, VK_DOWN},
    {XK_KP_Insert, VK_INSERT},
    {XK_KP_Delete, VK_DELETE},
    {XK_semicolon, VK_OEM_1},
    {XK_equal, VK_OEM_PLUS},
    {XK_comma, VK_OEM_COMMA},
    {XK_minus, VK_OEM_MINUS},
    {XK_period, VK_OEM_PERIOD},
    {XK_slash, VK_OEM_2},
    {XK_grave, VK_OEM_3},
    {XK_bracketleft, VK_OEM_4},
    {XK_backslash, VK_OEM_5},
    {XK_bracketright, VK_OEM_6},
    {XK_apostrophe, VK_OEM_7},
    {XK_less, VK_OEM_102},
};

// The ranges are tried first, then the single keys, and the first match wins. XK_F10 is nine past
// XK_F1, so it gives 0x70 + 9 = 0x79, VK_F10. A shifted symbol such as XK_exclam is in neither
// table and gives 0.
int LinuxVirtualKeyOfKeysym(unsigned long keysym)
{
    for (const KeysymRange &range : KEY_RANGES)
        if (keysym >= range.first && keysym <= range.last)
            return range.firstKey + (int)(keysym - range.first);
    for (const KeysymKey &single : SINGLE_KEYS)
        if (single.keysym == keysym)
            return single.key;
    return 0;
}

int LinuxIsSystemKey(int key, int altDown, int controlDown)
{
    // F10 counts whatever the modifiers are; the Control test applies to the Alt case alone.
    return (altDown && !controlDown) || key == VK_F10;
}

LPARAM LinuxKeyLParam(int scanCode, int altDown, int wasDown, int released)
{
    // Only the low eight bits of the scan code are kept, so a larger one cannot spill into the
    // flag bits. Scan code 0x1E with wasDown and released set gives 0xC01E0001.
    DWORD bits = 1u | ((DWORD)(scanCode & 0xFF) << 16);
    if (altDown)
        bits |= 1u << 29;
    if (wasDown)
        bits |= 1u << 30;
    // Releasing does not imply bit 30; the caller passes wasDown as well.
    if (released)
        bits |= 1u << 31;
    // The bits are unsigned, so where LPARAM has 64 bits the value stays positive even with bit 31
    // set. Test the bit, not the sign.
    return (LPARAM)bits;
}
