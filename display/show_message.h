// The one way the system reports to the user: a message box captioned
// "Error", owned by the window while it exists.
#pragma once

enum
{
    MESSAGE_BUFFER_SIZE = 1024
};

// printf-style; a text longer than the buffer is cut at 1023 characters.
void ShowMessage(const char *format, ...);
