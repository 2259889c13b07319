#include "platform/storage/persistent_files.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace Platform {

void PersistentFiles::Sync() {
#ifdef __EMSCRIPTEN__
    // The page's shell mounts the data folder and owns the copying (web/index.html).
    EM_ASM({
        if (Module.pantrylabSync) {
            Module.pantrylabSync();
        }
    });
#endif
}

}  // namespace Platform
