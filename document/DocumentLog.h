#pragma once
// The logging category "lib.doc" of the document model. Include from .cpp
// files only.

#include <QLoggingCategory>

namespace Orvik::Document {
Q_DECLARE_LOGGING_CATEGORY(lcDocument)
}
