// Fuzzes the generator's sound list reader: any text gives at most 600 sounds, each with a
// menu that exists or none.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "tools/Generator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto klaenge = zelo::tools::HypsoundLesen(text);
  if (klaenge.size() > static_cast<size_t>(zelo::tools::kHoechsteKlaenge)) __builtin_trap();
  for (const auto& k : klaenge)
    if (k.menue < -1 || k.menue > 3) __builtin_trap();
  return 0;
}
