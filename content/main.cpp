// zelo_content <medium root> [screen|sound|demo]: writes the content kit, or one part of it (the
// demo song alone with "demo"), into a medium tree.
#include <cstdio>
#include <string>

#include "content/Kit.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: zelo_content <medium root> [screen|sound|demo]\n");
    return 2;
  }
  std::string root = argv[1];
  if (!root.empty() && root.back() != '/') root += '/';
  std::string only = argc > 2 ? argv[2] : "";
  bool ok = true;
  if (only.empty() || only == "screen") ok = zelo::content::MakeScreenKit(root + "zelo/zelo/") && ok;
  if (only.empty() || only == "sound") ok = zelo::content::MakeSoundKit(root) && ok;
  if (only == "demo") ok = zelo::content::MakeDemoSong(root) && ok;
  return ok ? 0 : 1;
}
