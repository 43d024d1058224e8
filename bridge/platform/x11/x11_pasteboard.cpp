// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_pasteboard.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

// After the standard headers: it defines min and max as macros.
#include <X11/Xlibint.h>
#undef min
#undef max

namespace hb {

namespace {

double seconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Errors on this connection are expected (a requestor window that vanished in the
// middle of a transfer) and must not reach Xlib's default handler, which exits.
int swallowError(Display*, xError* error, XExtCodes*, int* result) {
    if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: clipboard X error %d\n", int(error->errorCode));
    *result = 0;
    return 1;
}

std::string latin1ToUtf8(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    for (unsigned char c : in) {
        if (c < 0x80) {
            out += char(c);
        } else {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

struct Property {
    Atom type = None;
    int format = 0;
    std::string bytes;
    bool complete = true;
};

// Reads a whole property (up to `limit` bytes), optionally deleting it.
Property readProperty(Display* display, Window window, Atom property, bool remove, size_t limit) {
    Property result;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(display, window, property, 0, long(limit / 4 + 1), remove ? True : False,
                           AnyPropertyType, &type, &format, &items, &after, &data) != Success)
        return result;
    result.type = type;
    result.format = format;
    if (data) {
        size_t unit = format == 8 ? 1 : format == 16 ? sizeof(short) : sizeof(long);
        result.bytes.assign(reinterpret_cast<char*>(data), items * unit);
        XFree(data);
    }
    result.complete = after == 0;
    return result;
}

} // namespace

std::unique_ptr<X11Pasteboard> X11Pasteboard::open(const std::string& displayName) {
    auto connection = X11Connection::open(displayName);
    if (!connection) return nullptr;
    int eventBase, errorBase;
    if (!XFixesQueryExtension(connection->display(), &eventBase, &errorBase)) return nullptr;
    int wake = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) return nullptr;
    return std::unique_ptr<X11Pasteboard>(new X11Pasteboard(std::move(connection), eventBase, wake));
}

X11Pasteboard::X11Pasteboard(std::unique_ptr<X11Connection> connection, int xfixesEvent, int wake)
    : connection_(std::move(connection)), display_(connection_->display()), xfixesEvent_(xfixesEvent), wake_(wake) {
    if (XExtCodes* codes = XAddExtension(display_)) XESetError(display_, codes->extension, swallowError);
    clipboard_ = atom("CLIPBOARD");
    targets_ = atom("TARGETS");
    utf8_ = atom("UTF8_STRING");
    plainUtf8_ = atom("text/plain;charset=utf-8");
    string_ = XA_STRING;
    incr_ = atom("INCR");
    passwordHint_ = atom("x-kde-passwordManagerHint");
    property_ = atom("HALVEK_CLIPBOARD");
    atomType_ = XA_ATOM;

    XSetWindowAttributes attributes{};
    attributes.event_mask = PropertyChangeMask;
    attributes.override_redirect = True;
    window_ = XCreateWindow(display_, connection_->root(), -10, -10, 1, 1, 0, CopyFromParent, InputOnly,
                            CopyFromParent, CWEventMask | CWOverrideRedirect, &attributes);
    XStoreName(display_, window_, "Halvek clipboard");
    XFixesSelectSelectionInput(display_, connection_->root(), clipboard_,
                               XFixesSetSelectionOwnerNotifyMask | XFixesSelectionWindowDestroyNotifyMask |
                                   XFixesSelectionClientCloseNotifyMask);
    long maxRequest = XExtendedMaxRequestSize(display_);
    if (maxRequest == 0) maxRequest = XMaxRequestSize(display_);
    // Well under the request limit; larger texts go by INCR.
    chunk_ = std::min<size_t>(256 * 1024, size_t(maxRequest) * 4 - 1024);
    XSync(display_, False);
    thread_ = std::thread([this] { run(); });
}

X11Pasteboard::~X11Pasteboard() {
    quit_ = true;
    uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
    if (thread_.joinable()) thread_.join();
    if (window_) XDestroyWindow(display_, window_);
    XSync(display_, False);
    close(wake_);
}

Atom X11Pasteboard::atom(const char* name) { return XInternAtom(display_, name, False); }

int64_t X11Pasteboard::changeCount() {
    std::lock_guard lock(mutex_);
    return snapshot_.count;
}

std::vector<std::string> X11Pasteboard::types() {
    std::lock_guard lock(mutex_);
    return snapshot_.types;
}

std::optional<std::string> X11Pasteboard::text() {
    std::lock_guard lock(mutex_);
    return snapshot_.text;
}

void X11Pasteboard::writeText(const std::string& text) {
    {
        std::lock_guard lock(mutex_);
        pendingWrite_ = text;
        ++writes_;
        // Counted now, so the caller sees its own write at once; the owner change
        // that XFixes reports for our window is then not counted again.
        snapshot_ = Snapshot{snapshot_.count + 1, {"TARGETS", "UTF8_STRING", "text/plain;charset=utf-8"}, text};
    }
    uint64_t one = 1;
    (void)!::write(wake_, &one, sizeof one);
}

void X11Pasteboard::run() {
    while (!quit_) {
        takeOwnership();
        // XPending also flushes what we wrote. Nothing may touch the connection between
        // its last call and poll(): XFlush, for one, reads arriving events into Xlib's
        // queue, where poll() cannot see them, and a paste would go unanswered.
        while (XPending(display_)) {
            XEvent event;
            XNextEvent(display_, &event);
            handle(event);
        }
        int timeout = -1;
        if (stage_ != Stage::idle) {
            double left = fetchDeadline_ - seconds();
            if (left <= 0) {
                fetchDone(std::nullopt);
                continue;
            }
            timeout = int(left * 1000) + 1;
        }
        pollfd fds[2] = {{ConnectionNumber(display_), POLLIN, 0}, {wake_, POLLIN, 0}};
        poll(fds, 2, timeout);
        if (fds[1].revents & POLLIN) {
            uint64_t count;
            (void)!::read(wake_, &count, sizeof count);
        }
    }
}

void X11Pasteboard::takeOwnership() {
    std::optional<std::string> text;
    {
        std::lock_guard lock(mutex_);
        text = std::move(pendingWrite_);
        pendingWrite_.reset();
    }
    if (!text) return;
    // Our write is newer than anything being fetched.
    stage_ = Stage::idle;
    owned_ = std::make_shared<const std::string>(std::move(*text));
    XSetSelectionOwner(display_, clipboard_, window_, CurrentTime);
    if (XGetSelectionOwner(display_, clipboard_) != window_) {
        if (std::getenv("OSTRANE_DEBUG")) std::fprintf(stderr, "hostbridge: could not own the clipboard\n");
        owned_.reset();
    }
}

void X11Pasteboard::handle(XEvent& event) {
    if (event.type == xfixesEvent_ + XFixesSelectionNotify) {
        auto& notify = reinterpret_cast<XFixesSelectionNotifyEvent&>(event);
        if (notify.selection != clipboard_ || notify.owner == window_) return;
        startFetch(notify.timestamp);
        if (notify.owner == None) fetchDone(std::nullopt); // emptied: nothing to ask
        return;
    }
    switch (event.type) {
    case SelectionRequest:
        serve(event.xselectionrequest);
        break;
    case SelectionClear:
        if (event.xselectionclear.selection == clipboard_ && event.xselectionclear.window == window_) owned_.reset();
        break;
    case SelectionNotify: {
        const XSelectionEvent& reply = event.xselection;
        // Owners echo the request's time; a few answer with CurrentTime instead.
        bool ours = reply.time == fetchTime_ || reply.time == CurrentTime;
        if (reply.requestor != window_ || reply.selection != clipboard_ || !ours) break;
        if (stage_ == Stage::targets && reply.target == targets_) {
            if (reply.property != None) {
                Property list = readProperty(display_, window_, property_, true, 64 * 1024);
                if (list.type == atomType_ && list.format == 32) {
                    auto* atoms = reinterpret_cast<Atom*>(list.bytes.data());
                    size_t n = list.bytes.size() / sizeof(Atom);
                    std::vector<Atom> offered;
                    for (size_t i = 0; i < n; ++i)
                        if (atoms[i] != None) offered.push_back(atoms[i]);
                    std::vector<char*> names(offered.size());
                    if (!offered.empty() &&
                        XGetAtomNames(display_, offered.data(), int(offered.size()), names.data())) {
                        for (char* name : names) {
                            fetchTypes_.push_back(name ? name : "");
                            if (name) XFree(name);
                        }
                    }
                    auto has = [&](Atom a) { return std::find(offered.begin(), offered.end(), a) != offered.end(); };
                    fetchTarget_ = has(utf8_) ? utf8_ : has(plainUtf8_) ? plainUtf8_ : has(string_) ? string_ : None;
                    // No text on offer (a picture, say), or a password that is better never read.
                    if (fetchTarget_ == None || has(passwordHint_)) {
                        fetchDone(std::nullopt);
                        break;
                    }
                }
            }
            askForText();
        } else if (stage_ == Stage::text && reply.target == fetchTarget_) {
            if (reply.property == None) {
                fetchDone(std::nullopt);
                break;
            }
            Property value = readProperty(display_, window_, property_, false, maxRead);
            if (value.type == incr_) {
                stage_ = Stage::incremental;
                incoming_.clear();
                XDeleteProperty(display_, window_, property_); // tells the owner to begin
                break;
            }
            XDeleteProperty(display_, window_, property_);
            if (!value.complete || value.format != 8) fetchDone(std::nullopt);
            else fetchDone(std::move(value.bytes));
        }
        break;
    }
    case PropertyNotify: {
        const XPropertyEvent& change = event.xproperty;
        if (change.window == window_) {
            if (stage_ == Stage::incremental && change.atom == property_ && change.state == PropertyNewValue) {
                Property part = readProperty(display_, window_, property_, true, maxRead);
                if (part.bytes.empty()) {
                    fetchDone(std::move(incoming_));
                } else if (incoming_.size() + part.bytes.size() > maxRead) {
                    fetchDone(std::nullopt);
                } else {
                    incoming_ += part.bytes;
                    fetchDeadline_ = seconds() + fetchTimeout; // it is still coming
                }
            }
        } else if (change.state == PropertyDelete) {
            continueOutgoing(change.window, change.atom);
        }
        break;
    }
    case DestroyNotify:
        for (auto it = outgoing_.begin(); it != outgoing_.end();)
            it = it->first.first == event.xdestroywindow.window ? outgoing_.erase(it) : std::next(it);
        break;
    default:
        break;
    }
}

void X11Pasteboard::startFetch(Time when) {
    {
        std::lock_guard lock(mutex_);
        fetchWrites_ = writes_;
    }
    stage_ = Stage::targets;
    fetchTime_ = when;
    fetchTypes_.clear();
    fetchTarget_ = utf8_; // when TARGETS is refused, ask for the text directly
    incoming_.clear();
    fetchDeadline_ = seconds() + fetchTimeout;
    XDeleteProperty(display_, window_, property_);
    XConvertSelection(display_, clipboard_, targets_, property_, window_, when);
}

void X11Pasteboard::askForText() {
    stage_ = Stage::text;
    XConvertSelection(display_, clipboard_, fetchTarget_, property_, window_, fetchTime_);
}

void X11Pasteboard::fetchDone(std::optional<std::string> text) {
    if (text && fetchTarget_ == string_) text = latin1ToUtf8(*text);
    stage_ = Stage::idle;
    std::lock_guard lock(mutex_);
    if (writes_ != fetchWrites_) return; // our own later write owns the clipboard now
    snapshot_ = Snapshot{snapshot_.count + 1, std::move(fetchTypes_), std::move(text)};
    fetchTypes_.clear();
}

void X11Pasteboard::serve(const XSelectionRequestEvent& request) {
    XSelectionEvent reply{};
    reply.type = SelectionNotify;
    reply.display = display_;
    reply.requestor = request.requestor;
    reply.selection = request.selection;
    reply.target = request.target;
    reply.time = request.time;
    // Old clients name no property; the target then stands for it.
    Atom property = request.property != None ? request.property : request.target;
    reply.property = None;

    if (request.selection == clipboard_ && request.owner == window_ && owned_) {
        if (request.target == targets_) {
            Atom list[] = {targets_, utf8_, plainUtf8_};
            XChangeProperty(display_, request.requestor, property, atomType_, 32, PropModeReplace,
                            reinterpret_cast<unsigned char*>(list), 3);
            reply.property = property;
        } else if (request.target == utf8_ || request.target == plainUtf8_) {
            if (owned_->size() <= chunk_) {
                XChangeProperty(display_, request.requestor, property, request.target, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(owned_->data()), int(owned_->size()));
            } else {
                // Too large for one request: announce the size, then send a chunk each
                // time the requestor deletes the property.
                XSelectInput(display_, request.requestor, PropertyChangeMask | StructureNotifyMask);
                long size = long(owned_->size());
                XChangeProperty(display_, request.requestor, property, incr_, 32, PropModeReplace,
                                reinterpret_cast<unsigned char*>(&size), 1);
                outgoing_[{request.requestor, property}] = Outgoing{owned_, request.target, 0};
            }
            reply.property = property;
        }
    }
    XSendEvent(display_, request.requestor, False, NoEventMask, reinterpret_cast<XEvent*>(&reply));
}

void X11Pasteboard::continueOutgoing(Window requestor, Atom property) {
    auto it = outgoing_.find({requestor, property});
    if (it == outgoing_.end()) return;
    Outgoing& transfer = it->second;
    size_t n = std::min(chunk_, transfer.text->size() - transfer.offset);
    XChangeProperty(display_, requestor, property, transfer.type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(transfer.text->data() + transfer.offset), int(n));
    transfer.offset += n;
    if (n > 0) return;
    // The empty chunk after the last one ends the transfer.
    outgoing_.erase(it);
    if (std::none_of(outgoing_.begin(), outgoing_.end(), [&](auto& o) { return o.first.first == requestor; }))
        XSelectInput(display_, requestor, NoEventMask);
}

} // namespace hb
