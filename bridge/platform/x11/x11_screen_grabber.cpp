// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_screen_grabber.h"

#include "platform/x11/x11_connection.h"

#include <X11/Xlib-xcb.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <libyuv/convert_from_argb.h>
#include <libyuv/planar_functions.h>
#include <libyuv/scale_argb.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <chrono>
#include <cmath>
#include <cstring>
#include <poll.h>
#include <random>
#include <utility>
#include <xcb/shm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace hb {

namespace {

// Conversion is memory-bound: a few threads pay off for large areas only.
constexpr int64_t pixelsPerBand = 1 << 17;
constexpr int maxBandThreads = 4;

int bandsFor(int64_t pixels) { return int(std::clamp<int64_t>(pixels / pixelsPerBand, 1, maxBandThreads * 2)); }

double since(std::chrono::steady_clock::time_point t) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t).count();
}
} // namespace

std::unique_ptr<X11ScreenGrabber> X11ScreenGrabber::open(const std::string& displayName, Rect area,
                                                         const CaptureConfig& config, std::string& error) {
    std::unique_ptr<X11ScreenGrabber> g(new X11ScreenGrabber());
    g->connection_ = X11Connection::open(displayName);
    if (!g->connection_) {
        error = "the X server cannot be reached";
        return nullptr;
    }
    Display* dpy = g->connection_->display();
    Window root = g->connection_->root();
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(dpy, root, &attributes)) {
        error = "the X server gave no screen";
        return nullptr;
    }
    // Clip to the root window: a display list that disagrees with the server must not
    // make the server refuse every image.
    int x0 = std::clamp(int(std::floor(area.minX())), 0, attributes.width);
    int y0 = std::clamp(int(std::floor(area.minY())), 0, attributes.height);
    int x1 = std::clamp(int(std::ceil(area.maxX())), 0, attributes.width);
    int y1 = std::clamp(int(std::ceil(area.maxY())), 0, attributes.height);
    if (x1 - x0 < 2 || y1 - y0 < 2 || config.width < 2 || config.height < 2) {
        error = "the display lies outside the X screen";
        return nullptr;
    }
    // Serials start at a random place, so pictures of two grabbers never look like one series.
    g->serial_ = (uint64_t(std::random_device{}()) << 32 | std::random_device{}()) >> 1;
    g->left_ = x0;
    g->top_ = y0;
    g->width_ = x1 - x0;
    g->height_ = y1 - y0;
    g->ledger_ = DamageLedger(g->width_, g->height_);
    g->config_ = config;
    if (attributes.depth < 24 || !XShmQueryExtension(dpy)) {
        error = "the X server offers no shared-memory images at 32 bits";
        return nullptr;
    }
    g->image_ = XShmCreateImage(dpy, attributes.visual, unsigned(attributes.depth), ZPixmap, nullptr, &g->shm_,
                                unsigned(g->width_), unsigned(g->height_));
    if (!g->image_ || g->image_->bits_per_pixel != 32) {
        error = "the X server offers no shared-memory images at 32 bits";
        return nullptr;
    }
    // Parts of the screen are read behind the image, then copied into place. They never
    // overlap, except where the pointer was drawn: room for the image and a pointer.
    size_t imageBytes = size_t(g->image_->bytes_per_line) * size_t(g->image_->height);
    size_t shmBytes = imageBytes * 2 + (size_t(1) << 20);
    g->shm_.shmid = shmget(IPC_PRIVATE, shmBytes, IPC_CREAT | 0600);
    if (g->shm_.shmid < 0) {
        error = "no shared memory for the screen image";
        return nullptr;
    }
    g->shm_.shmaddr = g->image_->data = static_cast<char*>(shmat(g->shm_.shmid, nullptr, 0));
    // Marked for removal at once: it goes away with the last detach, also after a crash.
    shmctl(g->shm_.shmid, IPC_RMID, nullptr);
    if (g->shm_.shmaddr == reinterpret_cast<char*>(-1)) {
        g->shm_.shmaddr = g->image_->data = nullptr;
        error = "no shared memory for the screen image";
        return nullptr;
    }
    g->shm_.readOnly = False;
    if (!XShmAttach(dpy, &g->shm_)) {
        error = "the X server cannot share the screen image";
        return nullptr;
    }
    g->attached_ = true;
    g->scratchOffset_ = imageBytes;
    g->shmBytes_ = shmBytes;

    int damageError = 0, fixesError = 0;
    if (XDamageQueryExtension(dpy, &g->damageEvent_, &damageError)) {
        g->damage_ = XDamageCreate(dpy, root, XDamageReportNonEmpty);
        g->damageOn_ = true;
    }
    if (XFixesQueryExtension(dpy, &g->fixesEvent_, &fixesError)) {
        g->region_ = XFixesCreateRegion(dpy, nullptr, 0);
        if (config.showsCursor) XFixesSelectCursorInput(dpy, root, XFixesDisplayCursorNotifyMask);
        else g->fixesEvent_ = 0;
    }
    XSync(dpy, False);
    return g;
}

X11ScreenGrabber::~X11ScreenGrabber() {
    if (connection_) {
        Display* dpy = connection_->display();
        if (damageOn_) XDamageDestroy(dpy, damage_);
        if (region_) XFixesDestroyRegion(dpy, region_);
        if (attached_) XShmDetach(dpy, &shm_);
        XSync(dpy, False);
    }
    if (shm_.shmaddr) shmdt(shm_.shmaddr);
    if (image_) {
        image_->data = nullptr;
        XDestroyImage(image_);
    }
}

bool X11ScreenGrabber::takeEvents() {
    Display* dpy = connection_->display();
    bool damaged = false;
    while (XPending(dpy) > 0) {
        XEvent event;
        XNextEvent(dpy, &event);
        if (damageOn_ && event.type == damageEvent_ + XDamageNotify) dirty_ = damaged = true;
        if (fixesEvent_ && event.type == fixesEvent_ + XFixesCursorNotify) dirty_ = true;
    }
    return damaged;
}

void X11ScreenGrabber::fetchDamage() {
    Display* dpy = connection_->display();
    if (damageOn_ && partial()) {
        XDamageSubtract(dpy, damage_, None, region_);
        int count = 0;
        XRectangle* parts = XFixesFetchRegion(dpy, region_, &count);
        for (int i = 0; i < count; ++i) {
            PixelRect r = evenClipped({parts[i].x - left_, parts[i].y - top_, parts[i].width, parts[i].height},
                                      width_, height_);
            if (r.w > 0) damaged_.push_back(r);
        }
        if (parts) XFree(parts);
        if (damaged_.size() > DamageLedger::maxRects) readAll_ = true;
    } else if (damageOn_) {
        XDamageSubtract(dpy, damage_, None, None);
    }
}

bool X11ScreenGrabber::changed() {
    Display* dpy = connection_->display();
    takeEvents();
    if (!damageOn_) dirty_ = true; // without XDamage every tick is a new picture
    if (config_.showsCursor) {
        Window rootOut, child;
        int x, y, wx, wy;
        unsigned int mask;
        if (XQueryPointer(dpy, connection_->root(), &rootOut, &child, &x, &y, &wx, &wy, &mask) &&
            (x != pointerX_ || y != pointerY_)) {
            pointerX_ = x;
            pointerY_ = y;
            dirty_ = true;
        }
    }
    if (!dirty_) return !readAhead_.empty();
    dirty_ = aheadDue_ = false;
    // Cleared before the grab, so a change during the grab makes the next picture.
    fetchDamage();
    return true;
}

bool X11ScreenGrabber::damagePending() {
    if (takeEvents()) aheadDue_ = true;
    return aheadDue_ && partial() && !readAll_;
}

void X11ScreenGrabber::readAhead() {
    if (!damagePending()) return;
    aheadDue_ = false;
    auto began = std::chrono::steady_clock::now();
    // What comes after this is still damage, and read at the grab.
    fetchDamage();
    if (readAll_ || damaged_.empty()) return;
    if (!read(damaged_)) {
        // The grab tries again, and says so when the server keeps refusing.
        readAll_ = true;
        damaged_.clear();
        return;
    }
    ledger_.changed(damaged_);
    // A scaled picture is made whole at the grab.
    if (!scaling()) {
        if (next_ == noSlot) next_ = freePicture();
        // Only what was read now: the rest of what it is behind by may change again
        // before the picture is due, and is converted once, at the grab. On this thread
        // alone: the picture is not due yet, and waking the helpers for every round
        // cost more CPU than it saved time.
        convert(*pool_[next_], ledger_.takeWithin(next_, damaged_), false);
    }
    readAhead_.insert(readAhead_.end(), damaged_.begin(), damaged_.end());
    damaged_.clear();
    if (readAhead_.size() > DamageLedger::maxRects) readAhead_ = {{0, 0, width_, height_}};
    aheadTotal_ += since(began);
}

void X11ScreenGrabber::waitForEvents(int wakeFd, double seconds) {
    Display* dpy = connection_->display();
    XFlush(dpy);
    // A round trip may have read events already; poll would not see those.
    if (XEventsQueued(dpy, QueuedAfterReading) > 0) return;
    pollfd fds[2] = {{ConnectionNumber(dpy), POLLIN, 0}, {wakeFd, POLLIN, 0}};
    // To the microsecond: a picture may be due in less than a millisecond.
    auto micros = int64_t(std::max(0.0, seconds) * 1e6);
    timespec timeout{time_t(micros / 1000000), long(micros % 1000000) * 1000};
    ppoll(fds, 2, &timeout, nullptr);
}

PixelRect X11ScreenGrabber::drawPointer() {
    XFixesCursorImage* cursor = XFixesGetCursorImage(connection_->display());
    if (!cursor) return {};
    int cx = cursor->x - cursor->xhot - left_;
    int cy = cursor->y - cursor->yhot - top_;
    PixelRect drawn = evenClipped({cx, cy, cursor->width, cursor->height}, width_, height_);
    auto* base = reinterpret_cast<uint8_t*>(image_->data);
    for (int y = 0; y < cursor->height; ++y) {
        int ty = cy + y;
        if (ty < 0 || ty >= height_) continue;
        uint8_t* row = base + size_t(ty) * image_->bytes_per_line;
        for (int x = 0; x < cursor->width; ++x) {
            int tx = cx + x;
            if (tx < 0 || tx >= width_) continue;
            // Premultiplied ARGB in the low 32 bits of each long.
            uint32_t p = uint32_t(cursor->pixels[size_t(y) * cursor->width + x]);
            uint32_t a = p >> 24;
            if (a == 0) continue;
            uint8_t* d = row + 4 * tx;
            uint32_t keep = 255 - a;
            d[0] = uint8_t((p & 0xff) + (d[0] * keep + 127) / 255);
            d[1] = uint8_t(((p >> 8) & 0xff) + (d[1] * keep + 127) / 255);
            d[2] = uint8_t(((p >> 16) & 0xff) + (d[2] * keep + 127) / 255);
        }
    }
    XFree(cursor);
    return drawn;
}

size_t X11ScreenGrabber::freePicture() {
    for (size_t i = 0; i < pool_.size(); ++i) {
        if (pool_[i].use_count() != 1) continue;
        // The last holder let go on another thread: see everything it did before.
        std::atomic_thread_fence(std::memory_order_acquire);
        return i;
    }
    // Room for the queue's pictures, the one being encoded and the streamer's last one;
    // beyond that the oldest unpooled one is dropped by its holders.
    if (pool_.size() >= size_t(std::max(1, config_.queueDepth)) + 3) pool_.pop_back();
    pool_.push_back(Picture::make(config_.format, config_.width, config_.height));
    ledger_.renew(pool_.size() - 1);
    return pool_.size() - 1;
}

bool X11ScreenGrabber::read(const std::vector<PixelRect>& rects) {
    Display* dpy = connection_->display();
    if (rects.size() == 1 && rects[0] == PixelRect{0, 0, width_, height_})
        return XShmGetImage(dpy, connection_->root(), image_, left_, top_, AllPlanes);
    // All parts are asked for at once and land one after the other behind the image,
    // with rows of their own width: one round trip, however many parts.
    xcb_connection_t* xcb = XGetXCBConnection(dpy);
    XFlush(dpy);
    struct Part {
        PixelRect rect;
        size_t offset;
        xcb_shm_get_image_cookie_t cookie;
    };
    std::vector<Part> parts;
    size_t offset = scratchOffset_;
    for (const PixelRect& r : rects) {
        size_t bytes = size_t(r.w) * size_t(r.h) * 4;
        if (offset + bytes > shmBytes_) break; // the rest comes with the next picture
        auto cookie = xcb_shm_get_image(xcb, xcb_drawable_t(connection_->root()), int16_t(left_ + r.x),
                                        int16_t(top_ + r.y), uint16_t(r.w), uint16_t(r.h), ~0u,
                                        XCB_IMAGE_FORMAT_Z_PIXMAP, xcb_shm_seg_t(shm_.shmseg), uint32_t(offset));
        parts.push_back({r, offset, cookie});
        offset += bytes;
    }
    if (parts.size() < rects.size()) readAll_ = true;
    bool ok = true;
    for (const Part& part : parts) {
        xcb_generic_error_t* failure = nullptr;
        auto* reply = xcb_shm_get_image_reply(xcb, part.cookie, &failure);
        free(failure);
        if (!reply) ok = false; // every reply is still collected
        free(reply);
    }
    if (!ok) return false;
    auto* image = reinterpret_cast<uint8_t*>(image_->data);
    auto* shm = reinterpret_cast<const uint8_t*>(shm_.shmaddr);
    for (const Part& part : parts) {
        const PixelRect& r = part.rect;
        for (int y = 0; y < r.h; ++y)
            std::memcpy(image + size_t(r.y + y) * image_->bytes_per_line + size_t(r.x) * 4,
                        shm + part.offset + size_t(y) * size_t(r.w) * 4, size_t(r.w) * 4);
    }
    return true;
}

BandWorkers& X11ScreenGrabber::workers() {
    if (!workers_) {
        int threads = std::clamp(int(std::thread::hardware_concurrency()) / 2, 1, maxBandThreads);
        workers_ = std::make_unique<BandWorkers>(threads);
    }
    return *workers_;
}

void X11ScreenGrabber::convert(Picture& picture, const std::vector<PixelRect>& rects, bool spread) {
    const uint8_t* src = reinterpret_cast<const uint8_t*>(image_->data);
    int stride = image_->bytes_per_line;
    int w = config_.width, h = config_.height;
    const bool scaled = scaling();
    if (scaled) scaled_.resize(size_t(w) * 4 * h);
    // A scaled picture is made whole; otherwise every band takes its share of the rows
    // of every part, so that many small parts spread over the threads too.
    const std::vector<PixelRect> whole{{0, 0, w, h}};
    const std::vector<PixelRect>& parts = scaled ? whole : rects;
    int64_t pixels = scaled ? int64_t(std::max(w, width_)) * std::max(h, height_) : 0;
    for (const PixelRect& r : parts) pixels += scaled ? 0 : int64_t(r.w) * r.h;
    int bands = spread ? bandsFor(pixels) : 1;
    workers().run(bands, [&](int i) {
        for (const PixelRect& r : parts) {
            // Bands of even rows, so each one owns whole chroma rows.
            int y0 = r.y + ((r.h * i / bands) & ~1);
            int y1 = i + 1 == bands ? r.y + r.h : r.y + ((r.h * (i + 1) / bands) & ~1);
            if (y1 <= y0) continue;
            const uint8_t* from = src + size_t(y0) * stride + size_t(r.x) * 4;
            int fromStride = stride;
            if (scaled) {
                libyuv::ARGBScaleClip(src, stride, width_, height_, scaled_.data(), w * 4, w, h, 0, y0, w, y1 - y0,
                                      libyuv::kFilterBilinear);
                from = scaled_.data() + size_t(y0) * w * 4;
                fromStride = w * 4;
            }
            if (picture.format == PixelFormat::nv12) {
                libyuv::ARGBToNV12(from, fromStride, picture.plane(0) + size_t(y0) * picture.stride[0] + r.x,
                                   picture.stride[0], picture.plane(1) + size_t(y0 / 2) * picture.stride[1] + r.x,
                                   picture.stride[1], r.w, y1 - y0);
            } else {
                // The X image's fourth byte is padding: make it opaque.
                for (int y = y0; y < y1; ++y) {
                    uint8_t* to = picture.plane(0) + size_t(y) * picture.stride[0] + size_t(r.x) * 4;
                    libyuv::ARGBCopy(from + size_t(y - y0) * fromStride, fromStride, to, picture.stride[0], r.w, 1);
                    for (int k = 3; k < r.w * 4; k += 4) to[k] = 255;
                }
            }
        }
    });
}

PicturePtr X11ScreenGrabber::grab(std::string& error) {
    auto began = std::chrono::steady_clock::now();
    aheadSeconds_ = std::exchange(aheadTotal_, 0);
    PixelRect whole{0, 0, width_, height_};
    std::vector<PixelRect> rects;
    if (readAll_ || !partial()) {
        rects = {whole};
    } else {
        rects.swap(damaged_);
        // The pointer drawn last time is screen that has to be read again.
        if (pointerDrawn_.w > 0) rects.push_back(pointerDrawn_);
    }
    damaged_.clear();
    readAll_ = false;
    if (!read(rects)) {
        error = "the X server refused the screen image";
        readAll_ = true;
        return nullptr;
    }
    pointerDrawn_ = {};
    if (config_.showsCursor) {
        pointerDrawn_ = drawPointer();
        if (pointerDrawn_.w > 0) rects.push_back(pointerDrawn_);
    }
    if (rects.size() == 1 && rects[0] == whole) ledger_.changedAll();
    else ledger_.changed(rects);
    readSeconds_ = since(began);
    auto converting = std::chrono::steady_clock::now();

    size_t slot = next_ != noSlot ? std::exchange(next_, noSlot) : freePicture();
    auto& picture = *pool_[slot];
    convert(picture, ledger_.take(slot));
    rects.insert(rects.end(), readAhead_.begin(), readAhead_.end());
    readAhead_.clear();
    describeChanges(picture, rects);
    convertSeconds_ = since(converting);
    return pool_[slot];
}

void X11ScreenGrabber::describeChanges(Picture& picture, const std::vector<PixelRect>& rects) {
    picture.serial = ++serial_;
    picture.changes.clear();
    int w = config_.width, h = config_.height;
    for (const PixelRect& r : rects) {
        PixelRect scaled = scaledReach(r, width_, height_, w, h);
        if (scaled.w > 0) picture.changes.push_back(scaled);
    }
}

} // namespace hb
