#include "host/win32/win32_window.h"

#include <algorithm>
#include <array>

#include "game/client_cut.h"
#include "host/win32/key_mask.h"
#include "host/win32/resource_ids.h"
#include "scene/sizes.h"

namespace morvaine {

namespace {

constexpr wchar_t kClassName[] = L"MorvaineGame";
// Posted to the window after a sound: handle the key-downs it held.
constexpr UINT kHandleHeldKeys = WM_APP;

// The compositor's frame as the DIB it is: 32-bit, top-down rows.
BITMAPINFO frameInfo() {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = kClientWidth;
    info.bmiHeader.biHeight = -kClientHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

}  // namespace

// The primary monitor, and its work area (without the taskbar).
ScreenAreas Win32Window::screenAreas() {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    const HMONITOR monitor = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!monitor || !GetMonitorInfoW(monitor, &info)) return {{0, 0, kClientWidth, kClientHeight}, {}};
    const auto area = [](const RECT& r) { return ScreenArea{r.left, r.top, r.right - r.left, r.bottom - r.top}; };
    return {area(info.rcMonitor), area(info.rcWork)};
}

Win32Window::~Win32Window() {
    if (window_) DestroyWindow(window_);
}

bool Win32Window::create(const WindowPlan& plan, KeyDown onKey, std::string& error) {
    onKey_ = std::move(onKey);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW c{};
    c.cbSize = sizeof c;
    c.style = CS_OWNDC;
    c.lpfnWndProc = &Win32Window::procedure;
    c.hInstance = instance;
    c.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(kIconId));
    c.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(kIconId), IMAGE_ICON,
                                              GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0));
    c.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    c.lpszClassName = kClassName;
    if (!RegisterClassExW(&c)) {
        error = "can't register the window class (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    scale_ = plan.scale;
    const int w = kClientWidth * scale_, h = kClientHeight * scale_;
    // A pop-up window has no frame: its client area is the whole window.
    window_ = CreateWindowExW(WS_EX_APPWINDOW, kClassName, L"Morvaine", WS_POPUP | WS_MINIMIZEBOX | WS_SYSMENU,
                              plan.place.x, plan.place.y, w, h, nullptr, nullptr, instance, this);
    if (!window_) {
        error = "can't make the window (error " + std::to_string(GetLastError()) + ")";
        return false;
    }
    dc_ = GetDC(window_);
    SetStretchBltMode(dc_, COLORONCOLOR);  // whole blocks, no blending
    return true;
}

void Win32Window::cutTo(const Rect& cut) {
    const int left = std::max(0, cut.x - kClientCut.x), top = std::max(0, cut.y - kClientCut.y);
    const int right = std::min(kClientWidth, cut.x - kClientCut.x + cut.w);
    const int bottom = std::min(kClientHeight, cut.y - kClientCut.y + cut.h);
    if (right <= left || bottom <= top) return;
    const HRGN region = CreateRectRgn(left * scale_, top * scale_, right * scale_, bottom * scale_);
    // The window owns the region once it is set.
    if (region && !SetWindowRgn(window_, region, TRUE)) DeleteObject(region);
}

void Win32Window::show() {
    ShowWindow(window_, SW_SHOWNORMAL);
    SetForegroundWindow(window_);
}

// Drawing can't fail for want of a surface here: the window's own DC lasts
// as long as the window. A window minimized or covered takes no lines
// (StretchDIBits says 0) and is drawn whole again at WM_PAINT.
bool Win32Window::present(const Compositor& compositor, const std::vector<Rect>& boxes, std::string& /*error*/) {
    shown_ = &compositor;
    const BITMAPINFO info = frameInfo();
    const void* bits = compositor.frame().data();
    for (const Rect& b : boxes) {
        // The source's y counts from the bottom row even in a top-down DIB.
        const int ySource = kClientHeight - b.y - b.h;
        StretchDIBits(dc_, b.x * scale_, b.y * scale_, b.w * scale_, b.h * scale_, b.x, ySource, b.w, b.h, bits, &info,
                      DIB_RGB_COLORS, SRCCOPY);
    }
    GdiFlush();
    return true;
}

void Win32Window::paint() {
    PAINTSTRUCT ps;
    BeginPaint(window_, &ps);
    std::string unused;
    if (shown_) present(*shown_, {kClientRect}, unused);
    EndPaint(window_, &ps);
}

bool Win32Window::pumpEndRequests() {
    MSG m;
    // Sent messages (the session's end) are handled inside PeekMessage.
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    constexpr std::array<UINT, 3> kEndMessages{WM_CLOSE, WM_SYSCOMMAND, WM_QUIT};
    for (const UINT message : kEndMessages) {
        while (PeekMessageW(&m, nullptr, message, message, PM_REMOVE)) {
            if (m.message == WM_QUIT)
                endAsked_ = true;
            else
                DispatchMessageW(&m);
        }
    }
    // Alt+F4 is a key-down among the others: they are all taken, in order,
    // each with the Shift/Ctrl/Alt state of its moment, which taking it
    // sets; the releases and characters mean nothing to the game.
    const bool holding = !held_.empty();
    while (PeekMessageW(&m, window_, WM_KEYFIRST, WM_KEYLAST, PM_REMOVE)) {
        if (m.message != WM_KEYDOWN && m.message != WM_SYSKEYDOWN) continue;
        if (m.message == WM_SYSKEYDOWN && m.wParam == VK_F4) endAsked_ = true;
        held_.push_back({static_cast<std::uint16_t>(m.wParam), keyMask()});
    }
    // Posted messages come before input: the held keys before later ones.
    if (!holding && !held_.empty()) PostMessageW(window_, kHandleHeldKeys, 0, 0);
    return endAsked_;
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The window's own pointer travels in the creation message and then in
    // the window's user data, both integers in Win32.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Win32Window*>(
            reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);  // NOLINT(performance-no-int-to-ptr)
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<Win32Window*>(  // NOLINT(performance-no-int-to-ptr)
        GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, wParam, lParam) : DefWindowProcW(window, message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Alt+F4 closes the window, as in every Windows program; the key
        // reaches the game first.
        if (onKey_) onKey_(static_cast<std::uint16_t>(wParam), keyMask());
        if (message == WM_SYSKEYDOWN && wParam == VK_F4) endAsked_ = true;
        return 0;  // F10 and Alt open no system menu
    case WM_SYSKEYUP:
    case WM_SYSCHAR: return 0;
    case kHandleHeldKeys:
        // A key may play a sound, which holds the keys that come meanwhile
        // behind these.
        while (!held_.empty() && !endAsked_) {
            const KeyDownHeld k = held_.front();
            held_.pop_front();
            if (onKey_) onKey_(k.keyCode, k.shift);
        }
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            endAsked_ = true;
            return 0;
        }
        if ((wParam & 0xFFF0) == SC_KEYMENU) return 0;
        break;
    case WM_CLOSE: endAsked_ = true; return 0;  // the loop ends and the window goes with the game
    case WM_QUERYENDSESSION: return TRUE;
    case WM_ENDSESSION:
        if (wParam) endAsked_ = true;
        return 0;
    case WM_ERASEBKGND: return 1;  // the frame covers the whole client area
    case WM_PAINT: paint(); return 0;
    case WM_DPICHANGED: return 0;  // the window keeps its whole scale of pixels
    default: break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

}  // namespace morvaine
