// SPDX-License-Identifier: GPL-3.0-or-later
#include "input/unicode_text.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

namespace hb {

namespace {

// Walks the cluster boundaries of `text`; `visit(begin, end)` returns false to stop.
template <typename Visit>
void eachCluster(std::string_view text, Visit visit) {
    if (text.empty()) return;
    UErrorCode status = U_ZERO_ERROR;
    UText* ut = utext_openUTF8(nullptr, text.data(), int64_t(text.size()), &status);
    std::unique_ptr<icu::BreakIterator> it(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    if (U_FAILURE(status) || !it) {
        utext_close(ut);
        // Without segmentation data every byte sequence is still typed, one code unit at a time.
        for (size_t i = 0; i < text.size(); ++i)
            if (!visit(i, i + 1)) break;
        return;
    }
    it->setText(ut, status);
    int32_t begin = it->first();
    for (int32_t end = it->next(); end != icu::BreakIterator::DONE; begin = end, end = it->next())
        if (!visit(size_t(begin), size_t(end))) break;
    it.reset();
    utext_close(ut);
}

} // namespace

std::vector<std::string> graphemeClusters(std::string_view text) {
    std::vector<std::string> out;
    eachCluster(text, [&](size_t b, size_t e) {
        out.emplace_back(text.substr(b, e - b));
        return true;
    });
    return out;
}

size_t graphemeCount(std::string_view text) {
    size_t n = 0;
    eachCluster(text, [&](size_t, size_t) {
        ++n;
        return true;
    });
    return n;
}

size_t graphemePrefix(std::string_view text, size_t count, size_t& taken) {
    taken = 0;
    size_t bytes = 0;
    if (count == 0) return 0;
    eachCluster(text, [&](size_t, size_t e) {
        bytes = e;
        return ++taken < count;
    });
    return bytes;
}

std::string lowerCase(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    s.toLower(icu::Locale::getRoot());
    std::string out;
    s.toUTF8String(out);
    return out;
}

std::u16string toUtf16(std::string_view text) {
    icu::UnicodeString s = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), int32_t(text.size())));
    return std::u16string(s.getBuffer(), size_t(s.length()));
}

std::string toUtf8(std::u16string_view text) {
    icu::UnicodeString s(text.data(), int32_t(text.size()));
    std::string out;
    s.toUTF8String(out);
    return out;
}

} // namespace hb
