// The class library's module state, reduced to what the system uses: the
// current instance and resource handles. Neither build has the library, so
// the record is our own on both.
#pragma once
#include "platform/win_types.h"

struct AFX_MODULE_STATE
{
    HINSTANCE m_hCurrentInstanceHandle;
    HINSTANCE m_hCurrentResourceHandle;
};

AFX_MODULE_STATE *AfxGetModuleState(void);
AFX_MODULE_STATE *AfxGetAppModuleState(void);
