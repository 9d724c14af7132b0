/*
 * Supplies the answers a format inherits when it overrides nothing, and the error path formats
 * share. Failures travel as FileFormatError with translated text; runGuarded catches them and
 * passes them to caught, which leaves the message in m_LastError. One static hook table serves the
 * whole program, replaced by setFileFormatHooks and read by fileFormatHooks.
 */
#include "fileformats/FileFormatBase.h"

#include "fileformats/FileFormatHooks.h"
#include "storage/ProgressData.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

#include <mutex>

namespace Orvik::Document::FileFormat {

namespace {

// The table is built on the first call, so it exists even for callers running during static
// initialization.
FileFormatHooks& hookTable()
{
    static FileFormatHooks hooks;
    return hooks;
}

} // namespace

void setFileFormatHooks(const FileFormatHooks& hooks)
{
    hookTable() = hooks;
}

const FileFormatHooks& fileFormatHooks()
{
    return hookTable();
}

QString formatText(const char* text, const char* disambiguation)
{
    return QCoreApplication::translate("FileFormat", text, disambiguation);
}

void throwFileFormatError(const char* text)
{
    throw FileFormatError(formatText(text));
}

void throwIfCanceled(DataStorage::ProgressData* progress)
{
    if (progress && progress->isCancelled())
        throwFileFormatError("Canceled by user");
}

// The check comes before the step, so a canceled operation does not advance its progress. Without
// a progress object nothing can cancel.
void stepOrThrowIfCanceled(DataStorage::ProgressData* progress)
{
    if (!progress)
        return;
    throwIfCanceled(progress);
    progress->step();
}

const QLoggingCategory& fileFormatLog()
{
    static const QLoggingCategory category("lib.ff");
    return category;
}

int colorModelOfSet(DataStorage::ChannelSet set)
{
    return DataStorage::colorModelOf(set);
}

QString textBadFileFormat()
{
    return formatText("Bad File Format");
}

QString textCanNotOpen()
{
    return formatText("Can not open file");
}

QString textCanceled()
{
    return formatText("Canceled by user");
}

// An open device keeps its mode: one opened only for writing gives false and is not reopened.
bool openForReading(QIODevice* device)
{
    if (!device)
        return false;
    if (device->isOpen())
        return device->isReadable();
    return device->open(QIODevice::ReadOnly);
}

FileFormatBase::~FileFormatBase() = default;

// Runs inside a handler and must not throw, yet building the message can, hence the inner catch.
// The logged flag affects only the log; m_LastError is set either way.
void FileFormatBase::caught(const char* where, bool logged, const FileFormatError* error) noexcept
{
    try {
        if (error) {
            if (logged)
                qCritical("%s : exception caught %s\n", where, error->message().toUtf8().constData());
            m_LastError = error->message();
        } else {
            if (logged)
                qCritical("%s : exception caught\n", where);
            m_LastError = formatText("Unknown exception");
        }
    } catch (...) {
        // Out of memory while reporting: the operation still answers false.
    }
}

std::uint32_t FileFormatBase::GetMaxDimension() const
{
    return 0xFFFFFFFFu;
}

// Returning the argument unchanged means the format takes every colour model as it is.
int FileFormatBase::GetSupportedColorModel(int model) const
{
    return model;
}

int FileFormatBase::GetSupportedSampleType(int type) const
{
    return type;
}

DataStorage::ChannelSet FileFormatBase::GetSupportedPixelFormat(DataStorage::ChannelSet set) const
{
    return set;
}

bool FileFormatBase::GetImageInfo(QIODevice*, ImageInfo*, DataStorage::ProfileRef*)
{
    return false;
}

QList<QSize> FileFormatBase::GetThumbnailSizes(QIODevice*)
{
    return {};
}

// This default also sets m_LastError; the other defaults that return false leave the earlier
// message standing.
bool FileFormatBase::LoadThumbnail(QIODevice*, QImage*, int, DataStorage::ProgressData*)
{
    m_LastError = textBadFileFormat();
    return false;
}

bool FileFormatBase::LoadChannel(QIODevice*, ChannelRef&)
{
    return false;
}

bool FileFormatBase::GetReservedFlag() const
{
    return false;
}

} // namespace Orvik::Document::FileFormat
