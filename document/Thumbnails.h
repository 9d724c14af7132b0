#pragma once
// The thumbnail images of a layer, selection or path, and their keys.
//
// A list holds the base thumbnail (larger side at most 256) first and
// scaled copies made on request after it; every image carries its key as
// the image text "Thumbnail". Lists travel with objects that undo states
// and saving threads share, and asking for a new size appends to the list,
// so the list guards its images with its own lock.

#include <QString>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

class QImage;

namespace Orvik::Document {

class ThumbnailList {
public:
    static constexpr int kBaseSize = 256;

    ThumbnailList();
    ThumbnailList(const ThumbnailList& o);
    ThumbnailList& operator=(const ThumbnailList& o);
    ~ThumbnailList();

    bool isEmpty() const;
    int count() const;
    void clear();
    // Replaces the list by the image (scaled down to the base size) with
    // the key; a null image with an empty key leaves it empty.
    void set(const QImage& image, const QString& key);
    // size < 0: the base thumbnail. Otherwise the cached image whose larger
    // side is size, made from the base and cached when missing. False for
    // an empty list or a null base.
    bool get(QImage& out, int size) const;
    // The key of the first image; empty for an empty list.
    QString key() const;
    // Sets one new key from makeKey on every image when force is set or
    // the first image has none; true when it did.
    bool renewKey(bool force, const std::function<QString()>& makeKey);

private:
    mutable std::mutex mutex_;
    mutable std::vector<QImage> images_;
};

// "Thumbnail_%1:%2:%3@%4": document tag and object tag in hexadecimal, the
// object's id and a new serial from one process-wide counter (first 1).
QString makeThumbnailKey(std::uint32_t documentTag, std::uint32_t objectTag, std::int64_t id);
// The decimal after the last '@'; 0 when there is none or it does not read.
std::uint32_t thumbnailKeySerial(const QString& key);

} // namespace Orvik::Document
