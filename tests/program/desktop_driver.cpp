/*
 * Chooses, from the environment, the one desktop record a test run is driven through.
 */
#include "desktop_driver.h"
#include "desktop.h"
#include "x_client.h"

#include <stdlib.h>
#include <string.h>

// Every desktop the table runs on: one row each.
static const DesktopDriver *const DRIVERS[] = {&X11_DESKTOP_DRIVER, &WINE_DESKTOP_DRIVER,
                                               &SWAY_DESKTOP_DRIVER, &LABWC_DESKTOP_DRIVER};

const DesktopDriver *ThisDesktopDriver(void)
{
    const char *name = getenv("QN_DESKTOP");
    const char *display = getenv("DISPLAY");
    // "sway" is known both here and in DRIVERS: with DISPLAY set it runs through XWayland, without
    // it natively. "icewm" fails ThisDesktop() and falls through to the tables.
    if (name && *name && display && *display && ThisDesktop())
        return XWaylandDesktopDriver();
    if (!name || !*name)
        name = UnderWine() ? "wine" : "x11";
    for (const DesktopDriver *driver : DRIVERS)
        if (strcmp(driver->name, name) == 0)
            return driver;
    for (const DesktopDriver &driver : X11_MANAGED_DESKTOP_DRIVERS)
        if (strcmp(driver.name, name) == 0)
            return &driver;
    // "weston" without DISPLAY ends here, as it has no native record.
    return nullptr;
}
