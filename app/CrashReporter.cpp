#include "app/CrashReporter.h"

CrashReporter::CrashReporter() = default;
CrashReporter::~CrashReporter() = default;
