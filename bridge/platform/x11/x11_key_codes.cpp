// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/x11/x11_key_codes.h"

#include <X11/keysym.h>

#include <algorithm>
#include <iterator>

namespace hb {

namespace {

const X11Key keys[] = {
    {0, "AC01", XK_a},      {1, "AC02", XK_s},      {2, "AC03", XK_d},        {3, "AC04", XK_f},
    {4, "AC06", XK_h},      {5, "AC05", XK_g},      {6, "AB01", XK_z},        {7, "AB02", XK_x},
    {8, "AB03", XK_c},      {9, "AB04", XK_v},      {10, "LSGT", XK_less},    {11, "AB05", XK_b},
    {12, "AD01", XK_q},     {13, "AD02", XK_w},     {14, "AD03", XK_e},       {15, "AD04", XK_r},
    {16, "AD06", XK_y},     {17, "AD05", XK_t},     {18, "AE01", XK_1},       {19, "AE02", XK_2},
    {20, "AE03", XK_3},     {21, "AE04", XK_4},     {22, "AE06", XK_6},       {23, "AE05", XK_5},
    {24, "AE12", XK_equal}, {25, "AE09", XK_9},     {26, "AE07", XK_7},       {27, "AE11", XK_minus},
    {28, "AE08", XK_8},     {29, "AE10", XK_0},     {30, "AD12", XK_bracketright}, {31, "AD09", XK_o},
    {32, "AD07", XK_u},     {33, "AD11", XK_bracketleft}, {34, "AD08", XK_i}, {35, "AD10", XK_p},
    {36, nullptr, XK_Return}, {37, "AC09", XK_l},   {38, "AC07", XK_j},       {39, "AC11", XK_apostrophe},
    {40, "AC08", XK_k},     {41, "AC10", XK_semicolon}, {42, "BKSL", XK_backslash}, {43, "AB08", XK_comma},
    {44, "AB10", XK_slash}, {45, "AB06", XK_n},     {46, "AB07", XK_m},       {47, "AB09", XK_period},
    {48, nullptr, XK_Tab},  {49, nullptr, XK_space}, {50, "TLDE", XK_grave},  {51, nullptr, XK_BackSpace},
    {53, nullptr, XK_Escape}, {55, nullptr, XK_Super_L}, {96, nullptr, XK_F5}, {97, nullptr, XK_F6},     {98, nullptr, XK_F7},
    {99, nullptr, XK_F3},   {100, nullptr, XK_F8},  {101, nullptr, XK_F9},    {103, nullptr, XK_F11},
    {109, nullptr, XK_F10}, {111, nullptr, XK_F12}, {115, nullptr, XK_Home},  {116, nullptr, XK_Prior},
    {117, nullptr, XK_Delete}, {118, nullptr, XK_F4}, {119, nullptr, XK_End}, {120, nullptr, XK_F2},
    {121, nullptr, XK_Next}, {122, nullptr, XK_F1}, {123, nullptr, XK_Left},  {124, nullptr, XK_Right},
    {125, nullptr, XK_Down}, {126, nullptr, XK_Up},
};

} // namespace

const X11Key* x11Key(uint16_t code) {
    auto it = std::lower_bound(std::begin(keys), std::end(keys), code,
                               [](const X11Key& k, uint16_t c) { return k.code < c; });
    return it != std::end(keys) && it->code == code ? &*it : nullptr;
}

} // namespace hb
