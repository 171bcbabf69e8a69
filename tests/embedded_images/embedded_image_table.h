/*
 * Describes each image built into the program and the size and storage form the decode test checks
 * it against. Each EmbeddedImage pairs a label with the accessor returning its bytes, the way
 * those bytes are stored, and the decoded pixel size. kEmbeddedImages collects all eight so tests
 * can loop over them.
 */
#pragma once
// What each embedded image must be: the size the drawing code cuts its cells
// from, and how it is stored.
#include <span>

#include "tests/embedded_images/image_headers.h"
#include "ui/framework/embedded_images.h"

// kPngWithoutSignature bytes lack the PNG signature and decode only once it is put back in front.
enum class ImageFormat { kPng, kPngWithoutSignature, kJpeg, kGif };

struct EmbeddedImage {
  // Shown in failure traces to say which image failed.
  const char* name;
  ByteView (*bytes)();
  ImageFormat format;
  PixelSize size;
};

inline constexpr EmbeddedImage kMainWindowSkin{
    "main window skin", embedded_images::MainWindowSkinJpeg, ImageFormat::kJpeg, {1024, 602}};
inline constexpr EmbeddedImage kCaptionButtonGlyphs{
    "caption-button glyphs",
    embedded_images::CaptionButtonGlyphsPngWithoutSignature,
    ImageFormat::kPngWithoutSignature,
    {729, 20}};
inline constexpr EmbeddedImage kMessageBoxIcons{
    "message-box icons", embedded_images::MessageBoxIconsPng, ImageFormat::kPng, {200, 40}};
inline constexpr EmbeddedImage kMessageBoxGloss{
    "message-box gloss", embedded_images::MessageBoxGlossPng, ImageFormat::kPng, {2, 160}};
inline constexpr EmbeddedImage kMessageBoxButtonFaces{"message-box button faces",
                                                      embedded_images::MessageBoxButtonFacesPng,
                                                      ImageFormat::kPng,
                                                      {55, 28}};
inline constexpr EmbeddedImage kCheckBoxTicks{"check-box ticks",
                                              embedded_images::CheckBoxTicksPngWithoutSignature,
                                              ImageFormat::kPngWithoutSignature,
                                              {68, 17}};
inline constexpr EmbeddedImage kMenuCheckMark{
    "menu check mark", embedded_images::MenuCheckMarkPng, ImageFormat::kPng, {20, 20}};
inline constexpr EmbeddedImage kResultIconPlaceholder{"result icon placeholder",
                                                      embedded_images::ResultIconPlaceholderGif,
                                                      ImageFormat::kGif,
                                                      {32, 32}};

// Looping tests read only this list, so an image left out of it goes unchecked by them.
inline constexpr EmbeddedImage kEmbeddedImages[] = {
    kMainWindowSkin,        kCaptionButtonGlyphs, kMessageBoxIcons, kMessageBoxGloss,
    kMessageBoxButtonFaces, kCheckBoxTicks,       kMenuCheckMark,   kResultIconPlaceholder,
};
