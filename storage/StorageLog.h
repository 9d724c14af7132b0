#pragma once
// The logging category "lib.ds" of pixel storage. Include from .cpp files
// only: it brings in Qt, which storage's public headers keep out.

#include <QLoggingCategory>

namespace Orvik::DataStorage {
Q_DECLARE_LOGGING_CATEGORY(lcDataStorage)
}
