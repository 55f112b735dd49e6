/* Asks every top-level window with the given title to close, the way a window manager does
 * when the user clicks the close button: a WM_DELETE_WINDOW client message. Works on a bare
 * X server with no window manager, which is how the smoke test runs.
 *
 *   tavrello-close-window "Tavrello ERP"     exit 0 when at least one window was asked */

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

static int title_matches(Display* display, Window window, const char* title) {
  int matches = 0;
  Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
  Atom net_wm_name = XInternAtom(display, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = NULL;
  if (XGetWindowProperty(display, window, net_wm_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success && data != NULL) {
    matches = strcmp((const char*)data, title) == 0;
    XFree(data);
    if (matches) return 1;
  }
  char* name = NULL;
  if (XFetchName(display, window, &name) && name != NULL) {
    matches = strcmp(name, title) == 0;
    XFree(name);
  }
  return matches;
}

static void send_delete(Display* display, Window window) {
  XEvent event;
  memset(&event, 0, sizeof event);
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = (long)XInternAtom(display, "WM_DELETE_WINDOW", False);
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, window, False, NoEventMask, &event);
}

/* Depth-first over the window tree; toplevels sit below the root (or a WM frame). */
static int close_matching(Display* display, Window window, const char* title) {
  if (title_matches(display, window, title)) {
    send_delete(display, window);
    return 1;
  }
  Window root, parent, *children = NULL;
  unsigned int n = 0;
  int closed = 0;
  if (XQueryTree(display, window, &root, &parent, &children, &n)) {
    for (unsigned int i = 0; i < n; ++i) closed += close_matching(display, children[i], title);
    if (children) XFree(children);
  }
  return closed;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s WINDOW-TITLE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(NULL);
  if (display == NULL) {
    fprintf(stderr, "%s: cannot open display\n", argv[0]);
    return 2;
  }
  int closed = close_matching(display, DefaultRootWindow(display), argv[1]);
  XSync(display, False);
  XCloseDisplay(display);
  if (closed == 0) {
    fprintf(stderr, "%s: no window titled '%s'\n", argv[0], argv[1]);
    return 1;
  }
  return 0;
}
