// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/icon_theme.h"

#include <cairo.h>
#include <gdk-pixbuf/gdk-pixbuf.h>
#include <librsvg/rsvg.h>

#include <climits>
#include <cstdlib>
#include <filesystem>

namespace hb {

namespace fs = std::filesystem;

namespace {
// "48x48" and "48x48@2" give 48, "48" too; "scalable" counts as any size.
int sizeOfFolder(const std::string& name) {
    if (name == "scalable") return INT_MAX;
    char* end = nullptr;
    long n = std::strtol(name.c_str(), &end, 10);
    if (end == name.c_str() || n <= 0 || (*end != '\0' && *end != 'x')) return 0;
    return int(n);
}

bool isFile(const fs::path& p) {
    std::error_code ec;
    return fs::is_regular_file(p, ec);
}

std::vector<fs::path> children(const fs::path& dir) {
    std::vector<fs::path> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->is_directory(ec)) out.push_back(it->path());
    return out;
}

std::optional<IconImage> fromSurface(cairo_surface_t* surface, int size) {
    cairo_surface_flush(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    if (!data) return std::nullopt;
    IconImage image{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
        for (int x = 0; x < size; ++x) {
            // Cairo keeps premultiplied ARGB in native words; PNG wants straight RGBA.
            uint32_t p = row[x];
            uint32_t a = p >> 24;
            uint8_t* out = &image.rgba[(size_t(y) * size + x) * 4];
            auto straight = [a](uint32_t c) { return uint8_t(a ? (c * 255 + a / 2) / a : 0); };
            out[0] = straight((p >> 16) & 255);
            out[1] = straight((p >> 8) & 255);
            out[2] = straight(p & 255);
            out[3] = uint8_t(a);
        }
    }
    return image;
}

std::optional<IconImage> renderSVG(const std::string& file, int size) {
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_file(file.c_str(), &error);
    if (!handle) {
        g_clear_error(&error);
        return std::nullopt;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    RsvgRectangle viewport{0, 0, double(size), double(size)};
    bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
    g_clear_error(&error);
    std::optional<IconImage> image;
    if (drawn && cairo_status(cr) == CAIRO_STATUS_SUCCESS) image = fromSurface(surface, size);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    g_object_unref(handle);
    return image;
}

std::optional<IconImage> renderRaster(const std::string& file, int size) {
    GError* error = nullptr;
    GdkPixbuf* pixbuf = gdk_pixbuf_new_from_file_at_scale(file.c_str(), size, size, FALSE, &error);
    if (!pixbuf) {
        g_clear_error(&error);
        return std::nullopt;
    }
    std::optional<IconImage> image;
    int channels = gdk_pixbuf_get_n_channels(pixbuf);
    if (gdk_pixbuf_get_width(pixbuf) == size && gdk_pixbuf_get_height(pixbuf) == size &&
        gdk_pixbuf_get_bits_per_sample(pixbuf) == 8 && (channels == 3 || channels == 4)) {
        const guchar* pixels = gdk_pixbuf_read_pixels(pixbuf);
        int stride = gdk_pixbuf_get_rowstride(pixbuf);
        IconImage out{size, size, std::vector<uint8_t>(size_t(size) * size * 4)};
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) {
                const guchar* p = pixels + size_t(y) * stride + size_t(x) * channels;
                uint8_t* o = &out.rgba[(size_t(y) * size + x) * 4];
                o[0] = p[0];
                o[1] = p[1];
                o[2] = p[2];
                o[3] = channels == 4 ? p[3] : 255;
            }
        image = std::move(out);
    }
    g_object_unref(pixbuf);
    return image;
}
} // namespace

IconTheme::IconTheme(std::vector<std::string> dataDirs, std::vector<std::string> themes) {
    themes.push_back("hicolor");
    for (const std::string& theme : themes)
        for (const std::string& dir : dataDirs) {
            std::error_code ec;
            fs::path root = fs::path(dir) / "icons" / theme;
            if (fs::is_directory(root, ec)) roots_.push_back(root.string());
        }
    for (const std::string& dir : dataDirs) pixmaps_.push_back(dir + "/pixmaps");
}

std::optional<std::string> IconTheme::find(const std::string& name, int size) const {
    if (name.empty()) return std::nullopt;
    if (name[0] == '/') return isFile(name) ? std::optional<std::string>(name) : std::nullopt;
    if (name.find('/') != std::string::npos) return std::nullopt;
    for (const std::string& root : roots_) {
        // Themes lay out size/context/name or context/size/name; look two levels down.
        std::optional<std::string> best;
        long bestScore = 0;
        // Lower is better: a scalable picture, then the smallest at least `size`, then the largest.
        auto score = [size](int folderSize) -> long {
            if (folderSize == INT_MAX) return 0;
            if (folderSize >= size) return 1 + long(folderSize - size);
            return 1000000L + long(size - folderSize);
        };
        auto consider = [&](const fs::path& folder, int folderSize) {
            if (folderSize <= 0) return;
            for (const char* ext : {".svg", ".png"}) {
                if (folderSize == INT_MAX && std::string(ext) != ".svg") continue; // a PNG there has no size
                fs::path file = folder / (name + ext);
                if (!isFile(file)) continue;
                if (!best || score(folderSize) < bestScore) {
                    best = file.string();
                    bestScore = score(folderSize);
                }
            }
        };
        for (const fs::path& first : children(root)) {
            int firstSize = sizeOfFolder(first.filename().string());
            for (const fs::path& second : children(first)) {
                int secondSize = sizeOfFolder(second.filename().string());
                consider(second, firstSize ? firstSize : secondSize);
            }
        }
        if (best) return best;
    }
    for (const std::string& dir : pixmaps_)
        for (const char* ext : {".svg", ".png", ".xpm"})
            if (isFile(dir + "/" + name + ext)) return dir + "/" + name + ext;
    return std::nullopt;
}

std::optional<IconImage> IconTheme::render(const std::string& file, int size) {
    if (size <= 0) return std::nullopt;
    bool svg = file.size() > 4 && (file.compare(file.size() - 4, 4, ".svg") == 0 ||
                                   (file.size() > 5 && file.compare(file.size() - 5, 5, ".svgz") == 0));
    return svg ? renderSVG(file, size) : renderRaster(file, size);
}

} // namespace hb
