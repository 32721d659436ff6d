// The game's window as the X server sees it: its size, place, name and the
// absence of any frame or title bar.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "tests/window/window_fixture.h"

// After GoogleTest: Xlib defines None and other plain words as macros.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace morvaine::window_test {
namespace {

struct Property {
    Atom type = None;
    int format = 0;
    std::vector<unsigned char> bytes;  // format 8
    std::vector<long> values;          // format 32, as Xlib hands them out
};

std::optional<Property> readProperty(Display* x, Window w, const char* name) {
    const Atom atom = XInternAtom(x, name, True);
    if (atom == None) return std::nullopt;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(x, w, atom, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after, &data) !=
            Success ||
        type == None) {
        if (data) XFree(data);
        return std::nullopt;
    }
    Property p;
    p.type = type;
    p.format = format;
    if (format == 8) p.bytes.assign(data, data + count);
    if (format == 32) p.values.assign(reinterpret_cast<long*>(data), reinterpret_cast<long*>(data) + count);
    XFree(data);
    return p;
}

std::string text(const std::optional<Property>& p) {
    return p ? std::string(p->bytes.begin(), p->bytes.end()) : std::string("(not set)");
}

TEST(GameWindow, IsTheClientAreaCentredNamedAndWithoutFrame) {
    Session session;
    session.startGame();
    Display* x = session.x();
    const Window w = session.window();

    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(x, w, &a));
    EXPECT_EQ(a.width, kClientWidth);
    EXPECT_EQ(a.height, kClientHeight);
    EXPECT_EQ(a.border_width, 0);

    // A top-level window straight on the root: nothing draws a frame around it.
    Window root = 0, parent = 0, *children = nullptr;
    unsigned int count = 0;
    ASSERT_TRUE(XQueryTree(x, w, &root, &parent, &children, &count));
    if (children) XFree(children);
    EXPECT_EQ(parent, DefaultRootWindow(x));

    int left = 0, top = 0;
    Window child = 0;
    ASSERT_TRUE(XTranslateCoordinates(x, w, DefaultRootWindow(x), 0, 0, &left, &top, &child));
    // Centred: the margins left and right (above and below) differ by at most
    // the one pixel that an odd difference can't share out.
    EXPECT_LE(std::abs((kScreenWidth - kClientWidth - left) - left), 1) << "left edge at " << left;
    EXPECT_LE(std::abs((kScreenHeight - kClientHeight - top) - top), 1) << "top edge at " << top;

    const std::optional<Property> wmName = readProperty(x, w, "WM_NAME");
    ASSERT_TRUE(wmName);
    EXPECT_EQ(wmName->type, XA_STRING);
    EXPECT_EQ(text(wmName), "Morvaine");
    const std::optional<Property> netName = readProperty(x, w, "_NET_WM_NAME");
    ASSERT_TRUE(netName);
    EXPECT_EQ(netName->type, XInternAtom(x, "UTF8_STRING", False));
    EXPECT_EQ(text(netName), "Morvaine");

    // The Motif hints: flags, functions, decorations, input mode, status; the
    // decorations field counts when bit 1 of the flags is set.
    const std::optional<Property> motif = readProperty(x, w, "_MOTIF_WM_HINTS");
    ASSERT_TRUE(motif) << "the window states nothing about its decorations";
    ASSERT_EQ(motif->format, 32);
    ASSERT_GE(motif->values.size(), 3u);
    EXPECT_NE(motif->values[0] & 2, 0) << "the decorations field is not in use";
    EXPECT_EQ(motif->values[2], 0) << "the window asks for decorations";
}

}  // namespace
}  // namespace morvaine::window_test
