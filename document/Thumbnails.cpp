/*
 * Keeps a small cache of thumbnail sizes behind a lock, and makes and reads the keys that mark
 * them. The base goes in through set; get finds a size or scales the base and appends the result
 * with the base's key. A new key from renewKey goes on the whole list, so base and copies agree.
 */
#include "document/Thumbnails.h"

#include "storage/PlaneImage.h"

#include <QImage>

#include <algorithm>
#include <atomic>

namespace Orvik::Document {

namespace {

const QString kKeyText = QStringLiteral("Thumbnail");

int largerSide(const QImage& image)
{
    return std::max(image.width(), image.height());
}

} // namespace

ThumbnailList::ThumbnailList() = default;

// Only the source is locked, since a get on another thread may be appending to it; the new list
// has a mutex of its own that no other thread can hold yet.
ThumbnailList::ThumbnailList(const ThumbnailList& o)
{
    std::lock_guard<std::mutex> lock(o.mutex_);
    images_ = o.images_;
}

ThumbnailList& ThumbnailList::operator=(const ThumbnailList& o)
{
    if (this == &o)
        return *this;
    // The two locks are held one after the other, never together, so two threads assigning a to b
    // and b to a cannot deadlock. The old images, swapped into copy, are released after the
    // unlock.
    std::vector<QImage> copy;
    {
        std::lock_guard<std::mutex> lock(o.mutex_);
        copy = o.images_;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    images_.swap(copy);
    return *this;
}

ThumbnailList::~ThumbnailList() = default;

bool ThumbnailList::isEmpty() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return images_.empty();
}

int ThumbnailList::count() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return int(images_.size());
}

void ThumbnailList::clear()
{
    std::lock_guard<std::mutex> lock(mutex_);
    images_.clear();
}

void ThumbnailList::set(const QImage& image, const QString& key)
{
    QImage stored;
    if (!image.isNull() || !key.isEmpty()) {
        if (largerSide(image) > kBaseSize)
            DataStorage::fitImage(stored, image, kBaseSize);
        else
            stored = image;
        stored.setText(kKeyText, key);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    images_.clear();
    if (!image.isNull() || !key.isEmpty())
        images_.push_back(stored);
}

bool ThumbnailList::get(QImage& out, int size) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (images_.empty()) {
        out = QImage();
        return false;
    }
    if (size < 0) {
        out = images_.front();
        return true;
    }
    for (const QImage& image : images_) {
        if (image.isNull()) {
            out = image;
            return true;
        }
        if (largerSide(image) == size) {
            out = image;
            return true;
        }
    }
    const QImage& base = images_.front();
    if (base.isNull()) {
        out = QImage();
        return false;
    }
    QImage scaled;
    DataStorage::fitImage(scaled, base, size);
    scaled.setText(kKeyText, base.text(kKeyText));
    images_.push_back(scaled);
    out = scaled;
    return true;
}

QString ThumbnailList::key() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return images_.empty() ? QString() : images_.front().text(kKeyText);
}

bool ThumbnailList::renewKey(bool force, const std::function<QString()>& makeKey)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (images_.empty() || (!force && !images_.front().text(kKeyText).isEmpty()))
        return false;
    // makeKey runs once and under the lock, so it must not call back into this list: the mutex is
    // not recursive.
    const QString key = makeKey();
    for (QImage& image : images_)
        image.setText(kKeyText, key);
    return true;
}

QString makeThumbnailKey(std::uint32_t documentTag, std::uint32_t objectTag, std::int64_t id)
{
    static std::atomic<std::uint32_t> serial{0};
    // fetch_add returns the old value, so the first serial is 1 and 0 stays free for
    // thumbnailKeySerial to mean none.
    const std::uint32_t n = serial.fetch_add(1, std::memory_order_relaxed) + 1;
    return QStringLiteral("Thumbnail_%1:%2:%3@%4")
        .arg(documentTag, 0, 16)
        .arg(objectTag, 0, 16)
        .arg(id)
        .arg(n);
}

std::uint32_t thumbnailKeySerial(const QString& key)
{
    const int at = key.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return 0;
    bool ok = false;
    const uint n = key.mid(at + 1).toUInt(&ok);
    return ok ? n : 0;
}

} // namespace Orvik::Document
