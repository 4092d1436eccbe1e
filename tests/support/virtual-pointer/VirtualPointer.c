/* A pointer for the headless Wayland desktop, which has no input device of its own, through
 * the wlroots virtual-pointer protocol:
 *
 *   hueloft-virtual-pointer WIDTH HEIGHT [move X Y | click]... [stay]
 *
 * WIDTH and HEIGHT are the desktop's layout size; `move` puts the pointer at layout point
 * (X, Y), `click` presses and releases the left button where it is. The desktop draws a
 * pointer only while a pointer device exists, and the device goes with the client: `stay`
 * keeps it until the program is ended by a signal. Exit 1 when the desktop has no
 * virtual-pointer manager, 2 for bad arguments. */
#include "virtual-pointer-client-protocol.h"

#include <wayland-client.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* The left button's evdev code (linux/input-event-codes.h). */
enum
{
    LeftButton = 0x110
};

static struct wl_seat *Seat;
static struct zwlr_virtual_pointer_manager_v1 *Manager;

static void GlobalAdded(void *Data, struct wl_registry *Registry, uint32_t Name, const char *Interface,
                        uint32_t Version)
{
    (void)Data;
    (void)Version;
    if (strcmp(Interface, wl_seat_interface.name) == 0 && !Seat)
        Seat = wl_registry_bind(Registry, Name, &wl_seat_interface, 1);
    else if (strcmp(Interface, zwlr_virtual_pointer_manager_v1_interface.name) == 0)
        Manager = wl_registry_bind(Registry, Name, &zwlr_virtual_pointer_manager_v1_interface, 1);
}

static void GlobalRemoved(void *Data, struct wl_registry *Registry, uint32_t Name)
{
    (void)Data;
    (void)Registry;
    (void)Name;
}

static const struct wl_registry_listener RegistryListener = {GlobalAdded, GlobalRemoved};

static uint32_t Now(void)
{
    struct timespec Time;
    clock_gettime(CLOCK_MONOTONIC, &Time);
    return (uint32_t)(Time.tv_sec * 1000 + Time.tv_nsec / 1000000);
}

static int Usage(void)
{
    fputs("usage: hueloft-virtual-pointer WIDTH HEIGHT [move X Y | click]... [stay]\n", stderr);
    return 2;
}

/* A whole number from 0 to 100000, or -1. */
static long Number(const char *Text)
{
    char *End = NULL;
    const long Value = strtol(Text, &End, 10);
    return End != Text && *End == '\0' && Value >= 0 && Value <= 100000 ? Value : -1;
}

int main(int Argc, char **Argv)
{
    if (Argc < 3)
        return Usage();
    const long Width = Number(Argv[1]);
    const long Height = Number(Argv[2]);
    if (Width <= 0 || Height <= 0)
        return Usage();
    /* Checked whole before the pointer does anything. */
    int Stay = 0;
    for (int I = 3; I < Argc; ++I) {
        if (strcmp(Argv[I], "move") == 0 && I + 2 < Argc && Number(Argv[I + 1]) >= 0 &&
            Number(Argv[I + 2]) >= 0)
            I += 2;
        else if (strcmp(Argv[I], "stay") == 0 && I == Argc - 1)
            Stay = 1;
        else if (strcmp(Argv[I], "click") != 0)
            return Usage();
    }

    struct wl_display *Display = wl_display_connect(NULL);
    if (!Display) {
        fputs("hueloft-virtual-pointer: cannot connect to the Wayland display\n", stderr);
        return 1;
    }
    struct wl_registry *Registry = wl_display_get_registry(Display);
    wl_registry_add_listener(Registry, &RegistryListener, NULL);
    wl_display_roundtrip(Display);
    if (!Manager) {
        fputs("hueloft-virtual-pointer: the desktop offers no zwlr_virtual_pointer_manager_v1\n", stderr);
        return 1;
    }
    struct zwlr_virtual_pointer_v1 *Pointer =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(Manager, Seat);
    for (int I = 3; I < Argc; ++I) {
        if (strcmp(Argv[I], "move") == 0) {
            /* The extent is the layout's, so the desktop maps the numbers to layout points. */
            zwlr_virtual_pointer_v1_motion_absolute(Pointer, Now(), (uint32_t)Number(Argv[I + 1]),
                                                    (uint32_t)Number(Argv[I + 2]), (uint32_t)Width,
                                                    (uint32_t)Height);
            zwlr_virtual_pointer_v1_frame(Pointer);
            I += 2;
        } else if (strcmp(Argv[I], "click") == 0) {
            zwlr_virtual_pointer_v1_button(Pointer, Now(), LeftButton, WL_POINTER_BUTTON_STATE_PRESSED);
            zwlr_virtual_pointer_v1_frame(Pointer);
            zwlr_virtual_pointer_v1_button(Pointer, Now(), LeftButton, WL_POINTER_BUTTON_STATE_RELEASED);
            zwlr_virtual_pointer_v1_frame(Pointer);
        }
        /* Each step reaches the desktop before the next. */
        if (wl_display_roundtrip(Display) < 0) {
            fputs("hueloft-virtual-pointer: the Wayland display went away\n", stderr);
            return 1;
        }
    }
    if (Stay) {
        /* Keeps the device until a signal ends the program. */
        while (wl_display_dispatch(Display) >= 0)
            ;
        return 1;
    }
    zwlr_virtual_pointer_v1_destroy(Pointer);
    wl_display_roundtrip(Display);
    wl_display_disconnect(Display);
    return 0;
}
