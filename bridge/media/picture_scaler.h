// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/picture.h"

#include <memory>

namespace hb {

// Scales NV12 pictures to one smaller size into a picture it keeps and reuses. Used on
// one thread at a time.
class PictureScaler {
public:
    // The scaled picture, with the serial of `picture` but not its changes; valid
    // until the next call.
    const Picture& scale(const Picture& picture, int width, int height);

private:
    std::shared_ptr<Picture> out_;
};

} // namespace hb
