#include "mainwindow/CalcThread.h"

#include "mainwindow/DataUtils.h"
#include "storage/ProgressData.h"

CalcThread::CalcThread(::DataUtils* data, QObject* parent)
    : QThread(parent), m_data(data), m_progress(std::make_unique<Orvik::DataStorage::ProgressData>(false))
{
}

CalcThread::~CalcThread()
{
    qWarning("~CalcThread() exec\n");
    // A thread still running here would outlive its record and DataUtils:
    // stop it rather than let QThread abort the process.
    if (isRunning())
        m_progress->cancel();
    wait();
    // Orders the thread's last writes to the record before its release.
    (void)m_result.load(std::memory_order_acquire);
}

void CalcThread::run()
{
    m_result.store(false, std::memory_order_relaxed);
    const bool made = m_data->makeSrcLab(m_progress.get());
    m_result.store(made, std::memory_order_release);
}
