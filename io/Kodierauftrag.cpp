#include <algorithm>
#include <cerrno>
#include <utility>

#include "io/Kodierung.h"

namespace zelo::io {

Kodierauftrag::~Kodierauftrag() { Anhalten(); }

int Kodierauftrag::Fortschritt() const { return fortschritt_.load(std::memory_order_acquire); }
bool Kodierauftrag::Beendet() const { return beendet_.load(std::memory_order_acquire); }
bool Kodierauftrag::Erfolg() const { return erfolg_.load(std::memory_order_acquire); }

std::string Kodierauftrag::Fehler() const {
  std::lock_guard lock(fehlerMutex_);
  return fehler_;
}

int Kodierauftrag::Fehlernummer() const {
  std::lock_guard lock(fehlerMutex_);
  return fehlernummer_;
}

void Kodierauftrag::Melden(int64_t teil, int64_t ganzes) {
  // 1000 means "ended" to the progress box, so a running job shows at most 999.
  int64_t promille = ganzes > 0 ? std::clamp<int64_t>(teil * 1000 / ganzes, 0, 999) : 0;
  fortschritt_.store(static_cast<int>(promille), std::memory_order_release);
}

void Kodierauftrag::Starten(Arbeit arbeit) {
  thread_ = std::thread([this, arbeit = std::move(arbeit)] {
    // The work itself answers a cancel: only it knows whether the target is already in place.
    errno = 0;
    std::string fehler = arbeit(*this);
    // Taken at once: the error text was made from it, and nothing after may change it.
    const int nummer = fehler.empty() ? 0 : errno;
    {
      std::lock_guard lock(fehlerMutex_);
      fehler_ = fehler;
      fehlernummer_ = nummer;
    }
    erfolg_.store(fehler.empty(), std::memory_order_release);
    fortschritt_.store(1000, std::memory_order_release);
    beendet_.store(true, std::memory_order_release);
  });
}

void Kodierauftrag::Scheitern(std::string fehler) {
  {
    std::lock_guard lock(fehlerMutex_);
    fehler_ = std::move(fehler);
  }
  fortschritt_.store(1000, std::memory_order_release);
  beendet_.store(true, std::memory_order_release);
}

void Kodierauftrag::Anhalten() {
  abbrechen_.store(true, std::memory_order_release);
  if (thread_.joinable()) thread_.join();
}

void Kodierauftrag::Abbrechen() { Anhalten(); }

}  // namespace zelo::io
