// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/lifecycle.h"

namespace hb {

void Lifecycle::leaveSoon(Finish finish) {
    runtime_.main.async([this, finish] {
        if (pointer_) pointer_->releaseButtons();
        if (beforeFinish_) beforeFinish_();
        finish();
    });
    runtime_.background.after(1.0, finish);
}

void Lifecycle::leave(int status) {
    if (pointer_) pointer_->releaseButtons();
    end_.exit(status);
}

} // namespace hb
