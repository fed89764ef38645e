#pragma once
// The preview image of the previewer: the master image as the rows came and one
// display image per colour mode, with the tone settings and their per-channel
// tables.
//
// Rows arrive on the scan engine's decoding thread while the main thread starts,
// clears, rebuilds and paints the image, so every operation takes one lock. Each
// new or cleared image gets a new generation number: rows appended for an older
// generation (the late rows of a cancelled preview) are dropped. An append touches
// only its own rows; the painter learns which rows changed and copies just those.

#include "Imager.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace lumetor::scan {

// 0 black and white, 1 grey, 2 colour.
enum PreviewColorMode : int32_t { kPreviewBW = 0, kPreviewGray = 1, kPreviewColored = 2 };

struct ToneSettings {
    int32_t brightness = 0;
    int32_t contrast = 0;
    double gammaR = 1.0;
    double gammaG = 1.0;
    double gammaB = 1.0;
};

// Rows [from, to) of the display image that changed since the painter last looked.
struct ChangedRows {
    int64_t from = 0;
    int64_t to = 0;
    bool empty() const { return to <= from; }
};

class PreviewBitmaps {
public:
    using Generation = uint64_t;

    PreviewBitmaps();

    // A new all-white image of the given size (nothing for a size of 0 or less);
    // answers its generation.
    Generation drawImage(int64_t width, int64_t height);
    // Releases the image; later rows of its generation are dropped.
    void clearImage();
    bool hasImage() const;
    Generation generation() const;

    // Appends `rows` rows of `bytesPerRow` bytes at the next free row when
    // `generation` is the image's: each into the master, then into the current
    // mode's display image through the tone tables and the mode's conversion.
    // Row length and count are clamped to the image; answers how many rows went in.
    uint32_t appendImage(Generation generation, const uint8_t* rows, uint32_t bytesPerRow, uint32_t rowCount);

    // Rebuilds the current mode's display image from the master: conversion, then tables.
    void updateImageRepBuffer();
    // Rebuilds all three display images from the master; only the current one is
    // mapped through the tables.
    void updateImageRepBufferAndBufferAll();

    void setColorMode(int32_t mode);
    int32_t colorMode() const;
    // Clamped to the ranges of the tone formulas.
    void setToneSettings(const ToneSettings& settings);
    ToneSettings toneSettings() const;

    int64_t width() const;
    int64_t height() const;
    uint32_t rowPointer() const;

    // The rows changed since the last call, and forgets them.
    ChangedRows takeChangedRows();
    // Runs `read` on the current display image under the lock (empty view without one).
    void readDisplay(const std::function<void(const BitmapView&)>& read) const;
    // A copy of the grey display image (empty without an image).
    std::vector<uint8_t> grayCopy() const;
    // A copy of the master's bytes, rows top first.
    std::vector<uint8_t> masterCopy() const;

private:
    struct Bitmap {
        std::vector<uint8_t> bytes;
        BitmapView view(int64_t width, int64_t height);
    };

    BitmapView viewOf(Bitmap& bitmap) const;
    Bitmap& bitmapOfMode(int32_t mode);
    void buildToneTables();
    void filter(uint8_t* row, uint32_t pixels) const;
    void convertRowForMode(uint8_t* row, uint32_t pixels) const;
    void rebuildDisplay(int32_t mode);
    // Maps the current display image through the tone tables, all of it changed.
    void filterDisplay();
    void markChanged(int64_t from, int64_t to);
    size_t bytesPerRow() const { return size_t(width_) * 3; }

    mutable std::mutex mutex_;
    Generation generation_ = 0;
    int64_t width_ = 0;
    int64_t height_ = 0;
    Bitmap master_, colored_, gray_, bw_;
    uint32_t rowPointer_ = 0;
    int32_t colorMode_ = kPreviewColored;
    ToneSettings tone_;
    ToneTable lutR_{}, lutG_{}, lutB_{};
    ChangedRows changed_;
};

}  // namespace lumetor::scan
