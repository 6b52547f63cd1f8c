// KWin's headless compositor (scripts/with-kwin.sh) as the second Wayland
// desktop: what it offers a client, and the message box on it. KWin has no
// window tree to ask and no screen capture grim can use, so what is checked
// here is what a client can see for itself.
#include "platform/linux/shared/linux_win_user.h"
#include "platform/linux/wayland/wl_message_box.h"

#include <gtest/gtest.h>
#include <wayland-client.h>

#include <map>
#include <string>

typedef std::map<std::string, uint32_t> Globals; // interface -> version

static void HandleGlobal(void *data, wl_registry *, uint32_t, const char *interface,
                         uint32_t version)
{
    (*(Globals *)data)[interface] = version;
}

static void HandleGlobalRemove(void *, wl_registry *, uint32_t) {}

static const wl_registry_listener REGISTRY_LISTENER = {HandleGlobal, HandleGlobalRemove};

static Globals OfferedGlobals(void)
{
    Globals globals;
    wl_display *display = wl_display_connect(nullptr);
    if (!display)
        return globals;
    wl_registry *registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &REGISTRY_LISTENER, &globals);
    wl_display_roundtrip(display);
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    return globals;
}

// Every global with its version goes to the test's log (the layer shell's
// version decides whether the layer may go native: 4 or later). The box
// needs the core shell, shared memory and a seat; the layer shell is there.
TEST(KwinTest, GlobalsOffered)
{
    Globals globals = OfferedGlobals();
    ASSERT_FALSE(globals.empty()) << "no connection to KWin";
    for (const auto &global : globals)
    {
        printf("%s %u\n", global.first.c_str(), global.second);
        RecordProperty(global.first, (int)global.second);
    }
    for (const char *needed : {"wl_compositor", "wl_shm", "wl_seat", "xdg_wm_base"})
        EXPECT_EQ(1u, globals.count(needed)) << needed;
    ASSERT_EQ(1u, globals.count("zwlr_layer_shell_v1"));
    printf("layer shell version %u: %s\n", globals["zwlr_layer_shell_v1"],
           globals["zwlr_layer_shell_v1"] >= 4 ? "native" : "X11 through XWayland");
}

// The box opens on KWin too: shown (IDOK once the pump ends it), with the
// pump running while it is up.
static int PumpThrice(void *context)
{
    return ++*(int *)context < 3;
}

TEST(KwinTest, MessageBoxOpens)
{
    int pumps = 0;
    EXPECT_EQ(IDOK, WlMessageBox("Model load failed.", "Error", -1, PumpThrice, &pumps));
    EXPECT_EQ(3, pumps);
}
