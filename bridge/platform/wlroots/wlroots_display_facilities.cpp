// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/wlroots/wlroots_display_facilities.h"

#include "platform/linux/keysym_text.h"
#include "platform/wlroots/output_configuration.h"
#include "platform/x11/x11_key_codes.h"
#include "wlr-gamma-control-unstable-v1-client.h"
#include "wlr-output-management-unstable-v1-client.h"

#include <wayland-client.h>
#include <xkbcommon/xkbcommon.h>

#include <cmath>
#include <sys/mman.h>
#include <unistd.h>

namespace hb {

// ---- modes

DisplayMode WlrootsDisplayModes::toDisplayMode(const WlrHead& head, const WlrMode& mode, uint64_t handle) {
    DisplayMode m;
    bool turned = head.transform % 2;
    m.pixelWidth = turned ? mode.height : mode.width;
    m.pixelHeight = turned ? mode.width : mode.height;
    double scale = head.scale > 0 ? head.scale : 1;
    m.width = m.pixelWidth / scale;
    m.height = m.pixelHeight / scale;
    m.refresh = mode.refresh / 1000.0;
    m.handle = handle;
    return m;
}

std::optional<DisplayMode> WlrootsDisplayModes::currentMode(DisplayID id) {
    const WlrHead* head = displays_.head(id);
    if (!head || !head->current) return std::nullopt;
    for (size_t i = 0; i < head->modes.size(); ++i)
        if (head->modes[i].get() == head->current) return toDisplayMode(*head, *head->current, i + 1);
    return toDisplayMode(*head, *head->current, 0);
}

std::vector<DisplayMode> WlrootsDisplayModes::allModes(DisplayID id) {
    std::vector<DisplayMode> list;
    const WlrHead* head = displays_.head(id);
    if (!head) return list;
    for (size_t i = 0; i < head->modes.size(); ++i) list.push_back(toDisplayMode(*head, *head->modes[i], i + 1));
    // A custom size in use is a mode too, though the compositor lists none.
    if (head->current == &head->custom) list.push_back(toDisplayMode(*head, head->custom, 0));
    return list;
}

// ---- configuration

namespace {

class WlrootsDisplayConfiguration final : public DisplayConfiguration {
public:
    WlrootsDisplayConfiguration(WaylandConnection& connection, WlrootsDisplays& displays)
        : connection_(connection), displays_(displays) {}

    bool setMode(DisplayID id, const DisplayMode& mode) override {
        const WlrHead* head = displays_.head(id);
        if (!head || mode.pixelWidth <= 0 || mode.pixelHeight <= 0) return false;
        changes_[id].mode = mode;
        return true;
    }
    bool setMirror(DisplayID, DisplayID master) override { return master == 0; }
    bool setOrigin(DisplayID id, int32_t x, int32_t y) override {
        if (!displays_.head(id)) return false;
        changes_[id].origin = {double(x), double(y)};
        return true;
    }

    bool complete() override {
        if (changes_.empty()) return true;
        bool done = applyOutputConfiguration(connection_, [this](const WlrHead& head) -> std::optional<HeadPlan> {
            auto change = changes_.find(displayIdOf(head.name));
            if (change == changes_.end() || !head.enabled) return std::nullopt;
            return HeadPlan{false, [&head, c = change->second](zwlr_output_configuration_head_v1* h) {
                                if (c.mode) applyMode(h, head, *c.mode);
                                if (c.origin)
                                    zwlr_output_configuration_head_v1_set_position(h, int32_t(c.origin->x),
                                                                                   int32_t(c.origin->y));
                            }};
        });
        changes_.clear();
        return done;
    }
    void cancel() override { changes_.clear(); }

private:
    struct Change {
        std::optional<DisplayMode> mode;
        std::optional<Point> origin;
    };

    static void applyMode(zwlr_output_configuration_head_v1* h, const WlrHead& head, const DisplayMode& mode) {
        // A listed mode by its handle, else a custom size (which the compositor may refuse).
        if (mode.handle > 0 && mode.handle <= head.modes.size()) {
            const WlrMode& listed = *head.modes[mode.handle - 1];
            if (listed.object && WlrootsDisplayModes::toDisplayMode(head, listed, mode.handle).sameSize(mode)) {
                zwlr_output_configuration_head_v1_set_mode(h, listed.object);
                return;
            }
        }
        bool turned = head.transform % 2;
        int w = turned ? mode.pixelHeight : mode.pixelWidth, hgt = turned ? mode.pixelWidth : mode.pixelHeight;
        zwlr_output_configuration_head_v1_set_custom_mode(h, w, hgt, int32_t(std::lround(mode.refresh * 1000)));
    }

    WaylandConnection& connection_;
    WlrootsDisplays& displays_;
    std::map<DisplayID, Change> changes_;
};

} // namespace

std::unique_ptr<DisplayConfiguration> WlrootsDisplayConfigurator::begin() {
    if (!connection_.outputManager()) return nullptr;
    return std::make_unique<WlrootsDisplayConfiguration>(connection_, displays_);
}

// ---- gamma

WlrootsColorTransfer::~WlrootsColorTransfer() { restoreSystemColors(); }

bool WlrootsColorTransfer::setFormula(DisplayID id, const TransferFormula& red, const TransferFormula& green,
                                      const TransferFormula& blue) {
    const WlrHead* head = displays_.head(id);
    wl_output* output = head ? connection_.output(head->name) : nullptr;
    if (!output || !connection_.gammaControl()) return false;
    auto& control = controls_[id];
    if (!control) {
        static const zwlr_gamma_control_v1_listener listener = {
            [](void* data, zwlr_gamma_control_v1*, uint32_t size) { static_cast<Control*>(data)->size = size; },
            [](void* data, zwlr_gamma_control_v1*) { static_cast<Control*>(data)->failed = true; },
        };
        control = std::make_unique<Control>();
        control->object = zwlr_gamma_control_manager_v1_get_gamma_control(connection_.gammaControl(), output);
        zwlr_gamma_control_v1_add_listener(control->object, &listener, control.get());
        connection_.roundtrip();
    }
    if (control->failed || control->size == 0) {
        zwlr_gamma_control_v1_destroy(control->object);
        controls_.erase(id);
        return false;
    }
    // Three tables of 16-bit values, red, green, blue, in one file.
    size_t n = control->size;
    std::vector<uint16_t> table;
    for (const TransferFormula* f : {&red, &green, &blue}) {
        auto channel = f->table(int(n));
        table.insert(table.end(), channel.begin(), channel.end());
    }
    int fd = memfd_create("hostbridge-gamma", MFD_CLOEXEC);
    if (fd < 0) return false;
    size_t bytes = table.size() * sizeof(uint16_t);
    bool written = write(fd, table.data(), bytes) == ssize_t(bytes) && lseek(fd, 0, SEEK_SET) == 0;
    if (written) zwlr_gamma_control_v1_set_gamma(control->object, fd);
    close(fd);
    connection_.roundtrip();
    return written && !control->failed;
}

void WlrootsColorTransfer::restoreSystemColors() {
    for (auto& [id, control] : controls_) zwlr_gamma_control_v1_destroy(control->object);
    controls_.clear();
    connection_.flush();
}

// ---- keyboard layout

std::optional<KeyboardLayout::Source> WlrootsKeyboardLayout::currentSource() {
    xkb_keymap* keymap = keymaps_.user();
    if (!keymap) return std::nullopt;
    std::string id;
    for (xkb_layout_index_t i = 0; i < xkb_keymap_num_layouts(keymap); ++i) {
        const char* name = xkb_keymap_layout_get_name(keymap, i);
        if (i > 0) id += '+';
        id += name ? name : "?";
    }
    id += "#0";
    return Source{id, true};
}

std::optional<std::u16string> WlrootsKeyboardLayout::translate(uint16_t code, int modifiers) {
    xkb_keymap* keymap = keymaps_.user();
    const X11Key* key = x11Key(code);
    if (!keymap || !key || !key->position) return std::nullopt;
    unsigned keycode = keymaps_.keycodeOf(key->position);
    if (!keycode) return std::nullopt;
    xkb_state* state = xkb_state_new(keymap);
    if (!state) return std::nullopt;
    xkb_mod_mask_t mods = 0;
    if (modifiers & layoutmod::shift) mods |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_SHIFT);
    if (modifiers & layoutmod::command) mods |= 1u << xkb_keymap_mod_get_index(keymap, XKB_MOD_NAME_CTRL);
    xkb_state_update_mask(state, mods, 0, 0, 0, 0, 0);
    uint32_t ucs = xkb_keysym_to_utf32(xkb_state_key_get_one_sym(state, keycode));
    xkb_state_unref(state);
    return typedText(ucs);
}

} // namespace hb
