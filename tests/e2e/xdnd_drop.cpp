// Drops files on a window as a file manager does, through the X drag-and-drop protocol (XDND):
//   zelo_xdnd_drop <window id> <root x> <root y> <file>...
// Announces text/uri-list, moves over the point, drops, hands over the list when the target
// asks for it and waits for the target to finish. Exit 0 when the target took the drop.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <ctime>

namespace {

// The display and both windows are shared by Senden and main; d must be opened before A or Senden
// is called.
Display* d = nullptr;
Window quelle = 0, ziel = 0;

// Interns with only_if_exists False, so each protocol name gets an atom even if no other client
// made it yet; every call asks the server again.
Atom A(const char* name) { return XInternAtom(d, name, False); }

// Builds a 32-bit ClientMessage for the target window with the five data longs in order, sends it
// with an empty event mask so it goes to the window's owner, and flushes so it leaves before the
// program waits for replies.
void Senden(const char* typ, long l0, long l1, long l2, long l3, long l4) {
  XEvent e{};
  e.xclient.type = ClientMessage;
  e.xclient.window = ziel;
  e.xclient.message_type = A(typ);
  e.xclient.format = 32;
  e.xclient.data.l[0] = l0;
  e.xclient.data.l[1] = l1;
  e.xclient.data.l[2] = l2;
  e.xclient.data.l[3] = l3;
  e.xclient.data.l[4] = l4;
  XSendEvent(d, ziel, False, NoEventMask, &e);
  XFlush(d);
}

// Percent-encodes a path for a file URI: letters, digits and /-_.~ pass through, every other byte
// becomes uppercase %XX, so "a b" becomes "a%20b". Reading bytes as unsigned char keeps isalnum
// defined for bytes above 127.
std::string Prozent(const std::string& pfad) {
  std::string r;
  for (unsigned char c : pfad) {
    if (std::isalnum(c) || std::strchr("/-_.~", c)) {
      r += static_cast<char>(c);
    } else {
      char b[4];
      // Four bytes hold "%XX" and its terminator.
      std::snprintf(b, sizeof b, "%%%02X", c);
      r += b;
    }
  }
  return r;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) {
    std::fprintf(stderr, "usage: %s <window id> <root x> <root y> <file>...\n", argv[0]);
    return 2;
  }
  d = XOpenDisplay(nullptr);
  if (!d) return 2;
  // Base 0 accepts the id in hex with 0x as well as decimal.
  ziel = static_cast<Window>(std::strtoul(argv[1], nullptr, 0));
  const int x = std::atoi(argv[2]), y = std::atoi(argv[3]);
  std::string liste;
  // Each entry ends in CRLF, the line end of text/uri-list.
  for (int i = 4; i < argc; ++i) liste += "file://" + Prozent(argv[i]) + "\r\n";

  Atom typ;
  int format;
  unsigned long n, rest;
  unsigned char* wert = nullptr;
  // The first long of XdndAware is the target's protocol version; a missing property means the
  // window takes no drops.
  if (XGetWindowProperty(d, ziel, A("XdndAware"), 0, 1, False, AnyPropertyType, &typ, &format, &n, &rest, &wert) !=
          Success ||
      n == 0) {
    std::fprintf(stderr, "the window takes no drops\n");
    return 1;
  }
  // The lower of the target's version and 5 is what XdndEnter announces.
  const long version = std::min<long>(5, static_cast<long>(*reinterpret_cast<Atom*>(wert)));
  XFree(wert);

  // An off-screen 1x1 window is the source id and owns XdndSelection, which is how the target asks
  // for the data.
  quelle = XCreateSimpleWindow(d, DefaultRootWindow(d), -10, -10, 1, 1, 0, 0, 0);
  XSetSelectionOwner(d, A("XdndSelection"), quelle, CurrentTime);
  const Atom uriListe = A("text/uri-list");
  // The version sits in the top byte of l[1]; its low bit left clear means the types are in
  // l[2..4], here only text/uri-list.
  Senden("XdndEnter", static_cast<long>(quelle), version << 24, static_cast<long>(uriListe), 0, 0);
  // Root x goes in the high 16 bits of l[2] and y in the low 16.
  Senden("XdndPosition", static_cast<long>(quelle), 0, (x << 16) | y, CurrentTime, static_cast<long>(A("XdndActionCopy")));

  bool fallen = false;
  const auto ende = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // Polls with 10 ms sleeps for at most 20 seconds instead of blocking, so a silent target ends in
  // the timeout message.
  while (std::chrono::steady_clock::now() < ende) {
    if (!XPending(d)) {
      struct timespec t{0, 10'000'000};
      nanosleep(&t, nullptr);
      continue;
    }
    XEvent e;
    XNextEvent(d, &e);
    // Only the first status is acted on; bit 0 of l[1] says whether the target accepts, and later
    // statuses are ignored once the drop is sent.
    if (e.type == ClientMessage && e.xclient.message_type == A("XdndStatus") && !fallen) {
      if (!(e.xclient.data.l[1] & 1)) {
        std::fprintf(stderr, "the window refuses the drop\n");
        Senden("XdndLeave", static_cast<long>(quelle), 0, 0, 0, 0);
        return 1;
      }
      fallen = true;
      Senden("XdndDrop", static_cast<long>(quelle), 0, CurrentTime, 0, 0);
    } else if (e.type == SelectionRequest) {
      XSelectionRequestEvent& r = e.xselectionrequest;
      XEvent antwort{};
      antwort.xselection.type = SelectionNotify;
      antwort.xselection.requestor = r.requestor;
      antwort.xselection.selection = r.selection;
      antwort.xselection.target = r.target;
      antwort.xselection.time = r.time;
      antwort.xselection.property = None;
      if (r.target == uriListe) {
        // A requestor giving property None gets the data under the target atom instead.
        const Atom eigenschaft = r.property != None ? r.property : r.target;
        XChangeProperty(d, r.requestor, eigenschaft, uriListe, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(liste.data()), static_cast<int>(liste.size()));
        antwort.xselection.property = eigenschaft;
      }
      XSendEvent(d, r.requestor, False, NoEventMask, &antwort);
      XFlush(d);
    } else if (e.type == ClientMessage && e.xclient.message_type == A("XdndFinished")) {
      return 0;
    }
  }
  std::fprintf(stderr, "the window did not finish the drop\n");
  return 1;
}
