#pragma once
// The button of the framework's message box: its face comes from a skin
// strip shared by all such buttons, and keyboard focus shows as a bright
// spot that travels clockwise around its outline on a 100 ms timer (paused
// while a cross-fade plays). It never draws the dashed focus rectangle.
#include "ui/controls/text_control.h"

class Ex_MsgBoxButton final : public Ex_TextControl {
 public:
  static constexpr int kKind = 23;
  // Edges the spot travels along.
  enum GlowPhase : int { kTopEdge = 1, kRightEdge = 2, kBottomEdge = 3, kLeftEdge = 4 };

  ~Ex_MsgBoxButton() override;

  // Moves the spot one step along its edge, turning at the corners.
  void AdvanceGlow();

  bool Focused() const { return focused_ != 0; }
  int Phase() const { return glowPhase_; }
  Gdiplus::PointF GlowPoint() const { return glowPoint_; }

 protected:
  int PaintBackground(PaintContext& context, int state) override;
  int PaintContent(PaintContext& context, int state, RectF& textRect, RectF& iconRect) override;
  LRESULT HandleClassMessage(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Not while focused: the glow moves on between paints of the same state.
  bool KeepsFaces() const override { return focused_ == 0; }

 private:
  void StartGlowTimer();
  void StopGlowTimer();
  void PaintGlow(Gdiplus::GpGraphics* graphics);

  int focused_ = 0;
  int glowPhase_ = kTopEdge;
  Gdiplus::PointF glowPoint_;
};
