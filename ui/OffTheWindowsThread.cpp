/*
 * Keeps a nested event loop running on the calling thread while a worker does the job, then joins
 * it and passes on its failure.
 */
#include "OffTheWindowsThread.h"

#include "Connection.h"

#include <QEventLoop>

#include <exception>
#include <thread>

void runOffTheWindowsThread(const std::function<void()>& work)
{
    QEventLoop windowsEvents;
    std::exception_ptr failure;
    std::thread worker([&] {
        {
            const ledger::ClientLibraryThread client;
            try {
                work();
            } catch (...) {
                // An exception leaving the thread's function would end the program; join() makes
                // this one visible to the caller.
                failure = std::current_exception();
            }
        }
        // Queued behind the reports the work posted: they reach the window first.
        QMetaObject::invokeMethod(&windowsEvents, &QEventLoop::quit, Qt::QueuedConnection);
    });
    windowsEvents.exec();
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}
