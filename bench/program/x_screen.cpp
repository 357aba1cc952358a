/*
 * Uses Xlib and XTEST to find a process's window, read its pixels and send it pointer input. The
 * constructor asks for creation events on the root window; HandleEvents turns them into a set of
 * watched windows, and WaitForMappedWindow alternates between draining events and asking the
 * watched windows which one is viewable and carries the wanted process id. MovePointer has to come
 * before Click, which presses wherever the pointer stands.
 */
#include "x_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <poll.h>

#include <stdexcept>

namespace {

// Windows of other processes come and go while they are looked at; a
// request about one that is gone fails, and is answered as such.
int IgnoreError(Display*, XErrorEvent*)
{
    // Xlib's default handler would end the process; returning lets the call that failed report it
    // through its own result.
    return 0;
}

// Reads the first 32-bit item of a property, whatever its type; nullopt when the property is
// absent, empty or of another format.
std::optional<long> LongProperty(Display* display, Window window, const char* name)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const Atom property = XInternAtom(display, name, False);
    if (XGetWindowProperty(display, window, property, 0, 1, False, AnyPropertyType, &type, &format, &count, &after,
                           &data)
        != Success)
        return std::nullopt;
    std::optional<long> value;
    // Xlib hands over format 32 items as longs, even where a long has 64 bits.
    if (data != nullptr && count == 1 && format == 32)
        value = *reinterpret_cast<long*>(data);
    // An empty property also comes with an allocated buffer, so freeing does not depend on a value
    // having been found.
    if (data != nullptr)
        XFree(data);
    return value;
}

// One colour channel of a pixel, from the visual's mask for it.
struct Channel {
    explicit Channel(unsigned long channelMask) : mask(channelMask)
    {
        // A mask of 0xff00 gives shift 8 and largest 255, so pixel 0x8000 has a share of 128/255,
        // about 0.5. A zero mask skips the loop and makes every share 0.
        while (mask != 0 && ((mask >> shift) & 1) == 0)
            ++shift;
        largest = static_cast<double>(mask >> shift);
    }

    // From 0 to 1.
    double Share(unsigned long pixel) const
    {
        return largest > 0 ? static_cast<double>((pixel & mask) >> shift) / largest : 0;
    }

    unsigned long mask;
    int shift = 0;
    double largest = 0;
};

}  // namespace

XScreen::XScreen(const std::string& display)
{
    XSetErrorHandler(IgnoreError);
    m_display = XOpenDisplay(display.c_str());
    if (m_display == nullptr)
        throw std::runtime_error("cannot open display " + display);
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (!XTestQueryExtension(m_display, &event, &error, &major, &minor))
        throw std::runtime_error("the X server has no XTEST extension");
    m_root = DefaultRootWindow(m_display);
    XSelectInput(m_display, m_root, SubstructureNotifyMask);
    // The server has taken in the selection before the constructor returns, so a program started
    // afterwards cannot create a window unseen.
    XSync(m_display, False);
}

XScreen::~XScreen()
{
    XCloseDisplay(m_display);
}

// A client's top-level window is created on the root, then moved into the
// window manager's frame. Its own map events come to whoever selected
// them on it; the frame's come through the root.
void XScreen::Watch(WindowId window)
{
    if (m_watched.insert(window).second)
        XSelectInput(m_display, window, StructureNotifyMask);
}

std::optional<XScreen::WindowId> XScreen::ViewableWindowOf(pid_t pid)
{
    for (const WindowId window : m_watched) {
        // IsViewable requires the ancestors to be mapped too, so a client in a frame still hidden
        // does not count.
        XWindowAttributes attributes{};
        if (XGetWindowAttributes(m_display, window, &attributes) != 0 && attributes.map_state == IsViewable
            && LongProperty(m_display, window, "_NET_WM_PID") == pid)
            return window;
    }
    return std::nullopt;
}

void XScreen::HandleEvents()
{
    // XPending also flushes requests and never blocks. Map events need no branch: their arrival is
    // enough to wake the wait for another check.
    while (XPending(m_display) > 0) {
        XEvent event{};
        XNextEvent(m_display, &event);
        if (event.type == CreateNotify && event.xcreatewindow.parent == m_root)
            Watch(event.xcreatewindow.window);
        else if (event.type == DestroyNotify)
            m_watched.erase(event.xdestroywindow.window);
    }
}

std::optional<XScreen::MappedWindow> XScreen::WaitForMappedWindow(pid_t pid, Seconds limit)
{
    const Clock::time_point deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(limit);
    while (true) {
        HandleEvents();
        if (const std::optional<WindowId> window = ViewableWindowOf(pid))
            return MappedWindow{*window, Clock::now()};
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        // The checks' replies may have brought events along.
        if (XEventsQueued(m_display, QueuedAlready) > 0)
            continue;
        // poll sees only the socket, not events Xlib has already queued, hence the check before
        // it. The remaining time was cut to whole milliseconds; adding one keeps the wait from
        // ending just short of the deadline.
        pollfd connection{ConnectionNumber(m_display), POLLIN, 0};
        ::poll(&connection, 1, static_cast<int>(left.count()) + 1);
    }
}

Rect XScreen::Client(WindowId window)
{
    XWindowAttributes attributes{};
    XGetWindowAttributes(m_display, window, &attributes);
    return {0, 0, attributes.width, attributes.height};
}

GrayImage XScreen::Grab(WindowId window, const Rect& area)
{
    GrayImage gray{area.width, area.height, {}};
    // Fails, and so throws below, when the area reaches outside the window or the window is not
    // viewable.
    XImage* image = XGetImage(m_display, window, area.x, area.y, static_cast<unsigned>(area.width),
                              static_cast<unsigned>(area.height), AllPlanes, ZPixmap);
    if (image == nullptr)
        throw std::runtime_error("cannot read the window's pixels");
    const Channel red(image->red_mask);
    const Channel green(image->green_mask);
    const Channel blue(image->blue_mask);
    gray.pixels.reserve(static_cast<std::size_t>(area.width * area.height));
    for (int y = 0; y < area.height; ++y) {
        for (int x = 0; x < area.width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const double luma = 0.299 * red.Share(pixel) + 0.587 * green.Share(pixel) + 0.114 * blue.Share(pixel);
            // Adding 0.5 rounds to nearest: white gives 255.5, stored as 255, and pure red 76.7,
            // stored as 76.
            gray.pixels.push_back(static_cast<std::uint8_t>(luma * 255.0 + 0.5));
        }
    }
    XDestroyImage(image);
    return gray;
}

void XScreen::MovePointer(WindowId window, int x, int y)
{
    int rootX = 0;
    int rootY = 0;
    Window child = None;
    // XTEST moves the pointer in root coordinates, so the window's own are translated first.
    XTranslateCoordinates(m_display, window, m_root, x, y, &rootX, &rootY, &child);
    XTestFakeMotionEvent(m_display, -1, rootX, rootY, CurrentTime);
    XSync(m_display, False);
}

Clock::time_point XScreen::Click()
{
    // Taken before the events are queued; XFlush then sends them without waiting for an answer, so
    // no round trip delays the caller.
    const Clock::time_point pressed = Clock::now();
    XTestFakeButtonEvent(m_display, 1, True, CurrentTime);
    XTestFakeButtonEvent(m_display, 1, False, CurrentTime);
    XFlush(m_display);
    return pressed;
}

bool XScreen::WindowManagerRunning()
{
    return LongProperty(m_display, m_root, "_NET_SUPPORTING_WM_CHECK").has_value();
}
