#include "platform/core/completion_source.h"

namespace Platform {

void CompletionSource::Complete() {
    if (_completed) {
        return;
    }
    _completed = true;
    // A resumed coroutine may destroy this source; only the local batch is touched from here on.
    WaitList batch;
    _waiters.SpliceInto(batch);
    while (WaitNode* node = batch.Front()) {
        node->Unlink();
        ResumeTask(static_cast<Awaiter*>(node)->_handle);
    }
}

}  // namespace Platform
