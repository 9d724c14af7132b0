#pragma once

#include "app/SettingsMap.h"

class QByteArray;
class QIODevice;

namespace Orvik {

// A settings map read from and written to an XML document: root "Orvik",
// nested "group" elements, one "item" element per value. The document lives
// in a file or in a caller's byte array (which must outlive the store).
// Changes are written by sync() and by the destructor.
class SettingsXML : public SettingsMap {
public:
    SettingsXML(const QString& fileName, bool load);
    SettingsXML(QByteArray* data, bool load);
    ~SettingsXML() override;

    // Writes the document when anything changed since construction, the last
    // load or the last successful write. A failed write sets status 1 and keeps
    // the store modified; a file is replaced only once the new one is complete.
    void sync() override;
    int status() const override;

    // The message of the last failed XML read on this thread; empty after a good one.
    static QString lastError();

    // The document for a map, as sync() writes it.
    static QByteArray toXml(const QMap<QString, QVariant>& entries);

private:
    bool load();
    bool read(QIODevice& device);
    QString sourceName() const;

    int m_status = 0;
    QString m_fileName;
    QByteArray* m_data = nullptr;
};

} // namespace Orvik
