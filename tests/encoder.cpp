#include "tests/encoder.h"

#include <algorithm>
#include <bit>
#include <random>

void encoder::add_to_low(uint32_t amount) {
    uint64_t carry = amount;
    for (auto digit = low_.rbegin(); carry != 0; ++digit, carry >>= 8) *digit = carry += *digit;
}

void encoder::normalize() {
    if (range_ >> 24) return;
    range_ <<= 8;
    low_.push_back(0);
}

void encoder::bit(const context& name, bool value) {
    uint32_t& chance = chances_.try_emplace(name, 1024).first->second;
    const uint32_t zero_share = range_ / 2048 * chance;
    if (value) add_to_low(zero_share);
    range_ = value ? range_ - zero_share : zero_share;
    chance = value ? chance - chance / 32 : chance + (2048 - chance) / 32;
    normalize();
}

void encoder::direct_bit(bool value) {
    range_ /= 2;
    if (value) add_to_low(range_);
    normalize();
}

void encoder::tree(context name, int bits, uint32_t value, bool reversed) {
    for (int i = 0; i < bits; ++i) {
        const bool next = value >> (reversed ? i : bits - 1 - i) & 1;
        bit(name, next);
        name.second.push_back(next);
    }
}

void encoder::length(const std::string& coder, uint32_t count) {
    bit({coder + " choice", {}}, count >= 10);
    if (count < 10) return tree({coder + " low", {pos_state()}}, 3, count - 2);
    bit({coder + " choice2", {}}, count >= 18);
    if (count < 18) return tree({coder + " mid", {pos_state()}}, 3, count - 10);
    tree({coder + " high", {}}, 8, count - 18);
}

uint8_t encoder::byte_back(uint32_t distance) const {
    return distance - 1 < data_.size() ? data_[data_.size() - distance] : 0;
}

void encoder::copy(uint32_t count, uint32_t state_after_literal, uint32_t state_after_match) {
    while (count-- > 0) data_.push_back(guess());
    state_ = state_ < 7 ? state_after_literal : state_after_match;
}

encoder& encoder::literal(uint8_t byte) {
    bit({"is match", {state_, pos_state()}}, false);

    const uint32_t position = data_.size() % (1 << props_.lp);
    const uint32_t previous = byte_back(1) >> (8 - props_.lc);

    for (uint32_t left = 8; left > 0; --left) {
        const uint8_t so_far = byte >> left;
        const bool guessing = state_ >= 7 && guess() >> left == so_far;
        const uint32_t guessed_bit = guessing ? guess() >> (left - 1) & 1 : 2;
        bit({"literal", {position, previous, guessed_bit, left, so_far}}, byte >> (left - 1) & 1);
    }

    constexpr uint32_t NEXT_STATE[] = {0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 4, 5};
    state_ = NEXT_STATE[state_];
    data_.push_back(byte);
    return *this;
}

encoder& encoder::literals(std::string_view text) {
    for (const char character : text) literal(character);
    return *this;
}

encoder& encoder::match(uint32_t distance, uint32_t count) {
    bit({"is match", {state_, pos_state()}}, true);
    bit({"is repeat", {state_}}, false);
    length("match", count);

    const uint32_t code = distance - 1;
    const int low_bits = std::max<int>(std::bit_width(code), 2) - 2;
    const uint32_t slot = 2 * low_bits + (code >> low_bits);
    tree({"slot", {std::min(count, 5u)}}, 6, slot);
    if (slot < 14) {
        tree({"near", {slot}}, low_bits, code, true);
    } else {
        for (int i = low_bits - 1; i >= 4; --i) direct_bit(code >> i & 1);
        tree({"align", {}}, 4, code, true);
    }

    distances_ = {distance, distances_[0], distances_[1], distances_[2]};
    if (distance != 0) copy(count, 7, 10);
    return *this;
}

encoder& encoder::repeat(int which, uint32_t count) {
    bit({"is match", {state_, pos_state()}}, true);
    bit({"is repeat", {state_}}, true);
    for (int i = 0; i <= std::min(which, 2); ++i)
        bit({"is older", {state_, uint32_t(i)}}, i < which);
    if (which == 0) bit({"is long", {state_, pos_state()}}, count > 1);
    if (count > 1) length("repeat", count);

    std::rotate(&distances_[0], &distances_[which], &distances_[which] + 1);
    copy(count, count > 1 ? 8 : 9, 11);
    return *this;
}

encoder& encoder::repeat_one_byte() {
    return repeat(0, 1);
}

bytes encoder::stream(uint64_t stated_size) const {
    bytes stream(13 + low_.size());
    stream[0] = props_.pb * 45 + props_.lp * 9 + props_.lc;
    std::ranges::copy(low_, stream.begin() + 13);
    return with_size(stream, stated_size);
}

encoder random_steps(properties props, int steps) {
    std::mt19937 random(2);
    encoder e(props);
    e.literal(0xa5);
    while (--steps > 0) {
        const uint32_t count = 2 + random() % (random() % 8 ? 20 : 272);
        const uint32_t reach = std::max<uint32_t>(e.data().size() >> random() % 16, 1);
        switch (random() % 8) {
            case 0:
            case 1: e.match(1 + random() % reach, count); break;
            case 2: e.repeat(random() % 4, count); break;
            case 3: e.repeat_one_byte(); break;
            case 4: e.literal(e.guess() ^ (1 << random() % 9)); break;
            default: e.literal(random());
        }
    }
    return e;
}
