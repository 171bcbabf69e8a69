#pragma once
// A control that shows a still or animated image (or an icon), stretched,
// at natural size, centred or as a nine-grid, over an optional background.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "ui/framework/control.h"
#include "ui/framework/drawing.h"
#include "ui/framework/images.h"

class Ex_Picture : public Ex_Control {
 public:
  static constexpr int kKind = 4;
  // Image layouts.
  enum Layout { kNatural = 0, kStretched = 1, kCentred = 2, kNineGrid = 3 };

  ~Ex_Picture() override;

  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // `nineGrid` is left, top, right, bottom of the stretchable cell in image
  // pixels; empty means natural size at the top left.
  template <typename Parent>
  Ex_Control* Create(Parent parent, int x, int y, int width, int height,
                     std::span<const std::uint8_t> image, bool animate = false, Argb background = 0,
                     bool replaceZeroDelays = false, int layout = kStretched, RECT nineGrid = {},
                     std::uint32_t border = 0, bool visible = true) {
    StoreImage(image, animate, background, replaceZeroDelays, layout, nineGrid, border);
    return Ex_Control::Create(parent, MakeRect(x, y, width, height), kKind, visible);
  }
  template <typename Parent>
  Ex_Control* CreateFromIcon(Parent parent, int x, int y, int width, int height, HICON icon,
                             Argb background = 0, int layout = kStretched, std::uint32_t border = 0,
                             bool visible = true) {
    StoreIcon(icon, background, layout, border);
    return Ex_Control::Create(parent, MakeRect(x, y, width, height), kKind, visible);
  }
  int Animate(std::optional<int> value = std::nullopt);
  // Replaces the image; with an effect the change plays as a transition of
  // `frames` frames every `interval` ms. Returns the image bytes.
  Bytes Image(std::optional<std::span<const std::uint8_t>> bytes = std::nullopt,
              std::optional<int> effect = std::nullopt, int frames = 5, int interval = 60,
              bool redraw = true);
  Argb Background(std::optional<Argb> value = std::nullopt);
  void Paint();

  int CurrentFrame() const { return currentFrame_; }
  int FrameCountOfImage() const { return frameCount_; }
  const std::vector<int>& Delays() const { return delays_; }

 private:
  void StoreImage(std::span<const std::uint8_t> image, bool animate, Argb background,
                  bool replaceZeroDelays, int layout, RECT nineGrid, std::uint32_t border);
  void StoreIcon(HICON icon, Argb background, int layout, std::uint32_t border);
  // Decodes the stored bytes and reads their frames and delays.
  void LoadStoredBytes();
  int DelayOfFrame(int frame) const;

  Bytes bytes_;
  LoadedImage image_;
  int animate_ = 0;
  std::uint32_t border_ = 0;
  int currentFrame_ = 0;
  int frameCount_ = 0;
  int stoppedFrame_ = 0;
  Argb background_ = 0;
  std::vector<int> delays_;
  int layout_ = kStretched;
  int replaceZeroDelays_ = 0;
  RECT nineGrid_{};
  int pendingEffect_ = -1;
};
