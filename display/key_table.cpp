/*
 * Holds both key tables and zeroes them together, so a clear forgets every held key.
 */
#include "display/key_table.h"

#include <string.h>

int32_t g_keyTable[KEY_TABLE_SIZE];
int32_t g_handledKeys[KEY_TABLE_SIZE];

void ClearKeyTables(void)
{
    memset(g_keyTable, 0, sizeof g_keyTable);
    memset(g_handledKeys, 0, sizeof g_handledKeys);
}
