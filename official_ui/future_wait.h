// Waiting for background work on its owner's way out: a failure it ended with went to its
// continuation already, and a destructor must not throw it again.
#pragma once

#include <QFuture>

namespace geodatum {

template <class T> void WaitQuietly(QFuture<T>& future) noexcept {
    try {
        future.waitForFinished(); // rethrows what the work threw
    } catch (...) {
        // Shown by the continuation's failure handler, or dropped with a pair since changed.
    }
}

} // namespace geodatum
