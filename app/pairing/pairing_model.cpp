#include "pairing/pairing_model.h"

#include <algorithm>

namespace halvek {

namespace {

bool carrierGrade(const std::string& address) { return address.rfind("100.", 0) == 0; }

} // namespace

PairingModel::PairingModel(std::string fallbackPort) : fallbackPort_(std::move(fallbackPort)) {}

#define HALVEK_SETTER(Name, field, Type) \
    void PairingModel::Name(Type v) {    \
        willChange();                    \
        field = v;                       \
    }
HALVEK_SETTER(setMacName, macName_, const std::string&)
HALVEK_SETTER(setRunning, running_, bool)
HALVEK_SETTER(setProblem, problem_, const std::string&)
HALVEK_SETTER(setPin, pin_, const std::string&)
HALVEK_SETTER(setAddresses, addresses_, const std::vector<std::string>&)
HALVEK_SETTER(setTablets, tablets_, const std::vector<std::string>&)
HALVEK_SETTER(setCode, code_, const std::string&)
HALVEK_SETTER(setCodeUntil, codeUntil_, double)
HALVEK_SETTER(setCodeError, codeError_, const std::string&)
HALVEK_SETTER(setLinked, linked_, const std::string&)
#undef HALVEK_SETTER

std::string PairingModel::port() const {
    if (!addresses_.empty()) {
        const std::string& first = addresses_.front();
        std::string last;
        size_t start = 0;
        while (start <= first.size()) {
            size_t colon = first.find(':', start);
            if (colon == std::string::npos) colon = first.size();
            if (colon > start) last = first.substr(start, colon - start);
            start = colon + 1;
        }
        if (!last.empty()) return last;
    }
    return fallbackPort_;
}

std::string PairingModel::qrText() const {
    std::vector<std::string> ordered = addresses_;
    std::stable_partition(ordered.begin(), ordered.end(), [](auto& a) { return !carrierGrade(a); });
    std::string text = "OSTRANE:" + code_;
    for (auto& address : ordered) text += "/" + address;
    return text;
}

std::optional<std::string> PairingModel::apkLink() const {
    if (addresses_.empty()) return std::nullopt;
    auto it = std::find_if(addresses_.begin(), addresses_.end(), [](auto& a) { return !carrierGrade(a); });
    const std::string& address = it != addresses_.end() ? *it : addresses_.front();
    return "http://" + address + "/Ostrane.apk";
}

} // namespace halvek
