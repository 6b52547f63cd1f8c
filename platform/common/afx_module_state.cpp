// One module state for the one module: both accessors answer the same record.
#include "platform/afx_module_state.h"

static AFX_MODULE_STATE programModuleState;

AFX_MODULE_STATE *AfxGetModuleState(void)
{
    return &programModuleState;
}

AFX_MODULE_STATE *AfxGetAppModuleState(void)
{
    return &programModuleState;
}
