// Which keys are down, by virtual-key code.
// g_keyTable: 1 while a key is down; written by WindowProc, cleared whole at
// start-up and after every message box.
// g_handledKeys: 0 on a key's key-up, cleared whole at start-up and after every
// message box; the shape keys act only while their entry is 0, and nothing
// sets an entry to anything else, so a held key acts in every frame.
#pragma once
#include <stdint.h>

enum
{
    KEY_TABLE_SIZE = 256
};

extern int32_t g_keyTable[KEY_TABLE_SIZE];
extern int32_t g_handledKeys[KEY_TABLE_SIZE];

// Both tables, every entry 0.
void ClearKeyTables(void);
