// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/geometry.h"
#include "platform/screen_capture.h"
#include "platform/x11/damage_ledger.h"
#include "runtime/band_workers.h"

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include <memory>
#include <string>
#include <vector>

namespace hb {

class X11Connection;

// Reads one rectangle of the root window into pictures of a configured size and
// format. Owns its connection; used from one thread. Only what XDamage reports (and
// where the pointer was drawn) is read from the server, and at the display's own size
// only that is converted again: the screen image and the pictures persist.
class X11ScreenGrabber {
public:
    // None when the server cannot be reached or the rectangle misses the screen.
    static std::unique_ptr<X11ScreenGrabber> open(const std::string& displayName, Rect area,
                                                  const CaptureConfig& config, std::string& error);
    ~X11ScreenGrabber();

    // A picture of the area now; none with `error` set when the server refused.
    PicturePtr grab(std::string& error);

    // Damage since the last call (the first call always reports some); also a moved
    // or changed pointer while it is drawn in, or parts read ahead.
    bool changed();

    // Reads and converts what the server reported changed so far, while the next
    // picture is not yet due; that grab then reads only what changed since. A change
    // waits for its picture either way, but the picture then leaves without the read
    // and conversion of everything else that changed in the meantime. Nothing when
    // the next grab reads the whole area anyway.
    void readAhead();
    // Takes the server's events; true when they reported damage that read-ahead would
    // read now.
    bool damagePending();

    // Sleeps until the server has news (damage, a pointer shape), `wakeFd` is readable
    // or `seconds` have passed.
    void waitForEvents(int wakeFd, double seconds);

    // How long the last grab spent reading the screen and converting, in seconds, and
    // how long reading and converting ahead took for it.
    double readSeconds() const { return readSeconds_; }
    double convertSeconds() const { return convertSeconds_; }
    double aheadSeconds() const { return aheadSeconds_; }

private:
    X11ScreenGrabber() = default;
    // Draws the pointer into the image; the rectangle it covers, if any.
    PixelRect drawPointer();
    // Takes the server's events; true when they include damage.
    bool takeEvents();
    // Moves what the server holds as damaged into `damaged_`.
    void fetchDamage();
    // Reads rectangles of the area from the server into the image.
    bool read(const std::vector<PixelRect>& rects);
    size_t freePicture();
    bool scaling() const { return config_.width != width_ || config_.height != height_; }
    BandWorkers& workers();
    // `spread`: over the helper threads when the area is large.
    void convert(Picture& picture, const std::vector<PixelRect>& rects, bool spread = true);
    // Tells the encoder what differs from the picture before: `rects` of the area.
    void describeChanges(Picture& picture, const std::vector<PixelRect>& rects);
    bool partial() const { return damageOn_ && region_; }

    std::unique_ptr<X11Connection> connection_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0; // the area on the root window, clipped
    CaptureConfig config_;
    XShmSegmentInfo shm_{};
    XImage* image_ = nullptr; // the area as last read, with the pointer drawn in
    size_t scratchOffset_ = 0; // parts of the screen land behind the image in the segment
    size_t shmBytes_ = 0;
    unsigned long region_ = 0; // XFixes region that receives the damage
    std::vector<PixelRect> damaged_; // read from the server at the next grab
    std::vector<PixelRect> readAhead_; // read since the last picture, before its grab
    static constexpr size_t noSlot = ~size_t(0);
    size_t next_ = noSlot; // the slot read-ahead converts into; the next picture's
    bool readAll_ = true;
    PixelRect pointerDrawn_{}; // where the image holds the pointer instead of the screen
    DamageLedger ledger_;
    bool attached_ = false;
    bool damageOn_ = false;
    unsigned long damage_ = 0;
    int damageEvent_ = 0;
    int fixesEvent_ = 0;
    bool dirty_ = true;
    bool aheadDue_ = false; // damage reported since the last fetch
    int pointerX_ = -1, pointerY_ = -1;
    std::vector<uint8_t> scaled_; // BGRA at the configured size when scaling
    // Pictures handed out before; one that nobody holds any more is written again
    // instead of allocating (and faulting in) megabytes for every picture.
    std::vector<std::shared_ptr<Picture>> pool_; // slots of the ledger
    std::unique_ptr<BandWorkers> workers_; // colour conversion of large pictures
    double readSeconds_ = 0, convertSeconds_ = 0, aheadSeconds_ = 0;
    double aheadTotal_ = 0; // reading ahead for the next picture so far
    uint64_t serial_ = 0;
};

} // namespace hb
