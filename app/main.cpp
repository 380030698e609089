// The program file: builds the platform services and runs Zelo.
#include <SDL.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Anwendung.h"
#include "app/Rendern.h"
#include "app/Verbund.h"
#include "config/Ordner.h"
#include "config/Update.h"
#include "platform/Clock.h"
#include "platform/engine/ZeloEngine.h"

namespace {

std::string ProgrammOrdner(const char* argv0) {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  std::string pfad = n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string(argv0);
  auto schnitt = pfad.find_last_of('/');
  return schnitt == std::string::npos ? std::string("./") : pfad.substr(0, schnitt + 1);
}

}  // namespace

int main(int argc, char** argv) {
  // A termination signal (the session ending, kill) ends the program at once; SDL would
  // otherwise turn it into a quit request, whose question nobody may be there to answer.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (argc > 1 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h")) {
    std::printf("%s", zelo::app::RenderHilfe().c_str());
    return 0;
  }
  if (argc > 1 && std::string(argv[1]) == "--render")
    return zelo::app::Rendern(ProgrammOrdner(argv[0]), std::vector<std::string>(argv + 2, argv + argc));
  zelo::app::StartOptionen optionen;
  optionen.Programmordner = ProgrammOrdner(argv[0]);
  for (int i = 1; i < argc; ++i) {
    if (i > 1) optionen.Kommandozeile += ' ';
    optionen.Kommandozeile += argv[i];
  }
  // An installed program runs from its update copy in the working folder. The switch comes
  // before the window system is asked for anything, so a start pays for one SDL start only;
  // start-up makes the same check again and finds itself in the copy.
  {
    zelo::config::Ordner ordner;
    zelo::config::WindowsPfad(ordner, optionen.Umgebung);
    zelo::config::StartOrdner(ordner, optionen.Programmordner, optionen.Kommandozeile);
    zelo::config::UpdateStart(ordner, zelo::config::ErsetzeProzess);
  }
  // Without a display SDL would settle for a window nobody sees and the program would wait
  // there for ever; a start from a terminal without one ends at once and says why.
  const char* treiber = std::getenv("SDL_VIDEODRIVER");
  const bool treiberGewaehlt = treiber && *treiber;
  if (!treiberGewaehlt && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
    std::fprintf(stderr, "Zelo needs a graphical desktop: no display was found (DISPLAY is not set).\n");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "Zelo cannot open its window: %s\n", SDL_GetError());
    return 1;
  }
  const std::string genutzt = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (!treiberGewaehlt && genutzt != "x11" && genutzt != "wayland") {
    const char* anzeige = std::getenv("DISPLAY");
    std::fprintf(stderr, "Zelo needs a graphical desktop: the display %s could not be reached.\n",
                 anzeige ? anzeige : std::getenv("WAYLAND_DISPLAY"));
    SDL_Quit();
    return 1;
  }
  // A developer may run Zelo in a window of a given size, e.g. ZELO_WINDOW_SIZE=1280x960.
  if (const char* size = std::getenv("ZELO_WINDOW_SIZE")) {
    std::sscanf(size, "%dx%d", &optionen.FensterBreite, &optionen.FensterHoehe);
  }

  zelo::config::Ordner temp;
  zelo::config::TempordnerSetzen(temp, optionen.Umgebung);
  zelo::platform::SystemClock uhr;
  zelo::platform::EngineOptions eo;
  eo.device = zelo::platform::AudioDevice::Sdl;
  eo.tempFolder = temp.Tempordner;
  eo.clock = &uhr;
  int code = 0;
  {
    zelo::platform::ZeloEngine engine(eo);
    zelo::app::Verbund subsysteme;
    zelo::app::Anwendung zelo(optionen, uhr, engine, nullptr, subsysteme);
    subsysteme.Verbinden(zelo);
    code = zelo.Main();
  }
  SDL_Quit();
  return code;
}
