/*
 * Rectangle helpers, a software raster copy, a bounded dirty-rectangle list, and the window that
 * ties them together. Drawing lands in back_ or in a lazily made layer surface, and callers report
 * it with Invalidate or InvalidateLayer, which feed dirty_. Present merges dirty_ with the
 * overlay's current and previous bounds. It composes back_ plus the shown layers into frame_ for
 * each rectangle, and runs overlayDraw on frame_'s renderer. It then copies only those rectangles
 * to the window surface. Presents are throttled to one per display frame, and a skipped present
 * keeps dirty_ for the next call.
 */
#include "platform/Window.h"

#include "platform/Picture.h"


#include <algorithm>
#include <climits>
#include <cstdint>

namespace zelo::platform {

Rect Intersect(const Rect& a, const Rect& b) {
  int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
  // Rectangles that only share an edge give an empty result, because x1 == x0 there.
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect Union(const Rect& a, const Rect& b) {
  // An empty side is skipped, so Bounds can start from a default Rect without (0, 0) being pulled
  // into the union.
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
  int x1 = std::max(a.x + a.w, b.x + b.w), y1 = std::max(a.y + a.h, b.y + b.h);
  return {x0, y0, x1 - x0, y1 - y0};
}

SDL_Surface* NewSurface(int w, int h) {
  // The size is at least 1 x 1 so a zero-sized request still yields a surface. The fill makes it
  // opaque black rather than transparent.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(w, 1), std::max(h, 1), 32, SDL_PIXELFORMAT_ARGB8888);
  if (s) SDL_FillRect(s, nullptr, 0xFF000000u);
  return s;
}

void FillRect(SDL_Surface* s, const Rect& r, uint32_t argb) {
  if (!s) return;
  SDL_Rect sr{r.x, r.y, r.w, r.h};
  SDL_FillRect(s, &sr, argb);
}

namespace {

// Copies need both surfaces in ARGB8888; anything else is converted on the way.
SDL_Surface* AsArgb(SDL_Surface* s, bool& converted) {
  converted = false;
  if (!s || s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  converted = true;
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

void BitBlt(SDL_Surface* dst, int dx, int dy, int w, int h, SDL_Surface* src, int sx, int sy, Rop rop,
            SDL_Surface* pattern) {
  // The inner loop reads and writes 32-bit ARGB pixels directly, so any other destination format
  // is left untouched.
  if (!dst || dst->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  bool usesSource = rop == Rop::SrcCopy || rop == Rop::SrcAnd || rop == Rop::SrcPaint;
  bool srcConverted = false, patConverted = false;
  SDL_Surface* s = usesSource ? AsArgb(src, srcConverted) : nullptr;
  SDL_Surface* p = usesSource ? nullptr : AsArgb(pattern, patConverted);
  if ((usesSource && !s) || (!usesSource && !p)) return;
  // Clip against the destination, then against the source.
  if (dx < 0) { sx -= dx; w += dx; dx = 0; }
  if (dy < 0) { sy -= dy; h += dy; dy = 0; }
  w = std::min(w, dst->w - dx);
  h = std::min(h, dst->h - dy);
  if (s) {
    if (sx < 0) { dx -= sx; w += sx; sx = 0; }
    if (sy < 0) { dy -= sy; h += sy; sy = 0; }
    w = std::min(w, s->w - sx);
    h = std::min(h, s->h - sy);
  }
  if (w > 0 && h > 0) {
    SDL_LockSurface(dst);
    // A copy within one surface locks it only once, and the unlock below matches that.
    if (s && s != dst) SDL_LockSurface(s);
    if (p) SDL_LockSurface(p);
    for (int row = 0; row < h; ++row) {
      auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + (dy + row) * dst->pitch) + dx;
      const uint32_t* sp =
          s ? reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + (sy + row) * s->pitch) + sx
            : nullptr;
      const uint32_t* pp =
          p ? reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(p->pixels) + ((dy + row) % p->h) * p->pitch)
            : nullptr;
      for (int col = 0; col < w; ++col) {
        uint32_t v = d[col];
        switch (rop) {
          case Rop::SrcCopy: v = sp[col]; break;
          case Rop::SrcAnd: v &= sp[col]; break;
          case Rop::SrcPaint: v |= sp[col]; break;
          case Rop::PatAnd: v &= pp[(dx + col) % p->w]; break;
          case Rop::PatAndNot: v &= ~pp[(dx + col) % p->w]; break;
        }
        d[col] = v | 0xFF000000u;  // the back image is opaque
      }
    }
    if (p) SDL_UnlockSurface(p);
    if (s && s != dst) SDL_UnlockSurface(s);
    SDL_UnlockSurface(dst);
  }
  // Only converted temporaries are freed; the caller's surfaces stay theirs.
  if (srcConverted) SDL_FreeSurface(s);
  if (patConverted) SDL_FreeSurface(p);
}

void DirtyRegion::Add(const Rect& r) {
  if (r.Empty()) return;
  Rect m = r;
  // A rectangle that touches another joins it, so no pixel is copied twice.
  for (int i = 0; i < n_;) {
    const Rect& o = rects_[static_cast<size_t>(i)];
    // `<=` makes rectangles that merely touch join too. For example, {0,0,10,10} and {10,0,5,10}
    // become {0,0,15,10}.
    if (o.x <= m.x + m.w && m.x <= o.x + o.w && o.y <= m.y + m.h && m.y <= o.y + o.h) {
      m = Union(m, o);
      // The last rectangle moves into slot i. The scan restarts from 0 because the grown rectangle
      // may now touch ones already passed.
      rects_[static_cast<size_t>(i)] = rects_[static_cast<size_t>(--n_)];
      i = 0;
    } else {
      ++i;
    }
  }
  if (n_ < kMax) {
    rects_[static_cast<size_t>(n_++)] = m;
    return;
  }
  // The list is full, so the stored rectangle whose area grows least by absorbing m is picked.
  int best = 0;
  int64_t growth = INT64_MAX;
  for (int i = 0; i < n_; ++i) {
    const Rect& o = rects_[static_cast<size_t>(i)];
    const int64_t g = Union(o, m).Area() - o.Area();
    if (g < growth) {
      growth = g;
      best = i;
    }
  }
  const Rect joined = Union(rects_[static_cast<size_t>(best)], m);
  rects_[static_cast<size_t>(best)] = rects_[static_cast<size_t>(--n_)];
  // Removing `best` leaves kMax-1 entries, so this call either merges further or stores the union.
  // It recurses at most once more.
  Add(joined);
}

void DirtyRegion::Add(const DirtyRegion& other) {
  for (int i = 0; i < other.n_; ++i) Add(other[i]);
}

Rect DirtyRegion::Bounds() const {
  Rect b;
  for (int i = 0; i < n_; ++i) b = Union(b, rects_[static_cast<size_t>(i)]);
  return b;
}

int64_t DirtyRegion::Area() const {
  int64_t a = 0;
  for (int i = 0; i < n_; ++i) a += rects_[static_cast<size_t>(i)].Area();
  return a;
}

namespace {
// The double-click distance of the desktops (GTK's and Qt's default), in pixels either way.
constexpr const char* kDoubleClickRadius = "5";
}  // namespace

// The desktop size or 1280 x 960 is used when no size is given. frameMs_ comes from the refresh
// rate, for example 1000/60 = 16 ms or 1000/144 = 6 ms; max(1, ...) keeps rates above 1000 Hz from
// giving 0.
Window::Window(const WindowOptions& options) {
  // The window's own pixels go to the X server as shared-memory images of just the changed
  // rectangles. SDL would otherwise put a GL texture behind the window surface, and with no
  // GPU every present becomes a full-window composite in software GL.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
  // A second press counts towards a double click only within the desktop's few pixels of the
  // first (SDL's own 32 would join clicks on neighbouring switches into double clicks).
  SDL_SetHintWithPriority(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, kDoubleClickRadius, SDL_HINT_DEFAULT);
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return;
  width_ = options.width;
  height_ = options.height;
  SDL_DisplayMode mode;
  const bool modeKnown = SDL_GetDesktopDisplayMode(0, &mode) == 0;
  if (width_ <= 0 || height_ <= 0) {
    width_ = modeKnown ? mode.w : 1280;
    height_ = modeKnown ? mode.h : 960;
  }
  if (modeKnown && mode.refresh_rate > 0) frameMs_ = static_cast<uint32_t>(std::max(1, 1000 / mode.refresh_rate));
  Uint32 flags = SDL_WINDOW_BORDERLESS | (options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
  window_ = SDL_CreateWindow(options.title.c_str(), 0, 0, width_, height_, flags);
  if (!window_) return;
  visible_ = !options.hidden;
  back_ = NewSurface(width_, height_);
  frame_ = NewSurface(width_, height_);
  // Both are opaque pictures: copied as they are, whatever alpha a text's edge left in them.
  if (back_) SDL_SetSurfaceBlendMode(back_, SDL_BLENDMODE_NONE);
  if (frame_) SDL_SetSurfaceBlendMode(frame_, SDL_BLENDMODE_NONE);
  if (frame_) renderer_ = SDL_CreateSoftwareRenderer(frame_);
  // The whole window starts dirty, so the first Present paints every pixel.
  dirty_.Add({0, 0, width_, height_});
}

Window::~Window() {
  for (auto& l : layers_)
    if (l.surface) SDL_FreeSurface(l.surface);
  for (auto* c : cursors_)
    if (c) SDL_FreeCursor(c);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (frame_) SDL_FreeSurface(frame_);
  if (back_) SDL_FreeSurface(back_);
  if (window_) SDL_DestroyWindow(window_);
}

// Clipping to the window keeps every dirty rectangle inside back_, frame_ and the window surface
// that Present copies between.
void Window::Invalidate(const Rect& r) { dirty_.Add(Intersect(r, {0, 0, width_, height_})); }
void Window::InvalidateAll() {
  dirty_.Clear();
  dirty_.Add({0, 0, width_, height_});
}

// A layer surface is made on first use, cleared to transparent and blended. It is freed only in
// the destructor.
SDL_Surface* Window::LayerSurface(Layer layer) {
  auto& l = layers_[static_cast<size_t>(layer)];
  if (!l.surface) {
    l.surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (l.surface) {
      SDL_FillRect(l.surface, nullptr, 0);
      SDL_SetSurfaceBlendMode(l.surface, SDL_BLENDMODE_BLEND);
    }
  }
  return l.surface;
}

void Window::ShowLayer(Layer layer, bool show) {
  auto& l = layers_[static_cast<size_t>(layer)];
  // A layer may cover any part of the window, so a change in its visibility repaints everything.
  if (l.shown != show) InvalidateAll();
  l.shown = show;
}

void Window::ClearLayer(Layer layer, const Rect& r) {
  if (SDL_Surface* s = LayerSurface(layer)) {
    SDL_Rect sr{r.x, r.y, r.w, r.h};
    SDL_FillRect(s, &sr, 0);
    InvalidateLayer(layer, r);
  }
}

void Window::InvalidateLayer(Layer layer, const Rect& r) {
  // A hidden layer's drawing shows once the layer is shown again, which repaints the window.
  if (layers_[static_cast<size_t>(layer)].shown) Invalidate(r);
}

void Window::Compose(const Rect& r) {
  SDL_Rect sr{r.x, r.y, r.w, r.h};
  SDL_Rect dr = sr;
  SDL_BlitSurface(back_, &sr, frame_, &dr);
  // Layers are blended in array order, so the later Layer values lie on top.
  for (auto& l : layers_) {
    if (!l.shown || !l.surface) continue;
    dr = sr;
    SDL_BlitSurface(l.surface, &sr, frame_, &dr);
  }
}

// A dialog that has just stopped drawing still needs one present to restore the pixels under its
// last bounds.
bool Window::PresentPending() const { return !dirty_.Empty() || (!overlayDraw && !lastOverlay_.Empty()); }

void Window::Present() {
  if (!window_ || !frame_) return;
  const Rect all{0, 0, width_, height_};
  DirtyRegion region = dirty_;
  Rect overlay;
  if (overlayDraw) {
    overlay = overlayBounds.Empty() ? all : Intersect(overlayBounds, all);
    region.Add(overlay);
  }
  // Where the dialog drew last time the window's own picture comes back.
  region.Add(lastOverlay_);
  if (region.Empty()) return;
  const uint32_t now = SDL_GetTicks();
  // Unsigned subtraction stays right across tick wrap-around. presents_ == 0 lets the very first
  // present through at once. Returning here leaves dirty_ untouched, so nothing is lost.
  if (presents_ > 0 && now - lastPresentMs_ < frameMs_) return;  // shown at the next frame

  // The dialog drawing leaves its last clip rectangle on the frame; composing ignores it.
  SDL_SetClipRect(frame_, nullptr);
  for (int i = 0; i < region.Count(); ++i) Compose(region[i]);
  // The overlay draws after composing, so dialogs always appear above the layers.
  if (overlayDraw && renderer_) {
    overlayDraw(renderer_);
    SDL_RenderFlush(renderer_);
  }
  // The area is remembered so the next Present repaints it from back_ and the layers, even when
  // the overlay is gone.
  lastOverlay_ = overlay;
  dirty_.Clear();

  if (SDL_Surface* screen = SDL_GetWindowSurface(window_)) {
    std::array<SDL_Rect, DirtyRegion::kMax> rects{};
    for (int i = 0; i < region.Count(); ++i) {
      const Rect& r = region[i];
      rects[static_cast<size_t>(i)] = {r.x, r.y, r.w, r.h};
      SDL_Rect dr = rects[static_cast<size_t>(i)];
      SDL_BlitSurface(frame_, &rects[static_cast<size_t>(i)], screen, &dr);
    }
    // Only the changed rectangles reach the display, and their count is never above kMax.
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), region.Count());
  }
  lastPresentMs_ = now;
  ++presents_;
  presentedPixels_ += static_cast<uint64_t>(region.Area());
}

void Window::Show() {
  if (!window_) return;
  SDL_ShowWindow(window_);
  visible_ = true;
  InvalidateAll();
}

void Window::Hide() {
  if (!window_) return;
  SDL_HideWindow(window_);
  visible_ = false;
}

void Window::Raise() {
  if (!window_) return;
  SDL_RestoreWindow(window_);
  SDL_ShowWindow(window_);
  SDL_RaiseWindow(window_);
  visible_ = true;
}

void Window::Minimize() {
  if (window_) SDL_MinimizeWindow(window_);
}

void Window::SetTitle(const std::string& utf8) {
  if (window_) SDL_SetWindowTitle(window_, utf8.c_str());
}

void Window::LoadPointer(Zeiger z, const std::string& path) {
  SDL_Surface* s = LoadPicture(path);
  if (!s) return;
  // The eraser's hot spot is the middle of its tip at the picture's bottom-left; the invisible pointer's is (0, 0).
  int hx = 0, hy = 0;
  // For Zeiger::Radierer the hot spot sits a quarter in from the left and a quarter up from the
  // bottom. A 32 x 32 picture gives (8, 23).
  if (z == Zeiger::Radierer) {
    hx = s->w / 4;
    hy = s->h - 1 - s->h / 4;
  }
  SDL_Cursor* c = SDL_CreateColorCursor(s, hx, hy);
  SDL_FreeSurface(s);
  if (!c) return;
  auto& slot = cursors_[static_cast<size_t>(z)];
  // A reload replaces and frees the previous cursor in that slot.
  if (slot) SDL_FreeCursor(slot);
  slot = c;
}

void Window::SetPointer(Zeiger z) {
  auto& slot = cursors_[static_cast<size_t>(z)];
  // Without a loaded picture, Zeiger::Null hides the pointer altogether.
  if (z == Zeiger::Null && !slot) {
    SDL_ShowCursor(SDL_DISABLE);
    return;
  }
  if (!slot) {
    // A system cursor is made once and kept in the slot: wait for Zeiger::Sanduhr, arrow for the
    // others. The destructor frees it.
    slot = SDL_CreateSystemCursor(z == Zeiger::Sanduhr ? SDL_SYSTEM_CURSOR_WAIT : SDL_SYSTEM_CURSOR_ARROW);
  }
  SDL_ShowCursor(SDL_ENABLE);
  if (slot) SDL_SetCursor(slot);
}

void Window::ShowPointer(bool show) { SDL_ShowCursor(show ? SDL_ENABLE : SDL_DISABLE); }

}  // namespace zelo::platform
